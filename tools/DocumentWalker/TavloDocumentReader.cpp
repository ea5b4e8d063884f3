#include "TavloDocumentReader.h"

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFLocalization.h>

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

// The bytes of the regular file at `path`, read without following a final symbolic link
// when `followLink` is off.
std::optional<QByteArray> readRegularFile(const QString &path, bool followLink, Error *error)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info;
    const int status = followLink ? ::stat(encoded.constData(), &info) : ::lstat(encoded.constData(), &info);
    if (status != 0) {
        readerError(error, TavloDocumentReaderErrors::NotFound,
                    DocumentReaderStrings::tr("The document \u201c%1\u201d doesn\u2019t exist.").arg(path));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        readerError(error, TavloDocumentReaderErrors::Unreadable,
                    DocumentReaderStrings::tr("\u201c%1\u201d is not a regular file.").arg(path));
        return std::nullopt;
    }
    if (info.st_size > TavloDocumentMaximumFileSize) {
        tooLarge(error, DocumentReaderStrings::tr("The file holds more than %1 bytes.").arg(TavloDocumentMaximumFileSize));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        readerError(error, TavloDocumentReaderErrors::Unreadable,
                    DocumentReaderStrings::tr("The document \u201c%1\u201d could not be read.").arg(path), file.errorString());
        return std::nullopt;
    }
    // The file may have grown since the check; never read past the limit.
    QByteArray bytes = file.read(TavloDocumentMaximumFileSize + 1);
    if (bytes.size() > TavloDocumentMaximumFileSize) {
        tooLarge(error, DocumentReaderStrings::tr("The file holds more than %1 bytes.").arg(TavloDocumentMaximumFileSize));
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        readerError(error, TavloDocumentReaderErrors::Unreadable,
                    DocumentReaderStrings::tr("The document \u201c%1\u201d could not be read.").arg(path), file.errorString());
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> decompressed(const QByteArray &bytes, VFCompression compression, Error *error)
{
    if (compression == VFCompression::None)
        return bytes;
    VFStreamDecompressor decompressor(compression, TavloDocumentMaximumPlistSize);
    QByteArray output;
    Error failure;
    if (decompressor.write(bytes, &output, &failure) && decompressor.finish(&output, &failure))
        return output;
    if (failure.code() == VantaErrors::DecompressionLimitExceeded)
        tooLarge(error, failure.localizedFailureReason());
    else
        notADocument(error, failure.localizedDescription());
    return std::nullopt;
}

} // namespace

std::optional<PlistDictionary> readTavloPlistFromData(const QByteArray &bytes, int *compression, Error *error)
{
    const VFCompression found = VFDataCompression(bytes);
    const std::optional<QByteArray> plistBytes = decompressed(bytes, found, error);
    if (!plistBytes)
        return std::nullopt;
    if (plistBytes->trimmed().isEmpty()) {
        // The old-style reader takes nothing for an empty dictionary; a document is never empty.
        notADocument(error, DocumentReaderStrings::tr("The file is empty."));
        return std::nullopt;
    }
    Error plistError;
    const Plist top = PlistIO::read(*plistBytes, &plistError);
    if (top.isNull()) {
        notADocument(error, plistError.localizedDescription());
        return std::nullopt;
    }
    if (!top.isDictionary()) {
        notADocument(error, DocumentReaderStrings::tr("The property list is not a dictionary."));
        return std::nullopt;
    }
    if (compression)
        *compression = int(found);
    return top.toDictionary();
}

std::optional<PlistDictionary> readTavloPlistFromPath(const QString &type, const QString &path, bool *isPackage,
                                                      int *compression, Error *error)
{
    Q_UNUSED(type); // the content tells flat from package and the compression
    const QFileInfo info(path);
    const bool package = info.isDir();
    std::optional<QByteArray> bytes;
    if (package) {
        const QString plistPath = QDir(path).filePath(QLatin1String(TavloPackagePlistName));
        // Inside a package nothing is followed out of the folder.
        bytes = readRegularFile(plistPath, false, error);
    } else {
        bytes = readRegularFile(path, true, error);
    }
    if (!bytes)
        return std::nullopt;
    std::optional<PlistDictionary> top = readTavloPlistFromData(*bytes, compression, error);
    if (top && isPackage)
        *isPackage = package;
    return top;
}
