// A large PNG export is drawn a band of rows at a time on several threads and deflated band
// by band: decoded, it holds the very pixels of the same rendering drawn as one image, across
// the bands' edges too, with and without a background, at whole and fractional scales.

#include "support/RenderTestDocument.h"

#include <TavloUI/Rendering/PNGWriter.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QImage>

#include <gtest/gtest.h>

TEST(BandedPNG, DecodesToThePixelsOfTheWholeImage)
{
    ensureGuiApplication();
    RenderTestDocument doc;
    struct Row
    {
        const char *name;
        double scale;
        bool background;
        unsigned border;
    };
    // 1400 x 840 pixels and more: three bands or more, whose edges cross the shapes.
    const Row rows[] = {
        {"whole scale, transparent", 7.0, false, 0},
        {"whole scale, white background and a double frame", 7.0, true, 3},
        {"fractional scale, transparent", 8.25, false, 0},
        {"fractional scale, white background and a dashed frame", 8.25, true, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTExportSettings settings;
        settings.drawTIFFBackground = row.background;
        VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
        renderer.setExportSettings(settings);
        renderer.setBounds(QRectF(0, 0, RenderTestDocument::Width, RenderTestDocument::Height));
        renderer.setBorderType(row.border);
        const auto data = renderer.dataRepresentationOfType(qint64(ExportType::PNG), row.scale);
        ASSERT_TRUE(data);
        // The same renderer, as the export left it, drawn as one image.
        const QImage whole = renderer.newImage();
        ASSERT_FALSE(whole.isNull());
        ASSERT_GE(qint64(whole.width()) * whole.height(), 2 * PNGWriter::BandPixels);
        const QImage decoded = QImage::fromData(*data, "PNG");
        ASSERT_EQ(decoded.size(), whole.size());
        EXPECT_EQ(decoded.hasAlphaChannel(), !row.background);
        const QImage::Format format = row.background ? QImage::Format_RGB32 : QImage::Format_ARGB32;
        const QImage expected = whole.convertToFormat(format);
        const QImage actual = decoded.convertToFormat(format);
        int differing = 0;
        int firstRow = -1;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (expected.pixel(x, y) != actual.pixel(x, y)) {
                    ++differing;
                    if (firstRow < 0)
                        firstRow = y;
                }
        EXPECT_EQ(differing, 0) << "first at row " << firstRow;
    }
}
