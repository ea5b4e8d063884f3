#include "ExportArtwork.h"

#include <TavloShapes/Export/ExportType.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

QColor tint(const QString &label)
{
    // A stable colour per label, so each format keeps its look.
    const size_t hash = qHash(label);
    return QColor::fromHsv(int(hash % 360), 150, 190);
}

} // namespace

namespace ExportArtwork {

QImage documentPicture(const QString &label, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = side / 128.0;
    const QRectF page(22 * s, 8 * s, 84 * s, 112 * s);
    const qreal fold = 22 * s;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(120, 120, 120), 1.5 * s));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(outline);
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    painter.setBrush(QColor(220, 220, 220));
    painter.drawPath(corner);
    const QRectF band(page.left(), page.top() + page.height() * 0.55, page.width(), page.height() * 0.24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint(label));
    painter.drawRect(band);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(6, int(band.height() * 0.6)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, label);
    return image;
}

QImage namedImage(const QString &name)
{
    if (name == CheckerboardTile) {
        QImage tile(24, 24, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::white);
        QPainter painter(&tile);
        painter.fillRect(0, 0, 12, 12, QColor(128, 128, 128));
        painter.fillRect(12, 12, 12, 12, QColor(128, 128, 128));
        return tile;
    }
    if (name == EPSPicture)
        return documentPicture(QStringLiteral("EPS"));
    if (name == SVGPicture)
        return documentPicture(QStringLiteral("SVG"));
    for (ExportType type : ExportTypes::exportTypes())
        if (ExportTypes::imageName(type) == name)
            return documentPicture(ExportTypes::toolbarTitle(type).left(5), 64);
    return {};
}

} // namespace ExportArtwork
