#include "ToolPaletteViewModel.h"

#include "PaletteJson.h"

namespace {
const QList<const char *> orientations = {"horizontal", "vertical"};
const QList<const char *> locations = {"northWest", "southWest", "southEast", "northEast"};
} // namespace

namespace PaletteJson {

int readCaseObject(const QJsonValue &value, const QList<const char *> &names, const char *what)
{
    const QJsonObject object = asObject(value, what);
    int found = -1;
    int count = 0;
    for (int i = 0; i < names.size(); ++i) {
        if (object.contains(QLatin1String(names[i]))) {
            found = i;
            ++count;
        }
    }
    if (count != 1)
        throw PaletteDecodeError{QStringLiteral("Invalid number of keys found, expected one.")};
    if (!object.value(QLatin1String(names[found])).isObject())
        throw PaletteDecodeError{QStringLiteral("%1 holds no object").arg(QLatin1String(what))};
    return found;
}

QByteArray caseObject(const char *name)
{
    return object({{name, QByteArrayLiteral("{}")}});
}

} // namespace PaletteJson

QByteArray ToolPaletteViewModel::toJson() const
{
    using namespace PaletteJson;
    return object({{"orientation", caseObject(orientations[int(orientation)])},
                   {"display", string(DisplayModes::rawValue(display))},
                   {"inverted", boolean(inverted)},
                   {"onCanvas", boolean(onCanvas)},
                   {"location", caseObject(locations[int(location)])}});
}

std::shared_ptr<ToolPaletteViewModel> ToolPaletteViewModel::fromJson(const QJsonValue &value)
{
    using namespace PaletteJson;
    const QJsonObject object = asObject(value, "tool palette");
    auto model = std::make_shared<ToolPaletteViewModel>();
    model->orientation = Orientation(readCaseObject(require(object, "orientation"), orientations, "orientation"));
    const auto display = DisplayModes::fromRawValue(requireString(object, "display"));
    if (!display)
        throw PaletteDecodeError{QStringLiteral("\"display\" names no display mode")};
    model->display = *display;
    model->inverted = requireBool(object, "inverted");
    model->onCanvas = requireBool(object, "onCanvas");
    model->location = Location(readCaseObject(require(object, "location"), locations, "location"));
    return model;
}
