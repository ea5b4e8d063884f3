/*
 * Builds a descriptor for each canvas of the portfolio, chosen or not, and lists on the chosen
 * ones the graphics that were selected.
 */
#include "CanvasDescriptor.h"

#include <TavloShapes/Model/VTPortfolio.h>

#include <algorithm>
#include <unordered_set>

namespace CanvasDescriptors {

std::vector<CanvasDescriptor> exportDescriptorWithSelectedModels(const VTPortfolio &portfolio,
                                                                 const std::vector<VTModelPtr> &selectedModels,
                                                                 const GraphicList &selection)
{
    // Pointers serve only to test identity; null entries are skipped and duplicates collapse.
    std::unordered_set<const Graphic *> chosen;
    for (const GraphicPtr &graphic : selection)
        if (graphic)
            chosen.insert(graphic.get());
    std::vector<CanvasDescriptor> descriptors;
    for (const VTModelPtr &canvas : portfolio.models()) {
        CanvasDescriptor descriptor;
        descriptor.canvas = canvas;
        descriptor.isSelectedCanvas =
            std::find(selectedModels.begin(), selectedModels.end(), canvas) != selectedModels.end();
        // Walking the canvas rather than the selection yields the canvas's own order. A selected
        // graphic on a canvas that was not chosen is left out.
        if (descriptor.isSelectedCanvas && canvas && !chosen.empty())
            for (const GraphicPtr &graphic : canvas->allGraphics())
                if (chosen.count(graphic.get()))
                    descriptor.selectedGraphics.push_back(graphic);
        descriptors.push_back(std::move(descriptor));
    }
    return descriptors;
}

} // namespace CanvasDescriptors
