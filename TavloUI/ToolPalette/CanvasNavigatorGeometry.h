#pragma once
// The arithmetic of the canvas navigator: where the window's visible area lies in the preview,
// where a preview point scrolls the window to, the region drawn with the pointer and the zoom
// it asks for. Every answer is finite, also for canvases, previews or frames without extent.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

class VTModel;

namespace CanvasNavigatorGeometry {

/// What the navigator shows of `canvas`: its finite rectangle and every graphic beyond it.
TAVLOUI_EXPORT QRectF canvasExtent(const VTModel &canvas);

/// The red frame in a preview of size `preview` of a canvas whose extent is `canvas`, for the
/// visible rectangle `visible` of the drawing bounds `drawing`.
TAVLOUI_EXPORT QRectF visibleFrame(const QSizeF &preview, const QRectF &canvas, const QRectF &visible,
                                   const QRectF &drawing);
/// The top-left corner the window scrolls to so that preview point `point` is centred.
TAVLOUI_EXPORT QPointF scrollTarget(const QPointF &point, const QSizeF &preview, const QRectF &visible,
                                    const QRectF &graphics);
/// The region from `start` towards `current`, in the frame's proportions.
TAVLOUI_EXPORT QRectF region(const QPointF &start, const QPointF &current, const QSizeF &frame);
/// The zoom that shows `region` (of a preview whose frame is `frame`) from zoom `zoom`.
TAVLOUI_EXPORT double zoomForRegion(const QRectF &region, const QSizeF &frame, double zoom);

} // namespace CanvasNavigatorGeometry
