/*
 * Describes output files and folders in memory and writes them to disk as new items. A wrapper
 * holds bytes, points to a finished scratch file, or holds child wrappers, and writing a folder
 * recurses through its children. A failure at any depth stops the write and removes the folders
 * begun on the way up.
 */
#include "FileWrapper.h"

#include "ExportNames.h"

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

// Lets a caller report and return in one statement; the message names only the last part of the
// path.
bool writeFailed(Error *error, const QString &path, const QString &reason)
{
    return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                 QCoreApplication::translate("FileWrapper", "The file \"%1\" could not be written.")
                                     .arg(QFileInfo(path).fileName()),
                                 reason));
}

} // namespace

FileWrapper FileWrapper::regularFile(const QString &preferredFilename, const QByteArray &contents)
{
    FileWrapper wrapper;
    wrapper.m_preferredFilename = preferredFilename;
    wrapper.m_contents = contents;
    return wrapper;
}

FileWrapper FileWrapper::scratchFile(const QString &preferredFilename, std::shared_ptr<QTemporaryDir> scratch,
                                     const QString &path)
{
    FileWrapper wrapper;
    wrapper.m_kind = Kind::Scratch;
    wrapper.m_preferredFilename = preferredFilename;
    // Sharing ownership keeps the temporary directory, and the file in it, from being removed
    // while a wrapper still refers to it.
    wrapper.m_scratch = std::move(scratch);
    wrapper.m_scratchPath = path;
    return wrapper;
}

FileWrapper FileWrapper::directory(const QString &preferredFilename, std::vector<FileWrapper> children)
{
    FileWrapper wrapper;
    wrapper.m_kind = Kind::Directory;
    wrapper.m_preferredFilename = preferredFilename;
    wrapper.m_children = std::move(children);
    return wrapper;
}

QByteArray FileWrapper::regularFileContents() const
{
    if (m_kind != Kind::Scratch)
        return m_contents;
    QFile file(m_scratchPath);
    // A file that cannot be opened gives the same empty array as an empty file. That includes a
    // scratch file already renamed into place by writeNew.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool FileWrapper::writeNew(const QString &path, Error *error) const
{
    switch (m_kind) {
    case Kind::Directory: {
        // mkdir fails when the path exists, so the removal below can only hit a folder made by
        // this call.
        if (!QDir().mkdir(path))
            return writeFailed(error, path, QStringLiteral("The folder could not be made."));
        for (const FileWrapper &child : m_children) {
            if (!child.writeNew(path + QLatin1Char('/') + ExportNames::fileSystemName(child.preferredFilename()), error)) {
                // Passing no error here keeps the one the child reported.
                VFRemoveItem(path, nullptr);
                return false;
            }
        }
        return true;
    }
    case Kind::Scratch:
        // Renamed when the scratch file lies on the same file system, copied otherwise.
        if (QFile::rename(m_scratchPath, path) || VFCopyItem(m_scratchPath, path, nullptr))
            return true;
        return writeFailed(error, path, QStringLiteral("The finished file could not be moved into place."));
    case Kind::Bytes:
        break;
    }
    QFile file(path);
    // NewOnly refuses an existing file, so the cleanup below deletes only what this call created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return writeFailed(error, path, file.errorString());
    // Buffered data may fail only when flushed, so the flush is checked too. The reason is read
    // before close and remove can change it.
    if (file.write(m_contents) != m_contents.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        return writeFailed(error, path, reason);
    }
    return true;
}
