// Drops on the sidebar's outlines: graphics, layers and canvases dragged within a canvas,
// between canvases and between documents are moved or copied; locked, read-only and
// self-nesting targets and hostile payloads are refused and change nothing; each drop is one
// undo step that restores the document exactly.

#include "support/ViewTestSupport.h"

#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/LayersSidebarLogicProvider.h>
#include <TavloUI/Sidebar/PresentationModeSidebarLogicProvider.h>
#include <TavloUI/Sidebar/SharedLayerGraphic.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/CanvasDragPayload.h>

#include <TavloShapes/FileFormat/DragIdentities.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayerClone.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>

#include <gtest/gtest.h>

namespace {

using namespace SidebarDragPayload;

QByteArray payload(const GraphicList &graphics)
{
    return encode(*graphicsDragPropertyList(graphics));
}

GraphicList graphicsOf(const VTLayer *layer)
{
    return layer->graphics();
}

/// A document of two canvases, the first with two layers and three shapes.
struct SidebarDocument : DocumentFixture
{
    SidebarDocument()
    {
        withoutUndo([&] {
            canvas->addLayerAtIndex(1);
            other = portfolio().addModel();
        });
        a = addShape(QRectF(0, 0, 10, 10));
        b = addShape(QRectF(20, 0, 10, 10));
        c = addShape(QRectF(40, 0, 10, 10), bottom());
    }
    VTLayer *top() const { return canvas->layerAtIndex(0); }
    VTLayer *bottom() const { return canvas->layerAtIndex(1); }
    PlistDictionary snapshot() { return document.contentSnapshot(); }
    UndoManager &undo() { return *document.undoManager(); }

    VTModel *other = nullptr;
    GraphicPtr a, b, c;
};

struct SidebarDropTest : ::testing::Test
{
    void SetUp() override { ensureApplication(); }
    LayersSidebarLogicProvider logic;
};

TEST_F(SidebarDropTest, GraphicsMoveWithinTheirDocumentAndAreCopiedFromAnother)
{
    SidebarDocument doc;
    const PlistDictionary before = doc.snapshot();

    // Same canvas: onto the other layer's row, at its top.
    ASSERT_TRUE(logic.graphicDrop(payload({doc.a, doc.b}), doc.bottom(), false));
    EXPECT_EQ(graphicsOf(doc.bottom()), (GraphicList {doc.a, doc.b, doc.c}));
    EXPECT_TRUE(doc.top()->graphics().empty());
    ASSERT_TRUE(doc.undo().undo());
    EXPECT_EQ(doc.snapshot(), before) << "one undo step restores the document";

    // Same canvas with copy: copies land at the top of the layer, the originals stay.
    ASSERT_TRUE(logic.graphicDrop(payload({doc.a}), doc.bottom(), true));
    EXPECT_EQ(doc.bottom()->graphicCount(), 2);
    EXPECT_EQ(doc.top()->graphicCount(), 2);
    ASSERT_TRUE(doc.undo().undo());
    EXPECT_EQ(doc.snapshot(), before);

    // Another canvas of the document: moved there.
    ASSERT_TRUE(logic.graphicDrop(payload({doc.a}), doc.other, false));
    EXPECT_EQ(doc.top()->graphics(), GraphicList {doc.b});
    EXPECT_EQ(doc.other->graphicCount(), 1);
    EXPECT_EQ(doc.other->graphics().front()->geometricBounds(), QRectF(0, 0, 10, 10));
    ASSERT_TRUE(doc.undo().undo());
    EXPECT_EQ(doc.snapshot(), before);

    // Another document: copied even when a move is asked for.
    SidebarDocument target;
    const PlistDictionary targetBefore = target.snapshot();
    ASSERT_TRUE(logic.graphicDrop(payload({doc.a, doc.b}), target.bottom(), false));
    EXPECT_EQ(doc.snapshot(), before) << "the originals are untouched";
    EXPECT_EQ(target.bottom()->graphicCount(), 3);
    EXPECT_EQ(target.bottom()->graphics()[0]->geometricBounds(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(target.bottom()->graphics()[1]->geometricBounds(), QRectF(20, 0, 10, 10));
    ASSERT_TRUE(target.undo().undo());
    EXPECT_EQ(target.snapshot(), targetBefore);
}

TEST_F(SidebarDropTest, TwoUntitledDocumentsAreNotOne)
{
    SidebarDocument source;
    SidebarDocument target;
    ASSERT_EQ(source.canvas->uniqueID(), target.canvas->uniqueID()) << "the case only matters with equal IDs";
    const PlistDictionary before = source.snapshot();

    const GraphicDropInfo info = graphicDropInfo(payload({source.a}), *target.canvas);
    EXPECT_EQ(info.dropType, DropType::interDocument);
    EXPECT_EQ(graphicDropInfo(payload({source.a}), *source.canvas).dropType, DropType::intraModel);
    EXPECT_EQ(graphicDropInfo(payload({source.a}), *source.other).dropType, DropType::interModel);

    ASSERT_TRUE(logic.graphicDrop(payload({source.a}), target.canvas, false));
    EXPECT_EQ(source.snapshot(), before) << "nothing of the source moved";
    EXPECT_EQ(target.canvas->graphicCount(), 4);

    // Canvases too.
    const QByteArray canvasData = encode(*CanvasDragPayload::dragPropertyList({source.canvas->shared_from_this()}));
    EXPECT_EQ(modelDropInfo(canvasData, target.portfolio()).dropType, DropType::interDocument);
    EXPECT_EQ(modelDropInfo(canvasData, source.portfolio()).dropType, DropType::interModel);
}

TEST_F(SidebarDropTest, GraphicsLandBehindAGraphicInItsLayerOrGroup)
{
    SidebarDocument doc;
    ASSERT_EQ(graphicsOf(doc.top()), (GraphicList {doc.b, doc.a})) << "the front-most first";
    // On a graphic: just behind it in its layer.
    ASSERT_TRUE(logic.graphicDrop(payload({doc.c}), doc.b.get(), false));
    EXPECT_EQ(graphicsOf(doc.top()), (GraphicList {doc.b, doc.c, doc.a}));
    // Below the last graphic of the layer; below a graphic already behind it.
    ASSERT_TRUE(logic.graphicDropBelow(payload({doc.b}), doc.a.get(), false));
    EXPECT_EQ(graphicsOf(doc.top()), (GraphicList {doc.c, doc.a, doc.b}));
    ASSERT_TRUE(logic.graphicDropBelow(payload({doc.c, doc.b}), doc.a.get(), false));
    EXPECT_EQ(graphicsOf(doc.top()), (GraphicList {doc.a, doc.c, doc.b}));

    // Into a group at its top; on a member, just behind that member.
    auto group = std::make_shared<Group>(GraphicList {doc.b});
    doc.withoutUndo([&] {
        doc.canvas->removeGraphic(doc.b);
        doc.canvas->addGraphic(group, doc.bottom());
    });
    ASSERT_TRUE(logic.graphicDrop(payload({doc.a}), group.get(), false));
    EXPECT_EQ(group->graphics(), (GraphicList {doc.a, doc.b}));
    ASSERT_TRUE(logic.graphicDrop(payload({doc.c}), doc.a.get(), false));
    EXPECT_EQ(group->graphics(), (GraphicList {doc.a, doc.c, doc.b}));
    // Out of the group onto a layer row.
    ASSERT_TRUE(logic.graphicDrop(payload({doc.c}), doc.top(), false));
    EXPECT_EQ(group->graphics(), (GraphicList {doc.a, doc.b}));
    EXPECT_EQ(doc.c->layer(), doc.top());
    EXPECT_EQ(doc.c->group(), nullptr);
}

TEST_F(SidebarDropTest, RefusedDropsChangeNothing)
{
    SidebarDocument doc;
    auto inner = std::make_shared<Group>(GraphicList {doc.b});
    auto outer = std::make_shared<Group>(GraphicList {inner});
    doc.withoutUndo([&] {
        doc.canvas->removeGraphic(doc.b);
        doc.canvas->addGraphic(outer, doc.top());
    });
    const PlistDictionary before = doc.snapshot();

    // A group into itself or into a group inside it.
    EXPECT_FALSE(LayersSidebarLogicProvider::acceptsGraphics(inner.get(), {outer}));
    EXPECT_FALSE(logic.graphicDrop(payload({outer}), inner.get(), false));
    EXPECT_FALSE(logic.graphicDrop(payload({outer}), outer.get(), false));
    EXPECT_FALSE(logic.graphicDrop(payload({outer}), doc.b.get(), false)) << "behind a member of its own";
    EXPECT_FALSE(logic.drop(GraphicList {doc.a, outer}, *inner, 0, true));

    // A locked layer, and a canvas of a read-only document.
    doc.withoutUndo([&] { doc.bottom()->setLocked(true); });
    const PlistDictionary locked = doc.snapshot();
    EXPECT_FALSE(LayersSidebarLogicProvider::acceptsGraphics(doc.bottom(), {}));
    EXPECT_FALSE(logic.graphicDrop(payload({doc.a}), doc.bottom(), false));
    EXPECT_FALSE(logic.graphicDrop(payload({doc.a}), doc.c.get(), false));
    EXPECT_EQ(doc.snapshot(), locked);
    doc.withoutUndo([&] { doc.bottom()->setLocked(false); });

    SidebarDocument readOnly;
    readOnly.portfolio().setReadOnly(true);
    EXPECT_FALSE(logic.graphicDrop(payload({doc.a}), readOnly.canvas, true));
    EXPECT_FALSE(logic.layerDrop(encode(layerDragPropertyList(*doc.top())), readOnly.canvas, true));
    EXPECT_FALSE(logic.canvasDrop(encode(*CanvasDragPayload::dragPropertyList({doc.canvas->shared_from_this()})), 0,
                                  readOnly.portfolio()));
    EXPECT_EQ(readOnly.canvas->graphicCount(), 3);
    EXPECT_EQ(readOnly.portfolio().models().size(), 2u);

    EXPECT_EQ(doc.snapshot(), before);
    EXPECT_FALSE(doc.undo().canUndo()) << "a refused drop leaves no undo step";
}

TEST_F(SidebarDropTest, HostilePayloadsAreRefused)
{
    SidebarDocument doc;
    const PlistDictionary before = doc.snapshot();
    PlistDictionary own = *graphicsDragPropertyList({doc.a});

    auto with = [&](const QString &key, Plist value) {
        PlistDictionary changed = own;
        changed.insert(key, std::move(value));
        return encode(changed);
    };
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"not a property list", QByteArray("\x00\x01garbage", 9)},
        {"not a dictionary", PlistIO::write(Plist(PlistArray {Plist(1)}), PlistIO::Format::Binary)},
        {"no canvas id", with(DragIdentities::DragIDKey, Plist(QStringLiteral("1")))},
        {"canvas ids of a canvas payload", with(DragIdentities::DragIDKey, Plist(PlistArray {Plist(1)}))},
        {"unknown canvas", with(DragIdentities::DragIDKey, Plist(9999))},
        {"graphics list of the wrong type", with(PlistKeys::GraphicsList, Plist(QStringLiteral("x")))},
        {"graphics list of wrong entries", with(PlistKeys::GraphicsList, Plist(PlistArray {Plist(3)}))},
        {"unknown graphic ids", with(PlistKeys::GraphicsList, Plist(PlistArray {PlistDictionary {{PlistKeys::UID, 777}}}))},
        {"another program's, unreadable graphics",
         with(DragIdentities::DragProcessKey, Plist(QStringLiteral("elsewhere")))},
    };
    for (const auto &c : cases) {
        // The last case is another program's payload: copied from its property list, which
        // here names graphics that exist; make it unreadable.
        QByteArray data = c.data;
        if (QByteArray(c.what).startsWith("another")) {
            PlistDictionary foreign = own;
            foreign.insert(DragIdentities::DragProcessKey, QStringLiteral("elsewhere"));
            foreign.insert(PlistKeys::GraphicsList, PlistArray {PlistDictionary {{QStringLiteral("Class"), 12}}});
            data = encode(foreign);
        }
        EXPECT_FALSE(logic.graphicDrop(data, doc.bottom(), false)) << c.what;
        EXPECT_FALSE(logic.graphicDropBelow(data, doc.c.get(), false)) << c.what;
        EXPECT_FALSE(logic.layerDrop(data, doc.bottom(), false)) << c.what;
        if (!QByteArray(c.what).startsWith("canvas ids")) { // which make a canvas payload
            EXPECT_FALSE(logic.canvasDrop(data, 0, doc.portfolio())) << c.what;
        }
        EXPECT_EQ(doc.snapshot(), before) << c.what;
    }

    // Another program's payload is never looked up by ID: it is copied.
    PlistDictionary foreign = own;
    foreign.insert(DragIdentities::DragProcessKey, QStringLiteral("elsewhere"));
    EXPECT_EQ(graphicDropInfo(encode(foreign), *doc.canvas).dropType, DropType::interDocument);
    ASSERT_TRUE(logic.graphicDrop(encode(foreign), doc.bottom(), false));
    EXPECT_EQ(doc.a->layer(), doc.top()) << "the original stays";
    EXPECT_EQ(doc.bottom()->graphicCount(), 2);
}

TEST_F(SidebarDropTest, GraphicsOnACanvasRowOrASharedLayerFindAnUnlockedLayer)
{
    SidebarDocument doc;
    auto master = std::make_shared<VTModel>();
    std::shared_ptr<VTLayerClone> clone;
    doc.withoutUndo([&] {
        doc.portfolio().insertMasterModel(master, 0);
        master->addLayerAtIndex(0);
        clone = doc.other->addLayerClone(master->layers().front());
    });
    ASSERT_TRUE(clone);

    // A clone's row: into the master layer.
    ASSERT_TRUE(logic.graphicDrop(payload({doc.a}), static_cast<VTLayer *>(clone.get()), false));
    EXPECT_EQ(master->layers().front()->graphicCount(), 1);
    EXPECT_EQ(doc.a->layer(), nullptr) << "moved between canvases: a copy takes its place";
    EXPECT_EQ(doc.top()->graphics(), GraphicList {doc.b});

    // A canvas row whose active layer is locked: the first unlocked layer.
    doc.withoutUndo([&] {
        doc.canvas->setActiveLayer(doc.top());
        doc.top()->setLocked(true);
    });
    ASSERT_TRUE(logic.graphicDrop(payload({doc.c}), doc.canvas, true));
    EXPECT_EQ(doc.bottom()->graphicCount(), 2);
    // Every layer locked: a new layer at the top takes them.
    doc.withoutUndo([&] { doc.bottom()->setLocked(true); });
    ASSERT_TRUE(logic.drop(GraphicList {makeShape(QRectF(0, 0, 1, 1))}, doc.canvas, 0, true));
    EXPECT_EQ(doc.canvas->layers().size(), 3u);
    EXPECT_EQ(doc.canvas->layerAtIndex(0)->graphicCount(), 1);

    // A shared graphic as the canvas sees it.
    auto onMaster = master->layers().front()->graphics().front();
    SharedLayerGraphic shared(onMaster, clone);
    EXPECT_EQ(shared.displayModel(), doc.other);
    EXPECT_TRUE(shared.debugDescription().contains(QStringLiteral(" displayed on ")));
}

TEST_F(SidebarDropTest, SharedLayerGraphicKeepsNothingAlive)
{
    auto graphic = makeShape(QRectF(0, 0, 1, 1));
    auto canvas = std::make_shared<VTModel>();
    auto master = std::make_shared<VTModel>();
    master->addLayerAtIndex(0);
    auto clone = std::make_shared<VTLayerClone>(canvas.get(), master->layers().front());
    SharedLayerGraphic shared(graphic, clone);
    EXPECT_TRUE(shared.debugDescription().contains(QStringLiteral(" from (nil) displayed on ")));
    clone.reset();
    EXPECT_EQ(shared.displayModel(), nullptr);
    EXPECT_TRUE(shared.debugDescription().endsWith(QStringLiteral(" displayed on (nil)")));
    graphic.reset();
    EXPECT_EQ(shared.debugDescription(), QStringLiteral("SharedLayerGraphic has no graphic"));
}

TEST_F(SidebarDropTest, LayersMoveWithinTheirCanvasAndAreCopiedIntoOthers)
{
    SidebarDocument doc;
    doc.withoutUndo([&] {
        doc.top()->setName(QStringLiteral("Front"));
        doc.bottom()->setName(QStringLiteral("Back"));
    });
    const PlistDictionary before = doc.snapshot();
    VTLayer *front = doc.top();

    // Onto the layer below: just below it.
    ASSERT_TRUE(logic.layerDrop(encode(layerDragPropertyList(*front)), doc.bottom(), false));
    EXPECT_EQ(doc.canvas->layerAtIndex(1), front);
    EXPECT_EQ(front->graphicCount(), 2) << "its graphics go with it";
    ASSERT_TRUE(doc.undo().undo());
    EXPECT_EQ(doc.snapshot(), before);

    // Onto the other canvas of the document: moved there.
    ASSERT_TRUE(logic.layerDrop(encode(layerDragPropertyList(*front)), doc.other, false));
    EXPECT_EQ(doc.canvas->layers().size(), 1u);
    ASSERT_EQ(doc.other->layers().size(), 2u);
    EXPECT_EQ(doc.other->layerAtIndex(0)->name(), QStringLiteral("Front"));
    EXPECT_EQ(doc.other->layerAtIndex(0)->graphicCount(), 2);
    ASSERT_TRUE(doc.undo().undo());
    EXPECT_EQ(doc.snapshot(), before);

    // Into another document: copied whatever the flag.
    SidebarDocument target;
    ASSERT_TRUE(logic.layerDrop(encode(layerDragPropertyList(*front)), target.canvas, false));
    EXPECT_EQ(target.canvas->layers().size(), 3u);
    EXPECT_EQ(doc.snapshot(), before);

    // A payload naming a layer the canvas does not have.
    PlistDictionary renamed = layerDragPropertyList(*front);
    doc.withoutUndo([&] { front->setName(QStringLiteral("Gone")); });
    EXPECT_FALSE(logic.layerDrop(encode(renamed), doc.other, false));
}

// A layer moved to another canvas is read there before it leaves: when the read fails (the
// canvas has as many layers as a canvas may hold), the layer and its graphics stay put and
// the drop says so.
TEST_F(SidebarDropTest, ALayerTheOtherCanvasCannotTakeStaysWhereItWas)
{
    SidebarDocument doc;
    doc.withoutUndo([&] {
        while (qsizetype(doc.other->layers().size()) < ModelCoding::maximumLayers)
            doc.other->insertLayer(std::make_shared<VTLayer>(nullptr), 0);
    });
    const PlistDictionary before = doc.snapshot();
    EXPECT_FALSE(logic.layerDrop(encode(layerDragPropertyList(*doc.top())), doc.other, false));
    EXPECT_FALSE(logic.drop(std::vector<VTLayer *> {doc.top()}, *doc.other, 0, true));
    EXPECT_FALSE(logic.drop(std::vector<VTLayer *> {doc.top()}, *doc.other, 0, false)) << "nor copied";
    EXPECT_EQ(doc.canvas->layers().size(), 2u);
    EXPECT_EQ(doc.top()->graphicCount(), 2);
    EXPECT_EQ(doc.snapshot(), before);
    EXPECT_FALSE(doc.undo().canUndo());
}

// Layer names need not be unique: the payload tells two layers of one name apart by the
// layer's identifier and place, and an older payload that names the layer only is read by name.
TEST_F(SidebarDropTest, OfTwoLayersOfOneNameTheDraggedOneMoves)
{
    const struct
    {
        const char *what;
        bool sameIdentifier;
    } cases[] = {{"different identifiers", false}, {"one identifier (a copy renamed)", true}};
    for (const auto &c : cases) {
        SidebarDocument doc;
        doc.withoutUndo([&] {
            doc.top()->setName(QStringLiteral("Layer 1"));
            doc.bottom()->setName(QStringLiteral("Layer 1"));
            if (c.sameIdentifier)
                doc.bottom()->setIdentifier(doc.top()->identifier());
        });
        VTLayer *first = doc.top();
        VTLayer *second = doc.bottom();
        const PlistDictionary dragged = layerDragPropertyList(*second);
        EXPECT_EQ(draggedLayer(*doc.canvas, dragged), second) << c.what;

        // Within the canvas: the second goes to the top.
        ASSERT_TRUE(logic.layerDrop(encode(dragged), doc.canvas, false)) << c.what;
        EXPECT_EQ(doc.canvas->layerAtIndex(0), second) << c.what;
        ASSERT_TRUE(doc.undo().undo());

        // Onto the other canvas: the second leaves with its graphic, the first stays.
        ASSERT_TRUE(logic.layerDrop(encode(dragged), doc.other, false)) << c.what;
        ASSERT_EQ(doc.canvas->layers().size(), 1u) << c.what;
        EXPECT_EQ(doc.canvas->layerAtIndex(0), first) << c.what;
        EXPECT_EQ(first->graphicCount(), 2) << c.what;
        EXPECT_EQ(doc.other->layerAtIndex(0)->graphicCount(), 1) << c.what;
        ASSERT_TRUE(doc.undo().undo());

        PlistDictionary old = dragged;
        old.remove(DragIdentities::DragLayerIDKey);
        old.remove(DragIdentities::DragLayerIndexKey);
        EXPECT_EQ(draggedLayer(*doc.canvas, old), first) << "by name alone: the first of that name";
    }
}

// A graphic row under a shared layer's clone stands for the graphic as that clone shows it:
// while the clone is locked on this canvas nothing is dropped next to it or into it.
TEST_F(SidebarDropTest, GraphicsOfALockedCloneTakeNoDrops)
{
    SidebarDocument doc;
    auto master = std::make_shared<VTModel>();
    std::shared_ptr<VTLayerClone> clone;
    GraphicPtr onMaster;
    std::shared_ptr<Group> groupOnMaster;
    doc.withoutUndo([&] {
        doc.portfolio().insertMasterModel(master, 0);
        VTLayer *shared = master->addLayerAtIndex(0);
        onMaster = makeShape(QRectF(0, 0, 5, 5));
        groupOnMaster = std::make_shared<Group>(GraphicList {makeShape(QRectF(10, 0, 5, 5))});
        master->addGraphic(onMaster, shared);
        master->addGraphic(groupOnMaster, shared);
        clone = doc.other->addLayerClone(master->layers().front());
    });
    SharedLayerGraphic beside(onMaster, clone);
    SharedLayerGraphic group(groupOnMaster, clone);

    doc.withoutUndo([&] { clone->setLocked(true); });
    const PlistDictionary before = doc.snapshot();
    EXPECT_FALSE(LayersSidebarLogicProvider::acceptsGraphics(&beside, {}));
    EXPECT_FALSE(logic.canDropGraphics(payload({doc.a}), &beside));
    EXPECT_FALSE(logic.graphicDropBelow(payload({doc.a}), SidebarDropTarget(&beside), false));
    EXPECT_FALSE(logic.graphicDrop(payload({doc.a}), &group, false));
    EXPECT_EQ(doc.snapshot(), before);
    EXPECT_FALSE(doc.undo().canUndo());

    // Unlocked, the graphics go into the master layer just behind the graphic, or into the group.
    doc.withoutUndo([&] { clone->setLocked(false); });
    EXPECT_TRUE(logic.canDropGraphics(payload({doc.a}), &beside));
    ASSERT_TRUE(logic.graphicDropBelow(payload({doc.a}), SidebarDropTarget(&beside), false));
    const VTLayer *sharedLayer = master->layers().front().get();
    ASSERT_EQ(sharedLayer->graphicCount(), 3);
    const qsizetype behind = sharedLayer->indexOfGraphic(onMaster.get()) + 1;
    ASSERT_LT(behind, 3);
    EXPECT_EQ(sharedLayer->graphics()[size_t(behind)]->geometricBounds(), QRectF(0, 0, 10, 10));
    ASSERT_TRUE(logic.graphicDrop(payload({doc.b}), &group, false));
    EXPECT_EQ(groupOnMaster->graphics().size(), 2u);
}

TEST_F(SidebarDropTest, CanvasesMoveInTheirDraggedOrderOrAreCopied)
{
    DocumentFixture doc;
    std::vector<VTModel *> canvases {doc.canvas};
    doc.withoutUndo([&] {
        for (int i = 0; i < 4; ++i)
            canvases.push_back(doc.portfolio().addModel());
    });
    const PlistDictionary before = doc.document.contentSnapshot();
    auto order = [&] {
        std::vector<VTModel *> now;
        for (const VTModelPtr &m : doc.portfolio().models())
            now.push_back(m.get());
        return now;
    };
    VTModel *a = canvases[0], *b = canvases[1], *c = canvases[2], *d = canvases[3], *e = canvases[4];
    // Index 4 is the place before the fifth canvas.
    ASSERT_TRUE(logic.drop(std::vector<VTModel *> {a, b}, doc.portfolio(), 4, true));
    EXPECT_EQ(order(), (std::vector<VTModel *> {c, d, a, b, e}));
    EXPECT_EQ(doc.portfolio().activeModel(), a);
    ASSERT_TRUE(doc.document.undoManager()->undo());
    EXPECT_EQ(order(), canvases);

    // From drag data, the dragged order does not matter; an index past the end is the end.
    const QByteArray data = encode(*CanvasDragPayload::dragPropertyList({e->shared_from_this(), b->shared_from_this()}));
    ASSERT_TRUE(logic.canvasDrop(data, 99, doc.portfolio()));
    EXPECT_EQ(order(), (std::vector<VTModel *> {a, c, d, b, e}));
    ASSERT_TRUE(doc.document.undoManager()->undo());
    EXPECT_EQ(doc.document.contentSnapshot(), before);

    // Into another document: copies at the index.
    DocumentFixture target;
    ASSERT_TRUE(logic.canvasDrop(data, 0, target.portfolio()));
    EXPECT_EQ(target.portfolio().models().size(), 3u);
    EXPECT_EQ(doc.document.contentSnapshot(), before);

    // Copying within the document names the step, even for nothing.
    ASSERT_TRUE(logic.drop(std::vector<VTModel *> {}, doc.portfolio(), 0, true));
    EXPECT_EQ(order(), canvases);
}

TEST_F(SidebarDropTest, LookupsKeepTheOrderAsked)
{
    DocumentFixture doc;
    GraphicPtr first = doc.addShape(QRectF(0, 0, 1, 1));
    GraphicPtr second = doc.addShape(QRectF(0, 0, 1, 1));
    doc.withoutUndo([&] {
        first->setUniqueID(3);
        second->setUniqueID(7);
        doc.canvas->noteUniqueID(first.get());
        doc.canvas->noteUniqueID(second.get());
    });
    EXPECT_EQ(graphicsWithUniqueIDs(*doc.canvas, {7, 3, 7, 99}), (GraphicList {second, first}));

    doc.withoutUndo([&] {
        doc.canvas->layerAtIndex(0)->setName(QStringLiteral("Ink"));
        doc.canvas->addLayerAtIndex(1)->setName(QStringLiteral("Paper"));
    });
    EXPECT_EQ(layersWithUniqueNames(*doc.canvas, {QStringLiteral("Paper"), QStringLiteral("Ink")}).size(), 2u);

    // The layer payload names an unsaved document by the running program only.
    const PlistDictionary layer = layerDragPropertyList(*doc.canvas->layerAtIndex(0));
    EXPECT_FALSE(layer.contains(DragIdentities::DragBookmarkKey));
    EXPECT_FALSE(layer.contains(DragIdentities::DragSharedKey));
    EXPECT_EQ(draggedLayer(*doc.canvas, layer), doc.canvas->layerAtIndex(0));

    std::unique_ptr<QMimeData> data(graphicsItemProvider({first}));
    EXPECT_TRUE(data->hasFormat(PasteboardTypes::PNG));
    EXPECT_FALSE(LayersSidebarLogicProvider::graphicPayload(*data).isEmpty());
    std::unique_ptr<QMimeData> layerData(layerItemProvider(doc.canvas->layerAtIndex(0)->shared_from_this()));
    EXPECT_FALSE(LayersSidebarLogicProvider::layerPayload(*layerData).isEmpty());
}

} // namespace

namespace {

TEST_F(SidebarDropTest, ThePresentationOutlineCountsCanvasesAtItsRootAndVisibleArtboardsUnderEach)
{
    SidebarDocument doc;
    VTLayer *boards = nullptr;
    doc.withoutUndo([&] {
        boards = doc.other->newArtboardLayer();
        doc.other->addGraphic(ShapedGraphic::make(QRectF(0, 0, 100, 80)), boards);
        doc.other->addGraphic(ShapedGraphic::make(QRectF(200, 0, 100, 80)), boards);
    });
    const PresentationModeSidebarLogicProvider frames({doc.canvas, doc.other});
    EXPECT_EQ(frames.models().size(), 2u);
    struct Case
    {
        const char *item;
        QVariant value;
        int children;
    };
    const Case cases[] = {
        {"the root", QVariant(), 2},
        {"a canvas without artboards", QVariant::fromValue(doc.canvas), 0},
        {"a canvas with two", QVariant::fromValue(doc.other), 2},
        {"a graphic", QVariant::fromValue(doc.a.get()), 0},
        {"a number", QVariant(7), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frames.numberOfChildrenOfItem(c.value), c.children) << c.item;
    // Hidden artboards are no frames.
    doc.withoutUndo([&] { boards->setVisible(false); });
    EXPECT_EQ(frames.numberOfChildrenOfItem(QVariant::fromValue(doc.other)), 0);
    // The guides outline keeps the canvases it was given, and nothing else of its own.
    const GuidesSidebarLogicProvider guides({doc.other});
    EXPECT_EQ(guides.models(), std::vector<VTModel *>({doc.other}));
}

} // namespace
