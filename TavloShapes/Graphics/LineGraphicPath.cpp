/*
 * Turns point lists into painter paths and works out routes and hops, keeping no state between
 * calls. orthogonalRoute() answers corner points rather than a path: it builds candidate routes,
 * lets score() rate them and keeps the cheapest. Hops take three steps: flatten() makes a
 * polyline, crossings() measures where another polyline cuts it, and hoppedPath() redraws it with
 * a hop around each distance. Those distances are lengths from the polyline's start, so they fit
 * only the polyline they were measured on.
 */
#include "LineGraphicPath.h"

#include <QtCore/QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace LineGraphicPath {

QPainterPath straightPath(const std::vector<QPointF> &points)
{
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

QPainterPath curvedPath(const std::vector<QPointF> &points)
{
    // A Catmull-Rom curve through every point: each segment's tangents follow the
    // neighbouring points, the ends repeat themselves.
    if (points.size() < 3)
        return straightPath(points);
    QPainterPath path;
    path.moveTo(points.front());
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // Repeating the end points keeps the indices in range. For (0,0), (60,0), (60,60) the
        // first segment has p0 = p1 = (0,0), which puts its control points at (10,0) and (50,-10).
        const QPointF p0 = points[i == 0 ? 0 : i - 1];
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        const QPointF p3 = points[std::min(i + 2, n - 1)];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    return path;
}

QPainterPath bezierPath(const std::vector<QPointF> &points)
{
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front());
    size_t i = 0;
    for (; i + 3 < points.size(); i += 3)
        path.cubicTo(points[i + 1], points[i + 2], points[i + 3]);
    // `i` stands on the last anchor reached, which is already in the path, so it is stepped over
    // first. Six points give one cubic to point 3, then straight runs to points 4 and 5.
    for (++i; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

// Offsets are measured in half-widths and half-heights, so the rectangle's diagonals decide which
// side a point belongs to. In a 200 by 20 rectangle, a point 50 right of and 9 below the centre
// gives 0.5 against 0.9 and so points down. Ties go sideways, and the tiny minimum sizes avoid a
// division by zero.
QPointF outwardDirection(const QRectF &bounds, const QPointF &point)
{
    const QPointF c = bounds.center();
    const double halfWidth = std::max(bounds.width() / 2, 1e-9);
    const double halfHeight = std::max(bounds.height() / 2, 1e-9);
    const double dx = (point.x() - c.x()) / halfWidth;
    const double dy = (point.y() - c.y()) / halfHeight;
    if (std::abs(dx) >= std::abs(dy))
        return QPointF(dx >= 0 ? 1 : -1, 0);
    return QPointF(0, dy >= 0 ? 1 : -1);
}

namespace {

// Compares the plain distances, as there is no rectangle to scale by. A zero vector gives (1, 0),
// so the result is a unit direction even when both ends coincide.
QPointF dominantAxis(const QPointF &v)
{
    if (std::abs(v.x()) >= std::abs(v.y()))
        return QPointF(v.x() >= 0 ? 1 : -1, 0);
    return QPointF(0, v.y() >= 0 ? 1 : -1);
}

// Whether the axis-aligned segment a-b passes through the inside of `r`.
bool crossesInside(const QPointF &a, const QPointF &b, const QRectF &r)
{
    if (r.isNull() || r.width() <= 0 || r.height() <= 0)
        return false;
    // The half-point inset lets a segment run along an edge without counting as crossing.
    // Comparing extents is enough only because the segment is parallel to an axis; a slanted one
    // could be reported wrongly.
    const QRectF inner = r.adjusted(0.5, 0.5, -0.5, -0.5);
    const double minX = std::min(a.x(), b.x()), maxX = std::max(a.x(), b.x());
    const double minY = std::min(a.y(), b.y()), maxY = std::max(a.y(), b.y());
    return maxX > inner.left() && minX < inner.right() && maxY > inner.top() && minY < inner.bottom();
}

// Drops repeated points and merges runs on one horizontal or vertical line by moving the last kept
// point onward. A run that doubles back is merged too: (0,0), (10,0), (5,0) becomes (0,0), (5,0).
std::vector<QPointF> simplify(const std::vector<QPointF> &points)
{
    std::vector<QPointF> out;
    for (const QPointF &p : points) {
        if (!out.empty() && QLineF(out.back(), p).length() < 1e-9)
            continue;
        if (out.size() >= 2) {
            const QPointF a = out[out.size() - 2], b = out.back();
            const bool sameX = std::abs(a.x() - b.x()) < 1e-9 && std::abs(b.x() - p.x()) < 1e-9;
            const bool sameY = std::abs(a.y() - b.y()) < 1e-9 && std::abs(b.y() - p.y()) < 1e-9;
            if (sameX || sameY) {
                out.back() = p;
                continue;
            }
        }
        out.push_back(p);
    }
    return out;
}

// Lower is better. The weights rank the concerns: 1000 for each pass through an end graphic, 100
// for each wrong turn at an end, 10 for each remaining point, and length mainly to separate
// otherwise equal routes. The checks rely on the route's layout of end, stub, middle points, stub,
// end.
double score(const std::vector<QPointF> &route, const RouteEnd &tail, const RouteEnd &head, const QPointF &d0,
             const QPointF &d1)
{
    double result = 0;
    // Inner segments (between the two stubs) that pass through an end graphic.
    for (size_t i = 1; i + 2 < route.size(); ++i)
        for (const QRectF &obstacle : {tail.obstacle, head.obstacle})
            if (crossesInside(route[i], route[i + 1], obstacle))
                result += 1000;
    // Turning back into the graphic just left, or arriving from inside the target.
    if (route.size() >= 3 && QPointF::dotProduct(route[2] - route[1], d0) < -1e-9)
        result += 100;
    if (route.size() >= 3) {
        const size_t n = route.size();
        if (QPointF::dotProduct(route[n - 2] - route[n - 3], d1) > 1e-9)
            result += 100;
    }
    // Points are counted after merging, so coinciding stubs and needless corners cost nothing. The
    // checks above need the unmerged route, where the stubs have fixed places.
    const std::vector<QPointF> simple = simplify(route);
    result += 10.0 * double(simple.size());
    double length = 0;
    for (size_t i = 1; i < simple.size(); ++i)
        length += QLineF(simple[i - 1], simple[i]).length();
    return result + length / 1e4;
}

} // namespace

std::vector<QPointF> orthogonalRoute(const RouteEnd &tail, const RouteEnd &head)
{
    const QPointF p0 = tail.point, p1 = head.point;
    const QPointF d0 = tail.direction.isNull() ? dominantAxis(p1 - p0) : tail.direction;
    // Directions point away from each end's graphic, so the head's fallback looks back towards the
    // tail.
    const QPointF d1 = head.direction.isNull() ? dominantAxis(p0 - p1) : head.direction;
    // An end without an obstacle gets no stub: both points coincide, and simplify() later drops
    // the repeat.
    const QPointF s0 = tail.obstacle.isNull() ? p0 : p0 + d0 * routeMargin;
    const QPointF s1 = head.obstacle.isNull() ? p1 : p1 + d1 * routeMargin;

    // Candidates in order of preference where they score alike: a turn half-way, one corner,
    // then detours round the end graphics.
    std::vector<std::vector<QPointF>> middles;
    const double mx = (s0.x() + s1.x()) / 2, my = (s0.y() + s1.y()) / 2;
    const bool leavesAcross = d0.x() != 0;
    if (leavesAcross) {
        middles.push_back({QPointF(mx, s0.y()), QPointF(mx, s1.y())});
        middles.push_back({QPointF(s0.x(), my), QPointF(s1.x(), my)});
    } else {
        middles.push_back({QPointF(s0.x(), my), QPointF(s1.x(), my)});
        middles.push_back({QPointF(mx, s0.y()), QPointF(mx, s1.y())});
    }
    middles.push_back({QPointF(s1.x(), s0.y())});
    middles.push_back({QPointF(s0.x(), s1.y())});
    // Detours round both end graphics.
    QRectF around;
    for (const QRectF &r : {tail.obstacle, head.obstacle})
        if (!r.isNull())
            around = around.isNull() ? r : around.united(r);
    if (!around.isNull()) {
        // Widened by the same margin as the stubs, so detours keep that distance from both
        // graphics.
        const QRectF out = around.adjusted(-routeMargin, -routeMargin, routeMargin, routeMargin);
        for (double x : {out.left(), out.right()})
            middles.push_back({QPointF(x, s0.y()), QPointF(x, s1.y())});
        for (double y : {out.top(), out.bottom()})
            middles.push_back({QPointF(s0.x(), y), QPointF(s1.x(), y)});
        // These go out to one side, round a corner of the widened rectangle and back in, for ends
        // that a single parallel run cannot join cleanly.
        for (double x : {out.left(), out.right()})
            for (double y : {out.top(), out.bottom()})
                middles.push_back({QPointF(s0.x(), y), QPointF(x, y), QPointF(x, s1.y())});
        for (double y : {out.top(), out.bottom()})
            for (double x : {out.left(), out.right()})
                middles.push_back({QPointF(x, s0.y()), QPointF(x, y), QPointF(s1.x(), y)});
    }

    std::vector<QPointF> best;
    double bestScore = std::numeric_limits<double>::max();
    for (const std::vector<QPointF> &middle : middles) {
        std::vector<QPointF> route {p0, s0};
        route.insert(route.end(), middle.begin(), middle.end());
        route.push_back(s1);
        route.push_back(p1);
        const double s = score(route, tail, head, d0, d1);
        // The strict comparison lets the earlier candidate win a tie, which is what gives the
        // order of `middles` its meaning. Free ends at (0,0) and (100,40) take one corner, scoring
        // 30.014 against 40.014 for the half-way turn.
        if (s < bestScore) {
            bestScore = s;
            best = std::move(route);
        }
    }
    return simplify(best);
}

// Subpaths are strung into one polyline, so a gap between two of them becomes a straight segment.
// Skipping repeats avoids zero-length segments, which have no direction.
QPolygonF flatten(const QPainterPath &path)
{
    QPolygonF line;
    for (const QPolygonF &polygon : path.toSubpathPolygons())
        for (const QPointF &p : polygon)
            if (line.isEmpty() || line.back() != p)
                line.append(p);
    return line;
}

std::vector<double> crossings(const QPolygonF &line, const QPolygonF &other)
{
    std::vector<double> result;
    double walked = 0;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QLineF segment(line.at(i), line.at(i + 1));
        for (qsizetype j = 0; j + 1 < other.size(); ++j) {
            QPointF crossing;
            // Only crossings within both segments count, and parallel segments, even overlapping
            // ones, give none. A crossing 12 along the second segment, after a first of length 30,
            // is recorded as 42.
            if (segment.intersects(QLineF(other.at(j), other.at(j + 1)), &crossing) == QLineF::BoundedIntersection)
                result.push_back(walked + QLineF(segment.p1(), crossing).length());
        }
        walked += segment.length();
    }
    // Within one segment the crossings come in the order of `other`, while hoppedPath() walks
    // forward only and needs them ascending.
    std::sort(result.begin(), result.end());
    return result;
}

namespace {
// The point `distance` along the polyline and the unit direction there.
struct Station
{
    QPointF point;
    QPointF direction;
    qsizetype segment = 0;
};

// Distances outside the line are held to its ends: a negative one gives the first point, one past
// the end the last. On two segments of length 10, distance 15 gives the middle of segment 1.
Station stationAt(const QPolygonF &line, double distance)
{
    double walked = 0;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QLineF segment(line.at(i), line.at(i + 1));
        const double length = segment.length();
        if (walked + length >= distance || i + 2 == line.size()) {
            const double t = length > 0 ? std::clamp((distance - walked) / length, 0.0, 1.0) : 0.0;
            const QPointF dir = length > 0 ? (segment.p2() - segment.p1()) / length : QPointF(1, 0);
            return {segment.pointAt(t), dir, i};
        }
        walked += length;
    }
    return {line.isEmpty() ? QPointF() : line.back(), QPointF(1, 0), 0};
}

// Expects the path to stand at `from` and leaves it at `to`, so the caller can carry on drawing
// from there.
void addHop(QPainterPath &path, const Station &from, const Station &to, double radius, VTHopType type)
{
    const QPointF along = to.point - from.point;
    // Over hops bulge to the left of the direction (on a y-down canvas), under hops to the right.
    const double side = LineGraphicTypes::isUnderHop(type) ? -1.0 : 1.0;
    const QPointF bulge = QPointF(from.direction.y(), -from.direction.x()) * side;
    switch (type) {
    case VTHopType::GapsUnder:
    case VTHopType::BridgesUnder:
        if (type == VTHopType::BridgesUnder) {
            // Draws a short slanted stroke on each side; the moveTo between them lifts the pen and
            // leaves the gap.
            path.lineTo(from.point + bulge * (radius / 2));
            path.moveTo(to.point + bulge * (radius / 2));
            path.lineTo(to.point);
        } else {
            path.moveTo(to.point);
        }
        return;
    case VTHopType::SquareOver:
    case VTHopType::SquareUnder:
        path.lineTo(from.point + bulge * radius);
        path.lineTo(to.point + bulge * radius);
        path.lineTo(to.point);
        return;
    default:
        break;
    }
    int bumps = 1;
    if (type == VTHopType::TwoHopOver || type == VTHopType::TwoUnder)
        bumps = 2;
    else if (type == VTHopType::ThreeHopOver || type == VTHopType::ThreeUnder)
        bumps = 3;
    // Each bump a half circle drawn as two quarter-circle cubics.
    constexpr double k = 0.5522847498;
    // Bumps share the hop's width, so their height shrinks with their number: radius 6 with three
    // bumps gives each a radius of 2.
    const double r = radius / bumps;
    for (int b = 0; b < bumps; ++b) {
        const QPointF a = from.point + along * (double(b) / bumps);
        const QPointF e = from.point + along * (double(b + 1) / bumps);
        const QPointF m = (a + e) / 2;
        const QPointF top = m + bulge * r;
        path.cubicTo(a + bulge * (r * k), top - from.direction * (r * k), top);
        path.cubicTo(top + from.direction * (r * k), e + bulge * (r * k), e);
    }
}
} // namespace

// Copies vertices up to each hop, draws the hop, then resumes behind it. `hops` must be ascending,
// because `nextVertex` never moves back.
QPainterPath hoppedPath(const QPolygonF &line, const std::vector<double> &hops, double radius, VTHopType type)
{
    QPainterPath path;
    if (line.isEmpty())
        return path;
    path.moveTo(line.front());
    qsizetype nextVertex = 1;
    for (double at : hops) {
        const Station from = stationAt(line, at - radius);
        const Station to = stationAt(line, at + radius);
        for (; nextVertex <= from.segment; ++nextVertex)
            path.lineTo(line.at(nextVertex));
        path.lineTo(from.point);
        addHop(path, from, to, radius, type);
        // Vertices under the hop are skipped, so it spans a corner. With vertices at distances 0,
        // 10 and 20, a hop at 10 of radius 3 runs from 7 to 13 and drawing resumes at vertex 2.
        nextVertex = std::max(nextVertex, to.segment + 1);
    }
    for (; nextVertex < line.size(); ++nextVertex)
        path.lineTo(line.at(nextVertex));
    return path;
}

} // namespace LineGraphicPath
