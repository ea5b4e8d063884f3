#pragma once
// The documents whose windows were open when the application last quit, opened again at the
// next start that asks for nothing else (no files, no new document, no Open panel), unless the
// General preference "ReopenDocumentsAtLaunch" is off. The desktop's session restore has no
// part in it: the list is kept with the remembered windows (WindowRestoration), in a property
// list file beside theirs, and only while remembering is on. Only documents with a file are
// kept; untitled and unsaved work comes back through autosave recovery.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace SessionDocuments {

/// The General preference: reopen the documents of the last session (on by default).
inline const QString ReopenDocumentsKey = QStringLiteral("ReopenDocumentsAtLaunch");

/// The file the list is kept in: "OpenDocuments.plist" beside the remembered windows.
VANTATAVLOAPP_EXPORT QString storageFile();
/// Keeps `paths` (absolute file paths, in order) as the documents open at quit: the file gets
/// them on the application's writing thread, which the end of the application waits for.
VANTATAVLOAPP_EXPORT void remember(const QStringList &paths);
/// The documents kept at the last quit that still exist, when the preference is on; empty
/// otherwise.
VANTATAVLOAPP_EXPORT QStringList documentsToReopen();

} // namespace SessionDocuments
