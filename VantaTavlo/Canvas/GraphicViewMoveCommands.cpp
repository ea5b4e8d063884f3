// Moving the selection to another layer of the canvas or to another canvas of the document,
// one item per layer or canvas. An item is checked when all the selected graphics are there
// already, mixed when some are; it is offered only when the selection is free to go: no
// selected graphic on a locked layer or inside a group.

#include "GraphicView.h"

#include "CanvasCommandIds.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/SharedLayerCommands.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>

void GraphicView::installMoveCommands()
{
    auto layerAt = [this](const QVariant &argument) -> VTLayer * {
        VTModel *model = graphModel();
        const std::vector<VTLayerPtr> layers = model ? model->combinedLayers() : std::vector<VTLayerPtr> {};
        const int index = argument.toInt();
        return index >= 0 && index < int(layers.size()) ? layers[size_t(index)].get() : nullptr;
    };
    auto canvasAt = [this](const QVariant &argument) -> VTModel * {
        VTModel *model = graphModel();
        VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
        const int index = argument.toInt();
        if (!portfolio || index < 0 || index >= int(portfolio->models().size()))
            return nullptr;
        return portfolio->models()[size_t(index)].get();
    };
    // `isThere` says whether a selected graphic already lies where the item would move it.
    auto validator = [this](std::function<bool(const Graphic &, const QVariant &)> isThere) {
        return [this, isThere](CommandState &state, const QVariant &argument) {
            const CanvasCommandState canvas = commandState();
            state.enabled = false;
            if (canvas.onReferenceCanvas || CanvasValidation::insideInstance(canvas) || canvas.readOnly
                || canvas.presentationMode || !canvas.selection)
                return;
            const GraphicList graphics = canvas.selection->selectedGraphics();
            const auto there = std::count_if(graphics.begin(), graphics.end(),
                                             [&](const GraphicPtr &g) { return isThere(*g, argument); });
            state.state = there == 0                             ? CommandState::Check::Off
                          : there == qsizetype(graphics.size()) ? CommandState::Check::On
                                                                : CommandState::Check::Mixed;
            state.enabled = !graphics.empty() && !CanvasValidation::selectionPinned(canvas);
        };
    };
    m_commands->addCommand(
        CanvasCommandIds::MoveSelectionToLayer,
        [this, layerAt](const QVariant &argument) {
            VTModel *model = graphModel();
            // Onto a shared layer: to its master layer.
            VTLayer *layer = layerAt(argument);
            if (!model || !layer || !selection() || !SharedLayerCommands::moveSelection(*model, *selection(), layer))
                beep();
        },
        validator([layerAt](const Graphic &g, const QVariant &argument) {
            VTLayer *layer = layerAt(argument);
            const auto *clone = dynamic_cast<VTLayerClone *>(layer);
            return layer && (g.layer() == layer || (clone && g.layer() == clone->masterLayer().get()));
        }));
    m_commands->addCommand(
        CanvasCommandIds::MoveSelectionToCanvas,
        [this, canvasAt](const QVariant &argument) {
            VTModel *model = graphModel();
            VTModel *target = canvasAt(argument);
            VTLayer *layer = target ? target->firstVisibleUnlockedLayer() : nullptr;
            GraphicList graphics = selection() ? selection()->orderedSelectedGraphics() : GraphicList {};
            std::erase_if(graphics, [](const GraphicPtr &g) { return g->isLocked(); });
            if (!model || !layer || target == model || graphics.empty()) {
                beep();
                return;
            }
            UndoManager *undo = model->undoManager();
            if (undo)
                undo->beginUndoGrouping();
            selection()->clearSelection();
            model->removeGraphics(graphics);
            target->addGraphics(graphics, layer);
            if (undo) {
                undo->setActionName(UndoStrings::tr("Move to Canvas"));
                undo->endUndoGrouping();
            }
        },
        validator([canvasAt](const Graphic &g, const QVariant &argument) { return g.model() == canvasAt(argument); }));
}
