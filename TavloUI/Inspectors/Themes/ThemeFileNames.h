#pragma once
// What a theme typed by name is saved as: which names can name a theme file, and the file a
// name gives in a folder, and the question asked before one replaces a file. The theme sheets
// check a name with these before anything is written.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

class QWidget;

namespace ThemeFileNames {

/// Whether `name` can name a theme file: not empty once trimmed, no path separator or NUL,
/// not "." or "..".
TAVLOUI_EXPORT bool isValidThemeName(const QString &name);
/// The file a theme named `name` is saved to in `folder` (with the theme type's extension).
TAVLOUI_EXPORT QString themeFilePath(const QString &name, const QString &folder);
/// Asks on `parent` whether the theme file at `path`, which exists, is to be replaced; true
/// when the answer is Replace.
TAVLOUI_EXPORT bool confirmReplacing(QWidget *parent, const QString &path);

} // namespace ThemeFileNames
