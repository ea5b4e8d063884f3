#pragma once
// Draws graphics in canvas order. Per layer, bottom layer first: all shadows that fall only
// on lower layers, then each graphic from back to front with its own shadow, its selection
// highlight and its body.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <functional>

class QPainter;
class VTModel;
struct VTDrawingViewProperties;

namespace GraphicsPainter {

using SelectionTest = std::function<bool(const Graphic &)>;

/// Draws one layer's graphics, given front-most first (as layers list them).
TAVLOSHAPES_EXPORT void drawLayerGraphics(QPainter &painter, const GraphicList &frontMostFirst,
                                          const VTDrawingViewProperties &properties, const SelectionTest &isSelected = {});
/// Draws the visible layers of a canvas, bottom layer first.
TAVLOSHAPES_EXPORT void drawModel(QPainter &painter, const VTModel &model, const VTDrawingViewProperties &properties,
                                  const SelectionTest &isSelected = {});
/// The selection highlight of one graphic: its outline in the highlight colour.
TAVLOSHAPES_EXPORT void drawSelectionHighlight(QPainter &painter, const Graphic &graphic,
                                               const VTDrawingViewProperties &properties);

} // namespace GraphicsPainter
