/*
 * Paints small round marks onto transparent square images and renders one graphic through
 * VTGraphic2Image. The marks start from blank, which measures in screen points and allocates
 * device pixels for the given ratio, so the painting code can keep to points. The resulting images
 * carry that ratio, and callers can centre them by their device-independent size.
 */
#include "OverlayCueImages.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Drawing/MagnetPainter.h>

#include <QtGui/QPainter>

#include <cmath>

namespace {

QImage blank(double side, double ratio)
{
    // Rounding up keeps the edge whole at fractional ratios: 11 points at 1.25 give 13.75, so 14
    // pixels. The minimum of 1 avoids a null image, which QPainter cannot paint on.
    const int pixels = std::max(1, int(std::ceil(side * ratio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// A ring filling `side` screen points, `rim` points thick.
QImage ring(double side, double rim, const QColor &color, const QColor &fill, double ratio)
{
    QImage image = blank(side, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, rim));
    painter.setBrush(fill);
    // A pen is centred on its outline, so the ellipse moves in by half the rim: side 25 and rim 3
    // give a 22 point ellipse starting at 1.5.
    painter.drawEllipse(QRectF(rim / 2, rim / 2, side - rim, side - rim));
    return image;
}

} // namespace

namespace OverlayCueImages {

QColor firstPointColor()
{
    return QColor(230, 40, 40);
}

QColor lastPointColor()
{
    return QColor(40, 180, 60);
}

QColor middlePointColor()
{
    return QColor(40, 90, 230);
}

QColor alongLineColor()
{
    return QColor(Qt::magenta);
}

QImage handle(const QColor &color, double devicePixelRatio)
{
    QImage image = blank(HandleSize, devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, HandleSize - 2, HandleSize - 2));
    return image;
}

QImage magnet(double devicePixelRatio)
{
    return ring(MagnetPainter::MagnetImageWidth, 1.0, QColor(40, 90, 200), QColor(255, 255, 255, 220), devicePixelRatio);
}

QImage giantMagnet(double devicePixelRatio)
{
    return ring(GiantMagnetSize, 3.0, QColor(40, 90, 200), QColor(40, 90, 200, 60), devicePixelRatio);
}

QImage graphicPicture(const GraphicPtr &graphic, const VTModel *model, double scale)
{
    // The negated comparison also turns away a NaN scale.
    if (!graphic || !(scale > 0))
        return {};
    VTGraphic2Image renderer({graphic}, model);
    renderer.setDrawBackground(false);
    renderer.setScale(scale);
    return renderer.renderImage(scale);
}

} // namespace OverlayCueImages
