#pragma once
// The selection HUD's one record of its open popover: which palette it shows, at which size,
// and at which palette button it hangs when a button's menu opened it. Opening a popover
// replaces the record, so it closes any other; closing empties the palette and the button and
// keeps the size.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/TavloUIExport.h>

#include <optional>

struct TAVLOUI_EXPORT HUDPopoverData
{
    /// The palette shown; none while no popover is open.
    std::optional<PaletteType> type;
    DisplayMode popoverMode = DisplayMode::hud;
    /// For a full palette opened from a button's menu: that button's kind.
    std::optional<PaletteType> presentedBy;

    bool isOpen() const { return type.has_value(); }
    /// The compact popover of the palette button `kind`.
    bool showsHudPopover(PaletteType kind) const { return type == kind && popoverMode == DisplayMode::hud; }
    /// The full popover at the palette button `kind` (showing `type`).
    bool showsFullPopover(PaletteType kind) const
    {
        return type && presentedBy == kind && popoverMode == DisplayMode::full;
    }
    /// The full popover of `kind` at its menu control (font, position, references).
    bool showsFullPalette(PaletteType kind) const { return type == kind && popoverMode == DisplayMode::full; }
    /// What dismissing a popover leaves.
    void close()
    {
        type.reset();
        presentedBy.reset();
    }
};
