/*
 * Turns a path, a byte array or an open device into the top-level dictionary of a document,
 * without building the model. A path is first resolved to one file, the path itself or the data
 * file inside a folder, which openFile checks and opens. Path and byte input then meet in
 * dictionaryFromDevice, where the size limits are set and parser failures become errors of the
 * document domain. Failures come back as an empty optional or through the bool result, with the
 * details in the caller's error.
 */
#include "TavloPlistReader.h"

#include "TavloErrors.h"

#include <TavloShapes/FileFormat/PlistKeys.h>

#include <Vanta/Error.h>
#include <Vanta/VFPropertyListFile.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TavloPlistReader", text);
}

// An underlying error is attached only when it holds something. openFile returns this result as
// its own, while the functions returning optionals ignore it and return nullopt themselves.
bool fail(Error *out, int code, const QString &description, const QString &reason, const Error *underlying = nullptr)
{
    Error error(TavloErrors::Domain, code, description, reason);
    if (underlying && !underlying->isNull())
        error.setUnderlyingError(*underlying);
    return setError(out, std::move(error));
}

} // namespace

namespace TavloPlistReader {

bool openFile(QFile &file, qint64 limit, Error *error)
{
    // QFileInfo follows links, so a link to a regular file passes these checks.
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return fail(error, TavloErrors::ReadOrConvertFailed, tr("The file \"%1\" does not exist.").arg(info.fileName()),
                    file.fileName());
    if (!info.isFile())
        return fail(error, TavloErrors::ReadOrConvertFailed, tr("\"%1\" is not a file.").arg(info.fileName()),
                    file.fileName());
    if (info.size() > limit)
        return fail(error, TavloErrors::ReadOrConvertFailed,
                    tr("The file \"%1\" is too large to read.").arg(info.fileName()),
                    tr("%1 bytes; at most %2 are read.").arg(info.size()).arg(limit));
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, TavloErrors::ReadOrConvertFailed,
                    tr("The file \"%1\" could not be opened.").arg(info.fileName()), file.errorString());
    return true;
}

std::optional<QByteArray> readFile(const QString &path, qint64 limit, Error *error)
{
    QFile file(path);
    if (!openFile(file, limit, error))
        return std::nullopt;
    // One byte over the limit is requested because the file may have grown since openFile checked
    // its size. With a limit of 100, a file of 100 bytes gives 100 and passes, while one grown to
    // 150 gives 101 and is refused.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > limit) {
        fail(error, TavloErrors::ReadOrConvertFailed,
             tr("The file \"%1\" could not be read.").arg(QFileInfo(path).fileName()), file.errorString());
        return std::nullopt;
    }
    return bytes;
}

std::optional<PlistDictionary> dictionaryFromDevice(QIODevice &device, Error *error, VFCompression *compression)
{
    VFPropertyListFileLimits limits;
    // Stored and expanded sizes are capped separately, since a small compressed file can expand
    // far past its own size.
    limits.fileBytes = maximumTextSize;
    limits.expandedBytes = maximumTextSize;
    VFPropertyListFileResult read = VFReadPropertyListFile(device, limits);
    // Set before the failures are looked at, so callers get the compression even when nullopt
    // follows.
    if (compression)
        *compression = read.compression;
    using Failure = VFPropertyListFileResult::Failure;
    if (read.blank && read.failure != Failure::Read && read.failure != Failure::Decompress) {
        // Text property lists read "nothing" as an empty dictionary; a document is never empty.
        fail(error, TavloErrors::ParseFailed, tr("The file is empty."), tr("It holds no document."));
        return std::nullopt;
    }
    switch (read.failure) {
    case Failure::None:
        break;
    // An exceeded decompression limit can arrive as a read failure, so the error code picks the
    // message.
    case Failure::Read:
        fail(error, TavloErrors::ReadOrConvertFailed,
             read.error.code() == VantaErrors::DecompressionLimitExceeded ? tr("The file is too large to read.")
                                                                          : tr("The file could not be read."),
             read.error.localizedFailureReason(), &read.error);
        return std::nullopt;
    case Failure::Decompress:
        fail(error, TavloErrors::ReadOrConvertFailed, tr("The document could not be decompressed."),
             read.error.localizedDescription(), &read.error);
        return std::nullopt;
    case Failure::Parse:
        fail(error, TavloErrors::ParseFailed, tr("The document is damaged and could not be read."),
             read.error.localizedDescription(), &read.error);
        return std::nullopt;
    }
    if (!read.value.isDictionary()) {
        fail(error, TavloErrors::ParseFailed, tr("The file is not a document."),
             tr("Its property list is not a dictionary."));
        return std::nullopt;
    }
    return std::move(read.value.dictionary());
}

std::optional<PlistDictionary> dictionaryFromData(const QByteArray &bytes, Error *error, VFCompression *compression)
{
    // The data is set before opening because QBuffer ignores setData while it is open.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return dictionaryFromDevice(buffer, error, compression);
}

} // namespace TavloPlistReader

std::optional<PlistDictionary> readTavloPlistFromPath(const QString &, const QString &path, bool *isPackage,
                                                      VFCompression *compression, Error *error)
{
    const QFileInfo info(path);
    const bool package = info.isDir();
    if (isPackage)
        *isPackage = package;
    // Gives the caller a defined value when a return below comes before dictionaryFromDevice,
    // which otherwise overwrites it.
    if (compression)
        *compression = VFCompression::None;
    const QString file = package ? QDir(path).filePath(PlistKeys::PackageDataFile) : path;
    // Only the data file within a package is refused as a link; a flat document reached through a
    // link is still read.
    if (package && QFileInfo(file).isSymLink()) {
        // Files of a package are its own: a link could pull any readable file into a document
        // that is later saved and shared.
        fail(error, TavloErrors::ReadOrConvertFailed, tr("The document package is damaged."),
             tr("\"%1\" is a link.").arg(PlistKeys::PackageDataFile));
        return std::nullopt;
    }
    QFile device(file);
    if (!TavloPlistReader::openFile(device, TavloPlistReader::maximumTextSize, error))
        return std::nullopt;
    return TavloPlistReader::dictionaryFromDevice(device, error, compression);
}
