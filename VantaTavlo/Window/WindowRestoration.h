#pragma once
// What the running application remembers of each document's window between sessions, apart
// from the window information saved in the document: the window's frame, zoom, visible region
// and rulers as they were when it closed (also when the document was not saved), whether the
// toolbar, sidebars and status bar showed, and the palettes' arrangement. Kept in one property
// list file beside the user's other application data, by document file; the newest records are
// kept, up to MaximumRecords. The file is read once; a window remembered is seen by every later
// look-up at once, and reaches the file a moment later on the application's writing thread
// (VFFileWriteQueue::shared(), which the end of the application waits for).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>

#include <functional>
#include <optional>

class TavloWindowController;

namespace WindowRestoration {

inline constexpr int MaximumRecords = 100;

/// Whether windows are remembered at all: the application turns it on as it starts (off
/// elsewhere, so that tools and tests leave the user's records alone).
VANTATAVLOAPP_EXPORT bool isEnabled();
VANTATAVLOAPP_EXPORT void setEnabled(bool enabled);
/// The file the records are kept in; settable for tests (empty: the default place). Setting it
/// first writes what is waiting for the file left.
VANTATAVLOAPP_EXPORT QString storageFile();
VANTATAVLOAPP_EXPORT void setStorageFile(const QString &path);

/// Remembers `controller`'s window for its document's file (nothing for a document without one).
VANTATAVLOAPP_EXPORT void save(const TavloWindowController &controller);
/// The window information remembered for the document at `filePath` (a path or a file URL).
VANTATAVLOAPP_EXPORT std::optional<PlistDictionary> windowInfoFor(const QString &filePath);
/// Shows the toolbar, sidebars and status bar and arranges the palettes as remembered for the
/// controller's document; false when nothing is remembered.
VANTATAVLOAPP_EXPORT bool restore(TavloWindowController &controller);

/// Another window of a document, remembered in its window's record under a key of its own (the
/// script console): `save` answers what to keep for the controller's document (none: nothing),
/// `restore` takes it back when the document's first window comes back.
struct Companion
{
    std::function<std::optional<Plist>(const TavloWindowController &controller)> save;
    std::function<void(TavloWindowController &controller, const Plist &state)> restore;
};
/// Remembers the companion under `key`; one without functions is forgotten.
VANTATAVLOAPP_EXPORT void setCompanion(const QString &key, Companion companion);

} // namespace WindowRestoration
