#pragma once
// Slides text that a graphic lays along its own outline: the text's aligned point (its start,
// middle or end) follows the pointer to the nearest place on the outline while the graphic
// stays where it is. One "Move Text" undo entry.

#include "CanvasGestures.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class SolidGraphic;

class VANTATAVLOAPP_EXPORT TextOnPathGesture : public CanvasGesture
{
public:
    /// Whether a press at `point` (canvas points) on `graphic` takes hold of text laid along
    /// its outline: the text follows the path and the press lies on its glyphs.
    static bool tracksTextOnCurve(const GraphicPtr &graphic, const QPointF &point);
    /// Null unless tracksTextOnCurve() holds for the press at `start`.
    static std::unique_ptr<TextOnPathGesture> make(const GraphicPtr &graphic, UndoManager *undo, const QPointF &start);
    ~TextOnPathGesture() override;
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void cancel() override;

private:
    TextOnPathGesture(const GraphicPtr &graphic, UndoManager *undo, const QPointF &start);
    SolidGraphic &solid() const;
    void placeAt(const QPointF &offset);

    GraphicPtr m_graphic;
    QPointF m_startOffset;
    SilentEdit m_edit;
    bool m_done = false;
};
