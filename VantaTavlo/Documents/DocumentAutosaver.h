#pragma once
// Autosaves of edited documents into a per-user folder, and their recovery at the next start.
// Each autosave is a native copy ("<id>.tavlo") beside a small record ("<id>.json") naming the
// document's own file, its type and its name. A clean close or a save removes both; whatever
// is left at the next start belongs to a process that did not shut down cleanly.
//
// Every process marks its autosaves with its session, and holds a lock file for the session
// while it runs, so that two running processes never offer each other's live autosaves.
//
// The disk work happens on a thread of the autosaver's own: an autosave takes its copy of the
// document on the caller's thread (the content's property-list tree, which later edits leave as
// it is) and returns; that thread encodes it, draws its thumbnail and writes it and its record
// a moment later, each replacing its file in one step (a process that ends meanwhile leaves
// the previous autosave whole, and recovery finds it). A removal waits for the writes still
// waiting, then removes at once. The end of a session, the autosaver's destruction and
// pendingRecoveries() wait for what is still waiting too.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class Error;
class VFFileWriteQueue;
class VTAbstractDocument;

/// One autosave left behind, offered for recovery.
struct VANTATAVLOAPP_EXPORT AutosaveEntry
{
    QString identifier;
    QString autosavePath;
    QString originalPath; ///< empty for a document that was never saved
    QString fileType;
    QString displayName;
    QDateTime savedAt;
};

class VANTATAVLOAPP_EXPORT DocumentAutosaver
{
public:
    /// The folder of the user's autosaves: "Autosave" in the application's data folder.
    static QString defaultFolder();
    /// Record files larger than this are not autosave records.
    static constexpr qint64 MaximumRecordSize = 64 * 1024;

    explicit DocumentAutosaver(QString folder = defaultFolder());
    ~DocumentAutosaver();
    DocumentAutosaver(DocumentAutosaver &&) noexcept;
    DocumentAutosaver &operator=(DocumentAutosaver &&) noexcept;

    const QString &folder() const { return m_folder; }

    /// Autosaves `document` when it has unsaved changes (replacing its earlier autosave); a
    /// clean document has its autosave removed. The document itself is unchanged. The copy is
    /// taken now (false with `error` when it cannot be) and written on the autosaver's thread,
    /// which logs a failure to write it.
    bool autosave(VTAbstractDocument &document, Error *error = nullptr);
    /// Returns once every autosave and removal asked for so far is done.
    void flush();
    /// Ends this process's session once its autosaves are written: what it autosaved is offered
    /// at the next start.
    void endSession();
    /// Removes the document's autosave (after a save or a clean close).
    void discard(const VTAbstractDocument &document);

    /// The autosaves in the folder that no live document of this process owns, newest first.
    QList<AutosaveEntry> pendingRecoveries() const;
    /// Removes an entry's files (the user declined or finished recovering it).
    void remove(const AutosaveEntry &entry) const;
    /// Hands the entry over to `document`: its next autosaves replace the entry's files.
    void adopt(const AutosaveEntry &entry, const VTAbstractDocument &document);

private:
    struct SessionLock;
    QString identifierFor(const VTAbstractDocument &document);
    /// Whether the session's process still runs (its lock is held).
    bool isLiveSession(const QString &session) const;

    QString m_folder;
    QString m_session;
    std::shared_ptr<SessionLock> m_sessionLock; ///< taken and held on the writing thread
    QHash<const VTAbstractDocument *, QString> m_identifiers;
    std::unique_ptr<VFFileWriteQueue> m_writes;
};
