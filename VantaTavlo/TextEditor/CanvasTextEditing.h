#pragma once
// Editing a graphic's text in place on a canvas view: the view's side of the text area's
// editing. Keys, input-method text and clicks inside the edited graphic go to the editor; the
// tool overlay draws its caret; a click elsewhere or Escape ends editing, keeping what was
// typed as one undoable change.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "EditorPicture.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/TextArea.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtGui/QTransform>

class QInputMethodEvent;
class QKeyEvent;
class QPainter;
class SolidGraphic;
class TavloView;
class VSStyledTextView;

class VANTATAVLOAPP_EXPORT CanvasTextEditing : public VTTextEditingHost
{
public:
    /// Posted through the edited graphic's portfolio as editing ends, by the editor that
    /// edited (the text area's personal editor while editing ran).
    static constexpr const char *TextDidEndEditingNotification = "CanvasTextDidEndEditing";

    explicit CanvasTextEditing(TavloView &view);
    ~CanvasTextEditing() override;

    /// Starts editing a solid graphic's text, the caret nearest `point` (canvas points) or at
    /// the end; false when the graphic cannot be edited.
    bool beginEditing(const GraphicPtr &graphic, const QPointF *point);
    void endEditing();
    SolidGraphic *editingGraphic() const { return m_graphic; }
    VSStyledTextView *editor() const { return m_editor; }

    bool keyPress(QKeyEvent &event);
    void inputMethod(QInputMethodEvent &event);
    /// A press while editing: inside the edited graphic it places the caret, or on a link opens
    /// it (true); elsewhere false.
    bool mousePress(const QPointF &point, int clickCount, Qt::KeyboardModifiers modifiers);
    bool mouseMove(const QPointF &point);
    bool mouseRelease();

    void paint(QPainter &painter) const;
    /// The view is going away: editing ends without touching it.
    void viewWillDisappear() { m_viewGone = true; }

    // VTTextEditingHost
    void setEditingGraphic(SolidGraphic *graphic, VSStyledTextView *editor) override;
    void editorNeedsDisplay(const QRectF &area) override;

private:
    static constexpr int ShownAreaMargin = 4;
    /// After typing or a caret move, the canvas scrolls so that the caret stays in sight.
    void scrollCaretToVisible();

    /// The link of the character at `point` (`index`: the caret position nearest it), if any.
    QString linkClicked(const QPointF &point, int index) const;
    QTransform editorToView() const;
    /// Where the editor draws, in view units (empty when not editing), placed by `toView`
    /// (editorToView()).
    QRect shownArea(const QTransform &toView) const;
    /// What the editor shows now.
    EditorPicture picture() const;
    /// Repaints `area` of the view and its overlays.
    void updateView(const QRegion &area);

    TavloView &m_view;
    std::weak_ptr<Graphic> m_owner;
    SolidGraphic *m_graphic = nullptr;
    VSStyledTextView *m_editor = nullptr;
    int m_dragAnchor = -1;
    bool m_viewGone = false;
    /// What the editor showed at the last repaint.
    EditorPicture m_shown;
    NotificationToken m_spellingWatch;
};
