/*
 * Replaces and copies items by building the new one in a hidden staging folder beside the target
 * and renaming it into place, so a failed build leaves the target as it was. For a replacement the
 * order matters: write, flush the new item, swap, flush the parent folder, then drop the staging
 * folder with the old version. Plain file writes go through QSaveFile instead, unless a folder
 * stands at the path. The remaining functions find unused names, set dates, remove items and move
 * them to the trash; the error helpers return setError's result so that callers can pass it on as
 * their own failure.
 */
#include "VFFileUtilities.h"

#include "Error.h"
#include "VFLocalization.h"
#include "VFReleaseInBackground.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcVantaFiles, "vanta.files", QtWarningMsg)

namespace {

VF_STRING_TABLE(FileStrings);

// Any fault other than None turns off the atomic exchange, so tests reach the fallback renames;
// MoveInFails also makes the second of those renames fail.
std::atomic<VFFileUtilitiesTesting::Fault> s_fault{VFFileUtilitiesTesting::Fault::None};

// The top item has depth 0, so a folder at depth 256 is still accepted and one at 257 is refused.
constexpr int MaxTreeDepth = 256;
constexpr int MaxUniqueNameAttempts = 10000;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The number gives both the readable reason and the "errno" user info, which lets a caller tell
// causes apart without parsing text.
bool systemError(Error *error, int code, const QString &description, int errorNumber)
{
    Error e(VantaErrors::Domain, code, description, QString::fromLocal8Bit(std::strerror(errorNumber)));
    e.setUserInfoValue(QStringLiteral("errno"), errorNumber);
    return setError(error, std::move(e));
}

bool writeError(Error *error, const QString &path, int errorNumber)
{
    return systemError(error, VantaErrors::FileWrite,
                       FileStrings::tr("The file \u201c%1\u201d could not be saved.").arg(QFileInfo(path).fileName()),
                       errorNumber);
}

bool qtWriteError(Error *error, const QString &name, const QString &reason)
{
    return setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite,
                                 FileStrings::tr("The file \u201c%1\u201d could not be saved.").arg(name), reason));
}

// lstat does not follow links, so a dangling link counts as existing. Any lstat failure counts as
// absent.
bool exists(const QString &path)
{
    struct stat info;
    return ::lstat(encoded(path).constData(), &info) == 0;
}

// False for a link to a folder, so that callers unlink or rename the link itself and leave its
// target alone.
bool isRealDirectory(const QString &path)
{
    struct stat info;
    return ::lstat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// fsync accepts a read-only descriptor, which is what lets this serve folders too: they cannot be
// opened for writing.
bool syncPath(const QString &path, bool directory)
{
    const int fd = ::open(encoded(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Flushes every file and folder of a new item, so a crash after the rename cannot leave
// a package with empty files in it.
bool syncTree(const QString &path, int depth = 0)
{
    struct stat info;
    if (::lstat(encoded(path).constData(), &info) != 0)
        return false;
    // A link has no content to flush, and opening it would follow it. Its name is stored when the
    // folder holding it is synced.
    if (S_ISLNK(info.st_mode))
        return true;
    if (!S_ISDIR(info.st_mode))
        return syncPath(path, false);
    if (depth > MaxTreeDepth)
        return false;
    // System is needed to have dangling links listed as well.
    const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (!syncTree(path + QLatin1Char('/') + entry, depth + 1))
            return false;
    return syncPath(path, true);
}

// An item that is already absent counts as removed. A link to a folder takes the unlink branch, so
// the folder behind it keeps its contents.
bool removeTree(const QString &path)
{
    if (isRealDirectory(path))
        return QDir(path).removeRecursively();
    return !exists(path) || ::unlink(encoded(path).constData()) == 0;
}

/// A file descriptor closed when this goes.
struct ClosedWhenGone
{
    explicit ClosedWhenGone(int descriptor) : fd(descriptor) {}
    ~ClosedWhenGone() { ::close(fd); }
    // A copy would close the same descriptor number twice, perhaps after it had been given to
    // another file.
    ClosedWhenGone(const ClosedWhenGone &) = delete;
    ClosedWhenGone &operator=(const ClosedWhenGone &) = delete;
    int fd;
};

// Removes the staging folder once the new item is in place. The replaced version's files are
// unlinked while still open and closed on a worker thread: freeing a large file's blocks and
// cached pages happens at its last close, and the caller need not wait for it.
bool removeStaging(const QString &staging)
{
    // Lists only the top level. A replaced folder, and any file skipped below, is left to
    // removeTree() at the end.
    const QStringList entries = QDir(staging).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &entry : entries) {
        const QByteArray file = encoded(staging + QLatin1Char('/') + entry);
        struct stat info;
        if (::lstat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // O_NOFOLLOW makes the open fail if a link has taken the file's place since the lstat.
        const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::unlink(file.constData()) == 0)
            VFReleaseInBackground(std::make_unique<const ClosedWhenGone>(fd));
        else
            ::close(fd);
    }
    return removeTree(staging);
}

// A hidden folder beside `target` that holds the new item while it is built.
QString makeStagingFolder(const QString &parent, const QString &name, Error *error)
{
    // It lies in the target's own folder because rename cannot cross file systems. Cutting the
    // name to 64 UTF-16 units keeps the result short: at most 192 bytes in UTF-8, plus one for the
    // dot and ten for the suffix, 203 in all. mkdtemp then replaces the six X in this buffer.
    QByteArray pattern = encoded(parent + QStringLiteral("/.") + name.left(64) + QStringLiteral(".vt-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        writeError(error, parent + QLatin1Char('/') + name, errno);
        return {};
    }
    return QFile::decodeName(pattern);
}

bool checkParentFolder(const QString &path, QString *parent, QString *name, Error *error)
{
    const QFileInfo info(path);
    *name = info.fileName();
    *parent = info.absolutePath();
    // A path that ends in a slash has an empty file name and is refused here too.
    if (name->isEmpty() || *name == QLatin1String(".") || *name == QLatin1String(".."))
        return systemError(error, VantaErrors::FileWrite, FileStrings::tr("The file name is not valid."), EINVAL);
    // isDir() follows links, so a link to a folder is accepted as the parent.
    if (!QFileInfo(*parent).isDir())
        return systemError(error, VantaErrors::FileNotFound,
                           FileStrings::tr("The folder \u201c%1\u201d doesn\u2019t exist.").arg(*parent), ENOENT);
    return true;
}

bool exchangeAvailable()
{
    return s_fault.load() == VFFileUtilitiesTesting::Fault::None;
}

// Puts `fresh` at `target`, leaving the previous item (if any) at `aside`.
bool swapIntoPlace(const QString &fresh, const QString &target, const QString &aside, Error *error)
{
    const QByteArray freshPath = encoded(fresh);
    const QByteArray targetPath = encoded(target);
    if (!exists(target)) {
        // RENAME_NOREPLACE makes this fail if another process has created the target since the
        // check above, instead of overwriting it.
        if (::renameat2(AT_FDCWD, freshPath.constData(), AT_FDCWD, targetPath.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // These three codes mean that the kernel or file system does not support the flag. Only
        // then is the plain rename tried; any other code is a real failure.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return writeError(error, target, errno);
        return ::rename(freshPath.constData(), targetPath.constData()) == 0 || writeError(error, target, errno);
    }
    if (exchangeAvailable()) {
        // The exchange takes any mix of files and folders, and the target name is never absent in
        // between. The old item ends up under the name `fresh`, not `aside`.
        if (::renameat2(AT_FDCWD, freshPath.constData(), AT_FDCWD, targetPath.constData(), RENAME_EXCHANGE) == 0)
            return true; // the old item now sits in the staging folder, which goes next
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return writeError(error, target, errno);
    }
    // Two non-folders: a plain rename replaces in one step.
    if (!isRealDirectory(fresh) && !isRealDirectory(target)) {
        // This rename drops the old file at once, so nothing of it is kept in the staging folder.
        if (::rename(freshPath.constData(), targetPath.constData()) == 0)
            return true;
        return writeError(error, target, errno);
    }
    const QByteArray asidePath = encoded(aside);
    // With a folder on either side it takes two renames, since rename puts neither a file over a
    // folder nor a folder over a file. Between the two the target name is absent for a moment.
    if (::rename(targetPath.constData(), asidePath.constData()) != 0)
        return writeError(error, target, errno);
    const bool movedIn = s_fault.load() != VFFileUtilitiesTesting::Fault::MoveInFails
                         && ::rename(freshPath.constData(), targetPath.constData()) == 0;
    if (movedIn)
        return true;
    // Read before the rename back, which could overwrite errno and hide why the move failed.
    const int moveError = s_fault.load() == VFFileUtilitiesTesting::Fault::MoveInFails ? EIO : errno;
    if (::rename(asidePath.constData(), targetPath.constData()) != 0)
        qCCritical(lcVantaFiles).noquote() << "Could not put back" << target << "from" << aside << ":"
                                           << std::strerror(errno);
    return writeError(error, target, moveError);
}

// Copies one item and, for a folder, everything below it. Permissions and times are set last,
// after the contents are complete. On failure it returns at once and leaves the partial copy for
// the caller to remove.
bool copyTree(const QString &source, const QString &destination, int depth, Error *error)
{
    const QByteArray sourcePath = encoded(source);
    const QByteArray destinationPath = encoded(destination);
    struct stat info;
    if (::lstat(sourcePath.constData(), &info) != 0)
        return systemError(error, VantaErrors::FileRead,
                           FileStrings::tr("\u201c%1\u201d couldn\u2019t be read.").arg(QFileInfo(source).fileName()),
                           errno);
    if (depth > MaxTreeDepth)
        return systemError(error, VantaErrors::FileRead, FileStrings::tr("The folder is nested too deeply."), ELOOP);

    // Links are copied as links, with the target text unchanged, and never followed. This branch
    // returns early, so the permissions and times further down are not applied to them.
    if (S_ISLNK(info.st_mode)) {
        QByteArray raw(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(sourcePath.constData(), raw.data(), size_t(raw.size()));
        if (length < 0)
            return systemError(error, VantaErrors::FileRead, FileStrings::tr("A link couldn\u2019t be read."), errno);
        // readlink adds no terminator; truncating the array makes Qt place the zero that symlink
        // needs right after the text.
        raw.truncate(qsizetype(length));
        return ::symlink(raw.constData(), destinationPath.constData()) == 0 || writeError(error, destination, errno);
    }
    if (S_ISDIR(info.st_mode)) {
        // Mode 0700 lets the folder be filled even when the source's own mode forbids writing;
        // that mode is set once the children are in.
        if (::mkdir(destinationPath.constData(), 0700) != 0)
            return writeError(error, destination, errno);
        const QStringList entries =
            QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries)
            if (!copyTree(source + QLatin1Char('/') + entry, destination + QLatin1Char('/') + entry, depth + 1, error))
                return false;
    } else if (S_ISREG(info.st_mode)) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return systemError(error, VantaErrors::FileRead,
                               FileStrings::tr("\u201c%1\u201d couldn\u2019t be read.").arg(QFileInfo(source).fileName()),
                               EIO);
        QFile out(destination);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return writeError(error, destination, EEXIST);
        QByteArray block;
        // Blocks of 1 MiB keep memory use flat for large files. An empty block means either the
        // end or a read error, so the error is checked after the loop.
        while (!(block = in.read(1 << 20)).isEmpty())
            if (out.write(block) != block.size())
                return writeError(error, destination, ENOSPC);
        if (in.error() != QFileDevice::NoError)
            return systemError(error, VantaErrors::FileRead,
                               FileStrings::tr("\u201c%1\u201d couldn\u2019t be read.").arg(QFileInfo(source).fileName()),
                               EIO);
        // Closed before the times are set: data still in the buffer would otherwise be written
        // later and change the modification time again.
        out.close();
    } else {
        return systemError(error, VantaErrors::FileRead,
                           FileStrings::tr("\u201c%1\u201d is not a file or folder.").arg(QFileInfo(source).fileName()),
                           EINVAL);
    }
    ::chmod(destinationPath.constData(), info.st_mode & 07777);
    // For a folder this has to follow its children, as creating them changes its modification
    // time.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(AT_FDCWD, destinationPath.constData(), times, 0);
    return true;
}

} // namespace

void VFFileUtilitiesTesting::setFault(Fault fault)
{
    // The fault applies to the whole process and stays until None is set again.
    s_fault.store(fault);
}

bool VFWriteFileAtomically(const QString &path, const QByteArray &data, Error *error)
{
    return VFWriteFileAtomically(
        path,
        [&data](QIODevice *device, Error *writeFailure) {
            // A short write counts as a failure, not only an outright error.
            return device->write(data) == data.size()
                   || systemError(writeFailure, VantaErrors::FileWrite, FileStrings::tr("The data could not be written."),
                                  ENOSPC);
        },
        error);
}

bool VFWriteFileAtomically(const QString &path, const VFFileContentWriter &writer, Error *error)
{
    if (isRealDirectory(path)) {
        // A folder cannot be renamed over; exchange it for the new file instead.
        return VFReplaceItemAtomically(
            path,
            [&writer](const QString &newPath, Error *writeFailure) {
                QFile file(newPath);
                if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                    return writeError(writeFailure, newPath, EIO);
                // The flush is part of success, as the writer's last bytes may still sit in
                // QFile's buffer. If it fails, no error is filled in here and
                // VFReplaceItemAtomically supplies one.
                return writer(&file, writeFailure) && file.flush();
            },
            error);
    }
    QString parent, name;
    if (!checkParentFolder(path, &parent, &name, error))
        return false;
    QSaveFile file(path);
    // With the fallback, QSaveFile could write straight into the existing file when it cannot
    // create a temporary one, and a failed write would then destroy the old content.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return qtWriteError(error, name, file.errorString());
    Error writeFailure;
    if (!writer(&file, &writeFailure)) {
        file.cancelWriting(); // the destructor discards the temporary file
        // A writer may return false without giving an error; the caller still gets one.
        if (writeFailure.isNull())
            writeError(&writeFailure, path, EIO);
        return setError(error, writeFailure);
    }
    // Only commit() renames the temporary file over the path, so until here the old content is
    // still in place.
    if (!file.commit())
        return qtWriteError(error, name, file.errorString());
    return true;
}

bool VFReplaceItemAtomically(const QString &path, const VFItemWriter &writer, Error *error)
{
    QString parent, name;
    if (!checkParentFolder(path, &parent, &name, error))
        return false;
    const QString staging = makeStagingFolder(parent, name, error);
    if (staging.isEmpty())
        return false;
    const QString fresh = staging + QLatin1Char('/') + name;
    // Must differ from `fresh`: an item itself called "previous" would otherwise share its path
    // with the old version moved aside.
    const QString aside = staging + (name == QLatin1String("previous") ? QStringLiteral("/previous 2")
                                                                         : QStringLiteral("/previous"));
    // The argument is evaluated before the call, so an errno in it is read before removeTree() can
    // change it.
    const auto abandon = [&staging](bool result) {
        removeTree(staging);
        return result;
    };

    Error writeFailure;
    bool written = false;
    // Turns a standard exception into an error, so the staging folder is still removed and the
    // target stays untouched.
    try {
        written = writer(fresh, &writeFailure);
    } catch (const std::exception &e) {
        writeFailure = Error(VantaErrors::Domain, VantaErrors::FileWrite,
                             FileStrings::tr("The file \u201c%1\u201d could not be saved.").arg(name),
                             QString::fromUtf8(e.what()));
    }
    if (!written) {
        if (writeFailure.isNull())
            writeError(&writeFailure, path, EIO);
        return abandon(setError(error, writeFailure));
    }
    // Catches a writer that reports success but put nothing at the path it was given, before the
    // old item is touched.
    if (!exists(fresh))
        return abandon(writeError(error, path, ENOENT));
    // syncTree() can also fail on depth alone, with no system call to blame; a zero errno is then
    // reported as EIO.
    if (!syncTree(fresh))
        return abandon(writeError(error, path, errno ? errno : EIO));
    if (!swapIntoPlace(fresh, path, aside, error))
        return abandon(false);
    // The rename is an entry in the parent folder, so that folder is flushed too. The new item is
    // already in place by now, so nothing from here on fails the call.
    syncPath(parent, true);
    if (!removeStaging(staging))
        qCWarning(lcVantaFiles).noquote() << "Could not remove the previous version at" << staging;
    return true;
}

// Starts writing out the new bytes whenever at least 8 MiB have gathered, which leaves less for
// the final sync to wait for. With m_started at 0, a position of 5 MiB does nothing; at 9 MiB the
// range from 0 to 9 MiB is started, and the next start comes at 17 MiB or later.
void VFWritebackStarter::wrote()
{
    constexpr qint64 Step = qint64(8) << 20;
    const qint64 end = m_file.pos();
    // The flush must come first, since the kernel can only write out bytes that have left QFile's
    // buffer. If it fails, m_started stays put and the same range is tried again on the next call.
    if (end - m_started < Step || !m_file.flush())
        return;
    // Only a start: the sync before the replacement still waits for every byte.
    if (const int fd = m_file.handle(); fd >= 0)
        ::sync_file_range(fd, m_started, end - m_started, SYNC_FILE_RANGE_WRITE);
    m_started = end;
}

// Counts upwards from the number already in the name. "Report 3.txt" is tried as it stands, then
// as "Report 4.txt" and "Report 5.txt"; "Report.txt" goes on with "Report 2.txt". Without
// allowOriginal the first try is left out. An empty result means failure.
QString uniqueFilenameFromName(const QString &path, bool allowOriginal, bool create, Error *error)
{
    QString parent, name;
    if (!checkParentFolder(path, &parent, &name, error))
        return {};
    // "Name 3.ext": the stem, an optional number and the last extension (not a leading dot).
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is split off: "a.tar.gz" becomes "a.tar 2.gz". A name such as
    // ".profile" is all stem and becomes ".profile 2".
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QString stem = dot > 0 ? name.left(dot) : name;
    qint64 number = 1;
    // Nine digits at most keep the number far from overflow. A longer one, as in "Photo
    // 1234567890", stays part of the stem and gives "Photo 1234567890 2".
    static const QRegularExpression numbered(QStringLiteral("^(.*\\S) (\\d{1,9})$"));
    if (const QRegularExpressionMatch match = numbered.match(stem); match.hasMatch()) {
        stem = match.captured(1);
        number = match.captured(2).toLongLong();
    }
    const QString folder = parent + QLatin1Char('/');
    for (int attempt = 0; attempt < MaxUniqueNameAttempts; ++attempt) {
        QString candidate;
        if (attempt == 0) {
            if (!allowOriginal)
                continue;
            candidate = folder + name;
        } else {
            candidate = folder + stem + QLatin1Char(' ') + QString::number(number + attempt) + extension;
        }
        if (!create) {
            // Holds only for this moment: nothing reserves the name, so another process can still
            // take it before the caller does.
            if (!exists(candidate))
                return candidate;
            continue;
        }
        // O_EXCL checks and creates in one step. Of two processes after the same name, one gets it
        // and the other sees EEXIST and moves on to the next number. The caller finds an empty
        // file at the returned path.
        const int fd = ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Any other error, such as a folder that may not be written to, would most likely repeat
        // for each candidate, so the search stops.
        if (errno != EEXIST) {
            writeError(error, candidate, errno);
            return {};
        }
    }
    systemError(error, VantaErrors::FileExists,
                FileStrings::tr("No unused name could be found for \u201c%1\u201d.").arg(name), EEXIST);
    return {};
}

QString uniqueFilenameFromName(const QString &path, Error *error)
{
    return uniqueFilenameFromName(path, true, false, error);
}

bool touchItemAtURL(const QString &path, Error *error)
{
    // Leaves the access time alone and sets the modification time to now. A missing file is not
    // created but reported as FileNotFound.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    if (::utimensat(AT_FDCWD, encoded(path).constData(), times, 0) == 0)
        return true;
    const int code = errno == ENOENT ? VantaErrors::FileNotFound : VantaErrors::FileWrite;
    return systemError(error, code,
                       FileStrings::tr("The date of \u201c%1\u201d could not be changed.").arg(QFileInfo(path).fileName()),
                       errno);
}

bool VFCopyItem(const QString &source, const QString &destination, Error *error)
{
    const QString from = QFileInfo(source).absoluteFilePath();
    const QString to = QFileInfo(destination).absoluteFilePath();
    // The added slash keeps siblings apart: copying /a/b to /a/bc is allowed, while /a/b/c is
    // refused because the copy would contain itself.
    if (to == from || to.startsWith(from + QLatin1Char('/')))
        return systemError(error, VantaErrors::FileWrite, FileStrings::tr("A folder cannot be copied into itself."),
                           EINVAL);
    if (exists(to))
        return systemError(error, VantaErrors::FileExists,
                           FileStrings::tr("\u201c%1\u201d already exists.").arg(QFileInfo(to).fileName()), EEXIST);
    QString parent, name;
    if (!checkParentFolder(to, &parent, &name, error))
        return false;
    const QString staging = makeStagingFolder(parent, name, error);
    if (staging.isEmpty())
        return false;
    const QString built = staging + QLatin1Char('/') + name;
    // The copy is finished in the staging folder before the swap, so a half-copied item never
    // shows under the destination's name. The aside path is there only because swapIntoPlace()
    // asks for one.
    const bool ok = copyTree(from, built, 0, error) && swapIntoPlace(built, to, staging + QStringLiteral("/unused"), error);
    // Runs on success and failure alike; it clears away a partial copy or the staging folder left
    // over after the move.
    removeTree(staging);
    return ok;
}

bool VFRemoveItem(const QString &path, Error *error)
{
    // Removing something that is already gone succeeds.
    if (removeTree(path))
        return true;
    return systemError(error, VantaErrors::FileWrite,
                       FileStrings::tr("\u201c%1\u201d couldn\u2019t be removed.").arg(QFileInfo(path).fileName()),
                       errno ? errno : EIO);
}

QString VFMoveItemToTrash(const QString &path, Error *error)
{
    // Fills the error and returns the empty string that signals failure.
    const auto failed = [&](int errorNumber) {
        systemError(error, VantaErrors::FileWrite,
                    FileStrings::tr("\u201c%1\u201d couldn\u2019t be moved to the trash.").arg(QFileInfo(path).fileName()),
                    errorNumber);
        return QString();
    };
    if (!exists(path))
        return failed(ENOENT);
    // Without its data home the trash cannot be made, and the file would go into a
    // "files" folder below the working directory while the move reports success.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return failed(EACCES);
    QString trashed;
    if (!QFile::moveToTrash(path, &trashed))
        return failed(errno ? errno : EIO);
    // A relative result means that the item landed below the working directory after all.
    if (QFileInfo(trashed).isRelative()) {
        // Put it back: a folder beside the working directory is no trash.
        const QString stray = QFileInfo(trashed).absoluteFilePath();
        std::rename(encoded(stray).constData(), encoded(path).constData());
        // The record of a trashed item sits in the "info" folder next to "files": for /x/files/a
        // it is /x/info/a.trashinfo. Without this it would stay behind for an item that has been
        // put back.
        QFile::remove(QFileInfo(stray).absolutePath() + QStringLiteral("/../info/")
                      + QFileInfo(stray).fileName() + QStringLiteral(".trashinfo"));
        return failed(EACCES);
    }
    return trashed;
}
