#pragma once
// The Automation menu: a submenu per automation plug-in of the scripts folder with its actions
// (the keyboard shortcut editor lists them as menu commands, so they can be given keys), then
// Open Scripts Folder. An action runs for the front document's front window and its selection;
// a failure is shown. A plug-in that did not load shows its error in its submenu.

#include <VantaTavloApp/VantaTavloAppExport.h>

class CommandRouter;
class QMenu;

namespace AutomationMenu {

/// Fills the Automation menu.
VANTATAVLOAPP_EXPORT void fill(QMenu &menu, CommandRouter &router);
/// Adds the plug-ins' submenus to `menu` (the Automation menu, the toolbar's pull-down).
VANTATAVLOAPP_EXPORT void addPlugInActions(QMenu &menu);

} // namespace AutomationMenu
