#include "PaletteTableRowView.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>

#include <cmath>

namespace {

/// "Layer-Active" inked with `ink` for a device of `ratio`, kept while the ink stays the same.
const QPixmap &activeLayerImage(const QColor &ink, qreal ratio)
{
    static QPixmap picture;
    static QRgb pictureInk = 0;
    static qreal pictureRatio = 0;
    if (picture.isNull() || pictureInk != ink.rgba() || pictureRatio != ratio) {
        const QSize pixels(int(std::ceil(PaletteTableRowView::ActiveLayerImageSize.width() * ratio)),
                           int(std::ceil(PaletteTableRowView::ActiveLayerImageSize.height() * ratio)));
        picture = QPixmap::fromImage(InkedPicture::image(QStringLiteral(":/TavloUI/palettes/Layer-Active.svg"), pixels, ink));
        picture.setDevicePixelRatio(ratio);
        pictureInk = ink.rgba();
        pictureRatio = ratio;
    }
    return picture;
}

} // namespace

QRectF PaletteTableRowView::activeLayerImageRect(const QRect &bounds, int leading)
{
    const QSizeF size(ActiveLayerImageSize);
    return QRectF(QPointF(leading + ActiveLayerImagePadding, bounds.top() + bounds.height() / 2.0 - size.height() / 2),
                  size);
}

QRectF PaletteTableRowView::hiddenSelectionFrame(const QRect &bounds)
{
    return QRectF(bounds).adjusted(10, 0, -10, 0);
}

void PaletteTableRowView::draw(QPainter &painter, const QRect &bounds, int leading, const QPalette &palette,
                               bool selected) const
{
    (void)selected; // selected or not, a row shows both marks
    painter.save();
    drawActiveLayerIndicator(painter, bounds, leading, palette);
    if (outline)
        drawHiddenSelectionFrame(painter, bounds, palette);
    painter.restore();
}

void PaletteTableRowView::drawActiveLayerIndicator(QPainter &painter, const QRect &bounds, int leading,
                                                   const QPalette &palette) const
{
    if (rowType != VTType::Layer || !isActiveLayer)
        return;
    const QPixmap &image = activeLayerImage(PaletteColors::secondaryLabel(palette), painter.device()->devicePixelRatioF());
    if (image.isNull())
        return; // a missing picture leaves the row unmarked
    painter.drawPixmap(activeLayerImageRect(bounds, leading).topLeft(), image);
}

void PaletteTableRowView::drawHiddenSelectionFrame(QPainter &painter, const QRect &bounds, const QPalette &palette) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PaletteColors::secondaryLabel(palette), 1));
    painter.setBrush(Qt::NoBrush);
    // The stroke lies inside the rounded rectangle.
    painter.drawRoundedRect(hiddenSelectionFrame(bounds).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
