#pragma once
// The rows of each source of the stencil outline and the look-ups from a file or folder back to
// its source or row. The group sources (built in, this device, cloud, connected folders) come
// from the resource manager's groups, always asked in that order; the favourites and the
// document's stencils from the lists the caller hands in. Everything is read anew on each call,
// except through a SectionRowsCache.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilViewRowData.h"

#include "Stencils/Library/StencilSelection.h"

#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class StencilResourceManager;

namespace StencilLibraryRows {

/// The lists a window adds to the resource manager's groups.
struct WindowLists
{
    QStringList favoriteStencils;
    QStringList documentStencils;
};

/// The rows directly under the source `domain`: the symbols row and the document's stencils
/// (related), the favourites in the user's order, or the group rows of a group source sorted
/// by name (the stencils of the miscellaneous folder among them). Other sources have none.
VANTATAVLOAPP_EXPORT std::vector<StencilViewRowData> sectionRows(StencilDomain domain, const StencilResourceManager &manager,
                                                                 const WindowLists &lists);
/// One row per group of `groups`, the miscellaneous folder standing for its stencils and
/// subgroups; sorted by name.
VANTATAVLOAPP_EXPORT std::vector<StencilViewRowData> groupRows(const std::vector<ResourceGroupPtr> &groups, StencilDomain domain);

/// The rows sectionRows() reads, kept for a group source for as long as the resource manager
/// holds the same groups for it (reading the library again makes new groups, so a change is
/// never missed); the favourites and the document's stencils are read anew on each call. An
/// outline asks for a source's rows at every row it lays out, and reading thousands of them
/// anew each time made every layout of the tree cost milliseconds per source.
class VANTATAVLOAPP_EXPORT SectionRowsCache
{
public:
    /// The rows of `domain`, valid until the next call; `lists` is asked only for the sources
    /// that list them.
    const std::vector<StencilViewRowData> &rows(StencilDomain domain, const StencilResourceManager &manager,
                                                const std::function<WindowLists()> &lists);

private:
    struct Entry
    {
        std::vector<ResourceGroupPtr> groups;
        std::vector<StencilViewRowData> rows;
        quint64 generation = 0; // the manager's generation the groups were taken at
    };
    std::map<StencilDomain, Entry> m_entries;
};

/// The groups of every group source, built in first.
VANTATAVLOAPP_EXPORT std::vector<ResourceGroupPtr> allStencils(const StencilResourceManager &manager);
/// The group source holding `group`; none when no source does.
VANTATAVLOAPP_EXPORT StencilDomain domainFor(const ResourceGroup &group, const StencilResourceManager &manager);

/// The source `path` is listed under: with `checkDocumentStencils` the document's stencils
/// (related) and then the favourites first; then the group sources. Nothing when no source has it.
VANTATAVLOAPP_EXPORT std::optional<StencilSelection> stencilSelection(const QString &path, bool checkDocumentStencils,
                                                                      const StencilResourceManager &manager,
                                                                      const WindowLists &lists);
/// The group row of the folder `folder` (the first source that has it), or nothing.
VANTATAVLOAPP_EXPORT std::optional<StencilViewRowData> groupRowData(const QString &folder, const StencilResourceManager &manager);
VANTATAVLOAPP_EXPORT ResourceGroupPtr resourceGroup(const QString &folder, const StencilResourceManager &manager);

/// Whether new files may be made in the folder holding `path` (a missing folder may not).
VANTATAVLOAPP_EXPORT bool isParentFolderWritable(const QString &path);

} // namespace StencilLibraryRows
