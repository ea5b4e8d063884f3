#pragma once
// Where a graphic's badges sit: a row of squares going left from the middle of its frame's top
// edge, past the handle there. Graphic::badgeBounds places the badges the graphic shows in it;
// a badge shown for another reason (the presentation's badge) takes the first place.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QRectF>

class Graphic;

namespace BadgeSlots {

/// The square of place `slot` (0: nearest the handle) in canvas coordinates (`drawingScale`:
/// canvas points per screen point).
TAVLOSHAPES_EXPORT QRectF bounds(const Graphic &graphic, int slot, double drawingScale);

} // namespace BadgeSlots
