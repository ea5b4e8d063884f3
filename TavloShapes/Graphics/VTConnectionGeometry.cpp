#include "VTConnectionGeometry.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QLineF>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Curves are flattened at a finer scale than the default, which strays up to a tenth of a
// point from a small circle.
constexpr double FineScale = 16.0;

/// `outline` flattened at FineScale. Flattening is most of the work of finding a crossing, and
/// a graphic's outline is met once for every line end glued to it (a laid-out graph's lines
/// follow their ends one after the other): the outlines flattened last are kept, by their
/// exact elements.
const QList<QPolygonF> &fineOutline(const QPainterPath &outline)
{
    constexpr qsizetype MaxKept = 4096;
    thread_local QHash<QByteArray, QList<QPolygonF>> kept;
    QByteArray key;
    key.reserve(outline.elementCount() * qsizetype(sizeof(double) * 2 + 1));
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        const double xy[2] = {element.x, element.y};
        key.append(char(element.type));
        key.append(reinterpret_cast<const char *>(xy), sizeof xy);
    }
    if (const auto found = kept.constFind(key); found != kept.cend())
        return *found;
    if (kept.size() >= MaxKept)
        kept.clear();
    return *kept.insert(key, outline.toSubpathPolygons(QTransform::fromScale(FineScale, FineScale)));
}

} // namespace

namespace VTConnectionGeometry {

std::optional<QPointF> intersectionWithOutline(const QPointF &from, const QPointF &to, const QPainterPath &outline)
{
    constexpr double fine = FineScale;
    const QLineF segment(from * fine, to * fine);
    if (segment.length() <= 0)
        return std::nullopt;
    std::optional<QPointF> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const QPolygonF &polygon : fineOutline(outline)) {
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

/// The flattened points of the first element of `path` after its start (`last` false), or of
/// its last element (`last` true), each with the point it starts from, repeats dropped; none
/// where the path's polyline might not end in them (a lone move at that end).
std::vector<QPointF> endPiece(const QPainterPath &path, bool last)
{
    const int count = path.elementCount();
    if (count < 2)
        return {};
    int first = 1; // the element that starts the piece (a line or a curve)
    if (last) {
        const QPainterPath::Element &end = path.elementAt(count - 1);
        if (end.type == QPainterPath::LineToElement)
            first = count - 1;
        else if (end.type == QPainterPath::CurveToDataElement && count >= 4
                 && path.elementAt(count - 3).type == QPainterPath::CurveToElement)
            first = count - 3;
        else
            return {};
    }
    const QPainterPath::Element &element = path.elementAt(first);
    const QPointF start = path.elementAt(first - 1);
    QPolygonF flattened;
    if (element.type == QPainterPath::LineToElement) {
        flattened << start << QPointF(element);
    } else if (element.type == QPainterPath::CurveToElement && first + 2 < count) {
        QPainterPath curve(start);
        curve.cubicTo(element, path.elementAt(first + 1), path.elementAt(first + 2));
        const QList<QPolygonF> polygons = curve.toSubpathPolygons();
        if (polygons.size() != 1)
            return {};
        flattened = polygons.front();
    } else {
        return {};
    }
    std::vector<QPointF> points;
    for (const QPointF &p : flattened)
        if (points.empty() || points.back() != p)
            points.push_back(p);
    return points;
}

/// pointAtFraction() at 0 or 1 from the end element alone, where the whole polyline would
/// find the same segment: the end element flattens to a segment long enough to count in the
/// running length (which is at most the length of the path's control points).
std::optional<PointOnPath> pointAtEnd(const QPainterPath &path, bool head)
{
    const std::vector<QPointF> piece = endPiece(path, head);
    if (piece.size() < 2)
        return std::nullopt;
    const QPointF a = head ? piece[piece.size() - 2] : piece[0];
    const QPointF b = head ? piece.back() : piece[1];
    double controlLength = 0.0;
    for (int i = 1; i < path.elementCount(); ++i)
        controlLength += QLineF(path.elementAt(i - 1), path.elementAt(i)).length();
    if (!(QLineF(a, b).length() * 1e9 > controlLength))
        return std::nullopt;
    const QLineF direction(a, b);
    double angle = -direction.angle();
    if (angle < 0)
        angle += 360.0;
    return PointOnPath {a + (b - a) * (head ? 1.0 : 0.0), angle};
}

} // namespace

PointOnPath pointAtFraction(const QPainterPath &path, double fraction)
{
    // The ends, which every line end asks for, need only the end element flattened.
    if (fraction <= 0.0 || fraction >= 1.0)
        if (const std::optional<PointOnPath> end = pointAtEnd(path, fraction >= 1.0))
            return *end;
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
