#pragma once
// What drags of layers and graphics out of the sidebar carry, and how a drop reads them back
// relative to the canvas or document that receives it. A payload is a binary property list:
// the layers' or graphics' own property list plus the keys of DragIdentities naming the source
// canvas and document. The canvas payload is CanvasDragPayload's.
//
// Payloads can come from other programs: every value is checked for its type, and anything
// that does not name an open document of this program counts as coming from another document
// (it is then copied, never looked up by identifier).

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

class QMimeData;
class VTModel;
class VTPortfolio;

/// What goes wrong with a drag or drop of the sidebars, at debug level (warnings only show).
Q_DECLARE_LOGGING_CATEGORY(sidebarDrag)

/// Where a dropped payload comes from, seen from the drop target.
enum class DropType {
    intraModel = 0,    ///< the drop target's own canvas
    interModel = 1,    ///< another canvas of the same document (canvas payloads: any canvas of it)
    interDocument = 2, ///< another document
    none = 3,          ///< the payload did not read
};

/// The kinds of sidebar drag payloads.
enum class SidebarDragType { layer, masterLayer, model, graphic, guide, node, outlinerXML };

namespace SidebarDragPayload {

/// The drag type of one layer (the layer identifier as a MIME type).
inline const QString LayerMimeType = QStringLiteral("application/x-vantatavlo-layer");

/// A graphics or layer payload as a drop reads it.
struct GraphicDropInfo
{
    PlistDictionary propertyList;
    int sourceModelID = -1;
    DropType dropType = DropType::none;
    bool shared = false;
};

/// A canvas payload as a drop reads it.
struct ModelDropInfo
{
    PlistDictionary propertyList;
    std::vector<int> sourceModelIDs;
    DropType dropType = DropType::none;
};

/// The layer payload: the layer's property list with its canvas and document.
TAVLOUI_EXPORT PlistDictionary layerDragPropertyList(const VTLayer &layer);
/// The graphics payload; none for an empty list. Graphics of a master canvas name that canvas
/// and are marked shared; the document is that of the canvas they are shown on.
TAVLOUI_EXPORT std::optional<PlistDictionary> graphicsDragPropertyList(const GraphicList &graphics,
                                                                       bool resetInheritance = false,
                                                                       bool replaceBookmark = false);
/// Binary property-list bytes of a payload.
TAVLOUI_EXPORT QByteArray encode(const PlistDictionary &payload);

/// Drag data of one layer: the payload under the layer type and the layers clipboard type,
/// made when a drop asks for it.
TAVLOUI_EXPORT QMimeData *layerItemProvider(const VTLayerPtr &layer);
/// The drag type of layers dragged together: a binary property list holding the array of their
/// payloads, in the list's order.
inline const QString LayerListMimeType = QStringLiteral("application/x-vantatavlo-layer-list");
/// Most layers one drag may carry.
inline constexpr qsizetype MaximumDraggedLayers = 10000;
/// Drag data of layers dragged together: the first as layerItemProvider() gives it (for a
/// receiver of one layer) and, for more than one, all of them under LayerListMimeType.
TAVLOUI_EXPORT QMimeData *layersItemProvider(const std::vector<VTLayerPtr> &layers);
/// The layer payloads of drag data, in the list's order: those of LayerListMimeType (none when
/// that data does not read as a list of payloads), else the single layer's of `singleTypes`.
TAVLOUI_EXPORT std::vector<QByteArray> layerPayloads(const QMimeData &data, const QStringList &singleTypes);
/// Drag data of graphics: the payload under the graphic type and the graphics clipboard type,
/// and, for a list that is not empty, PDF, PNG and TIFF pictures of them; all made when asked.
TAVLOUI_EXPORT QMimeData *graphicsItemProvider(const GraphicList &graphics, bool resetInheritance = false,
                                               bool replaceBookmark = false);

/// Reads a graphics or layer payload relative to the canvas receiving it.
TAVLOUI_EXPORT GraphicDropInfo graphicDropInfo(const QByteArray &data, const VTModel &dropModel);
/// Reads a canvas payload relative to the document receiving it (never intraModel).
TAVLOUI_EXPORT ModelDropInfo modelDropInfo(const QByteArray &data, const VTPortfolio &dropPortfolio);

/// The canvas's graphics (group members too) with these IDs, in the order of the IDs; missing
/// IDs are skipped and a repeated one gives its graphic once.
TAVLOUI_EXPORT GraphicList graphicsWithUniqueIDs(const VTModel &model, const std::vector<int> &ids);
/// The canvas's combined layers named by `names`, in the canvas's order.
TAVLOUI_EXPORT std::vector<VTLayerPtr> layersWithUniqueNames(const VTModel &model, const QStringList &names);
/// The layer of `source` (the payload's canvas) that a layer payload names, or null: found by
/// name, and among layers of one name by the identifier and place the payload gives.
TAVLOUI_EXPORT VTLayer *draggedLayer(const VTModel &source, const PlistDictionary &payload);
/// The unique IDs of the graphics list of a graphics payload; none when it has no list.
TAVLOUI_EXPORT std::optional<std::vector<int>> graphicIDs(const PlistDictionary &payload);

} // namespace SidebarDragPayload
