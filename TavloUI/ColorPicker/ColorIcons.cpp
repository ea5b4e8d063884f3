#include "ColorIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>

#include <functional>

namespace {

constexpr int Side = 16;

QIcon drawn(const QPalette &palette, const std::function<void(QPainter &, const QColor &)> &draw)
{
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        const QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                         QPalette::WindowText);
        for (const int scale : {1, 2}) {
            QPixmap pixmap(Side * scale, Side * scale);
            pixmap.setDevicePixelRatio(scale);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            draw(painter, ink);
            painter.end();
            icon.addPixmap(pixmap, mode);
        }
    }
    return icon;
}

} // namespace

void ColorIcons::paintColorPanel(QPainter &painter, const QRectF &r, const QColor &rim)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor quarters[] = {QColor(236, 64, 52), QColor(250, 200, 40), QColor(60, 180, 75), QColor(40, 110, 230)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(quarters[i]);
        painter.drawPie(r, i * 90 * 16, 90 * 16);
    }
    painter.setPen(QPen(rim, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

QIcon ColorIcons::colorPanel(const QPalette &palette)
{
    return drawn(palette, [](QPainter &painter, const QColor &ink) {
        paintColorPanel(painter, QRectF(1, 1, Side - 2, Side - 2), ink);
    });
}

QIcon ColorIcons::eyedropper(const QPalette &palette)
{
    return drawn(palette, [](QPainter &painter, const QColor &ink) {
        // A pipette lying from the bottom-left to the top-right, its bulb at the top.
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(2.5, 13.5), QPointF(9.5, 6.5));
        painter.drawLine(QPointF(7.5, 4.5), QPointF(11.5, 8.5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(12, 4), 2.6, 2.6);
        painter.drawEllipse(QPointF(2.5, 13.5), 1.1, 1.1);
    });
}

QIcon ColorIcons::eye(const QPalette &palette)
{
    return drawn(palette, [](QPainter &painter, const QColor &ink) {
        QPainterPath lids;
        lids.moveTo(1, 8);
        lids.quadTo(8, 1, 15, 8);
        lids.quadTo(8, 15, 1, 8);
        painter.setPen(QPen(ink, 1.3));
        painter.drawPath(lids);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(8, 8), 2.6, 2.6);
    });
}

QIcon ColorIcons::swapArrows(const QPalette &palette)
{
    return drawn(palette, [](QPainter &painter, const QColor &ink) {
        painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(2, 5.5), QPointF(14, 5.5));
        painter.drawPolyline(QPolygonF{QPointF(5, 2.5), QPointF(2, 5.5), QPointF(5, 8.5)});
        painter.drawLine(QPointF(2, 10.5), QPointF(14, 10.5));
        painter.drawPolyline(QPolygonF{QPointF(11, 7.5), QPointF(14, 10.5), QPointF(11, 13.5)});
    });
}
