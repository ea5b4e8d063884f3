// Focusing the canvas view on graphics, fitting the canvas's content, scrolling a newly shown
// canvas into view, and the zoom a script reads and sets.

#include "GraphicViewController.h"

#include "GraphicView.h"
#include "ScrollView/ZoomScrollView.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

QRectF drawingBoundsOf(const GraphicList &graphics)
{
    QRectF bounds;
    for (const GraphicPtr &g : graphics)
        bounds = bounds.isNull() ? g->drawingBounds() : bounds.united(g->drawingBounds());
    return bounds;
}

} // namespace

void GraphicViewController::scrollToCentre(const QRectF &rect)
{
    // The visible area after the zoom, centred on `rect` on each axis where it is larger.
    const QRectF visible = m_graphicView->visibleDocumentRect();
    QPointF origin = rect.topLeft();
    if (visible.width() > rect.width())
        origin.rx() -= (visible.width() - rect.width()) / 2.0;
    if (visible.height() > rect.height())
        origin.ry() -= (visible.height() - rect.height()) / 2.0;
    const QPointF inView = m_graphicView->documentToView(origin);
    m_scrollArea->horizontalScrollBar()->setValue(int(std::lround(inView.x())));
    m_scrollArea->verticalScrollBar()->setValue(int(std::lround(inView.y())));
}

void GraphicViewController::focusOnGraphics(const GraphicList &graphics)
{
    const QRectF bounds = drawingBoundsOf(graphics).toAlignedRect();
    if (graphics.empty() || bounds.isEmpty())
        return;
    m_disableZoomToolTip = true;
    auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(m_graphicView->viewModel());
    if (windowModel && windowModel->fitInWindow())
        windowModel->setFitInWindow(false);
    // The graphics fill the visible area with no margin.
    const QSize viewport = m_scrollArea->viewport()->size();
    const double fit = std::min(viewport.width() / bounds.width(), viewport.height() / bounds.height());
    m_graphicView->setZoom(std::clamp(fit, MinimumZoom, MaximumZoom));
    m_graphicView->checkCanvasSize();
    scrollToCentre(bounds);
    m_disableZoomToolTip = false;
    // The canvas stays put until something lets it scroll again.
    if (auto *zoomScroll = qobject_cast<ZoomScrollView *>(m_scrollArea))
        zoomScroll->setDisableScrolling(true);
}

void GraphicViewController::zoomToGraphics(const GraphicList &graphics)
{
    const QRectF bounds = VTGraphic2Image::integralDrawingBoundsForGraphics(graphics);
    if (graphics.empty() || bounds.isEmpty())
        return;
    const auto *zoomScroll = qobject_cast<const ZoomScrollView *>(m_scrollArea);
    const QSizeF room = zoomScroll ? zoomScroll->contentSizeWithoutRulers() : QSizeF(m_scrollArea->viewport()->size());
    // The zoom shown for that scaling, so that a canvas's own scale and base zoom count.
    const double zoom = m_graphicView->zoomLevelForPixelsPerPoint(
        std::min(room.width() / bounds.width(), room.height() / bounds.height()));
    if (!std::isfinite(zoom) || zoom <= 0)
        return;
    auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(m_graphicView->viewModel());
    if (windowModel && windowModel->fitInWindow())
        windowModel->setFitInWindow(false);
    m_graphicView->setCanvasZoom(zoom);
    scrollToCentre(bounds);
}

void GraphicViewController::focusOnSelectedGraphics()
{
    const VTSelection *selection = m_graphicView->selection();
    const GraphicList selected = selection ? selection->selectedGraphics() : GraphicList();
    if (selected.empty())
        zoomCanvasToFitOnCanvasGraphics();
    else
        focusOnGraphics(selected);
}

void GraphicViewController::zoomCanvasToFitOnCanvasGraphics()
{
    VTModel *model = m_graphicView->graphModel();
    auto *zoomScroll = qobject_cast<ZoomScrollView *>(m_scrollArea);
    const QRectF content = model ? drawingBoundsOf(model->graphics()) : QRectF();
    if (!content.isEmpty()) {
        const QSizeF room = zoomScroll ? zoomScroll->contentSizeWithoutRulers() : QSizeF(m_scrollArea->viewport()->size());
        const double fit = std::min(room.width() / content.width(), room.height() / content.height());
        m_graphicView->setZoom(std::clamp(fit, MinimumZoom, MaximumZoom));
        m_graphicView->updateForResize();
        scrollToCentre(content);
    }
    if (zoomScroll)
        zoomScroll->setDisableScrolling(false);
}

void GraphicViewController::scrollCanvasToVisible()
{
    VTModel *model = m_graphicView->graphModel();
    auto *zoomScroll = qobject_cast<ZoomScrollView *>(m_scrollArea);
    if (!model || !zoomScroll)
        return;
    const QRectF visible = m_graphicView->visibleDocumentRect();
    const QRectF canvas = m_graphicView->drawingBounds();
    if (canvas.isEmpty() || visible.isEmpty())
        return;
    const int sides = model->autosizingBehavior();
    // Per axis: a canvas longer than the view shows its start; otherwise the edge its
    // autosizing keeps fixed, or (with neither or both bits) its middle, measured from the
    // view's origin.
    const auto place = [sides](double start, double length, double room, int nearSide, int farSide) {
        if (length > room || ((sides & farSide) && !(sides & nearSide)))
            return start;
        if ((sides & nearSide) && !(sides & farSide))
            return start + length - room;
        return (length - room) / 2.0;
    };
    const double x = place(canvas.x(), canvas.width(), visible.width(), VTModel::AutosizeLeft, VTModel::AutosizeRight);
    const double y = place(canvas.y(), canvas.height(), visible.height(), VTModel::AutosizeTop, VTModel::AutosizeBottom);
    zoomScroll->snapRectToVisible(QRectF(x, y, visible.width(), visible.height()));
}
