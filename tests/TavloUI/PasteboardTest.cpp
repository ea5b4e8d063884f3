// Copy and paste of graphics, canvases, layers and guides between documents through the
// clipboard, and the refusal of clipboard data that does not read.

#include "support/TestStyles.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardMimeData.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTConnection.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// Copies graphics, canvases, layers and guides onto the application's clipboard and pastes them
// into a second document or back into their own. A copy fills a QMimeData object that the
// clipboard then owns; clipboardData() reads it back, and a PasteboardHelper turns it into objects
// of the destination. Originals and pastes are compared through their property lists, with the
// parts that a paste gives anew removed. The clipboard and the helper's scale provider are shared
// by the whole process, so a test sets the clipboard before reading it and the fixture clears the
// provider. The last test feeds in damaged data and checks both the error code and that the
// destination is unchanged.
QClipboard &clipboard()
{
    return *QGuiApplication::clipboard();
}

// The reference belongs to the clipboard and holds until its content is replaced, so callers fetch
// it again after each copy. A missing object is recorded as a failure, and an empty one is
// returned because a reference has to refer to something.
const QMimeData &clipboardData()
{
    const QMimeData *data = clipboard().mimeData();
    EXPECT_NE(data, nullptr);
    // Static, so that the returned reference outlives the call.
    static QMimeData empty;
    return data ? *data : empty;
}

// A graphic's property list without its identity (the destination gives new identifiers).
PlistDictionary content(const Graphic &graphic)
{
    PropertyListExportContext context;
    PlistDictionary plist = GraphicCoding::propertyListRepresentation(graphic, context);
    plist.remove(PlistKeys::UID);
    return plist;
}

// A canvas's property list without what a paste gives anew (identity and title).
PlistDictionary canvasContent(const VTModel &model)
{
    PropertyListExportContext context;
    PlistDictionary plist = ModelCoding::propertyListRepresentation(model, context);
    for (const QString &key : {PlistKeys::UniqueID, PlistKeys::CanvasUUID, PlistKeys::SheetTitle})
        plist.remove(key);
    return plist;
}

// gtest builds this anew for each test, so both documents start fresh. Tests that need a third
// document make it themselves.
struct TwoDocuments : ::testing::Test
{
    // The provider is static, and the one set by the scale test captures that test's local
    // variables by reference. Clearing it keeps it from being called in a later test.
    void TearDown() override { PasteboardHelper::setScaleProvider({}); }

    // Copies the way the view does, with the graphics format alone and a scale of 1.0. The view
    // and its model are gone when this returns, so whatever is pasted later has to come from the
    // clipboard data itself.
    void copyToClipboard(const GraphicList &graphics)
    {
        auto viewModel = std::make_shared<TestViewModel>(source.canvas);
        TavloView view;
        view.setViewModel(viewModel);
        auto *data = new PasteboardMimeData;
        view.copyGraphics(graphics, {PasteboardTypes::GraphicsPasteboardType}, 1.0, *data, false);
        // The clipboard takes ownership of the data here, which is why nothing deletes it.
        clipboard().setMimeData(data);
    }

    DocumentFixture source;
    DocumentFixture destination;
};

} // namespace

// Covers what a paste must keep (geometry, names, connections), what it must change (identity,
// lock) and that a single undo takes it back.
TEST_F(TwoDocuments, GraphicsPastedIntoAnotherDocumentKeepEverythingButTheirIdentity)
{
    GraphicPtr a = source.addShape(QRectF(10, 20, 30, 40));
    GraphicPtr b = source.addShape(QRectF(100, 20, 30, 40));
    auto line = LineGraphic::make({{40, 40}, {100, 40}});
    source.withoutUndo([&] {
        source.canvas->addGraphic(line, source.canvas->layerAtIndex(0));
        // The line is glued to b, which is copied with it, so the paste has to redirect the
        // connection to the new b.
        line->setHead(VTConnection(b));
        b->setIsLocked(true);
        a->setGraphicName(QStringLiteral("first"));
    });
    ASSERT_EQ(line->headGraphic(), b);
    // The checks below rely on this order: the pasted line is at index 0, b at 1 and a at 2.
    copyToClipboard({line, b, a});

    PasteboardHelper helper;
    Error error;
    ASSERT_TRUE(helper.unloadFromPasteboard(clipboardData(), destination.canvas, {}, &error)) << error.toString().toStdString();
    const GraphicList pasted = destination.canvas->graphics();
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(helper.graphics().size(), 3u);
    auto *pastedLine = dynamic_cast<LineGraphic *>(pasted[0].get());
    ASSERT_NE(pastedLine, nullptr);
    EXPECT_EQ(pastedLine->headGraphic(), pasted[1]) << "the line stays glued to the pasted copy";
    EXPECT_FALSE(pasted[1]->isLocked()) << "pasted graphics come unlocked";
    // The lock is the one difference expected between b and its copy, so it is taken off the
    // original before the two lists are compared.
    source.withoutUndo([&] { b->setIsLocked(false); });
    EXPECT_EQ(content(*pasted[1]), content(*b));
    EXPECT_EQ(content(*pasted[2]), content(*a));
    EXPECT_EQ(pasted[2]->graphicName(), QStringLiteral("first"));
    EXPECT_EQ(helper.pixelsPerPoint(), 1.0);
    EXPECT_EQ(helper.backgroundColor(), QColor(Qt::white));

    // The paste is one undoable step.
    destination.document.undoManager()->undo();
    // One undo must remove the three graphics together, with none left for a second undo.
    EXPECT_TRUE(destination.canvas->graphics().empty());
}

// A length is multiplied by the destination's scale over the source's. From 1:2 to 1:1 that is 1 /
// (1/2) = 2, and positions are then offset by the origin of the destination.
TEST_F(TwoDocuments, ScaleIsAdjustedOnlyForCanvasesThatKeepGraphicsToScale)
{
    GraphicPtr shape = source.addShape(QRectF(10, 20, 30, 40));
    source.withoutUndo([&] {
        giveFillAndStroke(*shape, VTColor::srgb(1, 1, 1), 2);
        static_cast<SolidGraphic &>(*shape).setTextContents(AttributedString(QStringLiteral("Hall")));
    });
    // Read from the original, so the test does not depend on what the default type size is.
    const double fontSize = static_cast<SolidGraphic &>(*shape).textContents().characterAttributesAt(0).fontSize;
    struct Row
    {
        const char *name;
        CanvasScaleSettings destinationScale;
        QRectF expected;
        double factor; // of line widths and type sizes
    };
    // In the first row the shape at (10, 20) lands at 5 + 2 * 10 = 25 and 5 + 2 * 20 = 45 and
    // grows from 30 by 40 to 60 by 80. The second row has the same scales but does not keep
    // graphics to scale, so even its origin of (5, 5) is ignored. In the third the scales agree
    // and the factor is 1.
    const Row rows[] = {
        {"kept to scale", {QStringLiteral("1:1"), QPointF(5, 5), true}, QRectF(5 + 2 * 10, 5 + 2 * 20, 60, 80), 2},
        {"not kept to scale", {QStringLiteral("1:1"), QPointF(5, 5), false}, QRectF(10, 20, 30, 40), 1},
        {"same scale", {QStringLiteral("1:2"), QPointF(0, 0), true}, QRectF(10, 20, 30, 40), 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTModel *src = source.canvas;
        // Set before the copy, so it is in force for copying and pasting alike. The source canvas
        // always reports 1:2, and whichever other canvas is asked about gets the row's settings.
        PasteboardHelper::setScaleProvider([&](const VTModel &model) -> std::optional<CanvasScaleSettings> {
            if (&model == src)
                return CanvasScaleSettings {QStringLiteral("1:2"), QPointF(0, 0), true};
            return row.destinationScale;
        });
        copyToClipboard({shape});
        // A new document per row keeps the count of one graphic valid.
        DocumentFixture target;
        ASSERT_TRUE(PasteboardHelper().unloadFromPasteboard(clipboardData(), target.canvas, {}));
        ASSERT_EQ(target.canvas->graphics().size(), 1u);
        const Graphic &pasted = *target.canvas->graphics().front();
        EXPECT_EQ(pasted.bounds(), row.expected);
        // The stroke was given a width of 2, so the first row expects 4 and the others 2.
        EXPECT_DOUBLE_EQ(pasted.strokeStyle()->lineWidth(), 2 * row.factor);
        EXPECT_DOUBLE_EQ(static_cast<const SolidGraphic &>(pasted).textContents().characterAttributesAt(0).fontSize,
                         fontSize * row.factor);
        // Free-standing graphics for the same canvas get the same adjustment.
        const GraphicList free = PasteboardHelper().pasteboardGraphics(clipboardData(), target.canvas);
        ASSERT_EQ(free.size(), 1u);
        EXPECT_EQ(free.front()->bounds(), row.expected);
        // No layer means that the graphic was made for the canvas but not put on it.
        EXPECT_EQ(free.front()->layer(), nullptr);
    }
}

// Layer information refers to the layers of the source canvas, so it is honoured there and
// disregarded elsewhere. One graphic is copied from each of two layers, which makes the counts
// show where each went.
TEST_F(TwoDocuments, LayerPreservationHoldsWithinTheSameDocumentOnly)
{
    VTLayer *lower = nullptr;
    source.withoutUndo([&] { lower = source.canvas->addLayerAtIndex(1); });
    GraphicPtr top = source.addShape(QRectF(0, 0, 10, 10), source.canvas->layerAtIndex(0));
    GraphicPtr bottom = source.addShape(QRectF(20, 0, 10, 10), lower);
    copyToClipboard({top, bottom});
    const PasteboardHelper::UnloadOptions preserve {.preserveLayerInformation = true};

    PasteboardHelper same;
    ASSERT_TRUE(same.unloadFromPasteboard(clipboardData(), source.canvas, preserve));
    // Each layer had one graphic and receives the copy of its own, giving 2 and 2.
    EXPECT_EQ(source.canvas->layerAtIndex(0)->graphicCount(), 2);
    EXPECT_EQ(lower->graphicCount(), 2);

    // Into another document everything goes to the active layer.
    VTLayer *second = nullptr;
    destination.withoutUndo([&] { second = destination.canvas->addLayerAtIndex(1); });
    ASSERT_TRUE(PasteboardHelper().unloadFromPasteboard(clipboardData(), destination.canvas, preserve));
    // Both copies land on the layer at index 0, although the destination too has a second layer
    // that the information could have matched by position.
    EXPECT_EQ(destination.canvas->layerAtIndex(0)->graphicCount(), 2);
    EXPECT_EQ(second->graphicCount(), 0);

    // Graphics meant for a locked layer stay out of the canvas but are still made.
    source.withoutUndo([&] { lower->setLocked(true); });
    PasteboardHelper locked;
    ASSERT_TRUE(locked.unloadFromPasteboard(clipboardData(), source.canvas, preserve));
    // The lower layer stays at 2, the upper one goes from 2 to 3, and the helper still reports
    // both graphics it made.
    EXPECT_EQ(lower->graphicCount(), 2);
    EXPECT_EQ(source.canvas->layerAtIndex(0)->graphicCount(), 3);
    EXPECT_EQ(locked.graphics().size(), 2u);
}

// The canvas is given a second layer, a guide, a grid and a title, so that the comparison of
// property lists covers more than graphics.
TEST_F(TwoDocuments, ACanvasPastedIntoAnotherDocumentKeepsItsContent)
{
    VTLayer *lower = nullptr;
    source.withoutUndo([&] {
        lower = source.canvas->addLayerAtIndex(1);
        lower->setName(QStringLiteral("Background"));
        source.canvas->internalSetSheetTitle(QStringLiteral("Plan"));
        source.canvas->addVerticalGuide(72);
        auto grid = GridInfo::make();
        grid->setShowsGrid(true);
        source.canvas->setGridInfo(grid);
    });
    source.addShape(QRectF(0, 0, 10, 10));
    source.addShape(QRectF(50, 50, 10, 10), lower);
    // Both documents now have a canvas of this title, which forces the paste to choose another.
    destination.withoutUndo([&] { destination.canvas->internalSetSheetTitle(QStringLiteral("Plan")); });

    auto *data = new QMimeData;
    PasteboardHelper().loadModels({source.canvas}, *data);
    clipboard().setMimeData(data);
    // Copying canvases also writes the layer format, although it holds no layers in this case. The
    // end of the test shows that reading it gives NoData.
    EXPECT_TRUE(clipboardData().hasFormat(PasteboardTypes::LayerPasteboardType)) << "a stale layer list is replaced";

    PasteboardHelper helper;
    Error error;
    ASSERT_TRUE(helper.unloadModelsFromPasteboard(clipboardData(), destination.document, &error))
        << error.toString().toStdString();
    ASSERT_EQ(helper.copiedModels().size(), 1u);
    ASSERT_EQ(destination.portfolio().models().size(), 2u);
    VTModel *pasted = helper.copiedModels().front();
    // The pasted canvas is added after the existing one, making two in the document.
    EXPECT_EQ(pasted, destination.portfolio().models().back().get());
    // Title and identifiers are left out of this comparison and checked separately below.
    EXPECT_EQ(canvasContent(*pasted), canvasContent(*source.canvas));
    EXPECT_NE(pasted->sheetTitle(), QStringLiteral("Plan")) << "titles stay unique in the document";
    EXPECT_NE(pasted->UUID(), source.canvas->UUID());
    // A layers paste from this clipboard finds nothing.
    Error layerError;
    EXPECT_TRUE(PasteboardHelper().unloadLayersFromPasteboard(clipboardData(), *destination.canvas, false, &layerError).empty());
    EXPECT_EQ(layerError.code(), PasteboardErrors::NoData);
}

// A canvas that follows its document's shared theme would change its look under another document's
// shared theme. Elsewhere the paste must therefore bring its own theme, while at home it can go on
// sharing.
TEST_F(TwoDocuments, CanvasesFollowingTheSharedThemeKeepTheirLookInAnotherDocument)
{
    // Builds a theme with one graphic for each of five styles. The fill of the shape style is the
    // parameter, as it is what tells the red source theme from the blue destination theme.
    auto makeTheme = [](const VTColor &fill) {
        auto theme = std::make_shared<VTModel>();
        auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 20));
        giveFillAndStroke(*shape, fill, 1);
        theme->addThemeGraphic(shape, ThemeStyle::shape());
        theme->addThemeGraphic(LineGraphic::make({{0, 0}, {10, 0}}), ThemeStyle::connection());
        theme->addThemeGraphic(LineGraphic::make({{0, 10}, {10, 10}}), ThemeStyle::line());
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 20, 40, 20)), ThemeStyle::text());
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40, 40, 20)), ThemeStyle::label());
        return theme;
    };
    const VTColor sourceFill = VTColor::srgb(0.8, 0.1, 0.1);
    const VTColor destinationFill = VTColor::srgb(0.1, 0.1, 0.8);
    GraphicPtr shape = source.addShape(QRectF(0, 0, 10, 10));
    source.withoutUndo([&] { source.canvas->setTheme(makeTheme(sourceFill)); }); // scope 0: shared
    destination.withoutUndo([&] { destination.canvas->setTheme(makeTheme(destinationFill)); });
    // The shape was added before the theme was set, so this confirms that it follows the theme and
    // has no colour of its own.
    ASSERT_EQ(shape->fillStyle()->color(), sourceFill);
    // Kept to compare pointers at the end, which would reveal a paste that replaced a shared
    // theme.
    const VTModelPtr sourceShared = source.portfolio().sharedTheme();
    const VTModelPtr destinationShared = destination.portfolio().sharedTheme();

    auto *data = new QMimeData;
    PasteboardHelper().loadModels({source.canvas}, *data);
    clipboard().setMimeData(data);

    struct Case
    {
        const char *name;
        DocumentFixture *into;
        // 0 stands for the shared theme, so 1 in the other document means that the canvas does not
        // follow the theme shared there.
        int expectedScope;
    };
    // Both cases read the same clipboard content, and the expected fill is the source's red in
    // both.
    for (const Case &c : {Case {"into another document", &destination, 1}, Case {"back into its own document", &source, 0}}) {
        SCOPED_TRACE(c.name);
        PasteboardHelper helper;
        Error error;
        ASSERT_TRUE(helper.unloadModelsFromPasteboard(clipboardData(), c.into->document, &error))
            << error.toString().toStdString();
        ASSERT_EQ(helper.copiedModels().size(), 1u);
        VTModel *pasted = helper.copiedModels().front();
        EXPECT_EQ(pasted->themeScope(), c.expectedScope);
        ASSERT_FALSE(pasted->graphics().empty());
        EXPECT_EQ(pasted->graphics().front()->fillStyle()->color(), sourceFill) << "the pasted canvas keeps its look";
    }
    EXPECT_EQ(destination.portfolio().sharedTheme(), destinationShared) << "the receiving document keeps its theme";
    EXPECT_EQ(destination.canvas->theme(), destinationShared);
    EXPECT_EQ(source.portfolio().sharedTheme(), sourceShared);
}

// Two layers are pasted between two existing ones, and a line on one of them is attached to a
// shape on the other.
TEST_F(TwoDocuments, LayersArePastedInOrderWithTheirGraphics)
{
    VTLayer *second = nullptr;
    source.withoutUndo([&] {
        source.canvas->layerAtIndex(0)->setName(QStringLiteral("Top"));
        second = source.canvas->addLayerAtIndex(1);
        second->setName(QStringLiteral("Bottom"));
    });
    GraphicPtr onTop = source.addShape(QRectF(0, 0, 10, 10), source.canvas->layerAtIndex(0));
    GraphicPtr onBottom = source.addShape(QRectF(30, 0, 10, 10), second);
    auto line = LineGraphic::make({{10, 5}, {30, 5}});
    source.withoutUndo([&] {
        source.canvas->addGraphic(line, second);
        // The head is on the top layer while the line is on the bottom one. The connection can be
        // restored only if identifiers are resolved across the pasted layers together, not one
        // layer at a time.
        line->setHead(VTConnection(onTop));
    });

    auto *data = new QMimeData;
    PasteboardHelper().loadLayers({source.canvas->layerAtIndex(0), second}, *data);
    clipboard().setMimeData(data);

    VTLayer *existing = destination.canvas->layerAtIndex(0);
    // With a layer already at each of indexes 0 and 1, pasting at 1 has to insert between them:
    // the existing layer stays at 0, the pasted ones take 1 and 2, and the added one moves to 3.
    destination.withoutUndo([&] { destination.canvas->addLayerAtIndex(1); });
    Error error;
    const auto layers = PasteboardHelper().unloadLayersFromPasteboard(clipboardData(), *destination.canvas, 1, false, &error);
    ASSERT_EQ(layers.size(), 2u) << error.toString().toStdString();
    ASSERT_EQ(destination.canvas->layers().size(), 4u);
    EXPECT_EQ(destination.canvas->layers()[0].get(), existing);
    EXPECT_EQ(destination.canvas->layers()[1], layers[0]);
    EXPECT_EQ(destination.canvas->layers()[2], layers[1]);
    EXPECT_EQ(layers[0]->name(), QStringLiteral("Top"));
    EXPECT_EQ(layers[1]->name(), QStringLiteral("Bottom"));
    ASSERT_EQ(layers[0]->graphicCount(), 1);
    ASSERT_EQ(layers[1]->graphicCount(), 2);
    EXPECT_EQ(content(*layers[0]->graphics()[0]), content(*onTop));
    // The line was added after onBottom and yet comes at index 0, as newer graphics stand first in
    // a layer.
    auto *pastedLine = dynamic_cast<LineGraphic *>(layers[1]->graphics()[0].get());
    ASSERT_NE(pastedLine, nullptr);
    EXPECT_EQ(pastedLine->headGraphic(), layers[0]->graphics()[0]) << "connections across pasted layers hold";
}

// The copied layer is a clone of a master's layer. Pasted in its own document it is again a clone
// of the same master, unless the caller asks for a duplicate, which adds a master.
TEST_F(TwoDocuments, SharedLayersAreReusedInTheirDocumentOrDuplicatedOnRequest)
{
    VTModel *master = nullptr;
    source.withoutUndo([&] {
        auto made = std::make_shared<VTModel>();
        made->setIsMasterModel(true);
        made->internalSetSheetTitle(QStringLiteral("Letterhead"));
        made->setUniqueID(source.portfolio().nextModelID());
        // From here the portfolio keeps the master alive, so the plain pointer taken next can be
        // used throughout the test.
        source.portfolio().insertMasterModel(made, 0);
        master = made.get();
        master->addLayerAtIndex(0);
        source.canvas->addMasterModel(*master, 0);
    });
    const auto combined = source.canvas->combinedLayers();
    // The canvas's own layer and the clone of the master's layer.
    ASSERT_EQ(combined.size(), 2u);
    // These point at layers held by combined, which has to stay in scope until loadLayers has read
    // them.
    std::vector<const VTLayer *> clones;
    for (const auto &layer : combined)
        if (layer->isClone())
            clones.push_back(layer.get());
    ASSERT_EQ(clones.size(), 1u);
    auto *data = new QMimeData;
    PasteboardHelper().loadLayers(clones, *data);
    clipboard().setMimeData(data);

    VTModel *other = nullptr;
    source.withoutUndo([&] { other = source.portfolio().addModel(); });
    const auto reused = PasteboardHelper().unloadLayersFromPasteboard(clipboardData(), *other, false);
    ASSERT_EQ(reused.size(), 1u);
    EXPECT_TRUE(reused.front()->isClone());
    // Reusing means no new master; the check after it makes sure that the clone leads to the very
    // master that was copied.
    EXPECT_EQ(source.portfolio().masterModels().size(), 1u);
    EXPECT_EQ(static_cast<VTLayerClone &>(*reused.front()).masterLayer()->model(), master);

    const auto duplicated = PasteboardHelper().unloadLayersFromPasteboard(clipboardData(), *other, true);
    ASSERT_EQ(duplicated.size(), 1u);
    // The duplicate on request takes the number of masters from 1 to 2.
    EXPECT_EQ(source.portfolio().masterModels().size(), 2u);
}

// The first argument of make tells the direction, true for vertical and false for horizontal. The
// two positions differ, so a guide that ended up among the wrong kind would be noticed.
TEST_F(TwoDocuments, GuidesArePastedOfBothKinds)
{
    auto *data = new QMimeData;
    PasteboardHelper().loadGuides({VTManualGuide::make(true, 72), VTManualGuide::make(false, 144)}, *data);
    clipboard().setMimeData(data);
    const auto guides = PasteboardHelper().unloadGuidesFromPasteboard(clipboardData(), *destination.canvas);
    ASSERT_EQ(guides.size(), 2u);
    ASSERT_EQ(destination.canvas->verticalGuides().size(), 1u);
    ASSERT_EQ(destination.canvas->horizontalGuides().size(), 1u);
    EXPECT_EQ(destination.canvas->verticalGuides().front()->position(), 72);
    EXPECT_EQ(destination.canvas->horizontalGuides().front()->position(), 144);
}

// The formats are announced at once, but the pictures are drawn on first request, from the
// graphics as they were when copied. The test edits the shape between those two moments to tell
// the two states apart.
TEST_F(TwoDocuments, ImagesOfCopiedGraphicsAreRenderedWhenFirstAskedFor)
{
    GraphicPtr shape = source.addShape(QRectF(0, 0, 40, 20));
    auto viewModel = std::make_shared<TestViewModel>(source.canvas);
    TavloView view;
    view.setViewModel(viewModel);
    auto *data = new PasteboardMimeData;
    view.copyGraphics({shape}, {PasteboardTypes::PNG, PasteboardTypes::PDF}, 2.0, *data, false);
    // Only the requested formats are offered, so the graphics format is absent here.
    EXPECT_FALSE(data->hasFormat(PasteboardTypes::GraphicsPasteboardType));
    EXPECT_TRUE(data->hasFormat(PasteboardTypes::PNG));
    // Asking whether a format is present must not draw anything.
    EXPECT_EQ(data->renderedImageCount(), 0);
    source.withoutUndo([&] { shape->setBounds(QRectF(0, 0, 400, 200)); }); // later edits do not count
    // The clipboard owns the data from now on. The pointer is used again below for its count,
    // which works because the clipboard content is not replaced in between.
    clipboard().setMimeData(data);

    const QImage image = PasteboardHelper::newImageFromPasteboard(clipboardData());
    ASSERT_FALSE(image.isNull());
    // At a scale of 2.0 the 40 point wide shape takes about 80 pixels, the edited one of 400
    // points at least 800. The limit of 200 lies well between them.
    EXPECT_LT(image.width(), 200) << "the picture shows the graphics as they were copied";
    // A lower bound, because the number of pictures drawn depends on which formats the reader asks
    // for.
    EXPECT_GE(data->renderedImageCount(), 1);
    EXPECT_TRUE(clipboardData().data(PasteboardTypes::PDF).startsWith("%PDF"));

    // A clipboard with only PDF on it (as some programs copy) still gives a picture.
    QMimeData onlyPDF;
    onlyPDF.setData(PasteboardTypes::PDF, clipboardData().data(PasteboardTypes::PDF));
    const QImage page = PasteboardHelper::newImageFromPasteboard(onlyPDF);
    ASSERT_FALSE(page.isNull());
    // Only the proportions are compared, as the pixel size depends on how the page is drawn.
    EXPECT_GT(page.width(), page.height()) << "the 40 by 20 shape, as the copy drew it";
    QMimeData brokenPDF;
    // The start looks like a PDF but no document follows, so the data gets past a look at its
    // first bytes and has to be refused when it is loaded.
    brokenPDF.setData(PasteboardTypes::PDF, "%PDF-1.4 not really");
    EXPECT_TRUE(PasteboardHelper::newImageFromPasteboard(brokenPDF).isNull());
}

// Bad clipboard data -------------------------------------------------------------------------------

namespace {

QByteArray binary(const Plist &plist)
{
    return PlistIO::write(plist, PlistIO::Format::Binary);
}

// Makes lists that exceed the limits on counts; space is reserved first because they run to more
// than ten thousand entries.
PlistArray repeated(const Plist &entry, qsizetype count)
{
    PlistArray list;
    list.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        list.push_back(entry);
    return list;
}

// An entry with just a class and bounds, which is enough for a valid shape. Rows pass another
// class name or add one bad key, so that the fault they test is the only one.
PlistDictionary shapeEntry(const QString &className = QStringLiteral("ShapedGraphic"))
{
    return PlistDictionary {{PlistKeys::Class, className}, {PlistKeys::Bounds, QStringLiteral("{{0, 0}, {10, 10}}")}};
}

} // namespace

// Each row puts one damaged item on the clipboard and reads it with the matching method. The read
// has to fail with the expected code and leave the destination as it was.
TEST_F(TwoDocuments, BadClipboardDataIsRefusedAndChangesNothing)
{
    // Selects the unload method for a row, since each kind of content has its own format and its
    // own way of reporting failure.
    enum class Reader { Graphics, Canvases, Layers, Guides };
    struct Row
    {
        const char *name;
        Reader reader;
        QString type;
        QByteArray bytes;
        int code;
    };
    // A sheet with a single layer, whose index is 0, and a graphic that claims layer 5.
    const PlistDictionary layerSheet {{PlistKeys::Layers, PlistArray {PlistDictionary {}}},
                                      {PlistKeys::GraphicsList,
                                       PlistArray {[] {
                                           PlistDictionary e = shapeEntry();
                                           e.insert(PlistKeys::Layer, 5);
                                           return e;
                                       }()}}};
    // The codes fall into groups: Unreadable for bytes or values of the wrong form, NoData where
    // the format or its list is missing, UnknownContent for well-formed entries that name a class
    // or layer that does not exist, and TooLarge for excessive counts. Several rows put a good
    // entry before the bad one, so a reader that adds entries as it goes would leave the good one
    // behind.
    const std::vector<Row> rows = {
        {"garbled graphics", Reader::Graphics, PasteboardTypes::GraphicsPasteboardType, "bplist00\xff\xff garbage",
         PasteboardErrors::Unreadable},
        {"graphics list that is an array", Reader::Graphics, PasteboardTypes::GraphicsPasteboardType,
         binary(PlistArray {}), PasteboardErrors::Unreadable},
        {"graphics list of the wrong type", Reader::Graphics, PasteboardTypes::GraphicsPasteboardType,
         binary(PlistDictionary {{PlistKeys::GraphicsList, QStringLiteral("many")}}), PasteboardErrors::Unreadable},
        {"unknown graphic class", Reader::Graphics, PasteboardTypes::GraphicsPasteboardType,
         binary(PlistDictionary {{PlistKeys::GraphicsList,
                                  PlistArray {shapeEntry(), shapeEntry(QStringLiteral("NoSuchGraphic"))}}}),
         PasteboardErrors::UnknownContent},
        {"entry that is no dictionary", Reader::Graphics, PasteboardTypes::GraphicsPasteboardType,
         binary(PlistDictionary {{PlistKeys::GraphicsList, PlistArray {shapeEntry(), Plist(7)}}}),
         PasteboardErrors::Unreadable},
        {"absurd layer count", Reader::Graphics, PasteboardTypes::GraphicsPasteboardType,
         binary(PlistDictionary {{PlistKeys::GraphicsList, PlistArray {shapeEntry()}},
                                 {PlistKeys::Layers, repeated(PlistDictionary {}, ModelCoding::maximumLayers + 1)}}),
         PasteboardErrors::TooLarge},
        {"nothing on the clipboard", Reader::Graphics, PasteboardTypes::PNG, "x", PasteboardErrors::NoData},
        {"garbled canvases", Reader::Canvases, PasteboardTypes::ModelPasteboardType, "\x00\x01\x02",
         PasteboardErrors::Unreadable},
        {"canvases without a list", Reader::Canvases, PasteboardTypes::ModelPasteboardType, binary(PlistDictionary {}),
         PasteboardErrors::NoData},
        {"canvas entry that is no canvas", Reader::Canvases, PasteboardTypes::ModelPasteboardType,
         binary(PlistDictionary {{PlistKeys::Sheets, PlistArray {PlistDictionary {}, QStringLiteral("x")}}}),
         PasteboardErrors::Unreadable},
        {"absurd canvas count", Reader::Canvases, PasteboardTypes::ModelPasteboardType,
         binary(PlistDictionary {{PlistKeys::Sheets, repeated(PlistDictionary {}, 10001)}}), PasteboardErrors::TooLarge},
        {"graphic on a layer that is not there", Reader::Layers, PasteboardTypes::LayerPasteboardType,
         binary(PlistDictionary {{PasteboardKeys::Sheets, PlistArray {layerSheet}}}), PasteboardErrors::UnknownContent},
        {"layer sheet that is no dictionary", Reader::Layers, PasteboardTypes::LayerPasteboardType,
         binary(PlistDictionary {{PasteboardKeys::Sheets, PlistArray {Plist(1)}}}), PasteboardErrors::Unreadable},
        {"guide without a position", Reader::Guides, PasteboardTypes::GuidesPasteboardType,
         binary(PlistArray {VTManualGuide::make(true, 1)->propertyListRepresentation(), PlistDictionary {}}),
         PasteboardErrors::Unreadable},
        {"absurd guide count", Reader::Guides, PasteboardTypes::GuidesPasteboardType,
         binary(repeated(VTManualGuide::make(true, 1)->propertyListRepresentation(), 10001)), PasteboardErrors::TooLarge},
    };
    // The rows share one destination, so anything left behind by one of them would also fail the
    // checks of those that follow.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *data = new QMimeData;
        data->setData(row.type, row.bytes);
        clipboard().setMimeData(data);
        Error error;
        PasteboardHelper helper;
        bool accepted = false;
        switch (row.reader) {
        case Reader::Graphics:
            accepted = helper.unloadFromPasteboard(clipboardData(), destination.canvas, {}, &error);
            // The reader for free-standing graphics has to refuse the same data, which it shows by
            // returning an empty list.
            EXPECT_TRUE(PasteboardHelper().pasteboardGraphics(clipboardData(), destination.canvas).empty());
            break;
        case Reader::Canvases:
            accepted = helper.unloadModelsFromPasteboard(clipboardData(), destination.document, &error);
            break;
        case Reader::Layers:
            // Layers and guides are returned as a list, so here an empty result means refusal.
            accepted = !helper.unloadLayersFromPasteboard(clipboardData(), *destination.canvas, false, &error).empty();
            break;
        case Reader::Guides:
            accepted = !helper.unloadGuidesFromPasteboard(clipboardData(), *destination.canvas, &error).empty();
            break;
        }
        EXPECT_FALSE(accepted);
        EXPECT_EQ(error.domain(), PasteboardErrors::Domain);
        EXPECT_EQ(error.code(), row.code) << error.toString().toStdString();
        // These are the contents of an untouched fixture: one canvas with one layer, and no
        // graphics or guides.
        EXPECT_TRUE(destination.canvas->graphics().empty());
        EXPECT_EQ(destination.canvas->layers().size(), 1u);
        EXPECT_EQ(destination.portfolio().models().size(), 1u);
        EXPECT_TRUE(destination.canvas->allGuides().empty());
        // The helper must not offer graphics from a paste that failed, even when some entries
        // could be read.
        EXPECT_TRUE(helper.graphics().empty());
    }
}
