#pragma once
// Names of exported files: extensions, size suffixes, and names a file system takes.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Export/ExportType.h>

#include <QtCore/QString>

namespace ExportNames {

/// `path` with "." and `extension` appended; unchanged for an empty extension or a path that
/// ends in a separator.
VANTATAVLOAPP_EXPORT QString appendingPathExtension(const QString &path, const QString &extension);
/// The base name, the suffix, then the type's extension (none for HTML image maps, whose two
/// files add their own).
VANTATAVLOAPP_EXPORT QString exportFileName(const QString &baseName, const QString &suffix, ExportType type);
/// A canvas title as a file name's base: "/" becomes ":".
VANTATAVLOAPP_EXPORT QString canvasItemName(const QString &title);
/// A name one folder entry can have: no "/" or NUL, no leading dot (which hides it), not
/// empty, names of 253
/// characters or more cut to 250, and at most 255 UTF-8 bytes (the extension kept).
VANTATAVLOAPP_EXPORT QString fileSystemName(const QString &name);

} // namespace ExportNames
