/*
 * Reads the built-in, user and connected stencil folders into trees of groups and keeps them
 * current. reload() does the work in a fixed order: it reads the disk, swaps in the new lists with
 * a new generation number, sets the watches to match, then emits the signal. Changes seen by the
 * file watcher or the folder registry do not reload directly but start a timer that does. The
 * mutex guards only the swap and the getters' copies.
 */
#include "StencilResourceManager.h"

#include "Documents/ResourceFolders.h"
#include "Shell/ConnectedFolderRegistry.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QSet>

namespace {

/// Every manager's lists, each time they are read, are told apart by a number of their own.
quint64 nextGeneration()
{
    // One counter serves all managers, which is what keeps their numbers apart. The first number
    // given is 1, so 0 can stand for lists not read yet.
    static std::atomic<quint64> last {0};
    return ++last;
}

QString stencilExtension()
{
    return VFTypeRegistry::shared().preferredExtension(DocumentTypes::Stencil);
}

/// The folders of `group` and its subgroups, and every stencil in them (a package's folder and
/// its files): a write into an existing stencil file changes no folder of the group.
void collectWatchedPaths(const ResourceGroupPtr &group, QStringList &paths)
{
    if (!group)
        return;
    if (group->isFolderGroup())
        paths << group->folderURL();
    for (const QString &stencil : group->stencilURLs()) {
        paths << stencil;
        // A package is watched as a folder and also file by file, because a write into a file that
        // stays in place does not change the folder's listing. Only the files directly in the
        // package are added.
        if (QFileInfo(stencil).isDir())
            for (const QFileInfo &file : QDir(stencil).entryInfoList(QDir::Files))
                paths << file.absoluteFilePath();
    }
    for (const ResourceGroupPtr &subgroup : group->subgroups())
        collectWatchedPaths(subgroup, paths);
}

} // namespace

StencilResourceManager &StencilResourceManager::shared()
{
    // Never deleted, so no destructor runs for it while the process exits.
    static auto *manager = new StencilResourceManager;
    return *manager;
}

StencilResourceManager::StencilResourceManager(QObject *parent)
    : QObject(parent), m_generation(nextGeneration()), m_watcher(new QFileSystemWatcher(this))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(300);
    connect(&m_pause, &QTimer::timeout, this, &StencilResourceManager::reload);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &StencilResourceManager::scheduleReload);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &StencilResourceManager::scheduleReload);
    m_connectedFolders = ConnectedFolderRegistry::applicationRegistry().observeChanges([this] { scheduleReload(); });
    // The first reading happens here, so the lists are filled when the constructor returns. Its
    // signal comes before a caller can have connected to the new object.
    reload();
}

StencilResourceManager::~StencilResourceManager() = default;

std::vector<ResourceGroupPtr> StencilResourceManager::builtInStencils() const
{
    // The lock covers only the copying of shared pointers. The caller's groups stay alive and
    // unchanged when a later reload replaces the list.
    QMutexLocker lock(&m_mutex);
    return m_groups.builtIn;
}

std::vector<ResourceGroupPtr> StencilResourceManager::localStencils() const
{
    QMutexLocker lock(&m_mutex);
    return m_groups.local;
}

std::vector<ResourceGroupPtr> StencilResourceManager::linkedStencils() const
{
    QMutexLocker lock(&m_mutex);
    return m_groups.linked;
}

bool StencilResourceManager::isStencilFileName(const QString &path)
{
    return path.endsWith(QStringLiteral(".") + stencilExtension(), Qt::CaseInsensitive);
}

ResourceGroupPtr StencilResourceManager::readFolder(const QString &folder, const QString &name, bool editable)
{
    QStringList stencils;
    std::vector<ResourceGroupPtr> subgroups;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        // The name is tested before the kind of entry, since a package is a folder and would
        // otherwise become a subgroup. Linked folders are not entered, so a link back to a parent
        // cannot make the recursion endless.
        if (isStencilFileName(entry.fileName()))
            stencils << entry.absoluteFilePath();
        else if (entry.isDir() && !entry.isSymLink())
            subgroups.push_back(readFolder(entry.absoluteFilePath(), entry.fileName(), editable));
    }
    return std::make_shared<const ResourceGroup>(name, stencils, editable, QFileInfo(folder).absoluteFilePath(),
                                                 std::move(subgroups));
}

StencilResourceManager::Snapshot StencilResourceManager::readSnapshot()
{
    Snapshot groups;
    for (const QString &folder : ResourceFolders::internalStencilsURLs())
        groups.builtIn.push_back(readFolder(folder, MiscellaneousFolderName, false));
    const QString userFolder = ResourceFolders::stencilsURL();
    // A missing user folder leaves the local list empty, which reload() takes as the sign to watch
    // its parent instead.
    if (QFileInfo(userFolder).isDir())
        groups.local.push_back(readFolder(userFolder, MiscellaneousFolderName, true));
    for (const QString &folder : ConnectedFolderRegistry::applicationRegistry().folderURLs(ConnectedFolderUse::Stencils))
        groups.linked.push_back(readFolder(folder, QFileInfo(folder).fileName(), QFileInfo(folder).isWritable()));
    return groups;
}

void StencilResourceManager::reload()
{
    // The disk is read before the lock is taken, so getters on other threads do not wait for the
    // folder walk.
    const Snapshot groups = readSnapshot();
    {
        QMutexLocker lock(&m_mutex);
        m_groups = groups;
        // The number changes after the lists. A reader should take the number first and the lists
        // second: if a reload falls between, it holds new lists under an old number and merely
        // reads them once more. The other way round it could keep old lists under the new number.
        m_generation.store(nextGeneration(), std::memory_order_release);
    }
    std::vector<ResourceGroupPtr> all = groups.builtIn;
    all.insert(all.end(), groups.local.begin(), groups.local.end());
    all.insert(all.end(), groups.linked.begin(), groups.linked.end());
    // This must come before the parent folder is added below, because watch() removes every path
    // that is not in its own list, the parent included.
    watch(all);
    // The user's folder is watched from its parent until it exists.
    if (groups.local.empty() && QFileInfo(ResourceFolders::userRoot()).isDir())
        m_watcher->addPath(ResourceFolders::userRoot());
    emit stencilsDidUpdate();
}

void StencilResourceManager::scheduleReload()
{
    // Starting a running timer begins its interval again, so a burst of changes gives one reload:
    // changes at 0, 100 and 200 ms lead to a single one at 500 ms.
    m_pause.start();
}

void StencilResourceManager::watch(const std::vector<ResourceGroupPtr> &groups)
{
    QStringList paths;
    for (const ResourceGroupPtr &group : groups)
        collectWatchedPaths(group, paths);
    // A file replaced by a save (written aside, then renamed over) is no longer the one watched:
    // its watch is set again from the paths, not from what the watcher still holds.
    // Sets, not lists: a heavy library watches thousands of paths, and this runs on every reload.
    const QSet<QString> wanted(paths.cbegin(), paths.cend());
    QStringList gone;
    for (const QStringList &watched : {m_watcher->directories(), m_watcher->files()})
        for (const QString &path : watched)
            if (!wanted.contains(path))
                gone << path;
    // Qt logs a warning when it is given an empty list, hence this test and the one before
    // addPaths.
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    // Asked for again after the removal, so that only paths still watched count as kept. With a
    // and b watched and b and c wanted, a is removed, b is left alone and c is added.
    const QStringList directories = m_watcher->directories();
    const QStringList files = m_watcher->files();
    QSet<QString> kept(directories.cbegin(), directories.cend());
    kept.unite(QSet<QString>(files.cbegin(), files.cend()));
    QStringList added;
    for (const QString &path : std::as_const(paths))
        if (!kept.contains(path)) {
            // Also drops repeats, as when two sources reach the same folder and list its path
            // twice.
            kept.insert(path);
            added << path;
        }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}
