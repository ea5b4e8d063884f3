#pragma once
// The light document reader: a native document's top-level property list, without the model.
//
// A flat document is one property list (XML, binary or old-style), optionally compressed
// with gzip or bzip2, recognised by its first bytes. A package document is a folder whose
// "data.plist" is such a file; its "QuickLook" folder and images are not read.
//
// Hostile input is bounded: files larger than TavloDocumentMaximumFileSize and data that
// expands beyond TavloDocumentMaximumPlistSize fail with an error, as do non-regular files
// and a "data.plist" that is a symbolic link. The property-list readers bound nesting.

#include <TavloDocumentWalker/TavloDocumentWalkerExport.h>

#include <Vanta/Plist.h>
#include <Vanta/VFPropertyListFile.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class Error;

/// The largest document file (compressed or not) the reader opens: the application's own
/// limit, so that every document it reads is read here too.
inline constexpr qint64 TavloDocumentMaximumFileSize = VFDocumentTextLimit;
/// The largest property list a compressed document may expand to, the application's limit as
/// well. The text is read as it expands and never held whole.
inline constexpr qint64 TavloDocumentMaximumPlistSize = VFDocumentTextLimit;

/// The file that holds a package document's property list, and the folder of its previews.
inline constexpr const char *TavloPackagePlistName = "data.plist";
inline constexpr const char *TavloPackageQuickLookFolderName = "QuickLook";

/// Errors of the reader, in TavloDocumentReaderErrors::Domain.
namespace TavloDocumentReaderErrors {
inline constexpr const char *Domain = "com.vantaworks.VantaTavlo.DocumentReader";
enum Code {
    NotFound = 1,        ///< nothing at the path, or a package without its property list
    Unreadable = 2,      ///< the file system refused the read, or the item is not a regular file
    TooLarge = 3,        ///< the file or its expanded data passes the size limits
    NotADocument = 4,    ///< damaged compression, not a property list, or not a dictionary
};
}

/// The top dictionary of the document at `path`. `type` is the document's type identifier
/// when the caller knows it; the content decides, so it may be empty. `isPackage` receives
/// whether the path is a package folder and `compression` the compression of the property
/// list as read (0 none, 1 gzip, 2 bzip2); both may be null. On failure answers nothing and
/// fills `error` when given.
TAVLODOCUMENTWALKER_EXPORT std::optional<PlistDictionary>
readTavloPlistFromPath(const QString &type, const QString &path, bool *isPackage, int *compression, Error *error);

/// The same for the bytes of a flat document already in memory (the fuzz target's entry).
TAVLODOCUMENTWALKER_EXPORT std::optional<PlistDictionary> readTavloPlistFromData(const QByteArray &bytes,
                                                                                int *compression, Error *error);
