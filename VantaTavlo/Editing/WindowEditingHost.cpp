/*
 * Answers the editing commands' questions about one window by asking its controller, canvas view
 * and document at the moment of the call. Views and documents are not kept here, so a canvas that
 * is replaced or closed is noticed at the next call. Where a link in that chain is absent, queries
 * give a neutral value and actions on the canvas do nothing. Calls that need the full canvas go
 * through a cast to GraphicView, while the simpler ones accept a plain TavloView. Text editing is
 * reached through the mode controller of the view.
 */
#include "WindowEditingHost.h"

#include "Canvas/GraphicView.h"
#include "Canvas/GraphicViewController.h"
#include "Canvas/Overlay/SelectionHudPresenter.h"
#include "Canvas/Overlay/OverlayView.h"
#include "Documents/VTAbstractDocument.h"
#include "TextEditor/CanvasTextEditing.h"
#include "Tools/VTModeController.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

VTModel *WindowEditingHost::graphModel() const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    return view ? view->graphModel() : nullptr;
}

VTSelection *WindowEditingHost::selection() const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    return view ? view->selection() : nullptr;
}

QRectF WindowEditingHost::visibleRect() const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    return view ? view->visibleDocumentRect() : QRectF();
}

QRectF WindowEditingHost::viewBounds() const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    if (!view)
        return {};
    // The view's two opposite corners are converted separately, so the result is in document
    // coordinates and follows scrolling and zoom.
    return QRectF(view->viewToDocument(QPointF(0, 0)), view->viewToDocument(QPointF(view->width(), view->height())));
}

QSizeF WindowEditingHost::windowUnitSize() const
{
    const double ppp = pixelsPerPoint();
    // At 2 pixels per point one window pixel measures 0.5 by 0.5 points. The test keeps a scale of
    // zero from being divided by.
    return ppp > 0 ? QSizeF(1.0 / ppp, 1.0 / ppp) : QSizeF(1, 1);
}

double WindowEditingHost::pixelsPerPoint() const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    return view ? view->pixelsPerPoint() : 1.0;
}

double WindowEditingHost::devicePixelsPerPoint() const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    // Multiplies in the screen's own ratio, so a zoom of 1.5 on a screen of ratio 2 gives 3.
    return view ? view->pixelsPerPoint() * view->devicePixelRatioF() : 1.0;
}

bool WindowEditingHost::isReadOnly() const
{
    VTAbstractDocument *document = m_controller ? m_controller->tavloDocument() : nullptr;
    // A window without a document counts as read-only, which makes the editing commands refuse.
    return !document || document->readOnly();
}

bool WindowEditingHost::isPresenting() const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    return view && view->presentationMode();
}

void WindowEditingHost::redisplay()
{
    if (TavloView *view = m_controller ? m_controller->tavloView() : nullptr)
        view->invalidateAll();
}

void WindowEditingHost::scrollSelectionToVisible()
{
    if (auto *view = qobject_cast<GraphicView *>(m_controller ? m_controller->tavloView() : nullptr))
        view->scrollSelectionToVisible();
}

void WindowEditingHost::beep()
{
    // The canvas view sounds (and counts) the refusals of its window's commands.
    if (auto *view = qobject_cast<GraphicView *>(m_controller ? m_controller->tavloView() : nullptr))
        view->beep();
    else
        QApplication::beep();
}

// Keeps the text in m_lastMessage and shows it without waiting: open() returns at once, so the
// caller goes on while the box is still up. The box deletes itself on closing and blocks just its
// own window.
void WindowEditingHost::showMessage(const QString &message)
{
    m_lastMessage = message;
    QWidget *window = m_controller ? m_controller->window() : nullptr;
    auto *box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), message,
                                QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("editingMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

QPointF WindowEditingHost::viewToCanvas(const QPointF &point) const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    return view ? view->viewToDocument(point) : point;
}

GraphicPtr WindowEditingHost::graphicUnderPoint(const QPointF &point) const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    GraphicPtr graphic = view ? view->hitGraphic(point) : nullptr;
    // A hit on a group is narrowed to the member under the point, one level down; a nested group
    // is answered as it is. When no member is hit, as in a gap between members, the group itself
    // is the answer. A group can come just from a view, so the view needs no test here.
    if (const auto *group = dynamic_cast<const Group *>(graphic.get()))
        if (GraphicPtr member = view->firstLevelHitGraphic(point, group->graphics(), view->hitPadding()))
            return member;
    return graphic;
}

// Hides the selection's overlay while held and lets the presenter decide on release whether it
// should come back.
void WindowEditingHost::holdSelectionHud(bool hold)
{
    VTWindow *window = m_controller ? m_controller->window() : nullptr;
    GraphicViewController *area = window ? window->graphicViewController() : nullptr;
    SelectionHudPresenter *hud = area ? area->selectionHud() : nullptr;
    if (!hud)
        return;
    if (hold)
        hud->temporarilyHideSelectionHud();
    else
        hud->reshowSelectionHudIfAppropriate();
}

void WindowEditingHost::focusCanvas()
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    if (!view)
        return;
    // The canvas must be recorded as the last key view first, since the second call works from
    // that record.
    m_controller->setLastKeyView(view);
    m_controller->resetLastKeyView();
}

bool WindowEditingHost::canvasHasKeys() const
{
    TavloView *view = m_controller ? m_controller->tavloView() : nullptr;
    // This compares the window's own focus widget, which stays set while another window is active.
    // TreeCommands uses the answer to decide whether a new outline item takes the selection and
    // typing.
    return view && view->window() && view->window()->focusWidget() == view;
}

namespace {

// Null without a controller, without a view, or when the view is not a GraphicView, so callers
// need a single test.
GraphicView *canvasViewOf(TavloWindowController *controller)
{
    return controller ? qobject_cast<GraphicView *>(controller->tavloView()) : nullptr;
}

} // namespace

QSizeF WindowEditingHost::canvasSize() const
{
    GraphicView *view = canvasViewOf(m_controller);
    // Without a full canvas the base class supplies its default size.
    return view ? view->canvasSize() : EditingHost::canvasSize();
}

CommandAnswer WindowEditingHost::validateCommand(const QString &command) const
{
    GraphicView *view = canvasViewOf(m_controller);
    // Undecided is not a refusal: TreeCommands::canPerform lets copy commands pass with it but not
    // the outline's relationship commands.
    return view ? view->validateCommand(command) : CommandAnswer::Undecided;
}

void WindowEditingHost::prepareToAddGraphics()
{
    auto *view = qobject_cast<GraphicView *>(m_controller ? m_controller->tavloView() : nullptr);
    // The open group is reset just when the view has focused graphics; otherwise the controller is
    // left alone.
    if (view && !view->focusedGraphics().empty())
        m_controller->resetReferenceGraphicsOpenGroup();
}

Group *WindowEditingHost::innermostOpenGroup() const
{
    GraphicView *view = canvasViewOf(m_controller);
    return view ? view->innermostOpenGroup() : nullptr;
}

void WindowEditingHost::closeOpenGroups()
{
    if (GraphicView *view = canvasViewOf(m_controller)) {
        // The selection is cleared after the groups are closed, so no member of a closed group
        // stays selected.
        view->resetOpenGroups(nullptr);
        if (VTSelection *chosen = view->selection())
            chosen->clearSelection();
    }
}

TavloViewModel *WindowEditingHost::viewModel() const
{
    return m_controller ? m_controller->viewModel().get() : nullptr;
}

QWidget *WindowEditingHost::dialogParent() const
{
    return m_controller ? m_controller->window() : nullptr;
}

void WindowEditingHost::setDropOutline(const QRectF &rect, const QImage &preview)
{
    if (GraphicView *view = canvasViewOf(m_controller))
        view->setDropTargetRect(rect, preview);
}

GraphicList WindowEditingHost::dropGuideGraphics() const
{
    GraphicView *view = canvasViewOf(m_controller);
    return view ? view->applicableGraphicsForGuides(true, true) : GraphicList {};
}

void WindowEditingHost::showDropGuides(const std::vector<QLineF> &guides, bool measuring)
{
    if (GraphicView *view = canvasViewOf(m_controller))
        view->showActiveGuides(guides, measuring);
}

GraphicPtr WindowEditingHost::contextMenuTarget() const
{
    GraphicView *view = canvasViewOf(m_controller);
    return view ? view->contextMenuTarget() : nullptr;
}

bool WindowEditingHost::editText(const GraphicPtr &graphic)
{
    GraphicView *view = canvasViewOf(m_controller);
    // False also when there is no canvas, which callers can use to fall back, as addCopyToGraphic
    // does by scrolling to the selection.
    return view && view->editText(graphic);
}

namespace {

// Follows controller, view and mode controller in turn, and any missing one gives null.
CanvasTextEditing *textEditingOf(TavloWindowController *controller)
{
    TavloView *view = controller ? controller->tavloView() : nullptr;
    VTModeController *modes = view ? VTModeController::forView(view) : nullptr;
    return modes ? modes->textEditing() : nullptr;
}

} // namespace

GraphicPtr WindowEditingHost::editingGraphic() const
{
    CanvasTextEditing *editing = textEditingOf(m_controller);
    SolidGraphic *graphic = editing ? editing->editingGraphic() : nullptr;
    // The editor hands out a plain pointer; this makes a shared one that joins the existing
    // ownership, so the caller can hold the graphic after the typing ends.
    return graphic ? graphic->shared_from_this() : nullptr;
}

void WindowEditingHost::endTextEditing()
{
    // Does nothing unless a graphic is being edited, so callers such as TableCommands::insert may
    // call it without asking first.
    if (CanvasTextEditing *editing = textEditingOf(m_controller); editing && editing->editingGraphic())
        editing->endEditing();
}
