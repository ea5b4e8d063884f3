/*
 * Compares graphics by look in two ways. isSimilarToGraphic() tests a pair kind by kind and stops
 * at the first difference, leaving tolerance to the style elements. Look copies out the values
 * that such a test reads, adds a hash and compares them exactly, so graphics can be keyed in a
 * hash table. The two have to stay in step: a kind read by one must be read by the other.
 */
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

#include <QtGui/QPainterPath>


namespace {

constexpr StyleTypeMask LineKinds = StyleType::LineType | StyleType::LineEnds;

/// A stroke without its line ends: those belong to the line-ends kind.
std::shared_ptr<const StrokeStyleElement> bareStroke(const Graphic &graphic)
{
    // The calls below build new elements, so the graphic's own stroke keeps its ends.
    std::shared_ptr<const StrokeStyleElement> stroke = graphic.strokeStyle();
    if (stroke && stroke->hasLineEnds())
        stroke = stroke->styleWithHeadArrow(nullptr)->styleWithTailArrow(nullptr);
    return stroke;
}

template<typename Element>
bool sameValue(const std::shared_ptr<const Element> &a, const std::shared_ptr<const Element> &b)
{
    // Two nulls pass through the pointer test; a null against an element is unequal.
    return a == b || (a && b && *a == *b);
}

std::size_t mixed(std::size_t seed, std::size_t value)
{
    // Shifting the seed makes the result depend on the order in which values are mixed in.
    return seed ^ (value + 0x9e3779b97f4a7c15u + (seed << 6) + (seed >> 2));
}

std::size_t colorHash(const VTColor &color)
{
    std::size_t seed = std::size_t(color.space());
    for (int i = 0; i < color.numberOfComponents(); ++i)
        seed = mixed(seed, std::hash<double>()(color.component(i)));
    return mixed(seed, std::hash<double>()(color.alphaComponent()));
}

/// The same elements with the very same coordinates (path comparison is fuzzy, so not an
/// equality whose sides may stand for each other).
bool samePath(const QPainterPath &a, const QPainterPath &b)
{
    // Equal counts come first so that every index below is valid in both paths. The fill rule
    // matters because the same outline can fill differently.
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element &x = a.elementAt(i);
        const QPainterPath::Element &y = b.elementAt(i);
        if (x.type != y.type || x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

bool sameShape(const std::shared_ptr<const Shape> &a, const std::shared_ptr<const Shape> &b)
{
    return a == b
           || (a && b && samePath(a->unitFillPath(), b->unitFillPath())
                             && samePath(a->unitStrokePath(), b->unitStrokePath()));
}

template<typename Element>
bool alike(const std::shared_ptr<const Element> &a, const std::shared_ptr<const Element> &b)
{
    // Strokes and shadows are compared with their default filterStyles, so two that draw nothing
    // are alike whatever their other settings.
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
    // A kind that only one of the two accepts is left out rather than counted as a difference.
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
        // Comparing presence first means otherLine is set whenever line is.
        if (bool(line) != bool(otherLine)
            || (line && StyleCoding::toPlist(*line, kinds & LineKinds) != StyleCoding::toPlist(*otherLine, kinds & LineKinds)))
            return false;
    }
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    const auto *otherSolid = dynamic_cast<const SolidGraphic *>(&other);
    if (solid && otherSolid) {
        if ((kinds & StyleType::Font) && GraphicFontStyle::fontStyle(*solid) != GraphicFontStyle::fontStyle(*otherSolid))
            return false;
        // Image, like shape below, is checked against the filter itself, not against the accepted
        // kinds.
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

// Reads the kinds that the filter asks for and the graphic accepts; fields of other kinds stay
// empty. m_kinds is kept because isSimilarToGraphic() intersects the accepted kinds of both sides,
// so equal looks must leave out the same kinds against any third graphic.
Look::Look(const Graphic &graphic, StyleTypeMask filter)
    : m_className(graphic.className()), m_filter(filter), m_kinds(filter & graphic.acceptedStyleTypes())
{
    // Only class, kinds, fill colour and stroke colour enter the hash. Looks that differ just in
    // shadow or font collide and are told apart by operator==.
    m_hash = mixed(qHash(m_className), std::size_t(m_kinds));
    if (m_kinds & StyleType::Fill) {
        m_fill = graphic.fillStyle();
        if (m_fill)
            m_hash = mixed(m_hash, colorHash(m_fill->color()));
    }
    if (m_kinds & StyleType::Stroke) {
        m_stroke = bareStroke(graphic);
        if (m_stroke)
            m_hash = mixed(m_hash, colorHash(m_stroke->color()));
    }
    if (m_kinds & StyleType::Shadow)
        m_shadow = graphic.shadowStyle();
    if (m_kinds & StyleType::TextPosition)
        m_textPosition = graphic.textPositionStyle();
    if (m_kinds & LineKinds)
        m_line = graphic.lineStyle();
    if (const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic)) {
        // Remembered apart from the values: a solid graphic without an image still has its image
        // compared, a graphic of another sort does not.
        m_solid = true;
        if (m_kinds & StyleType::Font)
            m_font = GraphicFontStyle::fontStyle(*solid);
        if (filter & StyleType::Image)
            if (const ImageReferencePtr image = solid->image())
                m_image = image->contentHash();
    }
    if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic)) {
        m_shaped = true;
        if (filter & StyleType::Shape)
            m_shape = shaped->shape();
    }
}

bool Look::operator==(const Look &other) const
{
    // The hash comes first as a cheap rejection. Values must match exactly, since closeness does
    // not carry over: with a tolerance of 0.1, 1.00 is near 1.08 and 1.08 near 1.16, but 1.00 is
    // not near 1.16. Line styles are compared whole even when the filter picks one of the two line
    // kinds, so alike graphics can have unequal looks.
    return m_hash == other.m_hash && m_className == other.m_className && m_filter == other.m_filter
           && m_kinds == other.m_kinds && m_solid == other.m_solid && m_shaped == other.m_shaped
           && sameValue(m_fill, other.m_fill) && sameValue(m_stroke, other.m_stroke) && sameValue(m_shadow, other.m_shadow)
           && sameValue(m_textPosition, other.m_textPosition) && sameValue(m_line, other.m_line)
           && m_font == other.m_font && m_image == other.m_image && sameShape(m_shape, other.m_shape);
}

} // namespace GraphicSimilarity
