#pragma once
// Private scratch space under the system's temporary folder, removed with its owner.

#include <Vanta/VantaExport.h>

#include <QtCore/QString>

#include <memory>

class Error;
class QTemporaryDir;

/// A new, empty folder only this user can enter; it and everything in it are removed
/// when the object goes.
class VANTA_EXPORT VFScratchDirectory
{
public:
    static std::unique_ptr<VFScratchDirectory> create(Error *error);
    ~VFScratchDirectory();

    QString path() const;
    /// `name` inside the folder; the name must be a single path component.
    QString filePath(const QString &name) const;

private:
    VFScratchDirectory();
    std::unique_ptr<QTemporaryDir> m_directory;
};

/// A path for one scratch file in its own scratch folder. The file itself is not created;
/// write it there, and it goes with the object.
class VANTA_EXPORT VFScratchFile
{
public:
    /// `name` is the file's name ("scratch" when empty); it may not contain '/' or be "..".
    static std::unique_ptr<VFScratchFile> scratchFileNamed(const QString &name, Error *error);
    ~VFScratchFile();

    QString path() const { return m_path; }
    QString directoryPath() const;

private:
    VFScratchFile(std::unique_ptr<VFScratchDirectory> directory, QString path);
    std::unique_ptr<VFScratchDirectory> m_directory;
    QString m_path;
};
