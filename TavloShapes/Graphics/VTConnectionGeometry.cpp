#include "VTConnectionGeometry.h"

#include <QtCore/QLineF>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace VTConnectionGeometry {

std::optional<QPointF> intersectionWithOutline(const QPointF &from, const QPointF &to, const QPainterPath &outline)
{
    // Curves are flattened at a finer scale than the default, which strays up to a tenth of
    // a point from a small circle.
    constexpr double fine = 16.0;
    const QLineF segment(from * fine, to * fine);
    if (segment.length() <= 0)
        return std::nullopt;
    std::optional<QPointF> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const QPolygonF &polygon : outline.toSubpathPolygons(QTransform::fromScale(fine, fine))) {
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            QPointF crossing;
            if (segment.intersects(QLineF(polygon.at(i), polygon.at(i + 1)), &crossing) != QLineF::BoundedIntersection)
                continue;
            const double d = QLineF(segment.p1(), crossing).length();
            if (d < bestDistance) {
                bestDistance = d;
                best = crossing / fine;
            }
        }
    }
    return best;
}

namespace {
// The path flattened into one polyline (subpaths joined in order) with running lengths.
struct Polyline
{
    std::vector<QPointF> points;
    std::vector<double> lengths; // lengths[i] = length from points[0] to points[i]

    explicit Polyline(const QPainterPath &path)
    {
        for (const QPolygonF &polygon : path.toSubpathPolygons())
            for (const QPointF &p : polygon) {
                if (!points.empty() && points.back() == p)
                    continue;
                lengths.push_back(points.empty() ? 0.0 : lengths.back() + QLineF(points.back(), p).length());
                points.push_back(p);
            }
    }
    double total() const { return lengths.empty() ? 0.0 : lengths.back(); }
};
} // namespace

PointOnPath pointAtFraction(const QPainterPath &path, double fraction)
{
    const Polyline line(path);
    if (line.points.empty())
        return {};
    if (line.points.size() == 1)
        return {line.points.front(), 0.0};
    const double target = std::clamp(fraction, 0.0, 1.0) * line.total();
    size_t i = 1;
    while (i + 1 < line.points.size() && line.lengths[i] < target)
        ++i;
    const QPointF a = line.points[i - 1], b = line.points[i];
    const double span = line.lengths[i] - line.lengths[i - 1];
    const double t = span > 0 ? (target - line.lengths[i - 1]) / span : 0.0;
    const QLineF direction(a, b);
    // QLineF angles run counter-clockwise with y up; on a y-down canvas that is -angle.
    double angle = -direction.angle();
    if (angle < 0)
        angle += 360.0;
    return {a + (b - a) * t, angle};
}

NearestOnPath nearestFraction(const QPainterPath &path, const QPointF &point)
{
    const Polyline line(path);
    NearestOnPath best;
    best.distance = std::numeric_limits<double>::max();
    if (line.points.empty())
        return best;
    if (line.points.size() == 1 || line.total() <= 0)
        return {0.0, QLineF(line.points.front(), point).length(), line.points.front()};
    for (size_t i = 1; i < line.points.size(); ++i) {
        const QPointF a = line.points[i - 1], b = line.points[i];
        const QPointF ab = b - a;
        const double lengthSquared = QPointF::dotProduct(ab, ab);
        double t = lengthSquared > 0 ? QPointF::dotProduct(point - a, ab) / lengthSquared : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const QPointF foot = a + ab * t;
        const double d = QLineF(foot, point).length();
        if (d < best.distance) {
            best.distance = d;
            best.point = foot;
            best.fraction = (line.lengths[i - 1] + t * (line.lengths[i] - line.lengths[i - 1])) / line.total();
        }
    }
    return best;
}

} // namespace VTConnectionGeometry
