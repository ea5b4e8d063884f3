#include "InkedPicture.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>

namespace InkedPicture {

QIcon icon(const QString &resourcePath)
{
    return icon(resourcePath, QGuiApplication::palette().color(QPalette::WindowText));
}

QIcon icon(const QString &resourcePath, const QColor &ink)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        const QImage picture = image(resourcePath, QSize(size, size), ink);
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

QImage image(const QString &resourcePath, const QSize &pixelSize)
{
    return image(resourcePath, pixelSize, QGuiApplication::palette().color(QPalette::WindowText));
}

QImage image(const QString &resourcePath, const QSize &pixelSize, const QColor &ink)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", ink.name().toLatin1());
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(pixelSize);
    return reader.read();
}

} // namespace InkedPicture
