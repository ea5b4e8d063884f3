// The canvas's layer commands: new, artboard and shared layers, duplicating, merging,
// deleting, showing, printing and locking many at once, layers and canvases made from
// graphics, and turning a layer into a shared one or an artboard layer.

#include "VTModel.h"

#include "CommandSupport.h"
#include "SharedLayerCommands.h"
#include "VTLayer.h"
#include "VTLayerClone.h"
#include "VTPortfolio.h"
#include "VTSelection.h"

#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <unordered_map>

using namespace CommandSupport;

namespace {

// The layers of `layers` that belong to `canvas`, once each, in the canvas's order.
std::vector<VTLayer *> ownLayers(const VTModel &canvas, const std::vector<VTLayer *> &layers)
{
    // Walking the canvas's list instead of the given one settles order and repeats, and drops null
    // or foreign pointers. With layers A, B, C on the canvas, {C, null, A, C} gives {A, C}.
    std::vector<VTLayer *> own;
    for (const VTLayerPtr &layer : canvas.layers())
        if (std::find(layers.begin(), layers.end(), layer.get()) != layers.end())
            own.push_back(layer.get());
    return own;
}

// The getter and setter come in as member pointers, so one routine serves visibility, printing and
// locking. Only layers whose flag differs from `value` are touched: hiding a visible A and a
// hidden B calls the setter on A alone. If none differs, it returns false before a command starts.
bool setLayerFlags(VTModel &canvas, const std::vector<VTLayer *> &layers, const QString &actionName,
                   bool (VTLayer::*get)() const, void (VTLayer::*set)(bool), bool value)
{
    std::vector<VTLayer *> changing;
    for (VTLayer *layer : ownLayers(canvas, layers))
        if ((layer->*get)() != value)
            changing.push_back(layer);
    if (changing.empty())
        return false;
    return runCommand(canvas, actionName, [&] {
        for (VTLayer *layer : changing)
            (layer->*set)(value);
    });
}

// Makes `layer` the active layer as part of a command, so that undo brings the previous one back.
void changeActiveLayer(VTModel &canvas, VTLayer *layer)
{
    // The undo entry calls this function again, and that call registers the opposite change in its
    // turn, which is what redo then uses.
    VTLayer *previous = canvas.activeLayer();
    if (previous == layer)
        return;
    // Weak pointers keep the undo entry from owning the layer or holding a dangling address if the
    // layer is destroyed meanwhile.
    std::weak_ptr<VTLayer> before = previous ? previous->weak_from_this() : std::weak_ptr<VTLayer>();
    std::weak_ptr<VTLayer> after = layer ? layer->weak_from_this() : std::weak_ptr<VTLayer>();
    canvas.setActiveLayer(layer);
    canvas.registerUndo([before, after](VTModel &m) {
        // A layer that is gone, or that now belongs to another canvas, is not made active; the
        // canvas then gets no active layer.
        VTLayerPtr back = before.lock();
        changeActiveLayer(m, back && back->model() == &m ? back.get() : nullptr);
    });
    (void)after;
}

// Index 0 is the top of the canvas, so inserting at the active layer's own index puts the new
// layer just above it: with the active layer at 2, the new one takes 2 and the active one moves to
// 3. A missing active layer or a negative index gives 0.
int indexAboveActive(const VTModel &canvas)
{
    const VTLayer *active = canvas.activeLayer();
    return active ? std::max(0, active->layerIndex()) : 0;
}

} // namespace

VTLayer *VTModel::newLayer()
{
    // Assigned inside the command body, so the caller gets null if the body does not run.
    VTLayer *layer = nullptr;
    runCommand(*this, UndoStrings::tr("New Layer"), [&] {
        layer = addLayerAtIndex(indexAboveActive(*this));
        changeActiveLayer(*this, layer);
    });
    return layer;
}

VTLayer *VTModel::newArtboardLayer()
{
    VTLayer *layer = nullptr;
    runCommand(*this, UndoStrings::tr("New Artboard Layer"), [&] {
        // Name and artboard flag are set before the layer joins the canvas. It goes in at index 0,
        // above all ordinary layers, wherever the active layer is.
        auto made = std::make_shared<VTLayer>(this);
        made->setName(uniqueNameForLayer(UndoStrings::tr("Artboards")));
        made->setIsArtboardLayer(true);
        insertLayer(made, 0);
        changeActiveLayer(*this, made.get());
        layer = made.get();
    });
    return layer;
}

VTLayerClone *VTModel::newSharedLayer()
{
    // With no other canvases listed, the shared layer shows on this canvas only.
    return newSharedLayers({});
}

VTLayerClone *VTModel::newSharedLayers(const std::vector<VTModel *> &canvases)
{
    // The master canvas is stored in the portfolio, so without one there is nowhere to put it. A
    // master canvas cannot itself be given a shared layer here.
    if (!m_portfolio || isMasterModel())
        return nullptr;
    VTLayerClone *clone = nullptr;
    runCommand(*this, UndoStrings::tr("New Shared Layer"), [&] {
        // A shared layer is a layer on a separate master canvas; every canvas showing it holds a
        // VTLayerClone that refers to that one layer.
        auto master = std::make_shared<VTModel>();
        master->internalSetSheetTitle(m_portfolio->uniqueSheetTitle(UndoStrings::tr("Shared Layer")));
        m_portfolio->insertMasterModel(master, int(m_portfolio->masterModels().size()));
        // The layer takes its name from the master's title, so the title has to be set first. The
        // next line's front() relies on this layer being there.
        VFWithoutUndo(undoManager(), [&] { master->addLayerAtIndex(0)->setName(master->sheetTitle()); });
        const VTLayerPtr shared = master->layers().front();
        clone = addLayerClone(shared, 0).get();
        // Starting the list with this canvas stops it from getting a second clone if the caller
        // names it too. Called on A with {B, A, B, null}, the command adds one clone to A and one
        // to B.
        std::vector<VTModel *> showing {this};
        for (VTModel *other : canvases)
            if (other && std::find(showing.begin(), showing.end(), other) == showing.end() && other->portfolio() == m_portfolio
                && !other->isMasterModel() && m_portfolio->indexOfModel(other) >= 0) {
                other->addLayerClone(shared, 0);
                showing.push_back(other);
            }
        // As a new layer, the shared layer is made active here.
        changeActiveLayer(*this, clone);
    });
    return clone;
}

VTLayer *VTModel::duplicateLayer(VTLayer *layer)
{
    // Clones are refused, as are layers of another canvas.
    if (!layer || layer->model() != this || layer->isClone())
        return nullptr;
    VTLayer *copy = nullptr;
    runCommand(*this, UndoStrings::tr("Duplicate Layer"), [&] {
        auto made = std::make_shared<VTLayer>(this);
        // A layer named "Plan" gives "Plan copy" as the wish, which uniqueNameForLayer then checks
        // against the names in use.
        made->setName(uniqueNameForLayer(layer->name() + QLatin1Char(' ') + UndoStrings::tr("copy")));
        made->setVisible(layer->isVisible());
        made->setPrintable(layer->isPrintable());
        made->setIsArtboardLayer(layer->isArtboardLayer());
        made->setOpacity(layer->opacity());
        // Inserting at the original's index places the copy directly above it. The layer goes in
        // before its graphics, because addGraphics needs a target layer on this canvas.
        insertLayer(made, std::max(0, layer->layerIndex()));
        addGraphics(DuplicationContext(layer).duplicateLayerGraphics(), made.get());
        changeActiveLayer(*this, made.get());
        copy = made.get();
    });
    return copy;
}

bool VTModel::mergeLayerDown(VTLayer *layer)
{
    if (!layer || layer->model() != this || layer->isLocked())
        return false;
    // The layer below has the next higher index, so the bottom layer has nothing to merge into: of
    // three layers, index 1 merges into 2, while 2 is refused.
    const int index = layer->layerIndex();
    if (index < 0 || index + 1 >= int(m_layers.size()))
        return false;
    VTLayer *below = m_layers[size_t(index + 1)].get();
    if (below->isLocked())
        return false;
    return runCommand(*this, UndoStrings::tr("Merge Layers"), [&] {
        // A copy of the list, since moving graphics out changes the layer's own list during the
        // loop.
        const GraphicList moving = layer->graphics();
        // Counting positions up from 0 keeps the moved graphics in order, ahead of those already
        // there: [a, b] merged into [c] gives [a, b, c].
        for (qsizetype i = 0; i < qsizetype(moving.size()); ++i)
            moveGraphic(moving[size_t(i)], i, below);
        // The active layer changes before the removal, so the canvas is not left pointing at a
        // removed layer. Undo runs backwards and so puts the layer back before making it active
        // again.
        if (activeLayer() == layer)
            changeActiveLayer(*this, below);
        removeLayer(layer);
    });
}

bool VTModel::deleteLayers(const std::vector<VTLayer *> &layers)
{
    // The canvas must keep at least one ordinary layer, so a request covering all of them is
    // refused whole. Repeats are already gone, which makes comparing the two sizes valid.
    const std::vector<VTLayer *> doomed = ownLayers(*this, layers);
    if (doomed.empty() || doomed.size() >= m_layers.size())
        return false;
    return runCommand(*this, doomed.size() > 1 ? UndoStrings::tr("Delete Layers") : UndoStrings::tr("Delete Layer"),
                      [&] {
                          VTLayer *active = activeLayer();
                          if (std::find(doomed.begin(), doomed.end(), active) != doomed.end()) {
                              // The first surviving layer from the top becomes active; the size
                              // check above guarantees there is one. With A, B, C, deleting A and
                              // B while B is active selects C.
                              for (const VTLayerPtr &l : m_layers)
                                  if (std::find(doomed.begin(), doomed.end(), l.get()) == doomed.end()) {
                                      changeActiveLayer(*this, l.get());
                                      break;
                                  }
                          }
                          // `doomed` is a separate list, so removing layers from the canvas does
                          // not disturb this loop.
                          for (VTLayer *layer : doomed)
                              removeLayer(layer);
                      });
}

bool SharedLayerCommands::deleteSharedLayer(VTModel &canvas, VTLayerClone *clone)
{
    // The pointer is only compared with the canvas's clones until it is found among them, so a
    // null or foreign one is rejected without being dereferenced.
    const auto &clones = canvas.layerClones();
    const bool shown = std::any_of(clones.begin(), clones.end(),
                                   [&](const std::shared_ptr<VTLayerClone> &c) { return c.get() == clone; });
    if (!clone || !shown)
        return false;
    // Held here so that the master layer can still be asked for its canvas after the clone is
    // removed.
    const VTLayerPtr master = clone->masterLayer();
    return runCommand(canvas, UndoStrings::tr("Delete Shared Layer"), [&] {
        if (canvas.activeLayer() == clone && !canvas.layers().empty())
            changeActiveLayer(canvas, canvas.layers().front().get());
        // The clone must go before dependentModels is asked, or this canvas would still count as a
        // user. If A and B show the layer, deleting it on A keeps the master; deleting it on B
        // then removes the master as well.
        canvas.removeLayerClone(clone);
        VTModel *masterCanvas = master ? master->model() : nullptr;
        if (VTPortfolio *portfolio = canvas.portfolio(); portfolio && masterCanvas && dependentModels(*masterCanvas).empty())
            portfolio->deleteMasterModel(masterCanvas);
    });
}

std::vector<VTModel *> SharedLayerCommands::dependentModels(const VTModel &master)
{
    std::vector<VTModel *> dependents;
    if (!master.portfolio())
        return dependents;
    // Each canvas is listed once, however many of its clones lead to this master. Clones whose
    // master layer is null are passed over.
    for (const VTModelPtr &canvas : master.portfolio()->models())
        if (std::any_of(canvas->layerClones().begin(), canvas->layerClones().end(),
                        [&](const std::shared_ptr<VTLayerClone> &clone) {
                            const VTLayerPtr layer = clone->masterLayer();
                            return layer && layer->model() == &master;
                        }))
            dependents.push_back(canvas.get());
    return dependents;
}

VTLayer *SharedLayerCommands::layerReceivingMovedGraphics(const VTModel &canvas, VTLayer *layer)
{
    // An ordinary layer that accepts graphics is its own answer. A clone stands for its master
    // layer, so the result may belong to a different canvas than `canvas`; callers must check
    // target->model().
    if (canvas.layerTakesGraphics(layer))
        return layer;
    const auto *clone = dynamic_cast<const VTLayerClone *>(layer);
    if (!clone || clone->model() != &canvas || clone->isLocked())
        return nullptr;
    VTLayer *master = clone->masterLayer().get();
    return master && master->model() && master->model()->layerTakesGraphics(master) ? master : nullptr;
}

bool SharedLayerCommands::moveGraphics(VTModel &canvas, const GraphicList &graphics, VTLayer *layer)
{
    if (!canvas.layerTakesGraphics(layer))
        return false;
    GraphicList chosen = graphicsToChange(canvas, graphics, true);
    // Graphics already on the target layer keep their position. If that leaves nothing to move, no
    // command is run.
    std::erase_if(chosen, [layer](const GraphicPtr &g) { return g->layer() == layer; });
    if (chosen.empty())
        return false;
    // Sorting first makes the result follow the stacking order and not the order in which the
    // caller listed the graphics.
    sortByStackingOrder(chosen);
    return runCommand(canvas, UndoStrings::tr("Move to Layer"), [&] {
        qsizetype index = 0;
        for (const GraphicPtr &graphic : chosen)
            canvas.moveGraphic(graphic, index++, layer);
    });
}

bool SharedLayerCommands::moveSelection(VTModel &canvas, VTSelection &selection, VTLayer *layer)
{
    VTLayer *target = layerReceivingMovedGraphics(canvas, layer);
    if (!target)
        return false;
    // Within one canvas this is an ordinary move. A shared layer's graphics live on the master
    // canvas, so there they must be removed from this canvas and inserted on the other, both in
    // one command.
    VTModel *receiving = target->model();
    if (receiving == &canvas)
        return canvas.moveSelection(selection, target);
    GraphicList chosen = editableGraphics(canvas, selection.selectedGraphics(), true);
    if (chosen.empty())
        return false;
    sortByStackingOrder(chosen);
    return runCommand(canvas, UndoStrings::tr("Move to Layer"), [&] {
        // Cleared first, so the selection does not refer to graphics that have left the canvas.
        selection.clearSelection();
        canvas.removeGraphics(chosen);
        receiving->insertGraphics(chosen, 0, target);
    });
}

bool VTModel::setLayersVisible(const std::vector<VTLayer *> &layers, bool visible)
{
    return setLayerFlags(*this, layers, visible ? UndoStrings::tr("Show Layers") : UndoStrings::tr("Hide Layers"),
                         &VTLayer::isVisible, &VTLayer::setVisible, visible);
}

bool VTModel::setLayersPrintable(const std::vector<VTLayer *> &layers, bool printable)
{
    return setLayerFlags(*this, layers, printable ? UndoStrings::tr("Print Layers") : UndoStrings::tr("Don't Print Layers"),
                         &VTLayer::isPrintable, &VTLayer::setPrintable, printable);
}

bool VTModel::setLayersLocked(const std::vector<VTLayer *> &layers, bool locked)
{
    // Layers already locked are not filtered out on the way, which is what lets this same path
    // unlock them.
    return setLayerFlags(*this, layers, locked ? UndoStrings::tr("Lock Layers") : UndoStrings::tr("Unlock Layers"),
                         &VTLayer::isLocked, &VTLayer::setLocked, locked);
}

VTLayer *VTModel::newLayerFromGraphics(const GraphicList &graphics, VTSelection &selection)
{
    // Worked out before the command starts, so a request with nothing to move creates no empty
    // layer.
    GraphicList moving = graphicsToChange(*this, graphics, true);
    if (moving.empty())
        return nullptr;
    sortByStackingOrder(moving);
    VTLayer *layer = nullptr;
    runCommand(*this, UndoStrings::tr("New Layer from Selection"), [&] {
        layer = addLayerAtIndex(indexAboveActive(*this));
        for (qsizetype i = 0; i < qsizetype(moving.size()); ++i)
            moveGraphic(moving[size_t(i)], i, layer);
        changeActiveLayer(*this, layer);
        // The selection ends up holding just the graphics that were moved, which may be fewer than
        // were asked for.
        selection.clearAndSelectGraphics(moving);
    });
    return layer;
}

VTLayer *VTModel::newLayerFromSelection(VTSelection &selection)
{
    // The selection's own graphics can be passed in because they are read into `moving` before the
    // selection is altered.
    return newLayerFromGraphics(selection.selectedGraphics(), selection);
}

VTModel *VTModel::newModelFromGraphics(const GraphicList &graphics, VTSelection &selection)
{
    GraphicList moving = graphicsToChange(*this, graphics, true);
    if (moving.empty() || !m_portfolio)
        return nullptr;
    sortByStackingOrder(moving);
    VTModel *canvas = nullptr;
    runCommand(*this, UndoStrings::tr("New Canvas from Selection"), [&] {
        selection.clearSelection();
        // The new canvas follows this one: from index 2 it is added at 3.
        canvas = m_portfolio->addModelAtIndex(m_portfolio->indexOfModel(this) + 1);
        canvas->setCanvasSize(canvasSize());
        // Graphics leave this canvas before joining the new one, so they are never on both. The
        // next line needs the new canvas to have a layer already.
        removeGraphics(moving);
        canvas->addGraphics(moving, canvas->layers().front().get());
    });
    return canvas;
}

VTModel *VTModel::newModelFromSelection(VTSelection &selection)
{
    return newModelFromGraphics(selection.selectedGraphics(), selection);
}

VTLayerClone *VTModel::convertLayer(VTLayer *layer, bool addToOtherModels)
{
    // The layer leaves the ordinary layers for the master canvas, so at least one other must
    // remain here.
    if (!layer || layer->model() != this || layer->isClone() || !m_portfolio || isMasterModel() || m_layers.size() < 2)
        return nullptr;
    VTLayerClone *clone = nullptr;
    runCommand(*this, UndoStrings::tr("Convert to Shared Layer"), [&] {
        // Must be read while the layer is still on the canvas; the clone later goes in at this
        // index, taking the old layer's place among ordinary and shared layers.
        const int combinedIndex = layerIndexInCombinedLayers(layer);
        auto master = std::make_shared<VTModel>();
        master->internalSetSheetTitle(m_portfolio->uniqueSheetTitle(layer->name()));
        master->setCanvasSize(canvasSize());
        m_portfolio->insertMasterModel(master, int(m_portfolio->masterModels().size()));
        // Created without a canvas, since it joins the master only at insertLayer below, and it
        // must be there before the graphics are added to it.
        auto shared = std::make_shared<VTLayer>(nullptr);
        shared->setName(layer->name());
        shared->setVisible(layer->isVisible());
        shared->setPrintable(layer->isPrintable());
        // The graphics leave first, so that the removed layer keeps none of them.
        const GraphicList moving = layer->graphics();
        removeGraphics(moving);
        removeLayer(layer);
        master->insertLayer(shared, 0);
        master->addGraphics(moving, shared.get());
        clone = addLayerClone(shared, combinedIndex).get();
        // The other canvases get the shared layer at index 0, since the converted layer's place
        // means nothing to them. This canvas already has its clone.
        if (addToOtherModels)
            for (const VTModelPtr &other : m_portfolio->models())
                if (other.get() != this)
                    other->addLayerClone(shared, 0);
    });
    return clone;
}

bool VTModel::convertLayerToArtboards(VTLayer *layer)
{
    if (!layer || layer->model() != this || layer->isClone() || layer->isLocked())
        return false;
    // The command is a toggle: the wanted state is the opposite of the current one, and it picks
    // both the action name and the value set. A second call turns the layer back.
    const bool artboard = !layer->isArtboardLayer();
    return runCommand(*this,
                      artboard ? UndoStrings::tr("Convert to Artboard Layer") : UndoStrings::tr("Convert to Ordinary Layer"),
                      [&] { layer->setArtboardLayer(artboard); });
}
