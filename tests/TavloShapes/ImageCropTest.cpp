// Cropping the image inside a graphic: corner handles scale it, a drag moves it, each drag
// is one undo step, and the stored placement puts the image where it was dragged.
#include "support/ModelFixture.h"

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Interaction/ImageCropTracking.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

// Puts a 40 x 20 image into a 100 x 100 graphic. At its natural size and centred, it starts at x =
// (100 - 40) / 2 = 30 and y = (100 - 20) / 2 = 40, the rectangle the tests measure from.
struct CropFixture : ModelFixture
{
    std::shared_ptr<ShapedGraphic> picture = ShapedGraphic::make(QRectF(0, 0, 100, 100));
    CropFixture()
    {
        QImage pixels(40, 20, QImage::Format_ARGB32);
        pixels.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixels.save(&buffer, "PNG");
        Error error;
        auto image = ImageReference::imageWithData(png, QStringLiteral("png"), &error);
        // Setup stays out of the undo history, so a test can undo its own drags and then expect
        // nothing left to undo.
        VFWithoutUndo(&undo, [&] {
            canvas->addGraphic(picture);
            picture->setImageFill(ImageFill(image));
        });
    }
    // Worked out afresh from the stored fill and the graphic's bounds, so it shows what a drag
    // really wrote to the model and not the tracker's own state.
    QRectF image() const { return picture->imageFill()->imageBounds(picture->bounds()); }
};

TrackingEvent at(double x, double y)
{
    TrackingEvent event;
    event.point = QPointF(x, y);
    return event;
}

TEST(ImageCrop, CornersScaleDragsMoveAndEachIsOneStep)
{
    CropFixture f;
    ASSERT_EQ(f.image(), QRectF(30, 40, 40, 20));
    // One unit off the corner at (70, 60) in both directions, so the lookup has to allow some
    // tolerance. Knob 5 is the bottom-right corner.
    const auto knob = ImageCropping::imageKnobUnderPoint(*f.picture, QPointF(71, 61), 1.0);
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->knobNumber, 5);
    auto scale = ImageCropTracker::begin(f.picture, knob, at(70, 60));
    ASSERT_TRUE(scale);
    scale->update(at(80, 70));
    // Only the distance from the start to the last point counts: (70, 60) to (90, 80) adds 20 to
    // each side, making 60 x 40. Adding the earlier update on top would give 70 x 50. The sides
    // change independently, so the 2:1 proportion is not kept.
    EXPECT_TRUE(scale->end(at(90, 80)));
    EXPECT_EQ(f.image(), QRectF(30, 40, 60, 40)) << "the top-left corner stays";
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Crop Image"));

    EXPECT_TRUE(ImageCropping::imageHitByPoint(*f.picture, QPointF(50, 50)));
    // Without a knob the tracker moves the image instead of scaling it. No update comes first, so
    // the end must apply its own point, a shift of (-10, -5).
    auto move = ImageCropTracker::begin(f.picture, std::nullopt, at(50, 50));
    EXPECT_TRUE(move->end(at(40, 45)));
    EXPECT_EQ(f.image(), QRectF(20, 35, 60, 40));

    ASSERT_TRUE(f.undo.undo());
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.image(), QRectF(30, 40, 40, 20));
    // Two undos empty the history, which shows that the intermediate update recorded no step of
    // its own.
    EXPECT_FALSE(f.undo.canUndo());
}

TEST(ImageCrop, CancelledAndStretchedImagesChangeNothing)
{
    CropFixture f;
    auto move = ImageCropTracker::begin(f.picture, std::nullopt, at(50, 50));
    move->update(at(0, 0));
    move->cancel();
    EXPECT_EQ(f.image(), QRectF(30, 40, 40, 20));
    EXPECT_FALSE(f.undo.canUndo());
    VFWithoutUndo(&f.undo, [&] { f.picture->setImageFill(f.picture->imageFill()->withImageSizing(VTImageSizingType::ResizeWithShape)); });
    // The graphic's own corner is where a stretched image would have its corner, so the miss comes
    // from the sizing type and not from a badly chosen point.
    EXPECT_FALSE(ImageCropping::imageKnobUnderPoint(*f.picture, QPointF(100, 100), 1.0));
    EXPECT_FALSE(ImageCropTracker::begin(f.picture, std::nullopt, at(50, 50)));
}

} // namespace

TEST(ImageCrop, ScalingShowsTheWholeImageFaintlyUntilTheDragEnds)
{
    CropFixture f;
    const auto knob = ImageCropping::imageKnobUnderPoint(*f.picture, QPointF(70, 60), 1.0);
    ASSERT_TRUE(knob);
    // Samples (140, 140), which is outside the 100 x 100 graphic but inside the image once it is
    // scaled to (30, 40)-(150, 150). Each call paints on a new white canvas, so nothing remains
    // from an earlier drawing.
    const auto pixelOutside = [&] {
        QImage canvas(200, 200, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        f.picture->draw(painter, VTDrawingViewProperties());
        painter.end();
        return canvas.pixelColor(140, 140);
    };
    for (bool cancelled : {false, true}) {
        auto scale = ImageCropTracker::begin(f.picture, knob, at(70, 60));
        ASSERT_TRUE(scale);
        EXPECT_TRUE(f.picture->isResizingImageCrop());
        scale->update(at(150, 150));
        EXPECT_TRUE(f.picture->drawingBounds().contains(QRectF(30, 40, 120, 110))) << "repaints reach the whole image";
        const QColor faint = pixelOutside();
        // Blue blended over white keeps its blue at full and loses red, so less red than blue
        // means the image was painted. Red above 100 keeps it well short of opaque.
        EXPECT_GT(faint.blue(), faint.red()) << "the image shows beyond the graphic";
        EXPECT_GT(faint.red(), 100) << "but faintly";
        // The cast gives both branches the type void, which the conditional operator needs here.
        cancelled ? scale->cancel() : (void)scale->end(at(150, 150));
        EXPECT_FALSE(f.picture->isResizingImageCrop());
        EXPECT_EQ(pixelOutside(), QColor(Qt::white));
        EXPECT_FALSE(f.picture->drawingBounds().contains(QPointF(140, 140)));
        // The next pass reuses the knob found at (70, 60), so the finished drag must be undone to
        // bring the corner back there. A cancelled drag has no step to undo.
        if (!cancelled) {
            ASSERT_TRUE(f.undo.undo());
        }
    }
    auto move = ImageCropTracker::begin(f.picture, std::nullopt, at(50, 50));
    EXPECT_FALSE(f.picture->isResizingImageCrop()) << "moving the image shows only what stays inside";
    move->cancel();
}
