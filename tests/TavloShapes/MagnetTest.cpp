/*
 * Checks magnets, the points where line ends are glued to a shape, from their definition in unit
 * space to their place on the canvas. Unit space has the shape's centre at the origin and its
 * sides at ±0.5; bounds, flips and rotation turn such a point into a canvas point, and a group's
 * rotation comes on top. Where undo matters, the setup runs inside VFWithoutUndo, so that undo()
 * takes back only the steps under test.
 */
#include "support/CanvasFixture.h"
#include "support/MagneticTestShape.h"

#include <TavloShapes/FileFormat/LineGraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagnetSet.h>

#include <gtest/gtest.h>

namespace {
void expectNear(const QPointF &actual, const QPointF &expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}
} // namespace

TEST(Magnet, EveryOfferedSetIsRecognisedByItsTag)
{
    const QPolygonF triangle({QPointF(0, -0.5), QPointF(0.5, 0.5), QPointF(-0.5, 0.5)});
    struct Row
    {
        const char *name;
        QPolygonF outline;
    };
    for (const Row &row : std::vector<Row> {{"triangle", triangle}, {"pentagon-like", QPolygonF({QPointF(0, -0.5),
                                                                                                    QPointF(0.5, -0.1),
                                                                                                    QPointF(0.3, 0.5),
                                                                                                    QPointF(-0.3, 0.5),
                                                                                                    QPointF(-0.5, -0.1)})}}) {
        SCOPED_TRACE(row.name);
        for (int code : VTMagnetSet::offeredCodes()) {
            SCOPED_TRACE(code);
            // Goes from code to magnets and back. Both directions need the same outline, because
            // per-segment sets are laid out along its sides and so differ between the rows.
            const auto magnets = VTMagnetSet::magnetsWithTag(code, row.outline);
            EXPECT_EQ(VTMagnetSet::tagForMagnets(magnets, row.outline), code);
            EXPECT_FALSE(VTMagnetSet(code).name().isEmpty());
            if (VTMagnetSet(code).isPerSegment()) {
                // Per-segment codes carry the number of magnets per side as code - 7: a code of 9
                // would mean two per side, so 6 on the triangle and 10 on the pentagon.
                EXPECT_EQ(magnets.size(), size_t(row.outline.size() * (code - 7)));
            }
        }
    }
    EXPECT_EQ(VTMagnetSet::tagForMagnets({ConnectionMagnet(QPointF(0.1, 0.2))}), VTMagnetSet::Custom);
    EXPECT_EQ(VTMagnetSet::tagForMagnets({}), VTMagnetSet::None);
    // Code 6 has to stay out of the offered list, so the loop above never covers it.
    EXPECT_EQ(std::count(VTMagnetSet::offeredCodes().begin(), VTMagnetSet::offeredCodes().end(), 6), 0);
}

TEST(Magnet, SpacedMagnetsPutTheSameNumberOnEverySideWithinBounds)
{
    struct Row
    {
        const char *name;
        int count;
        size_t expected;
    };
    // The count is per side, so 3 gives 3 * 4 = 12. A negative count gives none, and the cap is
    // per side too, hence four times the maximum.
    for (const Row &row : std::vector<Row> {{"none", 0, 0}, {"negative", -4, 0}, {"three", 3, 12},
                                            {"capped", 1000000, 4 * VTMagnetSet::maximumSpacedMagnets}}) {
        SCOPED_TRACE(row.name);
        const auto magnets = VTMagnetSet::spacedMagnets(row.count);
        EXPECT_EQ(magnets.size(), row.expected);
        for (const ConnectionMagnet &m : magnets) {
            const QPointF p = m.magnetLocation();
            EXPECT_TRUE(std::abs(std::abs(p.x()) - 0.5) < 1e-12 || std::abs(std::abs(p.y()) - 0.5) < 1e-12);
        }
    }
}

TEST(Magnet, ActualLocationsFollowBoundsRotationFlipsAndEdges)
{
    struct Row
    {
        const char *name;
        QRectF bounds;
        MagneticTestShape::Outline outline;
        double rotation;
        bool flipHorizontally;
        ConnectionMagnet magnet;
        QPointF expected;
    };
    const double d = 10.0 / std::sqrt(2.0);
    // The 20 x 10 box has its centre at (10, 5), which puts the right magnet at an offset of (10,
    // 0). A clockwise quarter turn makes that (0, 10), hence (10, 15); a flip makes it (-10, 0),
    // hence (0, 5). With the edge flag, the ellipse's corner magnet is pulled in to the outline at
    // about (17.07, 17.07); without it, the magnet stays at the corner of the bounds.
    const std::vector<Row> rows {
        {"right side", QRectF(0, 0, 20, 10), MagneticTestShape::Outline::Rectangle, 0, false,
         ConnectionMagnet(QPointF(0.5, 0)), QPointF(20, 5)},
        {"right side turned a quarter clockwise", QRectF(0, 0, 20, 10), MagneticTestShape::Outline::Rectangle, 90,
         false, ConnectionMagnet(QPointF(0.5, 0)), QPointF(10, 15)},
        {"right side flipped", QRectF(0, 0, 20, 10), MagneticTestShape::Outline::Rectangle, 0, true,
         ConnectionMagnet(QPointF(0.5, 0)), QPointF(0, 5)},
        {"corner of an ellipse at the edge", QRectF(0, 0, 20, 20), MagneticTestShape::Outline::Ellipse, 0, false,
         ConnectionMagnet(QPointF(0.5, 0.5), true), QPointF(10 + d, 10 + d)},
        {"corner of an ellipse off the edge", QRectF(0, 0, 20, 20), MagneticTestShape::Outline::Ellipse, 0, false,
         ConnectionMagnet(QPointF(0.5, 0.5)), QPointF(20, 20)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto shape = MagneticTestShape::make(row.bounds, row.outline);
        shape->setRotation(row.rotation);
        if (row.flipHorizontally)
            shape->flipHorizontally();
        shape->setMagnets({row.magnet});
        expectNear(shape->actualMagnetLocation(0), row.expected, 0.05);
        // The probe lies 3 units beside the magnet, within reach at 1.0 but not at 0.5. A miss is
        // -1 because 0 is a valid index.
        EXPECT_EQ(shape->magnetUnderPoint(row.expected + QPointF(3, 0), 1.0), 0);
        EXPECT_EQ(shape->magnetUnderPoint(row.expected + QPointF(3, 0), 0.5), -1); // zoomed in: smaller reach
    }
}

TEST(Magnet, ChangingMagnetsMovesGluedLinesAndUndoes)
{
    CanvasFixture f;
    auto shape = MagneticTestShape::make(QRectF(100, 0, 20, 20));
    auto line = LineGraphic::make({{0, 10}, {100, 10}});
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({shape, line});
        shape->setMagnetTag(1);
        // A connection names its magnet by index plus one, so 4 is the magnet at index 3; 0 stands
        // for the shape as a whole.
        line->setHead(VTConnection(shape, 4)); // left
    });
    EXPECT_EQ(shape->magnetTag(), 1);
    int heard = 0;
    NotificationToken token = shape->observeMagnets([&] { ++heard; });
    // Moving one magnet of a tagged set makes the set Custom, and the glued end follows from (100,
    // 10) to (100, 20).
    f.step([&] { shape->setMagnetLocation(QPointF(-0.5, 0.5), 3); });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(shape->magnetTag(), VTMagnetSet::Custom);
    expectNear(line->headPoint(), QPointF(100, 20));
    // (110, 0) is the middle of the top side. The top magnet is already there, yet a new one is
    // appended at index 4.
    f.step([&] { EXPECT_EQ(shape->createMagnetAtViewLocation(QPointF(110, 0)), 4); });
    expectNear(shape->magnets()[4].magnetLocation(), QPointF(0, -0.5));
    f.step([&] { shape->removeMagnet(0); });
    EXPECT_EQ(shape->magnets().size(), 4u);

    f.undo.undo();
    f.undo.undo();
    f.undo.undo();
    EXPECT_EQ(shape->magnetTag(), 1);
    expectNear(line->headPoint(), QPointF(100, 10));
    // Three edits and three undos notify once each; the setup ran before the observer was
    // registered.
    EXPECT_EQ(heard, 6);
}

TEST(Magnet, AllowConnectionsIsObservableAndUndoable)
{
    CanvasFixture f;
    auto shape = MagneticTestShape::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(shape); });
    std::vector<bool> seen;
    NotificationToken token = shape->allowConnectionsProperty().observe([&](const bool &v) { seen.push_back(v); });
    f.step([&] { shape->setAllowConnections(false); });
    // Setting the value it already has must neither notify nor leave an undo entry: the single
    // undo() below brings back true, and seen ends as {false, true}.
    f.step([&] { shape->setAllowConnections(false); });
    EXPECT_FALSE(shape->allowConnections());
    EXPECT_FALSE(shape->magnetHostAllowsConnections());
    f.undo.undo();
    EXPECT_TRUE(shape->allowConnections());
    EXPECT_EQ(seen, (std::vector<bool> {false, true}));
}

TEST(Magnet, CodingKeepsMagnetsAndSkipsBadEntries)
{
    auto shape = MagneticTestShape::make(QRectF(0, 0, 10, 10));
    shape->setMagnets({ConnectionMagnet(QPointF(0.5, 0)), ConnectionMagnet(QPointF(-0.25, 0.125), true)});
    shape->setAllowConnections(false);
    PlistDictionary plist;
    MagnetCoding::encode(*shape, plist);

    auto copy = MagneticTestShape::make(QRectF());
    PropertyListImportContext context;
    MagnetCoding::decode(*copy, plist, context);
    EXPECT_EQ(copy->magnets(), shape->magnets());
    EXPECT_FALSE(copy->allowConnections());
    PlistDictionary again;
    MagnetCoding::encode(*copy, again);
    EXPECT_EQ(again, plist);
    EXPECT_TRUE(context.warnings().isEmpty());

    PlistDictionary bad {{QStringLiteral("Magnets"),
                          PlistArray {Plist(QStringLiteral("{0.5, 0}")), Plist(3), Plist(QStringLiteral("{inf, 0}")),
                                      Plist(PlistDictionary {{QStringLiteral("Location"), Plist(7)}})}},
                         {QStringLiteral("AllowConnections"), QStringLiteral("no")}};
    MagnetCoding::decode(*copy, bad, context);
    // Only the first entry is a usable point, and it replaces the magnets decoded earlier. The
    // three bad entries give one warning in all, and AllowConnections returns to true although the
    // copy held false.
    EXPECT_EQ(copy->magnets().size(), 1u);
    EXPECT_TRUE(copy->allowConnections()); // wrong-typed values count as absent
    EXPECT_EQ(context.warnings().size(), 1);
}

// Members of a turned group are drawn turned: their magnets show, answer the pointer and take
// new magnets where the member is drawn, and a line aiming there glues to them.
TEST(Magnet, MembersOfATurnedGroupShowAndTakeMagnetsWhereTheyAreDrawn)
{
    CanvasFixture f;
    auto b = MagneticTestShape::make(QRectF(100, 0, 40, 20));
    b->setMagnets(VTMagnetSet::cardinalMagnetsForTag(1)); // top, right, bottom, left
    auto group = std::make_shared<Group>(GraphicList {b});
    auto line = LineGraphic::make({QPointF(0, 0), QPointF(50, 0)});
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({group, line});
        // A quarter turn about B's centre (120, 10) takes its left side to the top.
        group->setRotation(90);
    });
    // actualMagnetLocation() leaves out the group's turn, while canvasMagnetLocation() applies it:
    // the offset (-20, 0) from the centre becomes (0, -20).
    expectNear(b->actualMagnetLocation(3), QPointF(100, 10)); // where glued ends are resolved
    expectNear(b->canvasMagnetLocation(3), QPointF(120, -10));
    EXPECT_EQ(b->magnetUnderPoint(QPointF(120, -10), 1.0), 3);
    EXPECT_EQ(b->magnetUnderPoint(QPointF(100, 10), 1.0), -1);

    struct Aim
    {
        QPointF point;
        GraphicPtr target;
        int targetInfo;
    };
    // As drawn, B covers x 110 to 130 and y -10 to 30; unturned, x 100 to 140 and y 0 to 20.
    const Aim aims[] = {
        {QPointF(120, -10), b, 4},       // the left magnet, turned to the top
        {QPointF(112, 25), b, 0},        // inside B as drawn, outside it unturned
        {QPointF(102, 5), nullptr, 0},   // inside B unturned, outside it as drawn
    };
    for (const Aim &aim : aims) {
        SCOPED_TRACE(aim.point.x());
        // Starts at a value no row expects, so a call that leaves it unwritten fails even where 0
        // is expected.
        int info = -1;
        EXPECT_EQ(line->connectionUnderPoint(aim.point, f.canvas->graphics(), &info, 1.0), aim.target);
        EXPECT_EQ(info, aim.targetInfo);
    }

    // The offset (5, 15) from the centre turns back to (15, -5), which in a 40 x 20 box is unit
    // (0.375, -0.25).
    const int added = b->createMagnetAtViewLocation(QPointF(125, 25));
    expectNear(b->canvasMagnetLocation(added), QPointF(125, 25));
    expectNear(b->canvasPointForUnitLocation(b->unitLocationForCanvasPoint(QPointF(118, 3))), QPointF(118, 3));
}
