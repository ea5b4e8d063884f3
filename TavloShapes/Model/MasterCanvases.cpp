#include "MasterCanvases.h"

#include "VTLayer.h"
#include "VTLayerClone.h"
#include "VTModel.h"
#include "VTPortfolio.h"

#include <algorithm>

namespace MasterCanvases {

std::vector<VTModel *> dependentModels(const VTModel &master)
{
    std::vector<VTModel *> dependents;
    const VTPortfolio *portfolio = master.portfolio();
    if (!master.isMasterModel() || !portfolio)
        return dependents;
    for (const VTModelPtr &canvas : portfolio->models()) {
        const auto &clones = canvas->layerClones();
        if (std::any_of(clones.begin(), clones.end(), [&master](const std::shared_ptr<VTLayerClone> &clone) {
                const VTLayerPtr layer = clone->masterLayer();
                return layer && layer->model() == &master;
            }))
            dependents.push_back(canvas.get());
    }
    return dependents;
}

} // namespace MasterCanvases
