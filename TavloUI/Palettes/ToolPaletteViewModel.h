#pragma once
// The settings of a window's tool palette that the palette layout stores: orientation, display
// mode, inverted, on the canvas or not, and the corner it sits in; beside them the tools that do
// not fit where the palette is shown. Observers hear of every change of the orientation, display,
// inversion or hidden tools, and of every change of the tool preferences.

#include "DisplayMode.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <functional>
#include <memory>

class QJsonValue;

class TAVLOUI_EXPORT ToolPaletteViewModel
{
public:
    enum class Orientation { horizontal, vertical };
    enum class Location { northWest, southWest, southEast, northEast };

    /// Whether the strip in `location` turned `orientation` runs from its far end.
    static bool inverted(Location location, Orientation orientation);

    ToolPaletteViewModel();
    ~ToolPaletteViewModel();
    ToolPaletteViewModel(const ToolPaletteViewModel &) = delete;
    ToolPaletteViewModel &operator=(const ToolPaletteViewModel &) = delete;

    /// Plain fields: setting them tells no observer.
    bool onCanvas = false;
    Location location = Location::northWest;
    /// Installed by the canvas host; does nothing otherwise.
    std::function<void()> orientationAction = [] {};

    Orientation orientation() const { return m_orientation; }
    DisplayMode display() const { return m_display; }
    bool isInverted() const { return m_inverted; }
    /// The tools left out for want of room, in tool-list order. Never stored.
    const QList<ToolType> &hiddenTools() const { return m_hiddenTools; }

    /// Each setter tells the observers first, even when the value stays the same.
    void setOrientation(Orientation orientation);
    void setDisplay(DisplayMode display);
    void setInverted(bool inverted);
    void setHiddenTools(const QList<ToolType> &tools);

    /// Calls `callback` before each change (and on "ActiveToolPreferencesChanged") while the
    /// token lives.
    [[nodiscard]] NotificationToken observeWillChange(std::function<void()> callback);

    /// Orientation, display, inversion, location and whether on the canvas; the hidden tools
    /// and the action take no part.
    bool operator==(const ToolPaletteViewModel &other) const;

    /// "orientation" ({"horizontal": {}}), "display", "inverted", "onCanvas", "location".
    QByteArray toJson() const;
    /// Throws PaletteDecodeError; all five keys are required.
    static std::shared_ptr<ToolPaletteViewModel> fromJson(const QJsonValue &value);

private:
    void willChange();

    Orientation m_orientation = Orientation::vertical;
    DisplayMode m_display = DisplayMode::full;
    bool m_inverted = false;
    QList<ToolType> m_hiddenTools;
    CallbackList<> m_willChange;
    NotificationToken m_toolNotification;
};

namespace PaletteJson {
/// The stored form of an enumeration without raw values: an object with exactly one known key
/// naming the case, whose value is an object. Answers the index of the case in `names`.
TAVLOUI_EXPORT int readCaseObject(const QJsonValue &value, const QList<const char *> &names, const char *what);
TAVLOUI_EXPORT QByteArray caseObject(const char *name);
} // namespace PaletteJson
