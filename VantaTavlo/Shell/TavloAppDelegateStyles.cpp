// The application delegate's themes, styles document and single-stencil windows.
#include "TavloAppDelegate.h"

#include "ConnectedFolderRegistry.h"
#include "ThemeScan.h"

#include "Documents/ResourceFolders.h"
#include "Documents/VTDocumentController.h"
#include "Documents/VTStylesDocument.h"
#include "Stencils/StencilWindow.h"
#include "Window/PaletteSidebars.h"
#include "Window/PaletteWindowOpening.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Palettes/Palette.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Styles/StylesManager.h>
#include <TavloShapes/Themes/ThemeManager.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace {

std::unique_ptr<GraphDocument> openThemeDocument(const QString &path)
{
    Error error;
    return GraphDocument::themelessDocumentWithContentsOfURL(path, ThemeManager::TavloThemeUTType, &error);
}

} // namespace

bool isHiddenInside(const QString &folder, const QString &path)
{
    for (const QString &part : QDir(folder).relativeFilePath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char('.')))
            return true;
    }
    return false;
}

CustomThemeScan scanCustomThemes(const QStringList &folders, const QString &themesURL)
{
    CustomThemeScan scan;
    for (const QString &folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        QStringList found;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isHiddenInside(folder, path))
                continue;
            if (VFUTIForFileURLPreferringNative(path) == ThemeManager::TavloThemeUTType)
                found << QDir::cleanPath(path);
        }
        // The enumeration order of the file system is not stable: files are taken by path.
        found.sort();
        for (const QString &path : std::as_const(found)) {
            if (std::unique_ptr<GraphDocument> document = openThemeDocument(path)) {
                scan.folderDocuments.push_back(std::move(document));
                scan.paths << path;
            }
        }
    }

    if (themesURL.isEmpty())
        return scan;
    QString userPath = themesURL;
    if (QFileInfo::exists(userPath))
        scan.userDocument = openThemeDocument(userPath);
    if (!scan.userDocument) {
        const QFileInfo info(themesURL);
        userPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".tavlo"));
        if (userPath != themesURL && QFileInfo::exists(userPath))
            scan.userDocument = openThemeDocument(userPath);
    }
    if (scan.userDocument)
        scan.paths << userPath;
    return scan;
}

// Themes ---------------------------------------------------------------------------------------------

void TavloAppDelegate::loadThemes()
{
    const QString builtIn = ThemeManager::builtInThemesPath();
    if (QFileInfo::exists(builtIn)) {
        Error error;
        if (!ThemeManager::shared().configureWithBuiltInThemesFrom(builtIn, &error))
            qCWarning(lcShell).noquote() << "The built-in themes could not be read:" << error.toString();
    }
    QTimer::singleShot(0, this, [this] { loadCustomThemes(); });
}

int TavloAppDelegate::loadCustomThemes()
{
    ConnectedFolderRegistry *registry = ConnectedFolderRegistry::defaultRegistry();
    if (!registry)
        return 0;
    CustomThemeScan scan = scanCustomThemes(registry->folderURLs(ConnectedFolderUse::Themes), ThemeManager::themesURL());
    const int found = int(scan.paths.size());
    ThemeManager::shared().setCustomThemeDocuments(std::move(scan.folderDocuments), std::move(scan.userDocument));
    return found;
}

// The styles document ------------------------------------------------------------------------------------

QString TavloAppDelegate::stylesDocumentURL()
{
    return QDir(ResourceFolders::userRoot()).filePath(QStringLiteral("Styles/Styles.tavlo"));
}

void TavloAppDelegate::loadStyles()
{
    const QString path = stylesDocumentURL();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        createStylesDocument();
        return;
    }
    Error error;
    const QString type = m_documents.typeForContentsOfURL(path, &error);
    std::shared_ptr<VTStylesDocument> document =
        type.isEmpty() ? nullptr : VTStylesDocument::themelessDocumentWithContentsOfURL(path, type, &error);
    if (!document) {
        // A file that cannot be read now (a newer format, a partial copy) is kept beside the
        // new one rather than overwritten, and the user is told where it went.
        const QFileInfo info(path);
        const QString kept = info.dir().filePath(
            QStringLiteral("%1 (unreadable %2).%3")
                .arg(info.completeBaseName(), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hhmmss")),
                     info.suffix()));
        if (QFile::rename(path, kept)) {
            qCWarning(lcShell).noquote() << "The styles document could not be read and was kept as" << kept
                                         << error.toString();
            present(Error(error.domain(), error.code(),
                          tr("Your saved styles could not be read. A new styles document was made; the old "
                             "one was kept as \"%1\".")
                              .arg(QFileInfo(kept).fileName()),
                          error.localizedDescription()));
        } else {
            qCWarning(lcShell).noquote() << "The styles document could not be read and is kept:" << error.toString();
            return; // never replace what could not be moved aside
        }
        createStylesDocument();
        return;
    }
    adoptStylesDocument(document);
}

void TavloAppDelegate::adoptStylesDocument(const std::shared_ptr<VTStylesDocument> &document)
{
    if (m_stylesDocument && m_stylesDocument != document)
        m_stylesDocument->unregisterAsFilePresenter();
    m_stylesDocument = document;
    m_stylesDocument->registerAsFilePresenter();
    StylesManager &styles = StylesManager::shared();
    // Another process changed the file: read it anew (a file that cannot be read keeps what is open).
    styles.setDocumentReloader([this](const GraphDocument &changed) -> std::shared_ptr<GraphDocument> {
        Error error;
        const QString path = changed.fileURL();
        const QString type = m_documents.typeForContentsOfURL(path, &error);
        std::shared_ptr<VTStylesDocument> reread =
            type.isEmpty() ? nullptr : VTStylesDocument::themelessDocumentWithContentsOfURL(path, type, &error);
        if (!reread) {
            qCWarning(lcShell).noquote() << "The changed styles document could not be read:" << error.toString();
            return nullptr;
        }
        m_stylesDocument->unregisterAsFilePresenter();
        m_stylesDocument = reread;
        m_stylesDocument->registerAsFilePresenter();
        return reread;
    });
    styles.adoptStylesDocument(document);
    if (m_stylesObserver < 0)
        m_stylesObserver = styles.addChangeObserver([this](const StylesManager &manager) {
            if (!manager.isReadingDocument())
                saveStylesDocument();
        });
}

void TavloAppDelegate::saveStylesDocument()
{
    if (!m_stylesDocument || m_stylesDocument->fileURL().isEmpty())
        return;
    StylesManager::shared().writeStylesToDocument();
    // Our own write is no change from outside.
    m_stylesDocument->unregisterAsFilePresenter();
    Error error;
    if (!m_stylesDocument->writeSafelyToURL(m_stylesDocument->fileURL(), m_stylesDocument->fileType(),
                                            SaveOperation::Save, &error))
        present(error);
    m_stylesDocument->registerAsFilePresenter();
}

void TavloAppDelegate::createStylesDocument()
{
    const QString path = stylesDocumentURL();
    if (path.isEmpty())
        return;
    const QString templatePath = fallbackTemplateURL();
    if (templatePath.isEmpty())
        return;
    Error error;
    std::shared_ptr<VTStylesDocument> document =
        VTStylesDocument::themelessDocumentWithContentsOfURL(templatePath, DocumentTypes::TavloPackage, &error);
    if (!document)
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    document->setFileURL({});
    document->setFileType(DocumentTypes::TavloPackage);
    document->setPreferredFileType(PreferredFileType::Package);
    StylesManager::shared().prepareStylesDocument(*document);
    if (document->writeSafelyToURL(path, DocumentTypes::TavloPackage, SaveOperation::SaveAs, &error)) {
        document->setFileURL(path);
        document->updateChangeCount(false);
    } else {
        // The styles stay usable for this session; the user learns that they are not kept.
        qCWarning(lcShell).noquote() << "The styles document could not be saved:" << error.toString();
        present(error);
    }
    adoptStylesDocument(document);
}

// Single stencils --------------------------------------------------------------------------------------------

void TavloAppDelegate::showIndividualStencil(const QString &stencilPath, const QPointF &)
{
    // The stencil opens as a palette of the front document window the way every palette opens
    // there: where that window or a floating palette window already holds it, it is shown again
    // rather than opened twice; otherwise it gets a floating palette window of its own (the one
    // it had before, when it was open earlier).
    if (TavloWindowController *front = m_hooks.frontWindowController ? m_hooks.frontWindowController() : nullptr) {
        if (front->paletteSidebars() && front->viewModel()) {
            PaletteWindowOpening::open(*front, Palette(QUrl::fromLocalFile(stencilPath), DisplayMode::full), false);
            return;
        }
    }
    // Without a document window the stencil opens in a stencil window.
    Error error;
    if (!StencilWindow::openWindow(stencilPath, &error))
        present(error);
}
