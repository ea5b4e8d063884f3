#include "SaveLocation.h"

#include "DocumentTypeNames.h"
#include "ResourceFolders.h"
#include "VTAbstractDocument.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SaveLocation", text);
}

bool isMove(const VTAbstractDocument &document)
{
    return !document.fileURL().isEmpty() && !ResourceFolders::isResourceInKnownResourceLocation(document.fileURL());
}

constexpr int MaximumFolders = 1000;

} // namespace

bool SaveLocation::isResourceDocument(const VTAbstractDocument &document)
{
    return document.isPalette() || document.isTemplate() || document.isDiagramStyle();
}

QString SaveLocation::saveDirectory(const VTAbstractDocument &document, Error *error)
{
    QString folder;
    if (document.isPalette())
        folder = ResourceFolders::stencilsURL();
    else if (document.isTemplate() || document.isDiagramStyle())
        folder = ResourceFolders::templatesURL();
    if (folder.isEmpty())
        return {};
    if (!QDir().mkpath(folder)) {
        setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                              tr("The folder \"%1\" cannot be created.").arg(folder)));
        return {};
    }
    return folder;
}

SaveLocation::Labels SaveLocation::labelsFor(const VTAbstractDocument &document, bool isOpening)
{
    Labels labels;
    labels.isMove = isMove(document);
    if (labels.isMove) {
        labels.title = tr("Move as: ");
        labels.saveButton = tr("Move and Edit");
        labels.abortButton = tr("Edit Original");
        labels.cancelButton = tr("Edit in Place");
        labels.showsPaneLabel = true;
    } else {
        labels.title = tr("Save as: ");
        labels.saveButton = tr("Save");
        labels.abortButton = tr("Don't Save");
        labels.cancelButton = tr("Cancel");
    }
    labels.showsAbortButton = !isOpening;
    return labels;
}

QList<SaveLocation::Folder> SaveLocation::foldersFor(const VTAbstractDocument &document)
{
    QList<Folder> folders;
    const QString saveFolder = saveDirectory(document, nullptr);
    if (!saveFolder.isEmpty()) {
        folders.append({QFileInfo(saveFolder).fileName(), saveFolder, 0, false});
        QDirIterator walk(saveFolder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (walk.hasNext() && folders.size() < MaximumFolders) {
            const QString path = walk.next();
            const QString type = VFUTIForFileExtensionPreferringNative(QFileInfo(path).suffix(), {}, VFItemKind::Folder);
            if (type == DocumentTypes::StencilPackage || type == DocumentTypes::TemplatePackage ||
                type == DocumentTypes::DiagramStylePackage || path.contains(QLatin1String(".tstencil/")) ||
                path.contains(QLatin1String(".ttemplate/")))
                continue;
            folders.append({QFileInfo(path).fileName(), path, 1, false});
        }
    }
    const QStringList linked = VFPreference::preferenceForKey(LinkedFoldersKey)->objectValue().toStringList();
    for (const QString &path : linked) {
        if (QFileInfo(path).isDir())
            folders.append({QFileInfo(path).fileName(), path, 1, true});
    }
    return folders;
}

QString SaveLocation::typeForMove(const QString &type)
{
    const VFTypeRegistry &types = VFTypeRegistry::shared();
    if (types.conformsTo(type, DocumentTypeNames::VisioTemplate) ||
        types.conformsTo(type, DocumentTypeNames::VisioXMLTemplate))
        return DocumentTypes::Template;
    if (types.conformsTo(type, DocumentTypeNames::VisioStencil) ||
        types.conformsTo(type, DocumentTypeNames::VisioXMLStencil))
        return DocumentTypes::Stencil;
    return type;
}

bool SaveLocation::save(VTAbstractDocument &document, const QString &folder, const QString &name, bool replace,
                        Error *error)
{
    const QString fileName = ResourceFolders::sanitizedFileName(name);
    if (folder.isEmpty() || fileName.isEmpty())
        return setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                                     tr("Choose a folder and a name to save the document under.")));
    const bool move = isMove(document);
    const QString oldPath = document.fileURL();
    const QString type = move ? typeForMove(document.fileType()) : document.fileType();
    const QString extension = VFTypeRegistry::shared().preferredExtension(type);
    const QString target =
        QDir(folder).filePath(extension.isEmpty() ? fileName : fileName + QLatin1Char('.') + extension);
    if (QFileInfo::exists(target) && !replace)
        return setError(error, Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileExists,
                                     tr("\"%1\" already exists. Do you want to replace it?")
                                         .arg(QFileInfo(target).completeBaseName()),
                                     tr("A file or folder with the same name already exists in %1. Replacing it will "
                                        "overwrite its current contents.")
                                         .arg(QFileInfo(folder).fileName())));
    // The write replaces an existing item only once the new one is complete.
    if (!document.writeSafelyToURL(target, type, SaveOperation::SaveAs, error))
        return false;
    // The moved original goes to the trash, where the user can still get it back.
    if (move && !oldPath.isEmpty() && QFileInfo(oldPath).absoluteFilePath() != QFileInfo(target).absoluteFilePath())
        VFMoveItemToTrash(oldPath, nullptr);
    return true;
}

void SaveLocation::cancel(VTAbstractDocument &document)
{
    if (document.fileURL().isEmpty())
        return;
    if (!DocumentTypes::isNativeType(VFUTIForFileExtensionPreferringNative(QFileInfo(document.fileURL()).suffix())))
        document.setFileURL({});
}
