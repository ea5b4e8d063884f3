// A multiple selection handled as one graphic: moving, resizing and turning reach every
// member, undo as one step, and clicks find the member hit.
#include "support/ModelFixture.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VirtualGroup.h>
#include <TavloShapes/Interaction/GraphicTracker.h>

#include <gtest/gtest.h>

namespace {

// The two squares together span (0, 0, 100, 50), the frame that the numbers in the tests below
// start from.
struct VirtualFixture : ModelFixture
{
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(0, 0, 20, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(80, 30, 20, 20));
    VirtualFixture()
    {
        // Adding them outside undo leaves the stack empty, so the undo checks see just the tests'
        // own steps.
        VFWithoutUndo(&undo, [&] { canvas->addGraphics({a, b}); });
    }
};

TEST(VirtualGroups, ManipulationsReachEveryMember)
{
    VirtualFixture f;
    auto group = VirtualGroup::make({f.a, f.b});
    EXPECT_TRUE(group->isVirtual());
    EXPECT_EQ(group->bounds(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(f.a->group(), nullptr) << "members stay where they are";

    f.step([&] { group->moveBy(QPointF(10, 5)); });
    EXPECT_EQ(f.b->bounds(), QRectF(90, 35, 20, 20));
    // The frame doubles about its corner (10, 5): b's offset of (80, 30) from that corner becomes
    // (160, 60), which puts it at (170, 65) with its size doubled too.
    f.step([&] { group->setBounds(QRectF(10, 5, 200, 100)); });
    EXPECT_EQ(f.a->bounds(), QRectF(10, 5, 40, 40));
    EXPECT_EQ(f.b->bounds(), QRectF(170, 65, 40, 40));
    // Angles are absolute, so the second call leads to 90 and not 120, and both calls fall into
    // one undo group.
    f.step([&] {
        group->setRotation(30); // as a rotation drag does, step by step
        group->setRotation(90);
    });
    EXPECT_EQ(f.a->rotation(), 90);
    EXPECT_NEAR(f.a->center().x(), 140, 1e-9); // (30, 25) turned a quarter about (110, 55)
    EXPECT_NEAR(f.a->center().y(), -25, 1e-9);
    EXPECT_EQ(group->firstLevelHitGraphic(f.b->center(), 0), f.b);
    EXPECT_EQ(group->firstLevelHitGraphic(QPointF(500, 500), 0), nullptr);
    // One undo for each of the three steps above.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.a->bounds(), QRectF(0, 0, 20, 20));
    EXPECT_EQ(f.a->rotation(), 0);
}

TEST(VirtualGroups, AHandleDragResizesTheWholeSelectionInOneStep)
{
    VirtualFixture f;
    auto group = VirtualGroup::make({f.a, f.b});
    auto tracker = group->beginTrackingKnob(VTKnob::knobWithNumber(5, VTKnob::Frame));
    ASSERT_TRUE(tracker);
    // The drag takes the frame's far corner from (100, 50) to (200, 100), doubling both sides
    // about (0, 0).
    TrackingEvent up;
    up.point = QPointF(200, 100);
    tracker->update(up);
    EXPECT_TRUE(tracker->end(up));
    EXPECT_EQ(f.b->bounds(), QRectF(160, 60, 40, 40));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.b->bounds(), QRectF(80, 30, 20, 20));
    // Nothing is left to undo, so the whole drag was a single entry.
    EXPECT_FALSE(f.undo.canUndo());

    VFWithoutUndo(&f.undo, [&] { f.b->setIsLocked(true); });
    EXPECT_FALSE(VirtualGroup::make({f.a, f.b})->beginTrackingKnob(VTKnob::knobWithNumber(5, VTKnob::Frame)))
        << "a locked member locks the selection's frame";
}

} // namespace
