/*
 * Tests images from raw bytes up to painted pixels: how data is read or refused, how a portfolio
 * shares equal images, and how a fill places, clips and tiles one. Two helpers build single-colour
 * PNG data in memory, so sizes and colours are known exactly. Placement is checked as rectangles
 * from imageBounds, painting by sampling pixels of a rendered shape. The tile border switch, the
 * preferences and Qt's message handler are process-wide, so the last test switches them back
 * before it looks at the log.
 */
#include "support/ShapeTestSupport.h"

#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Shapes/ShapeErrors.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray solidPNG(QColor color, QSize size = QSize(8, 4))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    return encode(image, "PNG");
}

} // namespace

TEST(ImageReference, KeepsTheOriginalBytesAndDecodesOnDemand)
{
    // Readers ignore what follows the image; the document must still keep it.
    const QByteArray bytes = solidPNG(Qt::blue) + QByteArray("trailing bytes kept");
    Error error;
    auto image = ImageReference::imageWithData(bytes, "png", &error);
    ASSERT_TRUE(image) << error.toString().toStdString();
    // Compared with the trailing text included, so storing just the part the decoder used would
    // fail here.
    EXPECT_EQ(image->originalData(), bytes);
    EXPECT_EQ(image->originalExtension(), QStringLiteral("png"));
    EXPECT_EQ(image->originalSize(), QSize(8, 4));
    EXPECT_EQ(image->image().pixelColor(2, 2), QColor(Qt::blue));
    // The picture is 8 by 4 pixels; a stored size replaces that as the natural size.
    image->setStoredSize(QSizeF(16, 8));
    EXPECT_EQ(image->naturalSize(), QSizeF(16, 8));
}

TEST(ImageReference, RefusesDataThatIsNoImageOrTooLarge)
{
    struct Row { const char *name; QByteArray data; int code; };
    const std::vector<Row> rows = {
        {"text", QByteArray("not an image at all"), ShapeErrors::ImageUnreadable},
        {"empty", QByteArray(), ShapeErrors::ImageUnreadable},
        // A header that declares 400 million pixels, with no pixels behind it.
        {"huge declared size", QByteArray("P4\n20000 20000\n") + QByteArray(16, '\0'), ShapeErrors::ImageTooLarge},
    };
    // A P4 bitmap packs eight pixels into a byte, so the last row would need 50 million bytes and
    // has 16. It must still be refused as too large and not as unreadable, so the declared size
    // has to be judged before the pixels are read.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Error error;
        EXPECT_FALSE(ImageReference::imageWithData(row.data, "bin", &error));
        EXPECT_EQ(error.code(), row.code);
        EXPECT_EQ(error.domain(), QString::fromLatin1(ShapeErrors::Domain));
    }
}

TEST(ImageReference, LinkedImagesReadTheirFileByAbsoluteOrRelativePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("picture.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(solidPNG(Qt::green));
    file.close();

    auto absolute = ImageReference::linkedImage("picture.png", dir.filePath("picture.png"));
    EXPECT_TRUE(absolute->isAlias());
    EXPECT_EQ(absolute->image().pixelColor(0, 0), QColor(Qt::green));

    // The absolute path leads nowhere, so the pixels can come just from the relative name joined
    // to the base directory set next.
    auto relative = ImageReference::linkedImage("picture.png", "/nonexistent/picture.png");
    relative->setBaseDirectory(dir.path());
    EXPECT_EQ(relative->image().pixelColor(0, 0), QColor(Qt::green));

    auto missing = ImageReference::linkedImage("gone.png", "/nonexistent/gone.png");
    EXPECT_TRUE(missing->image().isNull());
    // Both show the same green picture, but their links differ, and equality goes by the link and
    // not by the pixels.
    EXPECT_FALSE(absolute->isEqual(*relative));
    EXPECT_TRUE(absolute->isEqual(*ImageReference::linkedImage("picture.png", dir.filePath("picture.png"))));
}

TEST(PortfolioImages, EqualImagesAreSharedAndDroppedOnlyWhenUnused)
{
    CanvasFixture f;
    const QByteArray blue = solidPNG(Qt::blue);
    auto first = f.portfolio.addImage(blue, "png");
    ASSERT_TRUE(first);
    EXPECT_EQ(f.portfolio.addImage(blue, "png"), first);
    EXPECT_EQ(f.portfolio.addImageFromReference(ImageReference::imageWithData(blue, "png", nullptr)), first);
    auto red = f.portfolio.addImage(solidPNG(Qt::red), "png");
    EXPECT_NE(red, first);
    EXPECT_NE(f.portfolio.addImage(blue, "PNG"), first) << "the extension is part of the original";
    EXPECT_FALSE(f.portfolio.addImage("junk", "png"));
    // Three entries: blue as png, red as png and blue as PNG. The repeats and the junk added none.
    EXPECT_EQ(f.portfolio.imageReferences().size(), 3u);

    auto g = ShapedGraphic::make(QRectF(0, 0, 50, 50));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(g); });
    f.step([&] { g->setImageReference(first); });
    // The graphic now shows no image, but undoing this step would bring first back, so the
    // portfolio keeps it until the undo actions are gone.
    f.step([&] { g->setImageReference(nullptr); });
    EXPECT_FALSE(f.portfolio.removeImageReferenceIfUnused(first)) << "the undo step still shows it";
    f.undo.removeAllActions();
    // The variable first still points to the image; that alone doesn't count as a use.
    EXPECT_TRUE(f.portfolio.removeImageReferenceIfUnused(first));
    EXPECT_EQ(f.portfolio.imageReferences().size(), 2u);
    EXPECT_FALSE(f.portfolio.removeImageReferenceIfUnused(first)) << "already gone";
}

TEST(ImageFill, PlacesTheImageAsItsSizingSays)
{
    auto image = ImageReference::imageWithData(solidPNG(Qt::blue, QSize(20, 10)), "png", nullptr);
    ASSERT_TRUE(image);
    const QRectF bounds(0, 0, 100, 60);
    struct Row { const char *name; ImageFill fill; QRectF expected; };
    // The inspector's top-left placement of an image at natural size: x = -(W - w) / (W + w),
    // y = (H - h) / (H + h).
    const QPointF topLeft(-(100.0 - 20) / (100 + 20), (60.0 - 10) / (60 + 10));
    // Centring gives (100 - 20) / 2 = 40 and (60 - 10) / 2 = 25. Tiled rows expect the tile that
    // covers the top left corner: from (40, 25), two tiles back is 0 and three up is -5. In the
    // last row the whole scale pair is dropped, since the height stays 10 and isn't doubled.
    const std::vector<Row> rows = {
        {"manual, centred", ImageFill(image), QRectF(40, 25, 20, 10)},
        {"manual, scaled", ImageFill(image).withComputedScale({2, 3}), QRectF(30, 15, 40, 30)},
        {"manual, top left", ImageFill(image).withImageOffset(topLeft), QRectF(0, 0, 20, 10)},
        {"manual, just outside the right edge", ImageFill(image).withImageOffset({1, 0}), QRectF(100, 25, 20, 10)},
        {"manual, y grows upwards", ImageFill(image).withImageOffset({0, 1}), QRectF(40, -10, 20, 10)},
        {"resize", ImageFill(image, VTImageSizingType::ResizeWithShape), bounds},
        {"tile from the top left", ImageFill(image, VTImageSizingType::Tile).withImageOffset({-1, 1}), QRectF(0, 0, 20, 10)},
        {"tile centred", ImageFill(image, VTImageSizingType::Tile), QRectF(0, -5, 20, 10)},
        {"bad values ignored", ImageFill(image).withComputedScale({-1, 2}).withImageOpacity(std::nan("")), QRectF(40, 25, 20, 10)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.fill.imageBounds(bounds), row.expected);
    }
}

TEST(ImageFill, DrawsInsideTheShapeOnly)
{
    auto image = ImageReference::imageWithData(solidPNG(Qt::blue), "png", nullptr);
    auto g = std::make_shared<PaintedShape>(QRectF(0, 0, 100, 100), plainPaint(false), "Circle");
    g->setImageFill(ImageFill(image, VTImageSizingType::ResizeWithShape));
    QImage pixels = render({g}, QSize(100, 100));
    EXPECT_EQ(pixels.pixelColor(50, 50), QColor(Qt::blue));
    // (3, 3) lies about 66 from the centre of a circle of radius 50.
    EXPECT_EQ(pixels.pixelColor(3, 3).alpha(), 0) << "clipped to the circle";

    g->setImageFill(ImageFill(image, VTImageSizingType::Tile).withImageOffset({-1, 1}).withImageOpacity(0.5));
    pixels = render({g}, QSize(100, 100));
    EXPECT_NEAR(pixels.pixelColor(50, 50).alpha(), 128, 2);
}

TEST(ImageFill, TilingSwitchesOutlineTilesAndLogHowTheyWereDrawn)
{
    auto image = ImageReference::imageWithData(solidPNG(Qt::blue, QSize(20, 10)), "png", nullptr);
    auto g = std::make_shared<PaintedShape>(QRectF(0, 0, 100, 100), plainPaint(false), "Rectangle");
    g->setImageFill(ImageFill(image, VTImageSizingType::Tile).withImageOffset({-1, 1}));
    const QImage plain = render({g}, QSize(100, 100));

    // The switch is static and holds for every fill, so it is toggled a second time after the
    // render.
    ImageFill::toggleImageTileBorders();
    const QImage outlined = render({g}, QSize(100, 100));
    ImageFill::toggleImageTileBorders();
    EXPECT_EQ(plain.pixelColor(50, 50), QColor(Qt::blue));
    // Tiles are 20 by 10 from the top left, so y = 50 is an edge while (55, 55) is inside a tile.
    // Plain blue has no red, hence the red channel shows the outline.
    EXPECT_GT(outlined.pixelColor(50, 50).red(), 128) << "a tile edge (every 10 points down) is outlined";
    EXPECT_EQ(outlined.pixelColor(55, 55), QColor(Qt::blue)) << "inside a tile nothing changes";

    QTemporaryDir settings;
    VFPreference::setStorageFile(settings.filePath(QStringLiteral("preferences.ini")));
    // Static because the handler must be a plain function pointer, which rules out a capturing
    // lambda; cleared since it outlives a repeated run.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &message) {
            if (QLatin1String(context.category) == QLatin1String("vantatavlo.imagefill.tiling"))
                logged << message;
        });
    ImageFill::imageTilingLogsPreference().setBoolValue(true);
    render({g}, QSize(100, 100));
    // With tiling disabled the same area is painted as a pattern, which gives the second log line;
    // the render after both preferences are off must add none.
    ImageFill::disableImageTilingPreference().setBoolValue(true);
    const QImage pattern = render({g}, QSize(100, 100));
    ImageFill::disableImageTilingPreference().setBoolValue(false);
    ImageFill::imageTilingLogsPreference().setBoolValue(false);
    render({g}, QSize(100, 100));
    // Restored before the assertions, as a failing ASSERT leaves the test at once.
    qInstallMessageHandler(previous);
    VFPreference::setStorageFile({});

    ASSERT_EQ(logged.size(), 2) << "nothing is logged with the logs off";
    EXPECT_TRUE(logged[0].contains(QLatin1String("5 x 10 tiles"))) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].endsWith(QLatin1String("drawn one by one")));
    EXPECT_TRUE(logged[1].endsWith(QLatin1String("painted as a pattern")));
    EXPECT_EQ(pattern.pixelColor(50, 50), QColor(Qt::blue)) << "a pattern paints the same fill";
}
