#pragma once
// Reads a native document's property-list tree the way opening it does, and lets a document
// named as the program starts be read meanwhile: a script run headless on a document has its
// tree read while the application and the script engine start, and the open takes it.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QString>

#include <optional>

struct DocumentTreeRead
{
    std::optional<PlistDictionary> tree; ///< none when the document could not be read
    bool package = false;
    VFCompression compression = VFCompression::None;
    Error error; ///< why there is no tree
};

/// The tree of the native document at `path`, read into a heap of its own (see
/// VFBuildOnOwnHeap) with room made at once for about what it takes, or why it could not be read.
TAVLOSHAPES_EXPORT DocumentTreeRead readDocumentTree(const QString &path);

namespace DocumentReadAhead {

/// Starts reading the tree of the native document at `path` on a thread of its own, unless a
/// reading started earlier is still to be taken. Call it once the application object exists.
TAVLOSHAPES_EXPORT void start(const QString &path);

/// What the reading started for `path` found, once it is done, and forgets it; none when no
/// reading of that file was started, it was taken already, or the file changed since it began.
TAVLOSHAPES_EXPORT std::optional<DocumentTreeRead> take(const QString &path);

} // namespace DocumentReadAhead
