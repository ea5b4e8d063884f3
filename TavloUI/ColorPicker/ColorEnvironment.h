#pragma once
// What palettes tell the colour controls inside them: the purpose of the colour (a style kind:
// fill, stroke, shadow, font, or the canvas background and grid keys), which decides the swatch
// list kept for it and the key suffix under which its remembered list is stored. A control asks
// itself and then its parents; where no palette set it, the purpose is every kind. Palettes
// also set what the clear button of the colour controls inside them does (turn the fill off,
// for instance); where none set it, clearing does nothing.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Styles/StyleType.h>

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace ColorEnvironment {
/// The purpose keys of the canvas background and grid colours.
inline constexpr StyleTypeMask CanvasBackgroundPurpose = 19;
inline constexpr StyleTypeMask GridPurpose = 66;

/// Sets the purpose for `widget` and the controls inside it.
TAVLOUI_EXPORT void setCustomColorList(QWidget *widget, StyleTypeMask purpose);
/// The purpose the nearest of `widget` and its parents sets; StyleType::All when none does.
TAVLOUI_EXPORT StyleTypeMask customColorList(const QWidget *widget);
/// Sets the clear action for `widget` and the controls inside it.
TAVLOUI_EXPORT void setClearColorAction(QWidget *widget, std::function<void()> action);
/// The clear action the nearest of `widget` and its parents sets; one that does nothing when
/// none does.
TAVLOUI_EXPORT std::function<void()> clearColorAction(const QWidget *widget);
/// The key suffix of a purpose: "Fill", "Stroke", "Shadow", "Font", "CanvasBackground", "Grid",
/// or empty for any other.
TAVLOUI_EXPORT QString selectedColorListPreferenceSuffix(StyleTypeMask purpose);
} // namespace ColorEnvironment
