// Where a segment meets an outline: the crossing nearest to the segment's start on the outline
// flattened at a fine scale, whatever pieces of the outline are looked at to find it.

#include <TavloShapes/Graphics/VTConnectionGeometry.h>

#include <QtCore/QLineF>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The crossing as the whole outline flattened at the same scale gives it, edge by edge.
std::optional<QPointF> crossingOfWholeOutline(const QPointF &from, const QPointF &to, const QPainterPath &outline)
{
    constexpr double fine = 16.0;
    const QLineF segment(from * fine, to * fine);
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

QPainterPath ellipse(const QRectF &box)
{
    QPainterPath path;
    path.addEllipse(box);
    return path;
}

QPainterPath star(const QPointF &centre, double outer, double inner)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double angle = M_PI * i / 5.0;
        const double radius = i % 2 ? inner : outer;
        points << centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

} // namespace

TEST(ConnectionGeometry, OutlineCrossingsAreThoseOfTheWholeFlattenedOutline)
{
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(300.25, 80.5, 120, 48), 14, 10);
    QPainterPath ringInBox;
    ringInBox.addRect(QRectF(-40, -40, 80, 80));
    ringInBox.addEllipse(QRectF(-25, -25, 50, 50));
    QPainterPath wave(QPointF(0, 0));
    wave.cubicTo(QPointF(30, -60), QPointF(60, 60), QPointF(90, 0));
    wave.cubicTo(QPointF(90, 0), QPointF(90, 0), QPointF(90, 0)); // a curve that goes nowhere
    wave.lineTo(QPointF(90, 40));
    wave.cubicTo(QPointF(60, 100), QPointF(30, -20), QPointF(0, 40));
    wave.closeSubpath();
    struct Case
    {
        const char *name;
        QPainterPath outline;
    };
    const Case cases[] = {
        {"ellipse", ellipse(QRectF(1288.446944 - 27, 7218 - 18, 54, 36))},
        {"circle at the origin", ellipse(QRectF(-20, -20, 40, 40))},
        {"turned ellipse", QTransform().translate(50, 70).rotate(30).map(ellipse(QRectF(-40, -15, 80, 30)))},
        {"rounded rectangle", rounded},
        {"rectangle", [] { QPainterPath p; p.addRect(QRectF(10, 10, 70, 30)); return p; }()},
        {"star", star(QPointF(200, 200), 50, 20)},
        {"ring in a box", ringInBox},
        {"curves that turn back", wave},
        {"beyond the ordinary range", ellipse(QRectF(-1e120, -1e120, 2e120, 2e120))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF box = c.outline.boundingRect();
        const QPointF centre = box.center();
        const double reach = std::max(box.width(), box.height());
        int crossings = 0;
        const auto check = [&](const QPointF &from, const QPointF &to) {
            const std::optional<QPointF> expected = crossingOfWholeOutline(from, to, c.outline);
            const std::optional<QPointF> found = VTConnectionGeometry::intersectionWithOutline(from, to, c.outline);
            ASSERT_EQ(found.has_value(), expected.has_value()) << from.x() << "," << from.y() << " -> " << to.x() << "," << to.y();
            if (expected) {
                ++crossings;
                EXPECT_EQ(found->x(), expected->x());
                EXPECT_EQ(found->y(), expected->y());
                EXPECT_EQ(std::signbit(found->x()), std::signbit(expected->x()));
            }
        };
        // From all round (every half degree, so along the axes and through the joints of the
        // curves too) to the centre and beyond it, and out from the centre.
        for (int step = 0; step < 720; ++step) {
            const double angle = step * M_PI / 360.0;
            const QPointF outside = centre + QPointF(std::cos(angle), std::sin(angle)) * reach;
            check(outside, centre);
            check(outside, centre - (outside - centre));
            check(centre, outside);
        }
        // Along the box's sides and corners, grazing the outline, and short segments inside.
        for (const QPointF &corner : {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}) {
            check(corner + (corner - centre), centre);
            check(corner, centre);
        }
        check(QPointF(box.left() - reach, box.top()), QPointF(box.right() + reach, box.top()));
        check(QPointF(box.left() - reach, box.center().y()), QPointF(box.right() + reach, box.center().y()));
        check(centre, centre + QPointF(reach * 1e-3, reach * 1e-3));
        EXPECT_GT(crossings, 700) << "most segments meet the outline";
    }
}
