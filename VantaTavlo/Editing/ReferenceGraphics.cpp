/*
 * Turns selected graphics into symbols and carries an instance's look back to its master. Each
 * operation checks its preconditions first and answers null or false with nothing changed, then
 * makes its edits inside one namedStep. Masters live on the portfolio's symbols canvas, and
 * linkToMaster ties a new instance to its master graphic by graphic through the group tree. The
 * other two operations use that link to find or check the master, and finish by resetting the
 * instance's inheritance.
 */
#include "ReferenceGraphics.h"

#include "NamedUndoStep.h"

#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ReferenceTransfer.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <algorithm>
#include <functional>

namespace ReferenceGraphics {

namespace {

// Every kind of style a graphic has.
constexpr StyleTypeMask AllStyleTypes = 0xFFFFFF;

// Points `instance` and each of its members at the matching graphic of `master`; both are
// copies of the same graphics, so their group trees have the same shape.
void linkToMaster(Graphic &instance, const GraphicPtr &master)
{
    instance.setReferenceGraphic(master);
    // At a leaf the casts give null, which ends the recursion. Otherwise members are paired by
    // index, and the shorter list bounds the loop.
    auto *instanceGroup = dynamic_cast<Group *>(&instance);
    auto *masterGroup = dynamic_cast<Group *>(master.get());
    if (!instanceGroup || !masterGroup)
        return;
    const GraphicList &members = instanceGroup->graphics();
    const GraphicList &masters = masterGroup->graphics();
    for (size_t i = 0; i < members.size() && i < masters.size(); ++i)
        linkToMaster(*members[i], masters[i]);
}

// Applies `change` to `graphic` and to every member of its group tree.
void forTree(Graphic &graphic, const std::function<void(Graphic &)> &change)
{
    change(graphic);
    if (const Group *group = graphic.asGroup())
        for (const GraphicPtr &member : group->graphics())
            forTree(*member, change);
}

bool isWritable(const Graphic &graphic)
{
    // A graphic outside any layer counts as not writable, while one without a portfolio is judged
    // by its locks alone.
    const VTPortfolio *portfolio = graphic.portfolio();
    return !graphic.isLocked() && graphic.layer() && !graphic.layer()->isLocked() && !(portfolio && portfolio->readOnly());
}

} // namespace

GraphicPtr duplicateSelectionAsReferenceGraphics(VTModel &canvas, VTSelection &selection, const QString &name)
{
    VTPortfolio *portfolio = canvas.portfolio();
    if (!portfolio || portfolio->referenceGraphicsModel().get() == &canvas)
        return nullptr;
    // Top-level graphics of this canvas that may change, front-most first.
    GraphicList originals = selection.orderedSelectedGraphics();
    // Dropping graphics that have no layer is what lets the code below use the front one's layer()
    // unchecked.
    std::erase_if(originals, [&](const GraphicPtr &g) {
        return g->group() || g->model() != &canvas || g->isLocked() || !g->layer() || g->layer()->isLocked();
    });
    if (originals.empty())
        return nullptr;
    VTLayer *layer = originals.front()->layer();
    // The place is read before the originals go and clamped afterwards: with index 4 in a layer of
    // five, removing three leaves two, so the instance goes in at 2.
    const qsizetype index = layer->indexOfGraphic(originals.front().get());
    GraphicPtr instance;
    namedStep(canvas.undoManager(), UndoStrings::tr("Create Symbol"), [&] {
        VTModel *symbols = portfolio->makeReferenceGraphicsModel();
        const GraphicList copies = DuplicationContext(&canvas, false).duplicateGraphics(originals);
        GraphicPtr master = copies.size() == 1 ? copies.front() : std::make_shared<Group>(copies);
        master->setGraphicName(name);
        symbols->addGraphic(master, symbols->layerToAddGraphics());
        // The instance is copied from the finished master, so that linkToMaster finds two trees of
        // the same shape.
        instance = master->copy();
        linkToMaster(*instance, master);
        canvas.removeGraphics(originals);
        canvas.insertGraphics({instance}, std::clamp<qsizetype>(index, 0, layer->graphicCount()), layer);
        selection.clearAndSelectGraphic(instance);
    });
    return instance;
}

bool copySelectionInstanceStyleToReference(VTModel &canvas, VTSelection &selection)
{
    const GraphicList chosen = selection.selectedGraphics();
    if (chosen.size() != 1)
        return false;
    Graphic &instance = *chosen.front();
    const GraphicPtr master = instance.referenceGraphic();
    VTPortfolio *portfolio = instance.portfolio();
    if (!master || !portfolio || master->model() != portfolio->referenceGraphicsModel().get() || instance.isLocked())
        return false;
    // The styles are read before resetInheritance drops the instance's own settings, so the master
    // receives the look the instance had.
    PlistDictionary style;
    instance.addStyle(AllStyleTypes, style);
    namedStep(canvas.undoManager(), UndoStrings::tr("Copy Style to Symbol"), [&] {
        master->applyStyle(style);
        instance.resetInheritance();
    });
    return true;
}

GraphicPtr replaceReference(const GraphicPtr &reference, const GraphicPtr &instance)
{
    if (!reference || !instance || instance->referenceGraphic() != reference)
        return nullptr;
    VTModel *symbols = reference->model();
    VTPortfolio *portfolio = instance->portfolio();
    VTLayer *layer = reference->layer();
    if (!symbols || !layer || !portfolio || portfolio->referenceGraphicsModel().get() != symbols || reference->group()
        || !instance->model() || !isWritable(*instance) || !isWritable(*reference))
        return nullptr;
    const qsizetype index = layer->indexOfGraphic(reference.get());
    namedStep(symbols->undoManager(), UndoStrings::tr("Update Symbol"), [&] {
        const GraphicList copies = DuplicationContext(instance->model(), false).duplicateGraphics({instance});
        if (copies.empty())
            return;
        const GraphicPtr master = copies.front();
        // The copy shows what the instance shows, as its own look.
        forTree(*master, [](Graphic &g) { g.breakReferenceGraphicLink(); });
        master->setGraphicName(reference->graphicName());
        // Moves by the difference of the corners: with the old master at (10, 20) and the copy at
        // (110, 70) the shift is (-100, -50), so the symbol keeps its position.
        master->moveBy(reference->bounds().topLeft() - master->bounds().topLeft());
        symbols->insertGraphics({master}, std::clamp<qsizetype>(index, 0, layer->graphicCount()), layer);
        // The transfer runs while both masters are on the symbols canvas; the old one is removed
        // only after its information has been handed over.
        transferReferenceInformation(*master, *reference);
        symbols->removeGraphic(reference);
        forTree(*instance, [](Graphic &g) { g.resetInheritance(); });
    });
    // Success is read from the link: when nothing was copied, the instance still points at the old
    // master and the answer is null.
    return instance->referenceGraphic() == reference ? nullptr : instance;
}

} // namespace ReferenceGraphics
