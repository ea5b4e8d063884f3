#pragma once
// The settings of the tool palette shown on the canvas that the palette layout stores:
// orientation, display mode, inverted, on the canvas or not, and the corner it sits in.

#include "DisplayMode.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QByteArray>

#include <memory>

class QJsonValue;

class TAVLOUI_EXPORT ToolPaletteViewModel
{
public:
    enum class Orientation { horizontal, vertical };
    enum class Location { northWest, southWest, southEast, northEast };

    Orientation orientation = Orientation::vertical;
    DisplayMode display = DisplayMode::full;
    bool inverted = false;
    /// Plain field: the palette model sets it without a change notice.
    bool onCanvas = false;
    Location location = Location::northWest;

    bool operator==(const ToolPaletteViewModel &other) const = default;

    /// "orientation" ({"horizontal": {}}), "display", "inverted", "onCanvas", "location".
    QByteArray toJson() const;
    /// Throws PaletteDecodeError; all five keys are required.
    static std::shared_ptr<ToolPaletteViewModel> fromJson(const QJsonValue &value);
};

namespace PaletteJson {
/// The stored form of an enumeration without raw values: an object with exactly one known key
/// naming the case, whose value is an object. Answers the index of the case in `names`.
TAVLOUI_EXPORT int readCaseObject(const QJsonValue &value, const QList<const char *> &names, const char *what);
TAVLOUI_EXPORT QByteArray caseObject(const char *name);
} // namespace PaletteJson
