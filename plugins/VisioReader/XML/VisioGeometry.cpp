/*
 * Turns the drawing rows of a shape's sections into two painter paths, one for the outline and one
 * for the filled area, and notes whether the result is curved or made of several runs.
 * VisioGeometry::read gives each section a new SectionReader, which handles the rows one by one
 * and adds its two paths to the shared result at the end. The order of the rows matters, since a
 * row continues from the point that the one before left in m_last. Circular arcs, elliptical arcs
 * and the public appendThreePointArc share the same three-point arc code, which yields cubic
 * segments.
 */
#include "VisioGeometry.h"

#include "VisioCells.h"

#include <QtCore/QStringList>
#include <QtGui/QTransform>

#include <cmath>
#include <string_view>
#include <optional>
#include <vector>

using namespace VisioCells;

namespace {

constexpr double Pi = 3.14159265358979323846;
// Limits how much one formula or one run of spline knots can add, whatever length the drawing
// gives it.
constexpr int MaxFormulaPoints = 100000;

QPointF pointCell(const xmlNode *row, const char *x, const char *y)
{
    return QPointF(lengthCell(row, x, 0), lengthCell(row, y, 0));
}

bool finitePoint(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

/// The cubic segments (control, control, end) of a circular arc, at most a quarter turn each.
std::vector<QPointF> arcSegments(const QPointF &centre, double radius, double start, double sweep)
{
    std::vector<QPointF> points;
    // The small subtraction keeps rounding from adding a segment: a half turn divided by a quarter
    // turn may come out a hair above 2 and would then be rounded up to 3. The lower limit of 1
    // avoids a division by zero when the sweep is 0.
    const int count = std::max(1, int(std::ceil(std::abs(sweep) / (Pi / 2) - 1e-9)));
    const double step = sweep / count;
    // How far the control points lie from the ends, as a share of the radius, for a cubic to
    // follow the circle closely: about 0.5523 for a quarter turn. A clockwise sweep makes step and
    // k negative, which turns the tangents round without a separate case.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = start;
    for (int i = 0; i < count; ++i) {
        const double b = a + step;
        const QPointF pa = centre + radius * QPointF(std::cos(a), std::sin(a));
        const QPointF pb = centre + radius * QPointF(std::cos(b), std::sin(b));
        points.push_back(pa + k * radius * QPointF(-std::sin(a), std::cos(a)));
        points.push_back(pb - k * radius * QPointF(-std::sin(b), std::cos(b)));
        points.push_back(pb);
        a = b;
    }
    return points;
}

std::optional<QPointF> circleCentre(const QPointF &a, const QPointF &b, const QPointF &c)
{
    // Four times the signed area of the triangle, so it is near zero when the points lie on one
    // line or two of them coincide, and no circle is defined. For (0,0), (1,1), (2,0) it is -4 and
    // the centre comes out at (1,0).
    const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (std::abs(d) < 1e-12)
        return std::nullopt;
    const double a2 = a.x() * a.x() + a.y() * a.y(), b2 = b.x() * b.x() + b.y() * b.y(),
                 c2 = c.x() * c.x() + c.y() * c.y();
    const QPointF k((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                    (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
    // Points almost on one line put the centre very far away, where the angles lose their
    // precision, so that arc is treated as straight too.
    if (!finitePoint(k) || std::abs(k.x()) >= 1e10 || std::abs(k.y()) >= 1e10)
        return std::nullopt;
    return k;
}

double normalised(double angle)
{
    // fmod keeps the sign of its argument, so a negative remainder is moved up by one turn: -Pi/2
    // becomes 3 Pi/2.
    angle = std::fmod(angle, 2 * Pi);
    return angle < 0 ? angle + 2 * Pi : angle;
}

/// The arc segments from p0 through `through` to p1, or empty for a straight run.
std::vector<QPointF> threePointArcSegments(const QPointF &p0, const QPointF &through, const QPointF &p1)
{
    const std::optional<QPointF> centre = circleCentre(p0, through, p1);
    if (!centre)
        return {};
    const QPointF k = *centre;
    const double radius = std::hypot(p1.x() - k.x(), p1.y() - k.y());
    const double a0 = std::atan2(p0.y() - k.y(), p0.x() - k.x());
    const double a1 = std::atan2(p1.y() - k.y(), p1.x() - k.x());
    const double ac = std::atan2(through.y() - k.y(), through.x() - k.x());
    const double ccwSweep = normalised(a1 - a0);
    // The through point decides the direction. With p0 at 0 and p1 at 90 degrees, a through point
    // at 45 lies inside the counterclockwise sweep of 90 and keeps it; one at 180 does not, so the
    // arc runs the other way by 90 - 360 = -270 degrees.
    const double sweep = normalised(ac - a0) <= ccwSweep ? ccwSweep : ccwSweep - 2 * Pi;
    return arcSegments(k, radius, a0, sweep);
}

void appendSegments(QPainterPath *path, const std::vector<QPointF> &segments, const QTransform &map = {})
{
    if (!path)
        return;
    // Mapping the control points is enough: an affine map of a cubic is the cubic of the mapped
    // points.
    for (size_t i = 0; i + 2 < segments.size(); i += 3)
        path->cubicTo(map.map(segments[i]), map.map(segments[i + 1]), map.map(segments[i + 2]));
}

/// The "A, B, ..." parts of a formula "NAME(a, b, ...)" (the name and brackets optional).
QStringList formulaParts(QString formula, const char *functionName)
{
    // The parts keep their blanks: "POLYLINE(0, 1, 0.5, 2)" gives "0", " 1", " 0.5" and " 2".
    // Empty brackets give no parts at all, where the split alone would return one empty part.
    formula = formula.trimmed();
    const QString prefix = QLatin1String(functionName) + QLatin1Char('(');
    if (formula.startsWith(prefix, Qt::CaseInsensitive))
        formula = formula.mid(prefix.size());
    if (formula.endsWith(QLatin1Char(')')))
        formula.chop(1);
    if (formula.trimmed().isEmpty())
        return {};
    return formula.split(QLatin1Char(','));
}

double formulaNumber(const QString &part)
{
    bool ok = false;
    // A part that cannot be read counts as 0 and keeps its place, so the numbers after it still
    // pair up correctly.
    const double value = finiteNumber(part, &ok);
    return ok ? double(float(value)) : 0.0;
}

/// One "Geom" section while its rows are read.
class SectionReader
{
public:
    SectionReader(VisioGeometry &result, double width, double height)
        : m_result(result)
        , m_width(width)
        , m_height(height)
    {
    }

    void read(const xmlNode *section);

private:
    QPainterPath *strokeTarget() { return m_noLine ? nullptr : &m_stroke; }
    QPainterPath *fillTarget() { return m_noFill ? nullptr : &m_fill; }
    void moveOrLine(QPainterPath *path, const QPointF &p, bool move)
    {
        if (!path)
            return;
        // An empty path has to begin with a move, or QPainterPath would draw the line from (0,0).
        if (move || path->elementCount() == 0)
            path->moveTo(p);
        else
            path->lineTo(p);
    }
    void lineBoth(const QPointF &p)
    {
        moveOrLine(strokeTarget(), p, m_first);
        moveOrLine(fillTarget(), p, m_first);
    }
    void curveBoth(const QPointF &c1, const QPointF &c2, const QPointF &end)
    {
        for (QPainterPath *path : {strokeTarget(), fillTarget()}) {
            if (!path)
                continue;
            // An empty path starts at the previous point, or at the curve's own end when no
            // previous point is known.
            if (path->elementCount() == 0)
                path->moveTo(m_last.value_or(end));
            path->cubicTo(c1, c2, end);
        }
    }
    void segmentsBoth(const std::vector<QPointF> &segments, const QTransform &map = {})
    {
        for (QPainterPath *path : {strokeTarget(), fillTarget()}) {
            if (!path)
                continue;
            // m_last is already in the shape's coordinates, so it does not go through map as the
            // segments do.
            if (path->elementCount() == 0 && m_last)
                path->moveTo(*m_last);
            appendSegments(path, segments, map);
        }
    }
    void row(const xmlNode *row);
    void arcTo(const xmlNode *row);
    void ellipticalArcTo(const QPointF &p1, const QPointF &pc, double angle, double ratio);
    /// A point of two cells given as fractions of the shape's width and height.
    QPointF relativePoint(const xmlNode *row, const char *x, const char *y) const
    {
        bool okX = false, okY = false;
        const double fx = finiteNumber(text(child(row, x)), &okX), fy = finiteNumber(text(child(row, y)), &okY);
        return QPointF(okX ? fx * m_width : 0, okY ? fy * m_height : 0);
    }
    void polylineTo(const xmlNode *row);
    void nurbsTo(const xmlNode *row);
    void drawSpline();

    VisioGeometry &m_result;
    double m_width;
    double m_height;
    QPainterPath m_stroke;
    QPainterPath m_fill;
    // True until a row has left a current point; until then a line only places the start of the
    // path.
    bool m_first = true;
    std::optional<QPointF> m_firstPoint;
    // The current point. It is empty before the first drawing row and after a flag or unknown row;
    // an arc that follows is then drawn as a straight line, because its start is not known.
    std::optional<QPointF> m_last;
    int m_moves = 0;
    // Once set, these two stay set for the rest of the section, and later rows add nothing to the
    // path concerned.
    bool m_noFill = false;
    bool m_noLine = false;
    bool m_inSpline = false;
    int64_t m_splineDegree = 0;
    // The points of the spline being gathered, beginning with the current point at its start if
    // there was one. They are drawn together when the run of knots ends.
    std::vector<QPointF> m_splinePoints;
};

void SectionReader::read(const xmlNode *section)
{
    for (const xmlNode *r = section->children; r; r = r->next) {
        if (r->type != XML_ELEMENT_NODE || attribute(r, "Del") == QLatin1String("1"))
            continue;
        row(r);
        // Flag rows leave no current point and so do not count as the first row; the drawing row
        // after them still starts the paths.
        if (m_first && m_last) {
            m_first = false;
            m_firstPoint = m_last;
        }
    }
    // A spline is drawn when the row after its last knot arrives, and a spline that ends the
    // section has no such row.
    if (m_inSpline)
        drawSpline();
    // Closing gives the outline a proper join where it meets its start instead of two loose ends.
    // After a second move the last point belongs to a different run than the first one, so nothing
    // is closed.
    if (m_moves == 1 && m_last && m_firstPoint && *m_last == *m_firstPoint) {
        if (!m_noLine && !m_stroke.isEmpty())
            m_stroke.closeSubpath();
        if (!m_noFill && !m_fill.isEmpty())
            m_fill.closeSubpath();
    }
    m_result.strokePath.addPath(m_stroke);
    m_result.fillPath.addPath(m_fill);
}

void SectionReader::row(const xmlNode *r)
{
    // Rows come by the hundred thousand: their names are compared as the bytes they are.
    const std::string_view name = r && r->name ? std::string_view(reinterpret_cast<const char *>(r->name)) : std::string_view();
    const bool knot = name == "SplineKnot";
    // This comes before the row itself is handled: the row may continue from the spline's end,
    // clear m_last or start gathering a new spline.
    if (m_inSpline && !knot) {
        drawSpline();
        m_inSpline = false;
    }
    // Only the low byte counts, so 1 is set while 0 and 256 are not.
    const auto flag = [&] { return (leadingInteger(text(r)) & 0xff) != 0; };
    if (name == "NoFill") {
        m_noFill = m_noFill || flag();
        m_last.reset();
    } else if (name == "NoLine") {
        m_noLine = m_noLine || flag();
        if (m_noLine)
            m_result.cannotBeRepresentedAsLine = true;
        m_last.reset();
    } else if (name == "NoShow") {
        const bool hidden = flag();
        m_noFill = m_noFill || hidden;
        m_noLine = m_noLine || hidden;
        // Takes back the one that VisioGeometry::read added before it read this section.
        if (hidden)
            --m_result.geometryCount;
        m_last.reset();
    } else if (name == "RelMoveTo") {
        if (!m_first)
            m_result.cannotBeRepresentedAsLine = true;
        ++m_moves;
        const QPointF p = relativePoint(r, "X", "Y");
        if (strokeTarget())
            strokeTarget()->moveTo(p);
        // After the first point, a move starts a new run in the stroke but adds a line to the
        // fill, so the runs are joined into one outline there.
        moveOrLine(fillTarget(), p, m_first);
        m_last = p;
    } else if (name == "RelLineTo") {
        const QPointF p = relativePoint(r, "X", "Y");
        lineBoth(p);
        m_last = p;
    } else if (name == "RelCubBezTo") {
        m_result.lineIsCurvy = true;
        const QPointF p = relativePoint(r, "X", "Y");
        curveBoth(relativePoint(r, "A", "B"), relativePoint(r, "C", "D"), p);
        m_last = p;
    } else if (name == "RelQuadBezTo") {
        m_result.lineIsCurvy = true;
        const QPointF p = relativePoint(r, "X", "Y"), q = relativePoint(r, "A", "B");
        const QPointF p0 = m_last.value_or(p);
        // The cubic equal to the quadratic curve with control point q: for p0 (0,0), q (3,3) and p
        // (6,0) the controls are (2,2) and (4,2).
        curveBoth(p0 / 3 + 2 * q / 3, p / 3 + 2 * q / 3, p);
        m_last = p;
    } else if (name == "RelEllipticalArcTo") {
        m_result.lineIsCurvy = true;
        // The points are stretched with the shape, so the ratio is too: 1 in a shape of 200 by 100
        // becomes 2. A height of 0 leaves it as it is, since it cannot be divided by.
        ellipticalArcTo(relativePoint(r, "X", "Y"), relativePoint(r, "A", "B"), numberCell(r, "C", 0),
                        numberCell(r, "D", 1) * (m_height != 0 ? m_width / m_height : 1));
    } else if (name == "MoveTo") {
        if (!m_first)
            m_result.cannotBeRepresentedAsLine = true;
        ++m_moves;
        const QPointF p = pointCell(r, "X", "Y");
        if (strokeTarget())
            strokeTarget()->moveTo(p);
        moveOrLine(fillTarget(), p, m_first);
        m_last = p;
    } else if (name == "LineTo") {
        const QPointF p = pointCell(r, "X", "Y");
        lineBoth(p);
        m_last = p;
    } else if (name == "ArcTo") {
        m_result.lineIsCurvy = true;
        arcTo(r);
    } else if (name == "EllipticalArcTo") {
        m_result.lineIsCurvy = true;
        ellipticalArcTo(pointCell(r, "X", "Y"), pointCell(r, "A", "B"), numberCell(r, "C", 0), numberCell(r, "D", 1));
    } else if (name == "Ellipse") {
        m_result.lineIsCurvy = true;
        const QPointF z = pointCell(r, "X", "Y");
        // The distances from the centre to the two other points are the half axes of the oval.
        // Centre (5,5) with (8,5) and (5,7) gives 3 and 2, so a rectangle of 6 by 4 at (2,3).
        const QPointF a = pointCell(r, "A", "B") - z, b = pointCell(r, "C", "D") - z;
        const double rx = std::hypot(a.x(), a.y()), ry = std::hypot(b.x(), b.y());
        const QRectF oval(z.x() - rx, z.y() - ry, 2 * rx, 2 * ry);
        if (strokeTarget())
            strokeTarget()->addEllipse(oval);
        if (fillTarget())
            fillTarget()->addEllipse(oval);
    } else if (name == "InfiniteLine") {
        m_result.lineIsCurvy = true;
        for (QPainterPath *path : {strokeTarget(), fillTarget()}) {
            if (!path)
                continue;
            path->moveTo(pointCell(r, "X", "Y"));
            path->lineTo(pointCell(r, "A", "B"));
            // The line stands apart from the run being drawn, so the path goes back to the current
            // point for the next row to continue from.
            if (m_last)
                path->moveTo(*m_last);
        }
    } else if (name == "PolylineTo") {
        polylineTo(r);
    } else if (name == "NURBSTo") {
        m_result.lineIsCurvy = true;
        nurbsTo(r);
    } else if (name == "SplineStart") {
        m_result.lineIsCurvy = true;
        // A start without a degree gets the largest value, which no number of points can exceed,
        // so drawSpline draws nothing for it.
        m_splineDegree = integerCell(r, "D", INT64_MAX);
        m_splinePoints.clear();
        if (m_last)
            m_splinePoints.push_back(*m_last);
        m_splinePoints.push_back(pointCell(r, "X", "Y"));
        m_inSpline = true;
    } else if (knot) {
        m_result.lineIsCurvy = true;
        // A knot with no start in this section has nothing to extend.
        if (!m_splinePoints.empty() && m_splinePoints.size() < size_t(MaxFormulaPoints)) {
            m_splinePoints.push_back(pointCell(r, "X", "Y"));
            m_inSpline = true;
        }
    } else {
        // The effect of an unknown row on the position is not known, so the next row must not rely
        // on the old point.
        m_last.reset();
    }
}

void SectionReader::arcTo(const xmlNode *r)
{
    const QPointF p1 = pointCell(r, "X", "Y");
    const double bow = lengthCell(r, "A", 0);
    if (!m_last || std::abs(bow) < 0.01) {
        lineBoth(p1);
        m_last = p1;
        return;
    }
    const QPointF p0 = *m_last;
    const QPointF d = p1 - p0;
    const double length = std::hypot(d.x(), d.y());
    // Without a chord there is no direction to measure the bow from, and the division below would
    // fail.
    if (length <= 0) {
        m_last = p1;
        return;
    }
    // The bow is the distance of the arc's middle from the chord, to the chord's right
    // (seen from p0 towards p1) for positive values.
    const QPointF rightNormal(d.y() / length, -d.x() / length);
    // From (0,0) to (10,0) the right normal is (0,-1), so a bow of 5 puts the middle at (5,-5) and
    // the arc is a half circle around (5,0).
    const QPointF through = (p0 + p1) / 2 + rightNormal * bow;
    const std::vector<QPointF> segments = threePointArcSegments(p0, through, p1);
    if (segments.empty())
        lineBoth(p1);
    else
        segmentsBoth(segments);
    m_last = p1;
}

void SectionReader::ellipticalArcTo(const QPointF &p1, const QPointF &pc, double angle, double ratio)
{
    // The limits on ratio keep 1 / ratio and the way back within usable numbers; without a start
    // point there is no arc to compute.
    if (!m_last || std::abs(ratio) < 1e-7 || std::abs(ratio) > 1e7) {
        lineBoth(p1);
        m_last = p1;
        return;
    }
    // Into the space where the ellipse is a circle, and back.
    QTransform toCircle;
    // QTransform applies the call made last to the points first. They are turned by -angle, which
    // lays the ellipse's axis along x, and then x is divided by ratio: with angle 0 and ratio 2,
    // (4,1) becomes (2,1).
    toCircle.scale(1 / ratio, 1);
    toCircle.rotateRadians(-angle);
    bool invertible = false;
    const QTransform back = toCircle.inverted(&invertible);
    const std::vector<QPointF> segments =
        invertible ? threePointArcSegments(toCircle.map(*m_last), toCircle.map(pc), toCircle.map(p1))
                   : std::vector<QPointF>();
    if (segments.empty())
        lineBoth(p1);
    else
        segmentsBoth(segments, back);
    m_last = p1;
}

void SectionReader::polylineTo(const xmlNode *r)
{
    const QStringList parts = formulaParts(attribute(child(r, "A"), "F").isEmpty() ? text(child(r, "A"))
                                                                                  : attribute(child(r, "A"), "F"),
                                           "POLYLINE");
    if (parts.size() < 3) {
        lineBoth(pointCell(r, "X", "Y"));
        m_last = pointCell(r, "X", "Y");
        return;
    }
    // The first two parts say how x and y are meant: 0 makes them fractions of the shape's size,
    // another number has them multiplied by 72. With "0, 1, 0.5, 2" and a width of 100 the point
    // is (50,144).
    const bool relativeX = leadingInteger(parts[0]) == 0, relativeY = leadingInteger(parts[1]) == 0;
    for (qsizetype i = 2; i + 1 < parts.size() && i < MaxFormulaPoints; i += 2) {
        double x = formulaNumber(parts[i]), y = formulaNumber(parts[i + 1]);
        x = relativeX ? x * m_width : x * 72.0;
        y = relativeY ? y * m_height : y * 72.0;
        lineBoth(QPointF(x, y));
        m_last = QPointF(x, y);
        // Cleared here and not left to read(), which runs only after the whole row; otherwise each
        // further point would be a move instead of a line.
        m_first = false;
    }
    const QPointF end = pointCell(r, "X", "Y");
    lineBoth(end);
    m_last = end;
}

void SectionReader::nurbsTo(const xmlNode *r)
{
    const QPointF p1 = pointCell(r, "X", "Y");
    const QPointF p0 = m_last.value_or(p1);
    const xmlNode *e = child(r, "E");
    const QString formula = attribute(e, "F").isEmpty() ? text(e) : attribute(e, "F");
    const QStringList parts = formulaParts(formula, "NURBS");
    // Without the four leading parts there are no control points to read. Controls that lie on the
    // ends make the curve a straight run to p1.
    if (parts.size() < 4) {
        curveBoth(p0, p1, p1);
        m_last = p1;
        return;
    }
    const bool relativeX = leadingInteger(parts[2]) == 0, relativeY = leadingInteger(parts[3]) == 0;
    std::vector<QPointF> q;
    // Each point takes up four parts, of which the first two are its coordinates; the other two
    // are passed over.
    for (qsizetype i = 4; i + 1 < parts.size() && q.size() < size_t(MaxFormulaPoints); i += 4) {
        const double x = formulaNumber(parts[i]), y = formulaNumber(parts[i + 1]);
        q.emplace_back(relativeX ? x * m_width : x * 72.0, relativeY ? y * m_height : y * 72.0);
    }
    const size_t k = q.size();
    if (k == 0) {
        curveBoth(p0, p1, p1);
    } else if (k == 1) {
        curveBoth(p0 / 3 + 2 * q[0] / 3, p1 / 3 + 2 * q[0] / 3, p1);
    } else if (k == 2) {
        // Two control points are a plain cubic. They need their own case because the first and
        // last piece of the chain below would be the same one, and b2 would give the midpoint
        // instead of q[1].
        curveBoth(q[0], q[1], p1);
    } else {
        // k control points make k - 1 cubics. For x values 0, 4, 8 the first has controls 0 and 2,
        // the second 6 and 8, and they meet at 4.
        for (size_t s = 1; s <= k - 1; ++s) {
            const auto b1 = [&](size_t i) {
                return i == 1 ? q[0] : i == k - 1 ? (q[k - 2] + q[k - 1]) / 2 : (2 * q[i - 1] + q[i]) / 3;
            };
            const auto b2 = [&](size_t i) {
                return i == 1 ? (q[0] + q[1]) / 2 : i == k - 1 ? q[k - 1] : (q[i - 1] + 2 * q[i]) / 3;
            };
            // The joint lies halfway between the controls on either side of it, so the curve
            // passes through without a corner. The last piece ends exactly on p1.
            const QPointF end = s == k - 1 ? p1 : (b2(s) + b1(s + 1)) / 2;
            curveBoth(b1(s), b2(s), end);
            m_last = end;
        }
    }
    m_last = p1;
}

void SectionReader::drawSpline()
{
    const size_t n = m_splinePoints.size();
    const int64_t d = m_splineDegree;
    // A spline needs at least one point more than its degree. The indexes below count back from n
    // and rely on this check.
    if (d <= 0 || int64_t(n) <= d)
        return;
    const QPointF end = m_splinePoints[n - 1];
    const QPointF p = m_last.value_or(m_splinePoints.front());
    if (d == 3) {
        curveBoth(m_splinePoints[n - 3], m_splinePoints[n - 2], end);
    } else if (d == 2) {
        const QPointF q = m_splinePoints[n - 2];
        curveBoth(p / 3 + 2 * q / 3, end / 3 + 2 * q / 3, end);
    } else if (d == 1) {
        lineBoth(end);
    } else {
        for (size_t i = n - size_t(d); i < n; ++i)
            lineBoth(m_splinePoints[i]);
    }
    m_last = end;
}

// A section that holds only flags such as NoFill draws nothing and must not count as geometry.
bool sectionHasRows(const xmlNode *section)
{
    static const char *const rows[] = {"ArcTo",      "Ellipse",  "EllipticalArcTo", "InfiniteLine", "LineTo",
                                       "MoveTo",     "NURBSTo",  "PolylineTo",      "SplineKnot",   "SplineStart",
                                       "RelMoveTo",  "RelLineTo", "RelCubBezTo",   "RelQuadBezTo", "RelEllipticalArcTo"};
    for (const char *row : rows) {
        if (child(section, row))
            return true;
    }
    return false;
}

} // namespace

VisioGeometry VisioGeometry::read(const xmlNode *shapeElement, double width, double height)
{
    VisioGeometry result;
    for (const xmlNode *section = child(shapeElement, "Geom"); section; section = nextSibling(section, "Geom")) {
        if (!sectionHasRows(section))
            continue;
        result.hasPaths = true;
        // Counted before reading, because a NoShow row in the section takes the count back.
        // hasPaths stays true even then.
        ++result.geometryCount;
        SectionReader(result, width, height).read(section);
    }
    return result;
}

void VisioArcs::appendThreePointArc(QPainterPath &path, const QPointF &p0, const QPointF &through, const QPointF &p1)
{
    // p0 only serves to compute the arc; the drawing starts at the path's current point, so the
    // two have to agree.
    const std::vector<QPointF> segments = threePointArcSegments(p0, through, p1);
    if (segments.empty())
        path.lineTo(p1);
    else
        appendSegments(&path, segments);
}
