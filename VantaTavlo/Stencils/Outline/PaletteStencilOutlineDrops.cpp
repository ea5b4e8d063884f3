// Stencil files dropped on the stencil outline: each lands in the folder of the row it is
// dropped on. A stencil of the library moves (a stencil dropped on its own folder stays as it
// is); one from elsewhere is copied and the original kept. Anything that is not a stencil file
// is refused.

#include "PaletteStencilOutlineViewCoordinator.h"

#include "StencilLibraryRows.h"

#include "Documents/ResourceFolders.h"
#include "Stencils/Library/StencilResourceManager.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

namespace {

/// The local files of a drag; nothing when it holds anything else.
std::optional<QStringList> droppedFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return std::nullopt;
        paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
    }
    return paths.isEmpty() ? std::nullopt : std::optional(paths);
}

bool isStencilFile(const QString &path)
{
    return DocumentTypes::isStencilType(VFUTIForFileURLPreferringNative(path));
}

} // namespace

QString PaletteStencilOutlineViewCoordinator::dropFolder(const StencilOutlineItem &target) const
{
    if (const StencilDomain *domain = StencilOutlineItems::section(target))
        return *domain == StencilDomain::local ? ResourceFolders::stencilsURL() : QString();
    const StencilViewRowData &row = std::get<StencilViewRowData>(target);
    // A found stencil stands for the search, not for its folder.
    if (row.domain() == StencilDomain::search)
        return QString();
    if (row.url())
        return QFileInfo(*row.url()).absolutePath();
    return row.folder().value_or(QString());
}

bool PaletteStencilOutlineViewCoordinator::validateDrop(const QMimeData *data, const StencilOutlineItem *target, bool) const
{
    const std::optional<QStringList> files = droppedFiles(data);
    if (!files || !std::all_of(files->begin(), files->end(), isStencilFile) || !target)
        return false;
    if (StencilOutlineItems::section(*target))
        return true;
    const StencilViewRowData &row = std::get<StencilViewRowData>(*target);
    // A folder group row is a target only when its folder is itself a stencil package.
    if (const std::optional<QString> folder = row.folder())
        return isStencilFile(*folder);
    return row.url() && isStencilFile(*row.url()) && !dropFolder(*target).isEmpty();
}

bool PaletteStencilOutlineViewCoordinator::acceptDrop(const QMimeData *data, const StencilOutlineItem *target, bool)
{
    const std::optional<QStringList> files = droppedFiles(data);
    if (!files)
        return false;
    const QString folder = target ? dropFolder(*target) : QString();
    if (folder.isEmpty()) {
        showProblem(tr("Stencils cannot be put here."));
        return false;
    }
    QDir().mkpath(folder);
    const QString destinationFolder = QFileInfo(folder).absoluteFilePath();
    QStringList failures;
    for (const QString &file : *files) {
        const QString name = QFileInfo(file).fileName();
        if (!isStencilFile(file)) {
            failures << tr("\u201c%1\u201d is not a stencil.").arg(name);
            continue;
        }
        // Already there: nothing to do.
        if (QFileInfo(file).absolutePath() == destinationFolder)
            continue;
        const QString candidate = QDir(destinationFolder).filePath(name);
        Error error;
        const QString destination = uniqueFilenameFromName(candidate, true, false, &error);
        if (destination.isEmpty()) {
            qInfo().noquote() << QStringLiteral("stencil drop: problem creating group at %1: %2").arg(candidate, error.localizedDescription());
            failures << tr("\u201c%1\u201d: %2").arg(name, error.localizedDescription());
            continue;
        }
        if (!VFCopyItem(file, destination, &error)) {
            qInfo().noquote() << QStringLiteral("stencil drop: problem copying doc at %1 to %2: %3")
                                     .arg(file, destination, error.localizedDescription());
            failures << tr("\u201c%1\u201d: %2").arg(name, error.localizedDescription());
            continue;
        }
        // Stencils of the library move; others are copied and left where they were.
        const bool ofLibrary = StencilLibraryRows::stencilSelection(file, false, resourceManager(), {}).has_value();
        if (ofLibrary && StencilLibraryRows::isParentFolderWritable(file) && !VFRemoveItem(file, &error))
            qInfo().noquote() << QStringLiteral("stencil drop: problem deleting doc at %1: %2").arg(file, error.localizedDescription());
    }
    QTimer::singleShot(0, &resourceManager(), [] { StencilResourceManager::shared().reload(); });
    if (!failures.isEmpty()) {
        showProblem(tr("Some stencils could not be put here:\n%1").arg(failures.join(QLatin1Char('\n'))));
        return false;
    }
    return true;
}
