#pragma once
// Master canvases (the canvases of shared layers) and the canvases that show them.

#include <TavloShapes/TavloShapesExport.h>

#include <vector>

class VTModel;

namespace MasterCanvases {

/// For a master canvas: the canvases of its document that show one of its layers, in the
/// document's order. Empty for any other canvas.
TAVLOSHAPES_EXPORT std::vector<VTModel *> dependentModels(const VTModel &master);

} // namespace MasterCanvases
