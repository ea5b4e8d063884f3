#pragma once
// The base of the tools that put new graphics on the canvas. A press copies the canvas's
// prototype for the tool into the canvas (without undo), the drag shapes the copy, and the
// release keeps it as one undoable "Create" or, when the subclass abandons it, removes it again
// as if nothing happened. A press on a selected graphic goes to the canvas view's own selection
// handling instead, so these tools also move and resize without a tool change, and a click on
// another graphic selects it (a drag from it draws); in sample mode a press copies the look of
// the graphic under the mouse onto the prototype.

#include "VTTool.h"

#include <TavloShapes/Text/TextAttributes.h>

#include <QtCore/QRectF>

#include <optional>

class VTLayer;

class VANTATAVLOAPP_EXPORT VTGraphicTool : public VTTool
{
public:
    bool isInspectable() const override { return true; }
    QString localizedLongLabel() const override;
    /// Whether a press first goes to the view's selection handling.
    virtual bool allowSelectionAndKnobs() const { return true; }

    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    /// Shift and Ctrl change what a press does, and so the cursor.
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;
    /// The selection tool's cursor where a press goes to the selection handling and that tool
    /// shows more than the arrow (a resize cursor over a knob); else the creation cursor.
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;

    /// The graphic being created, while a gesture runs.
    GraphicPtr graphicBeingCreated() const { return m_creating; }

    /// Empties a solid graphic's text without undo (a new graphic starts with no text).
    static void clearStringFromContentsOfGraphic(Graphic &graphic);
    /// What typing into `graphic` starts with: the attributes of its first character, or, for
    /// a text emptied at its creation, of this tool's prototype's; none for other graphics.
    std::optional<CharacterAttributes> typingAttributesForGraphic(const Graphic &graphic) const;

protected:
    /// Where new graphics go: the canvas's layer for new graphics.
    virtual VTLayer *layerToAddGraphics(TavloView &view) const;
    /// Hook before shaping starts (the text tool sets the text flow).
    virtual void postProcessCreatedGraphic(Graphic &graphic) { (void)graphic; }
    /// The press that starts shaping the new graphic.
    virtual void beginShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view);
    /// Each drag step.
    virtual void continueShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view);
    /// The release: false abandons the new graphic.
    virtual bool finishShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view);
    /// After a kept creation, before the undo is registered (magnets, text editing).
    virtual void editCreatedGraphic(const GraphicPtr &graphic, TavloView &view) { (void)graphic, (void)view; }
    /// Whether a press at `event` is one the selection handling takes (a selected graphic).
    bool pressHitsSelection(const ToolMouseEvent &event, TavloView &view) const;

    /// After a press on a graphic that the selection handling does not take: once the drag
    /// leaves the press, the creation starts from the press. True when it started now.
    bool startCreatingAfterPress(const ToolMouseEvent &event, TavloView &view);
    /// Where a point of the graphic being made lands: on the grid when the canvas snaps to
    /// it, and on a shown guide within reach of it.
    QPointF landingPoint(const QPointF &point) const;
    QPointF pressPoint() const { return m_pressPoint; }
    bool hasDragged() const { return m_dragged; }

private:
    /// Copies the prototype into the canvas and starts shaping it from the press `event`.
    Press startCreating(const ToolMouseEvent &event, TavloView &view);
    void abandon(TavloView &view);
    void endCreating();

    // A press on a graphic the selection handling does not take: a release there selects the
    // graphic, a drag creates from the press.
    GraphicPtr m_pressedGraphic;
    ToolMouseEvent m_pressEvent;

    GraphicPtr m_creating;
    VTModel *m_model = nullptr;
    QPointF m_pressPoint;
    QPointF m_pressViewPoint;
    bool m_dragged = false;
    bool m_accumulating = false; ///< the portfolio holds the graphic changes back for the creation
};

/// A drag from the press point: the rectangle spanned by the press and `point`, a square with
/// Shift, centred on the press with Alt.
VANTATAVLOAPP_EXPORT QRectF creationRect(const QPointF &press, const QPointF &point, Qt::KeyboardModifiers modifiers);
