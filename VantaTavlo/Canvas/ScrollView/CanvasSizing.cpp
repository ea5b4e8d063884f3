/*
 * Computes the rectangle the canvas view covers and rounds canvas sizes and points, keeping no
 * state between calls. Margin settings become fractions of the scroll view's content size.
 * viewRect() takes such a fraction, grows the canvas by it first, and only then fills up to the
 * visible size, so a large margin can leave nothing to fill.
 */
#include "CanvasSizing.h"

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Scale/VTScale.h>

#include "Preferences/CanvasPreferences.h"

#include <Vanta/VFPreference.h>

#include <cmath>

namespace CanvasSizing {

double canvasScroll(int value)
{
    switch (value) {
    case 1:
        return 0.05;
    case 2:
        return 0.4;
    case 3:
        return 0.85;
    case 4:
        return 1.0;
    default:
        return 0.0;
    }
}

double scrollMarginFraction(int canvasMargin, int infiniteMargin, bool infiniteCanvas)
{
    double margin = canvasScroll(canvasMargin);
    if (infiniteCanvas)
        margin = std::max(margin, canvasScroll(infiniteMargin));
    return margin;
}

double infiniteCanvasMarginPercent(const VTModel *model)
{
    // Without a model the canvas counts as finite, so the infinite-canvas setting is ignored.
    return scrollMarginFraction(CanvasPreferences::canvasScrollMarginPreference()->enumeratedValue(),
                                CanvasPreferences::infiniteCanvasScrollMarginPreference()->enumeratedValue(),
                                model && model->isInfiniteCanvas());
}

QRectF viewRect(const Layout &layout)
{
    QRectF r = layout.canvas;
    // A margin of 0.4 with content 1000 wide adds 400 on both sides: a canvas 500 wide becomes
    // 1300.
    if (!layout.fitInWindow && layout.margin > 0) {
        const double dx = layout.margin * layout.contentSize.width();
        const double dy = layout.margin * layout.contentSize.height();
        r.adjust(-dx, -dy, dx, dy);
    }
    const QSizeF v = layout.visibleSize;
    // Extra room is split evenly, unless the canvas grows towards a side: then it all lies
    // beyond the canvas's far edge.
    if (v.width() > r.width()) {
        // Must run before setWidth(), as the shift uses the old width. A width of 500 in 801 moves
        // left by floor(150.5) = 150, leaving 151 on the right.
        if (layout.fitInWindow || !(layout.autosizing & (0x2 | 0x8)))
            r.moveLeft(r.x() - std::floor(float((v.width() - r.width()) * 0.5)));
        r.setWidth(v.width());
    }
    if (v.height() > r.height()) {
        if (layout.fitInWindow || !(layout.autosizing & (0x1 | 0x4)))
            r.moveTop(r.y() - std::floor(float((v.height() - r.height()) * 0.5)));
        r.setHeight(v.height());
    }
    return r;
}

QSizeF roundedCanvasSize(const QSizeF &size, const QSizeF &current)
{
    // isNull() needs both sides to be zero, so 0 by 10.2 passes and becomes 0 by 11.
    if (size.isNull() || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return current;
    return QSizeF(std::ceil(size.width()), std::ceil(size.height()));
}

QPointF nearestMultiple(const QPointF &point, double distance)
{
    // Written as a negation so that a NaN distance also returns the point unchanged.
    if (!(distance > 0))
        return point;
    // remainder() is the signed offset from the nearest multiple: for 7 and distance 4 it is -1,
    // giving 8.
    return QPointF(point.x() - std::remainder(point.x(), distance), point.y() - std::remainder(point.y(), distance));
}

QPointF nearestInterestingPoint(const VTModel *model, const QPointF &point, double devicePixelsPerPoint,
                                bool roundPixelsAndPoints)
{
    if (!model)
        return point;
    const auto grid = model->gridInfo();
    // A snapping grid wins outright, so roundPixelsAndPoints has no effect on its points.
    if (grid && grid->snapsToGrid())
        return grid->nearestGridPoint(point, model->rulerOrigin());
    const auto scale = model->displayScale();
    QPointF q = nearestMultiple(point, scale->smallestInterestingDistance(devicePixelsPerPoint));
    const DistanceUnit units = scale->displayUnits();
    if (roundPixelsAndPoints && (units == DistanceUnit::Pixels || units == DistanceUnit::Points))
        q = QPointF(std::nearbyint(q.x()), std::nearbyint(q.y()));
    return q;
}

} // namespace CanvasSizing
