/*
 * Checks that line ends glued to shapes, group members and other lines follow their targets, and
 * that undo, redo and the property list keep the glue. A connection pairs a target with a number:
 * for a shape, 0 means the whole outline and n its nth magnet, while for a line it is the index of
 * a point counted from 0. Most tests build their scene with undo registration off and then change
 * it inside a step, so that one undo takes back one step. The coding tests write graphics to a
 * property list, read them into a fresh canvas and resolve the connections only after the graphics
 * have been added. The last tests cover end updates put off to the end of a scope and lines inside
 * turned groups.
 */
#include "support/CanvasFixture.h"
#include "support/MagneticTestShape.h"

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/LineGraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Graphics/VTMagnetSet.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QPainterPathStroker>

#include <cmath>

namespace {

using Outline = MagneticTestShape::Outline;

// Exact comparison: undo must give back the very same numbers.
void expectSamePoints(const std::vector<QPointF> &actual, const std::vector<QPointF> &expected)
{
    // A fatal assertion leaves only this helper and not the test that called it. It stands before
    // the loop so that lists of different length are never indexed past their end.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x(), expected[i].x()) << "point " << i;
        EXPECT_EQ(actual[i].y(), expected[i].y()) << "point " << i;
    }
}

// The tolerance applies to x and y separately, so it describes a small square around the expected
// point and not a circle.
void expectNear(const QPointF &actual, const QPointF &expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// Two shapes A (left) and B (right) and a line from A to B glued at both ends.
struct GluedPair : CanvasFixture
{
    std::shared_ptr<MagneticTestShape> a;
    std::shared_ptr<MagneticTestShape> b;
    LineGraphicPtr line;

    // The scene is built without undo, so the first undo in a test takes back the test's own step
    // and not the gluing. Pass 0 as `headInfo` for the whole outline of B, or 1 to 4 for its top,
    // right, bottom and left magnet. The tail is glued to the whole of A.
    GluedPair(Outline outlineOfB, int headInfo, VTLineType type = VTLineType::Straight)
    {
        a = MagneticTestShape::make(QRectF(0, 0, 20, 20));
        b = MagneticTestShape::make(QRectF(100, 0, 20, 20), outlineOfB);
        b->setMagnets(VTMagnetSet::cardinalMagnetsForTag(1)); // top, right, bottom, left
        line = LineGraphic::make({QPointF(20, 10), QPointF(100, 10)});
        VFWithoutUndo(&undo, [&] {
            canvas->addGraphics({a, b, line});
            // The type is set before the ends are glued, so the ends are already placed by the
            // rules of that type: an orthogonal line picks the middle of a side, a straight one an
            // outline crossing.
            line->setLineType(type);
            line->setTail(VTConnection(a, 0));
            line->setHead(VTConnection(b, headInfo));
        });
    }
};

} // namespace

TEST(Connection, MovingAGluedShapeMovesTheLineEndAndUndoRestoresItExactly)
{
    struct Row
    {
        const char *name;
        Outline outline;
        int headInfo;
        VTLineType type;
        QPointF tailAfter;
        QPointF headAfter;
        // The ellipse row needs a looser tolerance because its end is found on a curved outline,
        // while the other rows land on straight sides or on a magnet.
        double tolerance;
    };
    // B moves down 50: whole-graphic ends sit where the segment between the ends' references
    // meets each outline; magnet ends sit on the magnet; orthogonal ends on a side's middle.
    const std::vector<Row> rows {
        {"whole rectangle", Outline::Rectangle, 0, VTLineType::Straight, QPointF(20, 15), QPointF(100, 55), 1e-9},
        {"left magnet", Outline::Rectangle, 4, VTLineType::Straight, QPointF(20, 10 + 50.0 / 9), QPointF(100, 60), 1e-9},
        {"whole ellipse", Outline::Ellipse, 0, VTLineType::Straight, QPointF(20, 15),
         QPointF(110 - 8.94427191, 60 - 4.47213595), 0.01},
        {"orthogonal sides", Outline::Rectangle, 0, VTLineType::Orthogonal, QPointF(20, 10), QPointF(100, 60), 1e-9},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GluedPair f(row.outline, row.headInfo, row.type);
        const std::vector<QPointF> before = f.line->points();
        ASSERT_EQ(before.size(), 2u);
        expectNear(before.back(), QPointF(100, 10), row.tolerance);

        // After the move the centres are (10, 10) and (110, 60), a slope of 0.5, which crosses A's
        // right side at (20, 15) and B's left side at (100, 55). With the left magnet the segment
        // aims at (100, 60), so it leaves A at y = 10 + 10 * 50 / 90. For the ellipse, a radius of
        // 10 along that slope gives offsets of 8.944 and 4.472 from B's centre.
        f.step([&] { f.b->moveBy(QPointF(0, 50)); });
        expectNear(f.line->tailPoint(), row.tailAfter, row.tolerance);
        expectNear(f.line->headPoint(), row.headAfter, row.tolerance);
        const std::vector<QPointF> after = f.line->points();

        ASSERT_TRUE(f.undo.undo());
        expectSamePoints(f.line->points(), before);
        EXPECT_EQ(f.line->headGraphic(), f.b);
        ASSERT_TRUE(f.undo.redo());
        // Redo is compared with the points recorded after the move, exactly and not within a
        // tolerance, so a redo that works out slightly different ends fails.
        expectSamePoints(f.line->points(), after);
    }
}

TEST(Connection, UndoingAMoveMadeWithoutRegistrationStillBringsTheLineBack)
{
    // A live drag moves with registration off and registers one undo for the shapes at the end.
    GluedPair f(Outline::Rectangle, 4);
    const std::vector<QPointF> before = f.line->points();
    // Nothing is registered for this move, neither for B nor for the line that follows it. The
    // left magnet goes from y = 10 to y = 50.
    VFWithoutUndo(&f.undo, [&] { f.b->moveBy(QPointF(0, 40)); });
    expectNear(f.line->headPoint(), QPointF(100, 50));
    // Only the opposite move of B is registered. Undo runs it, and the line has to come back
    // because B moves back, not because its old points were recorded. The redo below works because
    // the move run by undo registers its own opposite.
    f.step([&] { f.b->registerUndo([](Graphic &g) { g.moveBy(QPointF(0, -40)); }); });
    ASSERT_TRUE(f.undo.undo());
    expectNear(f.b->center(), QPointF(110, 10));
    expectSamePoints(f.line->points(), before);
    ASSERT_TRUE(f.undo.redo());
    expectNear(f.line->headPoint(), QPointF(100, 50));
}

TEST(Connection, WholeShapeEndsStayOnTheOutlineOfATurnedShape)
{
    GluedPair f(Outline::Rectangle, 0);
    f.step([&] { f.b->setRotation(45); });
    // Asking the outline path itself would accept any point inside the shape. Stroking it with a
    // width of 0.02 gives a thin band, 0.01 to either side of the edge, so only a point on the
    // outline passes.
    QPainterPathStroker edge;
    edge.setWidth(0.02);
    EXPECT_TRUE(edge.createStroke(f.b->outlinePath()).contains(f.line->headPoint()));
    // A square of side 20 turned by 45 degrees about (110, 10) reaches 14.14 to the left of its
    // centre, so the corner lies near x = 95.86.
    EXPECT_LT(f.line->headPoint().x(), 100.0); // the turned corner reaches further left
    f.undo.undo();
    EXPECT_EQ(f.line->headPoint(), QPointF(100, 10));
}

TEST(Connection, OrthogonalRouteLeavesAndEntersPerpendicularAndAvoidsTheEndShapes)
{
    GluedPair f(Outline::Rectangle, 0, VTLineType::Orthogonal);
    f.step([&] { f.b->moveBy(QPointF(0, 50)); });
    const QPainterPath path = f.line->bezierPath();
    std::vector<QPointF> corners;
    for (int i = 0; i < path.elementCount(); ++i)
        corners.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    // The route leaves A's right side at (20, 10), turns halfway between the facing sides at x =
    // (20 + 100) / 2 = 60, and enters B's left side at (100, 60).
    const std::vector<QPointF> expected {QPointF(20, 10), QPointF(60, 10), QPointF(60, 60), QPointF(100, 60)};
    expectSamePoints(corners, expected);

    // Put B behind A: the route must go round, never through either shape.
    f.step([&] { f.b->setBounds(QRectF(-100, 0, 20, 20)); });
    const QPainterPath round = f.line->bezierPath();
    // With fewer than two elements the loop below would check no segment and the test would pass
    // without proving anything.
    ASSERT_GE(round.elementCount(), 2);
    for (int i = 1; i < round.elementCount(); ++i) {
        const QPointF p(round.elementAt(i - 1).x, round.elementAt(i - 1).y), q(round.elementAt(i).x, round.elementAt(i).y);
        EXPECT_TRUE(p.x() == q.x() || p.y() == q.y()) << "segment " << i << " is not axis-aligned";
        // Only the middle of each segment is tested. The bounds are drawn in by 1 on each side, so
        // a segment that runs along an edge or starts on it does not count as passing through the
        // shape.
        const QPointF mid = (p + q) / 2;
        EXPECT_FALSE(f.a->bounds().adjusted(1, 1, -1, -1).contains(mid)) << "segment " << i << " runs through A";
        EXPECT_FALSE(f.b->bounds().adjusted(1, 1, -1, -1).contains(mid)) << "segment " << i << " runs through B";
    }
}

TEST(Connection, MovingTheLineOrItsGroupKeepsGluedEndsOnTheirTargets)
{
    GluedPair f(Outline::Rectangle, 0);
    f.step([&] { f.line->moveBy(QPointF(0, 5)); });
    // Both ends are glued, so they snap back onto the shapes.
    expectNear(f.line->tailPoint(), QPointF(20, 10));
    expectNear(f.line->headPoint(), QPointF(100, 10));

    // A group holding the line and both shapes moves as one.
    auto group = std::make_shared<Group>();
    f.step([&] {
        // All three graphics leave the canvas in one call. Removing a shape by itself would free
        // the line's end, and the group would then receive a line that no longer follows its
        // shapes.
        f.canvas->removeGraphics({f.a, f.b, f.line});
        group->setGraphics({f.line, f.a, f.b});
        f.canvas->addGraphic(group);
    });
    // Removing the shapes together with their line keeps the line glued.
    ASSERT_EQ(f.line->tailGraphic(), f.a);
    // The ends are expected to move by exactly (7, 3), from (20, 10) to (27, 13) and from (100,
    // 10) to (107, 13). A line moved once with the group and again by following its targets would
    // show up here.
    f.step([&] { group->moveBy(QPointF(7, 3)); });
    expectNear(f.line->tailPoint(), QPointF(27, 13));
    expectNear(f.line->headPoint(), QPointF(107, 13));
}

// A turned group draws its members turned; a line from outside glued to a member ends where
// the member is drawn, and follows the group as it turns and moves.
TEST(Connection, LinesGluedIntoATurnedGroupFollowTheGroup)
{
    for (const int headInfo : {4, 0}) { // the left magnet, the whole shape
        SCOPED_TRACE(headInfo);
        CanvasFixture f;
        auto a = MagneticTestShape::make(QRectF(0, 0, 20, 20));
        auto b = MagneticTestShape::make(QRectF(100, 0, 40, 20));
        b->setMagnets(VTMagnetSet::cardinalMagnetsForTag(1)); // top, right, bottom, left
        auto group = std::make_shared<Group>(GraphicList {b});
        auto line = LineGraphic::make({QPointF(20, 10), QPointF(100, 10)});
        VFWithoutUndo(&f.undo, [&] {
            f.canvas->addGraphics({a, group, line});
            line->setTail(VTConnection(a, 0));
            line->setHead(VTConnection(b, headInfo));
        });
        // The magnet's place; a whole-shape end lies on the outline as drawn.
        const auto expectHeadOnB = [&](const QPointF &magnet) {
            // A magnet has one exact place, so the head is compared with it. A whole-shape end
            // depends on the direction of the line, so it is only required to lie on the outline.
            // B is the group's only member, which lets the group's outline stand for B's as drawn.
            if (headInfo) {
                expectNear(line->headPoint(), magnet);
                return;
            }
            QPainterPathStroker edge;
            edge.setWidth(0.02);
            EXPECT_TRUE(edge.createStroke(group->outlinePath()).contains(line->headPoint()))
                << "the head left B at " << line->headPoint().x() << ", " << line->headPoint().y();
        };
        expectHeadOnB(QPointF(100, 10));
        // A quarter turn about B's centre (120, 10) takes its left side to the top.
        f.step([&] { group->setRotation(90); });
        // The left magnet lies at (-20, 0) from the centre. A quarter turn takes that offset to
        // (0, -20), which puts the magnet at (120, -10), outside the bounds B had before the turn.
        expectHeadOnB(QPointF(120, -10));
        f.step([&] { group->moveBy(QPointF(5, 5)); });
        expectHeadOnB(QPointF(125, -5));
        // The turn and the move were separate steps. The first undo goes back to the turned group
        // at its old place, and the second to the group before the turn.
        ASSERT_TRUE(f.undo.undo());
        expectHeadOnB(QPointF(120, -10));
        ASSERT_TRUE(f.undo.undo());
        expectHeadOnB(QPointF(100, 10));
    }
}

TEST(Connection, ConnectedLinesAreToldApartByDirection)
{
    GluedPair f(Outline::Rectangle, 0);
    // This line runs the other way, with its tail on B and its head on A, so A has one line
    // leaving it and one arriving.
    auto back = LineGraphic::make({{110, 10}, {10, 10}});
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphic(back);
        back->setTail(VTConnection(f.b, 0));
        back->setHead(VTConnection(f.a, 0));
    });
    GraphicList outgoing, incoming;
    f.a->addConnectedLinesToSet(outgoing, true);
    // The second call with the same list is deliberate: a line that is already in the list must
    // not be added again.
    f.a->addConnectedLinesToSet(outgoing, true);
    f.a->addConnectedLinesToSet(incoming, false);
    EXPECT_EQ(outgoing, (GraphicList {f.line}));
    EXPECT_EQ(incoming, (GraphicList {back}));
    // Without a direction both lines are reported, the one whose tail is on A and the one whose
    // head is.
    EXPECT_EQ(f.a->connectedLinelikeGraphics().size(), 2u);
}

TEST(Connection, RemovingATargetLeavesTheLineWhereItWasAndUndoGluesItAgain)
{
    GluedPair f(Outline::Rectangle, 4);
    const std::vector<QPointF> before = f.line->points();
    f.step([&] { f.canvas->removeGraphic(f.b); });
    EXPECT_FALSE(f.line->head().isConnected());
    EXPECT_EQ(f.line->tailGraphic(), f.a);
    expectSamePoints(f.line->points(), before);
    // The removed shape must forget the line as well. A stale entry would let a shape that is off
    // the canvas still reach the line.
    EXPECT_TRUE(f.b->connectedLinelikeGraphics().empty());

    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.line->headGraphic(), f.b);
    EXPECT_EQ(f.line->head().targetInfo(), 4);
    ASSERT_EQ(f.b->connectedLinelikeGraphics().size(), 1u);
    // Moving B after the undo shows that the restored glue works from the target's side too: the
    // left magnet goes from y = 10 to y = 20 and takes the head with it.
    f.step([&] { f.b->moveBy(QPointF(0, 10)); });
    expectNear(f.line->headPoint(), QPointF(100, 20));
}

TEST(Connection, DisconnectingAndReconnectingIsUndoable)
{
    GluedPair f(Outline::Rectangle, 0);
    f.step([&] { f.line->setHead(VTConnection(f.b, 2)); }); // right magnet
    expectNear(f.line->headPoint(), QPointF(120, 10));
    // The second argument is an offset and not a position: the head goes from (120, 10) to (150,
    // 40). Letting go and moving the end are one step, so a single undo restores both the magnet
    // and the place.
    f.step([&] { f.line->moveKnob(1, QPointF(30, 30)); }); // dragging the end lets go
    EXPECT_FALSE(f.line->head().isConnected());
    expectNear(f.line->headPoint(), QPointF(150, 40));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.line->head().targetInfo(), 2);
    expectNear(f.line->headPoint(), QPointF(120, 10));
    // This second undo takes back the change from the whole shape to the right magnet, so the info
    // returns to 0 and the head to the left side.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.line->head().targetInfo(), 0);
    expectNear(f.line->headPoint(), QPointF(100, 10));
}

// A line that takes connections holds another line's end on one of its points, also after it
// moves; a line that takes none is passed over.
TEST(Connection, AnEndGluedToALineFollowsThePointItWasDroppedOn)
{
    CanvasFixture f;
    auto target = LineGraphic::make({QPointF(0, 0), QPointF(100, 0), QPointF(100, 100)});
    auto line = LineGraphic::make({QPointF(300, 300), QPointF(98, 2)});
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({target, line}); });
    // The value -1 is neither a magnet nor a point index, so a result that was never written
    // cannot be mistaken for a real one.
    int info = -1;
    EXPECT_FALSE(line->connectionUnderPoint(QPointF(99, 0), {target}, &info, 1.0)) << "lines take no connections by default";
    VFWithoutUndo(&f.undo, [&] { target->setAllowConnections(true); });
    // The point (99, 0) is 1 away from the corner at (100, 0), which is the target's second point.
    // Points are counted from 0, so the info is 1.
    ASSERT_EQ(line->connectionUnderPoint(QPointF(99, 0), {target}, &info, 1.0), target);
    EXPECT_EQ(info, 1) << "the nearest of its points";
    VFWithoutUndo(&f.undo, [&] { line->setHead(VTConnection(target, info)); });
    EXPECT_EQ(line->points().back(), QPointF(100, 0));
    // The connection holds the index and not the place, so the head follows the second point to
    // (150, 20).
    VFWithoutUndo(&f.undo, [&] { target->setPoints({QPointF(0, 0), QPointF(150, 20), QPointF(100, 100)}); });
    EXPECT_EQ(line->points().back(), QPointF(150, 20));

    // The flag is one undo step and goes through the file.
    f.step([&] { target->setAllowConnections(false); });
    ASSERT_TRUE(f.undo.undo());
    EXPECT_TRUE(target->allowConnections());
    PropertyListExportContext out(nullptr);
    const PlistDictionary plist = GraphicCoding::propertyListRepresentation(*target, out);
    EXPECT_TRUE(plist.boolValue(QStringLiteral("AllowConnections"), false));
}

TEST(Connection, AThousandGluedLinesFollowAMoveQuicklyAndUndoTogether)
{
    CanvasFixture f;
    auto hub = MagneticTestShape::make(QRectF(0, 0, 40, 40));
    std::vector<LineGraphicPtr> lines;
    GraphicList all {hub};
    for (int i = 0; i < 1000; ++i) {
        // The tails are spread from x = 200 to x = 1199 and each line comes in at a different
        // angle. Every line therefore needs its own crossing with the hub, and one shared result
        // would not do.
        auto line = LineGraphic::make({QPointF(200 + i, 500), QPointF(20, 20)});
        lines.push_back(line);
        all.push_back(line);
    }
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics(all);
        for (const auto &line : lines)
            line->setHead(VTConnection(hub, 0));
    });
    std::vector<std::vector<QPointF>> before;
    for (const auto &line : lines)
        before.push_back(line->points());

    QElapsedTimer timer;
    timer.start();
    f.step([&] { hub->moveBy(QPointF(100, 0)); });
    // The limit is 2000 milliseconds for a thousand lines, wide enough for a slow machine but
    // short enough to catch work that grows with the square of the number of lines.
    EXPECT_LT(timer.elapsed(), 2000);
    for (const auto &line : lines)
        ASSERT_TRUE(hub->outlinePath().boundingRect().adjusted(-0.01, -0.01, 0.01, 0.01).contains(line->headPoint()));

    // The hub and all thousand lines must come back with this one undo, each line to exactly the
    // points recorded before the move.
    ASSERT_TRUE(f.undo.undo());
    for (size_t i = 0; i < lines.size(); ++i)
        expectSamePoints(lines[i]->points(), before[i]);
}

TEST(Connection, LabelsFollowTheirLineWhenItsTargetMoves)
{
    GluedPair f(Outline::Rectangle, 4);
    auto label = MagneticTestShape::make(QRectF(0, 0, 10, 4));
    // The label sits at the fraction 0.5 along the line with no sideways offset, which is the
    // middle of (20, 10) and (100, 10). Parallel to a level line means a rotation of 0.
    f.step([&] { f.line->addLabel(label, 0.5, 0.0, VTRotationType::Parallel); });
    expectNear(label->center(), QPointF(60, 10));
    EXPECT_DOUBLE_EQ(label->rotation(), 0.0);
    f.step([&] { f.b->moveBy(QPointF(0, 80)); }); // head at (100, 90): line runs 80 across, 75 down
    // The expected centre is worked out from the line's current ends, so this checks that the
    // label was placed after the line had followed its target and not before.
    expectNear(label->center(), (f.line->tailPoint() + f.line->headPoint()) / 2);
    EXPECT_GT(label->rotation(), 0.0);
    ASSERT_TRUE(f.undo.undo());
    expectNear(label->center(), QPointF(60, 10));
    EXPECT_NEAR(label->rotation(), 0.0, 1e-9);
}

TEST(Connection, LinesGluedToEachOtherOrThemselvesDoNotLoop)
{
    CanvasFixture f;
    auto first = LineGraphic::make({{0, 0}, {100, 0}});
    auto second = LineGraphic::make({{50, 50}, {50, 0}});
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({first, second}); });
    f.step([&] {
        // A line cannot be glued to itself, so this call is refused and the head stays free. The
        // next two calls build a cycle of two lines, which is allowed: the second's head is on the
        // first and the first's tail is on the second.
        first->setHead(VTConnection(first, 0));
        second->setHead(VTConnection(first, 0));
        first->setTail(VTConnection(second, 0));
    });
    EXPECT_FALSE(first->head().isConnected());
    EXPECT_EQ(second->headGraphic(), first);
    EXPECT_EQ(first->tailGraphic(), second);
    f.step([&] { second->moveBy(QPointF(5, 5)); }); // each follows the other once, then stops
    f.step([&] { first->moveBy(QPointF(0, 20)); });
    // A cycle settles after one round instead of recursing without end.
    EXPECT_EQ(second->headGraphic(), first);
    EXPECT_EQ(first->tailGraphic(), second);
    // The test fixes no exact places for a cycle. It asks only that the glue survives and that the
    // coordinates of the first line stay finite.
    for (const QPointF &p : first->points())
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

TEST(Connection, ConnectionUnderPointPrefersMagnetsThenShapesFrontMostFirst)
{
    auto front = MagneticTestShape::make(QRectF(0, 0, 20, 20));
    auto back = MagneticTestShape::make(QRectF(10, 0, 40, 20));
    auto closed = MagneticTestShape::make(QRectF(60, 0, 20, 20));
    // Tag 1 gives the magnets top, right, bottom and left, so info 2 in the rows below is the
    // right one.
    front->setMagnetTag(1);
    back->setMagnetTag(1);
    closed->setAllowConnections(false);
    const GraphicList graphics {front, back, closed};
    // The line only asks the question here. It is not on a canvas and its own points play no part
    // in the expected results.
    auto line = LineGraphic::make({{0, 0}, {1, 1}});
    struct Row
    {
        const char *name;
        QPointF point;
        bool override;
        Graphic *expected;
        int info;
    };
    // The list is ordered front to back. The point (20, 10) is the front shape's right magnet and
    // also lies inside the back shape, and the front one wins. At (50, 10) only the back shape is
    // reached, at its right magnet.
    const std::vector<Row> rows {
        {"front magnet", {20, 10}, false, front.get(), 2},
        {"inside front, away from magnets", {5, 5}, false, front.get(), 0},
        {"back's magnet outside front", {50, 10}, false, back.get(), 2},
        {"closed shape refused", {70, 10}, false, nullptr, 0},
        {"closed shape with override", {70, 10}, true, closed.get(), 0},
        {"nothing there", {200, 200}, false, nullptr, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starting from -1 shows that the info is written in every case: a row that finds nothing
        // still expects 0.
        int info = -1;
        EXPECT_EQ(line->connectionUnderPoint(row.point, graphics, &info, 1.0, row.override).get(), row.expected);
        EXPECT_EQ(info, row.info);
    }
    const VTConnection made = back->createConnectionAtPoint(QPointF(), 3);
    EXPECT_EQ(made.target(), back);
    EXPECT_EQ(made.targetInfo(), 3);
    // The shape has four magnets, so 99 names none of them and the connection falls back to the
    // whole shape.
    EXPECT_EQ(back->createConnectionAtPoint(QPointF(), 99).targetInfo(), 0);
}

TEST(Connection, GroupsPassLinesToTheirMembersUnlessTheyTakeThemWhole)
{
    CanvasFixture f;
    auto left = MagneticTestShape::make(QRectF(0, 0, 20, 20));
    auto right = MagneticTestShape::make(QRectF(40, 0, 20, 20));
    auto inner = MagneticTestShape::make(QRectF(0, 40, 20, 20));
    auto closed = MagneticTestShape::make(QRectF(40, 40, 20, 20));
    right->setMagnetTag(1);
    closed->setAllowConnections(false);
    // The closed member sits in a nested group, so the search has to go down two levels to find
    // `inner` and has to respect the refusal of `closed` there as well.
    auto nested = std::make_shared<Group>(GraphicList {inner, closed});
    auto group = std::make_shared<Group>(GraphicList {left, right, nested});
    auto line = LineGraphic::make({{200, 200}, {300, 300}});
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({group, line}); });
    struct Row
    {
        const char *name;
        bool whole;
        QPointF point;
        Graphic *expected;
        int info;
    };
    // The point (30, 10) lies within the group's extent but in no member, so it finds nothing
    // unless the group takes lines whole. In that mode (58, 10) gives info 0 although the right
    // member's magnet is only 2 away at (60, 10), because the members are not asked.
    const std::vector<Row> rows {
        {"member's body", false, {5, 5}, left.get(), 0},
        {"member's magnet", false, {60, 10}, right.get(), 2},
        {"member of a nested group", false, {5, 45}, inner.get(), 0},
        {"member that refuses lines", false, {45, 45}, nullptr, 0},
        {"between the members", false, {30, 10}, nullptr, 0},
        {"whole group over a member", true, {5, 5}, group.get(), 0},
        {"whole group next to a member's magnet", true, {58, 10}, group.get(), 0},
        {"whole group outside", true, {100, 100}, nullptr, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VFWithoutUndo(&f.undo, [&] { group->setOnlyConnectToTheGroup(row.whole); });
        int info = -1;
        // The asking line is in the list itself, as it would be on a real canvas, and must never
        // be offered as its own target.
        EXPECT_EQ(line->connectionUnderPoint(row.point, {line, group}, &info, 1.0, false).get(), row.expected);
        EXPECT_EQ(info, row.info);
    }

    // The switch undoes and redoes, and a line glued to a member follows the group.
    VFWithoutUndo(&f.undo, [&] { group->setOnlyConnectToTheGroup(false); });
    f.step([&] { group->setOnlyConnectToTheGroup(true); });
    EXPECT_TRUE(group->allowConnections());
    f.undo.undo();
    EXPECT_FALSE(group->onlyConnectToTheGroup());
    f.undo.redo();
    EXPECT_TRUE(group->onlyConnectToTheGroup());
    // This leaves the switch off again, so the next step glues the line to a member while the
    // group is passing lines on.
    f.undo.undo();
    f.step([&] { line->setHead(VTConnection(right, 2)); });
    f.step([&] { group->moveBy(QPointF(5, 7)); });
    // The right magnet of that member lies at (60, 10), and the group moved by (5, 7). The line is
    // outside the group and follows only through the member it is glued to.
    expectNear(line->headPoint(), QPointF(65, 17));
}

TEST(Connection, RemovingALayerLetsGoOfLinesOnOtherLayers)
{
    CanvasFixture f;
    auto shape = MagneticTestShape::make(QRectF(100, 0, 20, 20));
    auto line = LineGraphic::make({{0, 10}, {100, 10}});
    VTLayer *other = nullptr;
    VFWithoutUndo(&f.undo, [&] {
        // Inserting at index 0 pushes the layer that was there to index 1, which is where the line
        // goes below. The shape and the line thus end up on different layers.
        other = f.canvas->addLayerAtIndex(0);
        f.canvas->addGraphic(shape, other);
        f.canvas->addGraphic(line, f.canvas->layerAtIndex(1));
        line->setHead(VTConnection(shape, 0));
    });
    // The layer is removed as a whole and the shape is never named. The line on the other layer
    // must still be let go, and undo has to bring back both the shape and the glue.
    f.step([&] { EXPECT_TRUE(f.canvas->removeLayer(other)); });
    EXPECT_FALSE(line->head().isConnected());
    f.undo.undo();
    EXPECT_EQ(line->headGraphic(), shape);
}

// Coding -------------------------------------------------------------------------------------

namespace {

// Holds the canvas together with what was read into it, so the graphics stay on a live canvas for
// as long as the caller keeps the result.
struct Decoded
{
    CanvasFixture fixture;
    GraphicList graphics;
    QStringList warnings;
};

// The order matters. The file names targets by identifier, and a line may come before its target,
// so connections can be resolved only once all graphics are on the canvas. The warnings are
// fetched last because resolving adds some, such as for an identifier nobody has.
std::unique_ptr<Decoded> decode(const PlistArray &list)
{
    auto result = std::make_unique<Decoded>();
    PropertyListImportContext context;
    context.setModel(result->fixture.canvas);
    VFWithoutUndo(&result->fixture.undo, [&] {
        result->graphics = GraphicCoding::graphicsFromPropertyList(list, context, true);
        result->fixture.canvas->addGraphics(result->graphics);
        context.resolveDeferred(*result->fixture.canvas);
    });
    result->warnings = context.warnings();
    return result;
}

PlistArray encode(const GraphicList &graphics)
{
    PropertyListExportContext context;
    return GraphicCoding::propertyListForGraphics(graphics, context);
}

// Looks only at the top level of the list and returns the first line, or null if there is none.
// The pointer is not owning, so it is valid only while the list or the canvas keeps the line.
LineGraphic *findLine(const GraphicList &graphics)
{
    for (const GraphicPtr &g : graphics)
        if (auto *line = dynamic_cast<LineGraphic *>(g.get()))
            return line;
    return nullptr;
}

} // namespace

TEST(Connection, CodingRoundTripKeepsConnectionsByIdentifierAndLabels)
{
    GluedPair f(Outline::Ellipse, 2, VTLineType::Curved);
    auto label = MagneticTestShape::make(QRectF(0, 0, 12, 6));
    VFWithoutUndo(&f.undo, [&] {
        f.line->insertPoint(QPointF(60, 40), 1);
        f.line->setHopType(VTHopType::SquareOver);
        f.line->setHeadArrow(QStringLiteral("FilledArrow"));
        f.line->addLabel(label, 0.25, -3.5, VTRotationType::Perpendicular);
        f.line->setLabelsClipDrawing(true);
        // B's four magnets are replaced by two while the head is glued to number 2. That number
        // now means the second new magnet, so this checks that the file keeps the number and the
        // new list together.
        f.b->setMagnets({ConnectionMagnet(QPointF(0.5, 0)), ConnectionMagnet(QPointF(0.3, 0.3), true)});
    });
    const PlistArray first = encode(f.canvas->graphics());
    auto read = decode(first);
    EXPECT_TRUE(read->warnings.isEmpty()) << read->warnings.join(QLatin1Char('\n')).toStdString();
    const PlistArray second = encode(read->fixture.canvas->graphics());
    // Writing, reading and writing again must give the same list, so a value that is dropped,
    // rounded or filled in differently on the way shows up even if no check below names it.
    EXPECT_EQ(first, second);

    LineGraphic *line = findLine(read->graphics);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->headGraphic(), nullptr);
    EXPECT_EQ(line->headGraphic()->uniqueID(), f.b->uniqueID());
    EXPECT_EQ(line->head().targetInfo(), 2);
    EXPECT_EQ(line->tailGraphic()->uniqueID(), f.a->uniqueID());
    expectSamePoints(line->points(), f.line->points());
    EXPECT_EQ(line->lineType(), VTLineType::Curved);
    ASSERT_EQ(line->labels().size(), 1u);
    EXPECT_DOUBLE_EQ(line->labels()[0]->labelConnection()->offset(), -3.5);

    // The glue works after reading: moving the target moves the end.
    auto *target = line->headGraphic().get();
    read->fixture.step([&] { target->moveBy(QPointF(0, 30)); });
    // The connection counts magnets from 1 and `actualMagnetLocation` from 0, so info 2 is index 1
    // here.
    EXPECT_EQ(line->headPoint(), static_cast<MagneticTestShape *>(target)->actualMagnetLocation(1));
}

TEST(Connection, GroupsTakingLinesWholeSayItInTheirFileAndOldGroupsDoNot)
{
    auto member = MagneticTestShape::make(QRectF(0, 0, 20, 20));
    auto whole = std::make_shared<Group>(GraphicList {member});
    auto plain = std::make_shared<Group>(GraphicList {MagneticTestShape::make(QRectF(40, 0, 20, 20))});
    CanvasFixture f;
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({whole, plain});
        whole->setOnlyConnectToTheGroup(true);
    });
    const PlistArray list = encode({whole, plain});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].toDictionary().boolValue(u"OnlyConnectToTheGroup"));
    // The key is left out when the switch is off and not written as false. Reading must therefore
    // treat a missing key as off, which the plain group checks below.
    EXPECT_FALSE(list[1].toDictionary().contains(u"OnlyConnectToTheGroup"));
    const auto decoded = decode(list);
    ASSERT_EQ(decoded->graphics.size(), 2u);
    EXPECT_TRUE(std::static_pointer_cast<Group>(decoded->graphics[0])->onlyConnectToTheGroup());
    EXPECT_FALSE(std::static_pointer_cast<Group>(decoded->graphics[1])->onlyConnectToTheGroup());
    EXPECT_TRUE(std::static_pointer_cast<Group>(whole->copy())->onlyConnectToTheGroup());
}

TEST(Connection, BadConnectionsLoadAsFreeEndsWithWarnings)
{
    struct Row
    {
        const char *name;
        Plist head;
        bool connected;
        int expectedInfo;
        int warnings;
    };
    // Both values are taken as plists and not as numbers, so that a row can put a value of the
    // wrong type in the file.
    auto end = [](Plist id, Plist magnet) {
        PlistDictionary d;
        d.insert(QStringLiteral("ID"), std::move(id));
        d.insert(QStringLiteral("Magnet"), std::move(magnet));
        return Plist(d);
    };
    // The file holds a shape with identifier 1 and one magnet, and a line with identifier 2. A bad
    // identifier frees the end with one warning, while a bad magnet number keeps the connection
    // and falls back to the whole shape. Number 7 is warned about, but -3 becomes 0 silently, and
    // so does a head that is not a dictionary.
    const std::vector<Row> rows {
        {"dangling identifier", end(999, 0), false, 0, 1},
        {"identifier of the line itself", end(2, 0), false, 0, 1},
        {"identifier as text", end(QStringLiteral("1"), 0), false, 0, 1},
        {"head is not a dictionary", Plist(QStringLiteral("{ID = 1}")), false, 0, 0},
        {"magnet out of range", end(1, 7), true, 0, 1},
        {"negative magnet", end(1, -3), true, 0, 0},
        {"good", end(1, 1), true, 1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PlistDictionary shape {{QStringLiteral("Class"), QStringLiteral("MagneticTestShape")},
                               {QStringLiteral("ID"), 1},
                               {QStringLiteral("Bounds"), QStringLiteral("{{100, 0}, {20, 20}}")},
                               {QStringLiteral("Magnets"), PlistArray {Plist(QStringLiteral("{-0.5, 0}"))}}};
        PlistDictionary line {{QStringLiteral("Class"), QStringLiteral("LineGraphic")},
                              {QStringLiteral("ID"), 2},
                              {QStringLiteral("Points"), PlistArray {Plist(QStringLiteral("{0, 10}")),
                                                                     Plist(QStringLiteral("{100, 10}"))}},
                              {QStringLiteral("Head"), row.head}};
        auto read = decode({Plist(shape), Plist(line)});
        LineGraphic *loaded = findLine(read->graphics);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->head().isConnected(), row.connected);
        EXPECT_EQ(loaded->head().targetInfo(), row.expectedInfo);
        EXPECT_EQ(read->warnings.size(), row.warnings) << read->warnings.join(QLatin1Char('\n')).toStdString();
        // The points are the same in every row. A free end stays where the file puts it, and a
        // glued one lands on the same place, because the left magnet and the crossing with the
        // left side are both at (100, 10).
        expectSamePoints(loaded->points(), {QPointF(0, 10), QPointF(100, 10)});
    }
}

TEST(Connection, UnreadableLinesFailWithAnErrorOrLoseOnlyTheBadParts)
{
    PropertyListImportContext context;
    // One point more than the limit. Such a line is refused as a whole with an error and is not
    // cut down to the number allowed.
    PlistArray tooMany(size_t(LineGraphicCoding::maximumPoints) + 1, Plist(QStringLiteral("{0, 0}")));
    PlistDictionary huge {{QStringLiteral("Class"), QStringLiteral("LineGraphic")}, {QStringLiteral("Points"), tooMany}};
    Error error;
    EXPECT_EQ(GraphicCoding::graphicWithPropertyListRepresentation(huge, context, true, &error), nullptr);
    EXPECT_EQ(error.code(), 4);
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());

    PlistDictionary mixed {{QStringLiteral("Class"), QStringLiteral("LineGraphic")},
                           {QStringLiteral("Points"),
                            PlistArray {Plist(QStringLiteral("{1, 2}")), Plist(QStringLiteral("{nan, 2}")),
                                        Plist(PlistArray {Plist(3.5), Plist(4)}), Plist(7),
                                        Plist(QStringLiteral("{1, 2, 3}"))}},
                           {QStringLiteral("LineType"), QStringLiteral("curved")},
                           {QStringLiteral("Labels"), PlistArray {Plist(5), Plist(PlistDictionary {})}}};
    auto graphic = GraphicCoding::graphicWithPropertyListRepresentation(mixed, context, true, &error);
    auto *line = dynamic_cast<LineGraphic *>(graphic.get());
    ASSERT_NE(line, nullptr);
    // Two of the five entries are readable: the text "{1, 2}" and the array of 3.5 and 4. The
    // entry with nan, the bare number and the text with three numbers are dropped, and the order
    // of the rest is kept.
    expectSamePoints(line->points(), {QPointF(1, 2), QPointF(3.5, 4)});
    EXPECT_EQ(line->lineType(), VTLineType::Straight); // wrong-typed values count as absent
    EXPECT_TRUE(line->labels().empty());
    EXPECT_GE(context.warnings().size(), 3);
}

TEST(Connection, DeferredEndUpdatesFollowOnceAtTheEndWithTheSamePointsAndOneUndo)
{
    struct Case
    {
        const char *name;
        VTLineType type;
        int headInfo;
        std::vector<QPointF> points;
    };
    const std::vector<Case> cases = {
        {"straight to the outline", VTLineType::Straight, 0, {{20, 10}, {100, 10}}},
        {"straight to a magnet", VTLineType::Straight, 4, {{20, 10}, {100, 10}}},
        {"with an inner point", VTLineType::Curved, 0, {{20, 10}, {60, 70}, {100, 10}}},
        {"orthogonal", VTLineType::Orthogonal, 0, {{20, 10}, {100, 10}}},
    };
    // Both ends' graphics change size and place several times, as a layout moves them.
    const auto moveBoth = [](GluedPair &f) {
        // Each graphic is resized and moved in turn, so there are states in between that the line
        // must not keep. With updates put off, only the final places should count.
        f.a->setBounds(QRectF(0, 200, 30, 30));
        f.a->moveBy(QPointF(15, -40));
        f.b->setBounds(QRectF(300, 20, 40, 24));
        f.b->moveBy(QPointF(-60, 90));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two equal scenes get the same moves, one with the ends following at once and one with
        // the updates put off. The first supplies the expected points, so no places need to be
        // worked out by hand.
        GluedPair immediate(Outline::Ellipse, c.headInfo, c.type);
        GluedPair deferred(Outline::Ellipse, c.headInfo, c.type);
        for (GluedPair *f : {&immediate, &deferred})
            VFWithoutUndo(&f->undo, [&] {
                // Setting the points may put the ends somewhere other than on their targets, so
                // they are resolved again before the starting points are recorded.
                f->line->setPoints(c.points);
                f->line->updateConnectedEnds();
            });
        const std::vector<QPointF> before = deferred.line->points();

        immediate.step([&] { moveBoth(immediate); });
        deferred.step([&] {
            // The outer scope ends inside the step, so the lines follow while the step is still
            // open and their change belongs to the same undo as the moves.
            LineGraphic::DeferredEndUpdates outer;
            {
                LineGraphic::DeferredEndUpdates inner;
                moveBoth(deferred);
            }
            // Only the outermost scope lets the lines follow.
            expectSamePoints(deferred.line->points(), before);
        });
        expectSamePoints(deferred.line->points(), immediate.line->points());
        // Without this the comparison above could also pass if neither line had moved at all.
        EXPECT_NE(deferred.line->tailPoint(), before.front());

        ASSERT_TRUE(deferred.undo.undo());
        expectSamePoints(deferred.line->points(), before);
        ASSERT_TRUE(deferred.undo.redo());
        expectSamePoints(deferred.line->points(), immediate.line->points());
    }
}

TEST(Connection, DeferredEndUpdatesLeaveRemovedLinesAloneAndLinesGluedToLinesFollow)
{
    GluedPair f(Outline::Rectangle, 0);
    auto follower = LineGraphic::make({{60, 80}, {60, 10}});
    auto doomed = LineGraphic::make({{20, 10}, {0, 100}});
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({follower, doomed});
        // Info 0 names the first point of the line, which is its tail. The follower depends on a
        // line that itself has to wait for the end of the scope, so one pass over the shapes' own
        // lines is not enough.
        follower->setHead(VTConnection(f.line, 0));
        doomed->setTail(VTConnection(f.a, 0));
    });
    f.step([&] {
        LineGraphic::DeferredEndUpdates defer;
        f.b->moveBy(QPointF(0, 100));
        f.a->moveBy(QPointF(0, 50));
        f.canvas->removeGraphics({doomed});
        // The test gives up its own pointer while updates are still waiting, so the end of the
        // scope must not count on the removed line being kept alive from here.
        doomed.reset();
    });
    // The line follows both ends, and the line glued to it follows the line in turn.
    EXPECT_TRUE(f.a->geometricBounds().adjusted(-0.01, -0.01, 0.01, 0.01).contains(f.line->tailPoint()));
    EXPECT_TRUE(f.b->geometricBounds().adjusted(-0.01, -0.01, 0.01, 0.01).contains(f.line->headPoint()));
    // The centres are now (10, 60) and (110, 110), so the line leaves A at (20, 65). The
    // follower's head started at the old tail, at y = 10, and passes 50 only if it followed the
    // line's new one.
    EXPECT_GT(follower->headPoint().y(), 50.0);
}

// A line inside a turned group glued to a graphic outside it follows the turn. The group turns
// about its centre before the turn; the line's end moving that centre leaves the other members
// where they are drawn.
TEST(Connection, LinesInsideATurnedGroupFollowTheirOutsideTargets)
{
    for (const double degrees : {90.0, 180.0, 30.0}) {
        SCOPED_TRACE(degrees);
        CanvasFixture f;
        auto a = MagneticTestShape::make(QRectF(0, 0, 20, 20));
        auto b = MagneticTestShape::make(QRectF(100, 0, 40, 20));
        auto line = LineGraphic::make({QPointF(20, 10), QPointF(100, 10)});
        auto group = std::make_shared<Group>(GraphicList {line, b});
        VFWithoutUndo(&f.undo, [&] {
            f.canvas->addGraphics({a, group});
            line->setTail(VTConnection(a, 0));
            line->setHead(VTConnection(b, 0));
        });
        // The centre is taken before the turn. Afterwards the line's end follows its outside
        // target, which changes the group's bounds and with them their centre, so the same
        // expression would give another point.
        const QPointF centre = group->bounds().center();
        // The last operation added is applied first: the centre goes to the origin, the turn is
        // made there, and the result is moved back.
        const QRectF drawnB = QTransform().translate(centre.x(), centre.y()).rotate(degrees)
                                  .translate(-centre.x(), -centre.y()).mapRect(b->bounds());
        // A member's outline is in the coordinates of its group, so it is mapped by the enclosing
        // transform before it is compared with a point on the canvas. Callers must map the line's
        // point in the same way.
        const auto onOutline = [](const Graphic &shape, const QPointF &canvasPoint) {
            QPainterPathStroker edge;
            edge.setWidth(0.02);
            return edge.createStroke(shape.enclosingTransform().map(shape.outlinePath())).contains(canvasPoint);
        };
        f.step([&] { group->setRotation(degrees); });
        const QRectF drawnNow = b->enclosingTransform().mapRect(b->geometricBounds());
        expectNear(drawnNow.topLeft(), drawnB.topLeft(), 1e-6);
        expectNear(drawnNow.bottomRight(), drawnB.bottomRight(), 1e-6);
        EXPECT_TRUE(onOutline(*a, line->enclosingTransform().map(line->tailPoint())));
        EXPECT_TRUE(onOutline(*b, line->enclosingTransform().map(line->headPoint())));
        // Settled: resolving the ends again changes nothing.
        const std::vector<QPointF> settled = line->points();
        // This reports a change of the outside target although it has not moved. The ends must
        // come out exactly the same, or each further report would let the line and the group's
        // centre drift.
        line->connectedTargetDidChange(a.get());
        EXPECT_EQ(line->points(), settled);
        // Moving the outside target drags the end along; undo takes both steps back.
        f.step([&] { a->moveBy(QPointF(0, -30)); });
        EXPECT_TRUE(onOutline(*a, line->enclosingTransform().map(line->tailPoint())));
        ASSERT_TRUE(f.undo.undo());
        ASSERT_TRUE(f.undo.undo());
        // Two steps were made and two undos run, so the rotation must be exactly 0 again. The
        // line's ends and B's corner are checked as well, because following the target had changed
        // the group's contents.
        EXPECT_EQ(group->rotation(), 0.0);
        expectNear(line->tailPoint(), QPointF(20, 10));
        expectNear(line->headPoint(), QPointF(100, 10));
        expectNear(b->bounds().topLeft(), QPointF(100, 0));
    }
}
