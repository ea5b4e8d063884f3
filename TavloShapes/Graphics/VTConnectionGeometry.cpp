#include "VTConnectionGeometry.h"

#include <QtCore/QHash>
#include <QtCore/QLineF>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Curves are flattened at a finer scale than the default, which strays up to a tenth of a
// point from a small circle.
constexpr double FineScale = 16.0;

/// The control points of one cubic curve of an outline, as its elements hold them.
using CurvePoints = std::array<QPointF, 4>;

/// `curve`, scaled by FineScale, flattened as QPainterPath::toSubpathPolygons() flattens it
/// within its outline: the points after its start. A graphic's outline is met once for every
/// line end glued to it (a laid-out graph's lines follow their ends one after the other), so
/// the curves flattened last are kept, by their exact points.
const std::vector<QPointF> &fineCurve(const CurvePoints &curve, const QTransform &fine)
{
    struct Key
    {
        CurvePoints points;
        bool operator==(const Key &other) const { return std::memcmp(&points, &other.points, sizeof points) == 0; }
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const { return qHashBits(&key.points, sizeof key.points); }
    };
    constexpr size_t MaxKept = 16384;
    thread_local std::unordered_map<Key, std::vector<QPointF>, KeyHash> kept;
    const Key key {curve};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    if (kept.size() >= MaxKept)
        kept.clear();
    QPainterPath path(curve[0]);
    path.cubicTo(curve[1], curve[2], curve[3]);
    std::vector<QPointF> points;
    for (const QPolygonF &polygon : path.toSubpathPolygons(fine))
        points.insert(points.end(), polygon.begin() + 1, polygon.end());
    return kept.emplace(key, std::move(points)).first->second;
}

/// Whether segment `a`-`b` may cross the curve with the (scaled) control points `p`: false only
/// when an axis (across the segment, along it, across the curve's chord) parts the segment
/// from the control points by a clear margin. The flattened curve stays among its control
/// points (it is made of their midpoints), so such a curve has no crossing to find.
bool mayCross(const QPointF &a, const QPointF &b, const CurvePoints &p)
{
    double magnitude = 1.0;
    for (const QPointF &point : {a, b, p[0], p[1], p[2], p[3]})
        magnitude = std::max({magnitude, std::abs(point.x()), std::abs(point.y())});
    const double margin = 1e-7 * magnitude;
    const auto parted = [&](const QPointF &axis) {
        const double length = std::sqrt(QPointF::dotProduct(axis, axis));
        if (!(length > 0))
            return false;
        const auto at = [&](const QPointF &point) { return QPointF::dotProduct(axis, point) / length; };
        const double low = std::min({at(p[0]), at(p[1]), at(p[2]), at(p[3])});
        const double high = std::max({at(p[0]), at(p[1]), at(p[2]), at(p[3])});
        return high < std::min(at(a), at(b)) - margin || low > std::max(at(a), at(b)) + margin;
    };
    const QPointF along = b - a;
    const QPointF chord = p[3] - p[0];
    return !parted(QPointF(-along.y(), along.x())) && !parted(along) && !parted(QPointF(-chord.y(), chord.x()));
}

/// Whether every coordinate of `outline` is one a path keeps (finite, and well inside the
/// range QPainterPath accepts for a curve).
bool hasOrdinaryCoordinates(const QPainterPath &outline)
{
    constexpr double Largest = 1e100;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (!(std::abs(element.x) < Largest) || !(std::abs(element.y) < Largest))
            return false;
    }
    return true;
}

} // namespace

namespace VTConnectionGeometry {

std::optional<QPointF> intersectionWithOutline(const QPointF &from, const QPointF &to, const QPainterPath &outline)
{
    constexpr double fine = FineScale;
    const QLineF segment(from * fine, to * fine);
    if (segment.length() <= 0)
        return std::nullopt;
    // The crossings of the segment with the outline flattened at the fine scale, the nearest to
    // `from` (the first found of equally near ones).
    std::optional<QPointF> best;
    double bestDistance = std::numeric_limits<double>::max();
    const auto meet = [&](const QPointF &start, const QPointF &end) {
        QPointF crossing;
        if (segment.intersects(QLineF(start, end), &crossing) != QLineF::BoundedIntersection)
            return;
        const double d = QLineF(segment.p1(), crossing).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = crossing / fine;
        }
    };
    const QTransform scale = QTransform::fromScale(fine, fine);
    if (!hasOrdinaryCoordinates(outline)) {
        for (const QPolygonF &polygon : outline.toSubpathPolygons(scale))
            for (qsizetype i = 0; i + 1 < polygon.size(); ++i)
                meet(polygon.at(i), polygon.at(i + 1));
        return best;
    }
    // The outline's pieces one by one, in its order: lines as they are, curves flattened only
    // where the segment may meet them.
    QPointF current;
    QPointF currentFine;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element &element = outline.elementAt(i);
        const QPointF point(element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            break;
        case QPainterPath::LineToElement:
            meet(currentFine, point * scale);
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= outline.elementCount())
                return best;
            const CurvePoints curve {current, point, QPointF(outline.elementAt(i + 1)), QPointF(outline.elementAt(i + 2))};
            const CurvePoints scaled {currentFine, curve[1] * scale, curve[2] * scale, curve[3] * scale};
            if (mayCross(segment.p1(), segment.p2(), scaled)) {
                QPointF start = currentFine;
                for (const QPointF &next : fineCurve(curve, scale)) {
                    meet(start, next);
                    start = next;
                }
            }
            i += 2;
            current = curve[3];
            currentFine = scaled[3];
            continue;
        }
        case QPainterPath::CurveToDataElement:
            continue; // only ever within a curve
        }
        current = point;
        currentFine = point * scale;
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
