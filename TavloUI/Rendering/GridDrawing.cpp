/*
 * Draws the lines of a grid across a rectangle, placed by an origin that may lie outside it.
 * drawGrid() asks visibleFamilies() what is wide enough to see, then makes one pass of
 * drawGridWithSettingsInRect() per family. It ignores the result of each pass, so a refused minor
 * family does not hold back the major one.
 */
#include "GridDrawing.h"

#include <TavloShapes/Model/GridInfo.h>

#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <cmath>

namespace GridDrawing {

static bool lineCountFits(double from, double to, double spacing)
{
    return (to - from) / spacing < double(MaximumLinesPerDirection);
}

bool drawGridWithSettingsInRect(QPainter &painter, const QColor &color, double spacing, const QRectF &rect,
                                const QPointF &origin, double lineWidth)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !rect.isValid())
        return false;
    if (!lineCountFits(rect.left(), rect.right(), spacing) || !lineCountFits(rect.top(), rect.bottom(), spacing))
        return false;
    painter.save();
    QPen pen(color, lineWidth);
    // Flat caps end the lines at the edges of `rect`; square ones would stick out by half the line
    // width.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // The first grid position at or after the left edge: origin 3, spacing 10 and left edge 25
    // give 3 + ceil(2.2) × 10 = 33.
    const double firstX = origin.x() + std::ceil((rect.left() - origin.x()) / spacing) * spacing;
    for (int i = 0;; ++i) {
        // Multiplying afresh for each line keeps rounding errors from adding up across the grid.
        const double x = firstX + i * spacing;
        if (x > rect.right())
            break;
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    const double firstY = origin.y() + std::ceil((rect.top() - origin.y()) / spacing) * spacing;
    for (int i = 0;; ++i) {
        const double y = firstY + i * spacing;
        if (y > rect.bottom())
            break;
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    painter.restore();
    return true;
}

Families visibleFamilies(const GridInfo &grid, double devicePixelsPerPoint)
{
    const double s = devicePixelsPerPoint > 0 ? devicePixelsPerPoint : 1.0;
    Families families;
    families.minor = grid.minorGridSpacing() * s >= MinimumDeviceSpacing;
    families.major = grid.drawMajorGrid() && grid.majorGridSpacing() * s >= MinimumDeviceSpacing;
    return families;
}

void drawGrid(QPainter &painter, const GridInfo &grid, const QRectF &rect, const QPointF &origin,
              double devicePixelsPerPoint, double lineWidth)
{
    const Families families = visibleFamilies(grid, devicePixelsPerPoint);
    if (families.minor)
        drawGridWithSettingsInRect(painter, grid.gridColor(), grid.minorGridSpacing(), rect, origin, lineWidth);
    if (families.major)
        drawGridWithSettingsInRect(painter, grid.majorGridColor(), grid.majorGridSpacing(), rect, origin, lineWidth);
}

} // namespace GridDrawing
