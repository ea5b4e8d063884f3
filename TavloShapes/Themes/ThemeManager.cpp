#include "ThemeManager.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

const QString ThemeManager::TavloThemeUTType = QStringLiteral("com.vantaworks.vantatavlo.theme");
const QString ThemeManager::builtInThemesFileName = QStringLiteral("Themes.ttheme");

namespace {

void readyThemes(GraphDocument &document, std::vector<VTModelPtr> &themes)
{
    for (const VTModelPtr &theme : document.portfolio()->models()) {
        theme->setIsTheme(true);
        theme->linkVariantsToBaseStyle();
        themes.push_back(theme);
    }
}

// Reads a theme document and readies its canvases as themes.
std::unique_ptr<GraphDocument> readThemes(const QString &path, std::vector<VTModelPtr> &themes, Error *error)
{
    std::unique_ptr<GraphDocument> document =
        GraphDocument::themelessDocumentWithContentsOfURL(path, ThemeManager::TavloThemeUTType, error);
    if (!document)
        return nullptr;
    themes.clear();
    readyThemes(*document, themes);
    return document;
}

} // namespace

ThemeManager::ThemeManager() = default;
ThemeManager::~ThemeManager() = default;

ThemeManager &ThemeManager::shared()
{
    static ThemeManager manager;
    return manager;
}

bool ThemeManager::configureWithBuiltInThemesFrom(const QString &path, Error *error)
{
    std::vector<VTModelPtr> themes;
    std::unique_ptr<GraphDocument> document = readThemes(path, themes, error);
    if (!document)
        return false;
    m_builtInThemes = std::move(themes);
    m_builtInDocument = std::move(document);
    return true;
}

bool ThemeManager::loadCustomThemes(const QString &path, Error *error)
{
    if (!QFileInfo::exists(path)) {
        m_customThemes.clear();
        m_customDocument.reset();
        return true;
    }
    std::vector<VTModelPtr> themes;
    std::unique_ptr<GraphDocument> document = readThemes(path, themes, error);
    if (!document)
        return false;
    m_customThemes = std::move(themes);
    m_customDocument = std::move(document);
    return true;
}

void ThemeManager::setCustomThemeDocuments(std::vector<std::unique_ptr<GraphDocument>> folderDocuments,
                                            std::unique_ptr<GraphDocument> userDocument)
{
    std::vector<VTModelPtr> themes;
    for (const std::unique_ptr<GraphDocument> &document : folderDocuments) {
        if (document)
            readyThemes(*document, themes);
    }
    if (userDocument)
        readyThemes(*userDocument, themes);
    m_customThemes = std::move(themes);
    m_customDocument = std::move(userDocument);
    m_otherCustomDocuments = std::move(folderDocuments);
}

VTModelPtr ThemeManager::defaultTheme() const
{
    if (!m_builtInThemes.empty())
        return m_builtInThemes.front();
    return m_customThemes.empty() ? nullptr : m_customThemes.front();
}

VTModelPtr ThemeManager::themeNamed(const QString &title) const
{
    for (const std::vector<VTModelPtr> *list : {&m_builtInThemes, &m_customThemes})
        for (const VTModelPtr &theme : *list)
            if (theme->sheetTitle() == title)
                return theme;
    return nullptr;
}

QString ThemeManager::themesURL()
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString current = folder.filePath(QStringLiteral("Themes.ttheme"));
    const QString older = folder.filePath(QStringLiteral("Themes.tavlo"));
    if (!QFileInfo::exists(current) && QFileInfo::exists(older))
        return older;
    return current;
}

QString ThemeManager::builtInThemesPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../share/vantatavlo/themes/") + builtInThemesFileName);
}
