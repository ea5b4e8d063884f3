/*
 * Shapes a line end as a filled triangle and reports its length, both sized by one helper, so the
 * outline and the reported extent grow together with the line width.
 */
#include "LineGraphicEnds.h"

#include <QtGui/QTransform>

#include <algorithm>

namespace LineGraphicEnds {

namespace {
double arrowLength(double lineWidth)
{
    // A 2-point line gets a 12-point arrow.
    return 6.0 + 3.0 * std::max(lineWidth, 0.0);
}
} // namespace

QPainterPath lineEndPath(const QString &name, const QPointF &tip, double angle, double lineWidth)
{
    QPainterPath path;
    if (name.isEmpty())
        return path;
    const double length = arrowLength(lineWidth);
    const double halfWidth = length * 0.4;
    path.moveTo(0, 0);
    path.lineTo(-length, -halfWidth);
    path.lineTo(-length, halfWidth);
    path.closeSubpath();
    // Rotation applies before translation, so the tip stays at `tip`.
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(angle);
    return t.map(path);
}

double lineEndExtent(const QString &name, double lineWidth)
{
    return name.isEmpty() ? 0.0 : arrowLength(lineWidth);
}

} // namespace LineGraphicEnds
