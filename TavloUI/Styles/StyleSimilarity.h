#pragma once
// Whether two graphics look alike in one kind of style: what the style widget asks to decide
// which kinds a selection shares.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Styles/StyleType.h>

class Graphic;

namespace StyleSimilarity {

/// Whether `graphic` is similar to `other` in the kinds of `filterStyles` (StyleType bits):
/// similar style elements (fills, strokes and shadows that do not draw are all alike), the
/// same image, similar shapes, the same font, the same text position, placement and
/// alignment, the same line routing or line ends. A kind one graphic does not carry makes
/// them unlike.
TAVLOUI_EXPORT bool isSimilarToGraphic(const Graphic &graphic, const Graphic &other, StyleTypeMask filterStyles);

} // namespace StyleSimilarity
