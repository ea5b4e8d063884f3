#pragma once
// A document window in full screen keeps its toolbar or puts it away, as the general
// preferences say ("ShowToolbarsInFullScreen"); coming out of full screen it shows again what
// it put away, and only that (presentation mode hides the toolbar itself).

#include <VantaTavloApp/VantaTavloAppExport.h>

class QMainWindow;
class QToolBar;

namespace FullScreenToolbar {

/// Follows `window` into full screen or out of it, and the preference while in full screen;
/// nothing without a toolbar.
VANTATAVLOAPP_EXPORT void windowDidChangeFullScreen(const QMainWindow &window, QToolBar *toolbar);

} // namespace FullScreenToolbar
