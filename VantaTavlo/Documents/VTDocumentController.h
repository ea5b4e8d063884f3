#pragma once
// The application's documents: it opens files (routing shortcut sets, themes and automation
// plug-ins to their importers, foreign files to import filters, native files to drawing
// documents), makes new documents from the default template, keeps the recent documents,
// saves, reverts and closes, and autosaves edited documents for recovery after a crash.
//
// Headless: showing a document, the template chooser or the move-to-resource-folder offer
// goes through hooks that the user interface installs; without them nothing is shown.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "DocumentAutosaver.h"

#include <Vanta/Error.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class ImportFilterRegistry;
class QMessageBox;
class QWidget;
class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT VTDocumentController : public QObject
{
    Q_OBJECT

public:
    using DocumentPtr = std::shared_ptr<VTAbstractDocument>;
    /// Called exactly once per open request: the document (null on failure or when the file
    /// went to an importer), whether it was open already, and the error (null when none).
    using OpenCompletion = std::function<void(const DocumentPtr &document, bool alreadyOpen, const Error &error)>;

    /// Where files that are not documents go, and what the user interface shows.
    struct Hooks
    {
        std::function<void(const QString &path)> importShortcuts;
        std::function<void(const QString &path)> importTheme;
        std::function<void(const QString &path)> installAutomationPlugin;
        std::function<void(VTAbstractDocument &document)> showDocument;
        /// A stencil, template or style opened from outside the resource folders.
        std::function<void(VTAbstractDocument &document)> offerMoveToResourceFolder;
        std::function<void()> showTemplateChooser;
        std::function<void(const Error &error)> presentError;
        /// The document left the open documents (its windows go with it).
        std::function<void(VTAbstractDocument &document)> documentClosed;
        /// Asks where to save (the proposed path, the panel's title); empty cancels. Without
        /// one: the file dialog.
        std::function<QString(VTAbstractDocument &document, QWidget *window, const QString &proposedPath,
                              const QString &title)>
            chooseSavePath;
    };

    static inline const QString RecentDocumentsKey = QStringLiteral("RecentDocuments");
    static constexpr int MaximumRecentDocuments = 10;
    /// Seconds between autosaves of edited documents.
    static constexpr int AutosaveInterval = 30;

    static VTDocumentController &shared();

    explicit VTDocumentController(QObject *parent = nullptr);
    ~VTDocumentController() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    Hooks &hooks() { return m_hooks; }
    void setImportFilterRegistry(const ImportFilterRegistry *registry) { m_filters = registry; }
    const ImportFilterRegistry &importFilterRegistry() const;
    DocumentAutosaver &autosaver() { return m_autosaver; }
    void setAutosaveFolder(const QString &folder);
    /// Starts (or stops, with false) the periodic autosave of edited documents.
    void setAutosaveEnabled(bool enabled);

    // Opening ----------------------------------------------------------------------------------
    void openDocumentWithContentsOfURL(const QUrl &url, bool display, const OpenCompletion &completion);
    /// The same for a local path, answering the document (null with `error` set on failure,
    /// also null without error when an importer took the file).
    DocumentPtr openDocument(const QString &path, bool display, Error *error);
    /// A document read from the file; foreign types through their import filter.
    DocumentPtr makeDocumentWithContentsOfURL(const QString &path, const QString &type, Error *error);
    /// The type of a file or folder; empty with `error` set when it cannot be told.
    QString typeForContentsOfURL(const QString &path, Error *error) const;
    DocumentPtr documentForURL(const QString &path) const;
    const QList<QString> &openingURLs() const { return m_openingURLs; }

    // New documents -------------------------------------------------------------------------------
    /// An untitled document from the default template; null when the template chooser was shown.
    DocumentPtr makeUntitledDocumentOfType(const QString &type, Error *error);
    /// An untitled document made from `templatePath` (a plain new document when it is missing).
    DocumentPtr newDocumentFromTemplate(const QString &templatePath, Error *error);
    /// A new untitled document for a caller that reports its own errors: from the template at
    /// `templatePath` (read as a native document), or plain when the path is empty. It is not
    /// among the documents yet (addNewDocument() adds it); a template that cannot be read is
    /// null with `error`, nothing presented and no plain document in its place.
    DocumentPtr makeDocumentFromTemplate(const QString &templatePath, Error *error);
    /// Adds a new document to the documents and opens it (in a window when there is a display).
    void addNewDocument(const DocumentPtr &document);
    /// New (File menu): from the default template when the user chose that, else the chooser.
    DocumentPtr newDocument(Error *error);
    /// An editable, untitled copy of a stencil (an empty stencil without a path).
    DocumentPtr copyAndEditPalette(const QString &stencilPath, Error *error);
    /// A new untitled stencil, made from the installed stencil template.
    DocumentPtr newPalette(Error *error);
    DocumentPtr newTemplate(Error *error);
    /// An untitled diagram style, from the installed "DiagramStyleTemplate.ttemplate" when
    /// there is one (a bad one leaves an empty style).
    DocumentPtr newDiagramStyle(Error *error);

    // Documents ----------------------------------------------------------------------------------
    const std::vector<DocumentPtr> &documents() const { return m_documents; }
    void addDocument(const DocumentPtr &document);
    /// Closes without saving; the document's autosave goes with it.
    void closeDocument(const DocumentPtr &document);
    void closeAllDocuments();
    /// The document the user worked with last.
    DocumentPtr topmostDocument() const;
    void noteDocumentActivated(const DocumentPtr &document);

signals:
    /// Another document (or none) became the topmost one: one was activated, added or closed.
    void topmostDocumentChanged();

public:

    // Saving -------------------------------------------------------------------------------------
    bool saveDocument(VTAbstractDocument &document, Error *error);
    bool saveDocumentAs(VTAbstractDocument &document, const QString &path, const QString &type, Error *error);
    bool saveDocumentTo(VTAbstractDocument &document, const QString &path, const QString &type, Error *error);
    bool revertDocumentToSaved(VTAbstractDocument &document, Error *error);

    /// Whether the interactive saves wrote the file or the user cancelled.
    enum class SaveOutcome { Saved, Cancelled, Failed };
    /// Save (File menu): in place, or for a document without a file (or a read-only one)
    /// after asking where; an untitled stencil, template or style goes through the
    /// save-location panel. `window` is where the questions are asked.
    SaveOutcome saveDocumentInteractively(VTAbstractDocument &document, QWidget *window, Error *error);
    /// Save As (File menu): asks where, writes there, and the document goes on in that file.
    SaveOutcome saveDocumentAsInteractively(VTAbstractDocument &document, QWidget *window, Error *error);
    /// The path the user chose to save `document` at, asked with a panel titled `title` that
    /// starts in the document's folder (a resource folder, or the home folder, while it has
    /// none); empty when cancelled.
    QString askForSavePath(VTAbstractDocument &document, QWidget *window, const QString &title) const;
    /// Duplicate (File menu): a new untitled document with the same contents, shown.
    DocumentPtr duplicateDocument(VTAbstractDocument &document, Error *error);
    /// Sets the document's format (0 to 4); other numbers change nothing. A document with a
    /// file first puts a copy of it in the Trash; when that fails the format stays and `error`
    /// tells why. The file keeps its old format until the next save replaces it (atomically).
    bool changeDocumentFormat(VTAbstractDocument &document, int format, Error *error = nullptr);

    /// How a document-format menu item (its tag a format number) shows for `format`, the
    /// topmost document's (none without a document).
    struct FormatItemState
    {
        bool visible = false;
        bool checked = false;
        bool enabled = false;
    };
    static FormatItemState formatItemState(std::optional<int> format, int tag);
    /// The upgrade item: shown and enabled only for the older formats 0 and 1.
    static FormatItemState upgradeItemState(std::optional<int> format);

    /// The format an upgraded document is stored in ("Automatic").
    static constexpr int UpgradedDocumentFormat = 3;
    /// Asks on `window` whether to store the topmost document, of an older format, in the
    /// current one (its file as it was goes to the trash first); answers the question (null
    /// when the topmost document has no older format).
    QMessageBox *upgradeTopDocumentFormat(QWidget *window);

    /// Asks on `window` whether to close the topmost document and put its file in the trash;
    /// answers the question (null when the topmost document has no file).
    QMessageBox *moveTopDocumentToTrash(QWidget *window);
    /// Puts the document's file in the trash and closes the document; false (with `error`,
    /// document still open) when the file cannot be moved.
    bool moveDocumentToTrash(const DocumentPtr &document, Error *error);

    // Recent documents ---------------------------------------------------------------------------
    QStringList recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const QString &path);
    void clearRecentDocuments();

    // Autosave and recovery ----------------------------------------------------------------------
    void autosaveAllDocuments();
    /// Autosaves of an earlier process that did not shut down cleanly.
    QList<AutosaveEntry> pendingRecoveries() const { return m_autosaver.pendingRecoveries(); }
    /// Opens an autosave as an edited document for its original file (or untitled).
    DocumentPtr recoverAutosave(const AutosaveEntry &entry, Error *error);
    void discardAutosave(const AutosaveEntry &entry) { m_autosaver.remove(entry); }

    /// The open-panel extensions: `types` plus the foreign extensions the filters read.
    static QStringList extendedTypesForTypes(const QStringList &types);

private:
    DocumentPtr makeDrawingDocument() const;
    /// The template's contents as a new untitled document, not yet added; null with `error`.
    DocumentPtr readTemplate(const QString &templatePath, Error *error) const;
    /// What a document made from a template takes from this application, outside undo.
    void takeTemplateDefaults(VTAbstractDocument &document, const QString &templatePath) const;
    DocumentPtr newResourceDocument(const QString &sourceName, const QString &type);
    void finishOpen(const DocumentPtr &document, bool display);
    void present(const Error &error) const;
    /// Tells topmostDocumentChanged() when the topmost document is another than the one told last.
    void noteTopmostDocument();

    Hooks m_hooks;
    const ImportFilterRegistry *m_filters = nullptr;
    std::vector<DocumentPtr> m_documents;
    std::vector<std::weak_ptr<VTAbstractDocument>> m_activationOrder;
    std::weak_ptr<VTAbstractDocument> m_toldTopmost;
    QList<QString> m_openingURLs;
    DocumentAutosaver m_autosaver;
    QTimer m_autosaveTimer;
};
