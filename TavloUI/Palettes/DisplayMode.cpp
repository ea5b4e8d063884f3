/*
 * Converts display modes to and from their stored names through one table and picks the chevron's
 * next mode and symbol.
 */
#include "DisplayMode.h"

#include "RecordEquality.h"

namespace DisplayModes {

namespace {
// Indexed by enumerator value, so the order must follow DisplayMode: smart is 3 and reads
// names[3].
const char *const names[] = {"full", "medium", "ruler", "smart", "hud"};
}

QString rawValue(DisplayMode mode)
{
    return QString::fromLatin1(names[static_cast<int>(mode)]);
}

std::optional<DisplayMode> fromRawValue(const QString &raw)
{
    return enumFromName<DisplayMode>(names, raw);
}

DisplayMode toggled(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::full:
        return DisplayMode::medium;
    case DisplayMode::medium:
        return DisplayMode::full;
    default:
        return mode;
    }
}

QString chevronImageName(DisplayMode mode)
{
    return mode == DisplayMode::full ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
}

} // namespace DisplayModes
