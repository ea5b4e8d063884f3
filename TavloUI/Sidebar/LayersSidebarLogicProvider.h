#pragma once
// The drops of the sidebar's canvas list and layers outline: canvases, layers and graphics
// dragged within a window, between windows of one document, or from another document. A drop
// moves only when the caller prefers a move and the items come from the destination's own
// document; otherwise it copies. Each drop is one undo step; a refused drop changes nothing.
//
// Targets of graphics drops: a canvas (its active layer, else the first unlocked own layer,
// else a new layer), a layer (a shared layer's clone stands for its master layer), a group,
// a graphic (just behind it, in its group or layer) or a SharedLayerGraphic. Locked layers,
// read-only documents and a group dropped into itself or into one of its own members refuse.
// Main thread only.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/Sidebar/SidebarLogicProvider.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QByteArray>

#include <functional>
#include <variant>
#include <vector>

class Group;
class QMimeData;
class SharedLayerGraphic;
class VTLayer;

/// What a drop lands on in a sidebar outline.
using SidebarDropTarget = std::variant<std::monostate, VTModel *, VTLayer *, Graphic *, SharedLayerGraphic *>;

class TAVLOUI_EXPORT LayersSidebarLogicProvider : public SidebarLogicProvider
{
public:
    using SidebarLogicProvider::SidebarLogicProvider;
    using SidebarLogicProvider::drop;

    // Canvases ------------------------------------------------------------------------------
    /// A canvas payload dropped into `portfolio` at canvas position `index`: canvases of the
    /// same document are moved there (in the document's order), others' are copied.
    bool canvasDrop(const QByteArray &data, int index, VTPortfolio &portfolio);
    /// The same from drag data offering the canvas type.
    bool canvasDrop(const QMimeData &data, int index, VTPortfolio &portfolio);

    // Payloads of graphics and layers -------------------------------------------------------------
    /// Graphics dropped on a target; `copy` asks for copies.
    bool graphicDrop(const QByteArray &graphicData, const SidebarDropTarget &target, bool copy);
    /// Graphics dropped just behind `graphic` (next to a group, never into it).
    bool graphicDropBelow(const QByteArray &graphicData, Graphic *graphic, bool copy);
    /// The same behind a graphic row's target: a Graphic, or a SharedLayerGraphic (refused
    /// while its clone is locked).
    bool graphicDropBelow(const QByteArray &graphicData, const SidebarDropTarget &graphic, bool copy);
    /// A layer dropped on a canvas (at the top) or on a layer (just below it).
    bool layerDrop(const QByteArray &layerData, const SidebarDropTarget &target, bool copy);
    /// Each payload in turn; one that fails does not stop the others. True when any was taken.
    bool graphicDrop(const std::vector<QByteArray> &graphicDatas, const SidebarDropTarget &target, bool copy);
    bool graphicDropBelow(const std::vector<QByteArray> &graphicDatas, Graphic *graphic, bool copy);
    bool layerDrop(const std::vector<QByteArray> &layerDatas, const SidebarDropTarget &target, bool copy);
    /// From drag data: the graphic or layer type, else the clipboard types of graphics or layers.
    bool graphicDrop(const QMimeData &data, const SidebarDropTarget &target, bool copy);
    bool layerDrop(const QMimeData &data, const SidebarDropTarget &target, bool copy);
    /// The payload bytes `data` offers for graphics (or layers); empty when none.
    static QByteArray graphicPayload(const QMimeData &data);
    static QByteArray layerPayload(const QMimeData &data);

    // Placing dragged objects ----------------------------------------------------------------------
    /// Graphics onto an outline item; `index` counts positions within a layer target's own
    /// graphics (0 for the row itself).
    virtual bool drop(const GraphicList &graphics, const SidebarDropTarget &target, int index, bool preferMove);
    /// Graphics into a group at member position `index` (negative: 0).
    virtual bool drop(const GraphicList &graphics, Group &group, int index, bool preferMove);
    /// Layers onto a canvas at combined layer position `index` (negative: 0).
    virtual bool drop(const std::vector<VTLayer *> &layers, VTModel &model, int index, bool preferMove);

    /// Whether `group` is one of `graphics` or lies inside one of them: dropping there would
    /// put a group into itself.
    static bool wouldNestInItself(const GraphicList &graphics, const Group &group);
    /// Whether graphics may be dropped on `target` at all (an unlocked layer of a writable
    /// document; for a SharedLayerGraphic, its clone unlocked too); `graphics` may be empty when
    /// they are not known yet.
    static bool acceptsGraphics(const SidebarDropTarget &target, const GraphicList &graphics);
    /// Whether a graphics payload may be dropped on `target` (or, with `beside`, just behind the
    /// graphic it names): the payload reads, and the graphics it names in this document would not
    /// nest a group in itself.
    bool canDropGraphics(const QByteArray &graphicData, const SidebarDropTarget &target, bool beside = false);

private:
    GraphicList draggedGraphics(const SidebarDragPayload::GraphicDropInfo &info, VTModel &dropModel);
    /// Reads a graphics payload for a drop on `target` and, as one undo step, hands the graphics
    /// it names to `place`.
    bool dropGraphicPayload(const QByteArray &graphicData, const SidebarDropTarget &target, bool copy, bool beside,
                            const std::function<bool(const GraphicList &)> &place);
    /// With `beside`, for graphics placed just behind the graphic `target` names, among its
    /// siblings: beside a group (a symbol instance too) they go where the group lies.
    static bool acceptsGraphics(const SidebarDropTarget &target, const GraphicList &graphics, bool beside);
    bool placeGraphics(const GraphicList &graphics, Graphic &anchor, bool copy);
};
