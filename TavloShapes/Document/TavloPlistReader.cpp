#include "TavloPlistReader.h"

#include "TavloErrors.h"

#include <TavloShapes/FileFormat/PlistKeys.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TavloPlistReader", text);
}

bool fail(Error *out, int code, const QString &description, const QString &reason, const Error *underlying = nullptr)
{
    Error error(TavloErrors::Domain, code, description, reason);
    if (underlying && !underlying->isNull())
        error.setUnderlyingError(*underlying);
    return setError(out, std::move(error));
}

} // namespace

namespace TavloPlistReader {

std::optional<QByteArray> readFile(const QString &path, qint64 limit, Error *error)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        fail(error, TavloErrors::ReadOrConvertFailed, tr("The file \"%1\" does not exist.").arg(info.fileName()),
             path);
        return std::nullopt;
    }
    if (!info.isFile()) {
        fail(error, TavloErrors::ReadOrConvertFailed, tr("\"%1\" is not a file.").arg(info.fileName()), path);
        return std::nullopt;
    }
    if (info.size() > limit) {
        fail(error, TavloErrors::ReadOrConvertFailed, tr("The file \"%1\" is too large to read.").arg(info.fileName()),
             tr("%1 bytes; at most %2 are read.").arg(info.size()).arg(limit));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, TavloErrors::ReadOrConvertFailed, tr("The file \"%1\" could not be opened.").arg(info.fileName()),
             file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > limit) {
        fail(error, TavloErrors::ReadOrConvertFailed, tr("The file \"%1\" could not be read.").arg(info.fileName()),
             file.errorString());
        return std::nullopt;
    }
    return bytes;
}

std::optional<PlistDictionary> dictionaryFromData(const QByteArray &bytes, Error *error, VFCompression *compression)
{
    if (bytes.trimmed().isEmpty()) {
        // Text property lists read "nothing" as an empty dictionary; a document is never empty.
        fail(error, TavloErrors::ParseFailed, tr("The file is empty."), tr("It holds no document."));
        return std::nullopt;
    }
    Error problem;
    VFCompression found = VFCompression::None;
    std::optional<QByteArray> plain = VFDataDecompressIfNeeded(bytes, &problem, &found);
    if (compression)
        *compression = found;
    if (!plain) {
        fail(error, TavloErrors::ReadOrConvertFailed, tr("The document could not be decompressed."),
             problem.localizedDescription(), &problem);
        return std::nullopt;
    }
    Plist value = PlistIO::read(*plain, &problem);
    if (value.isNull()) {
        fail(error, TavloErrors::ParseFailed, tr("The document is damaged and could not be read."),
             problem.localizedDescription(), &problem);
        return std::nullopt;
    }
    if (!value.isDictionary()) {
        fail(error, TavloErrors::ParseFailed, tr("The file is not a document."),
             tr("Its property list is not a dictionary."));
        return std::nullopt;
    }
    return value.toDictionary();
}

} // namespace TavloPlistReader

std::optional<PlistDictionary> readTavloPlistFromPath(const QString &, const QString &path, bool *isPackage,
                                                      VFCompression *compression, Error *error)
{
    const QFileInfo info(path);
    const bool package = info.isDir();
    if (isPackage)
        *isPackage = package;
    if (compression)
        *compression = VFCompression::None;
    const QString file = package ? QDir(path).filePath(PlistKeys::PackageDataFile) : path;
    if (package && QFileInfo(file).isSymLink()) {
        // Files of a package are its own: a link could pull any readable file into a document
        // that is later saved and shared.
        fail(error, TavloErrors::ReadOrConvertFailed, tr("The document package is damaged."),
             tr("\"%1\" is a link.").arg(PlistKeys::PackageDataFile));
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = TavloPlistReader::readFile(file, TavloPlistReader::maximumFileSize, error);
    if (!bytes)
        return std::nullopt;
    return TavloPlistReader::dictionaryFromData(*bytes, error, compression);
}
