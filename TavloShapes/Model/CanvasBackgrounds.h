#pragma once

class Graphic;
class VTModel;

/// The canvas each canvas background graphic paints. A background lies on no layer, so this is
/// how it reaches its canvas, and through it the document's undo manager.
namespace CanvasBackgrounds {

void attach(Graphic &background, VTModel &canvas);
void detach(const Graphic &background);
/// The canvas `graphic` is the background of; null for every other graphic.
VTModel *canvasOf(const Graphic &graphic);

} // namespace CanvasBackgrounds
