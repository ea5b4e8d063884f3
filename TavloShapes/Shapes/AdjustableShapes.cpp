/*
 * Builds the outlines of three parametric shapes, an arrow, a star and a wedge, as painter paths
 * that fit a unit square centred on the origin. Each constructor first forces its parameters into
 * a usable range, then computes one path from them and hands it to the base class for both path
 * arguments. Parameter changes do not touch an existing shape: shapeWithShapeData() reads a
 * dictionary, fills gaps from the current shape and returns a new one through the same
 * constructor.
 */
#include "AdjustableShapes.h"

#include <QtCore/QtMath>

#include <algorithm>
#include <typeinfo>
#include <cmath>

namespace {

// These texts are the dictionary keys for both writing and reading. If one is respelled, data
// stored under the old key is treated as absent and the current value is used.
const QString ArrowWidthKey = QStringLiteral("ArrowWidth");
const QString ShaftHeightRatioKey = QStringLiteral("ShaftHeightRatio");
const QString PointCountKey = QStringLiteral("PointCount");
const QString InnerRadiusRatioKey = QStringLiteral("InnerRadiusRatio");
const QString AngleKey = QStringLiteral("Angle");
const QString StartAngleKey = QStringLiteral("StartAngle");

// The finite test must come first, because std::clamp lets NaN through. Infinity also gives
// `fallback`, not the nearer limit.
double clampedOr(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

/// A number from `data`, or `current` when absent or not a number.
double numberOr(const PlistDictionary &data, const QString &key, double current)
{
    const Plist &v = data.value(key);
    return v.isNumber() ? v.toReal() : current;
}

// Needs at least one point, since front() on an empty vector is undefined.
QPainterPath polygon(const std::vector<QPointF> &points)
{
    QPainterPath path;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

// `head` is a share of the length and `shaft` a share of the height. With 0.5 and 0.5 the neck
// lies at x = 0 and the shaft spans y = -0.25 to 0.25; with `head` 1 the neck reaches the left
// edge and only a triangle remains.
QPainterPath arrowPath(double head, double shaft)
{
    const double neck = 0.5 - head;
    const double half = shaft / 2;
    return polygon({{-0.5, -half}, {neck, -half}, {neck, -0.5}, {0.5, 0}, {neck, 0.5}, {neck, half}, {-0.5, half}});
}

QPainterPath starPath(int points, double inner)
{
    std::vector<QPointF> corners;
    for (int i = 0; i < 2 * points; ++i) {
        // Starts at the top, as y grows downwards, and alternates tips and inner corners; five
        // points give ten corners 36 degrees apart.
        const double angle = -M_PI / 2 + i * M_PI / points;
        const double radius = (i % 2 == 0) ? 1.0 : inner;
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    // Stretch the star to fill the unit square, as the graphic's bounds frame it.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const QPointF &p : corners) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Each axis is scaled separately, so the star's centre can move off the origin. Five points
    // with ratio 0.382 span y from -1 to about 0.809, which puts the centre at about y = 0.053.
    for (QPointF &p : corners)
        p = QPointF((p.x() - minX) / (maxX - minX) - 0.5, (p.y() - minY) / (maxY - minY) - 0.5);
    return polygon(corners);
}

QPainterPath wedgePath(double angle, double startAngle)
{
    QPainterPath path;
    const QRectF unit(-0.5, -0.5, 1, 1);
    // A full turn is drawn as a plain ellipse, because the path below would add a line from the
    // centre to the rim.
    if (angle >= 360.0) {
        path.addEllipse(unit);
        return path;
    }
    // arcTo() joins the centre to the arc's start with a line, and closing the path adds the
    // second straight edge.
    path.moveTo(0, 0);
    // Qt's angles run counter-clockwise from three o'clock; the wedge runs clockwise from twelve.
    path.arcTo(unit, 90.0 - startAngle, -angle);
    path.closeSubpath();
    return path;
}

} // namespace

VTAdjustableArrowShape::VTAdjustableArrowShape(double arrowWidth, double shaftHeightRatio)
    : Shape(QStringLiteral("AdjustableArrow"), {}, {})
    , m_arrowWidth(clampedOr(arrowWidth, 0.05, 1.0, 0.5))
    , m_shaftHeightRatio(clampedOr(shaftHeightRatio, 0.05, 1.0, 0.5))
{
    const QPainterPath path = arrowPath(m_arrowWidth, m_shaftHeightRatio);
    setPaths(path, path);
    setInspectorPosition(10.1);
}

std::shared_ptr<VTAdjustableArrowShape> VTAdjustableArrowShape::withArrowWidth(double arrowWidth, double shaftHeightRatio) const
{
    auto shape = std::make_shared<VTAdjustableArrowShape>(arrowWidth, shaftHeightRatio);
    // The constructor has just set the default position, so this shape's own one is carried over.
    shape->setInspectorPosition(inspectorPosition());
    return shape;
}

std::shared_ptr<Shape> VTAdjustableArrowShape::copy() const
{
    return std::make_shared<VTAdjustableArrowShape>(*this);
}

bool VTAdjustableArrowShape::isEqual(const Shape &other) const
{
    auto o = dynamic_cast<const VTAdjustableArrowShape *>(&other);
    // dynamic_cast also accepts subclasses; the typeid test demands the same exact type, which
    // keeps the comparison symmetric.
    return o && typeid(*o) == typeid(*this) && o->m_arrowWidth == m_arrowWidth && o->m_shaftHeightRatio == m_shaftHeightRatio;
}

PlistDictionary VTAdjustableArrowShape::shapeData() const
{
    return {{ArrowWidthKey, m_arrowWidth}, {ShaftHeightRatioKey, m_shaftHeightRatio}};
}

std::shared_ptr<Shape> VTAdjustableArrowShape::shapeWithShapeData(const PlistDictionary &data) const
{
    return withArrowWidth(numberOr(data, ArrowWidthKey, m_arrowWidth), numberOr(data, ShaftHeightRatioKey, m_shaftHeightRatio));
}

VTAdjustableStarShape::VTAdjustableStarShape(int pointCount, double innerRadiusRatio)
    : Shape(QStringLiteral("AdjustableStar"), {}, {})
    , m_pointCount(std::clamp(pointCount, MinimumPoints, MaximumPoints))
    , m_innerRadiusRatio(clampedOr(innerRadiusRatio, 0.05, 1.0, 0.382))
{
    const QPainterPath path = starPath(m_pointCount, m_innerRadiusRatio);
    setPaths(path, path);
    setInspectorPosition(10.2);
}

std::shared_ptr<Shape> VTAdjustableStarShape::copy() const
{
    return std::make_shared<VTAdjustableStarShape>(*this);
}

bool VTAdjustableStarShape::isEqual(const Shape &other) const
{
    auto o = dynamic_cast<const VTAdjustableStarShape *>(&other);
    return o && typeid(*o) == typeid(*this) && o->m_pointCount == m_pointCount && o->m_innerRadiusRatio == m_innerRadiusRatio;
}

PlistDictionary VTAdjustableStarShape::shapeData() const
{
    return {{PointCountKey, m_pointCount}, {InnerRadiusRatioKey, m_innerRadiusRatio}};
}

std::shared_ptr<Shape> VTAdjustableStarShape::shapeWithShapeData(const PlistDictionary &data) const
{
    const double count = numberOr(data, PointCountKey, m_pointCount);
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // Fractions are cut off, so 5.9 gives 5.
    const int points = std::isfinite(count) ? int(std::clamp(count, double(MinimumPoints), double(MaximumPoints))) : m_pointCount;
    return std::make_shared<VTAdjustableStarShape>(points, numberOr(data, InnerRadiusRatioKey, m_innerRadiusRatio));
}

VTAdjustableWedgeShape::VTAdjustableWedgeShape(double angle, double startAngle)
    : Shape(QStringLiteral("AdjustableWedge"), {}, {})
    , m_angle(clampedOr(angle, 1.0, 360.0, 270.0))
    , m_startAngle(std::isfinite(startAngle) ? startAngle : 0.0)
{
    const QPainterPath path = wedgePath(m_angle, m_startAngle);
    setPaths(path, path);
    setInspectorPosition(10.3);
}

std::shared_ptr<Shape> VTAdjustableWedgeShape::copy() const
{
    return std::make_shared<VTAdjustableWedgeShape>(*this);
}

bool VTAdjustableWedgeShape::isEqual(const Shape &other) const
{
    auto o = dynamic_cast<const VTAdjustableWedgeShape *>(&other);
    return o && typeid(*o) == typeid(*this) && o->m_angle == m_angle && o->m_startAngle == m_startAngle;
}

// A sum up to 360 is returned as it is, including a negative one. Larger sums wrap: 270 + 180
// gives 90, while 360 + 360 gives 360, not 0.
double VTAdjustableWedgeShape::endAngle() const
{
    const double end = m_startAngle + m_angle;
    if (end <= 360.0)
        return end;
    const double turned = std::fmod(end, 360.0);
    return turned == 0.0 ? 360.0 : turned;
}

std::shared_ptr<VTAdjustableWedgeShape> VTAdjustableWedgeShape::fromStartToEnd(double start, double end)
{
    // fmod keeps the sign of the difference, so going from 270 to 90 gives -180 and then a sweep
    // of 180. Equal angles give 0 and so become a full circle.
    double sweep = std::fmod(end - start, 360.0);
    if (sweep <= 0.0)
        sweep += 360.0;
    return std::make_shared<VTAdjustableWedgeShape>(sweep, start);
}

PlistDictionary VTAdjustableWedgeShape::shapeData() const
{
    // A wedge from the top keeps the data it always had.
    if (m_startAngle == 0.0)
        return {{AngleKey, m_angle}};
    return {{AngleKey, m_angle}, {StartAngleKey, m_startAngle}};
}

std::shared_ptr<Shape> VTAdjustableWedgeShape::shapeWithShapeData(const PlistDictionary &data) const
{
    return std::make_shared<VTAdjustableWedgeShape>(numberOr(data, AngleKey, m_angle),
                                                    numberOr(data, StartAngleKey, m_startAngle));
}
