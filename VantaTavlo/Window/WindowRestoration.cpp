#include "WindowRestoration.h"

#include "TavloWindowController.h"
#include "VTWindow.h"
#include "WindowToolbar.h"

#include "Documents/VTAbstractDocument.h"

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFFileWriteQueue.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include <limits>
#include <map>
#include <mutex>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(restorationLog, "vantatavlo.window.restoration", QtWarningMsg)

QString &storageOverride()
{
    static QString path;
    return path;
}

bool &enabledFlag()
{
    static bool enabled = false;
    return enabled;
}

const QString WindowKey = QStringLiteral("Window");
const QString PalettesKey = QStringLiteral("Palettes");
const QString SavedKey = QStringLiteral("Saved");
const QString ToolbarKey = QStringLiteral("ToolbarShown");
const QString StatusBarKey = QStringLiteral("StatusBarShown");
const QString LeftKey = QStringLiteral("LeftSidebarShown");
const QString RightKey = QStringLiteral("RightSidebarShown");

std::map<QString, WindowRestoration::Companion> &companions()
{
    static std::map<QString, WindowRestoration::Companion> registered;
    return registered;
}

/// A damaged or foreign file reads as no records at all.
PlistDictionary readRecordFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Error error;
    const Plist plist = PlistIO::read(file.readAll(), &error);
    return plist.isDictionary() ? plist.toDictionary() : PlistDictionary();
}

/// Only the newest records stay.
void keepNewest(PlistDictionary &records)
{
    while (records.size() > WindowRestoration::MaximumRecords) {
        QString oldest;
        qint64 oldestTime = std::numeric_limits<qint64>::max();
        for (const auto &[path, value] : records) {
            const qint64 saved = value.isDictionary() ? value.toDictionary().value(SavedKey).toInteger() : 0;
            if (saved < oldestTime) {
                oldestTime = saved;
                oldest = path;
            }
        }
        records.remove(oldest);
    }
}

/// The records as this process knows them: the file as it was read once, with every record
/// remembered since. The file gets them on the application's writing thread, a moment later:
/// each write merges this process's records not written yet into the file as it is on disk
/// then (records other processes wrote stay).
struct RecordStore
{
    std::mutex mutex; // guards the fields below
    QString file;     ///< the file `records` belong to; empty until read
    PlistDictionary records;
    PlistDictionary unwritten; ///< by key, this process's records the file does not hold yet

    static RecordStore &shared()
    {
        static RecordStore store;
        return store;
    }

    /// The records of the storage file (read from it the first time).
    PlistDictionary current()
    {
        const QString path = WindowRestoration::storageFile();
        std::lock_guard lock(mutex);
        if (file != path) {
            file = path;
            records = readRecordFile(path);
            unwritten = {};
        }
        return records;
    }

    void remember(const QString &key, const Plist &record)
    {
        current();
        QString path;
        {
            std::lock_guard lock(mutex);
            records.insert(key, record);
            keepNewest(records);
            unwritten.insert(key, record);
            path = file;
        }
        VFFileWriteQueue::shared().enqueue(path, [this, path](Error *error) { return write(path, error); },
                                           [](const Error &error) {
                                               qCWarning(restorationLog) << "Could not remember the window state:" << error.toString();
                                           });
    }

    /// On the writing thread: the records not written yet, merged into the file.
    bool write(const QString &path, Error *error)
    {
        PlistDictionary taken;
        {
            std::lock_guard lock(mutex);
            if (path != file)
                return true; // a file left since; setStorageFile() wrote what it had first
            std::swap(taken, unwritten);
        }
        if (taken.isEmpty())
            return true;
        PlistDictionary merged = readRecordFile(path);
        for (const auto &[key, record] : taken)
            merged.insert(key, record);
        keepNewest(merged);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const bool written = VFWriteFileAtomically(path, PlistIO::write(Plist(merged), PlistIO::Format::Binary), error);
        std::lock_guard lock(mutex);
        if (path != file)
            return written;
        if (!written) {
            // Tried again with the next record remembered; newer ones of the same keys win.
            for (const auto &[key, record] : unwritten)
                taken.insert(key, record);
            unwritten = std::move(taken);
            return false;
        }
        // Records remembered meanwhile stay on top of what the file holds now.
        for (const auto &[key, record] : unwritten)
            merged.insert(key, record);
        keepNewest(merged);
        records = std::move(merged);
        return true;
    }

    /// Forgets the records read (after the storage file changed), once the file has them.
    void reset()
    {
        VFFileWriteQueue::shared().flush();
        std::lock_guard lock(mutex);
        file.clear();
        records = {};
        unwritten = {};
    }
};

PlistDictionary readRecords()
{
    if (!enabledFlag())
        return {};
    return RecordStore::shared().current();
}

/// The record's key: the absolute path of the document's file (given as a path or a file URL).
QString documentKey(QString file)
{
    if (file.startsWith(u"file:"))
        file = QUrl(file).toLocalFile();
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

QString documentPath(const TavloWindowController &controller)
{
    return controller.tavloDocument() ? documentKey(controller.linkBaseURL()) : QString();
}

} // namespace

namespace WindowRestoration {

bool isEnabled()
{
    return enabledFlag();
}

void setEnabled(bool enabled)
{
    enabledFlag() = enabled;
}

QString storageFile()
{
    if (!storageOverride().isEmpty())
        return storageOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("WindowStates.plist"));
}

void setStorageFile(const QString &path)
{
    RecordStore::shared().reset();
    storageOverride() = path;
}

void setCompanion(const QString &key, Companion companion)
{
    if (companion.save || companion.restore)
        companions()[key] = std::move(companion);
    else
        companions().erase(key);
}

void save(const TavloWindowController &controller)
{
    const QString key = documentPath(controller);
    const std::optional<PlistDictionary> info = controller.propertyListRepresentation();
    if (!isEnabled() || key.isEmpty() || !info)
        return;
    PlistDictionary record;
    record.insert(WindowKey, *info);
    record.insert(PalettesKey, controller.encodeRestorableState());
    record.insert(SavedKey, QDateTime::currentSecsSinceEpoch());
    if (WindowToolbar *toolbar = controller.toolbar())
        record.insert(ToolbarKey, !toolbar->isHidden());
    record.insert(StatusBarKey, controller.statusBarShown());
    if (controller.paletteSidebars())
        for (const auto &[left, key] : {std::pair {true, LeftKey}, std::pair {false, RightKey}})
            record.insert(key, controller.sidebarShown(left));
    for (const auto &[name, companion] : companions())
        if (companion.save)
            if (std::optional<Plist> state = companion.save(controller))
                record.insert(name, std::move(*state));
    RecordStore::shared().remember(key, record);
}

std::optional<PlistDictionary> windowInfoFor(const QString &filePath)
{
    const QString key = documentKey(filePath);
    if (key.isEmpty())
        return std::nullopt;
    const PlistDictionary records = readRecords();
    const Plist &record = records.value(key);
    if (!record.isDictionary() || !record.toDictionary().value(WindowKey).isDictionary())
        return std::nullopt;
    return record.toDictionary().value(WindowKey).toDictionary();
}

bool restore(TavloWindowController &controller)
{
    const QString key = documentPath(controller);
    if (key.isEmpty())
        return false;
    const PlistDictionary records = readRecords();
    const Plist &found = records.value(key);
    if (!found.isDictionary())
        return false;
    const PlistDictionary &record = found.toDictionary();
    if (record.value(PalettesKey).isDictionary())
        controller.restoreState(record.value(PalettesKey).toDictionary());
    if (WindowToolbar *toolbar = controller.toolbar(); toolbar && record.value(ToolbarKey).isBoolean())
        toolbar->setVisible(record.boolValue(ToolbarKey, true));
    if (record.value(StatusBarKey).isBoolean())
        controller.setStatusBarShown(record.boolValue(StatusBarKey, true));
    for (const auto &[left, key] : {std::pair {true, LeftKey}, std::pair {false, RightKey}})
        if (record.value(key).isBoolean())
            controller.setSidebarShown(left, record.boolValue(key, true));
    for (const auto &[name, companion] : companions())
        if (companion.restore && record.contains(name))
            companion.restore(controller, record.value(name));
    return true;
}

} // namespace WindowRestoration
