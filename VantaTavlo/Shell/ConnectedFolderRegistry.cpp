/*
 * Keeps folders and their use numbers in a preference, with no cached copy. Each query parses the
 * stored value again, and each edit reads the list, changes it and writes it back whole through
 * store(), which is also where listeners hear of the change. Paths pass through cleanFolder() both
 * on reading and in the arguments of an edit, so a plain string comparison is enough to find a
 * folder.
 */
#include "ConnectedFolderRegistry.h"

#include <Vanta/Plist.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

ConnectedFolderRegistry *installedDefault = nullptr;

const QString PathKey = QStringLiteral("Path");
const QString UsesKey = QStringLiteral("Uses");

// Works on the text alone: "/a/./b/../c/" becomes "/a/c", and a relative path becomes empty.
// Symbolic links are not resolved, so two routes to one directory count as two folders.
QString cleanFolder(const QString &path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

} // namespace

ConnectedFolderRegistry::ConnectedFolderRegistry(QString scheme, QList<int> supportedUses)
    : m_scheme(std::move(scheme)), m_supportedUses(std::move(supportedUses))
{
}

ConnectedFolderRegistry &ConnectedFolderRegistry::applicationRegistry()
{
    // The static runs the lambda once, even with several threads calling. The object is never
    // deleted, so it stays usable while other statics are destroyed at exit.
    static ConnectedFolderRegistry *registry = [] {
        auto *made = new ConnectedFolderRegistry(
            ApplicationScheme, {ConnectedFolderUse::LinkedDocuments, ConnectedFolderUse::Templates,
                                ConnectedFolderUse::Stencils, ConnectedFolderUse::Themes, ConnectedFolderUse::Automation});
        made->setupDefaultRegistry();
        return made;
    }();
    return *registry;
}

ConnectedFolderRegistry *ConnectedFolderRegistry::defaultRegistry()
{
    return installedDefault;
}

void ConnectedFolderRegistry::setupDefaultRegistry()
{
    installedDefault = this;
}

// Keeps the order of the input and the first of any duplicates: when 0, 2, 1, 3 and 6 are
// supported, {2, 5, 0, 2} gives {2, 0}.
QList<int> ConnectedFolderRegistry::supported(const QList<int> &uses) const
{
    QList<int> result;
    for (int use : uses) {
        if (m_supportedUses.contains(use) && !result.contains(use))
            result << use;
    }
    return result;
}

QList<ConnectedFolder> ConnectedFolderRegistry::connectedFolders() const
{
    QList<ConnectedFolder> folders;
    const QVariant stored = VFPreference::preferenceForKey(ConnectedFoldersKey)->objectValue();
    for (const QVariant &entry : stored.toList()) {
        const QVariantMap record = entry.toMap();
        ConnectedFolder folder;
        folder.folderURL = cleanFolder(record.value(PathKey).toString());
        // A record skipped here is also absent from the list an edit writes back, so the next
        // store() removes it from the preference.
        if (folder.folderURL.isEmpty())
            continue;
        QList<int> uses;
        for (const QVariant &use : record.value(UsesKey).toList()) {
            // The flag tells a value that is no number from a real 0, which is the use
            // LinkedDocuments.
            bool isNumber = false;
            const int value = use.toInt(&isNumber);
            if (isNumber)
                uses << value;
        }
        folder.uses = supported(uses);
        folders << folder;
    }
    return folders;
}

QStringList ConnectedFolderRegistry::folderURLs(int use) const
{
    QStringList result;
    for (const ConnectedFolder &folder : connectedFolders()) {
        // A folder missing from disk is only left out of this answer; it stays connected and is
        // listed again once the directory is back.
        if (folder.acceptsUse(use) && QFileInfo(folder.folderURL).isDir())
            result << folder.folderURL;
    }
    return result;
}

void ConnectedFolderRegistry::store(const QList<ConnectedFolder> &folders)
{
    QVariantList records;
    for (const ConnectedFolder &folder : folders) {
        QVariantList uses;
        for (int use : folder.uses)
            uses << use;
        records << QVariantMap{{PathKey, folder.folderURL}, {UsesKey, uses}};
    }
    // Written before the callbacks run, so a listener that calls connectedFolders() reads the new
    // list.
    VFPreference::preferenceForKey(ConnectedFoldersKey)->setObjectValue(records);
    if (m_changed)
        m_changed();
    m_observers.notify();
}

bool ConnectedFolderRegistry::addFolder(const QString &path, const QList<int> &uses)
{
    const QString folder = cleanFolder(path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QList<ConnectedFolder> folders = connectedFolders();
    for (ConnectedFolder &existing : folders) {
        if (existing.folderURL == folder) {
            // Joins the uses: {0} with {1, 0} added becomes {0, 1}. Listeners are called even when
            // nothing new was added.
            existing.uses = supported(existing.uses + uses);
            store(folders);
            return true;
        }
    }
    folders << ConnectedFolder{folder, supported(uses)};
    store(folders);
    return true;
}

// Replaces the uses rather than joining them. The directory need not exist, so a folder missing
// from disk can still be edited; an unknown path changes nothing and calls no listener.
void ConnectedFolderRegistry::setUses(const QString &path, const QList<int> &uses)
{
    const QString folder = cleanFolder(path);
    QList<ConnectedFolder> folders = connectedFolders();
    for (ConnectedFolder &existing : folders) {
        if (existing.folderURL == folder) {
            existing.uses = supported(uses);
            store(folders);
            return;
        }
    }
}

bool ConnectedFolderRegistry::removeFolder(const QString &path)
{
    const QString folder = cleanFolder(path);
    QList<ConnectedFolder> folders = connectedFolders();
    // A relative path was cleaned to an empty string, which matches no entry because
    // connectedFolders() never returns an empty one.
    const qsizetype removed = folders.removeIf([&](const ConnectedFolder &item) { return item.folderURL == folder; });
    if (removed == 0)
        return false;
    store(folders);
    return true;
}
