// Questions about a canvas's graphics: rectangles, artboards, likeness and glued lines.
#include "support/ModelFixture.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTManualGuide.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// a -> b -> c glued by lines ab and bc; d stands alone; e is a circle; f is locked.
struct LookupFixture : ModelFixture
{
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(0, 0, 20, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(100, 0, 20, 20));
    std::shared_ptr<ShapedGraphic> c = ShapedGraphic::make(QRectF(200, 0, 20, 20));
    std::shared_ptr<ShapedGraphic> d = ShapedGraphic::make(QRectF(0, 100, 20, 20));
    std::shared_ptr<ShapedGraphic> e = ShapedGraphic::make(QRectF(100, 100, 20, 20), QStringLiteral("Circle"));
    std::shared_ptr<ShapedGraphic> locked = ShapedGraphic::make(QRectF(200, 100, 20, 20));
    LineGraphicPtr ab = LineGraphic::make({QPointF(20, 10), QPointF(100, 10)});
    LineGraphicPtr bc = LineGraphic::make({QPointF(120, 10), QPointF(200, 10)});

    // The graphics join the canvas first and are glued and locked afterwards, all without undo, so
    // an undo in a test reaches only that test's own steps.
    LookupFixture()
    {
        VFWithoutUndo(&undo, [&] {
            canvas->addGraphics({a, b, c, d, e, locked, ab, bc});
            // A line runs from its tail to its head, so this one leads from a to b. That direction
            // decides below which shapes are ancestors and which are descendants.
            ab->setTail(VTConnection(a, 0));
            ab->setHead(VTConnection(b, 0));
            bc->setTail(VTConnection(b, 0));
            bc->setHead(VTConnection(c, 0));
            locked->setIsLocked(true);
        });
    }
};

// Both lists are taken by value, so sorting leaves the caller's order alone. Order is ignored, but
// a graphic listed twice still makes the lists differ.
bool sameMembers(GraphicList got, GraphicList expected)
{
    auto byAddress = [](const GraphicPtr &x, const GraphicPtr &y) { return x.get() < y.get(); };
    std::sort(got.begin(), got.end(), byAddress);
    std::sort(expected.begin(), expected.end(), byAddress);
    return got == expected;
}

// The option bits combine: 1 leaves out hidden graphics, 2 leaves out locked ones, and 0x80 asks
// for graphics wholly inside the rectangle where touching it would otherwise do.
TEST(CanvasLookups, GraphicsInRectFollowTheOptions)
{
    struct Row
    {
        const char *name;
        QRectF rect;
        int options;
        // The expected list is a function because its graphics exist only once the row has built
        // its own fixture.
        std::function<GraphicList(LookupFixture &)> expected;
    };
    // In the first row the rectangle ends at x 125, so ab, which ends at 100, is enclosed, while
    // bc runs on to 200 and is not. In the second, the corner of `locked` at (200, 100) lies
    // inside the rectangle, and bit 2 alone keeps it out.
    const std::vector<Row> rows {
        {"enclosed, editable", QRectF(-5, -5, 130, 130), 0x83, [](LookupFixture &f) { return GraphicList {f.a, f.b, f.d, f.e, f.ab}; }},
        {"touching, editable", QRectF(110, 5, 100, 100), 3,
         [](LookupFixture &f) { return GraphicList {f.b, f.c, f.e, f.bc}; }},
        {"touching, locked too", QRectF(195, 95, 10, 10), 1, [](LookupFixture &f) { return GraphicList {f.locked}; }},
        {"enclosed only", QRectF(195, 95, 10, 10), 0x81, [](LookupFixture &) { return GraphicList {}; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        LookupFixture f;
        GraphicList set;
        f.canvas->addGraphicsInRect(row.rect, row.options, set);
        EXPECT_TRUE(sameMembers(set, row.expected(f))) << set.size();
    }
    LookupFixture f;
    // The call adds to the set it is given and does not clear it, so a caller can gather several
    // rectangles in one set.
    GraphicList set {f.a};
    f.canvas->addGraphicsInRect(QRectF(-5, -5, 10, 10), 3, set);
    EXPECT_EQ(set.size(), 1u) << "a graphic already in the set is not added twice";
    VFWithoutUndo(&f.undo, [&] { f.d->setIsVisible(false); });
    set.clear();
    f.canvas->addGraphicsInRect(QRectF(-5, 95, 30, 30), 1, set);
    EXPECT_TRUE(set.empty()) << "hidden graphics are left out with option 1";
}

TEST(CanvasLookups, SimilarRelatedAncestorsAndDescendants)
{
    LookupFixture f;
    // The circle e is as large as a, yet the two are not alike: the shape counts here, not the
    // size. Being locked does not matter either.
    EXPECT_TRUE(sameMembers(f.canvas->similarGraphics({f.a}), {f.a, f.b, f.c, f.d, f.locked}));
    EXPECT_TRUE(sameMembers(f.canvas->similarGraphics({f.e}), {f.e}));
    EXPECT_TRUE(sameMembers(f.canvas->similarGraphics({f.ab}), {f.ab, f.bc}));
    // Related graphics are found along lines in both directions, from c back to a, and the lines
    // themselves are part of the result.
    EXPECT_TRUE(sameMembers(f.canvas->relatedGraphics({f.c}), {f.a, f.b, f.c, f.ab, f.bc}));
    EXPECT_TRUE(sameMembers(f.canvas->relatedGraphics({f.d}), {f.d}));
    // These two follow the lines one way only and return shapes without lines. The starting
    // graphic is left out unless a line leads back to it.
    EXPECT_TRUE(sameMembers(f.canvas->descendentGraphics({f.a}), {f.b, f.c}));
    EXPECT_TRUE(sameMembers(f.canvas->ancestorGraphics({f.c}), {f.a, f.b}));
    EXPECT_TRUE(f.canvas->ancestorGraphics({f.a}).empty());
    EXPECT_TRUE(sameMembers(f.canvas->connectedGraphics(), {f.a, f.b, f.c, f.ab, f.bc}));
    EXPECT_TRUE(sameMembers(VTModel::filterLockedGraphics({f.a, f.locked}), {f.a}));

    // A cycle ends the walk.
    auto ca = LineGraphic::make({QPointF(200, 10), QPointF(0, 10)});
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphic(ca);
        ca->setTail(VTConnection(f.c, 0));
        ca->setHead(VTConnection(f.a, 0));
    });
    // The new line closes the ring a, b, c, a. The walk has to stop at shapes it has already met
    // or it would never end, and a now counts among its own descendants.
    EXPECT_TRUE(sameMembers(f.canvas->descendentGraphics({f.a}), {f.a, f.b, f.c}));
}

TEST(CanvasLookups, ArtboardsHoldTheGraphicsCentredOnThem)
{
    LookupFixture f;
    std::shared_ptr<ShapedGraphic> board = ShapedGraphic::make(QRectF(-10, -10, 150, 50));
    VFWithoutUndo(&f.undo, [&] {
        VTLayer *boards = f.canvas->addLayerAtIndex(0);
        boards->setIsArtboardLayer(true);
        f.canvas->addGraphic(board, boards);
    });
    EXPECT_EQ(f.canvas->visibleArtboards(), GraphicList {board});
    // The centre decides. The board spans x -10 to 140, so ab with its centre at 60 belongs to it,
    // while bc begins inside at 120 but has its centre at 160 and does not.
    EXPECT_TRUE(sameMembers(f.canvas->graphicsInArtboard(*board, false), {f.a, f.b, f.ab}));
    // The flag decides about locked graphics: false leaves them out, true keeps them.
    VFWithoutUndo(&f.undo, [&] { f.a->setIsLocked(true); });
    EXPECT_TRUE(sameMembers(f.canvas->graphicsInArtboard(*board, false), {f.b, f.ab}));
    EXPECT_TRUE(sameMembers(f.canvas->graphicsInArtboard(*board, true), {f.a, f.b, f.ab}));
}

TEST(CanvasLookups, UniqueIDForAGraphicIsGivenOnceAndFindsItAgain)
{
    ModelFixture f;
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(graphic); });
    // Without its identifier the graphic is still on the canvas. The first request must give it a
    // new one and also enter it for lookup; the second must not hand out another.
    graphic->wipeUniqueID();
    const int id = f.canvas->getUniqueIDForGraphic(*graphic);
    EXPECT_GT(id, 0);
    EXPECT_EQ(f.canvas->getUniqueIDForGraphic(*graphic), id);
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(id), graphic.get());
}

// A member taken out of a group is found by its identifier no more, so a lookup after the undo
// steps that kept it have gone cannot reach a graphic that is gone; undone, it is found again.
TEST(CanvasLookups, AMemberTakenOutOfAGroupIsNoLongerFoundByIdentifier)
{
    ModelFixture f;
    auto kept = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    auto taken = ShapedGraphic::make(QRectF(10, 0, 5, 5));
    auto inner = ShapedGraphic::make(QRectF(20, 0, 5, 5));
    auto nested = std::make_shared<Group>(GraphicList {inner, ShapedGraphic::make(QRectF(30, 0, 5, 5))});
    auto group = std::make_shared<Group>(GraphicList {kept, taken, nested});
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(group); });
    // The identifiers are noted while the members are still in the group, because the lookups
    // below need them after the members have left.
    const int takenID = taken->uniqueID(), innerID = inner->uniqueID();
    ASSERT_GT(takenID, 0);
    ASSERT_EQ(f.canvas->getGraphicForUniqueID(innerID), inner.get());
    // The explicit grouping makes the change one step, so the single undo below brings back
    // `taken` and the nested group together.
    f.undo.beginUndoGrouping();
    group->setGraphics({kept});
    f.undo.endUndoGrouping();
    // The local pointers keep the removed graphics alive, so a null result shows that the lookup
    // forgot them, not that they were destroyed.
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(takenID), nullptr);
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(innerID), nullptr) << "the members of a group taken out go with it";
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(kept->uniqueID()), kept.get());
    f.undo.undo();
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(takenID), taken.get());
    EXPECT_EQ(f.canvas->getGraphicForUniqueID(innerID), inner.get());
}

} // namespace

namespace {

// A fixed canvas shows just its own 200 points, so 1900 is out of reach. The other two modes also
// take in the far shape, and 1900 lies between the canvas and that shape at 2000. 5000 is past
// both.
TEST(CanvasLookups, UnreachableGuidesLieOutsideAllTheCanvasAViewShows)
{
    struct Case
    {
        const char *name;
        VTCanvasSizingMode mode;
        double guideX;
        bool unreachable;
    };
    // A 200 × 100 canvas with one shape far to its right, at x 2000.
    const Case cases[] = {
        {"on a fixed canvas", VTCanvasSizingMode::Fixed, 150, false},
        {"right of a fixed canvas", VTCanvasSizingMode::Fixed, 1900, true},
        {"beside the far shape of an infinite canvas", VTCanvasSizingMode::Infinite, 1900, false},
        {"beyond every shape of an infinite canvas", VTCanvasSizingMode::Infinite, 5000, true},
        {"beside the far shape of an autosizing canvas", VTCanvasSizingMode::Autosizing, 1900, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        std::shared_ptr<VTManualGuide> guide, above;
        VFWithoutUndo(&f.undo, [&] {
            f.canvas->setCanvasSize(QSizeF(200, 100));
            f.canvas->setCanvasSizingMode(c.mode);
            f.canvas->addGraphic(ShapedGraphic::make(QRectF(2000, 20, 40, 40)));
            // Positions are measured from the canvas rectangle once size, mode and shape are set,
            // so the cases do not depend on where that rectangle starts.
            guide = f.canvas->addVerticalGuide(f.canvas->finiteCanvasRect().left() + c.guideX);
            above = f.canvas->addHorizontalGuide(f.canvas->finiteCanvasRect().top() - 3000);
        });
        const auto outside = f.canvas->unreachableGuides();
        // The guide far above is in the result for every case, so the guide in question has to be
        // searched for; an empty check would not tell.
        EXPECT_EQ(std::find(outside.begin(), outside.end(), guide) != outside.end(), c.unreachable);
        EXPECT_NE(std::find(outside.begin(), outside.end(), above), outside.end()) << "far above everything";
    }
}

TEST(CanvasLookups, AllGuidesListsTheVerticalGuidesFirst)
{
    ModelFixture f;
    EXPECT_TRUE(f.canvas->allGuides().empty());
    EXPECT_TRUE(f.canvas->unreachableGuides().empty());
    VTManualGuidePtr h1, v1, h2, v2;
    VFWithoutUndo(&f.undo, [&] {
        h1 = f.canvas->addHorizontalGuide(10);
        v1 = f.canvas->addVerticalGuide(40);
        h2 = f.canvas->addHorizontalGuide(5);
        v2 = f.canvas->addVerticalGuide(20);
    });
    // Within each direction the guides keep the order in which they were added, not their
    // position: 40 comes before 20, and 10 before 5.
    const std::vector<VTManualGuidePtr> expected{v1, v2, h1, h2};
    EXPECT_EQ(f.canvas->allGuides(), expected);
}

} // namespace
