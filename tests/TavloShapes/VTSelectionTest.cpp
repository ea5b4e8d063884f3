/*
 * Covers the selection of graphics, knobs and guides on a canvas, and the canvas settings that
 * share its fixture: guides, grid and master layers. A change of selection posts a will and a did
 * notification, and brackets gather several changes into one such pair. The selection follows the
 * canvas: it takes only graphics from it and drops those that are removed. The last test steps
 * through undo and redo, where refused changes must leave no step behind.
 */
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <gtest/gtest.h>

namespace {

// Three graphics on one canvas with a selection attached. The notification centre comes from the
// base fixture, which is built before the selection that takes its address.
struct SelectionFixture : ModelFixture
{
    VTSelection selection{&center};
    std::shared_ptr<TestGraphic> a = TestGraphic::make(QRectF(0, 0, 10, 10));
    std::shared_ptr<TestGraphic> b = TestGraphic::make(QRectF(20, 0, 10, 10));
    std::shared_ptr<TestGraphic> c = TestGraphic::make(QRectF(40, 0, 10, 10));

    SelectionFixture()
    {
        VFWithoutUndo(&undo, [&] { canvas->addGraphics({a, b, c}); });
        // The selection works against this canvas; graphics from any other are turned down.
        selection.setGraphModel(canvas);
        // Filling the canvas and attaching the selection may post notifications, so the counts
        // start again from zero here.
        resetCounts();
    }

    int wills() const { return counts.value(ModelNotifications::GraphicsSelectionWillChangeNotification); }
    int dids() const { return counts.value(ModelNotifications::GraphicsSelectionDidChangeNotification); }
    // Looks from the newest notification backwards, so it answers for the latest did notification,
    // and gives false if none was posted.
    bool lastDidHadActualChange() const
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->name == ModelNotifications::GraphicsSelectionDidChangeNotification)
                return VTSelection::notificationIncludesActualChange(*it);
        return false;
    }
};

} // namespace

TEST(VTSelection, EachChangePostsOnePairAndNoOpsPostNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(SelectionFixture &)> act;
        int pairs;
        bool actualChange;
    };
    // In the nested bracket the inner end posts nothing; the outer end posts one pair, and going
    // from nothing to b is an actual change. Selecting and clearing inside a bracket also posts a
    // pair, but ends where it started, so the change is not an actual one. Removing a selected
    // graphic adds a second pair to that of selecting it.
    const std::vector<Case> cases = {
        {"select one", [](SelectionFixture &f) { f.selection.selectGraphic(f.a); }, 1, true},
        {"select again", [](SelectionFixture &f) { f.selection.selectGraphic(f.a); f.selection.selectGraphic(f.a); }, 1, true},
        {"clear empty", [](SelectionFixture &f) { f.selection.clearSelection(); }, 0, false},
        {"nested bracket",
         [](SelectionFixture &f) {
             f.selection.beginSelectionChange();
             f.selection.selectGraphic(f.a);
             f.selection.beginSelectionChange();
             f.selection.selectGraphic(f.b);
             f.selection.endSelectionChange();
             f.selection.deselectGraphic(f.a.get());
             f.selection.endSelectionChange();
         },
         1, true},
        {"bracket back to start",
         [](SelectionFixture &f) {
             f.selection.beginSelectionChange();
             f.selection.selectGraphic(f.a);
             f.selection.clearSelection();
             f.selection.endSelectionChange();
         },
         1, false},
        {"without actual change", [](SelectionFixture &f) { f.selection.postSelectionChangeWithoutActualChange(); }, 1, false},
        {"removed graphic leaves",
         [](SelectionFixture &f) {
             f.selection.selectGraphics({f.a, f.b});
             VFWithoutUndo(&f.undo, [&] { f.canvas->removeGraphic(f.a); });
         },
         2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the counts and the selection begin empty.
        SelectionFixture f;
        c.act(f);
        EXPECT_EQ(f.wills(), c.pairs);
        EXPECT_EQ(f.dids(), c.pairs);
        // Without a pair there is no notification whose flag could be checked.
        if (c.pairs) {
            EXPECT_EQ(f.lastDidHadActualChange(), c.actualChange);
        }
    }
}

TEST(VTSelection, OrderLocksKnobsAndGuides)
{
    SelectionFixture f;
    f.selection.selectGraphics({f.c, f.a});
    // The plain list keeps the order of selection, so c stays ahead of a.
    EXPECT_EQ(f.selection.selectedGraphics(), (GraphicList{f.c, f.a}));
    // The count stops at the limit: with two graphics selected, limits 0, 1, 2 and 3 give 0, 1, 2
    // and 2.
    for (qsizetype limit : {0, 1, 2, 3})
        EXPECT_EQ(f.selection.countUpTo(limit), std::min<qsizetype>(limit, 2)) << limit;
    EXPECT_EQ(f.selection.orderedSelectedGraphics(), (GraphicList{f.a, f.c})); // canvas order
    f.selection.deselectGraphics({f.c});
    EXPECT_EQ(f.selection.selectedGraphics(), GraphicList{f.a});

    // Knobs belong to a single selected graphic, and at this point only a is selected.
    f.selection.setSelectedKnob(VTKnob::knobWithNumber(3, 0));
    f.selection.addSelectedKnob(VTKnob::knobWithNumber(5, 0));
    EXPECT_EQ(f.selection.selectedKnobIndexes(), (std::vector<int>{3, 5}));
    f.selection.selectGraphic(f.b); // two graphics: knobs go
    EXPECT_TRUE(f.selection.selectedKnobs().empty());

    VFWithoutUndo(&f.undo, [&] { f.canvas->layers().front()->setLocked(true); });
    // The old selection is cleared even though c is then refused because its layer is locked, so
    // the count is 0 and not 2.
    f.selection.clearAndSelectGraphic(f.c);
    EXPECT_EQ(f.selection.count(), 0);
    f.selection.clearAndSelectGraphicIgnoringLockedLayer(f.c);
    EXPECT_EQ(f.selection.selectedGraphics(), GraphicList{f.c});

    // Graphics of another canvas are never selected.
    VTModel *other = nullptr;
    VFWithoutUndo(&f.undo, [&] { other = f.portfolio.addModel(); });
    auto foreign = TestGraphic::make();
    VFWithoutUndo(&f.undo, [&] { other->addGraphic(foreign); });
    // This variant ignores locks, so a lock cannot be the reason for the refusal: the graphic is
    // on the wrong canvas. c still leaves the selection.
    f.selection.clearAndSelectGraphicIgnoringLockedLayer(foreign);
    EXPECT_EQ(f.selection.count(), 0);

    auto h = VTManualGuide::make(false, 10);
    // The same guide given twice is selected once.
    f.selection.clearAndSelectGuides({h, h});
    EXPECT_EQ(f.selection.selectedGuides().size(), 1u);
}

TEST(VTSelection, SelectedGuidesAreAlikeWhenTheirColoursAre)
{
    // An empty colour stores none, so the guide shows the default one.
    const auto guide = [](bool vertical, double position, std::optional<QColor> color) {
        auto g = VTManualGuide::make(vertical, position);
        g->setStoredGuideColor(color);
        return g;
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    struct Case
    {
        const char *name;
        std::vector<VTManualGuidePtr> guides;
        bool graphicsToo;
        bool alike;
    };
    // Guides are compared by the colour they show, whether stored or inherited, while orientation
    // and position do not count. An empty selection is not alike, even with graphics selected.
    // Red, red and blue catches a comparison that stops after the first two.
    const Case cases[] = {
        {"no guide", {}, false, false},
        {"no guide, graphics selected", {}, true, false},
        {"one horizontal guide", {guide(false, 10, red)}, false, true},
        {"both orientations of the default colour", {guide(false, 10, {}), guide(true, 20, {})}, false, true},
        {"the default colour stored and inherited", {guide(true, 1, VTManualGuide::defaultGuideColor()), guide(true, 2, {})}, false, true},
        {"red and blue", {guide(true, 5, red), guide(true, 6, blue)}, false, false},
        {"red, red and blue", {guide(true, 5, red), guide(false, 6, red), guide(true, 7, blue)}, false, false},
        {"red and nearly red", {guide(true, 5, red), guide(true, 6, QColor::fromRgbF(0.9999f, 0, 0))}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SelectionFixture f;
        if (c.graphicsToo)
            f.selection.clearAndSelectGraphic(f.a);
        for (const auto &g : c.guides)
            f.selection.selectGuide(g);
        EXPECT_EQ(f.selection.allGuidesSimilar(), c.alike);
    }
}

TEST(VTSelection, ACopiedGuideKeepsItsEffectiveColourAndBelongsToNoCanvas)
{
    ModelFixture f;
    VTManualGuidePtr plain;
    VFWithoutUndo(&f.undo, [&] { plain = f.canvas->addVerticalGuide(30); });
    const auto copy = plain->copy();
    EXPECT_NE(copy, plain);
    EXPECT_TRUE(copy->isVertical());
    EXPECT_EQ(copy->position(), 30);
    // The colour the original shows is written into the copy as its stored colour, so the copy
    // does not depend on where the original got it.
    EXPECT_EQ(copy->storedGuideColor(), VTManualGuide::defaultGuideColor());
    // Copying does not add the guide to the canvas; the original is still the only one there.
    EXPECT_EQ(f.canvas->allGuides().size(), 1u);
}

TEST(VTSelection, ALargeSelectionAnswersWhoIsSelectedThroughEveryChange)
{
    SelectionFixture f;
    GraphicList more;
    for (int i = 0; i < 30; ++i)
        more.push_back(TestGraphic::make(QRectF(i * 20, 40, 10, 10)));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics(more); });
    // Asks about each graphic singly, so the answers test the membership lookup and not just the
    // list of selected graphics.
    auto selectedOf = [&](const GraphicList &graphics) {
        std::vector<bool> answers;
        for (const GraphicPtr &graphic : graphics)
            answers.push_back(f.selection.graphicIsSelected(graphic.get()));
        return answers;
    };
    const GraphicList firstTwenty(more.begin(), more.begin() + 20);
    // Selected back to front, so that canvas order and selection order differ and the ordered list
    // cannot pass by chance.
    f.selection.selectGraphics(GraphicList(firstTwenty.rbegin(), firstTwenty.rend()));
    std::vector<bool> expected(30, false);
    std::fill(expected.begin(), expected.begin() + 20, true);
    EXPECT_EQ(selectedOf(more), expected);
    EXPECT_FALSE(f.selection.graphicIsSelected(f.a.get()));
    EXPECT_EQ(f.selection.orderedSelectedGraphics(), firstTwenty); // canvas order, not selection order

    // Observers of the change are told the selection as it now is.
    std::vector<bool> seenByObserver;
    // The callback queries the selection while the notification is being delivered. Whatever
    // answers graphicIsSelected therefore has to be up to date before the did notification goes
    // out.
    NotificationToken token = f.center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification),
                                                   &f.selection, [&](const Notification &) { seenByObserver = selectedOf(more); });
    // Two graphics leave from the middle of the list, so the answers for those around them must
    // stay right.
    f.selection.deselectGraphics({more[3], more[7]});
    expected[3] = expected[7] = false;
    EXPECT_EQ(seenByObserver, expected);
    // Index 25 lies beyond the first twenty, so this one was not selected before.
    f.selection.selectGraphics({more[25]});
    expected[25] = true;
    EXPECT_EQ(seenByObserver, expected);
    EXPECT_EQ(selectedOf(more), expected);

    // A graphic taken off the canvas leaves the selection.
    VFWithoutUndo(&f.undo, [&] { f.canvas->removeGraphic(more[0]); });
    // The list still holds a reference to the removed graphic, so its pointer can be used for the
    // question.
    EXPECT_FALSE(f.selection.graphicIsSelected(more[0].get()));
    EXPECT_TRUE(f.selection.graphicIsSelected(more[1].get()));
    f.selection.clearSelection();
    EXPECT_EQ(selectedOf(more), std::vector<bool>(30, false));
}

TEST(CanvasSettings, GuidesGridAndSharedLayersUndo)
{
    ModelFixture f;
    std::shared_ptr<VTManualGuide> guide;
    f.step([&] { guide = f.canvas->addHorizontalGuide(50); });
    ASSERT_TRUE(guide);
    // A guide this close to an existing one counts as the same, so the call returns null.
    f.step([&] { EXPECT_EQ(f.canvas->addHorizontalGuide(50.0000001), nullptr); }); // similar: refused
    f.step([&] { f.canvas->setGuidePosition(guide, 80); });
    f.step([&] { f.canvas->addVerticalGuide(5); });
    EXPECT_EQ(f.canvas->allGuides().size(), 2u);
    ASSERT_TRUE(f.undo.undo());
    // The first undo removed the vertical guide and this one takes the position from 80 back to
    // 50. The next one empties the horizontal guides, which shows that the refused guide left no
    // undo step in between.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(guide->position(), 50);
    ASSERT_TRUE(f.undo.undo());
    EXPECT_TRUE(f.canvas->horizontalGuides().empty());
    ASSERT_TRUE(f.undo.redo());
    // Redo brings back the same object, not an equal one, so pointers and later steps that refer
    // to it still hold.
    EXPECT_EQ(f.canvas->horizontalGuides().front(), guide);

    auto colored = VTManualGuide::make(true, 12.5);
    colored->setStoredGuideColor(QColor(255, 0, 0));
    auto read = VTManualGuide::fromPropertyList(colored->propertyListRepresentation());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->propertyListRepresentation(), colored->propertyListRepresentation());
    // A position that is not a number gives no guide at all, instead of one at position 0.
    EXPECT_EQ(VTManualGuide::fromPropertyList({{QStringLiteral("Position"), QStringLiteral("x")}}), nullptr);

    // Grid: snapping only when asked; forceGridPoint always.
    auto grid = GridInfo::make();
    f.step([&] { f.canvas->setGridInfo(grid); });
    EXPECT_EQ(f.canvas->gridPoint(QPointF(10, 10)), QPointF(10, 10));
    // The spacing is 72 with 4 minor steps, so points lie 18 apart and 10 is nearer to 18 than to
    // 0.
    EXPECT_EQ(f.canvas->forceGridPoint(QPointF(10, 10)), QPointF(18, 18));
    f.step([&] { grid->setSnapsToGrid(true); });
    f.step([&] { grid->setMinorGridSteps(0); }); // clamped to 1: major spacing only
    // With one step the points lie 72 apart: 30 is nearer to 0, and 40 is nearer to 72.
    EXPECT_EQ(f.canvas->gridPoint(QPointF(30, 40)), QPointF(0, 72));
    f.step([&] { grid->setMajorGridSpacing(-3); }); // refused
    EXPECT_EQ(grid->majorGridSpacing(), 72);
    EXPECT_EQ(GridInfo::fromPropertyList(grid->propertyListRepresentation())->propertyListRepresentation(),
              grid->propertyListRepresentation());
    // The refused spacing registered nothing, so this undo takes back the change of minor steps,
    // from 1 to 4.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(grid->minorGridSteps(), 4);

    // A master canvas's layer shown on the canvas.
    VTModel *master = nullptr;
    VFWithoutUndo(&f.undo, [&] {
        auto m = std::make_shared<VTModel>();
        f.portfolio.insertMasterModel(m, 0);
        master = m.get();
        master->addLayerAtIndex(0);
    });
    f.resetCounts();
    // The master has one layer, so one clone is made. Index 1 counts in the combined list, where
    // the canvas's own layer is at 0.
    f.step([&] { f.canvas->addMasterModel(*master, 1); });
    EXPECT_EQ(f.counts.value(ModelNotifications::ModelDidAddLayerCloneNotification), 1);
    const Notification &added = *std::find_if(f.received.begin(), f.received.end(), [](const Notification &n) {
        return n.name == ModelNotifications::ModelDidAddLayerCloneNotification;
    });
    // The user info holds the clone under the notification's own name, as a pointer to the base
    // layer type; observers have to ask for that type.
    EXPECT_EQ(added.userInfo.value(ModelNotifications::ModelDidAddLayerCloneNotification).value<VTLayer *>(),
              f.canvas->layerClones().front().get());
    const auto combined = f.canvas->combinedLayers();
    ASSERT_EQ(combined.size(), 2u);
    EXPECT_EQ(combined[0], f.canvas->layers()[0]);
    EXPECT_TRUE(combined[1]->isClone());
    // The clone refers to the master's layer itself, not to a copy of it.
    EXPECT_EQ(f.canvas->layerClones().front()->masterLayer(), master->layers().front());
    ASSERT_TRUE(f.undo.undo());
    EXPECT_TRUE(f.canvas->layerClones().empty());
    ASSERT_TRUE(f.undo.redo());
    // The clone is fetched afresh after the redo and must stand at its old place, index 1, not
    // merely somewhere in the list.
    EXPECT_EQ(f.canvas->layerIndexInCombinedLayers(f.canvas->layerClones().front().get()), 1);
}
