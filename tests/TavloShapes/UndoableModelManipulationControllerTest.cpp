/*
 * Checks that model changes between a begin and an end become one named undo step, and that
 * changes which cancel out or are cancelled leave none. The static begin and end calls share state
 * between them, while a local controller object is finished with commit or cancel.
 */
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Undo/UndoableModelManipulationController.h>

#include <gtest/gtest.h>

TEST(UndoableModelManipulationController, ManyStepsUndoAsOne)
{
    ModelFixture f;
    auto a = TestGraphic::make(QRectF(0, 0, 10, 10)), b = TestGraphic::make(QRectF(20, 0, 10, 10));
    auto c = TestGraphic::make(QRectF(50, 50, 10, 10));
    auto group = std::make_shared<Group>(GraphicList{a, b});
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({group, c}); });
    const GraphicList moved{group, c};

    // The step restores the state found at this call, so it has to come before the first change. b
    // is covered only through its group, yet its own resize below is undone as well.
    UndoableModelManipulationController::beginChangeType(0, moved);
    for (int i = 0; i < 5; ++i) {
        group->moveBy(QPointF(1, 2));
        c->setRotation(10.0 * i);
    }
    b->setBounds(QRectF(25, 2, 20, 20));
    EXPECT_FALSE(f.undo.canUndo()); // the steps registered nothing
    EXPECT_TRUE(UndoableModelManipulationController::endChangeWithAppropriateUndoManager(moved, "Drag"));
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Drag"));
    const QRectF aMoved = a->bounds(), bMoved = b->bounds();
    // Five moves of (1, 2) bring a from (0, 0) to (5, 10).
    EXPECT_EQ(aMoved, QRectF(5, 10, 10, 10));

    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(a->bounds(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(b->bounds(), QRectF(20, 0, 10, 10));
    EXPECT_EQ(group->bounds(), QRectF(0, 0, 30, 10));
    EXPECT_EQ(c->rotation(), 0.0);
    EXPECT_FALSE(f.undo.canUndo());
    ASSERT_TRUE(f.undo.redo());
    EXPECT_EQ(a->bounds(), aMoved);
    EXPECT_EQ(b->bounds(), bMoved);
    EXPECT_EQ(c->rotation(), 40.0);
}

TEST(UndoableModelManipulationController, NoMoveAndCancelRegisterNothing)
{
    ModelFixture f;
    auto a = TestGraphic::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(a); });
    {
        UndoableModelManipulationController controller({a});
        a->moveBy(QPointF(5, 5));
        a->moveBy(QPointF(-5, -5));
        // The two moves add up to nothing, so there is no difference from the start and commit
        // returns false.
        EXPECT_FALSE(controller.commit());
    }
    {
        UndoableModelManipulationController controller({a});
        a->moveBy(QPointF(5, 5));
        controller.cancel();
    }
    EXPECT_EQ(a->bounds(), QRectF(0, 0, 10, 10));
    EXPECT_FALSE(f.undo.canUndo());
    EXPECT_TRUE(f.undo.isUndoRegistrationEnabled());
    // No begin came before this call, so there is no change to end.
    EXPECT_FALSE(UndoableModelManipulationController::endChangeWithAppropriateUndoManager({a}));
}
