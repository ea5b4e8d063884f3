/*
 * Compares two graphics one style kind at a time. isSimilarToGraphic walks the bits of the
 * requested mask and hands each set bit to similarInKind, which picks the comparison for that
 * kind. The first kind that differs ends the walk. Fill, stroke, shadow, shape and text position
 * rely on the model's own similarity tests, while fonts, images and line ends go through the small
 * helpers at the top.
 */
#include "StyleSimilarity.h"

#include "StyleFontInfo.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

namespace {

// Two graphics without a font are alike; one with and one without are not. Weight counts only
// through isBold(), so two weights that give the same answer there compare equal.
bool sameFont(const std::optional<CharacterAttributes> &a, const std::optional<CharacterAttributes> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->fontFamily == b->fontFamily && a->fontName == b->fontName && a->fontSize == b->fontSize
        && a->isBold() == b->isBold() && a->italic == b->italic && a->foregroundColor == b->foregroundColor;
}

bool sameImage(const SolidGraphic &a, const SolidGraphic &b)
{
    const ImageReferencePtr first = a.image();
    const ImageReferencePtr second = b.image();
    // The same reference twice, or no image on either side, is settled here; after this, a single
    // null means unlike.
    if (first == second)
        return true;
    // Separate references still match when their original data is equal, so a copied image counts
    // as the same one.
    return first && second && first->originalData() == second->originalData();
}

bool sameLineEnds(const LineStyleElement &a, const LineStyleElement &b)
{
    auto sameEnd = [](const std::shared_ptr<const LineEnd> &x, const std::shared_ptr<const LineEnd> &y) {
        // The pointer test also covers two absent ends, and the null checks must come before the
        // dereference.
        return x == y || (x && y && *x == *y);
    };
    return sameEnd(a.headArrow(), b.headArrow()) && sameEnd(a.tailArrow(), b.tailArrow())
        && a.headScale() == b.headScale() && a.tailScale() == b.tailScale();
}

bool similarInKind(const Graphic &a, const Graphic &b, StyleTypeMask kind)
{
    const auto *solidA = dynamic_cast<const SolidGraphic *>(&a);
    const auto *solidB = dynamic_cast<const SolidGraphic *>(&b);
    // The switch compares the whole value, so `kind` must be a single bit; a combined mask would
    // land in the default branch and count as unlike.
    switch (kind) {
    case StyleType::Fill:
        return a.fillStyle()->isSimilarToStyleElement(*b.fillStyle());
    case StyleType::Stroke:
        // A line's ends are a kind of their own.
        return a.strokeStyle()->styleWithoutLineEnds()->isSimilarToStyleElement(*b.strokeStyle()->styleWithoutLineEnds());
    case StyleType::Shadow:
        return a.shadowStyle()->isSimilarToStyleElement(*b.shadowStyle());
    case StyleType::Image:
        return solidA && solidB && sameImage(*solidA, *solidB);
    case StyleType::Shape: {
        const auto *shapedA = dynamic_cast<const ShapedGraphic *>(&a);
        const auto *shapedB = dynamic_cast<const ShapedGraphic *>(&b);
        return shapedA && shapedB && shapedA->shape()->isSimilarToShape(*shapedB->shape());
    }
    case StyleType::Font:
        return sameFont(StyleFontInfo::fontOfGraphic(a), StyleFontInfo::fontOfGraphic(b));
    case StyleType::TextPosition:
        return solidA && solidB && solidA->textPlacement() == solidB->textPlacement()
            && solidA->horizontalAlignment() == solidB->horizontalAlignment()
            && solidA->textPositionStyle()->isSimilarToStyleElement(*solidB->textPositionStyle());
    case StyleType::LineType: {
        const auto lineA = a.lineStyle();
        const auto lineB = b.lineStyle();
        // The line styles are dereferenced only once both graphics are known to be lines.
        return a.isConsideredALine() && b.isConsideredALine() && lineA->lineType() == lineB->lineType()
            && lineA->cornerRadius() == lineB->cornerRadius() && lineA->hopType() == lineB->hopType();
    }
    case StyleType::LineEnds:
        return a.isConsideredALine() && b.isConsideredALine() && sameLineEnds(*a.lineStyle(), *b.lineStyle());
    default:
        return false;
    }
}

} // namespace

namespace StyleSimilarity {

bool isSimilarToGraphic(const Graphic &graphic, const Graphic &other, StyleTypeMask filterStyles)
{
    // This goes beyond saving time: a graphic without a shape is alike to itself in the Shape
    // kind, where similarInKind would answer false.
    if (&graphic == &other)
        return true;
    // A mask of 5 tests bits 1 and 4 and skips 2. An empty mask tests nothing and gives true, and
    // bits above TextPosition are ignored.
    for (StyleTypeMask bit = 1; bit <= StyleType::TextPosition; bit <<= 1) {
        if ((filterStyles & bit) && !similarInKind(graphic, other, bit))
            return false;
    }
    return true;
}

} // namespace StyleSimilarity
