#include "ResourceFolders.h"

#include "DocumentTypeNames.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace {

QString &userRootOverride()
{
    static QString folder;
    return folder;
}

QStringList &installedRootsOverride()
{
    static QStringList folders;
    return folders;
}

bool isInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty())
        return false;
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

void ResourceFolders::setUserRootForTesting(const QString &folder)
{
    userRootOverride() = folder;
}

void ResourceFolders::setInstalledRootsForTesting(const QStringList &folders)
{
    installedRootsOverride() = folders;
}

QString ResourceFolders::userRoot()
{
    if (!userRootOverride().isEmpty())
        return userRootOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ResourceFolders::templatesURL()
{
    return QDir(userRoot()).filePath(QStringLiteral("Templates"));
}

QString ResourceFolders::stencilsURL()
{
    return QDir(userRoot()).filePath(QStringLiteral("Stencils"));
}

QString ResourceFolders::scriptsURL()
{
    return QDir(userRoot()).filePath(QStringLiteral("Scripts"));
}

QString ResourceFolders::URLForResourceType(int type)
{
    switch (ResourceType(type)) {
    case ResourceType::Templates:
        return templatesURL();
    case ResourceType::Stencils:
        return stencilsURL();
    }
    return {};
}

QStringList ResourceFolders::installedRoots()
{
    if (!installedRootsOverride().isEmpty())
        return installedRootsOverride();
    QStringList roots;
    if (QCoreApplication::instance())
        roots << QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/vantatavlo"));
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        roots << QDir(folder).filePath(QStringLiteral("vantatavlo"));
    roots.removeDuplicates();
    return roots;
}

QStringList ResourceFolders::installedFolders(const QString &name)
{
    QStringList folders;
    for (const QString &root : installedRoots()) {
        const QString folder = QDir(root).filePath(name);
        if (QFileInfo(folder).isDir())
            folders << QDir::cleanPath(folder);
    }
    folders.removeDuplicates();
    return folders;
}

QStringList ResourceFolders::nativeTemplateUTIs()
{
    return {DocumentTypes::Template, DocumentTypes::TemplatePackage, DocumentTypes::DiagramStyle,
            DocumentTypes::DiagramStylePackage};
}

QStringList ResourceFolders::nativeStencilUTIs()
{
    return {DocumentTypes::Stencil, DocumentTypes::StencilPackage};
}

QStringList ResourceFolders::templateUTIs()
{
    return nativeTemplateUTIs() << DocumentTypeNames::VisioTemplate << DocumentTypeNames::VisioXMLTemplate;
}

QStringList ResourceFolders::stencilUTIs()
{
    return nativeStencilUTIs() << DocumentTypeNames::VisioStencil << DocumentTypeNames::VisioXMLStencil;
}

QStringList ResourceFolders::supportedUTIs()
{
    return {DocumentTypes::Stencil,  DocumentTypes::StencilPackage,     DocumentTypes::Template,
            DocumentTypes::TemplatePackage, DocumentTypes::DiagramStyle, DocumentTypes::DiagramStylePackage};
}

QStringList ResourceFolders::UTIsForResourceType(int type)
{
    switch (ResourceType(type)) {
    case ResourceType::Templates:
        return templateUTIs();
    case ResourceType::Stencils:
        return stencilUTIs();
    }
    return {};
}

QStringList ResourceFolders::nativeUTIsForResourceType(int type)
{
    switch (ResourceType(type)) {
    case ResourceType::Templates:
        return nativeTemplateUTIs();
    case ResourceType::Stencils:
        return nativeStencilUTIs();
    }
    return {};
}

QString ResourceFolders::defaultDocumentUTI()
{
    return DocumentTypes::Tavlo;
}

bool ResourceFolders::utiConformsToTemplateUTI(const QString &identifier)
{
    const VFTypeRegistry &types = VFTypeRegistry::shared();
    return types.conformsTo(identifier, DocumentTypes::Template) ||
           types.conformsTo(identifier, DocumentTypes::TemplatePackage);
}

bool ResourceFolders::isResourceInKnownResourceLocation(const QString &path)
{
    if (isInside(path, templatesURL()) || isInside(path, stencilsURL()))
        return true;
    for (const QString &name : {ApplicationTemplatesName, ApplicationStencilsName}) {
        for (const QString &folder : installedFolders(name)) {
            if (isInside(path, folder))
                return true;
        }
    }
    return false;
}

QString ResourceFolders::uniqueURLInResourceFolder(const QString &folder, const QString &sourcePath, bool directory)
{
    const QFileInfo source(sourcePath);
    const QDir target(folder);
    QString candidate = target.filePath(source.fileName());
    const QString stem = directory ? source.fileName() : source.completeBaseName();
    const QString extension = source.suffix();
    for (int n = 1; QFileInfo::exists(candidate); ++n) {
        const QString name = directory || extension.isEmpty()
                                 ? QStringLiteral("%1 (%2)").arg(stem).arg(n)
                                 : QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(extension);
        candidate = target.filePath(name);
    }
    return candidate;
}

QString ResourceFolders::sanitizedFileName(const QString &name)
{
    QString plain = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    plain.remove(QChar(0));
    plain = plain.trimmed();
    if (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String(".."))
        return {};
    return plain;
}

QString ResourceFolders::moveStencilToContainer(const QString &path, Error *error)
{
    const QString name = sanitizedFileName(QFileInfo(path).fileName());
    if (name.isEmpty()) {
        setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                              QCoreApplication::translate("ResourceFolders", "The stencil has no usable name.")));
        return {};
    }
    if (!QDir().mkpath(stencilsURL())) {
        setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                              QCoreApplication::translate("ResourceFolders", "The stencil folder cannot be created.")));
        return {};
    }
    const QString destination =
        uniqueURLInResourceFolder(stencilsURL(), QDir(stencilsURL()).filePath(name), QFileInfo(path).isDir());
    if (!VFCopyItem(path, destination, error))
        return {};
    return destination;
}
