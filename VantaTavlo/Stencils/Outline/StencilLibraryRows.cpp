/*
 * Builds the rows of each outline section and finds which source a stencil or folder belongs to.
 * Built-in, local, iCloud and linked rows come from the resource manager's groups; related and
 * favourite rows come from the window's path lists. SectionRowsCache stands in front of
 * sectionRows() and groupRows() for repeated questions, while the look-ups walk the group sources
 * in one fixed order, so the first match wins.
 */
#include "StencilLibraryRows.h"

#include "Stencils/Library/StencilResourceManager.h"
#include "Stencils/Library/StencilWritability.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <array>
#include <functional>

namespace StencilLibraryRows {

namespace {

using GroupList = std::vector<ResourceGroupPtr>;

/// The four group sources in look-up order.
std::array<std::pair<StencilDomain, GroupList>, 4> groupSources(const StencilResourceManager &manager)
{
    // The order matters: a path or folder held by two sources is reported under the earlier one.
    return {{{StencilDomain::builtIn, manager.builtInStencils()},
             {StencilDomain::local, manager.localStencils()},
             {StencilDomain::icloud, manager.iCloudStencils()},
             {StencilDomain::linked, manager.linkedStencils()}}};
}

/// The groups of the group source `domain`; nothing for the other sources.
std::optional<GroupList> groupsOf(StencilDomain domain, const StencilResourceManager &manager)
{
    switch (domain) {
    case StencilDomain::builtIn:
        return manager.builtInStencils();
    case StencilDomain::local:
        return manager.localStencils();
    case StencilDomain::icloud:
        return manager.iCloudStencils();
    case StencilDomain::linked:
        return manager.linkedStencils();
    default:
        // No value means that the source has no groups by nature, which callers tell apart from a
        // group source whose list is empty.
        return std::nullopt;
    }
}

bool samePath(const QString &a, const QString &b)
{
    // Paths are compared as absolute text without resolving symbolic links, so a link and its
    // target count as different.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

bool listHolds(const QStringList &paths, const QString &path)
{
    return std::any_of(paths.begin(), paths.end(), [&](const QString &each) { return samePath(each, path); });
}

/// One of the group's own stencil files, or for a folder group also one of any subgroup.
bool groupContains(const ResourceGroup &group, const QString &path)
{
    return listHolds(group.isFolderGroup() ? group.allStencilURLs() : group.stencilURLs(), path);
}

// The rows keep the order of the list; unlike groupRows(), nothing is sorted here.
std::vector<StencilViewRowData> stencilRows(const QStringList &paths, StencilDomain domain)
{
    std::vector<StencilViewRowData> rows;
    for (const QString &path : paths)
        rows.emplace_back(domain, path, isParentFolderWritable(path) && !isBuiltInStencil(path));
    return rows;
}

} // namespace

bool isParentFolderWritable(const QString &path)
{
    // The folder is asked, not the file, because renaming or removing a file changes its folder. A
    // folder that does not exist gives false.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isDir() && folder.isWritable();
}

std::vector<StencilViewRowData> groupRows(const GroupList &groups, StencilDomain domain)
{
    std::vector<StencilViewRowData> rows;
    for (const ResourceGroupPtr &group : groups) {
        // The miscellaneous folder gets no row of its own: its files and direct subgroups move up
        // a level. With two files and one subgroup it adds three rows, which the sort below then
        // mixes with the other groups.
        if (group->name() == StencilResourceManager::MiscellaneousFolderName && group->isFolderGroup()) {
            for (const QString &url : group->stencilURLs())
                rows.emplace_back(domain, url, group->isEditable());
            for (const ResourceGroupPtr &subgroup : group->subgroups())
                rows.emplace_back(domain, subgroup);
            continue;
        }
        rows.emplace_back(domain, group);
    }
    StencilViewRowData::sortByName(rows);
    return rows;
}

std::vector<StencilViewRowData> sectionRows(StencilDomain domain, const StencilResourceManager &manager,
                                            const WindowLists &lists)
{
    switch (domain) {
    case StencilDomain::related: {
        std::vector<StencilViewRowData> rows = stencilRows(lists.documentStencils, StencilDomain::related);
        // The reference objects row carries no group and comes first, so this section has a row
        // even when the document lists no stencils.
        rows.insert(rows.begin(), StencilViewRowData(StencilDomain::referenceObjects, nullptr));
        return rows;
    }
    case StencilDomain::favorites:
        return stencilRows(lists.favoriteStencils, StencilDomain::favorites);
    default: {
        const std::optional<GroupList> groups = groupsOf(domain, manager);
        return groups ? groupRows(*groups, domain) : std::vector<StencilViewRowData>();
    }
    }
}

// The reference returned points into the cache, and a later call for the same domain may change
// the rows behind it. The window's lists are asked for only when the domain has no groups.
const std::vector<StencilViewRowData> &SectionRowsCache::rows(StencilDomain domain, const StencilResourceManager &manager,
                                                              const std::function<WindowLists()> &lists)
{
    Entry &entry = m_entries[domain];
    // The manager's lists unchanged since they were taken: their rows stand, without taking
    // the lists again for each row laid out.
    const quint64 generation = manager.generation();
    if (entry.generation == generation)
        return entry.rows;
    std::optional<GroupList> groups = groupsOf(domain, manager);
    if (!groups) {
        // The generation is not stored here: it speaks for the manager's lists, not for the
        // window's, which are read afresh.
        entry.rows = sectionRows(domain, manager, lists());
        return entry.rows;
    }
    const auto sameGroup = [](const ResourceGroupPtr &a, const ResourceGroupPtr &b) { return a.get() == b.get(); };
    // Groups are compared by identity, so a changed group must arrive as a new object to be
    // noticed. The entry holds on to the old groups, so a new one cannot turn up at the address of
    // one already freed.
    if (!std::equal(groups->begin(), groups->end(), entry.groups.begin(), entry.groups.end(), sameGroup)) {
        entry.rows = groupRows(*groups, domain);
        // The move comes after the rows are built, as it empties the local list.
        entry.groups = std::move(*groups);
    }
    // This is the number read before the lists were taken. Had it risen in between, the next call
    // would see a difference and look again.
    entry.generation = generation;
    return entry.rows;
}

GroupList allStencils(const StencilResourceManager &manager)
{
    GroupList all;
    for (const auto &[domain, groups] : groupSources(manager))
        all.insert(all.end(), groups.begin(), groups.end());
    return all;
}

// Only the top-level groups of each source are compared, by value; a group that equals none of
// them gives StencilDomain::none.
StencilDomain domainFor(const ResourceGroup &group, const StencilResourceManager &manager)
{
    for (const auto &[domain, groups] : groupSources(manager))
        for (const ResourceGroupPtr &each : groups)
            if (*each == group)
                return domain;
    return StencilDomain::none;
}

// With checkDocumentStencils the window's lists come before the library: a path that is both a
// document stencil and a favourite is reported as related. Without it only the group sources are
// searched, and a path found nowhere gives no value.
std::optional<StencilSelection> stencilSelection(const QString &path, bool checkDocumentStencils,
                                                 const StencilResourceManager &manager, const WindowLists &lists)
{
    if (checkDocumentStencils) {
        if (listHolds(lists.documentStencils, path))
            return StencilSelection(StencilDomain::related, path);
        if (listHolds(lists.favoriteStencils, path))
            return StencilSelection(StencilDomain::favorites, path);
    }
    for (const auto &[domain, groups] : groupSources(manager))
        for (const ResourceGroupPtr &group : groups)
            if (groupContains(*group, path))
                return StencilSelection(domain, path);
    return std::nullopt;
}

namespace {

/// The first folder group, in look-up order, that is or holds `folder`, with its source.
std::optional<std::pair<StencilDomain, ResourceGroupPtr>> findFolder(const QString &folder, const StencilResourceManager &manager)
{
    for (const auto &[domain, groups] : groupSources(manager))
        for (const ResourceGroupPtr &group : groups) {
            // Groups that do not stand for a folder cannot answer for a folder path.
            if (!group->isFolderGroup())
                continue;
            // A descendant is handed out sharing its root, which keeps it alive.
            if (const ResourceGroup *found = group->groupFor(folder))
                return std::pair(domain, ResourceGroupPtr(group, found));
        }
    return std::nullopt;
}

} // namespace

// The row carries the source in which the folder was found, so a subfolder gets the domain of its
// root group.
std::optional<StencilViewRowData> groupRowData(const QString &folder, const StencilResourceManager &manager)
{
    const auto found = findFolder(folder, manager);
    if (!found)
        return std::nullopt;
    return StencilViewRowData(found->first, found->second);
}

ResourceGroupPtr resourceGroup(const QString &folder, const StencilResourceManager &manager)
{
    const auto found = findFolder(folder, manager);
    return found ? found->second : nullptr;
}

} // namespace StencilLibraryRows
