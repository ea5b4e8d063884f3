/*
 * Stores the paths of open documents in a binary property list and reads them back for reopening.
 * Writing goes through the shared write queue, and reading flushes that queue first, so a list
 * remembered earlier in the same process is seen. Both do nothing while window restoration is
 * disabled.
 */
#include "SessionDocuments.h"

#include "WindowRestoration.h"

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFFileWriteQueue.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QUrl>

namespace {

Q_LOGGING_CATEGORY(sessionLog, "vantatavlo.window.session", QtWarningMsg)

const QString DocumentsKey = QStringLiteral("Documents");

} // namespace

namespace SessionDocuments {

QString storageFile()
{
    return QFileInfo(WindowRestoration::storageFile()).dir().filePath(QStringLiteral("OpenDocuments.plist"));
}

void remember(const QStringList &paths)
{
    if (!WindowRestoration::isEnabled())
        return;
    // An empty list is written too, so a session that ends without documents replaces the list of
    // the one before.
    PlistArray list;
    for (QString path : paths) {
        // File URLs become local paths; entries left empty, such as a document without a file, are
        // skipped.
        if (path.startsWith(u"file:"))
            path = QUrl(path).toLocalFile();
        if (!path.isEmpty())
            list.push_back(Plist(QFileInfo(path).absoluteFilePath()));
    }
    PlistDictionary record;
    record.insert(DocumentsKey, std::move(list));
    // Written on the application's writing thread (the end of the application waits for it).
    const QString file = storageFile();
    VFFileWriteQueue::shared().enqueue(
        file,
        [file, record = std::move(record)](Error *error) {
            // The folder may not exist yet, and the atomic write needs it.
            QDir().mkpath(QFileInfo(file).absolutePath());
            return VFWriteFileAtomically(file, PlistIO::write(Plist(record), PlistIO::Format::Binary), error);
        },
        [](const Error &error) { qCWarning(sessionLog) << "Could not remember the open documents:" << error.toString(); });
}

QStringList documentsToReopen()
{
    // The preference is checked only here: with it off, the list is still written but not
    // reopened.
    if (!WindowRestoration::isEnabled()
        || !VFPreference::preferenceForKey(ReopenDocumentsKey, true)->boolValue())
        return {};
    // What this process remembered last is read back.
    VFFileWriteQueue::shared().flush();
    QFile file(storageFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Error error;
    const Plist plist = PlistIO::read(file.readAll(), &error);
    // Content that is not a dictionary gives an empty list, and the read error is not reported.
    if (!plist.isDictionary())
        return {};
    QStringList paths;
    // A document moved or deleted since is left out without a word.
    for (const Plist &entry : plist.toDictionary().arrayValue(DocumentsKey))
        if (entry.isString() && QFileInfo::exists(entry.toString()) && !paths.contains(entry.toString()))
            paths << entry.toString();
    return paths;
}

} // namespace SessionDocuments
