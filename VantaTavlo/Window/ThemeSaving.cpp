/*
 * Finds the theme to save, settles which folders can hold it and writes it as a document of its
 * own. A save calls prepareFolder() first, which may create and connect the user's own themes
 * folder, and then writeThemeFile(), which fills a temporary document from the template. Both
 * report failure by returning false with the error filled in, so a caller can chain them and stop
 * at the first that fails. No state is kept between calls; the connected folders live in the
 * registry passed in.
 */
#include "ThemeSaving.h"

#include "Documents/DocumentErrors.h"
#include "Documents/DocumentTypeNames.h"
#include "Documents/ResourceFolders.h"
#include "Shell/ConnectedFolderRegistry.h"

#include <TavloUI/Inspectors/Themes/StyleTypeIdentifiers.h>
#include <TavloUI/Inspectors/Themes/ThemeFileNames.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace ThemeSaving {

VTModel *singleTheme(const TavloViewModel &viewModel)
{
    return ThemeViewModel::themeToSave(viewModel);
}

bool isValidThemeName(const QString &name)
{
    return ThemeFileNames::isValidThemeName(name);
}

QString themeFilePath(const QString &name, const QString &folder)
{
    return ThemeFileNames::themeFilePath(name, folder);
}

QString userThemesFolder()
{
    return QDir(ResourceFolders::userRoot()).filePath(QStringLiteral("Themes"));
}

// The fallback is only named here, not created, so a listed folder may be missing on disk until
// prepareFolder() has run for it.
QStringList libraryFolders(const ConnectedFolderRegistry *registry)
{
    if (!registry)
        return {};
    const QStringList connected = registry->folderURLs(ConnectedFolderUse::Themes);
    return connected.isEmpty() ? QStringList {userThemesFolder()} : connected;
}

bool prepareFolder(const QString &folder, ConnectedFolderRegistry *registry, Error *error)
{
    const QString own = QDir::cleanPath(userThemesFolder());
    // Both sides are cleaned, so a trailing slash or a detour does not hide a match:
    // /a/x/../Themes/ compares as /a/Themes.
    const bool isOwn = QDir::cleanPath(folder) == own;
    const bool connected = registry && registry->folderURLs(ConnectedFolderUse::Themes).contains(own);
    // Only the user's own folder, while unconnected, gets any work; another folder passes
    // unchecked, and trouble with it surfaces when the file is written. The folder is made before
    // it is connected, and mkpath() also succeeds when it already exists.
    if (isOwn && !connected && (!QDir().mkpath(own) || !registry || !registry->addFolder(own, {ConnectedFolderUse::Themes})))
        return setError(error, Error(DocumentErrors::Domain, DocumentErrors::FileWriteUnknown,
                                     QCoreApplication::translate("ThemeSaving", "The theme could not be added to the theme library."),
                                     QCoreApplication::translate("ThemeSaving", "The themes folder \u201c%1\u201d cannot be used.").arg(own)));
    return true;
}

bool writeThemeFile(VTModel &theme, const QString &name, const QString &folder, const QString &templatePath,
                    Error *error)
{
    // Checked before any work, because the name becomes part of the file's path.
    if (!isValidThemeName(name))
        return setError(error, Error(QStringLiteral("ThemeSavingErrorDomain"), 1,
                                     QCoreApplication::translate("ThemeSaving", "\u201c%1\u201d cannot name a theme file.")
                                         .arg(name)));
    if (templatePath.isEmpty())
        return setError(error, Error(QStringLiteral("ThemeSavingErrorDomain"), 3,
                                     QCoreApplication::translate("ThemeSaving", "The theme could not be saved because no "
                                                                                "template is installed to write it from.")));
    GraphDocument document;
    document.setFileType(UTType::theme().identifier);
    if (!document.readFromURL(templatePath, UTType::theme().identifier, error))
        return false;
    VTPortfolio *portfolio = document.portfolio();
    // Listed before the theme is copied in, so that the copy is not among the canvases deleted
    // below. A separate list also avoids walking the portfolio's models while they are being
    // removed.
    std::vector<VTModel *> templateCanvases;
    for (const VTModelPtr &canvas : portfolio->models())
        templateCanvases.push_back(canvas.get());
    VTModel *copy = portfolio->duplicateModel(theme, 0, false);
    if (!copy)
        return setError(error, Error(QStringLiteral("ThemeSavingErrorDomain"), 2,
                                     QCoreApplication::translate("ThemeSaving", "The theme could not be copied.")));
    copy->setSheetTitle(name);
    // Deleted only once the copy exists, so the document is not left without a canvas. A template
    // with two canvases holds three after the copying and one after this.
    portfolio->deleteModels(templateCanvases, {});
    // A theme file is a native document: it is written in the native format, as a copy.
    return document.writeSafelyToURL(themeFilePath(name, folder), QString(), SaveOperation::SaveTo, error);
}

} // namespace ThemeSaving
