#pragma once
// Taking a shared layer off a canvas, which canvases show a master canvas's layers, and where
// graphics moved onto a layer, shared or not, go.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <vector>

class VTLayer;
class VTLayerClone;
class VTModel;
class VTSelection;

namespace SharedLayerCommands {

/// Takes the shared layer `clone` off `canvas` in one undo step; when no canvas of the
/// document shows its master layer any more, the master canvas goes as well. Answers false,
/// registering nothing, when `clone` is not shown on `canvas`.
TAVLOSHAPES_EXPORT bool deleteSharedLayer(VTModel &canvas, VTLayerClone *clone);
/// The canvases of `master`'s document that show one of its layers.
TAVLOSHAPES_EXPORT std::vector<VTModel *> dependentModels(const VTModel &master);

/// The layer that graphics of `canvas` moved onto `layer` land on: `layer` itself when it takes
/// graphics, the master layer of a shared layer shown on `canvas` (on the master canvas) when
/// neither is locked, else none.
TAVLOSHAPES_EXPORT VTLayer *layerReceivingMovedGraphics(const VTModel &canvas, VTLayer *layer);
/// Moves the editable top-level graphics of `canvas` among `graphics`, those not on `layer`
/// already, to the front of `layer` (a layer of `canvas` that takes graphics) in their stacking
/// order, in one undo step; no selection changes. False when nothing moves.
TAVLOSHAPES_EXPORT bool moveGraphics(VTModel &canvas, const GraphicList &graphics, VTLayer *layer);
/// Moves the selected top-level graphics of `canvas` to the front of `layer`, or, for a shared
/// layer shown on `canvas`, to the front of its master layer on the master canvas (the graphics
/// leave `canvas` and the selection), in one undo step. False when nothing moves.
TAVLOSHAPES_EXPORT bool moveSelection(VTModel &canvas, VTSelection &selection, VTLayer *layer);

} // namespace SharedLayerCommands
