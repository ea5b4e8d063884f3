#pragma once
// One exported item before it is written: a regular file (its bytes, or a finished scratch
// file for large outputs) or a folder of named items.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <vector>

class Error;
class QTemporaryDir;

class VANTATAVLOAPP_EXPORT FileWrapper
{
public:
    static FileWrapper regularFile(const QString &preferredFilename, const QByteArray &contents);
    /// A file already written at `path` inside `scratch`, which keeps it until the wrapper goes.
    static FileWrapper scratchFile(const QString &preferredFilename, std::shared_ptr<QTemporaryDir> scratch,
                                   const QString &path);
    static FileWrapper directory(const QString &preferredFilename, std::vector<FileWrapper> children);

    bool isDirectory() const { return m_kind == Kind::Directory; }
    QString preferredFilename() const { return m_preferredFilename; }
    void setPreferredFilename(const QString &name) { m_preferredFilename = name; }
    /// The bytes of a regular file (read from the scratch file when there is one).
    QByteArray regularFileContents() const;
    const std::vector<FileWrapper> &children() const { return m_children; }

    /// Makes the item at `path`, where nothing is yet; a failure removes what it made.
    bool writeNew(const QString &path, Error *error) const;

private:
    enum class Kind { Bytes, Scratch, Directory };
    Kind m_kind = Kind::Bytes;
    QString m_preferredFilename;
    QByteArray m_contents;
    std::shared_ptr<QTemporaryDir> m_scratch;
    QString m_scratchPath;
    std::vector<FileWrapper> m_children;
};
