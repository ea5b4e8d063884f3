/*
 * Checks the canvas's spatial index by comparing its answers with a plain scan over the graphics,
 * and by small hand-placed cases. The random tests fill a canvas, query it so that the index is
 * built, change graphics through moves, edits, removals, insertions and undo, then query again; a
 * change the index failed to follow shows up as a differing answer. The hand-placed tests cover
 * groups, one-point nudges, visibility and very large bounds.
 */
#include "support/ShapeTestSupport.h"

#include <TavloShapes/Graphics/GraphicTranslation.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/SpatialIndex.h>

#include <gtest/gtest.h>

#include <random>

namespace {

/// What the index must answer, found by looking at every graphic.
GraphicList bruteForceIntersecting(const VTModel &canvas, const QRectF &rect)
{
    // The result keeps the canvas's order, and the lists are later compared element by element, so
    // the index has to return its matches in that order too.
    GraphicList result;
    for (const GraphicPtr &g : canvas.graphics())
        if (g->drawingBounds().intersects(rect))
            result.push_back(g);
    return result;
}

// Returns the first hit, which is the topmost one because the canvas lists its graphics from front
// to back.
GraphicPtr bruteForceTopmost(const VTModel &canvas, const QPointF &point, double padding)
{
    for (const GraphicPtr &g : canvas.graphics())
        if (g->isHitByPoint(point, padding, false))
            return g;
    return nullptr;
}

struct RandomCanvas : CanvasFixture
{
    // The fixed seed makes a failure repeatable. Each random value comes from this one sequence,
    // so adding or removing a draw changes the canvas and the queries that follow it.
    std::mt19937 random{20261221};
    // Holds on to graphics that have been removed from the canvas as well, so code that picks from
    // here checks layer() before editing.
    std::vector<GraphicPtr> placed;

    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
    // The distribution includes both its ends, hence count - 1; count must be at least 1.
    int index(size_t count) { return std::uniform_int_distribution<int>(0, int(count) - 1)(random); }

    GraphicPtr randomGraphic()
    {
        static const QStringList shapes = {"Rectangle", "Circle", "Diamond", "AdjustableStar"};
        SolidGraphicPaint paint;
        // Two graphics in three are filled, since index(3) gives 0, 1 or 2 and only 0 leaves the
        // shape hollow.
        paint.fills = index(3) != 0;
        paint.stroke.setWidthF(uniform(0, 6));
        paint.shadowBlur = uniform(0, 5);
        auto g = std::make_shared<PaintedShape>(QRectF(uniform(-500, 3000), uniform(-500, 3000), uniform(1, 300), uniform(1, 300)),
                                                paint, shapes[index(size_t(shapes.size()))]);
        // One graphic in four is rotated, so its bounds on the canvas no longer match the
        // rectangle it was made with.
        if (index(4) == 0)
            g->setRotation(uniform(0, 360));
        return g;
    }

    explicit RandomCanvas(int count)
    {
        VFWithoutUndo(&undo, [&] {
            // Adds a second layer, in front of the one the canvas starts with, so that index(2)
            // below can pick either.
            canvas->addLayerAtIndex(0);
            for (int i = 0; i < count; ++i) {
                GraphicPtr g = randomGraphic();
                canvas->addGraphic(g, canvas->layerAtIndex(index(2)));
                placed.push_back(g);
            }
        });
    }

    // An ASSERT that fails in here leaves only this helper; the calling test goes on with its next
    // step.
    void expectSameAnswers(int queries)
    {
        SpatialIndex &index = canvas->spatialIndex();
        for (int q = 0; q < queries; ++q) {
            // Queries start up to 100 points before the area where graphics are placed and up to
            // 200 points beyond it, so empty regions are asked about too.
            const QRectF rect(uniform(-600, 3200), uniform(-600, 3200), uniform(0.5, 400), uniform(0.5, 400));
            ASSERT_EQ(index.graphicsIntersecting(rect), bruteForceIntersecting(*canvas, rect)) << "query " << q;
            const QPointF point(uniform(-600, 3200), uniform(-600, 3200));
            const double padding = uniform(0, 5);
            ASSERT_EQ(index.topmostGraphicAtPoint(point, padding), bruteForceTopmost(*canvas, point, padding)) << "query " << q;
        }
        // Points on graphics, so that most point queries hit something.
        for (int q = 0; q < queries; ++q) {
            // The local variable named index hides the random helper, so the helper is called
            // through this. A picked graphic may be off the canvas by now; both sides are still
            // asked the same point.
            const QPointF point = placed[size_t(this->index(placed.size()))]->geometricBounds().center();
            ASSERT_EQ(index.topmostGraphicAtPoint(point, 1), bruteForceTopmost(*canvas, point, 1)) << "hit query " << q;
        }
    }
};

} // namespace

TEST(SpatialIndex, AnswersAsABruteForceScanDoes)
{
    RandomCanvas f(800);
    ASSERT_EQ(f.canvas->spatialIndex().count(), 800);
    f.expectSameAnswers(300);
}

TEST(SpatialIndex, FollowsMovesRemovalsAdditionsAndUndo)
{
    RandomCanvas f(600);
    f.expectSameAnswers(50); // builds the index before the changes

    for (int i = 0; i < 150; ++i) {
        GraphicPtr g = f.placed[size_t(f.index(f.placed.size()))];
        // An earlier round may have removed this graphic, and the edits below are meant for
        // graphics still on the canvas.
        if (!g->layer())
            continue;
        switch (f.index(4)) {
        case 0: f.step([&] { g->moveBy(QPointF(f.uniform(-400, 400), f.uniform(-400, 400))); }); break;
        // Up to 900 wide but at most 50 tall, so shapes can turn into long strips as well as
        // change place.
        case 1: f.step([&] { g->setBounds(QRectF(f.uniform(0, 2000), f.uniform(0, 2000), f.uniform(1, 900), f.uniform(1, 50))); }); break;
        case 2: f.step([&] { g->setRotation(f.uniform(0, 360)); }); break;
        case 3: f.step([&] { f.canvas->removeGraphic(g); }); break;
        }
    }
    f.expectSameAnswers(100);

    for (int i = 0; i < 30; ++i) {
        GraphicPtr g = f.randomGraphic();
        f.step([&] { f.canvas->insertGraphics({g}, f.index(20), f.canvas->layerAtIndex(f.index(2))); });
        f.placed.push_back(g);
    }
    // Changes the stacking order and perhaps the layer but not the bounds, so the index must
    // follow order as well as position.
    GraphicPtr front = f.placed[0];
    if (front->layer())
        f.step([&] { f.canvas->moveGraphic(front, 0, f.canvas->layerAtIndex(1)); });
    f.expectSameAnswers(100);

    // Sixty undos go back past the reordering and the 30 insertions and into the earlier edits.
    // The 30 redos after them replay only part of that, which leaves a state between the two.
    for (int i = 0; i < 60 && f.undo.canUndo(); ++i)
        f.undo.undo();
    f.expectSameAnswers(100);
    for (int i = 0; i < 30 && f.undo.canRedo(); ++i)
        f.undo.redo();
    f.expectSameAnswers(100);
}

// Runs of nudges between queries: of every graphic at once (the index reads the canvas again),
// and of a few, each changed many times before the next query (re-entered once each), then far
// across cells.
TEST(SpatialIndex, FollowsRunsOfNudgesOfManyGraphicsOrOfAFew)
{
    struct Case
    {
        const char *name;
        size_t moved; // of the placed graphics, the first ones
    };
    for (const Case c : {Case {"all of them", 600}, Case {"a few", 12}}) {
        SCOPED_TRACE(c.name);
        RandomCanvas f(600);
        f.expectSameAnswers(20); // builds the index before the nudges
        const GraphicList moved(f.placed.begin(), f.placed.begin() + std::ptrdiff_t(c.moved));
        for (int run = 0; run < 3; ++run) {
            // No query runs between the nudges, so the changes pile up. Ten of the thirty go left
            // and twenty go right, a net 10 points right, and run 1 also goes 30 down.
            for (int nudge = 0; nudge < 30; ++nudge)
                GraphicTranslation::moveGraphicsBy(moved, QPointF(nudge % 3 == 0 ? -1 : 1, run == 1 ? 1 : 0));
            GraphicTranslation::moveGraphicsBy(moved, QPointF(run == 2 ? -700 : 500, 300));
            f.expectSameAnswers(60);
        }
    }
}

TEST(SpatialIndex, GroupsMoveWithTheirMembersAndSilentChangesNeedInvalidation)
{
    CanvasFixture f;
    auto a = std::make_shared<PaintedShape>(QRectF(0, 0, 10, 10), plainPaint(true));
    auto b = std::make_shared<PaintedShape>(QRectF(20, 0, 10, 10), plainPaint(true));
    auto group = std::make_shared<Group>(GraphicList{a, b});
    f.canvas->addGraphic(group);
    SpatialIndex &index = f.canvas->spatialIndex();
    // The index answers with the top-level group, not with the member that lies under the
    // rectangle.
    EXPECT_EQ(index.graphicsIntersecting(QRectF(0, 0, 5, 5)), GraphicList{group});

    b->moveBy(QPointF(200, 0)); // a member moves: the group's bounds grow
    // The members now span x 0 to 10 and 220 to 230. The query at 200 lies in the gap between
    // them, so only the grown bounds of the group can match.
    EXPECT_EQ(index.graphicsIntersecting(QRectF(200, 0, 5, 5)), GraphicList{group});

    // With notifications paused the index is not told of the move, so it has to be invalidated by
    // hand before the next query.
    f.portfolio.pauseNotifications([&] { group->moveBy(QPointF(1000, 0)); });
    index.invalidateAll();
    EXPECT_TRUE(index.graphicsIntersecting(QRectF(0, 0, 5, 5)).empty());
    EXPECT_EQ(index.graphicsIntersecting(QRectF(1000, 0, 5, 5)), GraphicList{group});
}

TEST(SpatialIndex, ANudgedShapeIsFoundInTheStripItMovedIntoAndNotInTheOneItLeft)
{
    // Nudges by a point that stay within the cells the shape touches, and one across a cell's
    // edge; each strip is half a point wide, beside the shape's old edge.
    struct Case
    {
        const char *name;
        QPointF by;
        QRectF entered;
        QRectF left;
    };
    // For "right", the shape covers x 20 to 30 and then 21 to 31: the strip at 30.25 is entered
    // and the one at 20.25 is left. The last case starts with its right side on a multiple of the
    // cell size, so the same nudge reaches a new cell.
    const double edge = SpatialIndex::DefaultCellSize;
    const std::vector<Case> cases {
        {"right", {1, 0}, QRectF(30.25, 15, 0.5, 1), QRectF(20.25, 15, 0.5, 1)},
        {"left", {-1, 0}, QRectF(19.25, 15, 0.5, 1), QRectF(29.25, 15, 0.5, 1)},
        {"down", {0, 1}, QRectF(25, 20.25, 1, 0.5), QRectF(25, 10.25, 1, 0.5)},
        {"up", {0, -1}, QRectF(25, 9.25, 1, 0.5), QRectF(25, 19.25, 1, 0.5)},
        {"across a cell's edge", {1, 0}, QRectF(edge + 0.25, 15, 0.5, 1), QRectF(edge - 9.75, 15, 0.5, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture f;
        // The last case is recognised by its address, so the loop must use references and the cell
        // edge case must stay at the end of the list.
        const QPointF at = &c == &cases.back() ? QPointF(edge - 10, 10) : QPointF(20, 10);
        auto shape = std::make_shared<PaintedShape>(QRectF(at, QSizeF(10, 10)), plainPaint(true));
        f.canvas->addGraphic(shape);
        SpatialIndex &index = f.canvas->spatialIndex();
        // These queries run before the move, so the later ones test an update of an index already
        // in use.
        ASSERT_TRUE(index.graphicsIntersecting(c.entered).empty());
        ASSERT_EQ(index.graphicsIntersecting(c.left), GraphicList{shape});
        shape->moveBy(c.by);
        EXPECT_EQ(index.graphicsIntersecting(c.entered), GraphicList{shape});
        EXPECT_TRUE(index.graphicsIntersecting(c.left).empty());
    }
}

TEST(SpatialIndex, ModelHitTestingSkipsHiddenGraphicsAndLayers)
{
    CanvasFixture f;
    // Inserting at 0 pushes the canvas's first layer to index 1, behind the new one.
    VTLayer *top = f.canvas->addLayerAtIndex(0);
    VTLayer *bottom = f.canvas->layerAtIndex(1);
    auto upper = std::make_shared<PaintedShape>(QRectF(0, 0, 50, 50), plainPaint(true));
    auto lower = std::make_shared<PaintedShape>(QRectF(0, 0, 50, 50), plainPaint(true));
    auto hollow = std::make_shared<PaintedShape>(QRectF(0, 0, 50, 50), plainPaint(false));
    f.canvas->addGraphic(lower, bottom);
    f.canvas->addGraphic(upper, top);
    f.canvas->addGraphic(hollow, top);

    EXPECT_EQ(f.canvas->graphicAtPoint({25, 25}), hollow) << "front-most, interior counts without click-through";
    EXPECT_EQ(f.canvas->graphicAtPoint({25, 25}, 0, true), upper) << "click-through passes the hollow one";
    upper->setIsVisible(false);
    EXPECT_EQ(f.canvas->graphicAtPoint({25, 25}, 0, true), lower);
    top->setVisible(false);
    // Hiding the layer takes out the hollow shape too, so lower is found even without
    // click-through.
    EXPECT_EQ(f.canvas->graphicAtPoint({25, 25}), lower);
    EXPECT_EQ(f.canvas->graphicsInRect(QRectF(10, 10, 5, 5)), GraphicList{lower});
    EXPECT_EQ(f.canvas->graphicAtPoint({80, 80}), nullptr);
}

TEST(SpatialIndex, HugeAndBrokenBoundsStayFindable)
{
    CanvasFixture f;
    // Two billion points wide, so entering it in each cell it covers would be impractical.
    auto huge = std::make_shared<PaintedShape>(QRectF(-1e9, -1e9, 2e9, 2e9), plainPaint(true));
    auto small = std::make_shared<PaintedShape>(QRectF(10, 10, 5, 5), plainPaint(true));
    f.canvas->addGraphics({small, huge});
    EXPECT_EQ(f.canvas->spatialIndex().graphicsIntersecting(QRectF(0, 0, 100, 100)), (GraphicList{small, huge}));
    EXPECT_EQ(f.canvas->spatialIndex().graphicsIntersecting(QRectF(5e8, 5e8, 1, 1)), GraphicList{huge});
    EXPECT_EQ(f.canvas->graphicAtPoint({-9e8, 9e8}), huge);
    // Here the query rectangle itself is far larger than any graphic, and both must still be found
    // once each.
    EXPECT_EQ(f.canvas->spatialIndex().graphicsIntersecting(QRectF(-1e12, -1e12, 2e12, 2e12)).size(), 2u);
}
