#pragma once
// The colours of palettes and inspector rows: the semantic colours, read from a widget palette
// each time they are asked for, so a colour asked for while painting follows the current light
// or dark appearance; the system effects (pressed, disabled, rollover), fixed transforms of the
// underlying colour; and the named colours the palette chrome draws with (tabs, column
// backgrounds, separators, compact handles, action buttons, disabled text), each with a light
// and a dark appearance.

#include <TavloUI/TavloUIExport.h>

#include <QtGui/QColor>
#include <QtGui/QPalette>

class TAVLOUI_EXPORT PaletteColors
{
public:
    enum class SystemEffect { Pressed = 1, Disabled = 3, Rollover = 4 };

    /// Whether `palette` is a dark appearance (its window colour is dark).
    static bool isDark(const QPalette &palette);
    /// `color` as a control shows it with `effect`.
    static QColor withSystemEffect(const QColor &color, SystemEffect effect, const QPalette &palette);

    static QColor label(const QPalette &p);
    static QColor secondaryLabel(const QPalette &p);
    static QColor tertiaryLabel(const QPalette &p);
    static QColor quaternaryLabel(const QPalette &p);
    static QColor link(const QPalette &p);
    static QColor placeholderText(const QPalette &p);
    static QColor separator(const QPalette &p);
    static QColor selectedControl(const QPalette &p);
    static QColor control(const QPalette &p);
    static QColor controlBackgroundDisabled(const QPalette &p);
    static QColor controlBackgroundPressed(const QPalette &p);
    static QColor controlText(const QPalette &p);
    /// Text on a selected (accent-filled) control.
    static QColor selectedControlText(const QPalette &p);
    static QColor disabledControlText(const QPalette &p);
    static QColor pressedControl(const QPalette &p);
    static QColor disabledBackground(const QPalette &p);
    static QColor systemBackground(const QPalette &p);
    /// A fill, not a background: the tint of grouped control strips.
    static QColor secondarySystemBackground(const QPalette &p);
    static QColor controlBackground(const QPalette &p);

    /// Further system colours the controls draw with.
    static QColor controlAccent(const QPalette &p);
    static QColor tertiarySystemFill(const QPalette &p);
    static QColor selectedContentBackground(const QPalette &p);
    static QColor unemphasizedSelectedContentBackground(const QPalette &p);
    static QColor selectedTextBackground(const QPalette &p);
    static QColor unemphasizedSelectedTextBackground(const QPalette &p);
    /// Text of a selected row in a list that does not have the focus.
    static QColor selectedControlTextUnemphasized(const QPalette &p);

    /// The named colour `name` ("PaletteTabBackgroundColor", ...) for the application's current
    /// appearance; an invalid colour for an unknown name.
    static QColor named(const char *name);
    static QColor tabBackgroundColor() { return named("PaletteTabBackgroundColor"); }
    static QColor tabBackgroundHoverColor() { return named("PaletteTabBackgroundHoverColor"); }
    static QColor tabBackgroundSelectedColor() { return named("PaletteTabBackgroundSelectedColor"); }
    static QColor tabBackgroundOutlineColor() { return named("PaletteTabBackgroundOutlineColor"); }
    static QColor backgroundColor() { return named("PaletteBackgroundColor"); }
    static QColor opaqueBackgroundColor() { return named("PaletteBackgroundColor-Opaque"); }
    static QColor borderBackgroundColor() { return named("PaletteBorderBackgroundColor"); }
    static QColor separatorColor() { return named("PaletteSeparatorColor"); }
    static QColor compactHandleColor() { return named("PaletteCompactHandle"); }
    static QColor actionButtonColor() { return named("PaletteButtonColor"); }
    /// The tint of icons and titles of palettes that are disabled where they show.
    static QColor disabledTextColor() { return named("DisabledTextColor"); }

    /// A light or a dark palette for the palettes' controls (the gallery and tests draw both).
    static QPalette lightPalette();
    static QPalette darkPalette();
};
