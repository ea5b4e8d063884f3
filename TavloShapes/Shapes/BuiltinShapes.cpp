/*
 * Supplies the built-in shapes as paths in a unit square centred on the origin, with y pointing
 * down. Small helpers draw the outlines, and make() pairs each with the name it is known by and a
 * position in the inspector. That name is also the key displayName() searches for and the target
 * of aliases(), so a new or renamed shape has to be entered consistently in these tables.
 */
#include "BuiltinShapes_p.h"

#include "AdjustableShapes.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <initializer_list>

namespace {

// Corners are taken as given, so they must already lie within -0.5...0.5; unlike regularPolygon(),
// nothing is rescaled here.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    path.closeSubpath();
    return path;
}

/// A regular polygon with a corner at the top, stretched to fill the unit square.
QPainterPath regularPolygon(int corners)
{
    std::vector<QPointF> points;
    // Sines and cosines stay within -1...1, so these starting values give way to the real
    // extremes.
    double minX = 1, maxX = -1, minY = 1, maxY = -1;
    for (int i = 0; i < corners; ++i) {
        // Starting at -90 degrees puts the first corner at the top, and growing angles run
        // clockwise because y points down. Five corners fall at -90, -18, 54, 126 and 198 degrees.
        const double a = -M_PI / 2 + 2 * M_PI * i / corners;
        points.emplace_back(std::cos(a), std::sin(a));
        minX = std::min(minX, points.back().x());
        maxX = std::max(maxX, points.back().x());
        minY = std::min(minY, points.back().y());
        maxY = std::max(maxY, points.back().y());
    }
    QPainterPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        // Each axis is stretched on its own, so the polygon touches all four sides but is no
        // longer strictly regular. A pentagon's right corner has y = -0.309 in a range of
        // -1...0.809, which becomes 0.382 - 0.5 = -0.118. At least three corners are needed: with
        // two, both x values agree and the divisor is zero.
        const QPointF p((points[i].x() - minX) / (maxX - minX) - 0.5, (points[i].y() - minY) / (maxY - minY) - 0.5);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// For shapes whose drawn outline is also the filled area; the overload below takes the two apart.
ShapePtr make(const char *name, QPainterPath path, double position)
{
    auto shape = std::make_shared<Shape>(QString::fromLatin1(name), path, path);
    shape->setInspectorPosition(position);
    return shape;
}

ShapePtr make(const char *name, QPainterPath stroke, QPainterPath fill, double position)
{
    auto shape = std::make_shared<Shape>(QString::fromLatin1(name), std::move(stroke), std::move(fill));
    shape->setInspectorPosition(position);
    return shape;
}

// Builds the shape with its default parameters and, unlike make(), sets no inspector position.
template<typename T>
ShapePtr adjustable()
{
    return std::make_shared<T>();
}

const QRectF unit(-0.5, -0.5, 1, 1);

QPainterPath ellipse()
{
    QPainterPath path;
    path.addEllipse(unit);
    return path;
}

QPainterPath roundRect()
{
    QPainterPath path;
    // The radii are in unit coordinates, so they stretch with the shape: in a 200 by 100 box the
    // corners would measure 30 by 15.
    path.addRoundedRect(unit, 0.15, 0.15);
    return path;
}

// A cylinder standing upright: the top rim is an ellipse a fifth of the height tall.
QPainterPath cylinderFill()
{
    QPainterPath path;
    path.moveTo(-0.5, -0.4);
    // Qt measures arc angles counter-clockwise from the right, so a sweep of -180 from the left
    // end runs over the top to (0.5, -0.4). The lower arc likewise runs from the right through the
    // bottom to the left.
    path.arcTo(QRectF(-0.5, -0.5, 1, 0.2), 180, -180);
    path.lineTo(0.5, 0.4);
    path.arcTo(QRectF(-0.5, 0.3, 1, 0.2), 0, -180);
    path.closeSubpath();
    return path;
}

QPainterPath cylinderStroke()
{
    // Adds the front half of the rim, from the left through (0, -0.3) to the right. It belongs to
    // the stroke alone: in the fill, QPainterPath's default odd-even rule would cut that half
    // ellipse out of the body.
    QPainterPath path = cylinderFill();
    path.moveTo(-0.5, -0.4);
    path.arcTo(QRectF(-0.5, -0.5, 1, 0.2), 180, 180);
    return path;
}

// Two open lines with no area between them, which is why make() pairs them with a full rectangle
// as the fill.
QPainterPath parallelLines()
{
    QPainterPath path;
    path.moveTo(-0.5, -0.5);
    path.lineTo(0.5, -0.5);
    path.moveTo(-0.5, 0.5);
    path.lineTo(0.5, 0.5);
    return path;
}

QPainterPath rectangle()
{
    QPainterPath path;
    path.addRect(unit);
    return path;
}

// Half the side of a regular octagon of width 1, about 0.207. Each cut corner then has legs of
// 0.293, whose diagonal of 0.414 equals the straight sides.
const double octagonSide = 0.5 * (std::sqrt(2.0) - 1.0);

} // namespace

std::vector<ShapePtr> BuiltinShapes::make()
{
    // The leading :: below is needed because a plain make would find this function and not the
    // helpers above.
    const double a = octagonSide;
    // Common shapes first (inspector positions below 10), then the adjustable ones, then the rest.
    return {
        ::make("Rectangle", rectangle(), 0),
        ::make("Circle", ellipse(), 1),
        ::make("RoundRect", roundRect(), 2),
        ::make("Diamond", polygon({{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}}), 3),
        ::make("VerticalTriangle", polygon({{0, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}), 4),
        ::make("HorizontalTriangle", polygon({{-0.5, -0.5}, {0.5, 0}, {-0.5, 0.5}}), 5),
        ::make("Cylinder", cylinderStroke(), cylinderFill(), 6),
        ::make("House", polygon({{0, -0.5}, {0.5, -0.1}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.1}}), 7),
        ::make("HorizontalArrow", polygon({{-0.5, -0.25}, {0, -0.25}, {0, -0.5}, {0.5, 0}, {0, 0.5}, {0, 0.25}, {-0.5, 0.25}}), 8),
        ::make("VerticalArrow", polygon({{-0.25, 0.5}, {-0.25, 0}, {-0.5, 0}, {0, -0.5}, {0.5, 0}, {0.25, 0}, {0.25, 0.5}}), 9),
        adjustable<VTAdjustableArrowShape>(),
        adjustable<VTAdjustableStarShape>(),
        adjustable<VTAdjustableWedgeShape>(),
        ::make("Pentagon", regularPolygon(5), 10.5),
        ::make("Hexagon", polygon({{-0.25, -0.5}, {0.25, -0.5}, {0.5, 0}, {0.25, 0.5}, {-0.25, 0.5}, {-0.5, 0}}), 10.6),
        ::make("Octagon", polygon({{-a, -0.5}, {a, -0.5}, {0.5, -a}, {0.5, a}, {a, 0.5}, {-a, 0.5}, {-0.5, a}, {-0.5, -a}}), 10.7),
        ::make("RightTriangle", polygon({{-0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}), 10.8),
        ::make("Parallelogram", polygon({{-0.25, -0.5}, {0.5, -0.5}, {0.25, 0.5}, {-0.5, 0.5}}), 10.9),
        // The name is spelled as documents have always stored it.
        ::make("Trapazoid", polygon({{-0.25, -0.5}, {0.25, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}), 11.0),
        ::make("ParallelLines", parallelLines(), rectangle(), 11.1),
    };
}

// The second of each pair must be a name that make() produces.
std::vector<std::pair<QString, QString>> BuiltinShapes::aliases()
{
    return {{QStringLiteral("RoundedRectangle"), QStringLiteral("RoundRect")}};
}

QString BuiltinShapes::displayName(const QString &shapeName)
{
    // QT_TRANSLATE_NOOP only marks the text for extraction. The translation happens at each call,
    // so a change of language takes effect although the table is static. The context "Shape" must
    // be the same in both places.
    static const std::vector<std::pair<const char *, const char *>> names = {
        {"Rectangle", QT_TRANSLATE_NOOP("Shape", "Rectangle")},
        {"Circle", QT_TRANSLATE_NOOP("Shape", "Circle")},
        {"RoundRect", QT_TRANSLATE_NOOP("Shape", "Rounded Rectangle")},
        {"Diamond", QT_TRANSLATE_NOOP("Shape", "Diamond")},
        {"VerticalTriangle", QT_TRANSLATE_NOOP("Shape", "Triangle")},
        {"HorizontalTriangle", QT_TRANSLATE_NOOP("Shape", "Horizontal Triangle")},
        {"Cylinder", QT_TRANSLATE_NOOP("Shape", "Cylinder")},
        {"House", QT_TRANSLATE_NOOP("Shape", "House")},
        {"HorizontalArrow", QT_TRANSLATE_NOOP("Shape", "Horizontal Arrow")},
        {"VerticalArrow", QT_TRANSLATE_NOOP("Shape", "Vertical Arrow")},
        {"AdjustableArrow", QT_TRANSLATE_NOOP("Shape", "Adjustable Arrow")},
        {"AdjustableStar", QT_TRANSLATE_NOOP("Shape", "Star")},
        {"AdjustableWedge", QT_TRANSLATE_NOOP("Shape", "Wedge")},
        {"Pentagon", QT_TRANSLATE_NOOP("Shape", "Pentagon")},
        {"Hexagon", QT_TRANSLATE_NOOP("Shape", "Hexagon")},
        {"Octagon", QT_TRANSLATE_NOOP("Shape", "Octagon")},
        {"RightTriangle", QT_TRANSLATE_NOOP("Shape", "Right Triangle")},
        {"Parallelogram", QT_TRANSLATE_NOOP("Shape", "Parallelogram")},
        {"Trapazoid", QT_TRANSLATE_NOOP("Shape", "Trapezoid")},
        {"ParallelLines", QT_TRANSLATE_NOOP("Shape", "Parallel Lines")},
    };
    for (const auto &[name, display] : names)
        if (shapeName == QLatin1String(name))
            return QCoreApplication::translate("Shape", display);
    // Names not in the table, such as "Bezier", give an empty string.
    return {};
}
