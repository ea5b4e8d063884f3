/*
 * Keeps recovery copies of edited documents in one folder and finds the ones earlier sessions left
 * behind. An autosaved document gets an identifier naming two files, the copy and a JSON record of
 * the session that wrote it; a lock file per session shows whether that session still runs.
 * autosave() takes a snapshot on the calling thread and queues the writing, while
 * pendingRecoveries() and remove() flush the queue before touching the folder. adopt() ties a
 * recovered entry to an open document.
 */
#include "DocumentAutosaver.h"

#include "VTAbstractDocument.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFFileWriteQueue.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLockFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QUuid>

#include <algorithm>

namespace {

const QString AutosaveExtension = QStringLiteral("tavlo");
const QString RecordExtension = QStringLiteral("json");

QString lockPath(const QString &folder, const QString &session)
{
    return QDir(folder).filePath(QStringLiteral("session-%1.lock").arg(session));
}

QString copyPath(const QString &folder, const QString &identifier)
{
    return QDir(folder).filePath(identifier + QLatin1Char('.') + AutosaveExtension);
}

QString recordPath(const QString &folder, const QString &identifier)
{
    return QDir(folder).filePath(identifier + QLatin1Char('.') + RecordExtension);
}

} // namespace

/// The lock file of the session, taken by its first autosave and held until the session ends.
struct DocumentAutosaver::SessionLock
{
    // Called from the queued write once the folder exists; later writes find the lock held and
    // return at once.
    bool hold(const QString &folder, const QString &session, Error *error)
    {
        if (file && file->isLocked())
            return true;
        file = std::make_unique<QLockFile>(lockPath(folder, session));
        // With 0 no lock goes stale by age: a session running for days keeps its lock, while that
        // of an ended process can be taken over.
        file->setStaleLockTime(0);
        if (file->tryLock(0))
            return true;
        return setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                                     QStringLiteral("The autosave folder \"%1\" cannot be used.").arg(folder)));
    }

    std::unique_ptr<QLockFile> file;
};

QString DocumentAutosaver::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("Autosave"));
}

// The lock is shared because queued writes hold a reference to it, which keeps it alive until they
// are gone. No lock is taken here.
DocumentAutosaver::DocumentAutosaver(QString folder)
    : m_folder(std::move(folder)), m_session(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_sessionLock(std::make_shared<SessionLock>()),
      m_writes(std::make_unique<VFFileWriteQueue>(QStringLiteral("com.vantaworks.vantatavlo.autosave")))
{
}

// The writes go first (the queue waits for them), then the session's lock.
DocumentAutosaver::~DocumentAutosaver() = default;
DocumentAutosaver::DocumentAutosaver(DocumentAutosaver &&) noexcept = default;
// The writes of the autosaver replaced keep its lock until they are done.
DocumentAutosaver &DocumentAutosaver::operator=(DocumentAutosaver &&) noexcept = default;

void DocumentAutosaver::flush()
{
    // m_writes is null in an autosaver that has been moved from.
    if (m_writes)
        m_writes->flush();
}

void DocumentAutosaver::endSession()
{
    // Writes under way belong to the old session and finish under its lock. Once that lock is let
    // go, the files left behind count as those of an ended session, which pendingRecoveries() can
    // list.
    flush();
    m_sessionLock = std::make_shared<SessionLock>();
    m_identifiers.clear();
    m_session = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool DocumentAutosaver::isLiveSession(const QString &session) const
{
    if (session.isEmpty())
        return false;
    const QString path = lockPath(m_folder, session);
    // Without this check the probe below would create the missing lock file.
    if (!QFileInfo::exists(path))
        return false;
    // A lock whose process is gone is stale and can be taken; a live one cannot.
    QLockFile probe(path);
    probe.setStaleLockTime(0);
    // LockFailedError means another holder, so the session is live; other failures, such as
    // missing permission, count as not live.
    if (!probe.tryLock(0))
        return probe.error() == QLockFile::LockFailedError;
    probe.unlock();
    return false;
}

QString DocumentAutosaver::identifierFor(const VTAbstractDocument &document)
{
    QString &identifier = m_identifiers[&document];
    // operator[] has just added an empty entry for a new document; a known one keeps its
    // identifier, so its next autosave replaces the same two files.
    if (identifier.isEmpty())
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return identifier;
}

bool DocumentAutosaver::autosave(VTAbstractDocument &document, Error *error)
{
    if (!document.isDocumentEdited()) {
        // A document without unsaved changes needs no recovery copy, so an earlier one goes.
        discard(document);
        return true;
    }
    // What is written is taken now; the writing thread touches nothing of the document.
    std::optional<GraphDocument::CopyWriter> writer = document.nativeCopyWriter(DocumentTypes::Tavlo, error);
    if (!writer)
        return false;
    const QString identifier = identifierFor(document);
    QJsonObject record;
    record.insert(QStringLiteral("session"), m_session);
    record.insert(QStringLiteral("originalPath"), document.fileURL());
    record.insert(QStringLiteral("fileType"), document.fileType());
    record.insert(QStringLiteral("displayName"), document.displayName());
    record.insert(QStringLiteral("savedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // Folder, session and lock are captured by value, as endSession() or a move may change the
    // members before a later write.
    const auto write = [folder = m_folder, session = m_session, lock = m_sessionLock,
                        copy = copyPath(m_folder, identifier), recordFile = recordPath(m_folder, identifier), writer = std::move(*writer),
                        content = QJsonDocument(record).toJson()](Error *writeError) {
        // The lock file lies in this folder, so the folder has to exist before hold().
        if (!QDir().mkpath(folder))
            return setError(writeError, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                                              QStringLiteral("The autosave folder \"%1\" cannot be created.").arg(folder)));
        // The copy first: a record is only ever beside a complete copy.
        return lock->hold(folder, session, writeError) && writer(copy, writeError)
               && VFWriteFileAtomically(recordFile, content, writeError);
    };
    // Failures from here on reach the log, not the caller: the true below means queued, not
    // written.
    m_writes->enqueue(identifier, write, [name = document.displayName()](const Error &failure) {
        failure.log(QStringLiteral("Autosave of \"%1\" failed").arg(name));
    });
    return true;
}

void DocumentAutosaver::discard(const VTAbstractDocument &document)
{
    const auto found = m_identifiers.constFind(&document);
    if (found == m_identifiers.constEnd())
        return;
    AutosaveEntry entry;
    entry.identifier = *found;
    entry.autosavePath = copyPath(m_folder, entry.identifier);
    // remove() flushes first, so a queued autosave of this document cannot bring the files back.
    remove(entry);
    m_identifiers.erase(found);
}

QList<AutosaveEntry> DocumentAutosaver::pendingRecoveries() const
{
    // This process's own autosaves and removals are on the disk before the folder is read.
    if (m_writes)
        m_writes->flush();
    QList<AutosaveEntry> entries;
    const QDir folder(m_folder);
    const QStringList records = folder.entryList({QStringLiteral("*.") + RecordExtension}, QDir::Files);
    for (const QString &name : records) {
        const QString identifier = QFileInfo(name).completeBaseName();
        // This covers adopted entries too: their record names the old session until the next
        // autosave.
        if (std::find(m_identifiers.cbegin(), m_identifiers.cend(), identifier) != m_identifiers.cend())
            continue;
        QFile file(folder.filePath(name));
        if (file.size() > MaximumRecordSize || !file.open(QIODevice::ReadOnly))
            continue;
        // A record that does not parse becomes an empty object; its entry is still listed, without
        // path or title, as long as the copy exists.
        const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
        const QString session = record.value(QStringLiteral("session")).toString();
        if (session == m_session || isLiveSession(session))
            continue;
        AutosaveEntry entry;
        entry.identifier = identifier;
        entry.autosavePath = copyPath(m_folder, identifier);
        if (!QFileInfo::exists(entry.autosavePath))
            continue;
        entry.originalPath = record.value(QStringLiteral("originalPath")).toString();
        entry.fileType = record.value(QStringLiteral("fileType")).toString();
        entry.displayName = record.value(QStringLiteral("displayName")).toString();
        entry.savedAt = QDateTime::fromString(record.value(QStringLiteral("savedAt")).toString(), Qt::ISODate);
        entries.append(entry);
    }
    std::sort(entries.begin(), entries.end(),
              [](const AutosaveEntry &a, const AutosaveEntry &b) { return a.savedAt > b.savedAt; });
    return entries;
}

void DocumentAutosaver::remove(const AutosaveEntry &entry) const
{
    // After the entry's autosave still being written, and at once: another process reading the
    // folder next (the next start) finds it gone.
    if (m_writes)
        m_writes->flush();
    // The copy goes before the record, because pendingRecoveries() skips a record without a copy.
    VFRemoveItem(entry.autosavePath, nullptr);
    QFile::remove(recordPath(m_folder, entry.identifier));
}

void DocumentAutosaver::adopt(const AutosaveEntry &entry, const VTAbstractDocument &document)
{
    // Nothing on the disk changes here. The document's next autosave overwrites the recovered
    // files with a record of this session, and discard() deletes them.
    m_identifiers.insert(&document, entry.identifier);
}
