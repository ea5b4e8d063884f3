#include "StencilResourceManager.h"

#include "Documents/ResourceFolders.h"
#include "Shell/ConnectedFolderRegistry.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>

namespace {

QString stencilExtension()
{
    return VFTypeRegistry::shared().preferredExtension(DocumentTypes::Stencil);
}

void collectFolders(const ResourceGroupPtr &group, QStringList &folders)
{
    if (!group)
        return;
    if (group->isFolderGroup())
        folders << group->folderURL();
    for (const ResourceGroupPtr &subgroup : group->subgroups())
        collectFolders(subgroup, folders);
}

} // namespace

StencilResourceManager &StencilResourceManager::shared()
{
    static auto *manager = new StencilResourceManager;
    return *manager;
}

StencilResourceManager::StencilResourceManager(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(300);
    connect(&m_pause, &QTimer::timeout, this, &StencilResourceManager::reload);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &StencilResourceManager::scheduleReload);
    m_connectedFolders = ConnectedFolderRegistry::applicationRegistry().observeChanges([this] { scheduleReload(); });
    reload();
}

StencilResourceManager::~StencilResourceManager() = default;

std::vector<ResourceGroupPtr> StencilResourceManager::builtInStencils() const
{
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
    if (QFileInfo(userFolder).isDir())
        groups.local.push_back(readFolder(userFolder, MiscellaneousFolderName, true));
    for (const QString &folder : ConnectedFolderRegistry::applicationRegistry().folderURLs(ConnectedFolderUse::Stencils))
        groups.linked.push_back(readFolder(folder, QFileInfo(folder).fileName(), QFileInfo(folder).isWritable()));
    return groups;
}

void StencilResourceManager::reload()
{
    const Snapshot groups = readSnapshot();
    {
        QMutexLocker lock(&m_mutex);
        m_groups = groups;
    }
    std::vector<ResourceGroupPtr> all = groups.builtIn;
    all.insert(all.end(), groups.local.begin(), groups.local.end());
    all.insert(all.end(), groups.linked.begin(), groups.linked.end());
    watch(all);
    // The user's folder is watched from its parent until it exists.
    if (groups.local.empty() && QFileInfo(ResourceFolders::userRoot()).isDir())
        m_watcher->addPath(ResourceFolders::userRoot());
    emit stencilsDidUpdate();
}

void StencilResourceManager::scheduleReload()
{
    m_pause.start();
}

void StencilResourceManager::watch(const std::vector<ResourceGroupPtr> &groups)
{
    QStringList folders;
    for (const ResourceGroupPtr &group : groups)
        collectFolders(group, folders);
    const QStringList watched = m_watcher->directories();
    QStringList gone;
    for (const QString &folder : watched)
        if (!folders.contains(folder))
            gone << folder;
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList added;
    for (const QString &folder : std::as_const(folders))
        if (!watched.contains(folder))
            added << folder;
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}
