#pragma once
// Taking a shared layer off a canvas, and which canvases show a master canvas's layers.

#include <TavloShapes/TavloShapesExport.h>

#include <vector>

class VTLayerClone;
class VTModel;

namespace SharedLayerCommands {

/// Takes the shared layer `clone` off `canvas` in one undo step; when no canvas of the
/// document shows its master layer any more, the master canvas goes as well. Answers false,
/// registering nothing, when `clone` is not shown on `canvas`.
TAVLOSHAPES_EXPORT bool deleteSharedLayer(VTModel &canvas, VTLayerClone *clone);
/// The canvases of `master`'s document that show one of its layers.
TAVLOSHAPES_EXPORT std::vector<VTModel *> dependentModels(const VTModel &master);

} // namespace SharedLayerCommands
