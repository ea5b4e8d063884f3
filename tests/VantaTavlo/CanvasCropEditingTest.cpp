// Cropping a picture on the canvas: Mask Image and a double click start it, the image's
// corners scale the image and a drag inside moves it (one undo step each), the frame's
// handles resize the mask, and selecting something else, Escape or End Masking stop it.

#include "support/CanvasTestSupport.h"
#include "support/EditingTestHost.h"

#include <VantaTavlo/Editing/EditingCommandIds.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace {

namespace Ids = EditingCommandIds;

// Encodes a plain picture of the given size as PNG data and wraps it in a fill. The last test
// relies on the dark green, since it compares the green and red of a pixel.
ImageFill pictureFill(QSize size)
{
    Error error;
    return ImageFill(ImageReference::imageWithData(pngOf(size.width(), size.height(), Qt::darkGreen),
                                                   QStringLiteral("png"), &error));
}

// Takes over the menu: the titles are copied out before the menu is deleted, so a caller must not
// use the pointer afterwards.
QStringList menuTitles(QMenu *menu)
{
    QStringList titles;
    for (QAction *action : menu->actions())
        titles << action->text();
    delete menu;
    return titles;
}

struct CanvasCrop : ::testing::Test
{
    void SetUp() override
    {
        picture = std::static_pointer_cast<SolidGraphic>(h.addShape(QRectF(100, 100, 200, 100)));
        // Set outside undo because later tests expect an empty undo history until a drag edits
        // something.
        h.withoutUndo([&] { picture->setImageFill(pictureFill(QSize(80, 40))); });
        shape = h.addShape(QRectF(400, 300, 60, 60));
    }
    VTSelection &selection() { return *h.viewModel->currentSelection(); }
    // Worked out from the present fill and frame on each call, so it follows every drag, undo or
    // replaced fill.
    QRectF image() const { return picture->imageFill()->imageBounds(picture->bounds()); }

    // Declared first, so it is destroyed last, after the graphics below have let go of their
    // references.
    CanvasHarness h;
    std::shared_ptr<SolidGraphic> picture;
    GraphicPtr shape;
};

} // namespace

TEST_F(CanvasCrop, MaskImageIsOfferedOnlyForOnePictureOrABackgroundImage)
{
    struct Case
    {
        const char *what;
        std::function<void()> select;
        CommandAnswer answer;
    } cases[] = {
        {"one picture", [&] { selection().clearAndSelectGraphic(picture); }, CommandAnswer::Enabled},
        {"a plain shape", [&] { selection().clearAndSelectGraphic(shape); }, CommandAnswer::Disabled},
        {"two graphics", [&] { selection().clearAndSelectGraphics({picture, shape}); }, CommandAnswer::Disabled},
        {"nothing, no background image", [&] { selection().clearSelection(); }, CommandAnswer::Disabled},
    };
    for (const Case &c : cases) {
        c.select();
        EXPECT_EQ(h.view->validateCommand(Ids::EditCropping), c.answer) << c.what;
        // None of these selections starts a crop, so there is nothing to end, even where Mask
        // Image is enabled.
        EXPECT_EQ(h.view->validateCommand(Ids::EndCropEditing), CommandAnswer::Disabled) << c.what;
    }
    auto background = std::static_pointer_cast<SolidGraphic>(h.canvas->canvasBackgroundGraphic());
    h.withoutUndo([&] { background->setImageFill(pictureFill(QSize(50, 50))); });
    selection().clearSelection();
    EXPECT_EQ(h.view->validateCommand(Ids::EditCropping), CommandAnswer::Enabled) << "the canvas image crops";
    // The point is clear of both shapes, which reach no further than (300, 200) and (460, 360), so
    // the menu is the canvas's own.
    EXPECT_TRUE(menuTitles(h.view->contextMenuForPoint({700, 700})).contains(QStringLiteral("Mask Image")));
}

TEST_F(CanvasCrop, MaskImageTogglesWithItsTitleAndPostsEachChangeOnce)
{
    int posted = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(QStringLiteral("CropEditingStateChanged"), nullptr,
                                                                 [&](const Notification &) { ++posted; });
    selection().clearAndSelectGraphic(picture);
    // The point is inside the frame but above and to the left of the image, which starts at (160,
    // 130); the menu goes by the frame.
    EXPECT_TRUE(menuTitles(h.view->contextMenuForPoint({150, 110})).contains(QStringLiteral("Mask Image")));
    ASSERT_TRUE(h.view->performCommand(Ids::EditCropping));
    EXPECT_EQ(h.view->cropEditingGraphic(), picture);
    h.view->setCropEditingGraphic(picture);
    EXPECT_EQ(posted, 1) << "the same graphic again posts nothing";
    EXPECT_TRUE(menuTitles(h.view->contextMenuForPoint({150, 110})).contains(QStringLiteral("End Masking")));
    EXPECT_EQ(h.view->validateCommand(Ids::EndCropEditing), CommandAnswer::Enabled);

    // The same command that began the crop ends it, which makes the second post.
    ASSERT_TRUE(h.view->performCommand(Ids::EditCropping));
    EXPECT_FALSE(h.view->isCropping());
    EXPECT_EQ(posted, 2);
    EXPECT_FALSE(h.undo().canUndo()) << "turning cropping on and off edits nothing";
}

TEST_F(CanvasCrop, ImageCornerScalesAndInsideDragMovesEachOneUndoStep)
{
    // The 80 × 40 image sits centred in the 200 × 100 frame at (100, 100): 100 + (200 - 80) / 2 =
    // 160 and 100 + (100 - 40) / 2 = 130.
    ASSERT_EQ(image(), QRectF(160, 130, 80, 40));
    h.doubleClick({130, 110});
    h.settle();
    ASSERT_EQ(h.view->cropEditingGraphic(), picture) << "a double click on a picture crops it";
    // Taken once cropping is on and before the first drag, as the state two undos must bring back.
    const PlistDictionary before = h.canvasPlist();

    // Starts on the image's bottom right corner, (160 + 80, 130 + 40). Moving it by (20, 20) gives
    // 100 × 60, so the sides scale independently: 2:1 becomes 5:3.
    h.dragFromTo({240, 170}, {260, 190});
    h.settle();
    EXPECT_EQ(image(), QRectF(160, 130, 100, 60)) << "the opposite corner stays";
    EXPECT_EQ(picture->bounds(), QRectF(100, 100, 200, 100)) << "the frame stays";
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Crop Image"));

    // Starts within the image and away from its corners, so the drag by (-10, -10) shifts the
    // origin from (160, 130) to (150, 120) and keeps the size.
    h.dragFromTo({200, 150}, {190, 140});
    h.settle();
    EXPECT_EQ(image(), QRectF(150, 120, 100, 60)) << "a drag inside moves the image";
    EXPECT_EQ(picture->bounds(), QRectF(100, 100, 200, 100));
    EXPECT_TRUE(h.view->isCropping()) << "cropping goes on after each drag";

    // One undo for each drag; the empty history checked afterwards shows that neither drag left a
    // second step.
    ASSERT_TRUE(h.undo().undo());
    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before);
    EXPECT_FALSE(h.undo().canUndo());
}

TEST_F(CanvasCrop, FrameHandleResizesTheMaskAndEscapeCancelsADrag)
{
    selection().clearAndSelectGraphic(picture);
    h.view->setIsCropping(true);
    // Starts on the frame's bottom right corner, well away from the image's at (240, 170), so the
    // frame is what grows, by 20 and 30.
    h.dragFromTo({300, 200}, {320, 230});
    h.settle();
    EXPECT_EQ(picture->bounds(), QRectF(100, 100, 220, 130)) << "the frame's corner handle resizes it";
    EXPECT_FALSE(picture->isResizingImageCrop());

    // Taken after the mask was resized, so the comparison covers only the abandoned drag.
    const PlistDictionary before = h.canvasPlist();
    h.press({200, 150});
    h.drag({100, 100});
    h.key(Qt::Key_Escape);
    // The button comes up only after Escape, and this late release must not commit the move.
    h.release({100, 100});
    EXPECT_EQ(h.canvasPlist(), before) << "an abandoned drag leaves the image where it was";
    // Escape during a drag gives up just the drag; it takes an Escape with no drag under way to
    // end the crop.
    EXPECT_TRUE(h.view->isCropping());
}

TEST_F(CanvasCrop, CroppingEndsWhenTheSelectionNoLongerFitsOrOnEscape)
{
    selection().clearAndSelectGraphic(picture);
    h.view->setIsCropping(true);
    h.click({430, 330});
    EXPECT_FALSE(h.view->isCropping()) << "selecting another graphic ends it";

    selection().clearAndSelectGraphic(picture);
    h.view->setIsCropping(true);
    h.key(Qt::Key_Escape);
    EXPECT_FALSE(h.view->isCropping());
    EXPECT_EQ(h.selected(), (std::set<Graphic *> {picture.get()})) << "Escape only ends cropping";

    // The canvas image: emptying the selection keeps it, a click outside the image ends it.
    auto background = std::static_pointer_cast<SolidGraphic>(h.canvas->canvasBackgroundGraphic());
    h.withoutUndo([&] { background->setImageFill(pictureFill(QSize(50, 50))); });
    selection().clearSelection();
    // With nothing selected, cropping applies to the canvas's background graphic.
    h.view->setIsCropping(true);
    ASSERT_EQ(h.view->cropEditingGraphic(), background);
    selection().clearSelection();
    EXPECT_TRUE(h.view->isCropping());
    h.click({950, 750});
    EXPECT_FALSE(h.view->isCropping());
}

// Return ends a crop in progress; with no crop and no text to edit in the selection it beeps.
TEST_F(CanvasCrop, ReturnEndsACropOrBeepsWithNoTextToEdit)
{
    selection().clearAndSelectGraphic(picture);
    ASSERT_TRUE(h.view->performCommand(Ids::EditCropping));
    ASSERT_TRUE(h.view->isCropping());
    h.key(Qt::Key_Return);
    EXPECT_FALSE(h.view->isCropping());

    selection().clearSelection();
    // The count runs on for the life of the view, so the test compares it with its value just
    // before the key.
    const int beeps = h.view->beepCount();
    h.key(Qt::Key_Return);
    EXPECT_EQ(h.view->beepCount(), beeps + 1);
}

TEST_F(CanvasCrop, TheMaskedAwayPartOfTheImageShowsFaintlyWhileCropping)
{
    // An image larger than its shape: the shape masks most of it away.
    h.withoutUndo([&] { picture->setImageFill(pictureFill(QSize(400, 300))); });
    // Centred on the frame, the image covers (0, 0) to (400, 300), so the point probed 10 to the
    // left of the frame has image behind it.
    ASSERT_TRUE(image().contains(QRectF(picture->bounds()).adjusted(-20, -20, 20, 20)));
    const QPointF outside(picture->bounds().left() - 10, picture->bounds().center().y());
    const QPoint at = h.view->documentToView(outside).toPoint();
    const auto seen = [&] {
        QImage shot(h.view->size(), QImage::Format_ARGB32_Premultiplied);
        // Each shot starts from white, so nothing of an earlier shot can show in the pixel read.
        shot.fill(Qt::white);
        h.view->render(&shot);
        return shot.pixelColor(at);
    };
    const QColor plain = seen();
    selection().clearAndSelectGraphic(picture);
    h.view->setIsCropping(true);
    const QColor cropping = seen();
    EXPECT_NE(cropping, plain) << "the image beyond the mask shows";
    EXPECT_GT(cropping.green(), cropping.red()) << "tinted by the (green) image";
    // The picture's dark green has no red, so drawn solid it would give 0. A value above 60 means
    // the white beneath still shows through: 255 × (1 - opacity) > 60 holds up to an opacity of
    // about 0.76.
    EXPECT_GT(cropping.red(), 60) << "faintly";
    h.view->setIsCropping(false);
    EXPECT_EQ(seen(), plain);
}
