#pragma once
// What a theme typed by name is saved as: which names can name a theme file, and the file a
// name gives in a folder. The theme sheets check a name with these before anything is written.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

namespace ThemeFileNames {

/// Whether `name` can name a theme file: not empty once trimmed, no path separator or NUL,
/// not "." or "..".
TAVLOUI_EXPORT bool isValidThemeName(const QString &name);
/// The file a theme named `name` is saved to in `folder` (with the theme type's extension).
TAVLOUI_EXPORT QString themeFilePath(const QString &name, const QString &folder);

} // namespace ThemeFileNames
