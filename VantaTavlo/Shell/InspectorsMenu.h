#pragma once
// The Window menu's Inspectors submenu: one item for each inspector palette, numbered with
// Ctrl and its position among the items shown. An item opens its palette in the front document
// window the one way every palette is opened there (PaletteWindowOpening::open, not toggled).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Palettes/PaletteType.h>

#include <QtCore/QList>

class CommandRouter;
class DocumentWindows;
class QMenu;
class TavloWindowController;

namespace InspectorsMenu {

/// The palette kinds the submenu lists, in its order.
VANTATAVLOAPP_EXPORT const QList<PaletteType> &kinds();
/// Adds an item for each kind to `menu` (the kind's raw value as the command argument), then
/// numbers them.
VANTATAVLOAPP_EXPORT void fill(QMenu &menu, CommandRouter &router);
/// Numbers the items of `menu` in order: each shown item gets the next number n (from 0) as its
/// "tag" property and Ctrl with the digits of n + 1 as its shortcut; a hidden item gets neither,
/// and takes no number. Separators are skipped.
VANTATAVLOAPP_EXPORT void number(QMenu &menu);
/// Opens a palette of `kind` for the controller's window, without toggling.
VANTATAVLOAPP_EXPORT void openPalette(TavloWindowController &controller, PaletteType kind);
/// The controller of the document window the user worked in last, when it has a view model;
/// null without one.
VANTATAVLOAPP_EXPORT TavloWindowController *frontController(const DocumentWindows &windows);

} // namespace InspectorsMenu
