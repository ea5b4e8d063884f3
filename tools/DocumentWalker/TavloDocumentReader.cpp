#include "TavloDocumentReader.h"

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFPropertyListFile.h>
#include <Vanta/VFLocalization.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>

namespace {

VF_STRING_TABLE(DocumentReaderStrings);

bool readerError(Error *error, int code, const QString &description, const QString &reason = {})
{
    return setError(error, Error(TavloDocumentReaderErrors::Domain, code, description, reason));
}

bool notADocument(Error *error, const QString &reason)
{
    return readerError(error, TavloDocumentReaderErrors::NotADocument,
                       DocumentReaderStrings::tr("The file is not a VantaTavlo document."), reason);
}

bool tooLarge(Error *error, const QString &reason)
{
    return readerError(error, TavloDocumentReaderErrors::TooLarge,
                       DocumentReaderStrings::tr("The document is too large to be read."), reason);
}

// Opens the regular file at `path` for reading, without following a final symbolic link when
// `followLink` is off.
bool openRegularFile(QFile &file, bool followLink, Error *error)
{
    const QString path = file.fileName();
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info;
    const int status = followLink ? ::stat(encoded.constData(), &info) : ::lstat(encoded.constData(), &info);
    if (status != 0)
        return readerError(error, TavloDocumentReaderErrors::NotFound,
                           DocumentReaderStrings::tr("The document \u201c%1\u201d doesn\u2019t exist.").arg(path));
    if (!S_ISREG(info.st_mode))
        return readerError(error, TavloDocumentReaderErrors::Unreadable,
                           DocumentReaderStrings::tr("\u201c%1\u201d is not a regular file.").arg(path));
    if (info.st_size > TavloDocumentMaximumFileSize)
        return tooLarge(error, DocumentReaderStrings::tr("The file holds more than %1 bytes.").arg(TavloDocumentMaximumFileSize));
    if (!file.open(QIODevice::ReadOnly))
        return readerError(error, TavloDocumentReaderErrors::Unreadable,
                           DocumentReaderStrings::tr("The document \u201c%1\u201d could not be read.").arg(path),
                           file.errorString());
    return true;
}

// The top dictionary of the document in `device`, read a block at a time: the file may grow
// while it is read, so the limits hold for what is read, not for what was seen first.
std::optional<PlistDictionary> readDocument(QIODevice &device, int *compression, Error *error)
{
    VFPropertyListFileLimits limits;
    limits.fileBytes = TavloDocumentMaximumFileSize;
    limits.expandedBytes = TavloDocumentMaximumPlistSize;
    VFPropertyListFileResult read = VFReadPropertyListFile(device, limits);
    using Failure = VFPropertyListFileResult::Failure;
    const bool overLimit = read.error.code() == VantaErrors::DecompressionLimitExceeded;
    switch (read.failure) {
    case Failure::None:
    case Failure::Parse:
        break;
    case Failure::Read:
        if (overLimit)
            tooLarge(error, read.error.localizedFailureReason());
        else
            readerError(error, TavloDocumentReaderErrors::Unreadable, read.error.localizedDescription(),
                        read.error.localizedFailureReason());
        return std::nullopt;
    case Failure::Decompress:
        if (overLimit)
            tooLarge(error, read.error.localizedFailureReason());
        else
            notADocument(error, read.error.localizedDescription());
        return std::nullopt;
    }
    if (read.blank) {
        // The old-style reader takes nothing for an empty dictionary; a document is never empty.
        notADocument(error, DocumentReaderStrings::tr("The file is empty."));
        return std::nullopt;
    }
    if (read.failure == Failure::Parse) {
        notADocument(error, read.error.localizedDescription());
        return std::nullopt;
    }
    if (!read.value.isDictionary()) {
        notADocument(error, DocumentReaderStrings::tr("The property list is not a dictionary."));
        return std::nullopt;
    }
    if (compression)
        *compression = int(read.compression);
    return std::move(read.value.dictionary());
}

} // namespace

std::optional<PlistDictionary> readTavloPlistFromData(const QByteArray &bytes, int *compression, Error *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readDocument(buffer, compression, error);
}

std::optional<PlistDictionary> readTavloPlistFromPath(const QString &type, const QString &path, bool *isPackage,
                                                      int *compression, Error *error)
{
    Q_UNUSED(type); // the content tells flat from package and the compression
    const QFileInfo info(path);
    const bool package = info.isDir();
    // Inside a package nothing is followed out of the folder.
    QFile file(package ? QDir(path).filePath(QLatin1String(TavloPackagePlistName)) : path);
    if (!openRegularFile(file, !package, error))
        return std::nullopt;
    std::optional<PlistDictionary> top = readDocument(file, compression, error);
    if (top && isPackage)
        *isPackage = package;
    return top;
}
