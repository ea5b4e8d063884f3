#pragma once
// The check mark of a menu item whose targets may differ: on, off, or mixed (some targets have
// the property and some not), which a menu shows as a dash in place of the check mark.

#include <TavloUI/TavloUIExport.h>

#include <Qt>

class QAction;

namespace MenuItemState {

/// Shows `state` on `item`: a checkable item checked or not, or for the mixed state an item that
/// is not checkable and carries the dash. The state is kept as the item's "checkState" property.
TAVLOUI_EXPORT void show(QAction &item, Qt::CheckState state);
/// The state last shown on `item` (unchecked when none was).
TAVLOUI_EXPORT Qt::CheckState shown(const QAction &item);

} // namespace MenuItemState
