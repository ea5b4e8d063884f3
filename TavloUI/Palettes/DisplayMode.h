#pragma once
// The form in which a palette presents its controls, stored as its raw value.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

#include <optional>

enum class DisplayMode { full, medium, ruler, smart, hud };

namespace DisplayModes {
TAVLOUI_EXPORT QString rawValue(DisplayMode mode);
/// The mode named exactly `raw`; none for any other string.
TAVLOUI_EXPORT std::optional<DisplayMode> fromRawValue(const QString &raw);
/// The expand/collapse chevron of an open palette switches between full and medium; the ruler,
/// context and HUD forms stay as they are.
TAVLOUI_EXPORT DisplayMode toggled(DisplayMode mode);
/// The chevron's symbol: up while full (it makes the palette compact), down otherwise.
TAVLOUI_EXPORT QString chevronImageName(DisplayMode mode);
} // namespace DisplayModes
