/*
 * Converts floating palette window records to and from JSON and keeps the one shared list of them.
 * Reading throws at the first key that is missing or malformed, so a caller gets a whole record or
 * none. The manager alters its list first and notifies afterwards, so an observer that reads the
 * list finds the new records there.
 */
#include "PaletteWindowData.h"

#include "PaletteJson.h"
#include "RecordEquality.h"

namespace PaletteWindowStates {

namespace {
// Indexed by the enumeration's value, so the order must follow PaletteWindowState: closed is 1 and
// gives "closed". The strings are also the stored form, so renaming one makes layouts saved
// earlier fail to read.
const char *const names[] = {"open", "closed", "hidden"};
}

QString rawValue(PaletteWindowState state)
{
    return QString::fromLatin1(names[static_cast<int>(state)]);
}

std::optional<PaletteWindowState> fromRawValue(const QString &raw)
{
    return enumFromName<PaletteWindowState>(names, raw);
}

} // namespace PaletteWindowStates

PaletteWindowData::PaletteWindowData(const PaletteContainerGroupPtr &group)
    : autosaveID(QUuid::createUuid()), group(group)
{
}

PaletteWindowData::PaletteWindowData(const QUuid &autosaveID, PaletteWindowState state,
                                     const PaletteContainerGroupPtr &group, const QRectF &frame)
    : autosaveID(autosaveID), state(state), group(group), frame(frame)
{
}

bool PaletteWindowData::operator==(const PaletteWindowData &other) const
{
    // The frames are compared number by number because QRectF's own equality is approximate; here
    // even the smallest move counts as a change, and setWindows then notifies.
    return autosaveID == other.autosaveID && state == other.state && sameContainerGroup(group, other.group)
           && frame.x() == other.frame.x() && frame.y() == other.frame.y() && frame.width() == other.frame.width()
           && frame.height() == other.frame.height();
}

QByteArray PaletteWindowData::toJson() const
{
    using namespace PaletteJson;
    const QByteArray origin = array({number(frame.x()), number(frame.y())});
    const QByteArray size = array({number(frame.width()), number(frame.height())});
    // The group is dereferenced, so a record must have one before it is written.
    return object({{"autosaveID", uuid(autosaveID)},
                   {"state", string(PaletteWindowStates::rawValue(state))},
                   {"group", group->toJson()},
                   {"frame", array({origin, size})}});
}

PaletteWindowData PaletteWindowData::fromJson(const QJsonValue &value)
{
    using namespace PaletteJson;
    const QJsonObject object = asObject(value, "palette window");
    const QUuid id = requireUuid(object, "autosaveID");
    const auto state = PaletteWindowStates::fromRawValue(requireString(object, "state"));
    if (!state)
        throw PaletteDecodeError{QStringLiteral("\"state\" names no window state")};
    PaletteContainerGroupPtr group = PaletteContainerGroup::fromJson(require(object, "group"));
    const QJsonArray frame = requireArray(object, "frame");
    auto pair = [&](int index) {
        const QJsonArray numbers = asArray(frame.at(index), "frame");
        if (numbers.size() != 2 || !numbers.at(0).isDouble() || !numbers.at(1).isDouble())
            throw PaletteDecodeError{QStringLiteral("\"frame\" is not a rectangle")};
        return std::pair{numbers.at(0).toDouble(), numbers.at(1).toDouble()};
    };
    // Checked before pair() is called. [[10, 20], [300, 400]] gives x 10, y 20, width 300 and
    // height 400.
    if (frame.size() != 2)
        throw PaletteDecodeError{QStringLiteral("\"frame\" is not a rectangle")};
    const auto [x, y] = pair(0);
    const auto [width, height] = pair(1);
    return PaletteWindowData(id, *state, group, QRectF(x, y, width, height));
}

PaletteWindowDataManager &PaletteWindowDataManager::shared()
{
    static PaletteWindowDataManager manager;
    return manager;
}

void PaletteWindowDataManager::setWindows(const QList<PaletteWindowData> &windows)
{
    // Compared before the assignment, which overwrites the old list. An equal list is still taken
    // over, only silently.
    const bool changed = windows != m_windows;
    m_windows = windows;
    if (changed)
        m_observers.notify();
}

void PaletteWindowDataManager::append(const PaletteWindowData &record)
{
    m_windows.append(record);
    m_observers.notify();
}

void PaletteWindowDataManager::removeAt(qsizetype index)
{
    // An index out of range, such as the -1 of a failed search, changes nothing and notifies
    // nobody.
    if (index < 0 || index >= m_windows.size())
        return;
    m_windows.removeAt(index);
    m_observers.notify();
}

void PaletteWindowDataManager::update(const QUuid &autosaveID, const std::function<void(PaletteWindowData &)> &change)
{
    for (PaletteWindowData &record : m_windows) {
        if (record.autosaveID == autosaveID) {
            // The callback works on the stored record itself and must not add or remove records.
            // Returning right after the notification matters: an observer may change the list,
            // which would invalidate the loop's iterators.
            change(record);
            m_observers.notify();
            return;
        }
    }
}
