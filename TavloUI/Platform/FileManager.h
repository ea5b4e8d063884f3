#pragma once
// Showing files in the desktop's file manager: the file manager is asked over the session bus
// to show the files selected (the freedesktop.org FileManager1 interface); when none answers,
// the folders holding them are opened instead.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QStringList>

namespace FileManager {

/// Shows the files at `paths` selected; nothing for an empty list.
TAVLOUI_EXPORT void showItems(const QStringList &paths);
/// The folders holding `paths`, each once, in the order of the paths.
TAVLOUI_EXPORT QStringList folders(const QStringList &paths);

} // namespace FileManager
