/*
 * Owns the application's open documents and carries them through opening, creating, saving,
 * autosaving, recovery and closing. An open request resolves the path to a type, then the file
 * goes to an import filter, the drawing document's own reader or an installer hook. Finished
 * documents pass through addDocument, which puts them in m_documents, and finishOpen, which
 * records the activation and shows the window. The topmost document is worked out from both lists,
 * and topmostDocumentChanged fires only when it really changes. Windows, error dialogs and the
 * template chooser are reached through m_hooks, whose entries may be unset, so the controller also
 * works without a user interface.
 */
#include "VTDocumentController.h"

#include "CanvasAdditions.h"

#include "DocumentErrors.h"
#include "DocumentTrash.h"
#include "DocumentTypeNames.h"
#include "ImportFilterRegistry.h"
#include "ImportProgressIndicator.h"
#include "ResourceFolders.h"
#include "VTTavloDocument.h"

#include "Shell/TemplateFolders.h"
#include "Stencils/Actions/StencilFileActions.h"

#include <TavloUI/Templates/TemplateSource.h>

#include <TavloUI/Inspectors/Themes/StyleTypeIdentifiers.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Themes/DocumentThemes.h>
#include <TavloShapes/Themes/ThemeManager.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtCore/QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDocuments, "vantatavlo.documents", QtWarningMsg)

namespace {

QString tr(const char *text)
{
    // The context is spelled out because a free function has no class of its own; it has to match
    // the class name so that these strings share the translations of the member functions.
    return QCoreApplication::translate("VTDocumentController", text);
}

bool conformsTo(const QString &type, const QString &parent)
{
    return VFTypeRegistry::shared().conformsTo(type, parent);
}

/// The rewritten message of a file that failed to open, keeping the first error's domain and code.
Error openFailure(const QString &path, const Error &cause)
{
    // cleanPath drops a trailing slash first, because fileName() of "Plans/Office/" is empty while
    // that of "Plans/Office" is "Office". The reason falls back to the cause's description, so the
    // user still sees some explanation when the cause gives no failure reason.
    Error error(cause.domain(), cause.code(),
                tr("The document \"%1\" could not be opened. If this document was created by a newer version of "
                   "VantaTavlo, it may use a format that this version of VantaTavlo does not understand.")
                    .arg(QFileInfo(QDir::cleanPath(path)).fileName()),
                cause.localizedFailureReason().isEmpty() ? cause.localizedDescription()
                                                         : cause.localizedFailureReason());
    // The original error stays attached, since the new message replaces its text.
    error.setUnderlyingError(cause);
    return error;
}

/// A device, a pipe or a socket: nothing to read a document from.
Error notADocument(const QString &path)
{
    return Error(DocumentErrors::Domain, DocumentErrors::FileReadUnknown,
                 tr("\"%1\" is not a document.").arg(QFileInfo(path).fileName()));
}

// Brings a fresh or template-based document to the state every new document starts from: at least
// one canvas, new creation info and an automatic file type preference. The creators call it after
// reading, so that these values replace the ones read from a template.
void prepareNewDocument(GraphDocument &document)
{
    // Done without undo, or the first Undo in a new document could take away its only canvas.
    VFWithoutUndo(document.undoManager(), [&] {
        if (document.portfolio()->models().empty())
            document.portfolio()->addModel();
        document.setDefaultCreationInfo();
        document.setPreferredFileType(PreferredFileType::Automatic);
    });
}

} // namespace

VTDocumentController &VTDocumentController::shared()
{
    // The controller is allocated once and never deleted, so it stays usable while other static
    // objects are destroyed at exit.
    static VTDocumentController *controller = new VTDocumentController;
    return *controller;
}

VTDocumentController::VTDocumentController(QObject *parent) : QObject(parent)
{
    // Import filters that make a new document make a drawing document.
    VTImportFilter::setDocumentFactory([](Error *) { return std::make_shared<VTTavloDocument>(); });
    // Their settings panels preview templates with the canvas image.
    VTImportFilter::setCanvasImager(&CanvasAdditions::generateImageWithSides);
    // The template folders of New, the picker and the import filters.
    TemplateFolders::install();
    // Long import steps show their progress, with Cancel.
    ImportProgressIndicator::install();
    // AutosaveInterval counts seconds and QTimer takes milliseconds. The timer is only prepared
    // here; nothing is autosaved on a schedule until setAutosaveEnabled(true).
    m_autosaveTimer.setInterval(AutosaveInterval * 1000);
    connect(&m_autosaveTimer, &QTimer::timeout, this, &VTDocumentController::autosaveAllDocuments);
}

VTDocumentController::~VTDocumentController() = default;

const ImportFilterRegistry &VTDocumentController::importFilterRegistry() const
{
    // A registry set on this controller takes precedence over the shared one. makeDrawingDocument
    // passes the same choice to each document, so that controller and documents look up filters in
    // one place.
    return m_filters ? *m_filters : ImportFilterRegistry::shared();
}

void VTDocumentController::setAutosaveFolder(const QString &folder)
{
    // This replaces the whole autosaver and not just its folder, so whatever the old one tracked
    // for open documents is not carried over.
    m_autosaver = DocumentAutosaver(folder);
}

void VTDocumentController::setAutosaveEnabled(bool enabled)
{
    // Enabling while the timer already runs restarts the interval from zero.
    if (enabled)
        m_autosaveTimer.start();
    else
        m_autosaveTimer.stop();
}

void VTDocumentController::present(const Error &error) const
{
    // The error is logged in every case; a dialog appears only when a hook is set and the user did
    // not cancel the operation themselves.
    error.log(QStringLiteral("Document error"));
    if (m_hooks.presentError && !DocumentErrors::isUserCancellation(error))
        m_hooks.presentError(error);
}

VTDocumentController::DocumentPtr VTDocumentController::makeDrawingDocument() const
{
    auto document = std::make_shared<VTTavloDocument>();
    document->setImportFilterRegistry(&importFilterRegistry());
    return document;
}

// Opening ------------------------------------------------------------------------------------------

QString VTDocumentController::typeForContentsOfURL(const QString &path, Error *error) const
{
    // An empty result means failure, with the reason in error. A missing path is not caught by the
    // check for special files below; it goes on to the type lookup, which reports on it. Folders
    // pass as well, which is why the caller has to refuse a volume root itself.
    if (path.isEmpty()) {
        setError(error, Error(DocumentErrors::Domain, DocumentErrors::FileReadNoSuchFile, tr("No file was given.")));
        return {};
    }
    // A device, a pipe or a socket is never read as a document (it may never end).
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        setError(error, notADocument(path));
        return {};
    }
    return VFUTIForFileURLPreferringNative(path, error);
}

VTDocumentController::DocumentPtr VTDocumentController::documentForURL(const QString &path) const
{
    // Both sides are made absolute, so a relative path finds a document that was opened by its
    // full one.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const DocumentPtr &document : m_documents) {
        // Untitled documents have no file URL and never match.
        if (!document->fileURL().isEmpty() && QFileInfo(document->fileURL()).absoluteFilePath() == wanted)
            return document;
    }
    return nullptr;
}

// Reads the file without registering or showing the document; openDocumentWithContentsOfURL does
// that afterwards. Native types go straight to the document's reader. Other types try an import
// filter first and reach that reader only when the lookup yields neither a filter nor a problem.
VTDocumentController::DocumentPtr VTDocumentController::makeDocumentWithContentsOfURL(const QString &path,
                                                                                      const QString &type,
                                                                                      Error *error)
{
    if (!DocumentTypes::isNativeType(type)) {
        Error problem;
        // Once a filter is found its outcome is final: if it makes nothing, null is returned with
        // the error the filter set, and no other reader is tried.
        if (auto filter = importFilterRegistry().importFilterForType(type, path, &problem)) {
            std::shared_ptr<GraphDocument> made =
                filter->filter()->makeDocumentFromLocation(QUrl::fromLocalFile(path), true, error);
            auto document = std::dynamic_pointer_cast<VTAbstractDocument>(made);
            // Only a document of the wrong class needs an error made here. When made is null, the
            // filter's own error must not be overwritten.
            if (made && !document) {
                setError(error, Error(DocumentErrors::Domain, DocumentErrors::FileReadUnknown,
                                      tr("The import filter made no drawing document.")));
                return nullptr;
            }
            if (document) {
                filter->reportWarningsTo(document.get());
                noteNewRecentDocumentURL(path);
            }
            return document;
        }
        // A lookup that failed for a stated reason ends the attempt, so that the reason reaches
        // the user and is not replaced by a later read error.
        if (!problem.isNull()) {
            setError(error, problem);
            return nullptr;
        }
    }
    DocumentPtr document = makeDrawingDocument();
    if (!document->readFromURL(path, type, error))
        return nullptr;
    // A stencil opened as a document is meant for editing. The read-only flag has to be cleared
    // because saveDocument refuses read-only documents.
    if (DocumentTypes::isStencilType(type)) {
        document->setShouldEditPalette(true);
        document->setReadOnly(false);
    }
    return document;
}

// Runs synchronously and calls completion exactly once on each path, before returning;
// openDocument depends on both. The results are a document with no error, no document with an
// error, or neither when the file was handed to an installer hook. An already open file yields its
// existing document with alreadyOpen set.
void VTDocumentController::openDocumentWithContentsOfURL(const QUrl &url, bool display,
                                                         const OpenCompletion &completion)
{
    auto complete = [&](const DocumentPtr &document, bool alreadyOpen, const Error &error) {
        if (completion)
            completion(document, alreadyOpen, error);
    };
    if (!url.isLocalFile()) {
        complete(nullptr, false, Error(DocumentErrors::Domain, DocumentErrors::NotAFileURL,
                                       tr("Only local files can be opened: %1").arg(url.toDisplayString())));
        return;
    }
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    // Guards against a second request for the same file arriving while the first is still being
    // read, for instance from events handled during a long import. Without it the file could end
    // up open twice, as documentForURL does not find a document before it is added.
    if (m_openingURLs.contains(path)) {
        complete(nullptr, false, Error(DocumentErrors::Domain, DocumentErrors::UserCancelled,
                                       tr("The document is being opened already.")));
        return;
    }
    // One file has one document, so a repeated request only activates it again and, if asked,
    // shows it.
    if (DocumentPtr open = documentForURL(path)) {
        finishOpen(open, display);
        complete(open, true, Error());
        return;
    }

    Error error;
    const QString type = typeForContentsOfURL(path, &error);
    if (type.isEmpty()) {
        complete(nullptr, false, error);
        return;
    }
    const QFileInfo info(path);
    // A root is a folder and so passes the type lookup; it has to be stopped before any reader
    // gets it.
    if (info.isRoot()) {
        complete(nullptr, false, Error(DocumentErrors::Domain, DocumentErrors::FileReadUnknown,
                                       tr("A volume cannot be opened as a document.")));
        return;
    }
    // Files that are no documents go to their importers; the request still completes.
    struct Route
    {
        QString type;
        // Points at the hook itself, so that an unset hook can be told apart from a set one when
        // the route is taken.
        const std::function<void(const QString &)> *handler;
        QString kind;
    };
    const Route routes[] = {
        {DocumentTypeNames::ShortcutSet, &m_hooks.importShortcuts, tr("a set of keyboard shortcuts")},
        {UTType::theme().identifier, &m_hooks.importTheme, tr("a theme")},
        {DocumentTypeNames::AutomationPlugin, &m_hooks.installAutomationPlugin, tr("an automation plug-in")},
    };
    // The first route whose type the file conforms to decides, and the loop returns there, so such
    // a file never reaches the document readers below.
    for (const Route &route : routes) {
        if (!conformsTo(type, route.type))
            continue;
        // The null document with a null error tells the caller that the request was handled
        // although nothing opened.
        if (*route.handler) {
            (*route.handler)(path);
            complete(nullptr, false, Error());
        } else {
            // Nothing here installs this kind of file yet: say so rather than do nothing.
            complete(nullptr, false, Error(DocumentErrors::Domain, DocumentErrors::NotInstallable,
                                           tr("\u201c%1\u201d is %2.").arg(info.fileName(), route.kind),
                                           tr("This version of VantaTavlo cannot install it.")));
        }
        return;
    }

    m_openingURLs.append(path);
    DocumentPtr document = makeDocumentWithContentsOfURL(path, type, &error);
    // Removed before the result is checked, so that a file that failed to open can be tried again.
    m_openingURLs.removeAll(path);
    if (!document) {
        qCWarning(lcDocuments).noquote() << "Error opening" << url.toString() << error.toString();
        // The log line above has the raw error; the caller gets the friendlier message, with the
        // raw error underneath.
        complete(nullptr, false, openFailure(path, error));
        return;
    }
    // Added before finishOpen, because topmostDocument passes over activated documents that are
    // not in m_documents.
    addDocument(document);
    noteNewRecentDocumentURL(path);
    finishOpen(document, display);
    // Resource documents become editable only when opened for display. The offer to move one is
    // made only if it lies outside the known resource folders, and after its window has been
    // shown.
    if (display && (document->isPalette() || document->isTemplate() || document->isDiagramStyle())) {
        document->setShouldEditPalette(true);
        if (!ResourceFolders::isResourceInKnownResourceLocation(path) && m_hooks.offerMoveToResourceFolder)
            m_hooks.offerMoveToResourceFolder(*document);
    }
    complete(document, false, Error());
}

// The activation is recorded even when display is false, so a document opened in the background
// still becomes the topmost one.
void VTDocumentController::finishOpen(const DocumentPtr &document, bool display)
{
    noteDocumentActivated(document);
    if (display && m_hooks.showDocument)
        m_hooks.showDocument(*document);
}

VTDocumentController::DocumentPtr VTDocumentController::openDocument(const QString &path, bool display, Error *error)
{
    // The callback captures these locals by reference, which works only because it runs before
    // openDocumentWithContentsOfURL returns. On success error is left untouched, and a null result
    // without an error means that a hook took the file.
    DocumentPtr result;
    openDocumentWithContentsOfURL(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), display,
                                  [&](const DocumentPtr &document, bool, const Error &problem) {
                                      result = document;
                                      if (!problem.isNull())
                                          setError(error, problem);
                                  });
    return result;
}

// New documents --------------------------------------------------------------------------------------

VTDocumentController::DocumentPtr VTDocumentController::makeUntitledDocumentOfType(const QString &type, Error *error)
{
    // The native format name and an empty type both mean the standard document type, so "" becomes
    // DocumentTypes::Tavlo while a stencil type stays as given.
    const QString identifier = type == DocumentTypeNames::NativeFormatName || type.isEmpty() ? DocumentTypes::Tavlo : type;
    DocumentPtr document = makeDrawingDocument();
    const QString templatePath = TemplateSource::defaultDocumentTemplateURL();
    // The default template applies only to native document types; others start empty.
    if (!templatePath.isEmpty() && DocumentTypes::isNativeDocumentType(identifier)) {
        Error problem;
        if (!document->readFromURL(templatePath, identifier, &problem)) {
            // Creation fails only when the unreadable template is the built-in one and its file is
            // missing; the chooser is then offered instead. Any other unreadable template, such as
            // a damaged one chosen by the user, costs only a warning.
            if (!QFileInfo::exists(templatePath) && templatePath == TemplateSource::builtInDefaultTemplate()) {
                if (m_hooks.showTemplateChooser)
                    m_hooks.showTemplateChooser();
                setError(error, problem);
                return nullptr;
            }
            // The document is still made, but the user learns that the template was not used.
            qCWarning(lcDocuments).noquote() << "The default template could not be read:" << problem.toString();
            if (auto *drawing = dynamic_cast<VTTavloDocument *>(document.get()))
                drawing->possiblyCreateLoadWarning({Error(problem.domain(), problem.code(),
                                                          tr("The default template could not be read."),
                                                          problem.localizedDescription())});
        }
        // Clearing the file link keeps a later save from overwriting the template: saveDocument
        // refuses a document without a file and asks for a place.
        document->setFileURL({});
    }
    document->setFileType(identifier);
    prepareNewDocument(*document);
    return document;
}

VTDocumentController::DocumentPtr VTDocumentController::newDocumentFromTemplate(const QString &templatePath,
                                                                                Error *error)
{
    // An empty path still goes through the default template, if there is one, as
    // makeUntitledDocumentOfType reads it.
    if (templatePath.isEmpty()) {
        DocumentPtr document = makeUntitledDocumentOfType(DocumentTypes::Tavlo, error);
        if (document)
            addNewDocument(document);
        return document;
    }
    Error problem;
    DocumentPtr document = readTemplate(templatePath, &problem);
    if (!document) {
        // A template that no longer exists falls back to a new document through the empty-path
        // branch, so this recursion goes one level deep. A template that exists but cannot be read
        // is an error.
        if (!QFileInfo::exists(templatePath)) {
            qCWarning(lcDocuments).noquote() << "Unable to load template from" << templatePath;
            return newDocumentFromTemplate({}, error);
        }
        // The error is shown here and also returned, so a caller that presents it again would show
        // it twice.
        present(problem);
        setError(error, problem);
        return nullptr;
    }
    addNewDocument(document);
    takeTemplateDefaults(*document, templatePath);
    return document;
}

// Like newDocumentFromTemplate, but the document is not added to m_documents or shown, nothing is
// presented, and a missing template is an error with no fallback.
VTDocumentController::DocumentPtr VTDocumentController::makeDocumentFromTemplate(const QString &templatePath,
                                                                                 Error *error)
{
    if (templatePath.isEmpty())
        return makeUntitledDocumentOfType(DocumentTypes::Tavlo, error);
    DocumentPtr document = readTemplate(templatePath, error);
    if (document)
        takeTemplateDefaults(*document, templatePath);
    return document;
}

void VTDocumentController::addNewDocument(const DocumentPtr &document)
{
    addDocument(document);
    finishOpen(document, true);
}

VTDocumentController::DocumentPtr VTDocumentController::readTemplate(const QString &templatePath, Error *error) const
{
    DocumentPtr document = makeDrawingDocument();
    // The content is read as a standard document whatever the template's type is. The real type is
    // looked up separately below, to see whether the template is a stencil.
    if (!document->readFromURL(templatePath, DocumentTypes::Tavlo, error))
        return nullptr;
    const QString templateType = VFUTIForFileURLPreferringNative(templatePath);
    // The new document must not stay tied to the template's file, or saving it would write over
    // the template.
    document->setFileURL({});
    document->setFileType(DocumentTypes::Tavlo);
    prepareNewDocument(*document);
    PlistDictionary windowInfo = document->windowInfo();
    // Only a template that stores a window frame gets the flag. The dictionary is a local copy, so
    // it has to be set back to take effect.
    if (windowInfo.contains(QStringLiteral("Frame"))) {
        windowInfo.insert(QStringLiteral("CascadeFrame"), true);
        document->setWindowInfo(windowInfo);
    }
    if (DocumentTypes::isStencilType(templateType)) {
        document->setShouldEditPalette(true);
        document->setReadOnly(false);
    }
    return document;
}

void VTDocumentController::takeTemplateDefaults(VTAbstractDocument &document, const QString &templatePath) const
{
    const QString templateType = VFUTIForFileURLPreferringNative(templatePath);
    // These defaults are part of creating the document and must not show up as steps the user can
    // undo.
    VFWithoutUndo(document.undoManager(), [&] {
        // A document template's canvases without a theme take the default one, as one copy of
        // the theme list's (edits stay in this document).
        if (DocumentTypes::isNativeType(templateType)) {
            // If no theme could be taken in, the canvases stay as they are. Canvases that already
            // have a theme keep it.
            if (const VTModelPtr theme = DocumentThemes::takeIn(document.portfolio(),
                                                                ThemeManager::shared().defaultTheme()))
                for (const VTModelPtr &canvas : document.portfolio()->models())
                    if (canvas && !canvas->theme())
                        canvas->setTheme(theme);
        }
        // The new document exports as a document, whatever the template exported as.
        VTExportSettings settings = document.exportSettings();
        settings.fileFormat = TavloFileExtension::Document;
        document.setExportSettings(settings);
    });
}

// Tries the preferred template, then the chooser, then a plain document. Null with no error set
// means that the chooser was shown and the document will come from the user's choice.
VTDocumentController::DocumentPtr VTDocumentController::newDocument(Error *error)
{
    if (TemplateSource::useDocumentTemplate()) {
        const QString templatePath = TemplateSource::defaultDocumentTemplateURL();
        if (!templatePath.isEmpty())
            return newDocumentFromTemplate(templatePath, error);
    }
    if (m_hooks.showTemplateChooser) {
        m_hooks.showTemplateChooser();
        return nullptr;
    }
    // Without a chooser (headless) the new document is a plain one.
    return newDocumentFromTemplate({}, error);
}

// Opens the stencil's content as a new untitled stencil, leaving the source file alone. An empty
// path gives an empty stencil; a failed read returns before anything is registered.
VTDocumentController::DocumentPtr VTDocumentController::copyAndEditPalette(const QString &stencilPath, Error *error)
{
    DocumentPtr document = makeDrawingDocument();
    if (!stencilPath.isEmpty()) {
        const QString type = VFUTIForFileURLPreferringNative(stencilPath, error);
        if (type.isEmpty() || !document->readFromURL(stencilPath, type, error))
            return nullptr;
    }
    document->setFileURL({});
    document->setFileType(DocumentTypes::Stencil);
    document->setShouldEditPalette(true);
    document->setReadOnly(false);
    prepareNewDocument(*document);
    addDocument(document);
    finishOpen(document, true);
    return document;
}

VTDocumentController::DocumentPtr VTDocumentController::newPalette(Error *error)
{
    return copyAndEditPalette(StencilFileActions::stencilTemplatePath(), error);
}

VTDocumentController::DocumentPtr VTDocumentController::newTemplate(Error *)
{
    return newResourceDocument(QStringLiteral("NewTemplate.ttemplate"), DocumentTypes::Template);
}

VTDocumentController::DocumentPtr VTDocumentController::newDiagramStyle(Error *)
{
    return newResourceDocument(QStringLiteral("DiagramStyleTemplate.ttemplate"), DocumentTypes::DiagramStyle);
}

// Never returns null, which is why newTemplate and newDiagramStyle ignore their error argument.
// Without a usable source the result is an empty document of the requested type.
VTDocumentController::DocumentPtr VTDocumentController::newResourceDocument(const QString &sourceName,
                                                                            const QString &type)
{
    DocumentPtr document = makeDrawingDocument();
    // The first installed folder that has the file wins; later folders are not consulted, even if
    // that file cannot be read.
    for (const QString &folder : ResourceFolders::installedFolders(ResourceFolders::ApplicationTemplatesName)) {
        const QString source = QDir(folder).filePath(sourceName);
        if (QFileInfo::exists(source)) {
            document->readFromURL(source, DocumentTypes::Template, nullptr); // a bad one leaves an empty document
            break;
        }
    }
    document->setFileURL({});
    document->setFileType(type);
    prepareNewDocument(*document);
    addDocument(document);
    finishOpen(document, true);
    return document;
}

// Documents ----------------------------------------------------------------------------------------------

void VTDocumentController::addDocument(const DocumentPtr &document)
{
    // Adding a document twice has no effect, so each appears once in the list.
    if (document && std::find(m_documents.begin(), m_documents.end(), document) == m_documents.end())
        m_documents.push_back(document);
    noteTopmostDocument();
}

// Closes without asking about unsaved changes and discards the autosave, so any question to the
// user has to come first.
void VTDocumentController::closeDocument(const DocumentPtr &document)
{
    if (!document)
        return;
    m_autosaver.discard(*document);
    // Removed before the hook runs, so that a handler asking for the topmost document is not given
    // the one being closed.
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
    if (m_hooks.documentClosed)
        m_hooks.documentClosed(*document);
    noteTopmostDocument();
}

void VTDocumentController::closeAllDocuments()
{
    // closeDocument erases from m_documents, so the loop needs its own copy, which also keeps each
    // document alive while it is being closed.
    const std::vector<DocumentPtr> documents = m_documents;
    for (const DocumentPtr &document : documents)
        closeDocument(document);
}

VTDocumentController::DocumentPtr VTDocumentController::topmostDocument() const
{
    // The most recently activated document is at the end, hence the reverse walk. An entry counts
    // only while its document is alive and still open; after closing B in the order A, B the
    // answer is A.
    for (auto it = m_activationOrder.rbegin(); it != m_activationOrder.rend(); ++it) {
        DocumentPtr document = it->lock();
        if (document && std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end())
            return document;
    }
    // With no usable activation the last added document stands in.
    return m_documents.empty() ? nullptr : m_documents.back();
}

void VTDocumentController::noteDocumentActivated(const DocumentPtr &document)
{
    // Moves the document to the end of the order, so it appears once, and drops entries of
    // destroyed documents on the way. Activating A in the order A, B gives B, A.
    m_activationOrder.erase(std::remove_if(m_activationOrder.begin(), m_activationOrder.end(),
                                           [&](const std::weak_ptr<VTAbstractDocument> &entry) {
                                               DocumentPtr live = entry.lock();
                                               return !live || live == document;
                                           }),
                            m_activationOrder.end());
    m_activationOrder.push_back(document);
    noteTopmostDocument();
}

void VTDocumentController::noteTopmostDocument()
{
    const DocumentPtr topmost = topmostDocument();
    // Compared by owner, so that a document gone since is not mistaken for a new one at its address.
    const std::weak_ptr<VTAbstractDocument> now = topmost;
    // Neither ordering before the other means the same owner, or both empty, so nothing has
    // changed. Closing the last document still signals, because an expired pointer keeps its owner
    // and differs from an empty one.
    if (!now.owner_before(m_toldTopmost) && !m_toldTopmost.owner_before(now))
        return;
    // Stored before the signal, so that a slot that leads back here compares with the new document
    // and does not signal it again.
    m_toldTopmost = now;
    emit topmostDocumentChanged();
}

// Saving --------------------------------------------------------------------------------------------------

bool VTDocumentController::saveDocument(VTAbstractDocument &document, Error *error)
{
    if (document.fileURL().isEmpty())
        return setError(error, Error(DocumentErrors::Domain, DocumentErrors::FileReadNoSuchFile,
                                     tr("The document has no file yet; choose where to save it.")));
    if (document.readOnly())
        return setError(error, Error(DocumentErrors::Domain, DocumentErrors::UserCancelled,
                                     tr("The document \"%1\" is read-only.").arg(document.displayName())));
    if (!document.writeSafelyToURL(document.fileURL(), document.fileType(), SaveOperation::Save, error))
        return false;
    // Discarded only after the write succeeded; a failed save leaves the autosave available for
    // recovery.
    m_autosaver.discard(document);
    // The windows show the saved file's name and icon.
    document.synchronizeWindowTitlesWithDocumentName();
    return true;
}

bool VTDocumentController::saveDocumentAs(VTAbstractDocument &document, const QString &path, const QString &type,
                                          Error *error)
{
    // On failure the autosave, the recent list and the window titles stay untouched.
    if (!document.writeSafelyToURL(path, type, SaveOperation::SaveAs, error))
        return false;
    m_autosaver.discard(document);
    noteNewRecentDocumentURL(path);
    document.synchronizeWindowTitlesWithDocumentName();
    return true;
}

bool VTDocumentController::saveDocumentTo(VTAbstractDocument &document, const QString &path, const QString &type,
                                          Error *error)
{
    // Writes a copy elsewhere. The document's own changes are still unsaved in its file, so the
    // autosave is kept and the recent list is not changed.
    return document.writeSafelyToURL(path, type, SaveOperation::SaveTo, error);
}

bool VTDocumentController::revertDocumentToSaved(VTAbstractDocument &document, Error *error)
{
    if (document.fileURL().isEmpty())
        return setError(error, Error(DocumentErrors::Domain, DocumentErrors::FileReadNoSuchFile,
                                     tr("The document has never been saved.")));
    if (!document.revertToContentsOfURL(document.fileURL(), document.fileType(), error))
        return false;
    // The autosave holds the changes just given up, so it goes once the revert has succeeded.
    m_autosaver.discard(document);
    return true;
}

bool VTDocumentController::changeDocumentFormat(VTAbstractDocument &document, int format, Error *error)
{
    // A format outside 0 to 4 is ignored and counts as success.
    if (format < 0 || format > 4)
        return true;
    // The file as it was stays within reach: its copy goes to the Trash first.
    if (!document.fileURL().isEmpty() && !DocumentTrash::copyToTrash(document.fileURL(), error))
        return false;
    // Reached only when the old file has been copied or there was none. The file itself is not
    // written here; the new format takes effect with the next save.
    VFWithoutUndo(document.undoManager(), [&] { document.setDocumentFormat(format); });
    return true;
}

// Computes a format menu item from the document's format and the item's tag. For a document of
// format 1, item 1 is visible, enabled and checked, items 3 and 4 are visible and enabled but
// unchecked, and items 0 and 2 are hidden.
VTDocumentController::FormatItemState VTDocumentController::formatItemState(std::optional<int> format, int tag)
{
    FormatItemState state;
    const bool current = tag >= 3 && tag <= 4;
    // With no document, items 3 and 4 stay visible, and the other fields keep their defaults.
    if (!format || tag < 0 || tag > 4) {
        state.visible = current;
        return state;
    }
    const bool chosen = *format == tag;
    // The older formats show only while a document still has one of them.
    state.visible = current || chosen;
    state.checked = chosen;
    state.enabled = current || chosen;
    return state;
}

// Without a format the item is visible but disabled. Format 1 makes it visible and enabled;
// formats 2, 3 and 4 hide it.
VTDocumentController::FormatItemState VTDocumentController::upgradeItemState(std::optional<int> format)
{
    FormatItemState state;
    state.visible = !format || (*format != 2 && *format != 3 && *format != 4);
    state.enabled = format && state.visible;
    return state;
}

// Asks before upgrading and returns at once with the open box, or null when there is nothing to
// upgrade. The box deletes itself on closing, so callers must not hold on to the pointer.
QMessageBox *VTDocumentController::upgradeTopDocumentFormat(QWidget *window)
{
    const DocumentPtr document = topmostDocument();
    if (!document || !upgradeItemState(document->documentFormat()).enabled)
        return nullptr;
    auto *box = new QMessageBox(window);
    box->setIcon(QMessageBox::Question);
    box->setText(tr("\"%1\" is stored in an older document format.").arg(document->displayName()));
    box->setInformativeText(document->fileURL().isEmpty()
                                ? tr("Upgrade it to store it in the current format when it is saved?")
                                : tr("Upgrade it to store it in the current format when it is saved? A copy of the "
                                     "file as it is now goes to the trash."));
    QPushButton *upgrade = box->addButton(tr("Upgrade"), QMessageBox::AcceptRole);
    box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(upgrade);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The box does not block, so the document may be closed before the answer. A weak pointer
    // neither keeps it alive nor dangles.
    const std::weak_ptr<VTAbstractDocument> weak = document;
    connect(box, &QMessageBox::buttonClicked, this, [this, weak, upgrade](QAbstractButton *clicked) {
        const DocumentPtr chosen = weak.lock();
        if (clicked != upgrade || !chosen)
            return;
        Error error;
        if (!changeDocumentFormat(*chosen, UpgradedDocumentFormat, &error))
            present(error);
    });
    box->open();
    return box;
}

// Follows the same pattern as the upgrade question: null without a saved topmost document,
// otherwise an open box that deletes itself.
QMessageBox *VTDocumentController::moveTopDocumentToTrash(QWidget *window)
{
    const DocumentPtr document = topmostDocument();
    if (!document || document->fileURL().isEmpty())
        return nullptr;
    auto *box = new QMessageBox(window);
    box->setIcon(QMessageBox::Warning);
    box->setText(tr("Close \"%1\" and move it to the trash?").arg(document->displayName()));
    QPushButton *move = box->addButton(tr("Move to Trash"), QMessageBox::DestructiveRole);
    box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    const std::weak_ptr<VTAbstractDocument> weak = document;
    connect(box, &QMessageBox::buttonClicked, this, [this, weak, move](QAbstractButton *clicked) {
        const DocumentPtr chosen = weak.lock();
        // The file is checked again because the document may have changed while the question was
        // open.
        if (clicked != move || !chosen || chosen->fileURL().isEmpty())
            return;
        Error error;
        if (!moveDocumentToTrash(chosen, &error))
            present(error);
    });
    box->open();
    return box;
}

// Without a document or a file it returns false and leaves error unset.
bool VTDocumentController::moveDocumentToTrash(const DocumentPtr &document, Error *error)
{
    if (!document || document->fileURL().isEmpty())
        return false;
    const QString path = document->fileURL();
    // An empty result means the move failed. The document then stays open, so closing has to come
    // after the move.
    if (VFMoveItemToTrash(path, nullptr).isEmpty())
        return setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                                     tr("\"%1\" could not be moved to the trash.").arg(QFileInfo(path).fileName())));
    closeDocument(document);
    return true;
}

// Recent documents ----------------------------------------------------------------------------------------

QStringList VTDocumentController::recentDocumentURLs() const
{
    return VFPreference::preferenceForKey(RecentDocumentsKey)->objectValue().toStringList();
}

void VTDocumentController::noteNewRecentDocumentURL(const QString &path)
{
    // Stored as absolute paths, newest first and without duplicates: noting B in A, B, C gives B,
    // A, C. Beyond MaximumRecentDocuments the oldest entries drop off the end.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList recent = recentDocumentURLs();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > MaximumRecentDocuments)
        recent.removeLast();
    VFPreference::preferenceForKey(RecentDocumentsKey)->setObjectValue(recent);
}

void VTDocumentController::clearRecentDocuments()
{
    VFPreference::preferenceForKey(RecentDocumentsKey)->restoreDefaultValue();
}

// Autosave and recovery -------------------------------------------------------------------------------------

void VTDocumentController::autosaveAllDocuments()
{
    // A failure is logged and not presented, since the timer runs without the user asking, and the
    // remaining documents still get their turn.
    for (const DocumentPtr &document : m_documents) {
        Error error;
        if (!m_autosaver.autosave(*document, &error))
            error.log(QStringLiteral("Autosave of \"%1\" failed").arg(document->displayName()));
    }
}

// Brings back an autosaved document, either into the one already open for the original file or as
// a new one. On failure the entry has not been adopted.
VTDocumentController::DocumentPtr VTDocumentController::recoverAutosave(const AutosaveEntry &entry, Error *error)
{
    // Autosaved content is read as the standard type in both branches; this type is only what the
    // document is set to afterwards. A type that is not native is replaced by the standard one.
    const QString fileType = DocumentTypes::isNativeType(entry.fileType) ? entry.fileType : DocumentTypes::Tavlo;
    // A file has one document: when it is open already, the recovered content replaces what
    // it shows, in its own windows.
    if (DocumentPtr open = entry.originalPath.isEmpty() ? nullptr : documentForURL(entry.originalPath)) {
        if (!open->revertToContentsOfURL(entry.autosavePath, DocumentTypes::Tavlo, error))
            return nullptr;
        // The content came from the autosave file, so the link is set to the original; a later
        // save then goes there and not into the autosave.
        open->setFileURL(entry.originalPath);
        open->setFileType(fileType);
        // The recovered content differs from the file on disk, so the document has to count as
        // changed.
        open->updateChangeCount(true);
        open->synchronizeWindowTitlesWithDocumentName();
        m_autosaver.discard(*open); // its own autosave is superseded by the recovered one
        m_autosaver.adopt(entry, *open);
        finishOpen(open, true);
        return open;
    }
    DocumentPtr document = makeDrawingDocument();
    if (!document->readFromURL(entry.autosavePath, DocumentTypes::Tavlo, error))
        return nullptr;
    // The recovered content belongs to the original file (or none) and is not saved yet.
    document->setFileURL(entry.originalPath);
    document->setFileType(fileType);
    document->updateChangeCount(true);
    m_autosaver.adopt(entry, *document);
    addDocument(document);
    finishOpen(document, true);
    return document;
}

// Returns the given types followed by these file extensions. The additions go to a copy, and an
// extension already in the list is not filtered out.
QStringList VTDocumentController::extendedTypesForTypes(const QStringList &types)
{
    return QStringList(types) << QStringLiteral("dot") << QStringLiteral("vss") << QStringLiteral("vdx")
                              << QStringLiteral("vsd") << QStringLiteral("vsdx") << QStringLiteral("vsx")
                              << QStringLiteral("vssx") << QStringLiteral("vtx") << QStringLiteral("vst")
                              << QStringLiteral("vstx") << QStringLiteral("voutline");
}
