#pragma once
// The named colours every palette chrome draws with (tabs, column backgrounds, separators,
// compact handles, action buttons), each with a light and a dark appearance.

#include <TavloUI/TavloUIExport.h>

#include <QtGui/QColor>

namespace PaletteColors {
/// The colour named `name` ("PaletteTabBackgroundColor", ...) for the application's current
/// appearance; an invalid colour for an unknown name.
TAVLOUI_EXPORT QColor named(const char *name);

inline QColor tabBackgroundColor() { return named("PaletteTabBackgroundColor"); }
inline QColor tabBackgroundHoverColor() { return named("PaletteTabBackgroundHoverColor"); }
inline QColor tabBackgroundSelectedColor() { return named("PaletteTabBackgroundSelectedColor"); }
inline QColor tabBackgroundOutlineColor() { return named("PaletteTabBackgroundOutlineColor"); }
inline QColor backgroundColor() { return named("PaletteBackgroundColor"); }
inline QColor opaqueBackgroundColor() { return named("PaletteBackgroundColor-Opaque"); }
inline QColor borderBackgroundColor() { return named("PaletteBorderBackgroundColor"); }
inline QColor separatorColor() { return named("PaletteSeparatorColor"); }
inline QColor compactHandleColor() { return named("PaletteCompactHandle"); }
inline QColor actionButtonColor() { return named("PaletteButtonColor"); }
} // namespace PaletteColors
