// The smart-guide search and AlignHelper's arithmetic.
#include "support/ModelFixture.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Guides/VTGuideCache.h>
#include <TavloShapes/Layout/AlignHelper.h>

#include <Vanta/VFPreference.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two fixed shapes: left at x 0..40, right at x 200..240, both y 100..140; a mover 40 x 40.
struct GuideFixture : ModelFixture
{
    std::shared_ptr<ShapedGraphic> left = ShapedGraphic::make(QRectF(0, 100, 40, 40));
    std::shared_ptr<ShapedGraphic> right = ShapedGraphic::make(QRectF(200, 100, 40, 40));
    // The gap between left and right runs from x 40 to 200. A mover 40 wide leaves 120 of it, 60
    // on each side, so equal spacing puts its left edge at 100, a move of 10 from here.
    std::shared_ptr<ShapedGraphic> mover = ShapedGraphic::make(QRectF(90, 300, 40, 40));
    GuideFixture()
    {
        VFWithoutUndo(&undo, [&] {
            canvas->setCanvasSize(QSizeF(1000, 1000));
            canvas->addGraphics({left, right, mover});
            portfolio.setSmartGuidesEnabled(true);
            portfolio.setDistanceGuidesEnabled(true);
        });
    }
};

// Guides for x and for y each carry a delta on their own axis, so the sum is the whole correction.
// No guides give (0, 0), which leaves the proposed move as it is.
QPointF summed(const std::vector<VTGuidePtr> &guides)
{
    QPointF total;
    for (const VTGuidePtr &guide : guides)
        total += guide->delta();
    return total;
}

TEST(SmartGuides, CorrectionsPutTheMovingGraphicOnTheGuides)
{
    struct Row
    {
        const char *name;
        QPointF proposed;
        // 0 corrects both axes, 1 corrects y alone and 2 corrects x alone; the uncorrected axis
        // keeps its proposed value.
        int axisConstraint;
        QPointF corrected; // the move after adding every guide's delta
        size_t guides;
    };
    // The mover starts at (90, 300); top 100 is the neighbours' top.
    const std::vector<Row> rows {
        {"tops and equal spacing", QPointF(8, -198), 0, QPointF(10, -200), 2}, // x 100..140 between the two
        {"nothing near", QPointF(300, 100), 0, QPointF(300, 100), 0},
        {"left edges", QPointF(-88, 0), 0, QPointF(-90, 0), 1},
        {"vertical move only", QPointF(-88, -198), 1, QPointF(-88, -200), 1},
        {"horizontal move only", QPointF(-88, -198), 2, QPointF(-90, -198), 1},
    };
    // In the first row the move (8, -198) brings the mover to (98, 102). Equal spacing wants x 100
    // and the tops want y 100, so the deltas are (2, 0) and (0, -2) and the corrected move is (10,
    // -200). In the third row the left edge lands at 2, and the delta of -2 puts it on left's edge
    // at 0.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GuideFixture f;
        VTGuideCache cache({f.left, f.right}, f.canvas);
        cache.setAxisConstraint(row.axisConstraint);
        const std::vector<VTGuidePtr> guides = cache.guidesWithDelta(row.proposed, *f.mover, 4.0);
        EXPECT_EQ(guides.size(), row.guides);
        const QPointF corrected = row.proposed + summed(guides);
        EXPECT_NEAR(corrected.x(), row.corrected.x(), 1e-9);
        EXPECT_NEAR(corrected.y(), row.corrected.y(), 1e-9);
        for (const VTGuidePtr &guide : guides) {
            // Each guide alone puts the graphic on it: its delta is all of that axis's correction.
            const QPointF alone = row.proposed + guide->delta();
            EXPECT_TRUE(std::abs(alone.x() - corrected.x()) < 1e-9 || std::abs(alone.y() - corrected.y()) < 1e-9);
        }
    }
}

TEST(SmartGuides, EqualSpacingIsAMeasurementGuideBetweenTheNeighbours)
{
    GuideFixture f;
    VTGuideCache cache({f.left, f.right}, f.canvas);
    // Tops 3 points off (no y guide within 2), x off centre by 3.
    const auto guides = cache.guidesWithDelta(QPointF(13, -197), *f.mover, 4.0);
    // The search may return other guides too, so the measurement guide is picked by its kind; that
    // check is also what makes the static_cast below valid.
    const auto measured = std::find_if(guides.begin(), guides.end(),
                                       [](const VTGuidePtr &g) { return g->kind() == VTGuide::Kind::Measurement; });
    ASSERT_NE(measured, guides.end());
    auto *measurement = static_cast<VTMeasurementGuide *>(measured->get());
    // The distance is the gap after the correction, not at the proposed place: (160 - 40) / 2 =
    // 60, though the move of 13 leaves 63 on the left and 57 on the right.
    EXPECT_DOUBLE_EQ(measurement->distance(), 60.0);
    EXPECT_EQ(measurement->sourceGraphics(), (GraphicList {f.left, f.right}));
    EXPECT_EQ(measurement->targetGraphic(), f.mover);
}

TEST(SmartGuides, ZeroMovesListWhatTheGraphicTouchesAndSwitchesAreHonoured)
{
    GuideFixture f;
    VFWithoutUndo(&f.undo, [&] { f.mover->setBounds(QRectF(0, 300, 40, 40)); }); // left edge on left's
    {
        VTGuideCache cache({f.left, f.right}, f.canvas);
        const auto touching = cache.guidesWithDelta(QPointF(), *f.mover, 0.5);
        // The left edges, centres and right edges all line up with left's, yet a single guide
        // stands for the axis. It is listed although its delta is zero, so a caller can show what
        // the graphic already touches.
        ASSERT_EQ(touching.size(), 1u);
        EXPECT_EQ(touching[0]->delta(), QPointF());
        cache.setReverseModifier(true);
        EXPECT_TRUE(cache.guidesWithDelta(QPointF(), *f.mover, 0.5).empty()) << "Command turns smart guides off";
    }
    // The settings change before the next cache is made, so the result does not depend on when a
    // cache reads them.
    VFWithoutUndo(&f.undo, [&] {
        f.portfolio.setSmartGuidesEnabled(false);
        f.portfolio.setShowGuides(true);
        f.canvas->addVerticalGuide(502);
    });
    VTGuideCache manual({f.left, f.right}, f.canvas);
    EXPECT_TRUE(manual.guidesWithDelta(QPointF(), *f.mover, 0.5).empty());
    // The mover's left edge is at 0 now, so the move takes it to 500, and the manual guide at 502
    // is 2 away.
    EXPECT_EQ(summed(manual.guidesWithDelta(QPointF(500, 0), *f.mover, 4.0)), QPointF(2, 0)) << "manual guides still snap";
    auto line = LineGraphic::make({QPointF(0, 0), QPointF(10, 0)});
    EXPECT_TRUE(manual.guidesWithDelta(QPointF(), *line, 100).empty()) << "lines take no guides";
}

TEST(SmartGuides, AbutmentAndCanvasGuides)
{
    GuideFixture f;
    VTGuideCache cache({f.left, f.right}, f.canvas);
    // The frame's left edge at 43 is 3 from left's right edge at 40, and its y range 110..130
    // overlaps left's 100..140. The same x at y 500 has no such overlap and finds nothing.
    const VTGuidePtr abut = cache.findXAbutmentForProposedFrame(QRectF(43, 110, 20, 20), 4.0);
    ASSERT_TRUE(abut);
    EXPECT_EQ(abut->delta(), QPointF(-3, 0));
    EXPECT_FALSE(cache.findXAbutmentForProposedFrame(QRectF(43, 500, 20, 20), 4.0)) << "not side by side";
    // Top 142 against left's bottom at 140 gives -2; the x ranges 10..30 and 0..40 overlap.
    EXPECT_EQ(cache.findYAbutmentForProposedFrame(QRectF(10, 142, 20, 20), 4.0)->delta(), QPointF(0, -2));
    // The frame spans x 478..518, so its centre is at 498 and needs 2 more. With an extent ending
    // at 400 the same frame finds no guide.
    const VTGuidePtr middle = cache.findCanvasGuideForProposedFrame(QRectF(478, 0, 40, 40), true, 0, 1000, 4.0);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->delta(), QPointF(2, 0)); // the canvas's centre, 500
    EXPECT_FALSE(cache.findCanvasGuideForProposedFrame(QRectF(478, 0, 40, 40), true, 0, 400, 4.0));
    // 6.5 is 1.5 from 5 and 2.5 from 9. The answer is a pointer so that an empty list can give
    // null.
    EXPECT_EQ(*VTPositionGuide::nearestGuideInArray({1, 5, 9}, 6.5), 5.0);
    EXPECT_EQ(VTPositionGuide::nearestGuideInArray({}, 6.5), nullptr);
}

struct AlignCase
{
    const char *name;
    bool row;
    // 0, 1 and 2 line up the near edges, the middles and the far edges across the row or column;
    // -1 leaves that axis alone.
    int alignment;
    VTSpacingType spacing;
    AlignHelperBehavior behavior;
    std::vector<QRectF> expected; // a, b, c
};

// The selection spans x 0..130 and y 0..50. Bottoms at 50 give tops 40, 30 and 20; the canvas's
// middle at y 150 gives 145, 140 and 135. Even spacing shares out 130 - 60 = 70 as two gaps of 35,
// so b starts at 20 + 35 = 55. The offset of 36 puts b at 56 and c at 66 + 36 = 102.
TEST(AlignHelperArithmetic, RowsAndColumnsAgainstEachReference)
{
    // a (0,0 20x10), b (50,30 10x20), c (100,5 30x30); canvas 400 x 300; row spacing 36.
    const std::vector<AlignCase> rows {
        {"tops to the first", true, 0, VTSpacingType::None, AlignHelperBehavior::FirstObject,
         {QRectF(0, 0, 20, 10), QRectF(50, 0, 10, 20), QRectF(100, 0, 30, 30)}},
        {"bottoms to the selection", true, 2, VTSpacingType::None, AlignHelperBehavior::SelectionBounds,
         {QRectF(0, 40, 20, 10), QRectF(50, 30, 10, 20), QRectF(100, 20, 30, 30)}},
        {"middles to the canvas", true, 1, VTSpacingType::None, AlignHelperBehavior::Canvas,
         {QRectF(0, 145, 20, 10), QRectF(50, 140, 10, 20), QRectF(100, 135, 30, 30)}},
        {"spread evenly", true, -1, VTSpacingType::Even, AlignHelperBehavior::SelectionBounds,
         {QRectF(0, 0, 20, 10), QRectF(55, 30, 10, 20), QRectF(100, 5, 30, 30)}},
        {"offset by the canvas spacing", true, -1, VTSpacingType::Offset, AlignHelperBehavior::SelectionBounds,
         {QRectF(0, 0, 20, 10), QRectF(56, 30, 10, 20), QRectF(102, 5, 30, 30)}},
        {"left edges in a column", false, 0, VTSpacingType::None, AlignHelperBehavior::SelectionBounds,
         {QRectF(0, 0, 20, 10), QRectF(0, 30, 10, 20), QRectF(0, 5, 30, 30)}},
    };
    // The reference is chosen by a preference and not by an argument of makeRow or makeColumn, so
    // its value is kept here and put back after the loop.
    VFPreference *preference = AlignHelper::alignBehaviorPreference();
    const int saved = preference->enumeratedValue();
    for (const AlignCase &row : rows) {
        SCOPED_TRACE(row.name);
        ModelFixture f;
        auto a = ShapedGraphic::make(QRectF(0, 0, 20, 10));
        auto b = ShapedGraphic::make(QRectF(50, 30, 10, 20));
        auto c = ShapedGraphic::make(QRectF(100, 5, 30, 30));
        VFWithoutUndo(&f.undo, [&] {
            f.canvas->setCanvasSize(QSizeF(400, 300));
            f.canvas->addGraphics({a, b, c});
        });
        ASSERT_TRUE(preference->setEnumeratedValue(int(row.behavior)));
        const bool moved = row.row ? AlignHelper::alignHelper().makeRow(row.alignment, row.spacing, {a, b, c}, *f.canvas)
                                   : AlignHelper::alignHelper().makeColumn(row.alignment, row.spacing, {a, b, c}, *f.canvas);
        EXPECT_TRUE(moved);
        EXPECT_EQ(a->bounds(), row.expected[0]);
        EXPECT_EQ(b->bounds(), row.expected[1]);
        EXPECT_EQ(c->bounds(), row.expected[2]);
        ASSERT_TRUE(f.undo.undo()) << "one step";
        EXPECT_EQ(b->bounds(), QRectF(50, 30, 10, 20));
    }
    preference->setEnumeratedValue(saved);
}

TEST(AlignHelperArithmetic, OnlyFreeGraphicsAreAlignable)
{
    ModelFixture f;
    auto a = ShapedGraphic::make(QRectF(0, 0, 20, 10));
    auto locked = ShapedGraphic::make(QRectF(50, 30, 10, 20));
    auto glued = LineGraphic::make({QPointF(0, 0), QPointF(50, 30)});
    auto loose = LineGraphic::make({QPointF(0, 100), QPointF(50, 130)});
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({a, locked, glued, loose});
        locked->setIsLocked(true);
        glued->setTail(VTConnection(a, 0));
    });
    // The locked shape and the line glued to a drop out, and a, listed twice, counts once.
    EXPECT_EQ(AlignHelper::alignHelper().alignableGraphics({a, locked, glued, loose, a}), (GraphicList {a, loose}));
    EXPECT_FALSE(AlignHelper::alignHelper().makeRow(0, VTSpacingType::None, {a, locked}, *f.canvas))
        << "one alignable graphic has nothing to line up with";
    // The set-up ran without undo, so a step here could come only from the refused makeRow.
    EXPECT_FALSE(f.undo.canUndo());
}

} // namespace
