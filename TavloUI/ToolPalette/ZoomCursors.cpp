#include "ZoomCursors.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace ZoomCursors {

QCursor magnifier(const QString &sign)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QRectF(2, 2, 13, 13));
    painter.drawLine(QPointF(13.5, 13.5), QPointF(21, 21));
    if (!sign.isEmpty()) {
        painter.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
        if (sign == QLatin1String("+"))
            painter.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
    }
    painter.end();
    // The hot spot sits at a quarter of the image's width and height.
    return QCursor(pixmap, pixmap.width() / 4, pixmap.height() / 4);
}

} // namespace ZoomCursors
