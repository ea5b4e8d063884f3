#pragma once
// Reads a native document's top-level property list without building the model, for tools
// and indexers: flat files (XML, binary or text property lists, gzip or bzip2 compressed)
// and packages (a folder holding "data.plist").

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFPropertyListFile.h>

#include <QtCore/QString>

#include <optional>

class Error;
class QFile;
class QIODevice;

/// The top-level dictionary of the document at `path`, or none with `error` set. `type` may
/// be empty: the file system tells packages from flat files. `isPackage` and `compression`,
/// when given, receive what was found (compression of the flat file or of "data.plist").
TAVLOSHAPES_EXPORT std::optional<PlistDictionary> readTavloPlistFromPath(const QString &type, const QString &path,
                                                                         bool *isPackage, VFCompression *compression,
                                                                         Error *error);

namespace TavloPlistReader {

/// The largest file read whole (a package's image or preview).
inline constexpr qint64 maximumFileSize = qint64(1) << 30;
/// The most bytes of property-list text a document is read from, in its file and once
/// decompressed: the limit the companions read documents with too.
inline constexpr qint64 maximumTextSize = VFDocumentTextLimit;

/// The property-list dictionary in `bytes` (a flat file's content or "data.plist").
TAVLOSHAPES_EXPORT std::optional<PlistDictionary> dictionaryFromData(const QByteArray &bytes, Error *error,
                                                                     VFCompression *compression = nullptr);
/// The same read from `device` (open) a block at a time, never holding its decompressed text whole.
TAVLOSHAPES_EXPORT std::optional<PlistDictionary> dictionaryFromDevice(QIODevice &device, Error *error,
                                                                       VFCompression *compression = nullptr);

/// Opens the regular file named by `file` for reading when it holds at most `limit` bytes.
TAVLOSHAPES_EXPORT bool openFile(QFile &file, qint64 limit, Error *error);

/// Reads a whole regular file of at most `limit` bytes.
TAVLOSHAPES_EXPORT std::optional<QByteArray> readFile(const QString &path, qint64 limit, Error *error);

} // namespace TavloPlistReader
