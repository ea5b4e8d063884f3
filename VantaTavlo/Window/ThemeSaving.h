#pragma once
// Saving a canvas theme as a theme file: a native document, made from the application's
// fallback template so that it has a fresh document's settings, whose one canvas is a copy of
// the theme canvas titled with the theme's name. The document is made for the write and
// dropped after it; the window's own document is not touched.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

class ConnectedFolderRegistry;
class Error;
class TavloViewModel;
class VTModel;

namespace ThemeSaving {

/// The theme canvas of the canvases the window inspects (the selected canvases, else the
/// canvas shown), when they share exactly one; else null.
VANTATAVLOAPP_EXPORT VTModel *singleTheme(const TavloViewModel &viewModel);

/// Whether `name` can name a theme file: not empty, no path separator, not "." or "..".
VANTATAVLOAPP_EXPORT bool isValidThemeName(const QString &name);

/// The file a theme named `name` is saved to in `folder` (with the theme type's extension).
VANTATAVLOAPP_EXPORT QString themeFilePath(const QString &name, const QString &folder);

/// Writes `theme` as the theme file `name` in `folder`, replacing a file of that name, from the
/// document at `templatePath`. False with `error` set when there is no template (an empty path),
/// the template cannot be read or the file cannot be written (an earlier file of that name is
/// then left as it was).
VANTATAVLOAPP_EXPORT bool writeThemeFile(VTModel &theme, const QString &name, const QString &folder,
                                         const QString &templatePath, Error *error);

/// The user's own themes folder, where the theme library starts when no folder is connected for
/// themes. It need not exist yet.
VANTATAVLOAPP_EXPORT QString userThemesFolder();

/// The folders themes are saved in: those `registry` connects for themes, or, while there is
/// none, the user's own themes folder (made and connected when a theme is first saved there).
/// Empty without a registry.
VANTATAVLOAPP_EXPORT QStringList libraryFolders(const ConnectedFolderRegistry *registry);

/// Makes `folder` ready to take themes: made when missing and connected for themes when it is
/// the user's own themes folder and not connected yet. False with `error` set when it cannot
/// be made or connected.
VANTATAVLOAPP_EXPORT bool prepareFolder(const QString &folder, ConnectedFolderRegistry *registry, Error *error);

} // namespace ThemeSaving
