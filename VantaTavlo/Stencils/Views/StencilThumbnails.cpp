#include "StencilThumbnails.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace StencilThumbnails {

double fittingScale(const QSizeF &bounds, const QSizeF &box)
{
    if (!(bounds.width() > 0) || !(bounds.height() > 0))
        return 1;
    return std::min({box.width() / bounds.width(), box.height() / bounds.height(), 1.0});
}

QImage stencilImage(const GraphicPtr &graphic, StencilGraphicPreviewCache &imageCache, const QSizeF &box,
                    double devicePixelRatio)
{
    if (!graphic)
        return lockedImage();
    if (QImage cached = imageCache.object(*graphic); !cached.isNull())
        return cached;
    const GraphicList graphics{graphic};
    VTGraphic2Image renderer(graphics, nullptr);
    renderer.setBackgroundColor(QColor(Qt::transparent));
    renderer.setScale(fittingScale(VTGraphic2Image::integralDrawingBoundsForGraphics(graphics).size(), box));
    renderer.setBackingScale(devicePixelRatio);
    QImage image = renderer.newImage();
    if (image.isNull())
        return lockedImage();
    image.setDevicePixelRatio(devicePixelRatio);
    imageCache.setObject(*graphic, image);
    return image;
}

const QImage &lockedImage()
{
    static const QImage image = [] {
        QImage lock(32, 32, QImage::Format_ARGB32_Premultiplied);
        lock.fill(Qt::transparent);
        QPainter painter(&lock);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor grey(0x8a, 0x8a, 0x8e);
        painter.setPen(QPen(grey, 3));
        painter.drawArc(QRectF(9, 4, 14, 16), 0, 180 * 16);
        painter.drawLine(QPointF(9, 12), QPointF(9, 15));
        painter.drawLine(QPointF(23, 12), QPointF(23, 15));
        QPainterPath body;
        body.addRoundedRect(QRectF(5, 14, 22, 15), 3, 3);
        painter.fillPath(body, grey);
        painter.fillRect(QRectF(15, 19, 2, 5), Qt::white);
        return lock;
    }();
    return image;
}

} // namespace StencilThumbnails
