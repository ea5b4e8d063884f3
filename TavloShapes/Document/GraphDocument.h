#pragma once
// A document: its portfolio (the content) and the undo manager every change registers with,
// the native file in its flat and package forms, and what the file keeps about itself
// (creator, modifier, dates, window information, save options).
//
// Reading and writing run without undo registration and with the portfolio's notices off.
// Writing is atomic: the previous file or package stays complete until the new one replaces
// it in one step, and a failure at any point leaves it untouched and no temporary behind.
//
// Re-saving an unchanged document writes the same bytes: keys keep their order, and the
// modifier and modification date are only renewed when the document was edited since it
// was read or last saved (or never had them).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/PrintInfo.h>
#include <TavloShapes/Document/StencilViewMode.h>
#include <TavloShapes/Export/VTExportSettings.h>

#include <Vanta/Plist.h>
#include <Vanta/PlistPieces.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Error;
class PropertyListExportContext;
class PropertyListImportContext;
class UndoManager;
class VTModel;
class VTPortfolio;

/// The kind of save in progress.
enum class SaveOperation { Save = 0, SaveAs = 1, SaveTo = 2, Autosave = 3 };

/// Non-fatal problems of one load, shown to the user as one message.
struct VTDocumentLoadDialog
{
    QString title;
    QStringList messages;
};

/// Previews written with the document (none unless a subclass provides them).
struct DocumentQuickLookData
{
    QByteArray thumbnailPNG;
    QByteArray previewPDF;
    bool isEmpty() const { return thumbnailPNG.isEmpty() && previewPDF.isEmpty(); }
};

class TAVLOSHAPES_EXPORT GraphDocument
{
public:
    /// The version written under "DocumentVersion"; every version up to it is read.
    static constexpr int currentDocumentVersion = 18;
    /// The version assumed for files that name none.
    static constexpr int defaultDocumentVersion = 17;

    /// An empty document (no canvas: callers add one or read a file).
    GraphDocument();
    virtual ~GraphDocument();
    GraphDocument(const GraphDocument &) = delete;
    GraphDocument &operator=(const GraphDocument &) = delete;

    /// A document read from `path`, or null with `error` set.
    static std::unique_ptr<GraphDocument> documentWithContentsOfURL(const QString &path, const QString &type,
                                                                    Error *error);
    /// The same, with the canvases left without a theme while loading.
    static std::unique_ptr<GraphDocument> themelessDocumentWithContentsOfURL(const QString &path, const QString &type,
                                                                             Error *error);
    /// An empty document whose canvases will be left without a theme while loading.
    static std::unique_ptr<GraphDocument> themelessDocument();

    VTPortfolio *portfolio() const { return m_portfolio.get(); }
    UndoManager *undoManager() const { return m_undoManager.get(); }
    /// Lends `lender`'s undo manager to this document until the matching popUndoManager(): the
    /// Undo and Redo of this document's window act on the last one lent meanwhile (a panel
    /// editing another document shows its edits undone from the window). A lender that goes
    /// away is passed over; its entry stays until it is popped.
    void pushUndoManager(const GraphDocument &lender);
    /// Takes back the last undo manager lent; nothing when none is.
    void popUndoManager();
    /// The undo manager Undo and Redo act on: the last one lent that is still there, else the
    /// document's own.
    UndoManager *currentUndoManager() const;

    // Reading and writing ------------------------------------------------------------------
    /// Replaces the content with the document at `path` (flat or package). On failure the
    /// content is unchanged.
    virtual bool readFromURL(const QString &path, const QString &type, Error *error);
    /// Replaces the content with a flat document's bytes (compressed or not).
    bool readFromData(const QByteArray &data, const QString &type, Error *error);
    /// Replaces the content with a flat document's property list already read (by
    /// readTavloPlistFromPath, say), so a caller that looked at it first need not read it twice.
    bool readFromPropertyList(const PlistDictionary &plist, VFCompression compression, Error *error);
    /// Replaces the content with the document at `path` whose property list was read already
    /// (readTavloPlistFromPath, on any thread), as readFromURL() would.
    bool readFromPropertyListOfURL(const PlistDictionary &plist, const QString &path, const QString &type, bool package,
                                   VFCompression compression, Error *error);
    bool revertToContentsOfURL(const QString &path, const QString &type, Error *error);
    bool isReverting() const { return m_reverting; }
    void setIsReverting(bool reverting) { m_reverting = reverting; }

    /// Writes the document to `path` as its document format says. `type` must be a native
    /// kind (empty means the native document type); other types fail with
    /// TavloErrors::WrongTypeOrExportFailed. Save and save-as make `path` the document's file
    /// and mark it clean; save-to writes a copy and changes nothing.
    virtual bool writeSafelyToURL(const QString &path, const QString &type, SaveOperation operation, Error *error);
    /// The flat file's bytes (compressed when the document saves compressed).
    std::optional<QByteArray> dataOfType(const QString &type, Error *error);
    /// Writes at a path what save-to would have written when the writer was asked for.
    using CopyWriter = std::function<bool(const QString &path, Error *error)>;
    /// The copy save-to writes, taken now on the thread that owns the document (a failure sets
    /// `error` as save-to would): the writer runs on any thread and touches nothing of the document.
    /// Only the content's tree is taken now; the writer encodes it (and makes its previews, when
    /// quickLookMaker() can make them from the tree) where it runs.
    std::optional<CopyWriter> copyWriter(const QString &type, Error *error);
    /// The content as the flat file holds it (images inside), taken on the thread that owns the
    /// document: readFromPropertyList() of a new document, on any thread, reads it back.
    PlistDictionary contentSnapshot();
    /// The whole property list of the document.
    virtual PlistDictionary documentPropertyListRepresentation(PropertyListExportContext &context);
    /// Reads a document's property list into the (empty) portfolio. Subclasses add their keys.
    virtual bool loadPropertyListRepresentation(const PlistDictionary &plist, PropertyListImportContext &context,
                                                Error *error);

    QString fileURL() const { return m_fileURL; }
    /// Texts showing the file's name or path are told when it changes.
    void setFileURL(const QString &path);
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type) { m_fileType = type; }
    /// The "DocumentVersion" of the file read last (0 before any read).
    int loadedFromDocumentVersion() const { return m_loadedVersion; }

    // Formats --------------------------------------------------------------------------------
    PreferredFileType preferredFileType() const { return m_preferredFileType; }
    /// Codes other than 0, 2 and 4 change nothing.
    void setPreferredFileType(int code);
    void setPreferredFileType(PreferredFileType type) { setPreferredFileType(int(type)); }
    bool saveCompressed() const { return m_saveCompressed; }
    void setSaveCompressed(bool compressed) { m_saveCompressed = compressed; }
    /// The document format (0 to 4) of the preferred file type and compression.
    int documentFormat() const;
    int documentFormatForPreferredFileType() const { return documentFormat(); }
    /// Sets code and compression from a format; numbers outside 0 to 4 change nothing.
    void setDocumentFormat(int format);
    /// Whether the next save writes a flat file (automatic documents: when they hold no image).
    bool useFlatFile() const;

    // State ----------------------------------------------------------------------------------
    bool readOnly() const;
    void setReadOnly(bool readOnly);
    bool saveQuickLookFiles() const { return m_saveQuickLookFiles; }
    void setSaveQuickLookFiles(bool save) { m_saveQuickLookFiles = save; }
    /// How a stencil palette shows this stencil unless the user chose otherwise for its file
    /// (saved with the document as "StencilViewMode").
    VTStencilViewMode stencilViewMode() const { return m_stencilViewMode; }
    void setStencilViewMode(VTStencilViewMode mode) { m_stencilViewMode = mode; }
    /// While set, writes store linked images as images of their files' bytes (native copies).
    bool isCopyingLinkedImages() const { return m_copyingLinkedImages; }
    void setIsCopyingLinkedImages(bool copying) { m_copyingLinkedImages = copying; }
    bool requiresTheme() const { return m_requiresTheme; }
    void setRequiresTheme(bool required) { m_requiresTheme = required; }
    /// Whether the document was opened without applying themes to its canvases.
    bool isThemeless() const { return m_themeless; }
    bool isPalette() const { return DocumentTypes::isStencilType(m_fileType); }
    bool isTemplate() const { return DocumentTypes::isTemplateType(m_fileType); }
    bool isDiagramStyle() const { return DocumentTypes::isDiagramStyleType(m_fileType); }

    /// Edited when the undo manager is away from its clean state or changes were counted.
    bool isDocumentEdited() const;
    /// Counts a change that is not undoable (true) or clears the count (false).
    void updateChangeCount(bool changed);

    /// The canvas shown last (an index into the portfolio's canvases).
    int currentModelIndex() const { return m_currentModelIndex; }
    void setCurrentModelIndex(int index) { m_currentModelIndex = index; }
    const PlistDictionary &windowInfo() const { return m_windowInfo; }
    void setWindowInfo(const PlistDictionary &info) { m_windowInfo = info; }
    /// How the document was last exported; saved with it (a change counts as an edit).
    const VTExportSettings &exportSettings() const { return m_exportSettings; }
    void setExportSettings(const VTExportSettings &settings);
    /// The page setup printing uses, saved with the document ("PrintInfo").
    const PrintInfo &printInfo() const { return m_printInfo; }
    /// W ("Page Setup"): an undoable change of the document. A page setup that is not valid
    /// (PrintInfo::isValid) is refused and changes nothing; answers whether it was taken.
    bool setPrintInfo(const PrintInfo &info);

    /// What a copy of `model`'s graphics says of their document ("DocumentSettings" on the
    /// pasteboard): "FileName" (when the document has a file), "UUID", "ModelCount", and for
    /// `model` (the current canvas when null) "ModelIndex" and "SheetTitle"; the page setup
    /// and export settings when they are not the defaults. Equal dictionaries mean the same
    /// document and canvas.
    PlistDictionary pasteboardDictionary(const VTModel *model = nullptr) const;

    // Metadata ---------------------------------------------------------------------------------
    QString creator() const { return m_creator; }
    QString lastModifier() const { return m_modifier; }
    void setCreator(const QString &creator) { m_creator = creator; }
    void setLastModifier(const QString &modifier) { m_modifier = modifier; }
    QDateTime creationDate() const { return m_creationDate; }
    QDateTime lastModificationDate() const { return m_modificationDate; }
    /// Makes the current user the creator, now the creation date, unless already set.
    void setDefaultCreationInfo();
    /// The user name the environment gives ($USER, then $LOGNAME), or "unknown".
    static QString currentUserName();

    // Load warnings -----------------------------------------------------------------------------
    /// Every warning of the loads so far, in order.
    const QStringList &loadWarnings() const { return m_loadWarnings; }
    /// The next pending dialog, oldest first; none when all were shown.
    virtual std::optional<VTDocumentLoadDialog> popNextDialog();

    // Version-control folders inside packages ----------------------------------------------------
    /// Whether version-control folders (".git", ".svn", "CVS" ...) of a package are remembered;
    /// they are copied into every package written over it.
    bool hasSourceControlFileWrappers() const { return !m_sourceControlFolders.isEmpty(); }
    void clearSourceControlFileWrappers() { m_sourceControlFolders.clear(); }
    /// Remembers the version-control folders found directly inside `path`.
    void storeSourceControlFileWrappersInDirectoryAtPath(const QString &path);
    static bool isSourceControlFolderName(const QString &name);

protected:
    /// Previews to store with the document; none by default.
    virtual DocumentQuickLookData quickLookData() { return {}; }
    /// Makes the previews quickLookData() would make, from the document's content as the flat
    /// file holds it (images inside), on any thread.
    using QuickLookMaker = std::function<DocumentQuickLookData(const PlistDictionary &content)>;
    /// How a copy's previews are made from its content where the copy is written; none (the
    /// default) has quickLookData() make them when the copy is taken.
    virtual QuickLookMaker quickLookMaker() const { return {}; }

private:
    bool readPlist(const PlistDictionary &plist, bool fromPackage, int compression,
                   const QString &packagePath, Error *error);
    struct SaveContent
    {
        PlistDictionary plist;
        QByteArray data; // the flat file or "data.plist"
        std::vector<std::pair<QString, QByteArray>> files;
        std::vector<std::pair<QString, QByteArray>> quickLookFiles;
        bool holdsImages = false;
        /// The previews still to be made from `plist` (and added by addPreviews()), when made later.
        QuickLookMaker previewsLater;
        /// The long graphics lists `plist` holds only in place, written with it (Lists::WrittenAsMade).
        PlistIO::DeferredXMLArrays listsWrittenLater;
    };
    enum class Previews { Now, LaterWherePossible };
    /// Whether long graphics lists are in the tree, or written from the document with it (for
    /// a tree written at once to a file; PropertyListExportContext::writesLongListsAsWritten).
    enum class Lists { InTree, WrittenAsMade };
    std::optional<SaveContent> contentForSave(bool package, Error *error, Previews previews = Previews::Now,
                                              Lists lists = Lists::InTree);
    /// Adds the previews to the content: files of a package, or the first keys of a flat file.
    static void addPreviews(SaveContent &content, bool package, const DocumentQuickLookData &previews);
    struct Metadata
    {
        QString modifier;
        QDateTime modificationDate;
        QString creator;
        QDateTime creationDate;
    };
    /// What a save writes: the content with renewed metadata (`before` puts the old back).
    struct PreparedSave
    {
        SaveContent content;
        bool package = false;
        bool compressed = false;
        Metadata before;
    };
    /// A copy's content finished where it is written: its previews made, compressed data encoded.
    static std::optional<PreparedSave> finishedCopy(const PreparedSave &taken, Error *error);
    std::optional<PreparedSave> prepareSave(const QString &path, const QString &type, Error *error);
    /// Fills in `prepared`'s content, form and compression.
    bool prepareContent(PreparedSave &prepared, Previews previews, Lists lists, Error *error);
    /// Waits until the tree last read is freed (it is freed on another thread after a read).
    void waitForReadTreeRelease();
    void restoreMetadata(const Metadata &metadata);
    static bool writePrepared(const QString &path, const PreparedSave &prepared, const QStringList &sourceControlFolders,
                              Error *error);
    static bool writePackage(const QString &path, const SaveContent &content, bool compressed,
                             const QStringList &sourceControlFolders, Error *error);
    static std::optional<QByteArray> encodedData(const PlistDictionary &plist, bool compressed, Error *error);

    std::unique_ptr<UndoManager> m_undoManager;
    /// Expires with the document: borrowers of its undo manager see it has gone.
    std::shared_ptr<UndoManager *> m_lending;
    std::vector<std::weak_ptr<UndoManager *>> m_lentUndoManagers;
    std::unique_ptr<VTPortfolio> m_portfolio;
    QString m_fileURL;
    QString m_fileType;
    int m_loadedVersion = 0;
    std::shared_future<void> m_readTreeRelease; // the tree last read, being freed
    PreferredFileType m_preferredFileType = PreferredFileType::Automatic;
    bool m_saveCompressed = false;
    /// A long graphics list needed the tree at the last save (it holds an image): saves make
    /// the whole tree until one finds no image in the document.
    bool m_longListsInTree = false;
    bool m_saveQuickLookFiles = true;
    VTStencilViewMode m_stencilViewMode = VTStencilViewMode::grid;
    bool m_copyingLinkedImages = false;
    bool m_requiresTheme = true;
    bool m_themeless = false;
    bool m_reverting = false;
    int m_changeCount = 0;
    int m_currentModelIndex = 0;
    VTExportSettings m_exportSettings;
    PrintInfo m_printInfo;
    PlistDictionary m_windowInfo;
    QString m_creator;
    QString m_modifier;
    QDateTime m_creationDate;
    QDateTime m_modificationDate;
    QStringList m_loadWarnings;
    std::deque<VTDocumentLoadDialog> m_pendingDialogs;
    QStringList m_sourceControlFolders;
    std::function<QByteArray(const QString &)> m_packageFiles; // while a package is read
};

/// Test hooks that make a write fail where nothing outside can make it fail.
namespace GraphDocumentTesting {
enum class Fault {
    None,
    FailHalfwayThroughData, ///< the data file is half written when the write fails
    FailAfterPackageData,   ///< a package's "data.plist" is complete, the rest fails
};
TAVLOSHAPES_EXPORT void setFault(Fault fault);
} // namespace GraphDocumentTesting
