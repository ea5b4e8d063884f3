#pragma once
// The marks that show where lines can glue to a graphic: a small ring on each magnet, drawn
// the same size on screen whatever the zoom.

#include <TavloShapes/TavloShapesExport.h>

class Graphic;
class QPainter;

namespace MagnetPainter {

/// Width of a magnet mark, in window units.
inline constexpr double MagnetImageWidth = 9.0;

/// Draws the magnets of `graphic` (nothing for graphics without magnets) on a painter in
/// canvas coordinates, at `pixelsPerPoint` window units per canvas point.
TAVLOSHAPES_EXPORT void drawMagnets(QPainter &painter, const Graphic &graphic, double pixelsPerPoint);

} // namespace MagnetPainter
