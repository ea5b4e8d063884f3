#include "ReferenceGraphics.h"

#include "NamedUndoStep.h"

#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <algorithm>

namespace ReferenceGraphics {

namespace {

// Every kind of style a graphic has.
constexpr StyleTypeMask AllStyleTypes = 0xFFFFFF;

// Points `instance` and each of its members at the matching graphic of `master`; both are
// copies of the same graphics, so their group trees have the same shape.
void linkToMaster(Graphic &instance, const GraphicPtr &master)
{
    instance.setReferenceGraphic(master);
    auto *instanceGroup = dynamic_cast<Group *>(&instance);
    auto *masterGroup = dynamic_cast<Group *>(master.get());
    if (!instanceGroup || !masterGroup)
        return;
    const GraphicList &members = instanceGroup->graphics();
    const GraphicList &masters = masterGroup->graphics();
    for (size_t i = 0; i < members.size() && i < masters.size(); ++i)
        linkToMaster(*members[i], masters[i]);
}

} // namespace

GraphicPtr duplicateSelectionAsReferenceGraphics(VTModel &canvas, VTSelection &selection, const QString &name)
{
    VTPortfolio *portfolio = canvas.portfolio();
    if (!portfolio || portfolio->referenceGraphicsModel().get() == &canvas)
        return nullptr;
    // Top-level graphics of this canvas that may change, front-most first.
    GraphicList originals = selection.orderedSelectedGraphics();
    std::erase_if(originals, [&](const GraphicPtr &g) {
        return g->group() || g->model() != &canvas || g->isLocked() || !g->layer() || g->layer()->isLocked();
    });
    if (originals.empty())
        return nullptr;
    VTLayer *layer = originals.front()->layer();
    const qsizetype index = layer->indexOfGraphic(originals.front().get());
    GraphicPtr instance;
    namedStep(canvas.undoManager(), UndoStrings::tr("Create Symbol"), [&] {
        VTModel *symbols = portfolio->makeReferenceGraphicsModel();
        const GraphicList copies = DuplicationContext(&canvas, false).duplicateGraphics(originals);
        GraphicPtr master = copies.size() == 1 ? copies.front() : std::make_shared<Group>(copies);
        master->setGraphicName(name);
        symbols->addGraphic(master, symbols->layerToAddGraphics());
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
    PlistDictionary style;
    instance.addStyle(AllStyleTypes, style);
    namedStep(canvas.undoManager(), UndoStrings::tr("Copy Style to Symbol"), [&] {
        master->applyStyle(style);
        instance.resetInheritance();
    });
    return true;
}

} // namespace ReferenceGraphics
