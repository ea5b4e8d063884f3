// The canvas view's zoom commands: fitting the canvas to the window, going back to the
// previous zoom, and rescaling so that the part of the canvas the user looked at stays in
// sight.

#include "Canvas/GraphicView.h"

#include "CanvasZoom.h"
#include "ZoomScrollView.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <algorithm>

namespace {

// A null `within` leaves the frames unclipped. Frames that are empty or lie outside `within` are
// skipped, so the result is null when nothing remains.
QRectF unitedFrames(const GraphicList &graphics, const QRectF &within = QRectF())
{
    QRectF united;
    for (const GraphicPtr &graphic : graphics) {
        const QRectF frame = within.isNull() ? graphic->frame() : graphic->frame().intersected(within);
        if (!frame.isEmpty())
            united = united.isNull() ? frame : united.united(frame);
    }
    return united;
}

} // namespace

ZoomScrollView *GraphicView::zoomScrollView() const
{
    // The canvas is a child of the scroll area's viewport, so the search has to climb past its
    // direct parent.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<ZoomScrollView *>(w))
            return scroll;
    return nullptr;
}

double GraphicView::zoomLevelToFit() const
{
    const ZoomScrollView *scroll = zoomScrollView();
    const double fit = scroll ? scroll->zoomLevelToFit() : 0.0;
    // The scroll view answers 0 without a canvas; falling back to the current zoom leaves the view
    // as it is.
    return fit > 0 ? fit : zoomLevel();
}

void GraphicView::rescaleKeepingView(double newZoom)
{
    newZoom = std::clamp(newZoom, GraphicViewController::MinimumZoom, GraphicViewController::MaximumZoom);
    const double oldZoom = zoomLevel();
    if (newZoom == oldZoom)
        return;
    // Has to be read before setZoomLevel, since it is the old view that gets restored below.
    const QRectF oldVisible = visibleDocumentRect();
    QRectF anchor;
    auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
    if (windowModel && windowModel->fitInWindow()) {
        if (const VTModel *model = graphModel())
            anchor = unitedFrames(model->allGraphics());
    } else {
        const GraphicList selected = selectedGraphics();
        // The parts of the selection in sight anchor the zoom; the whole selection does so when
        // none of it is in sight.
        anchor = unitedFrames(selected, oldVisible);
        if (anchor.isNull() && !selected.empty())
            anchor = unitedFrames(selected);
    }
    setZoomLevel(newZoom);
    ZoomScrollView *scroll = zoomScrollView();
    if (!scroll)
        return;
    // pixelsPerPoint is that of the new zoom by now: 800 pixels at 2 per point show 400 points.
    const QSizeF visibleSize = scroll->contentSizeWithoutRulers() / pixelsPerPoint();
    scroll->snapRectToVisible(CanvasZoom::rectToKeepVisible(oldVisible, visibleSize, anchor, oldZoom, zoomLevel()));
}

void GraphicView::setCanvasZoom(double newZoom)
{
    // Clamped here too, so that the window model stores the zoom the canvas got, even when
    // rescaleKeepingView returns early for an unchanged zoom.
    newZoom = std::clamp(newZoom, GraphicViewController::MinimumZoom, GraphicViewController::MaximumZoom);
    rescaleKeepingView(newZoom);
    if (auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel()))
        windowModel->setZoomLevel(newZoom);
}

bool GraphicView::fitsInWindow() const
{
    auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
    return windowModel && graphModel() && windowModel->fitInWindow();
}

void GraphicView::toggleFitInWindow()
{
    auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
    if (!windowModel || !graphModel())
        return;
    const bool fit = !windowModel->fitInWindow();
    for (const VTModelPtr &canvas : windowModel->selectedCanvases())
        windowModel->setFitInWindowForModel(fit, canvas.get());
    // Set before setCanvasZoom, because rescaleKeepingView reads the flag to choose between all
    // graphics and the selection as its anchor.
    windowModel->setFitInWindow(fit);
    setCanvasZoom(fit ? zoomLevelToFit() : windowModel->zoomLevel());
}

void GraphicView::previousZoom()
{
    auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
    if (!windowModel || !graphModel())
        return;
    // Left on, the flag would make the next updateForResize zoom back to the fit.
    windowModel->setFitInWindow(false);
    setCanvasZoom(windowModel->lastZoomLevel());
}
