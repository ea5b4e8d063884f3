// The canvas's layer commands and the portfolio's canvas commands: each one named undo step
// that restores the document exactly, and refusals that register nothing.
#include "support/CommandTable.h"
#include "support/ModelFixture.h"

#include <TavloShapes/FileFormat/PortfolioCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/SharedLayerCommands.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Two layers: "Top" holding a and b glued by a line, "Bottom" holding c.
struct LayerFixture : ModelFixture
{
    // The notification centre comes from the base fixture, which is built first.
    VTSelection selection {&center};
    // Borrowed from the canvas, which holds its layers; a command may take them off, and then the
    // undo steps keep them alive.
    VTLayer *top = nullptr;
    VTLayer *bottom = nullptr;
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(0, 0, 20, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(100, 0, 20, 20));
    std::shared_ptr<ShapedGraphic> c = ShapedGraphic::make(QRectF(0, 100, 20, 20));
    // Runs from the middle of a's right edge to the middle of b's left edge, so its ends already
    // lie on the graphics they are glued to.
    LineGraphicPtr line = LineGraphic::make({QPointF(20, 10), QPointF(100, 10)});

    LayerFixture()
    {
        VFWithoutUndo(&undo, [&] {
            // Taken before the second layer is added: the canvas starts with one layer, and adding
            // at index 0 puts Top in front of it, after which front() would be Top.
            bottom = canvas->layers().front().get();
            bottom->setName(QStringLiteral("Bottom"));
            top = canvas->addLayerAtIndex(0);
            top->setName(QStringLiteral("Top"));
            // The order matters to the table below, which finds a at index 0 and the line at index
            // 2 in copies.
            canvas->addGraphics({a, b, line}, top);
            canvas->addGraphic(c, bottom);
            // Glued once all three are on the layer; the tail holds a and the head holds b, which
            // later checks rely on.
            line->setTail(VTConnection(a, 0));
            line->setHead(VTConnection(b, 0));
            canvas->setActiveLayer(top);
        });
        selection.setGraphModel(canvas);
    }

    // Writes the whole portfolio to a property list with a new export context, so that two calls
    // can be compared as complete documents.
    PlistDictionary snapshot()
    {
        PropertyListExportContext context(&portfolio);
        PlistDictionary plist;
        PortfolioCoding::addPropertyListRepresentation(portfolio, plist, context);
        return plist;
    }
};

struct CommandCase
{
    const char *name;
    // Tells whether the command did its work; a refused row is expected to give false.
    std::function<bool(LayerFixture &)> run;
    QString actionName; // empty: refused
    // Looks at the document after the command, for expectations beyond the name and the undo; may
    // be left empty.
    std::function<void(LayerFixture &)> check = {};
    // Sets the stage before run. Those in the table work inside VFWithoutUndo, so the command's
    // step isn't mixed with steps of the preparation.
    std::function<void(LayerFixture &)> prepare = {};
};

// A row reads name, run, action name, check, prepare. Refused rows have {} for the action name,
// and those that need preparation have a second {} for the check they skip.
std::vector<CommandCase> commandCases()
{
    return {
        {"new layer", [](LayerFixture &f) { return f.canvas->newLayer() != nullptr; }, QStringLiteral("New Layer"),
         [](LayerFixture &f) {
             EXPECT_EQ(f.canvas->layers().size(), 3u);
             // The new layer is put in front, at index 0, and made active.
             EXPECT_EQ(f.canvas->activeLayer(), f.canvas->layers().front().get());
         }},
        {"new artboard layer", [](LayerFixture &f) { return f.canvas->newArtboardLayer() != nullptr; },
         QStringLiteral("New Artboard Layer"), [](LayerFixture &f) { EXPECT_TRUE(f.canvas->layers().front()->isArtboardLayer()); }},
        {"new shared layer", [](LayerFixture &f) { return f.canvas->newSharedLayer() != nullptr; }, QStringLiteral("New Shared Layer"),
         [](LayerFixture &f) {
             // The layer itself lives on a master canvas of the portfolio; the canvas gets a clone
             // that shows it.
             EXPECT_EQ(f.portfolio.masterModels().size(), 1u);
             EXPECT_EQ(f.canvas->layerClones().size(), 1u);
         }},
        {"new shared layer on chosen canvases",
         [](LayerFixture &f) {
             // The added canvas is listed twice, and the check still expects one clone on it.
             VTModel *other = f.portfolio.models()[1].get();
             return f.canvas->newSharedLayers({other, f.canvas, other}) != nullptr;
         },
         QStringLiteral("New Shared Layer"),
         [](LayerFixture &f) {
             ASSERT_EQ(f.portfolio.masterModels().size(), 1u);
             const VTLayerPtr shared = f.portfolio.masterModels()[0]->layers().front();
             for (const VTModelPtr &canvas : f.portfolio.models()) {
                 ASSERT_EQ(canvas->layerClones().size(), 1u) << "each canvas shows it once";
                 EXPECT_EQ(canvas->layerClones()[0]->masterLayer(), shared);
             }
         },
         [](LayerFixture &f) { VFWithoutUndo(&f.undo, [&] { f.portfolio.addModel(); }); }},
        {"duplicate layer", [](LayerFixture &f) { return f.canvas->duplicateLayer(f.top) != nullptr; }, QStringLiteral("Duplicate Layer"),
         [](LayerFixture &f) {
             VTLayer *copy = f.canvas->layers().front().get();
             EXPECT_EQ(copy->name(), QStringLiteral("Top copy"));
             ASSERT_EQ(copy->graphicCount(), 3);
             // Copies keep the order a, b, line, so index 2 is the line. Its tail must hold the
             // copied a; if it still held the original, the copy's line would depend on a graphic
             // in another layer.
             auto copiedLine = std::dynamic_pointer_cast<LineGraphic>(copy->graphics()[2]);
             ASSERT_TRUE(copiedLine);
             EXPECT_EQ(copiedLine->tailGraphic(), copy->graphics()[0]) << "the copy's line is glued to the copies";
         }},
        {"merge down", [](LayerFixture &f) { return f.canvas->mergeLayerDown(f.top); }, QStringLiteral("Merge Layers"),
         [](LayerFixture &f) {
             ASSERT_EQ(f.canvas->layers().size(), 1u);
             // The graphics of Top come before c, as Top stood before Bottom in the layer list, so
             // the merge leaves the stacking as it was.
             EXPECT_EQ(f.canvas->layers().front()->graphics(), (GraphicList {f.a, f.b, f.line, f.c}));
             EXPECT_EQ(f.line->headGraphic(), f.b);
         }},
        {"merge the bottom layer", [](LayerFixture &f) { return f.canvas->mergeLayerDown(f.bottom); }, {}},
        {"merge onto a locked layer", [](LayerFixture &f) { return f.canvas->mergeLayerDown(f.top); }, {}, {},
         [](LayerFixture &f) { VFWithoutUndo(&f.undo, [&] { f.bottom->setLocked(true); }); }},
        {"delete one", [](LayerFixture &f) { return f.canvas->deleteLayers({f.top}); }, QStringLiteral("Delete Layer"),
         [](LayerFixture &f) { EXPECT_EQ(f.canvas->activeLayer(), f.bottom); }},
        {"delete all", [](LayerFixture &f) { return f.canvas->deleteLayers({f.top, f.bottom}); }, {}},
        {"delete the only copy of a shared layer",
         [](LayerFixture &f) { return SharedLayerCommands::deleteSharedLayer(*f.canvas, f.canvas->layerClones().front().get()); },
         QStringLiteral("Delete Shared Layer"),
         [](LayerFixture &f) {
             EXPECT_TRUE(f.canvas->layerClones().empty());
             EXPECT_TRUE(f.portfolio.masterModels().empty()) << "nothing shows its master canvas any more";
             EXPECT_EQ(f.canvas->activeLayer(), f.top) << "the active shared layer gives way to the front layer";
         },
         [](LayerFixture &f) { VFWithoutUndo(&f.undo, [&] { f.canvas->setActiveLayer(f.canvas->newSharedLayer()); }); }},
        {"delete a shared layer shown elsewhere too",
         [](LayerFixture &f) { return SharedLayerCommands::deleteSharedLayer(*f.canvas, f.canvas->layerClones().front().get()); },
         QStringLiteral("Delete Shared Layer"),
         [](LayerFixture &f) {
             EXPECT_TRUE(f.canvas->layerClones().empty());
             ASSERT_EQ(f.portfolio.masterModels().size(), 1u);
             // The other canvas still shows the layer, so the master canvas stays and that canvas
             // is its one dependent.
             EXPECT_EQ(SharedLayerCommands::dependentModels(*f.portfolio.masterModels()[0]), std::vector<VTModel *> {f.portfolio.models()[1].get()});
         },
         [](LayerFixture &f) {
             // Just the added canvas is listed, yet run takes a clone from f.canvas: the canvas
             // the command is called on gets one as well.
             VFWithoutUndo(&f.undo, [&] { f.canvas->newSharedLayers({f.portfolio.addModel()}); });
         }},
        {"delete another canvas's shared layer",
         [](LayerFixture &f) { return SharedLayerCommands::deleteSharedLayer(*f.canvas, f.portfolio.models()[1]->layerClones().front().get()); }, {}, {},
         [](LayerFixture &f) {
             // The clone lies on the added canvas while the command is asked of f.canvas, which
             // doesn't show it, so it is refused.
             VFWithoutUndo(&f.undo, [&] { f.portfolio.addModel()->newSharedLayer(); });
         }},
        {"hide both", [](LayerFixture &f) { return f.canvas->setLayersVisible({f.top, f.bottom}, false); }, QStringLiteral("Hide Layers")},
        {"show shown", [](LayerFixture &f) { return f.canvas->setLayersVisible({f.top}, true); }, {}},
        {"lock", [](LayerFixture &f) { return f.canvas->setLayersLocked({f.bottom}, true); }, QStringLiteral("Lock Layers")},
        {"do not print", [](LayerFixture &f) { return f.canvas->setLayersPrintable({f.top}, false); }, QStringLiteral("Don't Print Layers")},
        {"to artboards", [](LayerFixture &f) { return f.canvas->convertLayerToArtboards(f.top); },
         QStringLiteral("Convert to Artboard Layer"),
         [](LayerFixture &f) {
             EXPECT_TRUE(f.top->isArtboardLayer());
             EXPECT_EQ(f.canvas->visibleArtboards(), (GraphicList {f.a, f.b, f.line})) << "its graphics become artboards";
         }},
        {"artboards back to ordinary", [](LayerFixture &f) { return f.canvas->convertLayerToArtboards(f.bottom); },
         QStringLiteral("Convert to Ordinary Layer"), [](LayerFixture &f) { EXPECT_FALSE(f.bottom->isArtboardLayer()); },
         [](LayerFixture &f) { VFWithoutUndo(&f.undo, [&] { f.bottom->setIsArtboardLayer(true); }); }},
        {"locked layer to artboards", [](LayerFixture &f) { return f.canvas->convertLayerToArtboards(f.bottom); }, {}, {},
         [](LayerFixture &f) { VFWithoutUndo(&f.undo, [&] { f.bottom->setLocked(true); }); }},
        {"layer from selection",
         [](LayerFixture &f) {
             // Selected as c, a, against the stacking order, so the check can tell which of the
             // two orders the new layer takes.
             f.selection.clearAndSelectGraphics({f.c, f.a});
             return f.canvas->newLayerFromSelection(f.selection) != nullptr;
         },
         QStringLiteral("New Layer from Selection"),
         [](LayerFixture &f) {
             VTLayer *made = f.canvas->layers().front().get();
             EXPECT_EQ(made->graphics(), (GraphicList {f.a, f.c})) << "in stacking order";
             // a has moved to the new layer and the line hasn't; the glue holds across layers of
             // one canvas.
             EXPECT_EQ(f.line->tailGraphic(), f.a);
         }},
        {"layer from nothing", [](LayerFixture &f) { return f.canvas->newLayerFromSelection(f.selection) != nullptr; }, {}},
        {"canvas from selection",
         [](LayerFixture &f) {
             f.selection.clearAndSelectGraphics({f.a, f.b, f.line});
             return f.canvas->newModelFromSelection(f.selection) != nullptr;
         },
         QStringLiteral("New Canvas from Selection"),
         [](LayerFixture &f) {
             ASSERT_EQ(f.portfolio.models().size(), 2u);
             VTModel *made = f.portfolio.models()[1].get();
             EXPECT_EQ(made->graphics(), (GraphicList {f.a, f.b, f.line}));
             EXPECT_EQ(f.line->headGraphic(), f.b) << "glue between moved graphics stays";
             // The graphics are moved, not copied: c alone is left on the old canvas.
             EXPECT_EQ(f.canvas->graphics(), GraphicList {f.c});
         }},
        {"convert to shared", [](LayerFixture &f) { return f.canvas->convertLayer(f.top, false) != nullptr; },
         QStringLiteral("Convert to Shared Layer"),
         [](LayerFixture &f) {
             ASSERT_EQ(f.portfolio.masterModels().size(), 1u);
             EXPECT_EQ(f.portfolio.masterModels()[0]->graphics().size(), 3u);
             // layers() lists the canvas's own layers, so Bottom alone is left; combinedLayers()
             // takes in the clones too, and there the clone holds Top's old place at the front.
             EXPECT_EQ(f.canvas->layers().size(), 1u);
             auto clone = std::dynamic_pointer_cast<VTLayerClone>(f.canvas->combinedLayers().front());
             ASSERT_TRUE(clone) << "shown where the layer was";
             EXPECT_EQ(clone->masterLayer()->graphicCount(), 3);
         }},
        {"duplicate canvas", [](LayerFixture &f) { return f.portfolio.duplicateModel(*f.canvas, 1, false) != nullptr; },
         QStringLiteral("Duplicate Canvas"),
         [](LayerFixture &f) {
             ASSERT_EQ(f.portfolio.models().size(), 2u);
             VTModel *copy = f.portfolio.models()[1].get();
             EXPECT_NE(copy->sheetTitle(), f.canvas->sheetTitle());
             // Title and identifiers must differ, or two canvases and their layers couldn't be
             // told apart in one document.
             EXPECT_NE(copy->uniqueID(), f.canvas->uniqueID());
             EXPECT_NE(copy->layers().front()->identifier(), f.top->identifier());
             // Three graphics from Top and one from Bottom.
             EXPECT_EQ(copy->graphicCount(), 4);
         }},
        {"add canvas at the front", [](LayerFixture &f) { return f.portfolio.addModelAtIndex(0) != nullptr; }, QStringLiteral("New Canvas"),
         [](LayerFixture &f) { EXPECT_EQ(f.portfolio.models()[1].get(), f.canvas); }},
        {"delete the only canvas", [](LayerFixture &f) { return f.portfolio.deleteModels({f.canvas}, {}); }, {}},
    };
}

TEST(LayerCommands, EachIsOneNamedUndoStepThatRestoresTheDocument)
{
    expectEachCommandIsOneUndoStep<LayerFixture>(commandCases());
}

TEST(LayerCommands, EveryChangeOfTheActiveLayerIsAnnounced)
{
    // A canvas no layer was made active on: its front layer is the active one.
    ModelFixture f;
    // Counts over all that the fixture has received, which isn't cleared in between, so the checks
    // below expect a running total: 1 after the new layer, 2 undo, 3 redo, 4 shared layer, 5 undo.
    const auto notices = [&f] {
        return std::count_if(f.received.begin(), f.received.end(), [&f](const Notification &n) {
            return n.sender == f.canvas && n.name == QLatin1String(ModelNotifications::ActiveLayerDidChangeNotification);
        });
    };
    VTLayer *first = f.canvas->activeLayer();
    ASSERT_TRUE(first);
    VTLayer *added = f.canvas->newLayer();
    ASSERT_TRUE(added);
    EXPECT_EQ(f.canvas->activeLayer(), added);
    EXPECT_EQ(notices(), 1) << "the new front layer is active";
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.canvas->activeLayer(), first);
    EXPECT_EQ(notices(), 2) << "undo brings the first layer back as active";
    ASSERT_TRUE(f.undo.redo());
    EXPECT_EQ(f.canvas->activeLayer(), added);
    EXPECT_EQ(notices(), 3);

    // A new shared layer is made active like a new layer, and undo gives the active one back.
    VTLayerClone *shared = f.canvas->newSharedLayer();
    ASSERT_TRUE(shared);
    EXPECT_EQ(f.canvas->activeLayer(), shared);
    EXPECT_EQ(notices(), 4);
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.canvas->activeLayer(), added);
    EXPECT_EQ(notices(), 5);
}

TEST(LayerCommands, ALayerTakenOffTheCanvasIsNeverTheActiveOne)
{
    // Taken off directly, not through the layer commands; undo keeps the layers alive.
    LayerFixture f;
    const auto notices = [&f] {
        return std::count_if(f.received.begin(), f.received.end(), [&f](const Notification &n) {
            return n.sender == f.canvas && n.name == QLatin1String(ModelNotifications::ActiveLayerDidChangeNotification);
        });
    };
    f.canvas->setActiveLayer(f.bottom);
    // removeLayer is called directly, so the test opens the undo group that a layer command would
    // bring along.
    f.undo.beginUndoGrouping();
    ASSERT_TRUE(f.canvas->removeLayer(f.bottom));
    f.undo.endUndoGrouping();
    // Bottom was active; Top is the one layer left to take over.
    EXPECT_EQ(f.canvas->activeLayer(), f.top);
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.canvas->activeLayer(), f.bottom) << "back on the canvas, it is the active layer again";

    VTLayerClone *shared = f.canvas->newSharedLayer();
    ASSERT_TRUE(shared);
    ASSERT_EQ(f.canvas->activeLayer(), shared);
    // The count so far includes the earlier switches, so the check below asks for one more than
    // this.
    const auto before = notices();
    ASSERT_TRUE(f.canvas->removeLayerClone(shared));
    EXPECT_EQ(f.canvas->activeLayer(), f.top);
    EXPECT_EQ(notices(), before + 1) << "the change of the active layer is announced";
}

// A shared layer's clone holds nothing itself: graphics added to it, by name or as the active
// layer, go onto the master layer that every canvas showing the layer draws; undo takes them off.
TEST(LayerCommands, GraphicsAddedToASharedLayersCloneGoOntoItsMasterLayer)
{
    LayerFixture f;
    VTLayerClone *shared = nullptr;
    // Made without undo, so the one undo further down takes off the two graphics and not the
    // shared layer.
    VFWithoutUndo(&f.undo, [&] { shared = f.canvas->newSharedLayer(); });
    ASSERT_TRUE(shared);
    ASSERT_EQ(f.canvas->activeLayer(), shared);
    const VTLayerPtr master = shared->masterLayer();
    // The master layer sits on a canvas other than f.canvas, which is why model() of an added
    // graphic is checked against that one below.
    ASSERT_TRUE(master && master->model() && master->model() != f.canvas);
    const auto named = ShapedGraphic::make(QRectF(0, 200, 20, 20));
    const auto unnamed = ShapedGraphic::make(QRectF(50, 200, 20, 20));
    f.undo.beginUndoGrouping();
    // One graphic names the clone as its layer, the other names none and goes by the active layer,
    // which is the clone too. Both are in one group, so a single undo removes both.
    f.canvas->addGraphic(named, shared);
    f.canvas->addGraphics({unnamed});
    f.undo.endUndoGrouping();
    for (const GraphicPtr &added : GraphicList {named, unnamed}) {
        EXPECT_EQ(added->layer(), master.get());
        EXPECT_EQ(added->model(), master->model());
    }
    EXPECT_TRUE(shared->graphics().empty());
    // The clone's own list stays empty while shownGraphics finds the master's two; code that wants
    // what a shared layer displays can't use graphics().
    EXPECT_EQ(shownGraphics(*shared).size(), 2u);
    EXPECT_EQ(f.top->graphicCount(), 3) << "the canvas's own layers are left alone";

    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(master->graphicCount(), 0);
    EXPECT_EQ(named->layer(), nullptr);
    EXPECT_EQ(unnamed->layer(), nullptr);
}

TEST(CanvasCommands, DeletingSeveralCanvasesIsOneStepAndTheActiveCanvasIsRemembered)
{
    LayerFixture f;
    VTModel *second = nullptr;
    VTModel *third = nullptr;
    VFWithoutUndo(&f.undo, [&] {
        second = f.portfolio.addModel();
        third = f.portfolio.addModel();
    });
    f.portfolio.setActiveModel(third);
    EXPECT_EQ(f.portfolio.activeModel(), third);
    // second is listed twice and counts once: three canvases less two leave one. The active
    // canvas, third, is among those deleted.
    ASSERT_TRUE(f.portfolio.deleteModels({second, third, second}, {}));
    EXPECT_EQ(f.portfolio.models().size(), 1u);
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Delete Canvases"));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.portfolio.models().size(), 3u);

    // A copy of the list with shared pointers: invalidate() empties the portfolio's own list, and
    // the canvases must outlive that for isInvalid() to be asked.
    auto keep = f.portfolio.models();
    f.portfolio.invalidate();
    EXPECT_TRUE(f.portfolio.models().empty());
    for (const VTModelPtr &canvas : keep)
        EXPECT_TRUE(canvas->isInvalid());
}

} // namespace
