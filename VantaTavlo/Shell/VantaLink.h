#pragma once
// Document links: URLs of the application's scheme that name a document file, a canvas in it
// ("canvas.id") and graphics on that canvas ("selection", IDs separated by ","). The form is
//     vantatavlo:///open?doc=<path of the document>&canvas.id=<id>&selection=<id>,<id>
// A document inside a connected folder for linked documents is also named by the folder's
// name and its path within the folder ("folder", "path"), so that the link still finds it
// once the folder was moved, or copied to another computer and connected there.
// Readers accept the query items in any order and ignore others.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>
#include <vector>

class ConnectedFolderRegistry;
class VTModel;
class GraphDocument;

namespace VTVantaLinkQueryName {
inline const QString Document = QStringLiteral("doc");
inline const QString CanvasID = QStringLiteral("canvas.id");
inline const QString Selection = QStringLiteral("selection");
inline const QString FolderName = QStringLiteral("folder");
inline const QString PathInFolder = QStringLiteral("path");
} // namespace VTVantaLinkQueryName

namespace VTVantaLinkQueryValue {
inline const QString Separator = QStringLiteral(",");
}

/// What a link shows once its document is open.
struct VANTATAVLOAPP_EXPORT VantaLinkTarget
{
    VTModel *canvas = nullptr;         ///< none: nothing is shown
    bool hasSelection = false;         ///< a "selection" item with a value was given
    GraphicList graphics;              ///< in link order; IDs that no graphic has are skipped
};

namespace VantaLink {

/// The path of the link's page ("/open").
inline const QString OpenPath = QStringLiteral("/open");
/// More selection entries than this are ignored.
inline constexpr int MaximumSelection = 10000;

VANTATAVLOAPP_EXPORT bool isVantaLink(const QUrl &url);
/// A link to `documentPath`, naming a canvas and graphics when given, and the connected folder
/// for linked documents the document lies in (of `registry`, else of the default registry).
VANTATAVLOAPP_EXPORT QUrl makeLink(const QString &documentPath, std::optional<qint64> canvasID = {},
                                   const std::vector<qint64> &selection = {},
                                   const ConnectedFolderRegistry *registry = nullptr);
/// The document file the link names (made absolute), or empty.
VANTATAVLOAPP_EXPORT QString documentPath(const QUrl &url);
/// The local file of the link: its path when that file is there, else the file at its path
/// within a connected folder of `use` (one of the folder's name first); empty when none is.
/// A path within the folder that would lead out of it is never followed.
VANTATAVLOAPP_EXPORT QString fileForLink(const QUrl &url, const ConnectedFolderRegistry &registry, int use);
/// A signed decimal integer: an optional "+" or "-", then only digits, within 64 bits.
VANTATAVLOAPP_EXPORT std::optional<qint64> parseIdentifier(const QString &text);
/// The canvas and graphics the link names in `document` (a later "canvas.id" decides, also
/// when it names no canvas; pieces of "selection" that are no numbers are dropped).
VANTATAVLOAPP_EXPORT VantaLinkTarget resolveTarget(const QUrl &url, const GraphDocument &document);

} // namespace VantaLink
