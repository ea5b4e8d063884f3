#include "DocumentAutosaver.h"

#include "VTAbstractDocument.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>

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

} // namespace

QString DocumentAutosaver::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("Autosave"));
}

DocumentAutosaver::DocumentAutosaver(QString folder)
    : m_folder(std::move(folder)), m_session(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

DocumentAutosaver::~DocumentAutosaver() = default;
DocumentAutosaver::DocumentAutosaver(DocumentAutosaver &&) noexcept = default;
DocumentAutosaver &DocumentAutosaver::operator=(DocumentAutosaver &&) noexcept = default;

bool DocumentAutosaver::holdSessionLock(Error *error)
{
    if (m_sessionLock && m_sessionLock->isLocked())
        return true;
    m_sessionLock = std::make_unique<QLockFile>(lockPath(m_folder, m_session));
    m_sessionLock->setStaleLockTime(0);
    if (m_sessionLock->tryLock(0))
        return true;
    return setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                                 QStringLiteral("The autosave folder \"%1\" cannot be used.").arg(m_folder)));
}

void DocumentAutosaver::endSession()
{
    m_sessionLock.reset();
    m_identifiers.clear();
    m_session = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool DocumentAutosaver::isLiveSession(const QString &session) const
{
    if (session.isEmpty())
        return false;
    const QString path = lockPath(m_folder, session);
    if (!QFileInfo::exists(path))
        return false;
    // A lock whose process is gone is stale and can be taken; a live one cannot.
    QLockFile probe(path);
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return probe.error() == QLockFile::LockFailedError;
    probe.unlock();
    return false;
}

QString DocumentAutosaver::identifierFor(const VTAbstractDocument &document)
{
    QString &identifier = m_identifiers[&document];
    if (identifier.isEmpty())
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return identifier;
}

bool DocumentAutosaver::autosave(VTAbstractDocument &document, Error *error)
{
    if (!document.isDocumentEdited()) {
        discard(document);
        return true;
    }
    if (!QDir().mkpath(m_folder))
        return setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                                     QStringLiteral("The autosave folder \"%1\" cannot be created.").arg(m_folder)));
    if (!holdSessionLock(error))
        return false;
    const QString identifier = identifierFor(document);
    const QDir folder(m_folder);
    const QString copy = folder.filePath(identifier + QLatin1Char('.') + AutosaveExtension);
    if (!document.writeSafelyToURL(copy, DocumentTypes::Tavlo, SaveOperation::SaveTo, error))
        return false;

    QJsonObject record;
    record.insert(QStringLiteral("session"), m_session);
    record.insert(QStringLiteral("originalPath"), document.fileURL());
    record.insert(QStringLiteral("fileType"), document.fileType());
    record.insert(QStringLiteral("displayName"), document.displayName());
    record.insert(QStringLiteral("savedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return VFWriteFileAtomically(folder.filePath(identifier + QLatin1Char('.') + RecordExtension),
                                 QJsonDocument(record).toJson(), error);
}

void DocumentAutosaver::discard(const VTAbstractDocument &document)
{
    const auto found = m_identifiers.constFind(&document);
    if (found == m_identifiers.constEnd())
        return;
    AutosaveEntry entry;
    entry.identifier = *found;
    entry.autosavePath = QDir(m_folder).filePath(entry.identifier + QLatin1Char('.') + AutosaveExtension);
    remove(entry);
    m_identifiers.erase(found);
}

QList<AutosaveEntry> DocumentAutosaver::pendingRecoveries() const
{
    QList<AutosaveEntry> entries;
    const QDir folder(m_folder);
    const QStringList records = folder.entryList({QStringLiteral("*.") + RecordExtension}, QDir::Files);
    for (const QString &name : records) {
        const QString identifier = QFileInfo(name).completeBaseName();
        if (std::find(m_identifiers.cbegin(), m_identifiers.cend(), identifier) != m_identifiers.cend())
            continue;
        QFile file(folder.filePath(name));
        if (file.size() > MaximumRecordSize || !file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
        const QString session = record.value(QStringLiteral("session")).toString();
        if (session == m_session || isLiveSession(session))
            continue;
        AutosaveEntry entry;
        entry.identifier = identifier;
        entry.autosavePath = folder.filePath(identifier + QLatin1Char('.') + AutosaveExtension);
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
    VFRemoveItem(entry.autosavePath, nullptr);
    QFile::remove(QDir(m_folder).filePath(entry.identifier + QLatin1Char('.') + RecordExtension));
}

void DocumentAutosaver::adopt(const AutosaveEntry &entry, const VTAbstractDocument &document)
{
    m_identifiers.insert(&document, entry.identifier);
}
