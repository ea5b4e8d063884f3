#include "SidebarLogicProvider.h"

#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <set>

SidebarLogicProvider::~SidebarLogicProvider() = default;

namespace {

/// The master canvases the canvases show through their shared layers, each once.
std::vector<VTModel *> mastersShownBy(const std::vector<VTModel *> &models)
{
    std::vector<VTModel *> masters;
    for (VTModel *model : models)
        for (const auto &clone : model->layerClones())
            if (const VTLayerPtr master = clone->masterLayer(); master && master->model()
                && std::find(masters.begin(), masters.end(), master->model()) == masters.end())
                masters.push_back(master->model());
    return masters;
}

/// Makes undoing put `model` back as the document's current canvas (and redoing the one
/// current then).
void restoreActiveModelOnUndo(VTPortfolio &portfolio, VTModel *model)
{
    UndoManager *undo = portfolio.undoManager();
    if (!undo)
        return;
    undo->registerUndo(&portfolio, [&portfolio, model] {
        VTModel *now = portfolio.activeModel();
        if (portfolio.indexOfModel(model) >= 0)
            portfolio.setActiveModel(model);
        restoreActiveModelOnUndo(portfolio, now);
    });
}

} // namespace

bool SidebarLogicProvider::drop(const std::vector<VTModel *> &models, VTPortfolio &portfolio, int index,
                                bool preferMove)
{
    if (portfolio.readOnly())
        return false;
    index = std::clamp(index, 0, int(portfolio.models().size()));
    const bool move = preferMove && !models.empty() && models.front()->portfolio() == &portfolio;
    const QString name = move ? QCoreApplication::translate("SidebarLogicProvider", "Move Canvas")
                              : QCoreApplication::translate("SidebarLogicProvider", "Copy Canvas");
    return CommandSupport::runCommand(portfolio, name, [&] {
        if (move) {
            restoreActiveModelOnUndo(portfolio, portfolio.activeModel());
            // Backwards, so that the canvases stand at the index in their dragged order. The
            // index is a place in the list as it was; the move counts after the canvas left it.
            for (auto it = models.rbegin(); it != models.rend(); ++it) {
                VTModel *model = *it;
                const int position = portfolio.indexOfModel(model);
                if (model->portfolio() != &portfolio || position < 0)
                    continue;
                portfolio.moveModel(model, position < index ? index - 1 : index);
                portfolio.setActiveModel(model);
                if (position < index)
                    --index;
            }
            return;
        }
        for (VTModel *master : mastersShownBy(models))
            portfolio.duplicateModel(*master, int(portfolio.masterModels().size()), true);
        for (auto it = models.rbegin(); it != models.rend(); ++it)
            portfolio.duplicateModel(**it, index, false);
    });
}
