#include "DocumentTreeReading.h"

#include "TavloPlistReader.h"

#include <TavloShapes/FileFormat/PlistKeys.h>

#include <Vanta/PlistPieces.h>
#include <Vanta/VFReleaseInBackground.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <future>
#include <mutex>
#include <system_error>

namespace {

// About what the tree read from the document at `path` takes in the heap of the thread that
// reads it: half its text, whose length a gzip file gives in its last four bytes (modulo 4 GiB).
// Nothing for small documents, nor for XML, whose long arrays are read on helper threads, each
// into room of its own: room made for them here would only hold the reading up.
size_t expectedTreeBytes(const QString &path)
{
    constexpr qint64 smallest = qint64(8) << 20;
    constexpr qint64 sniffed = 4096;
    const bool package = QFileInfo(path).isDir();
    const QFileInfo info(package ? QDir(path).filePath(PlistKeys::PackageDataFile) : path);
    // What the reader refuses (a device, a link inside a package) is not looked into either.
    if (!info.isFile() || (package && info.isSymLink()) || info.size() < smallest / 64)
        return 0;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 text = file.size();
    QByteArray head = file.read(sniffed);
    if (VFDataIsGzipCompressed(head)) {
        QByteArray inflated;
        VFStreamDecompressor(VFCompression::Gzip).write(head, &inflated, nullptr);
        head = inflated.left(sniffed);
        if (file.seek(file.size() - 4)) {
            const QByteArray trailer = file.read(4);
            if (trailer.size() == 4)
                text = qint64(quint8(trailer[0])) | qint64(quint8(trailer[1])) << 8
                       | qint64(quint8(trailer[2])) << 16 | qint64(quint8(trailer[3])) << 24;
        }
    }
    text = std::min(text, TavloPlistReader::maximumTextSize);
    return text < smallest || PlistIO::formatOf(head) == PlistIO::Format::XML ? 0 : size_t(text / 2);
}

// What tells that the file read is still the one there: the time it was last written and its
// length (of "data.plist" for a package).
struct FileStamp
{
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(QFileInfo(path).isDir() ? QDir(path).filePath(PlistKeys::PackageDataFile) : path);
    return {info.lastModified(), info.size()};
}

struct Reading
{
    QString file; // canonical
    FileStamp stamp;
    std::future<DocumentTreeRead> read;
};

std::mutex &readingLock()
{
    static std::mutex lock;
    return lock;
}

std::optional<Reading> &startedReading()
{
    static std::optional<Reading> reading;
    return reading;
}

} // namespace

DocumentTreeRead readDocumentTree(const QString &path)
{
    DocumentTreeRead read;
    // A large document's tree is millions of small blocks. It is read into a heap of its own
    // and, once the graphics are built from it, a worker frees it there, so that what the
    // document does next (a save, drawing) allocates undisturbed.
    read.tree = VFBuildOnOwnHeap(
        [&] { return readTavloPlistFromPath({}, path, &read.package, &read.compression, &read.error); },
        expectedTreeBytes(path));
    return read;
}

namespace DocumentReadAhead {

void start(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return;
    const std::lock_guard guard(readingLock());
    std::optional<Reading> &reading = startedReading();
    if (reading)
        return;
    const FileStamp stamp = stampOf(file);
    try {
        reading.emplace(Reading {file, stamp, std::async(std::launch::async, [path] { return readDocumentTree(path); })});
    } catch (const std::system_error &) {
        // No thread to be had: the open reads the document itself.
    }
}

std::optional<DocumentTreeRead> take(const QString &path)
{
    std::optional<Reading> reading;
    {
        const std::lock_guard guard(readingLock());
        std::optional<Reading> &started = startedReading();
        if (!started || started->file != QFileInfo(path).canonicalFilePath())
            return std::nullopt;
        reading = std::exchange(started, std::nullopt);
    }
    std::optional<DocumentTreeRead> read;
    try {
        read = reading->read.get();
    } catch (...) {
        return std::nullopt; // the open reads again, and meets the failure itself
    }
    // A failure is met again by the open, which tells it with the file named as it was asked
    // for; a file written since the reading began is read anew.
    if (!read->tree || stampOf(reading->file) != reading->stamp) {
        if (read->tree)
            VFReleaseInBackground(std::move(*read->tree), VFFreedMemory::ReturnToSystem);
        return std::nullopt;
    }
    return read;
}

} // namespace DocumentReadAhead
