// A large image is drawn in bands of rows on several threads: it holds the very pixels of
// the same rendering drawn as one image, with thin, dashed and wide strokes, text, blurred
// and sharp shadows, a gradient, an image and a group all crossing the bands' edges, at whole,
// fractional and reduced scales, with and without the export's white ground and a frame.

#include "support/RenderTestDocument.h"
#include "support/TestStyles.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// The rendering document with strokes of every kind the raster engine draws apart: hairlines
/// and one-pixel lines at many angles, dashed thin and wide lines, dashed outlines, and text
/// and shadows over the rows where bands meet.
struct BandFixture : RenderTestDocument
{
    BandFixture()
    {
        GraphicList extra;
        const auto dashed = [](Graphic &graphic, double width, VTStrokeDashType pattern) {
            graphic.setStrokeStyle(graphic.strokeStyle()
                                       ->styleWithDraws(true)
                                       ->styleWithLineWidth(width)
                                       ->styleWithLinePattern(pattern)
                                       ->styleWithColor(VTColor::srgb(0.1, 0.1, 0.4)));
        };
        for (int i = 0; i < 12; ++i) {
            // Fans of thin lines: near-horizontal ones cross a band's edge far from their ends.
            const double width = i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 0.5 : 1.0);
            extra.push_back(makeTestLine({QPointF(2 + i * 3, 3), QPointF(198 - i * 7, 5 + i * 9.7)}, width));
            auto dash = makeTestLine({QPointF(5, 117 - i * 9.3), QPointF(195, 2 + i * 4.1)}, i % 2 ? 1.0 : 2.5);
            dashed(*dash, i % 2 ? 1.0 : 2.5, i % 4 < 2 ? VTStrokeDashType::Dash : VTStrokeDashType::DashDot);
            extra.push_back(dash);
        }
        for (int i = 0; i < 6; ++i) {
            auto box = ShapedGraphic::make(QRectF(20 + i * 28, 14 + i * 15.3, 26, 21.7),
                                           i % 2 ? QStringLiteral("Circle") : QStringLiteral("Rectangle"));
            giveFillAndStroke(*box, VTColor::fromHSB(i / 6.0, 0.4, 0.95), i % 3 == 0 ? 1.0 : 0.5);
            if (i % 2 == 0)
                dashed(*box, 1.0, VTStrokeDashType::Dot);
            box->setShadowStyle(box->shadowStyle()->styleWithDraws(true)->styleWithShadowVector(2.5, 3.5)->styleWithFuzziness(
                i % 3 == 0 ? 0.0 : 4.0));
            box->setTextContents(AttributedString(QStringLiteral("Band %1 edge").arg(i)));
            extra.push_back(box);
        }
        canvas->addGraphics(extra);
    }
};

int differingPixels(const QImage &expected, const QImage &actual, int *firstRow)
{
    int differing = 0;
    *firstRow = -1;
    for (int y = 0; y < expected.height(); ++y) {
        const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        if (std::memcmp(e, a, size_t(expected.width()) * sizeof(QRgb)) == 0)
            continue;
        for (int x = 0; x < expected.width(); ++x)
            differing += e[x] != a[x];
        if (*firstRow < 0)
            *firstRow = y;
    }
    return differing;
}

} // namespace

TEST(BandedDrawing, GivesThePixelsOfTheWholeImage)
{
    ensureGuiApplication();
    BandFixture doc;
    struct Row
    {
        const char *name;
        double scale;
        int bandRows;
        bool background;
        unsigned border;
    };
    const Row rows[] = {
        {"whole scale, transparent, thin bands", 4.0, 7, false, 0},
        {"whole scale, white ground and a double frame", 4.0, 61, true, 3},
        {"fractional scale, transparent", 5.37, 33, false, 0},
        {"fractional scale, white ground and a dashed frame", 5.37, 16, true, 2},
        {"below a pixel a point, transparent", 0.75, 5, false, 0},
        {"below a pixel a point, white ground", 0.6, 9, true, 1},
        {"a band of one row", 2.0, 1, true, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTExportSettings settings;
        settings.drawTIFFBackground = row.background;
        VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
        renderer.setExportSettings(settings);
        renderer.setBounds(QRectF(0, 0, RenderTestDocument::Width, RenderTestDocument::Height));
        renderer.setDrawBackground(row.background);
        renderer.setBorderType(row.border);
        const QImage whole = renderer.renderImage(row.scale, 1 << 30);
        const QImage banded = renderer.renderImage(row.scale, row.bandRows);
        ASSERT_FALSE(whole.isNull());
        ASSERT_EQ(banded.size(), whole.size());
        ASSERT_EQ(banded.format(), whole.format());
        int firstRow = -1;
        EXPECT_EQ(differingPixels(whole, banded, &firstRow), 0) << "first in row " << firstRow;
        // Drawn whole twice, the image is the same: the comparison sees the bands alone.
        const QImage again = renderer.renderImage(row.scale, 1 << 30);
        EXPECT_EQ(differingPixels(whole, again, &firstRow), 0) << "first in row " << firstRow;
    }
}

TEST(BandedDrawing, ExportWhiteGroundCoversEveryPixel)
{
    // The export's white ground is laid as the image is cleared: a canvas with nothing on it
    // is white through its last row and column at any scale.
    ensureGuiApplication();
    GraphDocument document;
    VTModel *canvas = document.portfolio()->addModel();
    canvas->setCanvasSize(QSizeF(101.3, 57.9));
    for (const double scale : {1.0, 2.75, 13.1}) {
        SCOPED_TRACE(scale);
        VTGraphic2Image renderer(canvas->graphics(), canvas, true);
        renderer.setBounds(QRectF(QPointF(), canvas->canvasSize()));
        renderer.setDrawBackground(true);
        const QImage image = renderer.renderImage(scale, 17);
        ASSERT_FALSE(image.isNull());
        int other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                other += image.pixel(x, y) != 0xffffffffu;
        EXPECT_EQ(other, 0);
    }
}
