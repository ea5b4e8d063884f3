#include "WindowZoomValues.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <algorithm>
#include <cmath>

namespace WindowZoomValues {

PlistArray zoomPropertyList(TavloViewModel &viewModel, const VTPortfolio &portfolio)
{
    PlistArray list;
    for (const VTModelPtr &model : portfolio.models()) {
        const bool fit = viewModel.fitInWindowForModel(model.get());
        list.push_back(PlistArray {model->sheetTitle(), fit ? 0.0 : viewModel.zoomLevelForModel(model.get()),
                                   viewModel.customZoomLevelForModel(model.get())});
    }
    return list;
}

void reloadZoomValues(TavloViewModel &viewModel, const VTPortfolio &portfolio, const PlistArray &values)
{
    for (const Plist &entry : values) {
        const PlistArray &fields = entry.toArray();
        if (fields.size() < 3 || !fields[0].isString() || !fields[1].isNumber() || !fields[2].isNumber())
            continue;
        const double zoom = fields[1].toReal();
        const double custom = fields[2].toReal();
        if (!std::isfinite(zoom) || !std::isfinite(custom) || zoom < 0)
            continue;
        const auto &models = portfolio.models();
        const auto model = std::find_if(models.begin(), models.end(), [&](const VTModelPtr &candidate) {
            return candidate->sheetTitle() == fields[0].toString();
        });
        if (model == models.end())
            continue;
        VTModel *canvas = model->get();
        const bool fit = zoom == 0;
        viewModel.setFitInWindowForModel(fit, canvas);
        if (!fit)
            viewModel.setZoomLevelForModel(std::clamp(zoom, MinimumZoom, MaximumZoom), canvas);
        viewModel.setCustomZoomLevelForModel(std::clamp(custom, MinimumZoom, MaximumZoom), canvas);
    }
}

} // namespace WindowZoomValues
