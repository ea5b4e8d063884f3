#include "DisplayMode.h"

#include "RecordEquality.h"

namespace DisplayModes {

namespace {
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

} // namespace DisplayModes
