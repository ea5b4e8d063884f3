#pragma once
// Switching a graphic's fill, stroke and shadow off, for labels and icon shapes that show
// only their text or image.

class Graphic;

namespace GraphicStyleSwitches {

/// Replaces the graphic's fill, stroke and shadow with copies that do not draw. W
void turnOffFillStrokeAndShadow(Graphic &graphic);

} // namespace GraphicStyleSwitches
