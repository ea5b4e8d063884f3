#pragma once
// The menu of a palette group's tabs (and of a compact column's palette buttons): the context
// palette's configuration, compact or detailed form, collapse or expand, close or hide the
// palette or the group, open either in a new floating window, and compact or expand the column.
// Items that do not apply are left out.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

class QMenu;
class QWidget;

namespace PaletteTabActions {
/// Fills `menu` for `palette` (null: the group's selected palette).
TAVLOUI_EXPORT void fill(QMenu &menu, const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                         const PalettePtr &palette, const PaletteEnvironment &environment);
/// Shows the menu on a right click on `widget`.
TAVLOUI_EXPORT void install(QWidget *widget, const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                            const PalettePtr &palette, const PaletteEnvironment &environment);
/// Adds the "Compact Mode" / "Detailed Mode" choices for `palette` of `container`.
TAVLOUI_EXPORT void addDisplayModeChoices(QMenu &menu, const PalettePtr &palette, const PaletteContainerPtr &container);
/// Collapses an expanded group or expands a collapsed one, and records it for the window.
TAVLOUI_EXPORT void toggleGroupCollapse(const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                        const PaletteEnvironment &environment);
} // namespace PaletteTabActions
