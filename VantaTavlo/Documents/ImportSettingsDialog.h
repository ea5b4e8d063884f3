#pragma once
// The settings panel an import filter offers before it reads a file (the outline's template
// and mapping, the graph's layout engine, the folder's limits) shows in a dialog over the
// front window, with Import and Cancel; Cancel stops the import. The panel stays the filter's:
// the dialog only lends it a place while it shows.

#include <VantaTavloApp/VantaTavloAppExport.h>

class QDialog;
class QObject;
class VTImportFilter;

namespace ImportSettingsDialog {

/// Makes import filters show their panels this way (for the whole application).
VANTATAVLOAPP_EXPORT void install();
/// Shows `panel` (a widget) for `filter` and waits for the user; false when they cancelled.
/// Anything but a widget is no panel: the import goes on.
VANTATAVLOAPP_EXPORT bool present(VTImportFilter &filter, QObject *panel);
/// The dialog while it shows, else null (for tests).
VANTATAVLOAPP_EXPORT QDialog *current();

} // namespace ImportSettingsDialog
