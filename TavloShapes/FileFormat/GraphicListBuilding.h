#pragma once
// Builds the graphics of a canvas's graphics list, and writes graphics into one. A long list is
// cut into runs that threads build side by side, each run with a context of its own
// (PropertyListImportContext::workerCopy); the runs' warnings and deferred work are then taken
// over in list order, so the outcome is the one a single thread reaches.
//
// What building a graphic may touch: the entry's property list (read only; the reader shares
// equal dictionaries between entries), the registries of coders, shapes and line ends (read
// only once the document's carried shapes are registered), the context's copy, and the new
// graphic itself, which belongs to no layer, canvas or undo manager until the list is built.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>
#include <Vanta/PlistPieces.h>

#include <vector>

class PropertyListExportContext;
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

/// A graphic to write and the index of its layer among its canvas's layers.
struct PlacedGraphic
{
    const Graphic *graphic;
    int layerIndex;
};

/// How many threads write a list of `count` graphics: one for short lists.
TAVLOSHAPES_EXPORT int threadsForWriting(qsizetype count);

/// The entries of a canvas's graphics list, in order: each graphic's property list with its
/// layer's index. A long list is written by `threads` threads side by side, each run with a
/// context of its own (PropertyListExportContext::workerCopy) and a style memo of its own when
/// one is open; a list with something for `context` to gather (an image) is then written again
/// by `context` alone. Writing a graphic only reads it, the graphics it names and the coder
/// registries.
TAVLOSHAPES_EXPORT PlistArray encode(const std::vector<PlacedGraphic> &graphics, PropertyListExportContext &context,
                                     int threads);

/// What writes the XML text of the entries encode() makes, when the tree holding the list is
/// written: the same bytes, made in runs on `threads` threads as the text goes out, each run's
/// entries dropped once written, so the list is never held whole, as entries or as text. It
/// fails, having written part of the list, where a run throws or has something for `context`
/// to gather (a list encode() writes again with `context` alone): the tree is then to be made
/// with the list in it. The graphics must not change until it has run; `context` is copied.
TAVLOSHAPES_EXPORT PlistIO::XMLElementsWriter entriesWriter(std::vector<PlacedGraphic> graphics,
                                                            const PropertyListExportContext &context, int threads);

} // namespace GraphicListBuilding
