#pragma once
// Safe file operations: atomic replacement of flat files and package folders, unique
// names, touching and copying items. Paths are local file-system paths. Every function
// answers false (or an empty path) and fills `error`, when given, on failure.

#include <Vanta/VantaExport.h>

#include <QtCore/QString>

#include <functional>

class Error;
class QFileDevice;
class QIODevice;

/// Writes the content of a new flat file to `device`; answers false (with an error) to
/// abandon the write.
using VFFileContentWriter = std::function<bool(QIODevice *device, Error *error)>;

/// Creates the complete new item (a file or a folder, with everything inside) at `path`,
/// which does not exist yet and lies in the target's folder; answers false to abandon.
using VFItemWriter = std::function<bool(const QString &path, Error *error)>;

/// Replaces the flat file at `path` with `data`: the data goes to a file beside it, is
/// flushed to disk and renamed over the old one. On failure the old file is untouched and
/// nothing is left behind. A folder at `path` is replaced as VFReplaceItemAtomically does.
VANTA_EXPORT bool VFWriteFileAtomically(const QString &path, const QByteArray &data, Error *error);
VANTA_EXPORT bool VFWriteFileAtomically(const QString &path, const VFFileContentWriter &writer, Error *error);

/// Replaces whatever is at `path` (nothing, a file or a package folder) with the item that
/// `writer` builds in a hidden temporary folder beside it. The finished item is synced to
/// disk and exchanged with the old one in a single step where the file system can
/// (renameat2 RENAME_EXCHANGE), so the path always holds the complete old or the complete
/// new version. Elsewhere the old item is renamed aside, the new one renamed in, and the
/// old one put back if that fails. The old item is removed only after the new one is in
/// place; on any failure it stays, and no temporary item remains.
VANTA_EXPORT bool VFReplaceItemAtomically(const QString &path, const VFItemWriter &writer, Error *error);

/// For a large file being written into an atomic replacement: once another few megabytes are
/// in the file, has the system start putting them on the disk while the rest is made, so the
/// sync before the replacement finds little left to write. Call wrote() after each write.
class VANTA_EXPORT VFWritebackStarter
{
public:
    explicit VFWritebackStarter(QFileDevice &file) : m_file(file) {}
    void wrote();

private:
    QFileDevice &m_file;
    qint64 m_started = 0;
};

/// A path at which nothing exists: `path` itself when free and `allowOriginal`, else
/// "Name 2.ext", "Name 3.ext", ... (a name already ending in " N" counts on from N).
/// With `create`, an empty file is made there (exclusively, so two callers never get the
/// same path). Fails when the folder does not exist. Empty on failure.
VANTA_EXPORT QString uniqueFilenameFromName(const QString &path, bool allowOriginal, bool create, Error *error);
/// The same with allowOriginal and without creating anything.
VANTA_EXPORT QString uniqueFilenameFromName(const QString &path, Error *error);

/// Sets the modification time of the file or folder at `path` to now.
VANTA_EXPORT bool touchItemAtURL(const QString &path, Error *error);

/// Copies the file or folder tree at `source` to `destination`, which must not exist.
/// Symbolic links are copied as links; permissions and modification times are kept. The
/// copy is built beside the destination and renamed into place, so a failure leaves
/// nothing at `destination`.
VANTA_EXPORT bool VFCopyItem(const QString &source, const QString &destination, Error *error);

/// Removes the file, link or folder tree at `path`; nothing there counts as success.
VANTA_EXPORT bool VFRemoveItem(const QString &path, Error *error);

/// Moves the file or folder at `path` to the user's trash (the freedesktop trash under the
/// data home, which is made when missing). Answers the item's path in the trash, or empty
/// with an error; when no trash can be established the item stays where it is.
VANTA_EXPORT QString VFMoveItemToTrash(const QString &path, Error *error);

/// Test hooks for the replacement steps that cannot be made to fail from outside.
namespace VFFileUtilitiesTesting {
enum class Fault {
    None,
    ExchangeUnavailable,   ///< behave as if the file system had no atomic exchange
    MoveInFails,           ///< in the fallback, fail renaming the new item into place
};
VANTA_EXPORT void setFault(Fault fault);
}
