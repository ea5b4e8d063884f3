/*
 * Turns the paths into file URIs and sends them in one asynchronous D-Bus call, so the caller does
 * not wait for the reply. Without a session bus, or when the reply is an error, openFolders()
 * opens each distinct parent folder that folders() finds.
 */
#include "FileManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtGui/QDesktopServices>

namespace {

void openFolders(const QStringList &paths)
{
    for (const QString &folder : FileManager::folders(paths))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

namespace FileManager {

QStringList folders(const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths) {
        // The folder comes from the path's text, so /a/x.png and /a/y.png both give /a and add one
        // entry.
        const QString folder = QFileInfo(path).absolutePath();
        if (!result.contains(folder))
            result << folder;
    }
    return result;
}

void showItems(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolders(paths);
        return;
    }
    QStringList uris;
    for (const QString &path : paths)
        uris << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // The watcher keeps its own copy of the paths for the fallback. It goes through deleteLater()
    // because it is still emitting its signal here.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, paths] {
        if (watcher->isError())
            openFolders(paths);
        watcher->deleteLater();
    });
}

} // namespace FileManager
