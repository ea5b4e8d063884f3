// Copies made through a duplication context keep the links between the originals: lines glued
// to copied graphics (inside groups too), instances to their masters; canvases get a new identity.
#include "support/ModelFixture.h"

#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>

#include <gtest/gtest.h>

namespace {

// Copies are made both through a duplication context directly and through the canvas's duplicate
// command. The context can tell which copy belongs to which original, members of groups included,
// and that holds across several calls on the same context. The shared set-up is a line running
// from a graphic inside a group to a loose one, so its copy has to find one target within another
// copy. Further tests cover an instance copied without its master, and whole canvases.
struct GluedFixture : ModelFixture
{
    std::shared_ptr<ShapedGraphic> inside = ShapedGraphic::make(QRectF(0, 0, 20, 20));
    std::shared_ptr<ShapedGraphic> loose = ShapedGraphic::make(QRectF(200, 0, 20, 20));
    std::shared_ptr<Group> group;
    // The ends lie on the facing sides of the two graphics at mid height: x = 20 is the right side
    // of inside, x = 200 the left side of loose.
    LineGraphicPtr line = LineGraphic::make({QPointF(20, 10), QPointF(200, 10)});

    GluedFixture()
    {
        VFWithoutUndo(&undo, [&] {
            group = std::make_shared<Group>(GraphicList {inside, ShapedGraphic::make(QRectF(0, 40, 20, 20))});
            canvas->addGraphics({group, loose, line});
            line->setTail(VTConnection(inside));
            line->setHead(VTConnection(loose));
        });
    }
};

TEST(DuplicationContext, LinesStayGluedToTheCopiesEvenInsideGroups)
{
    GluedFixture f;
    DuplicationContext context(f.canvas, false);
    // The copies come back in the order of the originals, which the indexes below rely on: 0 is
    // the group, 1 the loose graphic, 2 the line.
    const GraphicList copies = context.duplicateGraphics({f.group, f.loose, f.line});
    ASSERT_EQ(copies.size(), 3u);
    const auto *lineCopy = dynamic_cast<const LineGraphic *>(copies[2].get());
    ASSERT_TRUE(lineCopy);
    // This graphic was not passed in itself but came along with its group, so the context is asked
    // for its copy.
    const GraphicPtr insideCopy = context.copyOf(f.inside.get());
    ASSERT_TRUE(insideCopy);
    EXPECT_NE(insideCopy, f.inside);
    EXPECT_EQ(insideCopy->group(), copies[0].get()) << "the member's copy is the one in the group's copy";
    EXPECT_EQ(lineCopy->tail().target(), insideCopy);
    EXPECT_EQ(lineCopy->head().target(), copies[1]);
}

TEST(DuplicationContext, CopiesMadeInLaterCallsKeepTheirLinks)
{
    GluedFixture f;
    DuplicationContext context(f.canvas, false);
    const GraphicList shapes = context.duplicateGraphics({f.group, f.loose});
    // The targets were copied in the call before, so the line's copy can find theirs only through
    // what the context remembers.
    const GraphicList lines = context.duplicateGraphics({f.line});
    const auto *lineCopy = static_cast<const LineGraphic *>(lines.front().get());
    EXPECT_EQ(lineCopy->head().target(), shapes[1]);
    EXPECT_EQ(lineCopy->tail().target(), context.copyOf(f.inside.get()));
}

TEST(DuplicationContext, DuplicateCommandGluesTheCopiesAndUndoes)
{
    GluedFixture f;
    VTSelection selection {&f.center};
    selection.setGraphModel(f.canvas);
    selection.selectGraphics({f.group, f.loose, f.line});
    GraphicList copies;
    // One step, so a single undo must remove all the copies: the canvas goes from 3 graphics to 6
    // and back to 3.
    f.step([&] { copies = f.canvas->duplicateSelection(selection, QPointF(10, 10)); });
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(f.canvas->graphics().size(), 6u);
    const LineGraphic *lineCopy = nullptr;
    // The line's copy is found by its type, so this test does not depend on the order of the
    // result.
    for (const GraphicPtr &copy : copies)
        if (auto *line = dynamic_cast<const LineGraphic *>(copy.get()))
            lineCopy = line;
    ASSERT_TRUE(lineCopy);
    ASSERT_TRUE(lineCopy->tail().target());
    EXPECT_NE(lineCopy->tail().target(), f.inside);
    // The target sits inside the copied group, yet must still report the canvas as its model.
    EXPECT_EQ(lineCopy->tail().target()->model(), f.canvas);
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.canvas->graphics().size(), 3u);
}

TEST(DuplicationContext, InstancesKeepTheirMasterAndPreviewCopiesPostNothing)
{
    ModelFixture f;
    auto master = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto instance = ShapedGraphic::make(QRectF(50, 50, 10, 10));
    VFWithoutUndo(&f.undo, [&] {
        f.portfolio.makeReferenceGraphicsModel()->addGraphic(master);
        f.canvas->addGraphic(instance);
        instance->setReferenceGraphic(master);
    });
    DuplicationContext context(f.canvas, false);
    // Set before copying, since it concerns the copies that the context goes on to make.
    context.setForPreviewGeneration(true);
    // The master is not among the originals, so the copy has to refer to the same master and not
    // to a duplicate.
    const GraphicPtr copy = context.duplicateGraphics({instance}).front();
    EXPECT_EQ(copy->referenceGraphic(), master);
    EXPECT_FALSE(copy->allowsNotifications());
}

TEST(DuplicationContext, CanvasCopiesGetANewIdentityAndOptionallyNoLayers)
{
    ModelFixture f;
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(ShapedGraphic::make(QRectF(0, 0, 10, 10))); });
    // With true the layers come along with their graphics; with false, further down, the copy is
    // an empty canvas of the same size.
    const VTModelPtr withLayers = DuplicationContext(f.canvas, true).duplicateModel(f.portfolio);
    ASSERT_TRUE(withLayers);
    EXPECT_NE(withLayers->UUID(), f.canvas->UUID());
    EXPECT_EQ(withLayers->graphics().size(), 1u);
    EXPECT_NE(withLayers->layers().front()->identifier(), f.canvas->layers().front()->identifier());
    const VTModelPtr bare = DuplicationContext(f.canvas, false).duplicateModel(f.portfolio);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->graphics().empty());
    // A canvas copied without its layers still has one of its own.
    EXPECT_EQ(bare->layers().size(), 1u);
    EXPECT_EQ(bare->canvasSize(), f.canvas->canvasSize());
}

} // namespace
