// Large renderings are drawn into images whose memory may come in large pages, cleared on
// several threads, and an export's white ground is laid as the image is cleared: the images
// behave as ordinary ones (size, format, rows, copies that outlive them), the clearing reaches
// every row, and the white reaches every pixel at any scale.

#include "support/RenderTestDocument.h"

#include <TavloUI/Rendering/LargeImage.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtGui/QPainter>

#include <gtest/gtest.h>

TEST(LargeImage, BehavesAsAnOrdinaryImage)
{
    for (const QSize size : {QSize(2, 1), QSize(1027, 1021), QSize(4099, 777)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        QImage image = LargeImage::make(size);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.bytesPerLine(), qsizetype(size.width()) * 4);
        LargeImage::clear(image, qRgba(10, 20, 30, 255));
        {
            QPainter painter(&image);
            painter.fillRect(QRect(QPoint(size.width() - 1, size.height() - 1), QSize(1, 1)), Qt::red);
        }
        const QImage copy = image.copy();
        const QImage shared = image;
        image = QImage(); // the shared copy keeps the memory
        EXPECT_EQ(shared.pixel(0, 0), qRgba(10, 20, 30, 255));
        EXPECT_EQ(shared.pixel(size.width() - 1, size.height() - 1), qRgb(255, 0, 0));
        EXPECT_EQ(copy, shared);
        int other = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                other += copy.pixel(x, y) != qRgba(10, 20, 30, 255);
        EXPECT_EQ(other, 1) << "cleared through the last row, but for the red corner";
    }
    EXPECT_TRUE(LargeImage::make(QSize()).isNull());
    EXPECT_TRUE(LargeImage::make(QSize(0, 10)).isNull());
}

TEST(LargeImage, ExportWhiteGroundCoversEveryPixel)
{
    // The white is laid as the image is cleared, not filled over the bounds: a canvas with
    // nothing on it is white through its last row and column at any scale, small or large.
    ensureGuiApplication();
    GraphDocument document;
    VTModel *canvas = document.portfolio()->addModel();
    canvas->setCanvasSize(QSizeF(101.3, 57.9));
    for (const double scale : {1.0, 2.75, 13.1, 21.7}) {
        SCOPED_TRACE(scale);
        VTGraphic2Image renderer(canvas->graphics(), canvas, true);
        renderer.setBounds(QRectF(QPointF(), canvas->canvasSize()));
        renderer.setDrawBackground(true);
        const QImage image = renderer.renderImage(scale);
        ASSERT_FALSE(image.isNull());
        int other = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                other += row[x] != 0xffffffffu;
        }
        EXPECT_EQ(other, 0);
        renderer.setDrawBackground(false);
        EXPECT_EQ(renderer.renderImage(scale).pixel(image.width() - 1, image.height() - 1), 0u) << "transparent without it";
    }
}
