#include "GraphicSimilarity.h"

#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>
#include <TavloShapes/TextStyles/GraphicFontStyle.h>

namespace {

constexpr StyleTypeMask LineKinds = StyleType::LineType | StyleType::LineEnds;

/// A stroke without its line ends: those belong to the line-ends kind.
std::shared_ptr<const StrokeStyleElement> bareStroke(const Graphic &graphic)
{
    std::shared_ptr<const StrokeStyleElement> stroke = graphic.strokeStyle();
    if (stroke && stroke->hasLineEnds())
        stroke = stroke->styleWithHeadArrow(nullptr)->styleWithTailArrow(nullptr);
    return stroke;
}

template<typename Element>
bool alike(const std::shared_ptr<const Element> &a, const std::shared_ptr<const Element> &b)
{
    return a == b || (a && b && a->isSimilarToStyleElement(*b));
}

} // namespace

namespace GraphicSimilarity {

bool isSimilarToGraphic(const Graphic &graphic, const Graphic &other, StyleTypeMask filter)
{
    if (&graphic == &other)
        return true;
    if (graphic.className() != other.className())
        return false;
    const StyleTypeMask kinds = filter & graphic.acceptedStyleTypes() & other.acceptedStyleTypes();
    if ((kinds & StyleType::Fill) && !alike(graphic.fillStyle(), other.fillStyle()))
        return false;
    if ((kinds & StyleType::Stroke) && !alike(bareStroke(graphic), bareStroke(other)))
        return false;
    if ((kinds & StyleType::Shadow) && !alike(graphic.shadowStyle(), other.shadowStyle()))
        return false;
    if ((kinds & StyleType::TextPosition) && !alike(graphic.textPositionStyle(), other.textPositionStyle()))
        return false;
    // Line type and line ends are two kinds of one style element: only the chosen parts count.
    if (kinds & LineKinds) {
        const auto line = graphic.lineStyle();
        const auto otherLine = other.lineStyle();
        if (bool(line) != bool(otherLine)
            || (line && StyleCoding::toPlist(*line, kinds & LineKinds) != StyleCoding::toPlist(*otherLine, kinds & LineKinds)))
            return false;
    }
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    const auto *otherSolid = dynamic_cast<const SolidGraphic *>(&other);
    if (solid && otherSolid) {
        if ((kinds & StyleType::Font) && GraphicFontStyle::fontStyle(*solid) != GraphicFontStyle::fontStyle(*otherSolid))
            return false;
        if (filter & StyleType::Image) {
            const ImageReferencePtr image = solid->image();
            const ImageReferencePtr otherImage = otherSolid->image();
            if (bool(image) != bool(otherImage) || (image && image->contentHash() != otherImage->contentHash()))
                return false;
        }
    }
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic);
    const auto *otherShaped = dynamic_cast<const ShapedGraphic *>(&other);
    if (shaped && otherShaped && (filter & StyleType::Shape)) {
        const ShapePtr &shape = shaped->shape();
        const ShapePtr &otherShape = otherShaped->shape();
        if (bool(shape) != bool(otherShape) || (shape && !shape->isSimilarToShape(*otherShape)))
            return false;
    }
    return true;
}

} // namespace GraphicSimilarity
