// Copying instances of symbol masters: the masters travel with them, overrides can be reset,
// and masters copied from the reference-objects canvas arrive as instances of themselves.

#include "support/ViewTestSupport.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

namespace {

// Copies symbol instances into property lists and pastes those lists back, checking that the links
// to their masters survive or are rebuilt. SymbolDocument supplies a document with two masters in
// its reference-graphics model and one instance on its canvas that overrides the master's stroke.
// Its copied() produces the list, which a test either inspects directly or hands to a
// PasteboardHelper to paste. Nothing here goes through the system clipboard, so a list can be kept
// and pasted several times. Masters are matched by their unique identifiers, which is why the
// tests compare identifiers within a list and pointers after a paste.
struct SymbolDocument : DocumentFixture
{
    // The constructor fills it red, and the instance gets no fill of its own, so red on a pasted
    // graphic shows that the look came from the master.
    std::shared_ptr<ShapedGraphic> master = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    // Not used by the instance below; it serves as a master that is reached through another
    // master.
    std::shared_ptr<ShapedGraphic> innerMaster = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    GraphicPtr instance;
    VTModel *symbols = nullptr;

    // The masters go into the reference-graphics model before anything refers to them. The stroke
    // is set after the link to the master, so that it counts as the instance's own and not as part
    // of what it inherits.
    SymbolDocument()
    {
        withoutUndo([&] {
            symbols = portfolio().makeReferenceGraphicsModel();
            symbols->addGraphic(master);
            symbols->addGraphic(innerMaster);
            master->setFillStyle(master->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0)));
        });
        instance = addShape(QRectF(50, 50, 10, 10));
        withoutUndo([&] {
            instance->setReferenceGraphic(master);
            // An override: the instance's own stroke.
            instance->setStrokeStyle(instance->strokeStyle()->styleWithLineWidth(6));
        });
    }

    // Uses a new helper for each copy, so nothing is carried from one copy to the next. With reset
    // the entries lose their style overrides; with replace, masters copied from the
    // reference-graphics model are written as instances of themselves.
    PlistDictionary copied(const GraphicList &graphics, const VTModel *from, bool reset, bool replace)
    {
        return PasteboardHelper().propertyListDictionaryForGraphics(graphics, from, QColor(), 1.0, reset, replace);
    }
};

// Keeps the order of the list, so a comparison with the result checks order and duplicates as well
// as membership. An entry without an identifier shows up as 0.
std::vector<qint64> ids(const PlistArray &list)
{
    std::vector<qint64> found;
    for (const Plist &entry : list)
        found.push_back(entry.toDictionary().integerValue(PlistKeys::UID, 0));
    return found;
}

} // namespace

// Three instances are copied, but two share a master, and the third leads to a master that itself
// contains an instance. The list must hold each master once, including the one reached indirectly.
TEST(PasteboardReferences, InstancesCarryTheirMastersOnce)
{
    SymbolDocument doc;
    GraphicPtr second = doc.addShape(QRectF(80, 50, 10, 10));
    GraphicPtr plain = doc.addShape(QRectF(120, 50, 10, 10));
    // The group acts as a master while its single child is an instance, which gives a chain of two
    // links: groupInstance to holder, and the child of holder to innerMaster.
    auto holder = std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(0, 20, 5, 5))});
    doc.withoutUndo([&] {
        second->setReferenceGraphic(doc.master);
        // A master holding an instance of another master needs that one too.
        doc.symbols->addGraphic(holder);
        holder->graphics().front()->setReferenceGraphic(doc.innerMaster);
    });
    GraphicPtr groupInstance = doc.addShape(QRectF(150, 50, 10, 10));
    doc.withoutUndo([&] { groupInstance->setReferenceGraphic(holder); });

    const PlistDictionary list = doc.copied({doc.instance, second, groupInstance}, doc.canvas, false, false);
    const PlistArray references = list.arrayValue(PasteboardKeys::ReferenceGraphics);
    // The masters of the copied graphics come first in copying order, with the repeat from second
    // left out, and innerMaster follows because only holder needs it. That makes three entries for
    // three copied graphics.
    EXPECT_EQ(ids(references), (std::vector<qint64> {doc.master->uniqueID(), holder->uniqueID(), doc.innerMaster->uniqueID()}));
    // The key is absent altogether; an empty array would fail this check.
    EXPECT_FALSE(doc.copied({plain}, doc.canvas, false, false).contains(PasteboardKeys::ReferenceGraphics))
        << "a graphic that is no instance carries nothing";
}

TEST(PasteboardReferences, ResettingInheritanceDropsTheOverridesOnly)
{
    SymbolDocument doc;
    // Exactly one graphic is copied, so the front entry of the graphics list is the instance.
    const auto entry = [&](bool reset) {
        return doc.copied({doc.instance}, doc.canvas, reset, false).arrayValue(PlistKeys::GraphicsList).front().toDictionary();
    };
    // Shows that the overrides are written by default, so their absence further down is the effect
    // of the flag.
    EXPECT_TRUE(entry(false).contains(QStringLiteral("StyleOverrides")));
    const PlistDictionary reset = entry(true);
    EXPECT_FALSE(reset.contains(QStringLiteral("StyleOverrides")));
    // The link to the master has to survive the reset, or the paste would be a plain shape without
    // the master's look.
    EXPECT_EQ(reset.integerValue(QStringLiteral("ReferenceGraphicID"), 0), doc.master->uniqueID());
    EXPECT_TRUE(doc.instance->hasStyleOverrides()) << "the copied graphic itself keeps them";
}

// Two things must come together for a master to be written as an instance: the flag, and a copy
// made from the reference-graphics model. The first two checks leave out one of them each, the
// third has both.
TEST(PasteboardReferences, MastersCopiedWithReplaceBookmarkPasteAsInstances)
{
    SymbolDocument doc;
    // Gives 0 when the entry names no master.
    const auto referenceOf = [](const PlistDictionary &list) {
        return list.arrayValue(PlistKeys::GraphicsList).front().toDictionary().integerValue(QStringLiteral("ReferenceGraphicID"), 0);
    };
    // On an ordinary canvas the flag changes nothing.
    GraphicPtr plain = doc.addShape(QRectF(120, 50, 10, 10));
    EXPECT_EQ(referenceOf(doc.copied({plain}, doc.canvas, false, true)), 0);
    EXPECT_EQ(referenceOf(doc.copied({doc.master}, doc.symbols, false, false)), 0);

    const PlistDictionary list = doc.copied({doc.master}, doc.symbols, false, true);
    EXPECT_EQ(referenceOf(list), doc.master->uniqueID());
    PasteboardHelper helper;
    Error error;
    // The list goes back into the document it came from, so the identifier in it can be resolved
    // to the existing master.
    ASSERT_TRUE(helper.unloadFromPropertyList(list, &doc.document, doc.canvas, {}, &error)) << error.toString().toStdString();
    ASSERT_EQ(helper.graphics().size(), 1u);
    const GraphicPtr pasted = helper.graphics().front();
    // The master lives in the symbols model, but its pasted instance belongs on the canvas that
    // was pasted into.
    EXPECT_EQ(pasted->model(), doc.canvas);
    EXPECT_EQ(pasted->referenceGraphic(), doc.master) << "the paste is an instance of the master";
    EXPECT_EQ(pasted->fillStyle()->color(), VTColor::srgb(1, 0, 0));
}

// The first paste has to bring the master into a document that lacks it, and the second has to
// find the one already adopted.
TEST(PasteboardReferences, PastedIntoAnotherDocumentTheMastersComeAlongOnce)
{
    SymbolDocument source;
    DocumentFixture destination;
    // Made once and used for both pastes, so both name the same master identifier.
    const PlistDictionary list = source.copied({source.instance}, source.canvas, false, false);
    // The checks inside are EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a
    // function that returns a value. The null result lets the caller stop instead.
    const auto paste = [&] {
        PasteboardHelper helper;
        Error error;
        EXPECT_TRUE(helper.unloadFromPropertyList(list, &destination.document, destination.canvas, {}, &error))
            << error.toString().toStdString();
        return helper.graphics().size() == 1 ? helper.graphics().front() : nullptr;
    };
    const GraphicPtr first = paste();
    ASSERT_TRUE(first);
    const VTModelPtr &symbols = destination.portfolio().referenceGraphicsModel();
    ASSERT_TRUE(symbols);
    // Only the master of the copied instance comes along; innerMaster of the source document is
    // not needed and stays behind, hence one graphic and not two.
    ASSERT_EQ(symbols->allGraphics().size(), 1u);
    const GraphicPtr master = symbols->allGraphics().front();
    EXPECT_EQ(first->referenceGraphic(), master);
    EXPECT_NE(master, source.master) << "the destination has its own copy of the master";
    EXPECT_EQ(first->fillStyle()->color(), VTColor::srgb(1, 0, 0)) << "the look comes from the master";
    EXPECT_EQ(first->strokeStyle()->lineWidth(), 6) << "the instance keeps its override";

    // Should this paste fail to recognise the adopted master, the model would hold two graphics
    // and the second instance would follow the wrong one.
    const GraphicPtr second = paste();
    ASSERT_TRUE(second);
    EXPECT_EQ(symbols->allGraphics().size(), 1u) << "pasting again adds no second master";
    EXPECT_EQ(second->referenceGraphic(), master);

    // A change of the adopted master shows in both pasted instances.
    destination.withoutUndo([&] { master->setFillStyle(master->fillStyle()->styleWithColor(VTColor::srgb(0, 0, 1))); });
    // Neither instance has a fill of its own, so both must follow the master from red to blue. Had
    // the paste written the inherited fill as a fixed value, they would stay red.
    EXPECT_EQ(first->fillStyle()->color(), VTColor::srgb(0, 0, 1));
    EXPECT_EQ(second->fillStyle()->color(), VTColor::srgb(0, 0, 1));
}

// Layers and whole canvases refer to masters and shared layers by identifier. Those identifiers
// may be resolved only in the document they come from.
TEST(PasteboardReferences, LayersAndCanvasesPastedWithinTheirDocumentKeepInstancesAndSharedLayers)
{
    SymbolDocument doc;
    VTModel *letterhead = nullptr;
    doc.withoutUndo([&] {
        auto made = std::make_shared<VTModel>();
        made->setIsMasterModel(true);
        made->internalSetSheetTitle(QStringLiteral("Letterhead"));
        made->setUniqueID(doc.portfolio().nextModelID());
        // The portfolio keeps the shared pointer, which is what lets letterhead stay usable after
        // made goes out of scope.
        doc.portfolio().insertMasterModel(made, 0);
        letterhead = made.get();
        letterhead->addLayerAtIndex(0);
        // The canvas now shows the letterhead's layer as a clone beside its own layer, so code
        // that looks for the instance has to skip clones.
        doc.canvas->addMasterModel(*letterhead, 0);
    });
    // Returns null when no layer of its own holds exactly one graphic, which the caller catches
    // before using the result.
    const auto pastedInstance = [&](const std::vector<VTLayerPtr> &layers) -> GraphicPtr {
        for (const VTLayerPtr &layer : layers)
            if (!layer->isClone() && layer->graphicCount() == 1)
                return layer->graphics().front();
        return nullptr;
    };

    // A layer of instances pasted onto another canvas.
    VTModel *other = nullptr;
    doc.withoutUndo([&] { other = doc.portfolio().addModel(); });
    PasteboardHelper helper;
    Error error;
    const auto layers = helper.unloadLayers(helper.propertyListForLayers({doc.instance->layer()}), *other, 0, false, &error);
    const GraphicPtr fromLayer = pastedInstance(layers);
    ASSERT_TRUE(fromLayer) << error.toString().toStdString();
    EXPECT_EQ(fromLayer->referenceGraphic(), doc.master) << "the pasted instance still shows its master";
    EXPECT_EQ(fromLayer->strokeStyle()->lineWidth(), 6);

    // The whole canvas pasted: its instance and its shared layer.
    ASSERT_TRUE(helper.unloadModels(helper.propertyListForModels({doc.canvas}), doc.document, &error))
        << error.toString().toStdString();
    ASSERT_EQ(helper.copiedModels().size(), 1u);
    VTModel *pasted = helper.copiedModels().front();
    // The instance is the one graphic drawn on the canvas; the letterhead's layer is empty.
    const GraphicList graphics = pasted->graphics();
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics.front()->referenceGraphic(), doc.master);
    ASSERT_EQ(pasted->layerClones().size(), 1u) << "the canvas still shows the shared layer";
    // The clone must lead back to the existing letterhead, not to a copy of it made by the paste.
    EXPECT_EQ(pasted->layerClones().front()->masterLayer()->model(), letterhead);

    // Into another document the identifiers name nothing of it: an unrelated symbol that
    // happens to have the master's identifier is not taken for it.
    DocumentFixture elsewhere;
    auto stranger = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    elsewhere.withoutUndo([&] {
        elsewhere.portfolio().makeReferenceGraphicsModel()->addGraphic(stranger);
        // Set after the stranger has joined the model, so that it ends up with the master's
        // identifier and a lookup by identifier alone would find it.
        stranger->setUniqueID(doc.master->uniqueID());
    });
    PasteboardHelper into;
    ASSERT_TRUE(into.unloadModels(helper.propertyListForModels({doc.canvas}), elsewhere.document, &error));
    ASSERT_EQ(into.copiedModels().size(), 1u);
    ASSERT_EQ(into.copiedModels().front()->graphics().size(), 1u);
    EXPECT_NE(into.copiedModels().front()->graphics().front()->referenceGraphic(), stranger);
}
