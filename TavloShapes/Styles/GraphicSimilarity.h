#pragma once
// Whether two graphics look alike in chosen kinds of style: what the selection palette's bins
// and the style widget's chits group graphics by.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Styles/StyleType.h>

namespace GraphicSimilarity {

/// Whether `other` looks like `graphic` in the style kinds of `filter`: the same class of
/// graphic, alike in every kind of the filter (fills, strokes, shadows and text placement as
/// their style elements judge, line type and ends, font, image, shape). No kinds: any two
/// graphics of a class are alike.
TAVLOSHAPES_EXPORT bool isSimilarToGraphic(const Graphic &graphic, const Graphic &other, StyleTypeMask filter);

} // namespace GraphicSimilarity
