#pragma once
// Builds the graphics of a canvas's graphics list. A long list is cut into runs that threads
// build side by side, each run with a context of its own (PropertyListImportContext::workerCopy);
// the runs' warnings and deferred work are then taken over in list order, so the outcome is
// the one a single thread reaches.
//
// What building a graphic may touch: the entry's property list (read only; the reader shares
// equal dictionaries between entries), the registries of coders, shapes and line ends (read
// only once the document's carried shapes are registered), the context's copy, and the new
// graphic itself, which belongs to no layer, canvas or undo manager until the list is built.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <vector>

class PropertyListImportContext;

namespace GraphicListBuilding {

/// Entries of a list built on one thread at a time.
inline constexpr qsizetype runLength = 1024;

/// How many threads build a list of `count` graphics read by `context`: one for short lists
/// and for contexts that watch each graphic loaded (PropertyListImportContext::loadedGraphic).
TAVLOSHAPES_EXPORT int threadsFor(qsizetype count, const PropertyListImportContext &context);

/// The graphic of one entry of a list, with the identifier it stores; null where the entry is
/// not a graphic or cannot be read, with a warning in `context`.
TAVLOSHAPES_EXPORT GraphicPtr graphicOfEntry(const Plist &entry, PropertyListImportContext &context);

/// The graphic of each entry of `list`, in order, with the identifiers the entries store; null
/// where an entry is not a graphic or cannot be read, with a warning in `context`.
TAVLOSHAPES_EXPORT std::vector<GraphicPtr> build(const PlistArray &list, PropertyListImportContext &context,
                                                 int threads);

} // namespace GraphicListBuilding
