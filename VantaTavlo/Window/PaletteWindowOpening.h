#pragma once
// Opening a palette asked for by name: where the window's sidebars hold it, its column is
// expanded and the palette shown (or, toggled, hidden again); where a floating palette window
// holds it, that window shows it; otherwise it opens in a floating window of its own, the one
// remembered for a palette alone when there is one. The palette opened is highlighted for a
// moment (the palette model's highlightedPalette, for 1.5 s).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Palettes/PaletteWindowData.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <memory>

class Palette;
class TavloWindowController;

namespace PaletteWindowOpening {

/// Where a palette shows for a window: nowhere, on screen, or in a hidden tab group or a
/// closed floating window.
enum class PaletteDisplayState { notShown, shown, hiddenOrClosed };

/// How long the opened palette stays highlighted, in milliseconds.
inline constexpr int HighlightDuration = 1500;

/// Opens (toggle: or closes, when a sidebar shows it) `palette` for the controller's window.
VANTATAVLOAPP_EXPORT void open(TavloWindowController &controller, const Palette &palette, bool toggle);
/// Reopens the remembered floating window of `record` and marks it open in the shared list
/// (a record the list no longer holds opens, and the list is left as it is).
VANTATAVLOAPP_EXPORT void openWith(TavloWindowController &controller, const PaletteWindowData &record);
/// Shows the palette where the window's sidebars (or their hidden columns) hold its kind;
/// false when they hold none.
VANTATAVLOAPP_EXPORT bool showPaletteInSidebar(TavloWindowController &controller, const Palette &palette, bool toggle);
/// Opens the floating window of `record` (a closed one reopened) for the controller's window.
VANTATAVLOAPP_EXPORT void openPaletteWindow(TavloWindowController &controller, const PaletteWindowData &record);
/// Highlights the palette's kind on the next turn, and ends the highlight 1.5 s later.
VANTATAVLOAPP_EXPORT void highlightOpenedPalette(TavloWindowController &controller, const Palette &palette);
/// Opens the layers palette and has it show and select the canvas's selection; `target` is
/// the graphic the request is about (the canvas menu's graphic), or null.
VANTATAVLOAPP_EXPORT void revealInLayersPalette(TavloWindowController &controller, const GraphicList &graphics,
                                                Graphic *target);

/// Where the first palette matching `palette` is: the window's sidebars (hidden columns
/// first), then the floating palette windows.
VANTATAVLOAPP_EXPORT PaletteDisplayState displayState(TavloWindowController &controller, const Palette &palette);

} // namespace PaletteWindowOpening
