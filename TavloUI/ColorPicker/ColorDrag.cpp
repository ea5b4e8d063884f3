#include "ColorDrag.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMimeData>
#include <QtGui/QColor>

QMimeData *ColorDrag::mimeData(const VTColor &color)
{
    auto *data = new QMimeData;
    write(*data, color);
    return data;
}

void ColorDrag::write(QMimeData &data, const VTColor &color)
{
    data.setColorData(color.toQColor());
    data.setData(QString::fromLatin1(MimeType),
                 QJsonDocument(QJsonObject::fromVariantMap(color.toVariantMap())).toJson(QJsonDocument::Compact));
}

std::optional<VTColor> ColorDrag::color(const QMimeData &data)
{
    if (data.hasFormat(QString::fromLatin1(MimeType))) {
        const QJsonDocument document = QJsonDocument::fromJson(data.data(QString::fromLatin1(MimeType)));
        if (document.isObject())
            if (auto color = VTColor::fromVariantMap(document.object().toVariantMap()))
                return color;
    }
    if (data.hasColor())
        return VTColor::fromQColor(qvariant_cast<QColor>(data.colorData()));
    return std::nullopt;
}

bool ColorDrag::hasColor(const QMimeData &data)
{
    return data.hasFormat(QString::fromLatin1(MimeType)) || data.hasColor();
}
