#pragma once
// What an export takes of each canvas of a portfolio: whether the canvas was chosen, and
// which of its graphics were.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <vector>

class VTPortfolio;

struct CanvasDescriptor
{
    VTModelPtr canvas;
    bool isSelectedCanvas = false;
    GraphicList selectedGraphics;
};

namespace CanvasDescriptors {
/// One descriptor per canvas of `portfolio`, in canvas order: the canvases of `selectedModels`
/// are chosen; the chosen graphics of a canvas are those of `selection` that lie on it, in
/// the canvas's stacking order (front-most first).
TAVLOSHAPES_EXPORT std::vector<CanvasDescriptor>
exportDescriptorWithSelectedModels(const VTPortfolio &portfolio, const std::vector<VTModelPtr> &selectedModels,
                                   const GraphicList &selection);
} // namespace CanvasDescriptors
