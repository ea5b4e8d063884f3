// Placing dropped graphics and layers: where they land, and whether they move or are copied.

#include "LayersSidebarLogicProvider.h"

#include "SharedLayerGraphic.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/ViewModel/OutlineGroups.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ReferenceTransfer.h>
#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(sidebarDrag)

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LayersSidebarLogicProvider", text);
}

bool isWritable(const VTModel *model)
{
    return model && !(model->portfolio() && model->portfolio()->readOnly());
}

/// Whether the graphics come from `destination`'s document (or neither has one).
bool fromSameDocument(const GraphicList &graphics, const VTModel &destination)
{
    const VTModel *source = graphics.front()->model();
    return source && source->portfolio() == destination.portfolio();
}

bool fromSameDocument(const std::vector<VTLayer *> &layers, const VTModel &destination)
{
    const VTModel *source = layers.front()->model();
    return source && source->portfolio() == destination.portfolio();
}

/// Takes a graphic off its canvas, out of its group first.
void removeFromCanvas(const GraphicPtr &graphic)
{
    if (Group *group = graphic->group())
        OutlineGroups::removeFromGroup(*group, graphic);
    if (VTModel *model = graphic->model())
        model->removeGraphic(graphic);
}

/// Takes a graphic moved to another canvas of its document off its own canvas; the copy
/// standing for it there (when there is one) takes over its links between symbols, so that a
/// moved master keeps its instances and a moved instance its master.
void replaceByCopy(const GraphicPtr &original, const GraphicPtr &copy)
{
    if (copy)
        transferReferenceInformation(*copy, *original);
    removeFromCanvas(original);
}

/// The layer graphics dropped on a canvas row go to: the active layer, else the first own
/// layer that is not locked, else a new layer at the top.
VTLayer *layerForCanvasDrop(VTModel &model, bool create)
{
    if (VTLayer *active = model.activeLayer(); active && !active->isLocked() && !active->isClone())
        return active;
    for (const VTLayerPtr &layer : model.layers())
        if (!layer->isLocked() && !layer->isClone())
            return layer.get();
    return create ? model.addLayerAtIndex(0) : nullptr;
}

/// The group a graphics target stands for, when it is one.
Group *targetGroup(const SidebarDropTarget &target)
{
    Graphic *graphic = nullptr;
    if (auto *const *g = std::get_if<Graphic *>(&target))
        graphic = *g;
    else if (auto *const *shared = std::get_if<SharedLayerGraphic *>(&target); shared && *shared)
        graphic = (*shared)->graphic().get();
    return graphic && graphic->asGroup() ? const_cast<Group *>(graphic->asGroup()) : nullptr;
}

/// The layer a layer target receives graphics on (a clone's master), or null when it refuses.
VTLayer *receivingLayer(VTLayer *layer)
{
    if (!layer || layer->isLocked() || !layer->model())
        return nullptr;
    if (auto *clone = dynamic_cast<VTLayerClone *>(layer)) {
        const VTLayerPtr master = clone->masterLayer();
        if (!master || master->isLocked() || !master->model())
            return nullptr;
        return master.get();
    }
    return layer;
}

/// Whether graphics may go into `group`: never into a symbol's instance, whose members are
/// the symbol's.
bool groupAccepts(const Group &group, const GraphicList &graphics)
{
    return !group.isReferenceInstance() && !group.referenceInstanceGroup() && group.layer() && !group.layer()->isLocked()
           && group.model() && isWritable(group.model()) && !LayersSidebarLogicProvider::wouldNestInItself(graphics, group);
}

/// Moves a layer of `model` (its own or a clone) to `combinedIndex` among the combined layers,
/// counted after the layer left its place.
void moveCombinedLayer(VTModel &model, VTLayer *layer, int combinedIndex)
{
    std::vector<VTLayerPtr> combined = model.combinedLayers();
    const int from = model.layerIndexInCombinedLayers(layer);
    if (from < 0)
        return;
    const VTLayerPtr kept = combined[size_t(from)];
    combined.erase(combined.begin() + from);
    combinedIndex = std::clamp(combinedIndex, 0, int(combined.size()));
    if (combinedIndex == from)
        return;
    if (auto *clone = dynamic_cast<VTLayerClone *>(layer)) {
        // A clone is shown anew at its place, with the settings it had on this canvas.
        const VTLayerPtr master = clone->masterLayer();
        if (!master)
            return;
        const bool visible = clone->isVisible(), printable = clone->isPrintable(), locked = clone->isLocked();
        const double opacity = clone->opacity();
        model.removeLayerClone(clone);
        if (const auto shown = model.addLayerClone(master, combinedIndex)) {
            shown->setVisible(visible);
            shown->setPrintable(printable);
            shown->setLocked(locked);
            shown->setOpacity(opacity);
        }
        return;
    }
    // An own layer goes among the own layers after those that stand before the place.
    int ownIndex = 0;
    for (int i = 0; i < combinedIndex; ++i)
        if (!combined[size_t(i)]->isClone())
            ++ownIndex;
    VTLayer *active = model.activeLayer();
    if (!model.removeLayer(layer))
        return;
    model.insertLayer(kept, ownIndex);
    if (active == layer)
        model.setActiveLayer(layer);
}

} // namespace

bool LayersSidebarLogicProvider::wouldNestInItself(const GraphicList &graphics, const Group &group)
{
    for (const GraphicPtr &graphic : graphics) {
        if (graphic.get() == &group)
            return true;
        if (const Group *dragged = graphic->asGroup()) {
            const GraphicList inside = dragged->allGraphics();
            if (std::any_of(inside.begin(), inside.end(), [&](const GraphicPtr &g) { return g.get() == &group; }))
                return true;
        }
    }
    return false;
}

bool LayersSidebarLogicProvider::acceptsGraphics(const SidebarDropTarget &target, const GraphicList &graphics)
{
    return acceptsGraphics(target, graphics, false);
}

bool LayersSidebarLogicProvider::acceptsGraphics(const SidebarDropTarget &target, const GraphicList &graphics, bool beside)
{
    // A graphic seen through a shared layer takes drops as long as the clone showing it does.
    if (auto *const *shared = std::get_if<SharedLayerGraphic *>(&target)) {
        const std::shared_ptr<VTLayerClone> clone = *shared ? (*shared)->layer() : nullptr;
        if (!clone || clone->isLocked())
            return false;
    }
    // Beside a group the graphics go where the group lies, whatever the group takes itself.
    if (Group *group = beside ? nullptr : targetGroup(target))
        return groupAccepts(*group, graphics);
    if (auto *const *model = std::get_if<VTModel *>(&target))
        return *model && isWritable(*model);
    if (auto *const *layer = std::get_if<VTLayer *>(&target)) {
        VTLayer *receiving = receivingLayer(*layer);
        return receiving && isWritable(receiving->model());
    }
    // Any other graphic: the graphics go just behind it.
    if (auto *const *graphic = std::get_if<Graphic *>(&target); graphic && *graphic) {
        if (Group *group = (*graphic)->group())
            return groupAccepts(*group, graphics);
        VTLayer *layer = (*graphic)->layer();
        return layer && !layer->isLocked() && isWritable(layer->model());
    }
    if (auto *const *shared = std::get_if<SharedLayerGraphic *>(&target); shared && *shared) {
        const GraphicPtr graphic = (*shared)->graphic();
        return graphic && acceptsGraphics(SidebarDropTarget(graphic.get()), graphics, beside);
    }
    return false;
}

bool LayersSidebarLogicProvider::drop(const GraphicList &graphics, const SidebarDropTarget &target, int index,
                                      bool preferMove)
{
    if (graphics.empty())
        return false;
    if (Group *group = targetGroup(target))
        return drop(graphics, *group, index, preferMove);
    VTModel *model = nullptr;
    VTLayer *layer = nullptr;
    bool layerTarget = false;
    if (auto *const *canvas = std::get_if<VTModel *>(&target); canvas && *canvas) {
        model = *canvas;
    } else if (auto *const *row = std::get_if<VTLayer *>(&target)) {
        layer = receivingLayer(*row);
        if (!layer)
            return false;
        model = layer->model();
        layerTarget = true;
    } else {
        return false;
    }
    if (!isWritable(model))
        return false;
    const bool move = preferMove && fromSameDocument(graphics, *model);
    bool placed = false;
    CommandSupport::runCommand(*model, move ? tr("Move Graphics") : tr("Copy Graphics"), [&] {
        if (!layer)
            layer = layerForCanvasDrop(*model, true);
        if (!layer)
            return;
        const qsizetype at = std::clamp<qsizetype>(layerTarget && index >= 0 ? index : 0, 0, layer->graphicCount());
        if (!move) {
            const GraphicList copies = PasteboardHelper::copiesFor(graphics, *model);
            model->insertGraphics(copies, at, layer);
            placed = !copies.empty();
            return;
        }
        placed = true;
        // What stays of the layer just before the drop position: the moved graphics follow it.
        GraphicPtr anchor;
        for (qsizetype i = at - 1; i >= 0 && !anchor; --i) {
            const GraphicPtr &candidate = layer->graphics()[size_t(i)];
            if (std::find(graphics.begin(), graphics.end(), candidate) == graphics.end())
                anchor = candidate;
        }
        GraphicList fromOtherCanvases;
        for (const GraphicPtr &graphic : graphics)
            if (graphic->model() && graphic->model() != model)
                fromOtherCanvases.push_back(graphic);
        const GraphicList duplicates = PasteboardHelper::copiesFor(fromOtherCanvases, *model);
        GraphicPtr previous;
        size_t nextDuplicate = 0;
        for (const GraphicPtr &dragged : graphics) {
            GraphicPtr graphic = dragged;
            const bool elsewhere = dragged->model() && dragged->model() != model;
            if (elsewhere) {
                if (nextDuplicate >= duplicates.size())
                    continue;
                graphic = duplicates[nextDuplicate++];
            } else if (Group *group = dragged->group()) {
                OutlineGroups::removeFromGroup(*group, dragged);
            }
            qsizetype position = previous ? layer->indexOfGraphic(previous.get()) + 1
                                          : (anchor ? layer->indexOfGraphic(anchor.get()) + 1 : 0);
            const qsizetype current = graphic->layer() == layer ? layer->indexOfGraphic(graphic.get()) : -1;
            if (current >= 0 && current < position)
                --position;
            if (graphic->model() == model)
                model->moveGraphic(graphic, position, layer);
            else
                model->insertGraphics({graphic}, position, layer);
            if (elsewhere)
                replaceByCopy(dragged, graphic);
            previous = graphic;
        }
    });
    return placed;
}

bool LayersSidebarLogicProvider::drop(const GraphicList &graphics, Group &group, int index, bool preferMove)
{
    if (graphics.empty() || !groupAccepts(group, graphics))
        return false;
    VTModel *model = group.model();
    const bool move = preferMove && fromSameDocument(graphics, *model);
    bool placed = false;
    CommandSupport::runCommand(*model, move ? tr("Move Graphics") : tr("Copy Graphics"), [&] {
        GraphicList items;
        GraphicList fromOtherCanvases;
        GraphicList duplicates;
        if (move) {
            for (const GraphicPtr &graphic : graphics)
                if (graphic->model() && graphic->model() != model)
                    fromOtherCanvases.push_back(graphic);
            duplicates = PasteboardHelper::copiesFor(fromOtherCanvases, *model);
            size_t nextDuplicate = 0;
            for (const GraphicPtr &graphic : graphics) {
                if (graphic->model() && graphic->model() != model) {
                    if (nextDuplicate < duplicates.size())
                        items.push_back(duplicates[nextDuplicate++]);
                } else {
                    items.push_back(graphic);
                }
            }
        } else {
            items = PasteboardHelper::copiesFor(graphics, *model);
        }
        if (items.empty())
            return;
        OutlineGroups::insertGraphics(group, items, std::max(0, index));
        for (size_t i = 0; i < fromOtherCanvases.size(); ++i)
            replaceByCopy(fromOtherCanvases[i], i < duplicates.size() ? duplicates[i] : nullptr);
        placed = true;
    });
    return placed;
}

bool LayersSidebarLogicProvider::drop(const std::vector<VTLayer *> &layers, VTModel &model, int index, bool preferMove)
{
    if (layers.empty() || !layers.front() || !isWritable(&model))
        return false;
    const int at = std::max(0, index);
    const bool move = preferMove && fromSameDocument(layers, model);
    std::vector<VTLayer *> moved, transfer;
    for (VTLayer *layer : layers)
        (move && layer->model() == &model ? moved : transfer).push_back(layer);
    bool placed = false;
    CommandSupport::runCommand(model, move ? tr("Move Layer") : tr("Copy Layer"), [&] {
        // The layers of other canvases are read first: a payload that does not read leaves
        // everything in place, its originals included. They go where the layer at `at` will
        // stand once the moved layers have left, and the moved layers follow them.
        std::vector<VTLayerPtr> made;
        if (!transfer.empty()) {
            const std::vector<VTLayerPtr> combined = model.combinedLayers();
            std::vector<VTLayerPtr> staying;
            for (const VTLayerPtr &layer : combined)
                if (std::find(moved.begin(), moved.end(), layer.get()) == moved.end())
                    staying.push_back(layer);
            const int readAt = size_t(at) < staying.size() ? model.layerIndexInCombinedLayers(staying[size_t(at)].get())
                                                           : int(combined.size());
            PasteboardHelper helper;
            const PlistDictionary plist = helper.propertyListForLayers({transfer.begin(), transfer.end()});
            Error error;
            made = helper.unloadLayers(plist, model, readAt, !move, &error);
            if (made.empty()) {
                qCDebug(sidebarDrag, "layer drop: problem reading the dragged layers: %s", qPrintable(error.toString()));
                return;
            }
            if (move)
                for (VTLayer *layer : transfer)
                    if (VTModel *source = layer->model(); source && !layer->isClone())
                        source->removeLayer(layer);
        }
        // The moved layers go just before the first layer from `at` on that stays (or to the
        // end), in their order.
        VTLayer *anchor = nullptr;
        if (made.empty()) {
            const std::vector<VTLayerPtr> combined = model.combinedLayers();
            for (size_t i = size_t(at); i < combined.size() && !anchor; ++i)
                if (std::find(moved.begin(), moved.end(), combined[i].get()) == moved.end())
                    anchor = combined[i].get();
        }
        for (VTLayer *layer : moved) {
            int to = at;
            if (made.empty()) {
                const int from = model.layerIndexInCombinedLayers(layer);
                const int before = anchor ? model.layerIndexInCombinedLayers(anchor) : int(model.combinedLayers().size());
                to = from < before ? before - 1 : before;
            } else {
                const int from = model.layerIndexInCombinedLayers(layer);
                int last = -1;
                for (const VTLayerPtr &read : made)
                    last = std::max(last, model.layerIndexInCombinedLayers(read.get()));
                to = (from < last ? last - 1 : last) + 1;
            }
            moveCombinedLayer(model, layer, to);
        }
        placed = true;
    });
    return placed;
}
