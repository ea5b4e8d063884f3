#include "InkedPicture.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>

#include <utility>

namespace InkedPicture {

namespace {

QString palettePicturePath(const QString &name)
{
    return QStringLiteral(":/TavloUI/palettes/%1.svg").arg(name);
}

/// The picture drawn afresh from the resources.
QImage draw(const QString &resourcePath, const QSize &pixelSize, const QColor &ink)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", ink.name().toLatin1());
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(pixelSize);
    QImage picture = reader.read();
    // The picture is drawn in the ink's colour alone: a faded ink (a secondary text colour)
    // fades the whole picture.
    if (!picture.isNull() && ink.alpha() < 255) {
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, ink.alpha()));
    }
    return picture;
}

} // namespace

QIcon icon(const QString &resourcePath)
{
    return icon(resourcePath, QGuiApplication::palette().color(QPalette::WindowText));
}

QIcon icon(const QString &resourcePath, const QColor &ink)
{
    // A bundled picture never changes: it is drawn once in each ink (rows that show one each,
    // made by the dozen as a list scrolls or comes back, drew it five times a row).
    static QHash<std::pair<QString, QRgb>, QIcon> drawn;
    const bool bundled = resourcePath.startsWith(QLatin1String(":/"));
    const std::pair<QString, QRgb> key(resourcePath, ink.rgba());
    if (bundled)
        if (const auto found = drawn.constFind(key); found != drawn.cend())
            return *found;
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        const QImage picture = image(resourcePath, QSize(size, size), ink);
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    if (bundled)
        drawn.insert(key, icon);
    return icon;
}

QImage image(const QString &resourcePath, const QSize &pixelSize)
{
    return image(resourcePath, pixelSize, QGuiApplication::palette().color(QPalette::WindowText));
}

QImage image(const QString &resourcePath, const QSize &pixelSize, const QColor &ink)
{
    // A bundled picture never changes either: each size in each ink is drawn once (the style
    // chits asked for theirs anew at every change of the selection).
    static QHash<std::pair<QString, std::pair<quint32, QRgb>>, QImage> drawn;
    const bool bundled = resourcePath.startsWith(QLatin1String(":/"));
    const quint32 size = (quint32(pixelSize.width()) << 16) | quint32(pixelSize.height() & 0xffff);
    const std::pair<QString, std::pair<quint32, QRgb>> key(resourcePath, {size, ink.rgba()});
    if (bundled)
        if (const auto found = drawn.constFind(key); found != drawn.cend())
            return *found;
    QImage picture = draw(resourcePath, pixelSize, ink);
    if (bundled)
        drawn.insert(key, picture);
    return picture;
}

QIcon palettePicture(const QString &name)
{
    return icon(palettePicturePath(name));
}

QIcon palettePicture(const QString &name, const QColor &ink)
{
    return icon(palettePicturePath(name), ink);
}

} // namespace InkedPicture
