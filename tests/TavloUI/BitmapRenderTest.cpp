// Bitmap renderings: pixel sizes, resolution, alpha, quality, borders, grid and shadows, and
// texts laid out before an export drawn as they show.

#include "support/PaintedGraphic.h"
#include "support/RenderTestDocument.h"
#include "support/TestStyles.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/Rendering/BitmapEncoder.h>
#include <TavloUI/Rendering/RenderItems.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/VFPreference.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// No format is named, so Qt tells it from the data itself. Data it cannot read gives a null image,
// which the tests catch by isNull() or by the size.
QImage decode(const QByteArray &data)
{
    return QImage::fromData(data);
}

// An inch is 0.0254 metres. QImage holds whole dots per metre, so 300 per inch, which is 11811.02,
// is held as 11811 and reads back as 299.9994. Comparisons therefore need a tolerance.
double dpiOf(const QImage &image)
{
    return image.dotsPerMeterX() * 0.0254;
}

} // namespace

// The expected size is the bounds times both scales, rounded down but never below one pixel. So
// 10.4 x 0.2 gives 10 x 1, 10 x 10 at 1.5 and 2.0 gives 30 x 30, and 101 x 51 at a half gives 50 x
// 25 from 50.5 x 25.5.
TEST(BitmapRender, PixelSizeFollowsBoundsScaleAndBackingScale)
{
    struct Row
    {
        const char *name;
        QRectF bounds;
        double scale;
        double backingScale;
        QSize expected;
    };
    const std::vector<Row> rows = {
        {"fractional width, thin height", QRectF(0, 0, 10.4, 0.2), 1.0, 1.0, QSize(10, 1)},
        {"scale and double backing", QRectF(0, 0, 10, 10), 1.5, 2.0, QSize(30, 30)},
        {"origin does not matter", QRectF(-37.5, 12.25, 100, 50), 1.0, 1.0, QSize(100, 50)},
        {"half scale floors", QRectF(0, 0, 101, 51), 0.5, 1.0, QSize(50, 25)},
    };
    RenderTestDocument doc;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas);
        renderer.setBounds(row.bounds);
        renderer.setScale(row.scale);
        renderer.setBackingScale(row.backingScale);
        EXPECT_EQ(renderer.newImage().size(), row.expected);
    }
}

// Walks one renderer through unset bounds, a width that is not a number and a size of 1e14 pixels.
// Each must end in a null image rather than a crash or a bitmap of some fallback size.
TEST(BitmapRender, EmptyOrNotANumberBoundsGiveNoImage)
{
    RenderTestDocument doc;
    VTGraphic2Image exportRenderer(doc.canvas->graphics(), doc.canvas, true);
    EXPECT_TRUE(exportRenderer.newImage().isNull()) << "an export renderer has no bounds until they are set";
    exportRenderer.setBounds(QRectF(0, 0, std::nan(""), 10));
    EXPECT_TRUE(exportRenderer.newImage().isNull());
    exportRenderer.setBounds(QRectF(0, 0, 1e7, 1e7));
    EXPECT_TRUE(exportRenderer.newImage().isNull()) << "a bitmap too large to allocate is refused";
    Error error;
    // The oversized bounds are still set, so there is no bitmap to encode, and the call must both
    // return nothing and fill in the error.
    EXPECT_FALSE(exportRenderer.dataRepresentationOfType(0, 1.0, &error));
    EXPECT_FALSE(error.isNull());
}

// The border is added on both sides first, then the size is multiplied by pixels per point and by
// scale. The TIFF row is 100 x 2 x 2 = 400 wide, and the bordered PNG is 100 + 2 x 5 = 110. The
// resolution read back follows pixels per inch alone: the TIFF must say 144, although its scale of
// 2 puts four pixels on each point.
TEST(BitmapRender, EveryBitmapTypeHasTheExportSizeAndResolution)
{
    struct Row
    {
        const char *name;
        ExportType type;
        double pixelsPerInch;
        double scale;
        float border;
        QSize expected;
        bool carriesDPI;
    };
    // 100 x 50 points; 300 pixels per inch gives floor(100 x 4.1666665) x floor(50 x 4.1666665).
    const std::vector<Row> rows = {
        {"PNG 72", ExportType::PNG, 72, 1.0, 0, QSize(100, 50), true},
        {"PNG 300", ExportType::PNG, 300, 1.0, 0, QSize(416, 208), true},
        {"JPEG 300", ExportType::JPEG, 300, 1.0, 0, QSize(416, 208), true},
        {"TIFF 144 at scale 2", ExportType::TIFF, 144, 2.0, 0, QSize(400, 200), true},
        {"BMP 72 at half scale", ExportType::BMP, 72, 0.5, 0, QSize(50, 25), true},
        {"GIF 72", ExportType::GIF, 72, 1.0, 0, QSize(100, 50), false},
        {"PNG with a border of 5", ExportType::PNG, 72, 1.0, 5, QSize(110, 60), true},
    };
    RenderTestDocument doc;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTExportSettings settings;
        // The table counts pixels per inch and the setting counts pixels per point, 72 to the
        // inch, so 144 becomes 2. The value is set for the row's own type.
        settings.setPixelsPerPoint(row.pixelsPerInch / 72.0, row.type);
        // The switch and the amount are separate settings, so rows with a border of 0 leave the
        // switch off too.
        settings.borderSpace = row.border > 0;
        settings.borderAmount = row.border;
        VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
        renderer.setExportSettings(settings);
        ExportImageSpecifier specifier;
        specifier.clippingBounds = QRectF(10, 10, 100, 50);
        specifier.scale = float(row.scale);
        Error error;
        const auto data = renderer.dataRepresentationOfType(qint64(row.type), doc.canvas->graphics(), specifier, nullptr, &error);
        ASSERT_TRUE(data) << error.toString().toStdString();
        const QImage image = decode(*data);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), row.expected);
        // GIF has no field for a resolution, so its row skips this check.
        if (row.carriesDPI) {
            EXPECT_NEAR(dpiOf(image), row.pixelsPerInch, 0.6);
        }
        // The same renderer asked again renders the same size (the file's resolution is not compounded).
        const auto again = renderer.dataRepresentationOfType(qint64(row.type), 1.0 * row.scale);
        ASSERT_TRUE(again);
        EXPECT_EQ(decode(*again).size(), row.expected);
    }
}

// The renderer gets no export settings of its own here, so the border and the resolution can only
// come from the document.
TEST(BitmapRender, ExportsFollowTheDocumentsExportSettings)
{
    RenderTestDocument doc;
    VTExportSettings settings;
    settings.setPixelsPerPoint(2.0, ExportType::PNG);
    settings.borderSpace = true;
    settings.borderAmount = 5;
    doc.document->setExportSettings(settings);

    VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
    ExportImageSpecifier specifier;
    specifier.clippingBounds = QRectF(10, 10, 100, 50);
    const auto data = renderer.dataRepresentationOfType(qint64(ExportType::PNG), doc.canvas->graphics(), specifier, nullptr);
    ASSERT_TRUE(data);
    const QImage image = decode(*data);
    EXPECT_EQ(image.size(), QSize(220, 120)) << "(100 + 2 x 5) x (50 + 2 x 5) points at 2 pixels per point";
    EXPECT_NEAR(dpiOf(image), 144, 0.6);

    // Graphics of another document's canvas are framed by that document's settings.
    RenderTestDocument other;
    // Made with one document's canvas but asked to draw the graphics of another. The first
    // document's settings would give 220 x 120 again, so 100 x 50 shows that the other's untouched
    // settings, with no border and one pixel per point, were used.
    VTGraphic2Image foreign(doc.canvas->graphics(), doc.canvas, true);
    const auto otherData =
        foreign.dataRepresentationOfType(qint64(ExportType::PNG), other.canvas->graphics(), specifier, nullptr);
    ASSERT_TRUE(otherData);
    EXPECT_EQ(decode(*otherData).size(), QSize(100, 50));
}

// The background switch governs PNG as well as TIFF, whatever its name says. JPEG cannot hold
// alpha, so it must come out on white even with the switch off.
TEST(BitmapRender, BackgroundAndAlphaFollowTheExportType)
{
    RenderTestDocument doc;
    struct Row
    {
        const char *name;
        ExportType type;
        bool drawTIFFBackground;
        bool expectAlpha;
    };
    const std::vector<Row> rows = {
        {"PNG without background keeps alpha", ExportType::PNG, false, true},
        {"PNG with background is opaque", ExportType::PNG, true, false},
        {"TIFF without background keeps alpha", ExportType::TIFF, false, true},
        {"JPEG always draws its background", ExportType::JPEG, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTExportSettings settings;
        settings.drawTIFFBackground = row.drawTIFFBackground;
        VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
        renderer.setExportSettings(settings);
        renderer.setBounds(QRectF(0, 0, 200, 120));
        const auto data = renderer.dataRepresentationOfType(qint64(row.type));
        ASSERT_TRUE(data);
        const QImage image = decode(*data);
        EXPECT_EQ(image.hasAlphaChannel(), row.expectAlpha);
        // The corner holds no graphic: white with a background, transparent without.
        const QColor corner = image.pixelColor(199, 0);
        if (row.expectAlpha) {
            EXPECT_EQ(corner.alpha(), 0);
        } else {
            EXPECT_EQ(corner.rgb(), qRgb(255, 255, 255));
        }
    }
}

// The same area is encoded at both ends of the quality range. The size in pixels is the same each
// time, so the byte counts differ by quality alone.
TEST(BitmapRender, JPEGQualityIsHonouredAndZeroStillDecodes)
{
    RenderTestDocument doc;
    auto sizeAt = [&](double quality) {
        // A new renderer for each quality, so that nothing set for one call carries over to the
        // next.
        VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
        renderer.setBounds(QRectF(0, 0, 200, 120));
        RenderPreferences preferences;
        preferences.jpegQuality = quality;
        renderer.setPreferences(preferences);
        const auto data = renderer.dataRepresentationOfType(qint64(ExportType::JPEG), 2.0);
        // An ASSERT cannot be used in a lambda that returns a value, so a failed export is
        // reported here and value_or() lets the rest run on empty data instead of reading an empty
        // optional.
        EXPECT_TRUE(data);
        const QImage image = decode(data.value_or(QByteArray()));
        EXPECT_EQ(image.size(), QSize(400, 240));
        return data.value_or(QByteArray()).size();
    };
    const auto best = sizeAt(1.0);
    const auto worst = sizeAt(0.0);
    // The factor of two asks for a real difference in compression, not just a few bytes.
    EXPECT_GT(best, worst * 2);
    EXPECT_EQ(RenderPreferences().jpegQuality, RenderPreferences::DefaultJPEGQuality) << "an unset quality is not 0";
}

// An invalid QVariant stands for a preference that was never set. Numbers outside 0 to 1 are
// brought to the nearer end, so 5.0 gives 1.0 and -1.0 gives 0.0, while text that is no number
// gives the default. An unknown preview name counts as no preview.
TEST(BitmapRender, RenderersTakeQualityAndPreviewFromThePreferences)
{
    ScopedPreferences scoped;
    struct Row
    {
        const char *name;
        QVariant quality;
        QVariant preview;
        double expectedQuality;
        EPSOutput::PreviewKind expectedPreview;
    };
    const std::vector<Row> rows = {
        {"never set", QVariant(), QVariant(), RenderPreferences::DefaultJPEGQuality, EPSOutput::PreviewKind::None},
        {"a chosen quality", 0.3, QStringLiteral("DOS_TIFF"), 0.3, EPSOutput::PreviewKind::DOSTIFF},
        {"zero is the worst quality, not unset", 0.0, QStringLiteral("EPSI"), 0.0, EPSOutput::PreviewKind::EPSI},
        {"above one", 5.0, QStringLiteral("none"), 1.0, EPSOutput::PreviewKind::None},
        {"below zero", -1.0, QStringLiteral("unknown"), 0.0, EPSOutput::PreviewKind::None},
        {"not a number", QStringLiteral("best"), QVariant(), RenderPreferences::DefaultJPEGQuality,
         EPSOutput::PreviewKind::None},
    };
    RenderTestDocument doc;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VFPreference::preferenceForKey(QStringLiteral("JPEGCompression"))->setObjectValue(row.quality);
        VFPreference::preferenceForKey(QStringLiteral("EPSPreview"))->setObjectValue(row.preview);
        // The renderer is never handed any preferences, so what it reports must be what was stored
        // just before it was made. Storing them after this line would test nothing.
        const VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
        EXPECT_DOUBLE_EQ(renderer.preferences().jpegQuality, row.expectedQuality);
        EXPECT_EQ(renderer.preferences().epsPreview, row.expectedPreview);
    }
}

// No bounds are set here: unlike an export renderer, one made for the screen draws without being
// given them. A backing scale of 2 puts two pixels on each point, hence 2 x 72 = 144 per inch.
TEST(BitmapRender, ScreenRenderingsMarkTheResolution)
{
    RenderTestDocument doc;
    VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas);
    renderer.setBackingScale(2.0);
    auto data = renderer.dataRepresentationOfType(qint64(ExportType::PNG));
    ASSERT_TRUE(data);
    EXPECT_NEAR(dpiOf(decode(*data)), 144, 0.6);

    VTGraphic2Image single(doc.canvas->graphics(), doc.canvas);
    // A ratio of 1.5 is treated as 1 and not rounded up, so this image also serves as the
    // single-density size that the double one is measured against.
    const QImage plain = single.screenImage(1.5);
    EXPECT_EQ(plain.devicePixelRatio(), 1.0) << "only exactly double-density screens get a double image";
    const QImage retina = single.screenImage(2.0);
    EXPECT_EQ(retina.devicePixelRatio(), 2.0);
    EXPECT_EQ(retina.size(), plain.size() * 2);
}

// The bounds are valid, so a refusal can come only from the type, and the error code must say so.
TEST(BitmapRender, OtherExportTypesGiveNoData)
{
    RenderTestDocument doc;
    VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
    renderer.setBounds(QRectF(0, 0, 200, 120));
    for (qint64 type : {5, 6, 7, 10, 12, -1, 99}) {
        SCOPED_TRACE(type);
        // Declared inside the loop, so a code left by an earlier type cannot satisfy the check for
        // a later one.
        Error error;
        EXPECT_FALSE(renderer.dataRepresentationOfType(type, 1.0, &error));
        EXPECT_EQ(error.code(), BitmapEncoder::UnsupportedType);
    }
}

// Pixel rows count from the top. The double border's first frame covers columns and rows 0 to 7
// and its second 2 to 9, so the corners (9, 0) and (0, 9) belong to neither. The dashed row looks
// along the bottom edge only: strokes at 0, 1 and 6 and gaps at 3 and 8 fix where the pattern
// starts.
TEST(BitmapRender, BordersAreDrawnInDevicePixels)
{
    struct Row
    {
        const char *name;
        unsigned kind;
        std::vector<QPoint> stroked;
        std::vector<QPoint> clear;
    };
    // Double frames on 10 x 10 pixels: (0.5, 2.5, 7, 7) and (2.5, 0.5, 7, 7) with y upwards.
    const std::vector<Row> rows = {
        {"single", 1, {{0, 0}, {9, 9}, {0, 9}, {9, 0}}, {{5, 5}}},
        {"double", 3, {{0, 0}, {7, 0}, {9, 9}, {2, 9}}, {{9, 0}, {0, 9}, {5, 5}}},
        {"dashed", 2, {{0, 9}, {1, 9}, {6, 9}}, {{3, 9}, {8, 9}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so without this the pixels expected to be clear
        // could hold anything.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        VTGraphic2Image::drawBorder(painter, row.kind, image.size());
        painter.end();
        // A stroked pixel needs an alpha above 100, not 255, so one that a line covers only in
        // part still counts; a clear pixel must be exactly 0.
        for (const QPoint &p : row.stroked)
            EXPECT_GT(qAlpha(image.pixel(p)), 100) << p.x() << "," << p.y();
        for (const QPoint &p : row.clear)
            EXPECT_EQ(qAlpha(image.pixel(p)), 0) << p.x() << "," << p.y();
    }
}

// The limit is on the distance in pixels, not in points: 40 / 10 = 4 points make 4 pixels at scale
// 1, which are drawn, and 3.99 at scale 0.9975, which are not. The major lines stay about 40
// pixels apart and must show in both rows.
TEST(BitmapRender, GridLinesCloserThanFourPixelsAreLeftOut)
{
    RenderTestDocument doc;
    auto grid = GridInfo::make();
    grid->setShowsGrid(true);
    grid->setMajorGridSpacing(40);
    grid->setMinorGridSteps(10); // 4 points between minor lines
    grid->setDrawMajorGrid(true);
    grid->setGridColor(QColor(255, 0, 0));
    grid->setMajorGridColor(QColor(0, 0, 255));
    struct Row
    {
        const char *name;
        double scale;
        bool minorDrawn;
    };
    const std::vector<Row> rows = {{"exactly 4 pixels", 1.0, true}, {"3.99 pixels", 0.9975, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // No graphics are passed, so coloured pixels in the image can come only from the grid.
        VTGraphic2Image renderer(GraphicList {}, doc.canvas);
        renderer.setBounds(QRectF(0, 0, 200, 120));
        renderer.setScale(row.scale);
        renderer.setGrid(grid);
        const QImage image = renderer.newImage();
        ASSERT_FALSE(image.isNull());
        int red = 0;
        int blue = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, 2);
            // A true comparison adds 1. A pixel counts for the stronger of the two colours, so
            // faint or blended lines are still told apart.
            red += c.alpha() > 0 && c.red() > c.blue();
            blue += c.alpha() > 0 && c.blue() > c.red();
        }
        EXPECT_EQ(red > 0, row.minorDrawn);
        EXPECT_GT(blue, 0) << "a dense minor grid does not stop the major grid";
    }
}

TEST(BitmapRender, RendersACopyTakenWhenTheRendererWasMade)
{
    RenderTestDocument doc;
    VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas);
    renderer.setBounds(QRectF(0, 0, 200, 120));
    const QImage before = renderer.newImage();
    // Moves a shape of the document after the renderer took its copies. A renderer that held on to
    // the live graphics would draw it in its new place and differ from the first image.
    doc.linkedShape->setBounds(QRectF(120, 70, 60, 40));
    EXPECT_EQ(meanDifference(before, renderer.newImage()), 0.0) << "edits after the snapshot do not reach the rendering";
}

// The frame ends at 50 points and the sample is taken at 52. At scale 0.2 that is pixel 10, with
// the frame ending at 10; at 0.25 it is pixel 13, with the frame ending at 12.5. The sample is
// thus outside the frame even at the smallest scale.
TEST(BitmapRender, ShadowsNeedAQuarterScale)
{
    RenderTestDocument doc;
    auto shadowPixels = [&](double scale, int shadowKind) {
        VTGraphic2Image renderer(GraphicList {PaintedGraphic::make(QRectF(10, 10, 40, 40), Qt::blue, "A", {}, shadowKind)},
                                 doc.canvas);
        renderer.setBounds(QRectF(0, 0, 100, 100));
        renderer.setScale(scale);
        const QImage image = renderer.newImage();
        // Just outside the frame's bottom right corner, inside the shadow.
        return qAlpha(image.pixel(int(52 * scale), int(52 * scale)));
    };
    EXPECT_EQ(shadowPixels(0.2, 1), 0);
    EXPECT_GT(shadowPixels(0.25, 1), 0);
    EXPECT_GT(shadowPixels(1.0, 2), 0);
    // With no shadow the pixel is clear, which shows that the alpha found above came from the
    // shadow and not from the frame.
    EXPECT_EQ(shadowPixels(1.0, 0), 0);
}

namespace {

/// Enough graphics to be measured on several threads before they are drawn: filled shapes, a
/// third with text, lines between them, and some outside the area, which are left out. The
/// circles have hairline outlines; a tall shape and its text, longer than it, cross the others
/// from top to bottom.
GraphicList manyGraphics()
{
    GraphicList graphics;
    // The fill is partly transparent and blends with what it meets, so rows painted twice where
    // two bands touch would come out different.
    auto tall = ShapedGraphic::make(QRectF(203.5, 2.5, 15, 250));
    tall->setFillStyle(tall->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(0.1, 0.3, 0.8, 0.6)));
    tall->setTextContents(AttributedString(QStringLiteral("a text that runs out of its shape\n").repeated(30)));
    // Must stay the first in the list: the test of the export bounds finds this shape by front().
    graphics.push_back(tall);
    // Gives 30 rows of 40 shapes in cells of 10 points. The last column ends at 399, and the
    // lowest shape at 291 + 2.7 + 8 = 301.7, so an area of 400 x 320 holds them with a strip left
    // free below.
    for (int i = 0; i < 1200; ++i) {
        // Rows of shapes set off a little each, so that some cross every band's edge.
        const QRectF frame((i % 40) * 10 + 1, (i / 40) * 10 + 1 + (i % 7) * 0.45, 8, 8);
        auto shape = ShapedGraphic::make(frame.translated(i % 7 == 0 ? 1000 : 0, 0),
                                         i % 2 ? QStringLiteral("Circle") : QStringLiteral("Rectangle"));
        shape->setFillStyle(shape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::fromHSB((i % 90) / 90.0, 0.6, 0.9)));
        if (i % 3 == 0)
            shape->setTextContents(AttributedString(QString::number(i % 10)));
        // Outlines of a pixel or less go through the rasteriser's own way for thin lines.
        if (i % 2)
            shape->setStrokeStyle(shape->strokeStyle()->styleWithDraws(true)->styleWithLineWidth(0.3));
        graphics.push_back(shape);
        // The last column gets no line, as it would run from 395 to 405, past the right edge.
        // Lines start from the frame before it is set off by 1000, so they stay in the area even
        // where their shape does not.
        if (i % 40 != 39)
            graphics.push_back(LineGraphic::make({frame.center(), frame.center() + QPointF(10, 3)}));
    }
    return graphics;
}

} // namespace

// Draws the same graphics twice, once by the renderer's usual way and once measured beforehand and
// drawn whole, and wants equal images. At scale 1 the image has 400 x 320 = 128000 pixels, at
// scale 3 it has 1200 x 960 = 1152000.
TEST(BitmapRender, ManyGraphicsDrawAsTheyDoMeasuredOneByOne)
{
    RenderTestDocument doc;
    const GraphicList graphics = manyGraphics();
    // The graphics cover all but a strip along the bottom.
    const QRectF area(0, 0, 400, 320);
    struct Row
    {
        const char *name;
        double scale;
        bool whiteGround;
    };
    // At three times, the image is large enough to be cleared, and drawn in bands, on other
    // threads; the same graphics measured and drawn whole on this thread draw the same pixels.
    for (const Row &row : {Row {"small, transparent", 1, false}, Row {"small, on white", 1, true},
                           Row {"large, transparent", 3, false}, Row {"large, on white", 3, true},
                           Row {"large, at 71%", 3 * 0.71, true}}) {
        SCOPED_TRACE(row.name);
        // Both renderers get their settings from here, so the images can differ only by how the
        // graphics were measured and drawn.
        const auto render = [&](VTGraphic2Image &renderer) {
            renderer.setScale(row.scale);
            renderer.setForExport(row.whiteGround);
            renderer.setDrawBackground(row.whiteGround);
            return renderer.newImage();
        };
        // Made to export a bitmap, the renderer starts the threads that draw it in bands as it
        // copies the graphics.
        VTGraphic2Image shared(graphics, doc.canvas, row.whiteGround, RenderSnapshot::DrawnOn::anyThread,
                               row.whiteGround ? VTGraphic2Image::BandHelpers::StartedNow
                                               : VTGraphic2Image::BandHelpers::StartedWhenDrawn);
        shared.setBounds(area);
        const QImage drawn = render(shared);

        RenderItems items = RenderSnapshot::take(graphics);
        // Graphics unfit for bands would make the large rows compare two whole drawings, and the
        // test would pass without trying the bands.
        ASSERT_TRUE(RenderSnapshot::drawsInBands(items)) << "drawn in bands when large";
        // Called for its effect, not its result: the bounds are worked out one after another on
        // this thread, before the renderer receives the items.
        for (const RenderItem &item : items)
            (void)item.graphic->drawingBounds();
        // The items are moved from and must not be used afterwards. The area goes in through the
        // constructor, where the other renderer gets it from setBounds().
        VTGraphic2Image measuredHere(std::move(items), doc.canvas, area);
        measuredHere.setDrawsInBands(false);
        const QImage expected = render(measuredHere);
        // Two null images compare equal, so this check has to come before the comparison.
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn, expected);
        // The bottom right pixel lies in the strip that no small shape reaches, so it shows the
        // bare ground: opaque white, or nothing at all.
        const QRgb ground = drawn.pixel(drawn.width() - 1, drawn.height() - 1);
        EXPECT_EQ(ground, row.whiteGround ? qRgb(255, 255, 255) : qRgba(0, 0, 0, 0));
        // Point (5, 5) is the centre of the first frame, 1 + 8 / 2. Its shape is set off to the
        // right, as 0 % 7 is 0, but the first line starts there. Without this check two blank
        // images would pass.
        EXPECT_NE(drawn.pixel(int(5 * row.scale), int(5 * row.scale)), ground) << "the graphics were drawn";
    }
}

TEST(BitmapRender, GraphicsThatDrawBeyondWhatABandHoldsAreNotDrawnInBands)
{
    // A blurred shadow is worked out over what the picture shows; a group, a line's label and
    // a master draw other graphics.
    const auto shadowed = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    shadowed->setShadowStyle(shadowed->shadowStyle()->styleWithDraws(true));
    const auto labelled = LineGraphic::make({QPointF(0, 0), QPointF(40, 0)});
    labelled->addLabel(ShapedGraphic::make(QRectF(15, -5, 10, 10)));
    struct Row
    {
        const char *name;
        GraphicPtr graphic;
        bool inBands;
    };
    // The plain shape and the plain line show that neither kind is refused for itself, so the
    // other answers turn on the shadow, the label and the group.
    const Row rows[] = {
        {"a plain shape", ShapedGraphic::make(QRectF(0, 0, 10, 10)), true},
        {"a plain line", LineGraphic::make({QPointF(0, 0), QPointF(40, 0)}), true},
        {"a shape with a shadow", shadowed, false},
        {"a line with a label", labelled, false},
        {"a group", std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(0, 0, 10, 10))}), false},
    };
    // Each graphic is asked about in a list of its own, so that one refusal cannot hide the answer
    // for another.
    for (const Row &row : rows)
        EXPECT_EQ(RenderSnapshot::drawsInBands(RenderSnapshot::wrap({row.graphic})), row.inBands) << row.name;
}

TEST(BitmapRender, TheBoundsOfManyGraphicsForAnExportAreThoseMeasuredOneByOne)
{
    // Measured in copies on several threads: the tall shape's text reaches below everything.
    RenderTestDocument doc;
    // No area is given in this test, so the shapes set off by 1000 count towards the bounds as
    // well.
    const GraphicList graphics = manyGraphics();
    const QRectF bounds = VTGraphic2Image::integralDrawingBoundsForExport(graphics, doc.canvas);
    EXPECT_EQ(bounds, VTGraphic2Image::integralDrawingBoundsForGraphics(graphics));
    EXPECT_GT(bounds.bottom(), graphics.front()->bounds().bottom()) << "the overflowing text counts";
}

// The same graphics are exported in two ways, to be drawn on this thread and on any thread, and
// the PNGs must decode to equal images. A text layout kept from before the edits would show as a
// difference.
TEST(BitmapRender, ExportsDrawnWhereTheTextsWereLaidOutShowTheTextsAsTheyAreNow)
{
    // Shapes whose texts were laid out before the export: most still as they show, one with a
    // text changed since and one made narrower since, so that its lines wrap elsewhere.
    RenderTestDocument doc;
    GraphicList graphics;
    std::vector<std::shared_ptr<ShapedGraphic>> shapes;
    // Four columns by three rows in cells of 50 x 40. The last shape ends at 198 x 118, inside the
    // 200 x 120 area.
    for (int i = 0; i < 12; ++i) {
        auto shape = ShapedGraphic::make(QRectF((i % 4) * 50 + 2, (i / 4) * 40 + 2, 46, 36));
        // The text has to be set before drawingBounds() is called, as that call is what lays it
        // out ahead of the export.
        shape->setTextContents(AttributedString(QStringLiteral("Box %1 with words").arg(i), defaultTextAttributes()));
        (void)shape->drawingBounds();
        shapes.push_back(shape);
        graphics.push_back(shape);
    }
    // Both edits must follow the loop, so that the layouts made there are out of date: shape 5
    // would still read as a numbered box, and shape 9 would keep lines broken for a width of 46
    // instead of 24.
    shapes[5]->setTextContents(AttributedString(QStringLiteral("Changed"), defaultTextAttributes()));
    shapes[9]->setBounds(QRectF(shapes[9]->bounds().topLeft(), QSizeF(24, 36)));
    const QRectF area(0, 0, 200, 120);
    for (const double scale : {1.0, 0.71, 2.0}) {
        SCOPED_TRACE(scale);
        const auto exported = [&](RenderSnapshot::DrawnOn drawnOn) {
            VTGraphic2Image renderer(graphics, doc.canvas, true, drawnOn);
            renderer.setBounds(area);
            const auto png = renderer.dataRepresentationOfType(qint64(ExportType::PNG), scale);
            // A failed export becomes a null image, which the checks below report, instead of
            // reading an empty optional.
            return png ? decode(*png) : QImage();
        };
        const QImage drawnHere = exported(RenderSnapshot::DrawnOn::thisThread);
        const QImage laidOutAnew = exported(RenderSnapshot::DrawnOn::anyThread);
        // Checked first because two failed exports would give two null images, and those compare
        // equal.
        ASSERT_FALSE(drawnHere.isNull());
        EXPECT_EQ(drawnHere.size(), VTGraphic2Image::pixelSizeFor(area, scale));
        EXPECT_EQ(drawnHere, laidOutAnew);
    }
}
