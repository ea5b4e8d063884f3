/*
 * Converts between preview coordinates, canvas coordinates and zoom levels for the canvas
 * navigator. The functions hold no state; apart from canvasExtent they work on plain numbers and
 * pass their divisions through ratio, which replaces infinite or undefined results.
 */
#include "CanvasNavigatorGeometry.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <cmath>
#include <limits>

namespace {

/// a / b, or `fallback` when that is no finite number.
double ratio(double a, double b, double fallback = 0)
{
    // Dividing by zero gives infinity, or NaN for 0 / 0; both end up as the fallback.
    const double value = a / b;
    return std::isfinite(value) ? value : fallback;
}

} // namespace

namespace CanvasNavigatorGeometry {

QRectF canvasExtent(const VTModel &canvas)
{
    QRectF extent = canvas.finiteCanvasRect();
    // A graphic whose bounds have neither width nor height adds nothing, as united ignores a null
    // rectangle.
    for (const GraphicPtr &graphic : canvas.graphics())
        extent = extent.united(graphic->drawingBounds());
    return extent;
}

QRectF visibleFrame(const QSizeF &preview, const QRectF &canvas, const QRectF &visible, const QRectF &drawing)
{
    const double k = ratio(preview.height(), canvas.height());
    const QSizeF thumbnail(canvas.width() * k, canvas.height() * k);
    // With a 200 x 100 preview, a 400 x 200 extent passed for both canvas and drawing, and a 100 x
    // 50 visible area, the scale is 0.5 and the frame 50 x 25.
    const QSizeF size(ratio(thumbnail.width() * visible.width(), drawing.width()),
                      ratio(thumbnail.height() * visible.height(), drawing.height()));
    const double m = ratio(preview.height(), drawing.height());
    // Starts from a frame centred in the preview and shifts it by the scaled distance between the
    // two centres. In that example a visible area 100 to the right of the middle moves the frame
    // 50 to the right.
    const QPointF origin(preview.width() / 2 - size.width() / 2 + m * (visible.center().x() - drawing.center().x()),
                         preview.height() / 2 - size.height() / 2 + m * (visible.center().y() - drawing.center().y()));
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return {QPointF(), size};
    return {origin, size};
}

QPointF scrollTarget(const QPointF &point, const QSizeF &preview, const QRectF &visible, const QRectF &graphics)
{
    // Point (50, 50) in a 200 x 100 preview of graphics at (0, 0, 400, 200) is canvas point (100,
    // 100); half of a 100 x 50 visible area is taken off, giving (50, 75).
    return {graphics.x() + ratio(point.x(), preview.width()) * graphics.width() - visible.width() / 2,
            graphics.y() + ratio(point.y(), preview.height()) * graphics.height() - visible.height() / 2};
}

QRectF region(const QPointF &start, const QPointF &current, const QSizeF &frame)
{
    // A frame without height keeps a square region.
    const double proportion = std::abs(ratio(frame.width(), frame.height(), 1));
    const double dx = std::abs(current.x() - start.x());
    const double dy = std::abs(current.y() - start.y());
    double width = 0;
    double height = 0;
    // The longer pointer distance is kept and the other side derived from it. For a 40 x 20 frame,
    // a drag of (30, 10) gives 30 x 15 and one of (10, 30) gives 60 x 30. Sides are negative for
    // drags left or up, so users of the result must normalise it or take absolute values.
    if (dx < dy) {
        height = current.y() - start.y();
        width = dy * proportion * (current.x() < start.x() ? -1 : 1);
    } else {
        width = current.x() - start.x();
        height = ratio(dx, proportion) * (current.y() < start.y() ? -1 : 1);
    }
    return {start, QSizeF(width, height)};
}

double zoomForRegion(const QRectF &region, const QSizeF &frame, double zoom)
{
    const double h = std::abs(region.height());
    const double w = std::abs(region.width());
    // A region without extent in one direction asks for the largest zoom there is; the window
    // keeps every zoom within its own limits.
    const double largest = std::numeric_limits<double>::max();
    // For a region in the frame's proportions both quotients agree: 10 x 5 in a 40 x 20 frame at
    // zoom 1 gives 20 / 5 = 40 / 10 = 4.
    if (h * frame.height() < w * frame.width())
        return ratio(zoom * frame.height(), h, largest);
    return ratio(zoom * frame.width(), w, largest);
}

} // namespace CanvasNavigatorGeometry
