#pragma once
// The stencil library's folders as groups: the stencils that come with the application, the
// user's own stencil folder and the connected folders that serve stencils. Each folder is read
// into a folder group (its stencil files, then a group per subfolder; a stencil package, a
// folder named like a stencil file, counts as a file). Every folder read and every stencil in
// it (a file, or a package's folder) is watched; a change, or a change of the connected folders,
// reads the folders again after a short pause and posts stencilsDidUpdate().
//
// There are no cloud stencil folders on this system: iCloudStencils() is always empty.
//
// The lists are snapshots of immutable groups and may be read on any thread.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilResourceGroup.h"

#include <Vanta/NotificationToken.h>

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <atomic>
#include <vector>

class QFileSystemWatcher;

class VANTATAVLOAPP_EXPORT StencilResourceManager : public QObject
{
    Q_OBJECT

public:
    /// A folder group of this name has no row of its own: its stencils and subgroups stand
    /// directly under their source.
    static inline const QString MiscellaneousFolderName = QStringLiteral("Miscellaneous");

    /// The application's manager, made on first use on the main thread.
    static StencilResourceManager &shared();

    explicit StencilResourceManager(QObject *parent = nullptr);
    ~StencilResourceManager() override;

    std::vector<ResourceGroupPtr> builtInStencils() const;
    std::vector<ResourceGroupPtr> localStencils() const;
    std::vector<ResourceGroupPtr> iCloudStencils() const { return {}; }
    std::vector<ResourceGroupPtr> linkedStencils() const;
    /// Changes each time the lists are read anew, and differs between managers: lists read
    /// under an unchanged count are still those held.
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }

    /// The three lists read from the folders now.
    struct Snapshot
    {
        std::vector<ResourceGroupPtr> builtIn;
        std::vector<ResourceGroupPtr> local;
        std::vector<ResourceGroupPtr> linked;
    };
    static Snapshot readSnapshot();

    /// Reads the folders again now and posts stencilsDidUpdate().
    void reload();
    /// Whether `path` names a stencil file by its name (a stencil package is a folder so named).
    static bool isStencilFileName(const QString &path);
    /// The folder group of `folder`: its stencil files and subfolders, read now.
    static ResourceGroupPtr readFolder(const QString &folder, const QString &name, bool editable);

signals:
    void stencilsDidUpdate();

private:
    void scheduleReload();
    void watch(const std::vector<ResourceGroupPtr> &groups);

    mutable QMutex m_mutex;
    Snapshot m_groups;
    std::atomic<quint64> m_generation;
    QFileSystemWatcher *m_watcher;
    QTimer m_pause;
    NotificationToken m_connectedFolders;
};
