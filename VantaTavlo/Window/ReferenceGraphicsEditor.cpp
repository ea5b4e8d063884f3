/*
 * Drives focus mode on a portfolio's reference-objects canvas, with its state held in the window's
 * view model. Opening in the same window pushes the current focus on a stack, then sets the
 * focused graphics, the canvas, the selection and last the zoom or scroll position. Opening in a
 * new window copies this window's property list there first and delays the zoom until the event
 * loop runs. Going back pops one level and repeats the selection and view steps; with an empty
 * stack the view model resets its current model.
 */
#include "ReferenceGraphicsEditor.h"

#include "TavloWindowController.h"
#include "VTWindow.h"

#include "Canvas/GraphicView.h"
#include "Canvas/GraphicViewController.h"
#include "Canvas/Overlay/SelectionHudPresenter.h"
#include "Documents/VTAbstractDocument.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace ReferenceGraphicsEditor {

namespace {

/// The reference canvas takes over how the first canvas shown is zoomed and measured.
void copyCanvasSettings(const TavloViewModel &viewModel, VTModel &reference)
{
    if (viewModel.selectedCanvases().empty() || !viewModel.selectedCanvases().front())
        return;
    VTModel &first = *viewModel.selectedCanvases().front();
    // While the editor is already open, the first selected canvas is the reference canvas itself,
    // so opening a deeper level leaves its settings alone.
    if (&first == &reference)
        return;
    reference.setZoomWYSIWYG(first.zoomWYSIWYG());
    reference.setKeepGraphicsToScale(false);
    if (first.displayScale() && reference.displayScale())
        reference.displayScale()->setRepresentativeFractionUnits(first.displayScale()->displayUnits());
}

void selectFocused(TavloWindowController &controller, const GraphicList &graphics)
{
    const auto viewModel = controller.viewModel();
    if (VTSelection *selection = viewModel ? viewModel->currentSelection() : nullptr)
        selection->clearAndSelectGraphics(graphics);
}

// With auto-zoom off, or without a view model, only the scroll position changes and the zoom stays
// as it is.
void bringIntoView(TavloWindowController &controller)
{
    const auto viewModel = controller.viewModel();
    if (viewModel && viewModel->autoZoomEditingReferenceObjects.get())
        zoomToFocusedGraphics(controller);
    else
        centreFocusedGraphics(controller);
}

VTModel *referenceCanvasOf(const TavloWindowController &controller)
{
    VTPortfolio *portfolio = controller.portfolio();
    return portfolio ? portfolio->referenceGraphicsModel().get() : nullptr;
}

// An unset focus reads as an empty list, so callers treat "no focus" and "nothing focused" alike.
GraphicList focused(const TavloViewModel &viewModel)
{
    return viewModel.focusedGraphicsValue().value_or(GraphicList());
}

/// Keeps the window's selection HUD shown or hidden as it is until the opening ends: the canvas,
/// the selection and the zoom change in turn, and the HUD would flash between them.
class FrozenSelectionHud
{
public:
    explicit FrozenSelectionHud(const TavloWindowController &controller)
    {
        VTWindow *window = controller.window();
        GraphicViewController *canvasArea = window ? window->graphicViewController() : nullptr;
        m_hud = canvasArea ? canvasArea->selectionHud() : nullptr;
        if (m_hud)
            m_hud->setSuppressVisibilityChanges(true);
    }
    ~FrozenSelectionHud()
    {
        if (m_hud)
            m_hud->setSuppressVisibilityChanges(false);
    }
    // A copy would lift the suppression when it is destroyed, while the first object still counts
    // on it.
    FrozenSelectionHud(const FrozenSelectionHud &) = delete;
    FrozenSelectionHud &operator=(const FrozenSelectionHud &) = delete;

private:
    // Guarded, because the presenter could be destroyed during the opening; the destructor then
    // finds null and does nothing.
    QPointer<SelectionHudPresenter> m_hud;
};

} // namespace

bool open(TavloWindowController &controller, const GraphicList &graphics, bool newWindow)
{
    if (!controller.tavloDocument())
        return false;
    // Lives until the function returns, so the early exits lift the suppression as well.
    const FrozenSelectionHud frozen(controller);
    VTModel *reference = referenceCanvasOf(controller);
    if (!reference)
        return false;
    if (!newWindow) {
        const auto viewModel = controller.viewModel();
        if (!viewModel)
            return false;
        copyCanvasSettings(*viewModel, *reference);
        const GraphicList current = focused(*viewModel);
        // Only a non-empty focus becomes a level. Opening A from a plain canvas pushes nothing;
        // opening B from there makes the stack [A], and C makes it [A, B], so going back shows B,
        // then A.
        if (!current.empty()) {
            std::vector<GraphicList> stack = viewModel->focusedGraphicsStack.get().value_or(std::vector<GraphicList>());
            stack.push_back(current);
            viewModel->focusedGraphicsStack.set(stack);
        }
        viewModel->setFocusedGraphics(graphics);
        viewModel->setSelectedCanvases({reference->shared_from_this()});
        selectFocused(controller, graphics);
        bringIntoView(controller);
        return true;
    }
    TavloWindowController *other = controller.makeNewWindowController();
    if (!other)
        return false;
    // This window's state goes in before the focus, canvas and selection are set below, so those
    // are applied on top of it.
    if (const std::optional<PlistDictionary> info = controller.propertyListRepresentation())
        other->setInitialPropertyListRepresentation(*info);
    else
        return false;
    VTWindow *window = controller.window();
    VTWindow *otherWindow = other->window();
    if (!window || !otherWindow)
        return false;
    // The platform's cascading step from this window.
    otherWindow->move(window->frameGeometry().topLeft() + QPoint(22, 22));
    otherWindow->show();
    otherWindow->raise();
    const auto otherViewModel = other->viewModel();
    if (!otherViewModel)
        return false;
    copyCanvasSettings(*otherViewModel, *reference);
    otherViewModel->setFocusedGraphics(graphics);
    otherViewModel->setSelectedCanvases({reference->shared_from_this()});
    selectFocused(*other, graphics);
    // Once the new window is laid out, so that its canvas view has its size.
    QTimer::singleShot(0, other, [other = QPointer<TavloWindowController>(other)] {
        if (other)
            zoomToFocusedGraphics(*other);
    });
    return true;
}

namespace {

/// What bringing the focused graphics into view works on; empty graphics when it cannot.
struct FocusedView
{
    // The graphics are filled in only once the view model, the view and the window are all found,
    // so callers test just whether the list is empty before using the other fields.
    std::shared_ptr<TavloViewModel> viewModel;
    TavloView *view = nullptr;
    QScrollArea *scroll = nullptr;
    GraphicList graphics;

    explicit FocusedView(TavloWindowController &controller)
        : viewModel(controller.viewModel()), view(controller.graphicView())
    {
        if (viewModel && view && controller.window()) {
            scroll = controller.window()->scrollArea();
            graphics = focused(*viewModel);
        }
    }
};

} // namespace

void zoomToFocusedGraphics(TavloWindowController &controller)
{
    const FocusedView focus(controller);
    if (focus.graphics.empty())
        return;
    const auto &[viewModel, view, scroll, graphics] = focus;
    const QRectF bounds = VTGraphic2Image::integralDrawingBoundsForGraphics(graphics)
                              .adjusted(-FitMargin, -FitMargin, FitMargin, FitMargin);
    // An empty viewport, as before a window is laid out, gives no usable ratio, and empty bounds
    // would mean dividing by zero; both leave the zoom alone.
    const QSize visible = scroll->viewport()->size();
    if (bounds.isEmpty() || visible.isEmpty())
        return;
    // The smaller ratio wins, so both dimensions fit. Graphics of 380 by 180 grow by the margin on
    // each side to 400 by 200; in a viewport of 800 by 600 the ratios are 2 and 3, so the zoom is
    // 2 before clamping.
    const double zoom = std::clamp(std::min(visible.width() / bounds.width(), visible.height() / bounds.height()),
                                   TavloView::MinimumZoom, TavloView::MaximumZoom);
    // Read before the zoom changes and written back after it, so the setting ends as it began even
    // if setting the zoom alters it.
    const bool autoZoom = viewModel->autoZoomEditingReferenceObjects.get();
    viewModel->setZoomLevel(zoom);
    view->setZoom(zoom);
    viewModel->autoZoomEditingReferenceObjects.set(autoZoom);
    // Must follow the zoom, since the centre is converted to view coordinates at the zoom then in
    // force.
    centreFocusedGraphics(controller);
}

void centreFocusedGraphics(TavloWindowController &controller)
{
    const FocusedView focus(controller);
    if (focus.graphics.empty())
        return;
    QScrollArea *scroll = focus.scroll;
    const QPointF centre =
        focus.view->documentToView(VTGraphic2Image::integralDrawingBoundsForGraphics(focus.graphics).center());
    const QSize visible = scroll->viewport()->size();
    // The scroll value is the viewport's left edge: a centre at 900 in a viewport 600 wide gives
    // 900 - 300 = 600. Scroll bars clamp to their range, so graphics near the canvas edge may stay
    // off centre.
    scroll->horizontalScrollBar()->setValue(int(std::lround(centre.x() - visible.width() / 2.0)));
    scroll->verticalScrollBar()->setValue(int(std::lround(centre.y() - visible.height() / 2.0)));
}

bool resetOpenGroup(TavloWindowController &controller)
{
    const auto viewModel = controller.viewModel();
    auto *view = dynamic_cast<GraphicView *>(controller.graphicView());
    if (!viewModel || !view)
        return false;
    const GraphicList graphics = focused(*viewModel);
    if (graphics.size() != 1)
        return false;
    auto *group = dynamic_cast<Group *>(graphics.front().get());
    // The view is handed the group's first graphic below, not the group, so an empty group has
    // nothing to pass.
    if (!group || group->graphics().empty())
        return false;
    const auto &open = view->openGroups();
    // A group already among the open ones needs no reset, and the caller is told that nothing
    // changed.
    if (std::find(open.begin(), open.end(), group) != open.end())
        return false;
    view->resetOpenGroups(group->graphics().front().get());
    return true;
}

bool popFocusLevel(TavloWindowController &controller)
{
    const auto viewModel = controller.viewModel();
    if (!viewModel)
        return false;
    std::vector<GraphicList> stack = viewModel->focusedGraphicsStack.get().value_or(std::vector<GraphicList>());
    if (stack.empty())
        return false;
    // The stack is a local copy, so the shortened one has to be set again. From [A, B] the focus
    // becomes B and [A] is stored; the selected canvases are not touched.
    GraphicList level = std::move(stack.back());
    stack.pop_back();
    viewModel->focusedGraphicsStack.set(stack);
    viewModel->setFocusedGraphics(level);
    selectFocused(controller, level);
    bringIntoView(controller);
    return true;
}

void backNavigation(TavloWindowController &controller)
{
    const auto viewModel = controller.viewModel();
    if (!viewModel)
        return;
    // The view model was checked above, so false here means that the stack was empty.
    if (!popFocusLevel(controller))
        viewModel->resetCurrentModel();
}

} // namespace ReferenceGraphicsEditor
