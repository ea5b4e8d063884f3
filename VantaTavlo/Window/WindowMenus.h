#pragma once
// The menu items of a document window beyond the application's own: Find and Spelling in the
// Edit menu, the toolbar, rulers, extras, sidebars, status bar and presentation in the View
// menu, and the canvas steps. Bound to the command router like the others, so they validate
// before their menu opens.

#include <VantaTavloApp/VantaTavloAppExport.h>

class CommandRouter;
class QMainWindow;
class QMenu;
class QString;

namespace WindowMenus {

/// Adds the window's items to `window`'s Edit and View menus (made when missing).
VANTATAVLOAPP_EXPORT void install(QMainWindow &window, CommandRouter &router);
/// The menu of the menu bar titled `title` (mnemonics ignored), or null.
VANTATAVLOAPP_EXPORT QMenu *menuTitled(QMainWindow &window, const QString &title);

} // namespace WindowMenus
