/*
 * Copies a file or package into a staging folder and moves that copy, not the original, to the
 * trash. The staging folder is a QTemporaryDir that outlives both steps, so whatever is left in it
 * is deleted on every way out.
 */
#include "DocumentTrash.h"

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace DocumentTrash {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentTrash", text);
}

/// A private folder for the copy: beside the file, where moving it into the trash is a
/// rename, else in the temporary folder.
std::unique_ptr<QTemporaryDir> stagingFolder(const QFileInfo &original)
{
    // QTemporaryDir replaces the XXXXXX with random characters, so two copies made at once get
    // different folders. Where the folder cannot be created, as in a read-only directory,
    // isValid() is false and the temporary folder is tried.
    auto beside = std::make_unique<QTemporaryDir>(original.absoluteDir().filePath(QStringLiteral(".trash-copy-XXXXXX")));
    if (beside->isValid())
        return beside;
    auto temporary = std::make_unique<QTemporaryDir>();
    return temporary->isValid() ? std::move(temporary) : nullptr;
}

} // namespace

bool copyToTrash(const QString &path, Error *error)
{
    const QFileInfo original(path);
    const QString name = original.fileName();
    if (!original.exists())
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                     tr("\"%1\" could not be put in the Trash: it is not there any more.").arg(name), path));
    const std::unique_ptr<QTemporaryDir> staging = stagingFolder(original);
    if (!staging)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                     tr("No folder could be made for a copy of \"%1\".").arg(name), path));
    // The folder of its own lets the copy keep the original's exact name without clashing with the
    // original beside it.
    const QString copy = QDir(staging->path()).filePath(name);
    if (!VFCopyItem(original.absoluteFilePath(), copy, error))
        return false;
    return !VFMoveItemToTrash(copy, error).isEmpty();
}

} // namespace DocumentTrash
