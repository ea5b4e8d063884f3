/*
 * Opens a theme file and carries out what the person chooses to do with it. importTheme reads the
 * file into a temporary document and asks only once a canvas is there; addToLibrary then writes
 * that canvas as a theme file, or startDocument copies its theme into a new document. install
 * hooks this into the document controller and is where a failure gets shown; the other methods
 * only hand errors back.
 */
#include "ThemeFilter.h"

#include "DocumentErrors.h"
#include "ResourceFolders.h"
#include "VTAbstractDocument.h"
#include "VTDocumentController.h"

#include "Shell/ConnectedFolderRegistry.h"
#include "Shell/TavloAppDelegate.h"
#include "Window/ThemeSaving.h"

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/UniqueName.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Themes/ThemeManager.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace {

QString tr(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("ThemeFilter", text, comment);
}

// Names just the file, not its whole path, in the message and puts the cause in `reason`.
Error themeError(const QString &path, const QString &reason)
{
    return Error(DocumentErrors::Domain, DocumentErrors::FileReadUnknown,
                 tr("\u201c%1\u201d could not be opened as a theme.").arg(QFileInfo(path).fileName()), reason);
}

} // namespace

ThemeFilter::ThemeFilter(TavloAppDelegate &delegate) : m_delegate(delegate) {}

ThemeFilter::Choice ThemeFilter::askWithAlert(QWidget *parent)
{
    QMessageBox alert(QMessageBox::Information, QStringLiteral("VantaTavlo"), tr("This is a custom theme.", "alert title"),
                      QMessageBox::NoButton, parent);
    alert.setInformativeText(
        tr("You can add it to your theme library or create a new document from it now.", "alert text"));
    QPushButton *import = alert.addButton(tr("Import Theme", "alert button title"), QMessageBox::AcceptRole);
    QPushButton *document = alert.addButton(tr("New Document", "alert button title"), QMessageBox::ActionRole);
    alert.addButton(QMessageBox::Cancel);
    alert.setDefaultButton(import);
    alert.exec();
    // Buttons are compared by identity; Cancel, Escape and closing the alert match neither and end
    // as Choice::cancel.
    if (alert.clickedButton() == import)
        return Choice::importTheme;
    if (alert.clickedButton() == document)
        return Choice::newDocument;
    return Choice::cancel;
}

bool ThemeFilter::importTheme(const QString &path, Error *error)
{
    GraphDocument theme;
    theme.setRequiresTheme(false);
    // Read into a local error, so that its text can become the reason of the theme error and
    // `error` may be null.
    Error readError;
    if (!theme.readFromURL(path, ThemeManager::TavloThemeUTType, &readError)) {
        if (error)
            *error = themeError(path, readError.localizedDescription());
        return false;
    }
    // A file can be readable and still hold no canvas. Both branches below take front() of the
    // models without asking again, so they depend on this check.
    if (!theme.portfolio() || theme.portfolio()->models().empty()) {
        if (error)
            *error = themeError(path, tr("The file holds no theme."));
        return false;
    }
    switch (m_question(QApplication::activeWindow())) {
    case Choice::importTheme:
        return addToLibrary(theme, error);
    case Choice::newDocument:
        return startDocument(theme, error);
    // Declining is no failure: returning false would make the installed hook present an empty
    // error.
    case Choice::cancel:
        return true;
    }
    return true;
}

bool ThemeFilter::addToLibrary(GraphDocument &theme, Error *error)
{
    VTModel &canvas = *theme.portfolio()->models().front();
    // The library is the folders connected for themes; without one, the user's own themes
    // folder is made and connected.
    ConnectedFolderRegistry *registry = ConnectedFolderRegistry::defaultRegistry();
    QStringList folders = ThemeSaving::libraryFolders(registry);
    if (folders.isEmpty())
        folders = {ThemeSaving::userThemesFolder()};
    // Only the first library folder is prepared and written to; the others matter just for the
    // name check below.
    if (!ThemeSaving::prepareFolder(folders.front(), registry, error))
        return false;
    // A name no file can take (a slash, "..") is replaced, never used as a path.
    QString name = canvas.sheetTitle();
    if (!ThemeSaving::isValidThemeName(name))
        name = tr("Imported Theme");
    // A theme of that name already in the library is kept: the import takes "Name 2", "Name 3"...
    name = uniqueName(name, [&folders](const QString &candidate) {
        return std::any_of(folders.begin(), folders.end(), [&candidate](const QString &folder) {
            return QFileInfo::exists(ThemeSaving::themeFilePath(candidate, folder));
        });
    });
    if (!ThemeSaving::writeThemeFile(canvas, name, folders.front(), TavloAppDelegate::fallbackTemplateURL(), error))
        return false;
    // The file must be on disk before the custom themes are loaded again, or the new one would be
    // missed.
    m_delegate.loadCustomThemes();
    return true;
}

bool ThemeFilter::startDocument(GraphDocument &theme, Error *error)
{
    VTDocumentController &documents = m_delegate.documentController();
    VTDocumentController::DocumentPtr document = documents.newDocumentFromTemplate(TavloAppDelegate::fallbackTemplateURL(), error);
    if (!document || !document->portfolio())
        return false;
    const VTModelPtr copy = theme.portfolio()->models().front()->themeCopy();
    // Checked before addDocument, so a theme that cannot be copied leaves no half-made document
    // with the controller.
    if (!copy) {
        if (error)
            *error = themeError(theme.fileURL(), tr("The theme cannot be copied."));
        return false;
    }
    // The theme belongs to the document's starting state, so it is set outside undo and the first
    // Undo cannot take it away.
    VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->setSharedTheme(copy); });
    documents.addDocument(document);
    // The hook is optional; without it the document is added but not shown, and the call still
    // succeeds.
    if (documents.hooks().showDocument)
        documents.hooks().showDocument(*document);
    return true;
}

void ThemeFilter::install(TavloAppDelegate &delegate)
{
    // The hook keeps a reference to the delegate, which must therefore live as long as the hook
    // can be called. Each file gets its own filter with the standard alert as its question.
    delegate.documentController().hooks().importTheme = [&delegate](const QString &path) {
        ThemeFilter filter(delegate);
        Error error;
        if (!filter.importTheme(path, &error))
            VTAbstractDocument::presentError(error, QApplication::activeWindow());
    };
}
