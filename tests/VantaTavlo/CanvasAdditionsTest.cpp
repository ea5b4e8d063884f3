// Canvas images, sidebar icons, icon dictionaries, property lists and style canvases.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/CanvasAdditions.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloUI/Rendering/CanvasIconDrawing.h>

#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QMimeData>

#include <gtest/gtest.h>

using namespace AppTestSupport;
using namespace CanvasAdditions;
using namespace CanvasIconDrawing;

namespace {

// An empty document with one canvas. What the helpers do to it runs inside VFWithoutUndo, so
// preparing a test is kept apart from the undo history. The canvas is a plain pointer into the
// document's portfolio and is valid while the fixture lives.
struct CanvasFixture
{
    CanvasFixture()
    {
        ensureApplication();
        VFWithoutUndo(document.undoManager(), [&] { canvas = document.portfolio()->addModel(); });
    }
    // With no layer given, a null one is passed on and the canvas chooses where the graphic goes.
    // The returned pointer is the live graphic, which tests compare with copies made from it.
    std::shared_ptr<ShapedGraphic> add(const QRectF &bounds, VTLayer *layer = nullptr)
    {
        auto graphic = ShapedGraphic::make(bounds);
        VFWithoutUndo(document.undoManager(), [&] { canvas->addGraphic(graphic, layer); });
        return graphic;
    }
    // The layer goes in at index 1, beside the one a new canvas starts with, so graphics added
    // without a layer can stay visible.
    VTLayer *addHiddenLayer()
    {
        VTLayer *layer = nullptr;
        VFWithoutUndo(document.undoManager(), [&] {
            layer = canvas->addLayerAtIndex(1);
            layer->setVisible(false);
        });
        return layer;
    }
    VTTavloDocument document;
    VTModel *canvas = nullptr;
};

// The shape is 100 by 50, and a margin of 8 on both sides makes 116 by 66. The expected 117 by 67
// with a tolerance of 2 leaves room for the stroke and for rounding.
TEST(CanvasAdditionsTest, CanvasImageBoundsAndScale)
{
    CanvasFixture fixture;
    fixture.add(QRectF(10, 10, 100, 50));
    GraphicPtr background = fixture.canvas->canvasBackgroundGraphic();
    // The assertion inside returns from this lambda alone; it confirms that the background really
    // took the style before an image is drawn from it.
    auto setBackgroundStroke = [&](bool draws) {
        VFWithoutUndo(fixture.document.undoManager(), [&] {
            background->setStrokeStyle(StrokeStyleElement::defaultElement()->styleWithDraws(draws));
        });
        ASSERT_EQ(background->strokeStyle()->drawsStroke(), draws);
    };
    setBackgroundStroke(false);

    // The graphics' bounds with a margin of 8 points, never enlarged when capped.
    const QImage capped = generateImageWithSides(*fixture.canvas, QSizeF(1000, 1000), true, true);
    ASSERT_FALSE(capped.isNull());
    EXPECT_NEAR(capped.width(), 117, 2);
    EXPECT_NEAR(capped.height(), 67, 2);
    // With both flags off the picture is enlarged to fill the box: 116 wide becomes 1000, and the
    // height follows in proportion to about 570.
    const QImage fitted = generateImageWithSides(*fixture.canvas, QSizeF(1000, 1000), false, false);
    EXPECT_NEAR(fitted.width(), 1000, 1);
    EXPECT_LT(fitted.height(), 1000);
    // A box of 58 halves the 116 wide picture, so the width is what limits the scale and the
    // height ends near 33.
    const QImage shrunk = generateImageWithSides(*fixture.canvas, QSizeF(58, 58), true, false);
    EXPECT_NEAR(shrunk.width(), 58, 1);

    // A background that draws its stroke gives exactly the background's bounds.
    setBackgroundStroke(true);
    const QRectF backgroundBounds = background->geometricBounds();
    const QImage framed = generateImageWithSides(*fixture.canvas, QSizeF(5000, 5000), true, true);
    // No margin is added here and nothing is enlarged, so the sizes must agree exactly once the
    // bounds are rounded to whole pixels.
    EXPECT_EQ(framed.size(), backgroundBounds.size().toSize());
}

// With no graphics there are no bounds to measure, yet the callers must still get an image of at
// least one pixel each way.
TEST(CanvasAdditionsTest, AnEmptyCanvasStillGivesAnImage)
{
    CanvasFixture fixture;
    const QImage image = generateImageWithSides(*fixture.canvas, QSizeF(100, 100), true, false);
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 1);
    EXPECT_GE(image.height(), 1);
}

TEST(CanvasAdditionsTest, ImportSettingsPanelsGetTheCanvasImage)
{
    // The document controller gives the import filters the canvas image for their previews.
    CanvasFixture fixture;
    fixture.add(QRectF(10, 10, 100, 50));
    // The imager is set through a static call and outlives any one test, so it is cleared first.
    // The null image that follows proves that the later one comes from the controller.
    VTImportFilter::setCanvasImager({});
    EXPECT_TRUE(VTImportFilter::canvasImage(*fixture.canvas, QSizeF(200, 200), true, true).isNull());
    // Constructing the controller is enough to install the imager; nothing else is called on it.
    VTDocumentController documents;
    const QImage offered = VTImportFilter::canvasImage(*fixture.canvas, QSizeF(200, 200), true, true);
    ASSERT_FALSE(offered.isNull());
    // The same arguments go to both functions, so the images must match pixel for pixel and not
    // merely in size.
    EXPECT_EQ(offered, generateImageWithSides(*fixture.canvas, QSizeF(200, 200), true, true));
}

// Two graphics are added, one of them on a hidden layer, and the dictionary must hold one.
// Restoring it must then give a graphic of the same class and bounds that belongs to no layer.
TEST(CanvasAdditionsTest, IconDictionariesLeaveOutHiddenLayersAndTinyIcons)
{
    CanvasFixture fixture;
    VTLayer *hiddenLayer = fixture.addHiddenLayer();
    auto shown = fixture.add(QRectF(10, 10, 100, 50));
    fixture.add(QRectF(200, 200, 40, 40), hiddenLayer);
    const QSizeF canvasSize = fixture.canvas->canvasSize();

    const PlistDictionary icon = graphicsDictionaryForIconDrawing(*fixture.canvas, QSizeF(128, 128));
    ASSERT_EQ(icon.arrayValue(PlistKeys::GraphicsList).size(), 1u);

    const GraphicList restored = restoreIconDrawingGraphicsFromDictionary(*fixture.canvas, icon);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored.front()->className(), shown->className());
    EXPECT_EQ(restored.front()->geometricBounds(), shown->geometricBounds());
    EXPECT_EQ(restored.front()->layer(), nullptr) << "free-standing";

    // Shrunk below 5 points in one direction: no graphics at all (the canvas is taller than wide).
    ASSERT_LT(canvasSize.width(), canvasSize.height());
    // As the canvas is taller than wide, the width is the short side of the icon. At 4.9 it falls
    // below the limit of 5 and the list is empty; at 5.1 the visible graphic is back.
    EXPECT_TRUE(graphicsDictionaryForIconDrawing(*fixture.canvas, QSizeF(4.9, 500)).arrayValue(PlistKeys::GraphicsList).empty());
    EXPECT_EQ(graphicsDictionaryForIconDrawing(*fixture.canvas, QSizeF(5.1, 500)).arrayValue(PlistKeys::GraphicsList).size(), 1u);

    // Bad entries are skipped.
    PlistDictionary hostile;
    // One entry is not a dictionary and the other is a dictionary with nothing in it, so neither
    // can become a graphic.
    hostile.insert(PlistKeys::GraphicsList, PlistArray{Plist(QStringLiteral("junk")), Plist(PlistDictionary())});
    EXPECT_TRUE(restoreIconDrawingGraphicsFromDictionary(*fixture.canvas, hostile).empty());

    const QImage sidebar = drawCanvasSidebarIcon(*fixture.canvas, QSizeF(64, 64), fixture.canvas->graphics());
    EXPECT_FALSE(sidebar.isNull());
    EXPECT_LE(sidebar.width(), 64);
    EXPECT_LE(sidebar.height(), 64);
}

// The snapshot is driven one piece at a time and must end with the same graphics, in the same
// order, as writing and restoring the dictionary in one go.
TEST(CanvasAdditionsTest, AnIconSnapshotMadeInPiecesCopiesWhatTheWholeDictionaryRebuilds)
{
    CanvasFixture fixture;
    VTLayer *hiddenLayer = fixture.addHiddenLayer();
    GraphicList live;
    for (int i = 0; i < 5; ++i)
        live.push_back(fixture.add(QRectF(10 + 40 * i, 10, 30, 20 + i)));
    // Added last and on the hidden layer, so it must not appear, and the positions in the live
    // list still match those of the copies.
    fixture.add(QRectF(300, 300, 40, 40), hiddenLayer);
    const QSizeF size(128, 128);
    const GraphicList whole =
        restoreIconDrawingGraphicsFromDictionary(*fixture.canvas, graphicsDictionaryForIconDrawing(*fixture.canvas, size));
    ASSERT_EQ(whole.size(), 5u);

    // A deadline passed already: each call does one piece of the work and returns.
    IconSnapshot snapshot(fixture.canvas->shared_from_this(), size);
    // Counting starts at one because the call that returns true ends the loop without running its
    // body. Five graphics, each written and then rebuilt, make the ten calls expected below.
    int calls = 1;
    while (!snapshot.advance(QDeadlineTimer(0)))
        ++calls;
    EXPECT_GE(calls, 10) << "each graphic is written and rebuilt on a call of its own";
    EXPECT_TRUE(snapshot.isDone());
    // Taking the items empties the snapshot, so the second call at the end of the test gets
    // nothing.
    const RenderItems items = snapshot.takeItems();
    ASSERT_EQ(items.size(), whole.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].graphic->geometricBounds(), whole[i]->geometricBounds()) << i;
        EXPECT_NE(items[i].graphic, live[i]) << "a copy, not the live graphic";
        EXPECT_FALSE(items[i].layer) << "rebuilt graphics stand free of any layer";
    }
    // Done is done: nothing more is made.
    EXPECT_TRUE(snapshot.advance(QDeadlineTimer(0)));
    EXPECT_TRUE(snapshot.takeItems().empty());
}

// Graphics leave one document and enter another, first as a property list and then through
// clipboard data. The target's count follows along: two after the list, still two after an empty
// list, three after the paste.
TEST(CanvasAdditionsTest, PropertyListsAndClipboardDataRoundTrip)
{
    CanvasFixture source;
    auto first = source.add(QRectF(0, 0, 30, 30));
    auto second = source.add(QRectF(40, 0, 30, 30));
    const PlistDictionary plist = propertyListForGraphics(*source.canvas, {first, second});
    ASSERT_EQ(plist.arrayValue(PlistKeys::GraphicsList).size(), 2u);

    CanvasFixture target;
    const GraphicList made = unloadFromPropertyList(*target.canvas, plist);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(target.canvas->graphics().size(), 2u);
    EXPECT_TRUE(unloadFromPropertyList(*target.canvas, PlistDictionary()).empty());

    QMimeData data;
    // Text is put in first so that the load has something to clear.
    data.setText(QStringLiteral("stale"));
    loadGraphicsOntoPasteboard(*source.canvas, {first}, data);
    EXPECT_FALSE(data.hasText()) << "what was there before is replaced";
    EXPECT_EQ(unloadGraphicsFromPasteboard(*target.canvas, data).size(), 1u);
    EXPECT_EQ(target.canvas->graphics().size(), 3u);
}

// The inner block saves a document and destroys it, so the canvas loaded afterwards can only come
// from the file.
TEST(CanvasAdditionsTest, StyleCanvasesOutliveTheirFile)
{
    Sandbox sandbox;
    const QString path = sandbox.path(QStringLiteral("Style.tdiagramstyle"));
    {
        CanvasFixture fixture;
        fixture.add(QRectF(0, 0, 20, 20));
        fixture.add(QRectF(30, 0, 20, 20));
        VFWithoutUndo(fixture.document.undoManager(), [&] { fixture.canvas->setSheetTitle(QStringLiteral("Blue")); });
        Error error;
        ASSERT_TRUE(fixture.document.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    }
    Error error;
    VTModelPtr canvas = styleModelForURL(path, &error);
    ASSERT_TRUE(canvas) << error.toString().toStdString();
    // The canvas belongs to no portfolio, so the pointer held here has to keep it and its graphics
    // alive.
    EXPECT_EQ(canvas->portfolio(), nullptr);
    EXPECT_EQ(canvas->sheetTitle(), QStringLiteral("Blue"));
    EXPECT_EQ(canvas->graphics().size(), 2u);

    // Each failing load gets an error object of its own; a message left from another call can't
    // satisfy the check.
    Error missing;
    EXPECT_FALSE(styleModelForURL(sandbox.path(QStringLiteral("none.tdiagramstyle")), &missing));
    EXPECT_FALSE(missing.isNull());

    QFile garbage(sandbox.path(QStringLiteral("bad.tdiagramstyle")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The text breaks off inside a string element, so the file exists and can be read but is not a
    // complete property list.
    garbage.write("<plist><dict><key>Sheets</key><string>x");
    // Closing writes out the buffered bytes before the loader opens the file by name.
    garbage.close();
    Error unreadable;
    EXPECT_FALSE(styleModelForURL(garbage.fileName(), &unreadable));
    EXPECT_FALSE(unreadable.isNull());
}

} // namespace
