/*
 * Runs automatic layout on small graphs of test shapes and checks where the shapes end up, what
 * can be undone and what a failed run leaves behind. A test puts shapes, lines and a LayoutInfo on
 * a canvas without undo, fetches the manager that belongs to that canvas, and lays out either at
 * once with layoutGraphicsNow or through the event loop with layoutGraphics. Settings have to be
 * in place before the run, since they choose the engine and the ranks. The tests at the end leave
 * the engines aside and check the outline built from the lines and the values LayoutInfo stores.
 */
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"
#include "support/TestLine.h"

#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/ModelErrors.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

namespace {

// Builds the application object on first use and returns the same one afterwards. QCoreApplication
// keeps referring to argc and argv, so both are static and must live as long as it does. Nothing
// deletes it, so it stays until the process ends.
QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "LayoutManagerTest";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    return app;
}

// Four shapes piled on one spot and three lines a->b, a->c, b->d.
struct GraphFixture : ModelFixture
{
    // Index 0 is a, 1 is b, 2 is c and 3 is d; the tests rely on this order.
    std::vector<std::shared_ptr<TestGraphic>> shapes;
    std::vector<std::shared_ptr<TestLine>> lines;

    GraphFixture()
    {
        TestLine::install();
        for (int i = 0; i < 4; ++i)
            shapes.push_back(TestGraphic::make(QRectF(100, 100, 40 + 10 * i, 30)));
        lines = {TestLine::make(shapes[0], shapes[1]), TestLine::make(shapes[0], shapes[2]),
                 TestLine::make(shapes[1], shapes[3])};
        GraphicList all(shapes.begin(), shapes.end());
        all.insert(all.end(), lines.begin(), lines.end());
        // The setup stays out of the undo history, so a test starts with nothing to undo, and
        // undoing a layout leads back to this state.
        VFWithoutUndo(&undo, [&] {
            canvas->addGraphics(all);
            canvas->setLayoutInfo(LayoutInfo::make());
        });
    }

    // The centres come in the order of shapes, so two snapshots can be compared entry by entry.
    std::vector<QPointF> centers() const
    {
        std::vector<QPointF> result;
        for (const auto &s : shapes)
            result.push_back(s->center());
        return result;
    }

    // Looks at each pair once and calls two centres equal when their horizontal and vertical
    // distances add up to less than 1: offsets of 0.4 and 0.5 give 0.9 and fail, 0.6 and 0.5 give
    // 1.1 and pass.
    bool allDistinct() const
    {
        const auto c = centers();
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 1; j < c.size(); ++j)
                if ((c[i] - c[j]).manhattanLength() < 1.0)
                    return false;
        return true;
    }
};

} // namespace

TEST(LayoutManager, EveryEngineMovesShapesAsOneUndoableStep)
{
    struct Case
    {
        const char *name;
        int layoutType;
        QString engine;
    };
    // The "spring" case uses a name LayoutInfo does not know and expects it to read back as dot.
    // The "rows" case changes the layout type instead, and its lines are not checked for routes
    // below.
    const std::vector<Case> cases = {
        {"hierarchical", 1, "dot"},  {"force", 1, "neato"},           {"circular", 1, "circo"},
        {"radial", 1, "twopi"},      {"force-directed placement", 1, "fdp"}, {"unknown engine as dot", 1, "spring"},
        {"rows", 0, "dot"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GraphFixture f;
        VFWithoutUndo(&f.undo, [&] {
            f.canvas->layoutInfo()->setLayoutType(c.layoutType);
            f.canvas->layoutInfo()->setLayoutEngine(c.engine);
        });
        EXPECT_EQ(f.canvas->layoutInfo()->layoutEngine(), c.engine == u"spring" ? QStringLiteral("dot") : c.engine);
        const auto before = f.centers();
        LayoutManager *manager = LayoutManager::layoutManagerForModel(f.canvas);
        ASSERT_NE(manager, nullptr);
        // The manager is kept per canvas: a second lookup must find the same object, because state
        // such as the runner's helper path lives in it.
        EXPECT_EQ(manager, LayoutManager::layoutManagerForModel(f.canvas));
        // Drops the notifications caused by the setup, so the 2 expected below counts the layout
        // alone.
        f.resetCounts();
        Error error;
        ASSERT_TRUE(manager->layoutGraphicsNow(f.canvas->graphics(), true, &error)) << error.toString().toStdString();
        EXPECT_TRUE(f.allDistinct());
        const auto after = f.centers();
        EXPECT_EQ(f.counts.value(ModelNotifications::VTModelLayoutStatusChangeNotification), 2);
        EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Automatic Layout"));
        for (const auto &s : f.shapes) {
            EXPECT_GE(s->bounds().left(), 0.0);
            EXPECT_GE(s->bounds().top(), 0.0);
        }
        if (c.layoutType == 1) {
            for (const auto &line : f.lines)
                EXPECT_GE(line->route.size(), 2);
        }

        // One undo has to bring back all centres together and one redo has to restore the result.
        // If each shape had its own step, a single undo would leave the others where the layout
        // put them.
        ASSERT_TRUE(f.undo.undo());
        EXPECT_EQ(f.centers(), before);
        ASSERT_TRUE(f.undo.redo());
        EXPECT_EQ(f.centers(), after);
        EXPECT_FALSE(f.undo.canRedo());
    }
}

// Lines hold their ends weakly; lock() succeeds here because the fixture's shapes vector keeps the
// shapes alive.
TEST(LayoutManager, HierarchicalLayoutFollowsTheLinesAndRanks)
{
    GraphFixture f;
    LayoutManager *manager = LayoutManager::layoutManagerForModel(f.canvas);
    Error error;
    ASSERT_TRUE(manager->layoutGraphicsNow(f.canvas->graphics(), false, &error));
    // Top to bottom: every line's head sits below its tail.
    for (const auto &line : f.lines)
        EXPECT_LT(line->tail.lock()->center().y(), line->head.lock()->center().y());

    // The leaf asked for the first rank goes above the root.
    VFWithoutUndo(&f.undo, [&] { f.canvas->layoutInfo()->makeGraphicsMinRank({f.shapes[3].get()}); });
    EXPECT_EQ(f.canvas->layoutInfo()->rankForGraphic(*f.shapes[3]), LayoutRankSetting::Min);
    ASSERT_TRUE(manager->layoutGraphicsNow(f.canvas->graphics(), false, &error));
    // Equal heights pass too, since d may share the first rank with a. Without the setting, d is
    // at the end of a->b->d and lies below both.
    EXPECT_LE(f.shapes[3]->center().y(), f.shapes[0]->center().y());
}

// The lines form the chain outside -> first -> second -> third member, so one of them crosses the
// subgraph's border. All four shapes start on the same rectangle, so any difference in height
// comes from the layout.
TEST(LayoutManager, SubgraphMembersAreLaidOutInsideTheirSubgraph)
{
    ModelFixture f;
    TestLine::install();
    std::vector<std::shared_ptr<TestGraphic>> members;
    for (int i = 0; i < 3; ++i)
        members.push_back(TestGraphic::make(QRectF(100, 100, 40, 30)));
    auto outside = TestGraphic::make(QRectF(100, 100, 40, 30));
    const GraphicList inner(members.begin(), members.end());
    // Starts as a 10 by 10 square at the origin, away from the members at 100, 100, so it can
    // contain them at the end only after being refitted.
    auto background = TestGraphic::make(QRectF(0, 0, 10, 10));
    auto subgraph = Subgraph::groupGraphics(inner, background);
    ASSERT_TRUE(subgraph);
    const GraphicList lines = {TestLine::make(members[0], members[1]), TestLine::make(members[1], members[2]),
                               TestLine::make(outside, members[0])};
    VFWithoutUndo(&f.undo, [&] {
        // The members reach the canvas inside the subgraph and are not added by themselves. The
        // lines follow once the shapes they connect are there.
        f.canvas->addGraphics({subgraph, outside});
        f.canvas->addGraphics(lines);
        f.canvas->setLayoutInfo(LayoutInfo::make());
    });
    LayoutManager *manager = LayoutManager::layoutManagerForModel(f.canvas);
    Error error;
    ASSERT_TRUE(manager->layoutGraphicsNow(f.canvas->graphics(), false, &error)) << error.toString().toStdString();
    EXPECT_LT(members[0]->center().y(), members[1]->center().y());
    EXPECT_LT(members[1]->center().y(), members[2]->center().y());
    // The line across the border still counts for the ranks, although its two ends sit in
    // different containers.
    EXPECT_LT(outside->center().y(), members[0]->center().y());
    for (const auto &member : members)
        EXPECT_TRUE(background->bounds().contains(member->bounds())) << "the background follows its members";
    EXPECT_FALSE(background->bounds().contains(outside->bounds()));
}

TEST(LayoutManager, AdjustedRequestsSizeNodesAndFrameClustersByTheEngine)
{
    ModelFixture f;
    TestLine::install();
    auto a = TestGraphic::make(QRectF(100, 100, 40, 30));
    auto b = TestGraphic::make(QRectF(100, 100, 40, 30));
    auto labelled = TestGraphic::make(QRectF(100, 100, 40, 30));
    auto background = TestGraphic::make(QRectF(0, 0, 10, 10));
    auto subgraph = Subgraph::groupGraphics({a, b}, background);
    ASSERT_TRUE(subgraph);
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({subgraph, labelled});
        f.canvas->addGraphics({TestLine::make(a, b), TestLine::make(labelled, a)});
        f.canvas->setLayoutInfo(LayoutInfo::make());
    });
    // Nodes and clusters carry the UID of their graphic as decimal text. The callback below
    // compares against these strings to find its node and its cluster.
    const QString labelledID = QString::number(labelled->getUID());
    const QString clusterID = QString::number(subgraph->getUID());
    LayoutManager *manager = LayoutManager::layoutManagerForModel(f.canvas);
    Error error;
    // The callback gets the graph by reference before the engine runs, so what it changes here
    // shapes the result.
    ASSERT_TRUE(manager->layoutGraphicsNow(f.canvas->graphics(), false, &error, [&](LayoutGraph &graph) {
        for (LayoutNode &node : graph.nodes) {
            if (node.id == labelledID) {
                // With this flag the engine works out the size from the label and the box shape,
                // and that size is written back to the graphic.
                node.sizedByEngine = true;
                node.attributes = {{"label", "a label far wider than forty points"}, {"shape", "box"}};
            }
        }
        for (LayoutCluster &cluster : graph.clusters) {
            if (cluster.id == clusterID) {
                // The frame the engine draws around the cluster, title included, becomes the
                // bounds of the background.
                cluster.framedByEngine = true;
                cluster.attributes = {{"label", "Title"}};
            }
        }
    })) << error.toString().toStdString();
    EXPECT_GT(labelled->bounds().width(), 150.0) << "the engine's size is applied";
    EXPECT_DOUBLE_EQ(a->bounds().width(), 40.0) << "other nodes keep theirs";
    // The engine's frame holds the members and the room for the title above them; the line
    // to the outside shape (a member of the canvas, not of the subgraph) does not widen it.
    EXPECT_TRUE(background->bounds().contains(a->bounds()));
    EXPECT_TRUE(background->bounds().contains(b->bounds()));
    // The line a->b puts a above b, so the gap from the frame's top to a is the room kept for the
    // title.
    EXPECT_GT(a->bounds().top() - background->bounds().top(), 12.0);
    EXPECT_FALSE(background->bounds().intersects(labelled->bounds()));
}

TEST(LayoutManager, ImportsLayOutWithoutUndoAndFailuresMoveNothing)
{
    GraphFixture f;
    LayoutManager *manager = LayoutManager::layoutManagerForModel(f.canvas);
    Error error;
    // The layout respects the surrounding VFWithoutUndo and records no step of its own.
    // ASSERT_TRUE returns from the lambda only, so the checks after it run even if the layout
    // fails.
    VFWithoutUndo(&f.undo, [&] { ASSERT_TRUE(manager->layoutGraphicsNow(f.canvas->graphics(), true, &error)); });
    EXPECT_FALSE(f.undo.canUndo());
    EXPECT_TRUE(f.allDistinct());

    const auto before = f.centers();
    // A helper that does not exist makes the run fail. The error must carry this library's domain,
    // and neither positions nor undo history may change.
    manager->runner().setHelperPath(QStringLiteral("/nonexistent/helper"));
    EXPECT_FALSE(manager->layoutGraphicsNow(f.canvas->graphics(), true, &error));
    EXPECT_EQ(error.domain(), TavloShapesErrors::Domain);
    EXPECT_EQ(f.centers(), before);
    EXPECT_FALSE(f.undo.canUndo());
    // Takes the broken path away, so that the next refusal is caused by the graphics and not by
    // the helper.
    manager->runner().setHelperPath({});

    // Graphics that are not on the canvas cannot be told apart: refused, nothing moves.
    auto stray = TestGraphic::make(), other = TestGraphic::make();
    EXPECT_FALSE(manager->layoutGraphicsNow({stray, other}, true, &error));
    EXPECT_EQ(error.code(), TavloShapesErrors::LayoutGraphInvalid);
    EXPECT_EQ(stray->bounds(), other->bounds());
}

TEST(LayoutManager, AsyncLayoutAppliesOnceAndStopMovesNothing)
{
    // QEventLoop and the timer below need an application object, so it has to exist before they
    // are used.
    application();
    GraphFixture f;
    LayoutManager *manager = LayoutManager::layoutManagerForModel(f.canvas);
    const auto before = f.centers();

    // No event loop runs between this call and stopLayout, so the request is still waiting and
    // must leave the queue without having moved a shape.
    manager->layoutGraphics(f.canvas->graphics(), true, [](const Error &) {});
    EXPECT_EQ(LayoutManager::layoutOperationInQueue(f.canvas), manager);
    manager->stopLayout();
    EXPECT_EQ(LayoutManager::layoutOperationInQueue(f.canvas), nullptr);
    EXPECT_EQ(f.centers(), before);

    QEventLoop loop;
    int completions = 0;
    Error failure;
    VFWithoutUndo(&f.undo, [&] { f.canvas->layoutInfo()->setLayoutTarget(1); });
    f.resetCounts();
    // Two requests follow each other before the event loop has run. A single undo below must still
    // lead back to the starting centres, which would fail if each request had applied its own
    // step.
    manager->layout();
    manager->layoutGraphics(f.canvas->graphics(), true, [&](const Error &e) {
        ++completions;
        failure = e;
        loop.quit();
    });
    // Gives up after 30 seconds. Completions is then still 0, so the test fails instead of
    // hanging.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(failure.isNull()) << failure.toString().toStdString();
    EXPECT_TRUE(f.allDistinct());
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.centers(), before);
}

TEST(LayoutManager, OutlineHangsEveryShapeOnceUnderItsNearestSource)
{
    GraphFixture f;
    // With the line d -> a every connected shape has an incoming line: the unconnected shape
    // is the first root, and a starts the cycle as the first unvisited shape.
    auto loose = TestGraphic::make();
    auto back = TestLine::make(f.shapes[3], f.shapes[0]);
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({loose, back}); });
    const auto roots = LayoutManager::outlineForGraphics(f.canvas->graphics(), f.canvas, true);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->graphic(), loose);
    VTOutlineNode &a = *roots[1];
    EXPECT_EQ(a.graphic(), f.shapes[0]);
    ASSERT_EQ(a.children().size(), 2u);
    EXPECT_EQ(a.children()[0]->graphic(), f.shapes[1]);
    EXPECT_EQ(a.children()[1]->graphic(), f.shapes[2]);
    // Searches below the direct children as well: d is a grandchild, reached by a -> b -> d.
    VTOutlineNode *d = a.descendantNodeForGraphic(f.shapes[3].get());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->children().empty()); // the cycle back to a is not followed
    EXPECT_EQ(d->parentNode()->graphic(), f.shapes[1]);
    EXPECT_EQ(d->rootNode(), &a);
}

TEST(LayoutInfo, DefaultsPropertyListAndSetters)
{
    ModelFixture f;
    auto info = LayoutInfo::make();
    EXPECT_EQ(info->layoutType(), 1);
    EXPECT_EQ(info->layoutEngine(), QStringLiteral("dot"));
    EXPECT_EQ(info->hierarchicalOrientation(), 1);
    EXPECT_TRUE(info->isVertical());
    EXPECT_EQ(info->circoMinDist(), 2.0);
    EXPECT_EQ(info->twoPiRankSep(), 2.0);
    EXPECT_EQ(info->twoPiSeparation(), 0.0);
    EXPECT_FALSE(info->willAutolayout());

    VFWithoutUndo(&f.undo, [&] { f.canvas->setLayoutInfo(info); });
    QStringList keys;
    NotificationToken token = info->observe([&](const QString &key) { keys << key; });
    f.resetCounts();
    f.step([&] { info->setDotRankSep(1.5); });
    f.step([&] { info->setDotRankSep(1.5); }); // same value: nothing
    EXPECT_EQ(keys, QStringList{QStringLiteral("dotRankSep")});
    EXPECT_EQ(f.counts.value(ModelNotifications::ModelDidChangeNotification), 1);
    // Had the repeated call recorded a step, this undo would take back that one and dotRankSep
    // would still read 1.5.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(info->dotRankSep(), 0.5);
    ASSERT_TRUE(f.undo.redo());
    EXPECT_EQ(info->dotRankSep(), 1.5);

    auto a = TestGraphic::make(), b = TestGraphic::make();
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({a, b}); });
    f.step([&] {
        info->setAutoLayout(2);
        info->setLayoutEngine(QStringLiteral("twopi"));
        // The later call wins for a graphic named twice: b leaves Same for Max, while a keeps
        // Same.
        info->makeGraphicsSameRank({a.get(), b.get()});
        info->makeGraphicsMaxRank({b.get()});
    });
    EXPECT_EQ(info->rankForGraphic(*a), LayoutRankSetting::Same);
    EXPECT_EQ(info->rankForGraphic(*b), LayoutRankSetting::Max);
    const PlistDictionary plist = info->propertyListRepresentation();
    auto read = LayoutInfo::fromPropertyList(plist);
    EXPECT_EQ(read->propertyListRepresentation(), plist);
    EXPECT_EQ(read->rankForGraphic(*b), LayoutRankSetting::Max);
    EXPECT_TRUE(read->willAutolayout());
}

TEST(LayoutInfo, ReadingKeepsDefaultsForBadValuesAndAcceptsBothSpellings)
{
    // A value of the wrong kind or out of range leaves the default alone: the numeric engine, the
    // text for dotRankSep and the orientation 99999999 end as dot, 0.5 and 1.
    const PlistDictionary plist{
        {QStringLiteral("layoutEngine"), 12},
        {QStringLiteral("dotRankSep"), QStringLiteral("wide")},
        {QStringLiteral("hierarchicalOrientation"), 99999999},
        {QStringLiteral("twopiSeparation"), 0.75},
        {QStringLiteral("twopiOverlap"), true},
        {QStringLiteral("rankGroups"), PlistArray{PlistDictionary{{QStringLiteral("Rank"), 7}},
                                                  QStringLiteral("junk"),
                                                  PlistDictionary{{QStringLiteral("Rank"), -2},
                                                                  {QStringLiteral("IDs"), PlistArray{3, "x", -4}}}}},
    };
    auto info = LayoutInfo::fromPropertyList(plist);
    EXPECT_EQ(info->layoutEngine(), QStringLiteral("dot"));
    EXPECT_EQ(info->dotRankSep(), 0.5);
    EXPECT_EQ(info->hierarchicalOrientation(), 1);
    EXPECT_EQ(info->twoPiSeparation(), 0.75);
    EXPECT_TRUE(info->twoPiOverlap());
    // The entry with Rank 7 and the plain text are dropped. The remaining group keeps 3 from its
    // IDs and loses "x" and -4.
    ASSERT_EQ(info->rankGroups().size(), 1u);
    EXPECT_EQ(info->rankGroups()[0].uniqueIDs, std::vector<int>{3});
    // Both spellings are read, but writing uses the one with the capital P.
    EXPECT_TRUE(info->propertyListRepresentation().contains(u"twoPiSeparation"));
}
