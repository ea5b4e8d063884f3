/*
 * Draws a drop shadow by filling the moved silhouette, either straight onto the painter or into a
 * bitmap that is blurred and then painted in device coordinates. drawShadow turns the blur into a
 * pixel radius through the painter's world transform, picks one of the two ways and hands the
 * bitmap to blurImage. That runs three rounds of a horizontal and a vertical boxPass, which rely
 * on four-byte pixels, so any format conversion has to come first.
 */
#include "ShadowPainter.h"

#include "VTDrawingViewProperties.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// One box pass along rows (or columns) of a premultiplied ARGB32 image. Pixels are reached
/// through one pointer and a stride (asking the image for a line per pixel costs a detach
/// check each time); the sums and divisions are those of the plain sliding window.
void boxPass(QImage &image, int radius, bool horizontal)
{
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const qsizetype stride = horizontal ? 4 : bytesPerLine;
    // Holds the original pixels of one line: results are written over the image while the old
    // values are still needed, for subtracting them as they leave the window.
    std::vector<quint32> line(static_cast<size_t>(length));
    // The divisor stays the full window even at the ends of a line, so pixels beyond the image
    // count as transparent. With radius 1, an alpha of 255 between two empty pixels becomes 85 in
    // all three.
    const quint32 window = quint32(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        uchar *const start = horizontal ? bits + l * bytesPerLine : bits + qsizetype(l) * 4;
        const auto pixel = [&](int i) { return reinterpret_cast<QRgb *>(start + i * stride); };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = *pixel(i);
        quint32 sum[4] = {0, 0, 0, 0};
        // A negative term wraps around in unsigned arithmetic, and the sum still comes out right
        // because the true total is never below zero.
        const auto add = [&](int i, int sign) {
            const quint32 p = line[size_t(i)];
            sum[0] += quint32(sign * qAlpha(p));
            sum[1] += quint32(sign * qRed(p));
            sum[2] += quint32(sign * qGreen(p));
            sum[3] += quint32(sign * qBlue(p));
        };
        for (int i = 0; i <= std::min(radius, length - 1); ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            *pixel(i) = qRgba(int(sum[1] / window), int(sum[2] / window), int(sum[3] / window), int(sum[0] / window));
            // Moves the window from pixel i to i + 1: the leftmost pixel drops out and the next
            // one on the right comes in, where they exist.
            if (i - radius >= 0)
                add(i - radius, -1);
            if (i + radius + 1 < length)
                add(i + radius + 1, 1);
        }
    }
}

} // namespace

void ShadowPainter::blurImage(QImage &image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    // Averaging premultiplied values lets transparent pixels add no colour of their own, so the
    // soft edge does not darken.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
}

void ShadowPainter::drawShadow(QPainter &painter, const QPainterPath &silhouette, const QColor &color, const QPointF &offset,
                               double blur, const VTDrawingViewProperties &properties)
{
    if (silhouette.isEmpty() || color.alpha() == 0)
        return;
    const QPainterPath moved = silhouette.translated(offset);
    const QTransform world = painter.worldTransform();
    // Three box passes of radius r spread about as far as a blur of 1.5 r does.
    const double deviceScale = std::sqrt(std::abs(world.determinant()));
    // A blur of 6 on a painter scaled by 2 gives 6 * 2 / 1.5 = 8 pixels. Each pass carries colour
    // up to 8 pixels farther, hence the margin of 3 * 8 = 24 on every side below.
    const int radius = int(std::lround(blur * deviceScale / 1.5));
    const QRect deviceRect = world.map(moved).boundingRect().toAlignedRect().adjusted(-3 * radius, -3 * radius, 3 * radius, 3 * radius);
    const bool sharp = properties.vector || radius <= 0 || deviceRect.width() > MaximumBlurredSide
                       || deviceRect.height() > MaximumBlurredSide || deviceRect.isEmpty();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (sharp) {
        painter.fillPath(moved, color);
        painter.restore();
        return;
    }
    QImage image(deviceRect.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would otherwise be blurred into the shadow.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Qt applies the left factor first: canvas points go to device pixels, then shift so that
        // the corner of deviceRect lands on the bitmap's origin.
        p.setTransform(world * QTransform::fromTranslate(-deviceRect.left(), -deviceRect.top()));
        p.fillPath(moved, color);
    }
    blurImage(image, radius);
    // The bitmap is already in device pixels, so the world transform must not act on it a second
    // time; restore() brings it back.
    painter.setWorldTransform(QTransform());
    painter.drawImage(deviceRect.topLeft(), image);
    painter.restore();
}
