#include "PaletteTableRowView.h"

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtGui/QPainter>
#include <QtGui/QPalette>

QRectF PaletteTableRowView::activeLayerImageRect(const QRect &bounds)
{
    const QSizeF size(ActiveLayerImageSize);
    return QRectF(QPointF(bounds.left() + ActiveLayerImagePadding, bounds.center().y() + 0.5 - size.height() / 2), size);
}

QRectF PaletteTableRowView::hiddenSelectionFrame(const QRect &bounds)
{
    return QRectF(bounds).adjusted(10, 0, -10, 0);
}

void PaletteTableRowView::draw(QPainter &painter, const QRect &bounds, const QPalette &palette, bool selected) const
{
    (void)selected; // the frame is drawn around selected and unselected rows alike
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = PaletteColors::secondaryLabel(palette);
    if (rowType == VTType::Layer && isActiveLayer) {
        // A filled sheet with a dot: the active layer.
        const QRectF mark = activeLayerImageRect(bounds);
        painter.setPen(Qt::NoPen);
        painter.setBrush(secondary);
        painter.drawRoundedRect(mark.adjusted(1, 3, -1, -3), 1.5, 1.5);
        painter.drawEllipse(QPointF(mark.center().x(), mark.top() + 1.5), 1.5, 1.5);
    }
    if (outline) {
        // Stroked inside the rounded rectangle.
        painter.setPen(QPen(secondary, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(hiddenSelectionFrame(bounds).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    painter.restore();
}
