// PNG export keeps every pixel: channels in their places on this machine's byte order,
// alpha kept or dropped as asked, translucent colours unchanged, the resolution written,
// and rows deflated in several bands joined into one stream.

#include <TavloUI/Rendering/BitmapEncoder.h>
#include <TavloUI/Rendering/PNGWriter.h>

#include <QtGui/QImage>

#include <gtest/gtest.h>

TEST(PNGEncoding, DecodesToTheSamePixelsWithAndWithoutAlpha)
{
    struct Row
    {
        const char *name;
        QImage::Format source;
        bool opaque;
        QImage::Format expected;
    };
    // The renderer's own format (premultiplied, converted row by row) and another one; a
    // small image is one band, the large one three.
    const QSize small(37, 23), large(1031, int(PNGWriter::BandPixels * 5 / 2 / 1031));
    for (const Row &row : {Row{"with alpha", QImage::Format_ARGB32_Premultiplied, false, QImage::Format_ARGB32},
                           Row{"opaque", QImage::Format_ARGB32_Premultiplied, true, QImage::Format_RGB32},
                           Row{"with alpha, RGBA bytes", QImage::Format_RGBA8888_Premultiplied, false, QImage::Format_ARGB32},
                           Row{"opaque, RGBA bytes", QImage::Format_RGBA8888_Premultiplied, true, QImage::Format_RGB32}}) {
        for (const QSize &size : {small, large}) {
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(size.height());
            // Every pixel different, translucent ones included.
            QImage source(size, row.source);
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x)
                    source.setPixelColor(x, y, QColor((x * 7) % 256, (y * 11) % 256, (x * y) % 256, (x + y) % 3 ? 255 : 96));
            BitmapEncodeOptions options;
            options.opaque = row.opaque;
            options.dpi = 144;
            const std::optional<QByteArray> png = BitmapEncoder::encode(source, ExportType::PNG, options);
            ASSERT_TRUE(png);
            const QImage decoded = QImage::fromData(*png, "PNG");
            ASSERT_EQ(decoded.size(), source.size());
            EXPECT_EQ(decoded.hasAlphaChannel(), !row.opaque);
            EXPECT_NEAR(decoded.dotsPerMeterX() * 0.0254, 144, 0.1);
            const QImage expected = source.convertToFormat(row.expected);
            const QImage actual = decoded.convertToFormat(row.expected);
            int differing = 0;
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x)
                    differing += expected.pixel(x, y) != actual.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}
