#include "PaletteDragData.h"

#include "PaletteJson.h"
#include "PaletteStrings.h"

#include <QtCore/QMimeData>

QByteArray PaletteDragData::toJson() const
{
    QList<QByteArray> list;
    for (const PalettePtr &palette : palettes)
        list.append(palette->toJson());
    return PaletteJson::object({{"palettes", PaletteJson::array(list)},
                                {"group", PaletteJson::uuid(group)},
                                {"container", PaletteJson::uuid(container)}});
}

std::optional<PaletteDragData> PaletteDragData::fromJson(const QByteArray &data)
{
    using namespace PaletteJson;
    try {
        const QJsonObject object = asObject(parse(data), "palette drag");
        PaletteDragData drag;
        for (const QJsonValue &element : requireArray(object, "palettes"))
            drag.palettes.append(Palette::fromJson(element));
        drag.group = requireUuid(object, "group");
        drag.container = requireUuid(object, "container");
        return drag;
    } catch (const PaletteDecodeError &error) {
        qCDebug(lcPalettes) << "problem decoding tab data" << error.message;
        return std::nullopt;
    }
}

std::optional<PaletteDragData> PaletteDragData::fromMimeData(const QMimeData *mime)
{
    const QString type = QString::fromLatin1(mimeType);
    if (!mime || !mime->hasFormat(type)) {
        qCDebug(lcPalettes) << "problem with drag item: tab data is nil";
        return std::nullopt;
    }
    return fromJson(mime->data(type));
}

std::optional<QByteArray> encodedPaletteDragData(const QUuid &container, const QUuid &group, const PaletteList &palettes)
{
    return PaletteDragData{palettes, group, container}.toJson();
}
