#pragma once
// Turning a canvas's layer into an artboard layer, whose graphics are the canvas's artboards,
// and an artboard layer back into a plain one.

#include <TavloShapes/TavloShapesExport.h>

class VTLayer;
class VTModel;

namespace LayerArtboards {

/// Flips whether `layer` of `canvas` is an artboard layer, as one undo step, and tells the
/// canvas's observers that the layer changed. False, changing nothing, for no layer, a layer of
/// another canvas or a shared layer's instance on this canvas.
TAVLOSHAPES_EXPORT bool convertLayerToArtboards(VTModel &canvas, VTLayer *layer);

} // namespace LayerArtboards
