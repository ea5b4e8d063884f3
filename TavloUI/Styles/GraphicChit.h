#pragma once
// The small picture that stands for a graphic in outline lists (the sidebar's graphic rows):
// 18 × 18 points. A line shows its style chit of every style with tiered stroke widths; a
// solid graphic shows the letter sample (StyleChit::letterShape) styled after it, with its
// shape, a thinner stroke (3, 2 or 1 point by width), a corner radius of at most 5, its
// rotation, its picture, and an "A" in its first character's font at 10 points.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtGui/QImage>

#include <memory>

class ShapedGraphic;
class SolidGraphic;

namespace GraphicChit {

inline constexpr double ChitSide = 18;

/// The outline picture of `graphic` at `scale` 2 (double density) or 1 (any other value).
TAVLOUI_EXPORT QImage outlineImageChit(const Graphic &graphic, double scale);
/// The sample a solid graphic's picture draws, styled after `graphic`.
TAVLOUI_EXPORT std::shared_ptr<ShapedGraphic> solidChitPrototype(const SolidGraphic &graphic);
/// The stroke width a chit shows for a stroke `width` wide (0: no stroke).
TAVLOUI_EXPORT double tieredStrokeWidth(double width);

} // namespace GraphicChit
