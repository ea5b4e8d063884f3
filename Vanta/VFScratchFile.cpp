#include "VFScratchFile.h"

#include "Error.h"
#include "VFLocalization.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

VF_STRING_TABLE(ScratchStrings);

bool isSinglePathComponent(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

VFScratchDirectory::VFScratchDirectory()
    : m_directory(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vantatavlo-XXXXXX")))
{
}

VFScratchDirectory::~VFScratchDirectory() = default;

std::unique_ptr<VFScratchDirectory> VFScratchDirectory::create(Error *error)
{
    std::unique_ptr<VFScratchDirectory> directory(new VFScratchDirectory);
    if (!directory->m_directory->isValid()) {
        setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite,
                              ScratchStrings::tr("A temporary folder could not be created."),
                              directory->m_directory->errorString()));
        return nullptr;
    }
    return directory;
}

QString VFScratchDirectory::path() const
{
    return m_directory->path();
}

QString VFScratchDirectory::filePath(const QString &name) const
{
    return isSinglePathComponent(name) ? m_directory->filePath(name) : QString();
}

VFScratchFile::VFScratchFile(std::unique_ptr<VFScratchDirectory> directory, QString path)
    : m_directory(std::move(directory))
    , m_path(std::move(path))
{
}

VFScratchFile::~VFScratchFile() = default;

std::unique_ptr<VFScratchFile> VFScratchFile::scratchFileNamed(const QString &name, Error *error)
{
    const QString fileName = name.isEmpty() ? QStringLiteral("scratch") : name;
    if (!isSinglePathComponent(fileName)) {
        setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite,
                              ScratchStrings::tr("The scratch file name \u201c%1\u201d is not valid.").arg(name)));
        return nullptr;
    }
    auto directory = VFScratchDirectory::create(error);
    if (!directory)
        return nullptr;
    QString path = directory->filePath(fileName);
    return std::unique_ptr<VFScratchFile>(new VFScratchFile(std::move(directory), std::move(path)));
}

QString VFScratchFile::directoryPath() const
{
    return m_directory->path();
}
