#pragma once
// Autosaves of edited documents into a per-user folder, and their recovery at the next start.
// Each autosave is a native copy ("<id>.tavlo") beside a small record ("<id>.json") naming the
// document's own file, its type and its name. A clean close or a save removes both; whatever
// is left at the next start belongs to a process that did not shut down cleanly.
//
// Every process marks its autosaves with its session, and holds a lock file for the session
// while it runs, so that two running processes never offer each other's live autosaves.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class Error;
class QLockFile;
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

    /// Writes an autosave of `document` when it has unsaved changes (replacing its earlier
    /// one); a clean document has its autosave removed. The document itself is unchanged.
    bool autosave(VTAbstractDocument &document, Error *error = nullptr);
    /// Ends this process's session: what it autosaved is offered at the next start.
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
    QString identifierFor(const VTAbstractDocument &document);
    bool holdSessionLock(Error *error);
    /// Whether the session's process still runs (its lock is held).
    bool isLiveSession(const QString &session) const;

    QString m_folder;
    QString m_session;
    std::unique_ptr<QLockFile> m_sessionLock;
    QHash<const VTAbstractDocument *, QString> m_identifiers;
};
