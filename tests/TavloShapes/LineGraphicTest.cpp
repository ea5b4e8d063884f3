/*
 * Checks lines by building a LineGraphic from points, setting its type, styles or connections, and
 * reading back its path, bounds, pixels, hits, hops or labels. Tests with several inputs keep them
 * in a table and name each with SCOPED_TRACE, so a failure tells which input it belongs to. Tests
 * that undo edits put the starting state in VFWithoutUndo and run each edit in a CanvasFixture
 * step, so one undo takes back one edit and undoing stops at the setup. In the expected values y
 * grows downwards, which settles what right of a line and a positive angle mean.
 */
#include "support/CanvasFixture.h"
#include "support/MagneticTestShape.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/LineGraphicPath.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The tolerance holds for x and y separately, not for the distance between the points. A miss is
// reported here and the caller runs on, so loops over rows need their SCOPED_TRACE to tell which
// call failed.
void expectNear(const QPointF &actual, const QPointF &expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// The on-curve points of a path: move and line targets and the end of every cubic.
std::vector<QPointF> vertices(const QPainterPath &path)
{
    std::vector<QPointF> result;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // QPainterPath stores a cubic as three elements: a CurveToElement with the first control
        // point, then two data elements, the last of which is the end point. A move and one cubic
        // fill indexes 0 to 3: index 1 reads the point at 3, and skipping two more elements ends
        // the loop.
        if (e.type == QPainterPath::MoveToElement || e.type == QPainterPath::LineToElement)
            result.emplace_back(e.x, e.y);
        else if (e.type == QPainterPath::CurveToElement)
            result.emplace_back(path.elementAt(i + 2).x, path.elementAt(i + 2).y), i += 2;
    }
    return result;
}

} // namespace

TEST(LineGraphic, EachLineTypeMakesItsPath)
{
    struct Row
    {
        const char *name;
        VTLineType type;
        std::vector<QPointF> points;
        std::vector<QPointF> expectedVertices;
        int expectedCubics;
        // Straight paths give the same number twice, such as 40 + 20 = 60 for the orthogonal
        // corner. A curve gets a range: a Bézier is at least as long as its chord and at most as
        // long as its control polygon, here 10 and 10 + 10 + 10 = 30. The straight tail of the
        // last row adds 10 to both.
        double minLength;
        double maxLength;
    };
    const std::vector<Row> rows {
        {"straight", VTLineType::Straight, {{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}, 0, 20, 20},
        {"curved through every point", VTLineType::Curved, {{0, 0}, {10, 10}, {20, 0}}, {{0, 0}, {10, 10}, {20, 0}}, 2,
         28.3, 34},
        {"curved with two points is straight", VTLineType::Curved, {{0, 0}, {30, 40}}, {{0, 0}, {30, 40}}, 0, 50, 50},
        {"orthogonal free ends take one corner", VTLineType::Orthogonal, {{0, 0}, {40, 20}},
         {{0, 0}, {40, 0}, {40, 20}}, 0, 60, 60},
        {"orthogonal ignores middle points", VTLineType::Orthogonal, {{0, 0}, {99, 99}, {10, 40}},
         {{0, 0}, {10, 0}, {10, 40}}, 0, 50, 50},
        {"bezier anchors", VTLineType::Bezier, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{0, 0}, {10, 0}}, 1, 10, 30},
        {"bezier tail runs straight", VTLineType::Bezier, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {20, 0}},
         {{0, 0}, {10, 0}, {20, 0}}, 1, 20, 40},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto line = LineGraphic::make(row.points);
        line->setLineType(row.type);
        const QPainterPath path = line->bezierPath();
        const std::vector<QPointF> v = vertices(path);
        // The sizes must match before the loop indexes both lists. ASSERT leaves the whole test,
        // so later rows do not run after a mismatch.
        ASSERT_EQ(v.size(), row.expectedVertices.size());
        for (size_t i = 0; i < v.size(); ++i)
            expectNear(v[i], row.expectedVertices[i]);
        int cubics = 0;
        for (int i = 0; i < path.elementCount(); ++i)
            cubics += path.elementAt(i).type == QPainterPath::CurveToElement;
        EXPECT_EQ(cubics, row.expectedCubics);
        EXPECT_GE(line->bezierLength(), row.minLength - 1e-6);
        EXPECT_LE(line->bezierLength(), row.maxLength + 1e-6);
    }
}

TEST(LineGraphic, CurvedLinesAreSmoothAtEveryInnerPoint)
{
    auto line = LineGraphic::make({{0, 0}, {10, 20}, {30, 5}, {50, 30}});
    line->setLineType(VTLineType::Curved);
    const QPainterPath path = line->bezierPath();
    // At each joint the incoming and outgoing control points lie on one line through it.
    for (int i = 1; i + 3 < path.elementCount(); i += 3) {
        // With one cubic per segment the four points make 10 elements, and i is the first control
        // point of a cubic: i + 1 is its second, i + 2 the joint and i + 3 the first control point
        // of the next cubic. The loop visits i = 1 and 4 and stops at 7, where no cubic follows.
        const QPointF in(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
        const QPointF joint(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
        const QPointF out(path.elementAt(i + 3).x, path.elementAt(i + 3).y);
        const QPointF a = joint - in, b = out - joint;
        EXPECT_NEAR(a.x() * b.y() - a.y() * b.x(), 0.0, 1e-9);
        // The zero cross product above makes both arms parallel, but they could still point
        // opposite ways and form a cusp; a positive dot product rules that out.
        EXPECT_GT(QPointF::dotProduct(a, b), 0.0);
    }
    EXPECT_EQ(line->controlPointArray().size(), 0u); // only Bézier lines have control points
    // The type alone decides how the same points are read: on a Bézier line the two middle ones
    // count as control points.
    line->setLineType(VTLineType::Bezier);
    EXPECT_EQ(line->controlPointArray(), (std::vector<QPointF> {{10, 20}, {30, 5}}));
}

TEST(LineGraphic, PointEditingIsUndoableAndKeepsTwoPoints)
{
    CanvasFixture f;
    auto line = LineGraphic::make({{0, 0}, {100, 0}});
    // The line joins the canvas without an undo step, so the loop below that undoes everything
    // ends with the line in place and its first two points.
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(line); });
    f.step([&] { line->insertPoint(QPointF(50, 20), 1); });
    f.step([&] { line->addPoint(QPointF(150, 0)); });
    EXPECT_EQ(line->pointCount(), 4);
    EXPECT_EQ(line->bounds(), QRectF(0, 0, 150, 20));
    f.step([&] { line->removePointAtIndex(0); });
    f.step([&] { line->removePointAtIndex(0); });
    f.step([&] { line->removePointAtIndex(0); }); // refused: two points left
    EXPECT_EQ(line->points(), (std::vector<QPointF> {{100, 0}, {150, 0}}));
    // Undoing until the stack is empty avoids counting steps, so it makes no difference whether
    // the refused removal left one.
    while (f.undo.canUndo())
        f.undo.undo();
    EXPECT_EQ(line->points(), (std::vector<QPointF> {{0, 0}, {100, 0}}));

    f.step([&] { line->setPoints({{0, 0}, {0, 0}, {10, 0}, {20, 0}, {20, 10}}); });
    // The second (0, 0) repeats its neighbour and (10, 0) lies on the straight run to (20, 0), so
    // both go; (20, 0) is a corner and stays. The result tells whether anything was removed, which
    // is why the repeated call below returns false.
    f.step([&] { EXPECT_TRUE(line->removeExtraPoints()); });
    EXPECT_EQ(line->points(), (std::vector<QPointF> {{0, 0}, {20, 0}, {20, 10}}));
    f.step([&] { EXPECT_FALSE(line->removeExtraPoints()); });
}

// A path given to a line is drawn while the line keeps its points (all moved alike, the path
// moves along) and its line type; other points, or another type, draw the line's own path,
// and undoing the change draws the given path again.
TEST(LineGraphic, AGivenPathIsDrawnWhileThePointsAndTheLineTypeStay)
{
    CanvasFixture f;
    auto line = LineGraphic::make({{0, 0}, {50, 20}, {100, 0}});
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphic(line);
        line->setLineType(VTLineType::Curved);
    });
    QPainterPath given(QPointF(0, 0));
    // Halfway along, this cubic is at (50, 30), while the line's own curve passes through its
    // point (50, 20), so the two paths cannot be mistaken for each other.
    given.cubicTo(QPointF(20, 40), QPointF(80, 40), QPointF(100, 0));
    // A second line with the same points and type, but no given path, shows what a line draws by
    // itself.
    const auto own = [](const std::vector<QPointF> &points, VTLineType type) {
        auto plain = LineGraphic::make(points);
        plain->setLineType(type);
        return plain->bezierPath();
    };
    line->setBezierPath(given);
    // Setting the path runs outside VFWithoutUndo and still leaves nothing to undo.
    EXPECT_FALSE(f.undo.canUndo());
    EXPECT_EQ(line->bezierPath(), given);
    EXPECT_EQ(line->copy()->asLine()->bezierPath(), given);

    f.step([&] { line->setHeadArrow(QStringLiteral("FilledArrow")); });
    EXPECT_EQ(line->bezierPath(), given) << "the same type";
    f.step([&] { line->setLineType(VTLineType::Straight); });
    EXPECT_EQ(line->bezierPath(), own(line->points(), VTLineType::Straight));
    f.undo.undo();
    EXPECT_EQ(line->bezierPath(), given);

    // Each point moves by (0.1, 0.3), so the control point (20, 40) must arrive at (20.1, 40.3).
    // In doubles 50.1 - 50 is not exactly 0.1, so recognising a common shift needs some tolerance.
    f.step([&] { line->setPoints({{0.1, 0.3}, {50.1, 20.3}, {100.1, 0.3}}); });
    const QPainterPath moved = line->bezierPath();
    EXPECT_NEAR(moved.elementAt(1).x, 20.1, 1e-9);
    EXPECT_NEAR(moved.elementAt(1).y, 40.3, 1e-9);
    f.step([&] { line->moveKnob(1, QPointF(0, 10)); });
    EXPECT_EQ(line->bezierPath(), own(line->points(), VTLineType::Curved));
    // Undo brings back the shifted path, not the one first given, because the shift was a step of
    // its own.
    f.undo.undo();
    EXPECT_EQ(line->bezierPath(), moved);
    // Reversing keeps the same places in the opposite order, which counts as other points.
    f.step([&] { line->reverseLine(); });
    EXPECT_EQ(line->bezierPath(), own(line->points(), VTLineType::Curved));
}

TEST(LineGraphic, ReverseLineSwapsEndsConnectionsArrowsAndLabels)
{
    CanvasFixture f;
    auto shape = MagneticTestShape::make(QRectF(100, -10, 20, 20));
    auto line = LineGraphic::make({{0, 0}, {50, 30}, {100, 0}});
    auto label = MagneticTestShape::make(QRectF(0, 0, 6, 6));
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({shape, line});
        line->setHead(VTConnection(shape, 0));
        line->setHeadArrow(QStringLiteral("FilledArrow"));
        line->addLabel(label, 0.2, 4.0);
    });
    // Read after the head was connected, since gluing may move the end of the line.
    const std::vector<QPointF> before = line->points();
    const QPointF labelAt = label->center();
    f.step([&] { line->reverseLine(); });
    EXPECT_EQ(line->points(), std::vector<QPointF>(before.rbegin(), before.rend()));
    EXPECT_EQ(line->tailGraphic(), shape);
    EXPECT_FALSE(line->head().isConnected());
    EXPECT_EQ(line->tailArrow(), QStringLiteral("FilledArrow"));
    EXPECT_TRUE(line->headArrow().isEmpty());
    // Measured from the other end, 0.2 becomes 1 - 0.2 = 0.8. The offset counts to the right of
    // the line's direction, and that side flips too, so the label can stay in place only if its
    // offset of 4 changes sign.
    EXPECT_DOUBLE_EQ(label->labelConnection()->position(), 0.8);
    expectNear(label->center(), labelAt, 1e-6); // the label stays where it was

    // Still glued after reversing: the new tail follows the shape.
    f.step([&] { shape->moveBy(QPointF(0, 10)); });
    EXPECT_EQ(shape->connectedLinelikeGraphics().size(), 1u);
    // The shape's centre is now (110, 10). The straight line to it from the neighbouring point
    // (50, 30) loses 20 in y over 60 in x, and meets the shape's left edge x = 100 after 50 of
    // them, at y = 30 - 16.67 = 13.33.
    expectNear(line->tailPoint(), QPointF(100, 30 - 20.0 * 50 / 60), 1e-6);

    // The first undo takes back the move of the shape, the second the reversal.
    f.undo.undo();
    f.undo.undo();
    EXPECT_EQ(line->points(), before);
    EXPECT_EQ(line->headGraphic(), shape);
    EXPECT_DOUBLE_EQ(label->labelConnection()->position(), 0.2);
}

TEST(LineGraphic, HitTestsFollowThePathItsEndsAndThePadding)
{
    struct Row
    {
        const char *name;
        VTLineType type;
        bool arrow;
        QPointF point;
        double padding;
        bool hit;
    };
    // The two rows at (93, 2) differ only in the arrow, so that hit can come from nothing but the
    // arrow head. The curve passes through (50, 30), far from the chord between its ends, so
    // testing against the straight connection would swap the results of the last two rows.
    const std::vector<Row> rows {
        {"on the line", VTLineType::Straight, false, {50, 0}, 0, true},
        {"within padding", VTLineType::Straight, false, {50, 2.9}, 3, true},
        {"beyond padding", VTLineType::Straight, false, {50, 4}, 3, false},
        {"past the end within padding", VTLineType::Straight, false, {102, 0}, 3, true},
        {"past the end beyond padding", VTLineType::Straight, false, {105, 0}, 3, false},
        {"inside the arrow head", VTLineType::Straight, true, {93, 2}, 0, true},
        {"beside the line without arrow", VTLineType::Straight, false, {93, 2}, 0, false},
        {"on the curve's bulge", VTLineType::Curved, false, {50, 29.5}, 1, true},
        {"on the chord of the curve", VTLineType::Curved, false, {50, 0}, 1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto line = row.type == VTLineType::Curved ? LineGraphic::make({{0, 0}, {50, 30}, {100, 0}})
                                                   : LineGraphic::make({{0, 0}, {100, 0}});
        line->setLineType(row.type);
        if (row.arrow)
            line->setHeadArrow(QStringLiteral("FilledArrow"));
        EXPECT_EQ(line->isHitByPoint(row.point, row.padding, false), row.hit);
    }
}

TEST(LineGraphic, DrawsWithItsStrokeStyleAndTheLineEndsOfItsLineStyle)
{
    // A line from (10, 20) to (100, 20) on a transparent image; pixels counted near the head
    // (x 80...100, y 10...30, off the line's own width) and along the line.
    struct Row
    {
        const char *name;
        std::function<void(LineGraphic &)> style;
        // An invalid QColor, as in the dashed row, skips this check, because (50, 20) may fall on
        // a dash or into a gap.
        QColor onTheLine; // (50, 20)
        bool gapsAlongTheLine;
        bool endNearTheHead;
    };
    const QColor none(0, 0, 0, 0);
    // Turns a change of the default stroke style into a function that applies it to a line. The
    // change is captured by value, since the returned function lives on in the table after this
    // call has ended.
    auto stroke = [](const std::function<std::shared_ptr<const StrokeStyleElement>(const StrokeStyleElement &)> &change) {
        return [change](LineGraphic &line) { line.setStrokeStyle(change(*StrokeStyleElement::defaultElement())); };
    };
    const std::vector<Row> rows {
        {"default: black hairline, no ends", [](LineGraphic &) {}, QColor(0, 0, 0), false, false},
        {"red 3 pt", stroke([](const StrokeStyleElement &s) { return s.styleWithLineWidth(3)->styleWithColor(VTColor::srgb(1, 0, 0)); }),
         QColor(255, 0, 0), false, false},
        {"stroke off", stroke([](const StrokeStyleElement &s) { return s.styleWithDraws(false); }), none, true, false},
        {"dashed", stroke([](const StrokeStyleElement &s) { return s.styleWithLineWidth(2)->styleWithLinePattern(VTStrokeDashType::Dash); }),
         QColor(), true, false},
        {"filled arrow in the line style",
         [](LineGraphic &line) {
             line.setLineStyle(line.lineStyle()->styleWithHeadArrow(LineEnd::lineEndWithName(QStringLiteral("FilledArrow")))
                                   ->styleWithHeadScale(2));
         },
         QColor(0, 0, 0), false, true},
        {"ends handed over by a stroke",
         stroke([](const StrokeStyleElement &s) {
             return s.styleWithHeadArrow(LineEnd::lineEndWithName(QStringLiteral("Arrow")))->styleWithHeadScale(2);
         }),
         QColor(0, 0, 0), false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto line = LineGraphic::make({{10, 20}, {100, 20}});
        row.style(*line);
        QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            line->draw(painter, VTDrawingViewProperties());
        }
        if (row.onTheLine.isValid()) {
            // The comparison includes alpha, so a line pixel has to be fully opaque to match its
            // colour.
            EXPECT_EQ(image.pixelColor(50, 20).alpha() > 0 ? image.pixelColor(50, 20).toRgb() : none, row.onTheLine);
        }
        int painted = 0, gaps = 0;
        // The count stops at x = 74, short of the area where a line end may paint, so an arrow
        // cannot hide a gap.
        for (int x = 15; x < 75; ++x)
            gaps += image.pixelColor(x, 20).alpha() == 0;
        // The chosen rows leave out y = 17 to 23. The widest line here is 3 and covers 18.5 to
        // 21.5, so paint at 16 or 24 must come from a line end.
        for (int x = 80; x < 100; ++x)
            for (int y : {10, 12, 14, 16, 24, 26, 28, 30})
                painted += image.pixelColor(x, y).alpha() > 0;
        EXPECT_EQ(gaps > 0, row.gapsAlongTheLine);
        EXPECT_EQ(painted > 0, row.endNearTheHead);
        EXPECT_EQ(line->headArrow().isEmpty(), !row.endNearTheHead);
    }
}

TEST(LineGraphic, TheLineStopsShortOfItsHollowEndsHoweverCloseTheyCome)
{
    // Hollow balls at both ends: inside them only their outlines paint. On the short line
    // the two insets overlap, and the middle lies inside both.
    for (const double length : {150.0, 12.0}) {
        SCOPED_TRACE(length);
        auto line = LineGraphic::make({{10, 20}, {10 + length, 20}});
        line->setStrokeStyle(line->strokeStyle()->styleWithLineWidth(3));
        line->setLineStyle(line->lineStyle()
                               ->styleWithHeadArrow(LineEnd::lineEndWithName(QStringLiteral("Ball")))
                               ->styleWithTailArrow(LineEnd::lineEndWithName(QStringLiteral("Ball")))
                               ->styleWithHeadScale(2)
                               ->styleWithTailScale(2));
        // Asked with the width 3 and the scale 2 set above. More than 8 makes the two insets
        // exceed 16 together, so on the line of length 12 they overlap, and its middle is only 6
        // from each end.
        const double inset = line->lineStyle()->headArrow()->lineInset(3, 0, 2);
        ASSERT_GT(inset, 8.0);
        QImage image(180, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            line->draw(painter, VTDrawingViewProperties());
        }
        // On the long line the sample lies half an inset before the head at x = 160. On the short
        // one it is the middle, x = 16, inside both balls. Either pixel would be painted if the
        // line ran on to its ends.
        const double inside = length > 2 * inset ? 10 + length - inset / 2 : 10 + length / 2;
        EXPECT_EQ(image.pixelColor(int(inside), 20).alpha(), 0);
        if (length > 2 * inset) {
            EXPECT_GT(image.pixelColor(int(10 + length / 2), 20).alpha(), 0); // the line between them
        }
    }
}

TEST(LineGraphic, DrawingBoundsHoldLineEndsAndLabels)
{
    auto line = LineGraphic::make({{0, 0}, {100, 0}});
    // Bounds are read before and after each change, so a result kept from an earlier state would
    // fail here.
    const QRectF bare = line->drawingBounds();
    line->setHeadArrow(QStringLiteral("FilledArrow"));
    const QRectF withArrow = line->drawingBounds();
    EXPECT_GT(withArrow.height(), bare.height());
    auto label = MagneticTestShape::make(QRectF(0, 0, 20, 10));
    // The label is centred 30 below the line and covers y 25 to 35, so the bounds must reach down
    // to it.
    line->addLabel(label, 0.5, 30.0);
    EXPECT_TRUE(line->drawingBounds().contains(label->drawingBounds()));
}

TEST(LineGraphic, HopsAreFoundOnlyWhereLinesCrossInTheirDrawingOrder)
{
    CanvasFixture f;
    auto vertical = LineGraphic::make({{50, 0}, {50, 100}});
    auto nearEnd = LineGraphic::make({{2, -10}, {2, 100}}); // crosses within a hop of the tail
    auto parallel = LineGraphic::make({{0, 80}, {100, 80}});
    auto horizontal = LineGraphic::make({{0, 50}, {100, 50}});
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({horizontal, parallel, vertical, nearEnd}); });
    // Front-most first: horizontal, parallel, vertical, nearEnd.
    f.undo.disableUndoRegistration();
    // Of the three other lines, parallel does not meet this one and nearEnd crosses it at x = 2,
    // too close to the tail. What remains is vertical at x = 50; the hop is stored as its distance
    // from the tail.
    horizontal->setHopType(VTHopType::RoundOver);
    ASSERT_EQ(horizontal->lookForHops(), 1);
    EXPECT_NEAR(horizontal->hops()[0], 50.0, 1e-9);
    const QRectF hopped = horizontal->drawnPath().boundingRect();
    EXPECT_LT(hopped.top(), 50.0 - horizontal->hopRadius() + 0.5); // bulges up, to the left of its direction
    EXPECT_NEAR(horizontal->drawnPath().boundingRect().left(), 0.0, 1e-9);
    EXPECT_NEAR(horizontal->drawnPath().boundingRect().right(), 100.0, 1e-9);

    vertical->setHopType(VTHopType::RoundOver);
    EXPECT_EQ(vertical->lookForHops(), 0); // the lines it crosses are above it
    vertical->setHopType(VTHopType::GapsUnder);
    // The crossings are at y = 50 and 80. nearEnd runs alongside at x = 2 and does not count.
    EXPECT_EQ(vertical->lookForHops(), 2); // gaps where horizontal and parallel cross over it
    parallel->setHopType(VTHopType::None);
    EXPECT_EQ(parallel->lookForHops(), 0);

    // A changed path drops stale hops.
    horizontal->setPoints({{0, 60}, {40, 60}});
    // Read before a new lookForHops, so the change of points itself must have emptied the list.
    EXPECT_TRUE(horizontal->hops().empty());
    // The line now ends at x = 40 and no longer reaches vertical at 50, and its crossing with
    // nearEnd is still only 2 from the tail.
    EXPECT_EQ(horizontal->lookForHops(), 0);
}

TEST(LineGraphic, HoppedPathKeepsItsEndsForEveryHopType)
{
    // hoppedPath takes a plain polyline, the distances of the hops along it and their radius, so
    // no canvas or crossing lines are needed.
    const QPolygonF straight({QPointF(0, 0), QPointF(100, 0)});
    for (VTHopType type : {VTHopType::RoundOver, VTHopType::SquareOver, VTHopType::TwoHopOver, VTHopType::ThreeHopOver,
                           VTHopType::GapsUnder, VTHopType::BridgesUnder, VTHopType::RoundUnder}) {
        SCOPED_TRACE(int(type));
        const QPainterPath path = LineGraphicPath::hoppedPath(straight, {30.0, 70.0}, 5.0, type);
        const QRectF box = path.boundingRect();
        EXPECT_NEAR(box.left(), 0.0, 1e-9);
        EXPECT_NEAR(box.right(), 100.0, 1e-9);
        int moves = 0;
        for (int i = 0; i < path.elementCount(); ++i)
            moves += path.elementAt(i).type == QPainterPath::MoveToElement;
        // Two gaps cut the line into three pieces, each with its own move; the other types stay
        // one connected path.
        const bool leavesGaps = type == VTHopType::GapsUnder || type == VTHopType::BridgesUnder;
        EXPECT_EQ(moves, leavesGaps ? 3 : 1);
        if (LineGraphicTypes::isOverHop(type)) {
            EXPECT_LT(box.top(), -1.0); // over: to the left of a rightward line, that is up
        } else if (!leavesGaps) {
            EXPECT_GT(box.bottom(), 1.0);
        }
    }
}

TEST(LineGraphic, PositionsAndPointsAlongThePathAgree)
{
    auto line = LineGraphic::make({{0, 0}, {100, 0}, {100, 100}});
    struct Row
    {
        const char *name;
        double position;
        double offset;
        QPointF point;
        double angle;
    };
    // The path is 200 long. Position 0.75 is 150 along it, which is (100, 50) on the second leg;
    // going down, right is towards smaller x, so an offset of 10 gives (90, 50).
    const std::vector<Row> rows {
        {"tail", 0.0, 0.0, {0, 0}, 0.0},
        {"quarter", 0.25, 0.0, {50, 0}, 0.0},
        {"quarter, right of the line is down", 0.25, 10.0, {50, 10}, 0.0},
        {"three quarters going down, right is left", 0.75, 10.0, {90, 50}, 90.0},
        {"head", 1.0, 0.0, {100, 100}, 90.0},
        {"out of range clamps", 7.0, 0.0, {100, 100}, 90.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts at a value no row expects, so an angle that was not written shows.
        double angle = -1;
        expectNear(line->getPointForPosition(row.position, row.offset, &angle), row.point);
        EXPECT_NEAR(angle, row.angle, 1e-9);
        // The way back is tried only for points on the line and positions in range, since 7.0 was
        // clamped and would read back as 1. The nudge puts the quarter point at (53, -2), nearest
        // to 53 / 200 = 0.265, which is within 0.05 of 0.25.
        if (row.offset == 0.0 && row.position <= 1.0) {
            EXPECT_NEAR(line->getPositionForPoint(row.point + QPointF(3, -2)), row.position, 0.05);
        }
    }
}

TEST(LineGraphic, LabelsRideOnTheirLineAndTheirSettingsUndo)
{
    CanvasFixture f;
    auto line = LineGraphic::make({{0, 0}, {100, 0}});
    auto label = MagneticTestShape::make(QRectF(0, 0, 10, 4));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(line); });
    f.step([&] { line->createLabel(label); });
    ASSERT_EQ(line->labels().size(), 1u);
    EXPECT_EQ(label->labelConnectionLine(), line.get());
    EXPECT_EQ(label->layer(), line->layer());
    expectNear(label->center(), QPointF(50, 0));

    // A plain pointer is enough while the label keeps its connection; its last use comes before
    // the undo that takes the label off the line.
    VTLabelConnection *c = label->labelConnection().get();
    f.step([&] { c->setPosition(0.25); });
    f.step([&] { c->setOffset(10); });
    f.step([&] { c->setRotationType(VTRotationType::Perpendicular); });
    expectNear(label->center(), QPointF(25, 10));
    EXPECT_NEAR(label->rotation(), 90.0, 1e-9);

    f.step([&] { line->setPoints({{0, 0}, {0, 100}}); });
    // The line now runs down: a quarter of it is (0, 25), right is towards smaller x, and
    // perpendicular adds 90 to the line's own 90.
    expectNear(label->center(), QPointF(-10, 25));
    EXPECT_NEAR(label->rotation(), 180.0, 1e-9);
    f.step([&] { c->setRotationType(VTRotationType::UprightParallel); });
    EXPECT_NEAR(label->rotation(), 90.0, 1e-9);
    f.step([&] { line->setPoints({{100, 0}, {0, 0}}); }); // right to left: upright keeps text readable
    EXPECT_NEAR(label->rotation(), 0.0, 1e-9);
    EXPECT_EQ(line->labelAtPoint(label->center(), 0), label);

    // Seven steps were made. Five undos take back both changes of points, both rotation types and
    // the offset, leaving the created label and its position 0.25.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(f.undo.undo());
    EXPECT_DOUBLE_EQ(c->offset(), 0.0);
    EXPECT_DOUBLE_EQ(c->position(), 0.25);
    expectNear(label->center(), QPointF(25, 0));
    ASSERT_TRUE(f.undo.undo());
    ASSERT_TRUE(f.undo.undo());
    EXPECT_TRUE(line->labels().empty());
    EXPECT_FALSE(label->isLineLabel());
}

TEST(LineGraphic, ALabelDroppedBesideALineStaysWhereItWasDropped)
{
    CanvasFixture f;
    auto line = LineGraphic::make({{0, 0}, {100, 0}, {100, 100}});
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(line); });
    struct Row
    {
        const char *name;
        QPointF point;
        double position;
        double offset;
    };
    // (30, 8) is nearest to the first leg, 30 along the 200, so 0.15. (92, 60) is nearest to the
    // second leg, at 100 + 60 = 160, so 0.8; that leg runs down, which puts the point on its right
    // and makes the offset positive.
    const std::vector<Row> rows {
        {"below the first leg", {30, 8}, 0.15, 8},
        {"above the first leg", {30, -8}, 0.15, -8},
        {"left of the second leg", {92, 60}, 0.8, 8},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto label = MagneticTestShape::make(QRectF(0, 0, 6, 6));
        std::shared_ptr<VTLabelConnection> c;
        f.step([&] { c = line->labelConnectionAtPoint(row.point, label); });
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->position(), row.position, 1e-9);
        EXPECT_NEAR(c->offset(), row.offset, 1e-9);
        expectNear(label->center(), row.point);
    }
    EXPECT_EQ(line->labelConnectionAtPoint(QPointF(), line), nullptr); // a line is no label of itself
}

TEST(LineGraphic, CopiesKeepPointsAndLabelsButNotGlue)
{
    CanvasFixture f;
    auto shape = MagneticTestShape::make(QRectF(100, -10, 20, 20));
    auto line = LineGraphic::make({{0, 0}, {100, 0}});
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({shape, line});
        line->setHead(VTConnection(shape, 0));
        line->addLabel(MagneticTestShape::make(QRectF(0, 0, 4, 4)), 0.3);
    });
    auto copy = std::dynamic_pointer_cast<LineGraphic>(line->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->points(), line->points());
    EXPECT_FALSE(copy->head().isConnected());
    ASSERT_EQ(copy->labels().size(), 1u);
    // The labels must be copies of their own, because a label's connection names a single line.
    EXPECT_NE(copy->labels()[0], line->labels()[0]);
    EXPECT_EQ(copy->labels()[0]->labelConnectionLine(), copy.get());
    // Copying must not add a second line to those the shape knows as connected.
    EXPECT_EQ(shape->connectedLinelikeGraphics().size(), 1u);
}
