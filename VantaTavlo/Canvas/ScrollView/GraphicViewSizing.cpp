// The canvas view's geometry inside its scroll view: the widget covers the canvas, padded by
// the scroll margin and widened to the visible area, and its top-left corner shows the
// document origin, so that the user can scroll past the canvas's edges and an infinite
// canvas can reach out in every direction.

#include "Canvas/GraphicView.h"

#include "CanvasSizing.h"
#include "CanvasZoom.h"
#include "ZoomScrollView.h"

#include "Preferences/CanvasPreferences.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/VFPreference.h>

#include <QtGui/QScreen>

#include <cmath>

void GraphicView::modelChanged(const Notification &notification)
{
    TavloView::modelChanged(notification);
    // Graphics beyond the canvas widen an infinite canvas, and any change may move the pages
    // an autosizing canvas needs.
    if (const VTModel *model = graphModel(); model && model->canvasSizingMode() != VTCanvasSizingMode::Fixed)
        checkCanvasSize();
}

void GraphicView::observeScrollMargins()
{
    for (VFPreference *margin :
         {CanvasPreferences::canvasScrollMarginPreference(), CanvasPreferences::infiniteCanvasScrollMarginPreference()})
        m_marginTokens.push_back(VFPreference::addObserverForPreference(margin, [this](VFPreference *) { checkCanvasSize(); }));
}

void GraphicView::setCanvasSize(const QSizeF &size)
{
    if (size == m_canvasSize || size.isEmpty())
        return;
    const QSizeF rounded = CanvasSizing::roundedCanvasSize(size, m_canvasSize);
    if (rounded == m_canvasSize)
        return;
    m_canvasSize = rounded;
    invalidateAll();
}

void GraphicView::updateForResize()
{
    // While graphics fly, one resize waits for the last landing.
    if (m_resizeAfterAnimation)
        return;
    if (hasAnimatingGraphics()) {
        m_resizeAfterAnimation = true;
        return;
    }
    if (fitsInWindow()) {
        const double fit = zoomLevelToFit();
        if (fit > 0 && fit != zoom()) {
            setCanvasZoom(fit); // ends in checkCanvasSize
            return;
        }
    }
    checkCanvasSize();
}

double GraphicView::baseZoomFactor() const
{
    const VTModel *model = graphModel();
    const QScreen *shownOn = screen();
    if (!model || !shownOn)
        return 1.0;
    return CanvasZoom::scaleFactorForBaseZoomSetting(int(model->zoomWYSIWYG()), VTScale::screenDPI(shownOn),
                                                     shownOn->devicePixelRatio());
}

double GraphicView::zoomLevelForPixelsPerPoint(double pixelsPerPoint) const
{
    const VTModel *model = graphModel();
    const double scale = model && model->scale() > 0 ? model->scale() : 1.0;
    return pixelsPerPoint * baseZoomFactor() / scale;
}

double GraphicView::pixelsPerPointForZoomLevel(double zoomLevel) const
{
    const VTModel *model = graphModel();
    const double scale = model && model->scale() > 0 ? model->scale() : 1.0;
    const double factor = baseZoomFactor();
    return factor > 0 ? scale * zoomLevel / factor : zoomLevel;
}

void GraphicView::checkCanvasSize()
{
    if (m_checkingCanvasSize || m_checkAfterAnimation)
        return;
    if (hasAnimatingGraphics()) {
        m_checkAfterAnimation = true;
        return;
    }
    fitCanvas();
    // Adjusting the page count may have grown the canvas meanwhile: fit it once more.
    const VTModel *model = graphModel();
    if (model && model->drawingRectWithPageSize(model->pageSize(), model->canvasSizeIsMeasuredInPages()) != m_drawingBounds)
        fitCanvas();
}

bool GraphicView::adjustsPageCount() const
{
    // Of the document's windows showing this canvas, the first one opened sizes its pages to
    // what it shows; the others leave them alone.
    const TavloWindowController *controller = windowController();
    if (!controller)
        return true;
    const QList<const TavloWindowController *> windows = controller->documentWindowControllers();
    for (const TavloWindowController *window : windows) {
        const auto *shown = qobject_cast<const GraphicView *>(window->tavloView());
        if (shown == this || (!shown && windows.size() == 1))
            return true;
        if (shown && shown->graphModel() == graphModel())
            return false;
    }
    return false;
}

void GraphicView::fitCanvas()
{
    m_checkingCanvasSize = true;
    if (fitCanvasToFocus()) {
        m_checkingCanvasSize = false;
        return;
    }
    VTModel *model = graphModel();
    ZoomScrollView *scroll = zoomScrollView();
    const QRectF old = visibleDocumentRect();
    const bool fit = fitsInWindow();
    const double ppp = pixelsPerPoint() > 0 ? pixelsPerPoint() : 1.0;

    CanvasSizing::Layout layout;
    layout.canvas = model ? model->drawingRectWithPageSize(model->pageSize(), model->canvasSizeIsMeasuredInPages())
                          : QRectF();
    m_drawingBounds = layout.canvas;
    if (presentationMode()) {
        const VTSelection *sel = selection();
        layout.margin = sel && sel->count() > 0 ? 0.5 : 0.0;
    } else {
        layout.margin = CanvasSizing::infiniteCanvasMarginPercent(model);
    }
    layout.fitInWindow = fit;
    layout.autosizing = model ? model->autosizingBehavior() : 0;
    if (scroll) {
        layout.contentSize = QSizeF(scroll->viewport()->size()) / ppp;
        layout.visibleSize = scroll->contentSizeWithoutRulers() / ppp;
    }
    const QRectF r = CanvasSizing::viewRect(layout);

    // Only a canvas that autosizes gains pages; a fixed one keeps its size whatever its sides say.
    if (model && model->canvasSizingMode() == VTCanvasSizingMode::Autosizing && model->autosizingBehavior() != 0) {
        if (model->canvasSizeIsMeasuredInPages())
            model->autoAdjustPageCount();
        else if (adjustsPageCount())
            model->autoAdjustPageCount(layout.visibleSize * baseZoomFactor(), fit);
    }

    const QSize frame(pixelExtent(r.width(), ppp), pixelExtent(r.height(), ppp));
    if (std::abs(frame.width() - width()) > 0 || std::abs(frame.height() - height()) > 0)
        resize(frame);
    setDocumentOrigin(r.topLeft());
    // The background graphic of an unbounded canvas covers all the view shows.
    if (model)
        model->updateGeometryForViewRect(r);
    if (scroll)
        scroll->updateRulers();
    if (model)
        setCanvasSize(model->finiteCanvasRect().size());
    if (scroll && !presentationMode() && !old.isEmpty())
        scroll->snapRectToVisible(old);
    m_checkingCanvasSize = false;
}

void GraphicView::scrollGraphicsToVisible(const GraphicList &graphics)
{
    const QRectF bounds = VTGraphic2Image::integralDrawingBoundsForGraphics(graphics);
    if (bounds.isNull())
        return;
    // Five screen points of room around them at any zoom.
    const double room = 5.0 / (pixelsPerPoint() > 0 ? pixelsPerPoint() : 1.0);
    ensureDocumentRectVisible(bounds.adjusted(-room, -room, room, room));
}

void GraphicView::scrollSelectionToVisible()
{
    if (Graphic *edited = editingGraphic())
        scrollGraphicsToVisible({edited->shared_from_this()});
    else if (const GraphicList graphics = selectedGraphics(); !graphics.empty())
        scrollGraphicsToVisible(graphics);
}
