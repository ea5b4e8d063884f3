/*
 * Checks the canvas model through its undo stack: edits that are to be taken back run inside
 * f.step, and the tests then undo and redo them and compare the model with its earlier state. Each
 * test builds its own fixture with a canvas, portfolio, undo manager and notification center, so
 * nothing carries over between tests. The lock test edits without steps, since it looks only at
 * isEditable().
 */
#include "support/CanvasFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <gtest/gtest.h>

using Fixture = CanvasFixture;

TEST(Model, InsertAndRemoveGraphicsUndoAndRedo)
{
    Fixture f;
    auto a = TestGraphic::make(QRectF(0, 0, 10, 10));
    auto b = TestGraphic::make(QRectF(20, 0, 10, 10));
    // Two graphics added in one step make one undo entry, so the two undos at the end go from one
    // graphic to two and then to none.
    f.step([&] { f.canvas->addGraphics({a, b}); });
    ASSERT_EQ(f.canvas->graphicCount(), 2);
    EXPECT_NE(a->uniqueID(), 0);
    EXPECT_NE(a->uniqueID(), b->uniqueID());
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(b->uniqueID()), b.get());

    f.step([&] { f.canvas->removeGraphic(a); });
    EXPECT_EQ(f.canvas->graphicCount(), 1);
    EXPECT_EQ(a->layer(), nullptr);

    ASSERT_TRUE(f.undo.undo());
    ASSERT_EQ(f.canvas->graphicCount(), 2);
    EXPECT_EQ(f.canvas->graphics().at(0), a); // back at its old index
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(a->uniqueID()), a.get());

    ASSERT_TRUE(f.undo.redo());
    EXPECT_EQ(f.canvas->graphicCount(), 1);
    ASSERT_TRUE(f.undo.undo());
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.canvas->graphicCount(), 0);
}

TEST(Model, SettersRegisterUndoAndPostOnce)
{
    Fixture f;
    auto g = TestGraphic::make();
    f.step([&] { f.canvas->addGraphic(g); });

    int changes = 0;
    auto token = f.center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification),
                                      &f.portfolio, [&](const Notification &) { ++changes; });
    f.step([&] { g->moveBy(QPointF(5, 7)); });
    EXPECT_EQ(g->bounds(), QRectF(5, 7, 10, 10));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Move"));

    f.step([&] { g->setRotation(30); });
    f.step([&] { g->setRotation(30); }); // same value: no change, no entry
    EXPECT_EQ(changes, 2);

    // Two undos are enough for the three steps, because the repeated rotation left no entry: the
    // first takes back the rotation, the second the move.
    f.undo.undo();
    EXPECT_EQ(g->rotation(), 0);
    f.undo.undo();
    EXPECT_EQ(g->bounds(), QRectF(0, 0, 10, 10));
    f.undo.redo();
    EXPECT_EQ(g->bounds(), QRectF(5, 7, 10, 10));
}

TEST(Model, EditableFollowsLocksOfGraphicLayerAndDocument)
{
    Fixture f;
    auto g = TestGraphic::make();
    f.canvas->addGraphic(g);
    EXPECT_TRUE(g->isEditable());
    g->setIsLocked(true);
    EXPECT_FALSE(g->isEditable());
    // Each lock is released before the next is set, so that every check has a single cause.
    g->setIsLocked(false);
    f.canvas->layers().front()->setLocked(true);
    EXPECT_FALSE(g->isEditable());
    f.canvas->layers().front()->setLocked(false);
    f.portfolio.setReadOnly(true);
    EXPECT_FALSE(g->isEditable());
}

TEST(Model, GroupsMoveMembersAndUndoAsOne)
{
    Fixture f;
    auto a = TestGraphic::make(QRectF(0, 0, 10, 10));
    auto b = TestGraphic::make(QRectF(30, 30, 10, 10));
    auto group = std::make_shared<Group>(GraphicList{a, b});
    f.step([&] { f.canvas->addGraphic(group); });
    // The group's bounds are the union of its members: (0, 0, 10, 10) and (30, 30, 10, 10)
    // together span 40 by 40.
    EXPECT_EQ(group->bounds(), QRectF(0, 0, 40, 40));
    EXPECT_EQ(a->layer(), group->layer());
    EXPECT_NE(f.canvas->getGraphicForUniqueID(b->uniqueID()), nullptr);
    // The two members and the group itself make three.
    EXPECT_EQ(f.canvas->allGraphics().size(), 3u);

    f.step([&] { group->moveBy(QPointF(10, 0)); });
    EXPECT_EQ(b->bounds(), QRectF(40, 30, 10, 10));
    EXPECT_EQ(group->bounds(), QRectF(10, 0, 40, 40));
    f.undo.undo();
    EXPECT_EQ(b->bounds(), QRectF(30, 30, 10, 10));
    EXPECT_EQ(group->bounds(), QRectF(0, 0, 40, 40));
}

TEST(Model, CanvasesLayersAndTitlesUndo)
{
    Fixture f;
    VTModel *second = nullptr;
    f.step([&] { second = f.portfolio.addModel(); });
    ASSERT_EQ(f.portfolio.models().size(), 2u);
    EXPECT_NE(second->sheetTitle(), f.canvas->sheetTitle());
    f.step([&] { second->setSheetTitle(QStringLiteral("Plan")); });
    f.step([&] { second->addLayerAtIndex(0); });
    EXPECT_EQ(second->layers().size(), 2u);
    EXPECT_FALSE(f.canvas->removeLayer(f.canvas->layers().front().get())); // never the last layer

    // Steps come back in reverse order: layer, title, canvas. The refused removal above must leave
    // no entry, or this undo would not reach the added layer. The pointer second is not used after
    // the last undo, which takes its canvas out of the portfolio.
    f.undo.undo();
    EXPECT_EQ(second->layers().size(), 1u);
    f.undo.undo();
    EXPECT_NE(second->sheetTitle(), QStringLiteral("Plan"));
    f.undo.undo();
    EXPECT_EQ(f.portfolio.models().size(), 1u);
    EXPECT_FALSE(f.portfolio.deleteModel(f.canvas)); // never the last canvas
}
