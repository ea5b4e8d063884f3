// Canvas thumbnails and the canvas picker that shows them, in a real document window.
#include "common/TestPictures.h"
#include "support/CanvasWindowFixture.h"
#include "support/TextWindow.h"

#include <TavloUI/CanvasPalette/CanvasIcon.h>
#include <TavloUI/CanvasPalette/CanvasView.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtTest/QSignalSpy>

namespace {

using AppTestSupport::waitUntil;

// `renders` is a total since the icon was made, not a number of further renders. The count goes up
// when a drawing starts, so the picture is asked for as well: at a count of 1 the icon can still
// be null.
bool waitForIcon(CanvasIcon &icon, int renders)
{
    return waitUntil([&] {
        QCoreApplication::processEvents();
        return icon.rendersStarted() >= renders && !icon.icon().isNull();
    });
}

// Tests in this class count started renders rather than compare pictures, and read single pixels
// where the content matters.
class CanvasIconTest : public CanvasWindowFixture
{
protected:
    void setCanvasSize(const QSizeF &size)
    {
        // Kept out of undo, because the size is set up for a test and is not an edit under test.
        VFWithoutUndo(undo(), [&] { model()->setCanvasSize(size); });
    }
    /// The colour at the picture's point `p` (in points).
    static QColor at(const QImage &image, QPointF p)
    {
        // Pixels are counted in device pixels, so the point is scaled first: at a ratio of 2 the
        // point (36, 36) is read from pixel (72, 72).
        return image.pixelColor((p * image.devicePixelRatio()).toPoint());
    }
};

TEST_F(CanvasIconTest, PicturesFitTheWantedSizeWithoutEverBeingEnlarged)
{
    // The scale is the smaller of the two side ratios, but at most 1. 720 x 360 in 72 x 72 gives
    // 0.1 and a picture of 72 x 36. 360 x 720 also gives 0.1, a drawing of 36 x 72, which is then
    // set in the middle of a picture 72 wide.
    const struct
    {
        QSizeF canvas;
        QSizeF picture; // in points
    } cases[] = {
        {{40, 30}, {72, 72}},     // small: drawn at scale 1, centred in the wanted size
        {{720, 360}, {72, 36}},   // wide: the full width, no margins added
        {{360, 720}, {72, 72}},   // tall: narrower than wanted, centred
    };
    for (const auto &c : cases) {
        setCanvasSize(c.canvas);
        CanvasIcon icon(model()->shared_from_this(), QSizeF(72, 72));
        icon.requestIcon(PaletteControlSize::regular);
        ASSERT_TRUE(waitForIcon(icon, 1));
        EXPECT_EQ(icon.icon().deviceIndependentSize(), c.picture) << c.canvas.width();
        // At scale 1 the 40 x 30 canvas centred in 72 x 72 covers x from 16 to 56 and y from 21 to
        // 51, so (2, 2) lies in the margin and (36, 36) on the canvas.
        if (c.canvas.width() < 72) {
            EXPECT_EQ(at(icon.icon(), {2, 2}).alpha(), 0) << "transparent around a small canvas";
            EXPECT_GT(at(icon.icon(), {36, 36}).alpha(), 0);
        }
    }
}

TEST_F(CanvasIconTest, RequestsDrawOnlyWhatIsNew)
{
    setCanvasSize({360, 720});
    CanvasIcon icon(model()->shared_from_this(), QSizeF(72, 72));
    QSignalSpy pictures(&icon, &CanvasIcon::iconChanged);
    icon.requestIcon(PaletteControlSize::regular);
    ASSERT_TRUE(waitForIcon(icon, 1));
    icon.requestIcon(PaletteControlSize::regular);
    EXPECT_EQ(icon.rendersStarted(), 1) << "same control size, picture of the wanted size";
    icon.requestIcon(PaletteControlSize::small);
    // The count is read with no events processed since the request, so requestIcon has to start
    // the drawing itself and not leave it to a later batch.
    EXPECT_EQ(icon.rendersStarted(), 2) << "another control size draws again";
    // One signal for each of the two drawings; the request that was answered with the existing
    // picture must not add a third.
    ASSERT_TRUE(waitUntil([&] { return pictures.count() == 2; }));

    // Without a wanted size there is nothing to scale to, and the request starts no drawing.
    CanvasIcon sizeless(model()->shared_from_this(), std::nullopt);
    sizeless.requestIcon(PaletteControlSize::regular);
    EXPECT_EQ(sizeless.rendersStarted(), 0);
}

TEST_F(CanvasIconTest, ChangesWithinAQuarterSecondGiveOnePictureAndADisabledIconFollowsNothing)
{
    auto shape = addShape(QRectF(10, 10, 50, 50));
    CanvasIcon icon(model()->shared_from_this(), QSizeF(72, 72));
    icon.requestIcon(PaletteControlSize::regular);
    ASSERT_TRUE(waitForIcon(icon, 1));
    // The five moves run without returning to the event loop, so they fall into one batch. The
    // first sets the bounds the shape already has; the other four move it.
    for (int i = 0; i < 5; ++i)
        shape->setBounds(QRectF(10 + 20 * i, 10, 50, 50));
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return icon.rendersStarted() == 2;
    }));
    // Two batch lengths are enough for a second, unwanted batch to come due and show up in the
    // count.
    QTest::qWait(2 * CanvasIcon::BatchMilliseconds);
    EXPECT_EQ(icon.rendersStarted(), 2);

    icon.setEnabled(false);
    // A change made while the icon is disabled is not saved up: the count stays at 2 here and
    // after the icon is enabled again, and the next change is the one that brings it to 3.
    shape->setBounds(QRectF(200, 10, 50, 50));
    QTest::qWait(2 * CanvasIcon::BatchMilliseconds);
    EXPECT_EQ(icon.rendersStarted(), 2);
    icon.setEnabled(true);
    QTest::qWait(2 * CanvasIcon::BatchMilliseconds);
    EXPECT_EQ(icon.rendersStarted(), 2) << "turning it on again draws nothing by itself";
    shape->setBounds(QRectF(220, 10, 50, 50));
    EXPECT_TRUE(waitUntil([&] { return icon.rendersStarted() == 3; }));
}

TEST_F(CanvasIconTest, AChangeNamingAGraphicThatIsGoneByTheBatchIsReadWhenItComes)
{
    auto shape = addShape(QRectF(10, 10, 50, 50));
    CanvasIcon icon(model()->shared_from_this(), QSizeF(72, 72));
    icon.requestIcon(PaletteControlSize::regular);
    ASSERT_TRUE(waitForIcon(icon, 1));
    // One notice names a graphic of the canvas, another a graphic nothing owns (as one being
    // taken apart): the batch a quarter second later must not reach back to either.
    shape->setBounds(QRectF(30, 10, 50, 50));
    {
        // This graphic lives on the stack and is destroyed at the end of the block, before the
        // batch is due. A pointer kept from the notice would dangle by then, so whatever is needed
        // from the graphic has to be read while the notice is being delivered.
        ShapedGraphic unowned(QRectF(0, 0, 10, 10));
        VTPortfolio *portfolio = model()->portfolio();
        portfolio->notificationCenter()->post(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio,
                                              {{QString::fromLatin1(ModelNotifications::GraphicKey), QVariant::fromValue<Graphic *>(&unowned)}});
    }
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return icon.rendersStarted() == 2;
    })) << "the canvas's own change still gives a new picture";
}

TEST_F(CanvasIconTest, TheKindOfPictureSetsTheRenderersBackgroundAndBorder)
{
    // The shape spans x from 2000 to 2050, so a picture that takes it in comes out much wider than
    // high, while a picture of the canvas alone is not affected by it.
    addShape(QRectF(2000, 10, 50, 50)); // far beyond the canvas's right edge
    CanvasIcon preview(model()->shared_from_this(), QSizeF(200, 200), CanvasIcon::IconBackgroundType::preview);
    preview.requestIcon(PaletteControlSize::regular);
    ASSERT_TRUE(waitForIcon(preview, 1));
    CanvasIcon canvas(model()->shared_from_this(), QSizeF(200, 200));
    canvas.requestIcon(PaletteControlSize::regular);
    ASSERT_TRUE(waitForIcon(canvas, 1));
    // The preview takes in the graphics beyond the canvas: wider than high, it fills the width only.
    EXPECT_EQ(canvas.icon().deviceIndependentSize(), QSizeF(200, 200));
    EXPECT_EQ(preview.icon().deviceIndependentSize().width(), 200);
    EXPECT_LT(preview.icon().deviceIndependentSize().height(), 100);

    // A hidden layer still gets a picture.
    VTLayer *layer = model()->layerAtIndex(0);
    VFWithoutUndo(undo(), [&] { layer->setVisible(false); });
    CanvasIcon layerIcon(layer->shared_from_this(), QSizeF(72, 72));
    // An icon made for a layer still reports the canvas that the layer belongs to.
    EXPECT_EQ(layerIcon.canvasModel(), model());
    layerIcon.requestIcon(PaletteControlSize::regular);
    EXPECT_TRUE(waitForIcon(layerIcon, 1));
}

TEST_F(CanvasIconTest, ALayerPictureDrawsItsGraphicsHiddenOrNotButNoneOnACanvasShrunkBelowFivePoints)
{
    setCanvasSize(QSizeF(720, 720));
    // The shape covers the whole canvas, so the middle of the picture shows its fill at any scale.
    const auto shape = addShape(QRectF(0, 0, 720, 720));
    VFWithoutUndo(undo(), [&] { shape->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(1, 0, 0))); });
    VTLayer *layer = model()->layerAtIndex(0);
    // Wide limits instead of an exact red, so that small shifts from colour conversion and scaling
    // do not fail the test.
    const auto reddish = [](const QColor &c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    // A 720 point canvas is drawn 72 points wide in the first two cases and 4 points wide in the
    // last, where the graphics are left out. A picture must still arrive then, because the loop
    // waits for a non-null icon in each case.
    const struct
    {
        const char *name;
        double side;
        bool hidden;
        bool drawn;
    } cases[] = {
        {"a visible layer", 72, false, true},
        {"a hidden layer", 72, true, true},
        {"shrunk to 4 points", 4, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VFWithoutUndo(undo(), [&] { layer->setVisible(!c.hidden); });
        CanvasIcon icon(layer->shared_from_this(), QSizeF(c.side, c.side));
        icon.requestIcon(PaletteControlSize::regular);
        ASSERT_TRUE(waitForIcon(icon, 1));
        EXPECT_EQ(reddish(at(icon.icon(), QPointF(c.side / 2, c.side / 2))), c.drawn);
    }
}

TEST_F(CanvasIconTest, PickerItemsAreTheCanvasesWithThumbnailsAndAreMadeAgainOnlyWhenTheRuleSays)
{
    // The preference outlives the picker, so it is set to a known value first and is left switched
    // on at the end.
    VFPreference *thumbnails = VFPreference::preferenceForKey(CanvasViewDisplayThumbnailsPreference, true);
    thumbnails->setBoolValue(true);
    VTModel *second = nullptr;
    VFWithoutUndo(undo(), [&] {
        second = document->portfolio()->addModel();
        second->setSheetTitle(QStringLiteral("Second"));
    });
    settle();
    CanvasPicker picker(*controller->viewModel());
    ASSERT_EQ(picker.count(), 2);
    // An item carries its canvas's unique ID as data, and chooseCanvas takes the same ID, so a
    // choice does not depend on the item's position or title.
    EXPECT_EQ(picker.itemData(1).toInt(), second->uniqueID());
    EXPECT_EQ(picker.currentIndex(), 0);
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return !picker.itemIcon(0).isNull() && !picker.itemIcon(1).isNull();
    }));
    EXPECT_EQ(picker.iconSize(), QSize(72, 72));
    // How often the menu was made up to here does not matter; the later checks count from this
    // value.
    const int rebuilds = picker.rebuilds();

    // Renaming keeps the items and their thumbnails; the item and the face show the new title.
    VFWithoutUndo(undo(), [&] { model()->setSheetTitle(QStringLiteral("Renamed")); });
    picker.reload();
    EXPECT_EQ(picker.rebuilds(), rebuilds);
    EXPECT_EQ(picker.faceTitle(), QStringLiteral("Renamed"));
    EXPECT_EQ(picker.itemText(0), QStringLiteral("Renamed"));
    EXPECT_FALSE(picker.itemIcon(0).isNull());

    // Choosing an item makes its canvas the window's; an unknown tag does nothing.
    picker.chooseCanvas(second->uniqueID());
    EXPECT_EQ(controller->viewModel()->currentModel(), second);
    picker.chooseCanvas(-12345);
    EXPECT_EQ(controller->viewModel()->currentModel(), second);
    settle();
    EXPECT_EQ(picker.currentIndex(), 1);

    // Another canvas, or the thumbnails switched off, make the menu again.
    VFWithoutUndo(undo(), [&] { document->portfolio()->addModel(); });
    settle();
    EXPECT_EQ(picker.count(), 3);
    // One more canvas costs exactly one rebuild, and so does each switch of the preference below,
    // which gives + 2 and + 3.
    EXPECT_EQ(picker.rebuilds(), rebuilds + 1);
    thumbnails->setBoolValue(false);
    settle();
    EXPECT_EQ(picker.rebuilds(), rebuilds + 2);
    EXPECT_TRUE(picker.itemIcon(0).isNull());
    thumbnails->setBoolValue(true);
    settle();
    EXPECT_EQ(picker.rebuilds(), rebuilds + 3);

    // The symbols canvas is shown as "Symbols".
    VTModel *symbols = nullptr;
    VFWithoutUndo(undo(), [&] { symbols = document->portfolio()->makeReferenceGraphicsModel(); });
    EXPECT_EQ(CanvasPicker::titleFor(*symbols), QStringLiteral("Symbols"));
    // The picture is saved for looking at; nothing compares it.
    TestPictures::save(picker.grab(), QStringLiteral("canvas-picker.png"));
}

// The thumbnail stops growing at the regular size: large gives 72 as well.
TEST(CanvasThumbnailSizeTest, FollowsThePaletteControlSize)
{
    EXPECT_EQ(canvasThumbnailSize(PaletteControlSize::mini), 24);
    EXPECT_EQ(canvasThumbnailSize(PaletteControlSize::small), 48);
    EXPECT_EQ(canvasThumbnailSize(PaletteControlSize::regular), 72);
    EXPECT_EQ(canvasThumbnailSize(PaletteControlSize::large), 72);
}

// Typing in a changed graphic holds the new picture back until the typing ends.
TEST_F(TextWindowTest, TypingDefersTheThumbnailUntilItEnds)
{
    VTModel *canvas = window->document->portfolio()->models().front().get();
    CanvasIcon icon(canvas->shared_from_this(), QSizeF(72, 72));
    icon.requestIcon(PaletteControlSize::regular);
    ASSERT_TRUE(waitForIcon(icon, 1));
    CanvasTextEditing *editing = window->startTyping();
    ASSERT_TRUE(editing);
    // The keys go to whichever widget has the focus, so the typing must have been started before.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    // Three batch lengths pass with the changed text waiting; the count of 1 is still the request
    // made before the typing.
    QTest::qWait(3 * CanvasIcon::BatchMilliseconds);
    EXPECT_EQ(icon.rendersStarted(), 1) << "no picture while typing";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return icon.rendersStarted() == 2;
    })) << "the held-back picture comes when the typing ends";
}

} // namespace
