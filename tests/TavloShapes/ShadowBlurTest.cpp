// The shadow blur: three box passes each way give exactly what the plain definition gives
// (each pixel the sum of the 2 r + 1 pixels around it on its line that lie in the image,
// divided by 2 r + 1), on odd sizes, radii beyond the image and translucent pixels alike.

#include <TavloShapes/Drawing/ShadowPainter.h>
#include <TavloShapes/Styles/StylePainting.h>

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <random>

namespace {

QImage referenceBlur(QImage image, int radius)
{
    const int window = 2 * radius + 1;
    for (int pass = 0; pass < 6; ++pass) {
        const bool horizontal = pass % 2 == 0;
        const QImage source = image.copy();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int d = -radius; d <= radius; ++d) {
                    const int sx = horizontal ? x + d : x, sy = horizontal ? y : y + d;
                    if (sx < 0 || sy < 0 || sx >= image.width() || sy >= image.height())
                        continue;
                    const QRgb p = source.pixel(sx, sy);
                    sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
                }
                image.setPixel(x, y, qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window));
            }
        }
    }
    return image;
}

} // namespace

TEST(ShadowBlur, BoxPassesMatchThePlainDefinition)
{
    std::mt19937 random(11);
    struct Row
    {
        int width, height, radius;
    };
    for (const Row &row : {Row{1, 1, 3}, Row{17, 5, 2}, Row{5, 23, 9}, Row{31, 29, 1}, Row{12, 40, 60}}) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " radius " << row.radius);
        QImage image(row.width, row.height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < row.height; ++y)
            for (int x = 0; x < row.width; ++x) {
                const int alpha = int(random() % 256);
                const auto channel = [&] { return int(random() % unsigned(alpha + 1)); };
                image.setPixel(x, y, qRgba(channel(), channel(), channel(), alpha));
            }
        const QImage expected = referenceBlur(image, row.radius);
        QImage blurred = image.copy();
        ShadowPainter::blurImage(blurred, row.radius);
        EXPECT_EQ(blurred, expected);
        EXPECT_EQ(StylePainting::boxBlurred(image, row.radius), expected);
    }
}
