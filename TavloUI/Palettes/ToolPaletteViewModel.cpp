/*
 * Holds the settings of a tool palette, warns observers before a setter changes one, and reads and
 * writes the stored form. Orientation and location are stored as objects with a single key, and
 * the position of that key in the name lists below is the value of the enumeration. Reading builds
 * a new model and fills its fields directly, without going through the setters.
 */
#include "ToolPaletteViewModel.h"

#include "PaletteJson.h"

#include <Vanta/NotificationCenter.h>

namespace {
// Both lists must keep the order of their enumerations, since they are indexed by the value when
// writing and the index found is cast back when reading.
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
    // Only known keys are counted. {"horizontal": {}, "vertical": {}} counts 2 and {"diagonal":
    // {}} counts 0; both throw. This must come before names[found], because found is still -1 when
    // nothing matched.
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

bool ToolPaletteViewModel::inverted(Location location, Orientation orientation)
{
    // The customise control keeps to the corner: at the right end of a strip along an east
    // edge, at the bottom of one standing on a south edge.
    if (orientation == Orientation::horizontal)
        return location == Location::northEast || location == Location::southEast;
    return location == Location::southWest || location == Location::southEast;
}

// Passes a change of the tool preferences on to the model's own observers. The callback holds a
// bare this, so the model must stay at one address, which the deleted copy operations ensure.
ToolPaletteViewModel::ToolPaletteViewModel()
{
    // The subscription holds no strong reference: the token ends it with the record.
    m_toolNotification = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ActiveToolPreferencesChanged"), nullptr, [this](const Notification &) { willChange(); });
}

ToolPaletteViewModel::~ToolPaletteViewModel() = default;

void ToolPaletteViewModel::willChange()
{
    m_willChange.notify();
}

NotificationToken ToolPaletteViewModel::observeWillChange(std::function<void()> callback)
{
    return m_willChange.add(std::move(callback));
}

void ToolPaletteViewModel::setOrientation(Orientation orientation)
{
    // Sent before the assignment, here and in the other setters: an observer that calls
    // orientation() during the callback still gets the old value and has to read it again later.
    willChange();
    m_orientation = orientation;
}

void ToolPaletteViewModel::setDisplay(DisplayMode display)
{
    willChange();
    m_display = display;
}

void ToolPaletteViewModel::setInverted(bool inverted)
{
    willChange();
    m_inverted = inverted;
}

void ToolPaletteViewModel::setHiddenTools(const QList<ToolType> &tools)
{
    willChange();
    m_hiddenTools = tools;
}

bool ToolPaletteViewModel::operator==(const ToolPaletteViewModel &other) const
{
    return m_orientation == other.m_orientation && m_display == other.m_display && m_inverted == other.m_inverted
           && location == other.location && onCanvas == other.onCanvas;
}

QByteArray ToolPaletteViewModel::toJson() const
{
    using namespace PaletteJson;
    return object({{"orientation", caseObject(orientations[int(m_orientation)])},
                   {"display", string(DisplayModes::rawValue(m_display))},
                   {"inverted", boolean(m_inverted)},
                   {"onCanvas", boolean(onCanvas)},
                   {"location", caseObject(locations[int(location)])}});
}

std::shared_ptr<ToolPaletteViewModel> ToolPaletteViewModel::fromJson(const QJsonValue &value)
{
    using namespace PaletteJson;
    const QJsonObject object = asObject(value, "tool palette");
    auto model = std::make_shared<ToolPaletteViewModel>();
    // The setters are not needed, as nobody can observe a model that was just made. The cast is in
    // range because readCaseObject either answers an index of the list or throws.
    model->m_orientation = Orientation(readCaseObject(require(object, "orientation"), orientations, "orientation"));
    const auto display = DisplayModes::fromRawValue(requireString(object, "display"));
    if (!display)
        throw PaletteDecodeError{QStringLiteral("\"display\" names no display mode")};
    model->m_display = *display;
    model->m_inverted = requireBool(object, "inverted");
    model->onCanvas = requireBool(object, "onCanvas");
    model->location = Location(readCaseObject(require(object, "location"), locations, "location"));
    return model;
}
