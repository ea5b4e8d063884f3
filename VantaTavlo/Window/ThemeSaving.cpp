#include "ThemeSaving.h"

#include "Documents/DocumentTypeNames.h"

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
    std::vector<VTModelPtr> canvases = viewModel.selectedCanvases();
    if (canvases.empty() && viewModel.currentModel())
        canvases.push_back(viewModel.currentModel()->shared_from_this());
    VTModelPtr theme;
    for (const VTModelPtr &canvas : canvases) {
        VTModelPtr own = canvas ? canvas->theme() : nullptr;
        if (!own || (theme && own != theme))
            return nullptr;
        theme = own;
    }
    return theme.get();
}

bool isValidThemeName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && trimmed != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString themeFilePath(const QString &name, const QString &folder)
{
    QString file = name;
    const QString extension = VFTypeRegistry::shared().preferredExtension(DocumentTypeNames::Theme);
    if (!extension.isEmpty() && !file.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        file += QLatin1Char('.') + extension;
    return QDir(folder).filePath(file);
}

bool writeThemeFile(VTModel &theme, const QString &name, const QString &folder, const QString &templatePath,
                    Error *error)
{
    if (!isValidThemeName(name))
        return setError(error, Error(QStringLiteral("ThemeSavingErrorDomain"), 1,
                                     QCoreApplication::translate("ThemeSaving", "\u201c%1\u201d cannot name a theme file.")
                                         .arg(name)));
    GraphDocument document;
    document.setFileType(DocumentTypeNames::Theme);
    if (!document.readFromURL(templatePath, DocumentTypeNames::Theme, error))
        return false;
    VTPortfolio *portfolio = document.portfolio();
    std::vector<VTModel *> templateCanvases;
    for (const VTModelPtr &canvas : portfolio->models())
        templateCanvases.push_back(canvas.get());
    VTModel *copy = portfolio->duplicateModel(theme, 0, false);
    if (!copy)
        return setError(error, Error(QStringLiteral("ThemeSavingErrorDomain"), 2,
                                     QCoreApplication::translate("ThemeSaving", "The theme could not be copied.")));
    copy->setSheetTitle(name);
    portfolio->deleteModels(templateCanvases, {});
    // A theme file is a native document: it is written in the native format, as a copy.
    return document.writeSafelyToURL(themeFilePath(name, folder), QString(), SaveOperation::SaveTo, error);
}

} // namespace ThemeSaving
