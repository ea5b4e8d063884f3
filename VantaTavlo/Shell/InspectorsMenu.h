#pragma once
// The Window menu's Inspectors submenu: one item for each inspector palette, numbered with
// Ctrl and its position among the items shown, and the way an item reaches its palette in a
// document window: through the window's palette model, which shows the palette where the
// layout keeps it (adding it to the right sidebar when the layout has none) and highlights it.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Palettes/PaletteType.h>

#include <QtCore/QList>

class CommandRouter;
class DocumentWindows;
class PaletteModel;
class QMenu;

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
/// Shows the first palette of `kind` in the model's sidebars or ruler bar (un-hiding it and
/// selecting its tab), or adds one to the right sidebar; then asks for its highlight and, where
/// it shows as a button, its popover. False only when the model has no place to put it.
VANTATAVLOAPP_EXPORT bool openPalette(PaletteModel &model, PaletteType kind);
/// The palette model of the document window the user worked in last; null without one.
VANTATAVLOAPP_EXPORT PaletteModel *frontPaletteModel(const DocumentWindows &windows);

} // namespace InspectorsMenu
