#pragma once
// The canvas a graphic shows on. It is the graphic's own canvas, except while a canvas draws
// the graphics of one of its shared layers: they belong to the shared-layer canvas but show
// as part of the drawing one, so their canvas name and number tokens name that canvas.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <functional>

class VTModel;

namespace GraphicDisplay {

/// Runs `perform` with `graphics` (and everything inside them) shown on `model`. Calls nest:
/// the inner one applies until it returns.
TAVLOSHAPES_EXPORT void withTemporaryDisplayModel(const VTModel *model, const GraphicList &graphics,
                                                  const std::function<void()> &perform);
/// The canvas `graphic` shows on now.
TAVLOSHAPES_EXPORT const VTModel *displayModel(const Graphic &graphic);

} // namespace GraphicDisplay
