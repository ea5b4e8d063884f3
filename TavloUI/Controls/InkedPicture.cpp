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
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", ink.name().toLatin1());
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QBuffer buffer(&svg);
        QImageReader reader(&buffer, "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage picture = reader.read();
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace InkedPicture
