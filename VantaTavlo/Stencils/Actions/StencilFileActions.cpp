#include "StencilFileActions.h"

#include "StencilTargets.h"

#include "Documents/ResourceFolders.h"

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(stencilFiles, "vantatavlo.stencils.files", QtWarningMsg)

namespace StencilFileActions {

namespace {

const QString ErrorDomain = QStringLiteral("com.vantaworks.vantatavlo.stencil");

QString tr(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("StencilFileActions", text, comment);
}

} // namespace

bool isGroup(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !StencilTargets::isStencilFile(path);
}

QString uniqueDuplicatePath(const QString &candidate)
{
    const QFileInfo info(candidate);
    const QString extension = info.suffix();
    const QString base = info.completeBaseName();
    const QDir folder = info.dir();
    QString path = candidate;
    for (int counter = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++counter)
        path = folder.filePath(extension.isEmpty() ? QStringLiteral("%1-%2").arg(base).arg(counter)
                                                   : QStringLiteral("%1-%2.%3").arg(base).arg(counter).arg(extension));
    return path;
}

QString duplicateDestination(const QString &stencil)
{
    const QFileInfo info(stencil);
    if (StencilTargets::isStencilURLWritable(stencil))
        return uniqueDuplicatePath(stencil);
    return uniqueDuplicatePath(QDir(ResourceFolders::stencilsURL()).filePath(info.fileName()));
}

QString duplicateStencil(const QString &stencil, Error *error)
{
    const QString destination = duplicateDestination(stencil);
    QDir().mkpath(QFileInfo(destination).absolutePath());
    if (!VFCopyItem(stencil, destination, nullptr)) {
        if (error)
            *error = Error(ErrorDomain, 2,
                           tr("The stencil \"%1\" could not be duplicated.").arg(QFileInfo(stencil).completeBaseName()),
                           destination);
        return {};
    }
    return destination;
}

StencilDomain duplicateDomain(const QString &stencil, const QString &copy, StencilDomain domain)
{
    return QFileInfo(copy).absolutePath() == QFileInfo(stencil).absolutePath() ? domain : StencilDomain::local;
}

bool moveToTrash(const QStringList &paths, Error *error)
{
    // Every file is tried; the ones that stayed are named together.
    QStringList failures;
    QString firstFailed;
    for (const QString &path : paths) {
        Error failure;
        if (!VFMoveItemToTrash(path, &failure).isEmpty())
            continue;
        failures << (failure.localizedDescription().isEmpty()
                         ? tr("\"%1\" could not be moved to the Trash.").arg(QFileInfo(path).completeBaseName())
                         : failure.localizedDescription());
        if (firstFailed.isEmpty())
            firstFailed = path;
    }
    if (failures.isEmpty())
        return true;
    if (error)
        *error = Error(ErrorDomain, 3, failures.join(QLatin1Char('\n')), firstFailed);
    return false;
}

QString stencilTemplatePath()
{
    for (const QString &root : ResourceFolders::installedRoots()) {
        const QString path = QDir(root).filePath(QStringLiteral("StencilTemplate.tstencil"));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QString createStencil(const QString &folder)
{
    const QString stencilTemplate = stencilTemplatePath();
    if (stencilTemplate.isEmpty() || folder.isEmpty())
        return {};
    const QString candidate = QDir(folder).filePath(tr("Empty Stencil", "empty stencil title") + QStringLiteral(".tstencil"));
    const QString path = uniqueFilenameFromName(candidate, nullptr);
    if (path.isEmpty() || !VFCopyItem(stencilTemplate, path, nullptr)) {
        qCInfo(stencilFiles).noquote() << "stencil group problem: problem creating stencil in group at " + (path.isEmpty() ? candidate : path) + ": "
                                              + QStringLiteral("the template could not be copied");
        return {};
    }
    // The installed template may be read-only; the user's copy is theirs to change.
    QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return path;
}

QString createStencilGroup()
{
    const QString stencils = ResourceFolders::stencilsURL();
    if (stencils.isEmpty())
        return {};
    QDir().mkpath(stencils);
    const QString group = uniqueFilenameFromName(QDir(stencils).filePath(tr("Group", "new stencil group action")), nullptr);
    if (group.isEmpty() || !QDir().mkdir(group))
        qCInfo(stencilFiles).noquote() << "stencil group problem: problem creating group at " + group + ": "
                                              + QStringLiteral("the folder could not be made");
    // A new group starts with one empty stencil.
    createStencil(group);
    return QFileInfo(group).isDir() ? group : QString();
}

} // namespace StencilFileActions
