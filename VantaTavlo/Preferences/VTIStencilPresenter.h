#pragma once
// Keeps one stencil file open for the stencil palette and follows the file on disk: a change
// made by another program re-reads (or reverts) the document and reports an update; a rename
// inside the file's folder follows the new name; a deletion (or a move out of the folder, which
// cannot be followed) closes the document and reports a move to nowhere. Saving on request
// records the written file's date, so the presenter does not take its own save for a change.
//
// The file is watched with QFileSystemWatcher (the file and its folder); everything runs on the
// thread that made the presenter, which must have an event loop.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Plist.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class Error;
class GraphDocument;
class QFileSystemWatcher;

/// Shown for a stencil with script actions the user has not accepted.
struct VANTATAVLOAPP_EXPORT VTStencilWarning
{
    QString stencilURL;
    const GraphDocument *document = nullptr;
};

class VANTATAVLOAPP_EXPORT VTIStencilPresenter : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(VTIStencilPresenter &presenter)>;

    /// Who decides about script actions in stencils: whether the user accepted a stencil's
    /// actions, and whether a document carries any. Unset, nothing is accepted and no
    /// document is taken to carry actions.
    struct ScriptActionsPolicy
    {
        std::function<bool(const QString &path)> accepted;
        std::function<bool(const GraphDocument &document)> containsScriptActions;
    };
    static void setScriptActionsPolicy(ScriptActionsPolicy policy);

    /// Reads the stencil at once (a failure is logged and leaves no document) and starts
    /// following the file.
    VTIStencilPresenter(const QString &path, Callback didUpdate, Callback didMove, QObject *parent = nullptr);

    /// The slow part of opening a stencil, which may run on any thread: the file read and its
    /// property list parsed (or why that failed).
    struct Reading
    {
        QString path;
        std::shared_ptr<const PlistDictionary> plist;
        bool package = false;
        VFCompression compression = VFCompression::None;
        QString problem;
        std::optional<QDateTime> modificationDate;
    };
    static Reading read(const QString &path);
    /// Makes the document of a reading done already and starts following the file; a failed
    /// reading leaves no document, as the other constructor does.
    VTIStencilPresenter(const Reading &reading, Callback didUpdate, Callback didMove, QObject *parent = nullptr);
    ~VTIStencilPresenter() override;

    /// Stops following the file and drops the callbacks and the document.
    void invalidate();
    /// Called just before the document is reverted, replaced or closed, while its content is
    /// still there, so that views showing it can let go.
    void setWillChange(Callback willChange) { m_willChange = std::move(willChange); }
    /// Why the last full read failed (empty after a successful one).
    const QString &readProblem() const { return m_readProblem; }
    bool isRegisteredAsFilePresenter() const { return m_registered; }

    GraphDocument *document() const { return m_document.get(); }
    const VTStencilWarning *warning() const { return m_warning ? &*m_warning : nullptr; }
    /// Drops the warning once its script actions were taken out of the document.
    void clearWarning() { m_warning.reset(); }
    /// Asks the policy again whether the stencil's actions are accepted (the user just said)
    /// and reports an update, so views show the stencil with or without its warning.
    void scriptAcceptanceDidChange();
    /// The document's own file when it has one, else the presented file.
    QString fileURL() const;
    QString presentedItemURL() const { return m_path; }
    std::optional<QDateTime> modificationDate() const { return m_modificationDate; }
    bool appleScriptActionsAllowed() const { return m_actionsAllowed; }
    /// Whether the file changed on disk while the document had unsaved changes; the document
    /// was kept as edited.
    bool hasConflictingChange() const { return m_conflictingChange; }

    /// Saves the document to its file; false with `error` when there is nothing to save or
    /// the write failed (the document stays edited).
    bool forceSave(Error *error = nullptr);

    // What the file watcher reports (also callable directly) ------------------------------------
    void presentedItemDidChange();
    void presentedItemDidMoveToURL(const QString &path);
    void accommodatePresentedItemDeletion();

private:
    void readDocument(bool notify, const Reading *reading = nullptr);
    void documentDidChange();
    void didMoveToURL(const QString &path);
    void watch();
    void fileChanged();
    void folderChanged();
    QString fileType() const;

    QString m_path;
    Callback m_didUpdate;
    Callback m_didMove;
    Callback m_willChange;
    QString m_readProblem;
    std::unique_ptr<GraphDocument> m_document;
    std::optional<VTStencilWarning> m_warning;
    std::optional<QDateTime> m_modificationDate;
    bool m_actionsAllowed = false;
    bool m_registered = false;
    bool m_conflictingChange = false;
    quint64 m_inode = 0;
    QFileSystemWatcher *m_watcher = nullptr;
};
