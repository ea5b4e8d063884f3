// Style accessors of Graphic and its style property lists. Elements are immutable values
// shared between graphics; a graphic without an element of a kind shows the default element.
#include "Graphic.h"

#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>
#include <TavloShapes/TextStyles/GraphicFontStyle.h>
#include <TavloShapes/UndoStrings.h>

namespace {

template<typename T>
const std::shared_ptr<const T> &orDefault(const std::shared_ptr<const T> &style)
{
    return style ? style : T::defaultElement();
}

template<typename T>
bool sameStyle(const std::shared_ptr<const T> &a, const std::shared_ptr<const T> &b)
{
    return a == b || *orDefault(a) == *orDefault(b);
}

// Only graphics with a reference have something to override.
template<typename State>
void markOverride(State &state, StyleOverrideMask bits)
{
    if (state.reference)
        state.overrides |= bits;
}

using StyleCoding::key;

constexpr StyleTypeMask LineKinds = StyleType::LineType | StyleType::LineEnds;

} // namespace

// Kinds the graphic does not override come from its reference (GraphicInheritance.cpp).
std::shared_ptr<const FillStyleElement> Graphic::fillStyle() const
{
    if (GraphicPtr reference = inheritedFrom(StyleOverrides::bit(StyleOverride::Fill)))
        return reference->fillStyle();
    return orDefault(m_fillStyle);
}

std::shared_ptr<const StrokeStyleElement> Graphic::storedStrokeStyle() const
{
    if (GraphicPtr reference = inheritedFrom(StyleOverrides::bit(StyleOverride::Stroke)))
        return reference->storedStrokeStyle();
    return orDefault(m_strokeStyle);
}

const StrokeStyleElement &Graphic::storedStrokeStyleShown() const
{
    if (GraphicPtr reference = inheritedFrom(StyleOverrides::bit(StyleOverride::Stroke)))
        return reference->storedStrokeStyleShown();
    return *orDefault(m_strokeStyle);
}

std::shared_ptr<const StrokeStyleElement> Graphic::strokeStyle() const
{
    // A line keeps its ends in its line style; its stroke shows them too, for code that reads
    // a line's whole look from the stroke.
    auto stroke = storedStrokeStyle();
    if (!isConsideredALine())
        return stroke;
    const LineStyleElement &line = lineStyleShown();
    if (!line.headArrow() && !line.tailArrow())
        return stroke;
    return stroke->styleWithLineEnds(line.headArrow(), line.tailArrow(), line.headScale(), line.tailScale());
}

std::shared_ptr<const ShadowStyleElement> Graphic::shadowStyle() const
{
    if (GraphicPtr reference = inheritedFrom(StyleOverrides::bit(StyleOverride::Shadow)))
        return reference->shadowStyle();
    return orDefault(m_shadowStyle);
}

std::shared_ptr<const LineStyleElement> Graphic::lineStyle() const
{
    if (GraphicPtr reference = inheritedFrom(StyleOverrides::line))
        return reference->lineStyle();
    return orDefault(m_lineStyle);
}

const LineStyleElement &Graphic::lineStyleShown() const
{
    if (GraphicPtr reference = inheritedFrom(StyleOverrides::line))
        return reference->lineStyleShown();
    return *orDefault(m_lineStyle);
}

std::shared_ptr<const TextPositionStyleElement> Graphic::textPositionStyle() const
{
    if (GraphicPtr reference = inheritedFrom(StyleOverrides::bit(StyleOverride::TextPosition)))
        return reference->textPositionStyle();
    return orDefault(m_textPositionStyle);
}

// Each setter compares with the look the graphic shows; a real change becomes the graphic's
// own value and, on a graphic with a reference, an override of its kind.
void Graphic::setFillStyle(std::shared_ptr<const FillStyleElement> style)
{
    if (sameStyle(style, fillStyle()))
        return;
    InheritanceState state = inheritanceState();
    state.fill = std::move(style);
    markOverride(state, StyleOverrides::bit(StyleOverride::Fill));
    changeInheritanceState(std::move(state), QT_TRANSLATE_NOOP("UndoStrings", "Change Fill"));
}

void Graphic::setStrokeStyle(std::shared_ptr<const StrokeStyleElement> style)
{
    // On lines, ends that come with a stroke move into the line style; a stroke without ends
    // leaves the line's ends alone (a stroke copied from a shape must not drop them).
    if (style && style->hasLineEnds() && isConsideredALine()) {
        setLineStyle(lineStyle()->styleWithLineEndsOf(*style));
        style = style->styleWithoutLineEnds();
    }
    if (sameStyle(style, storedStrokeStyle()))
        return;
    InheritanceState state = inheritanceState();
    state.stroke = std::move(style);
    markOverride(state, StyleOverrides::bit(StyleOverride::Stroke));
    changeInheritanceState(std::move(state), QT_TRANSLATE_NOOP("UndoStrings", "Change Stroke"));
}

void Graphic::setShadowStyle(std::shared_ptr<const ShadowStyleElement> style)
{
    if (sameStyle(style, shadowStyle()))
        return;
    InheritanceState state = inheritanceState();
    state.shadow = std::move(style);
    markOverride(state, StyleOverrides::bit(StyleOverride::Shadow));
    changeInheritanceState(std::move(state), QT_TRANSLATE_NOOP("UndoStrings", "Change Shadow"));
}

void Graphic::setLineStyle(std::shared_ptr<const LineStyleElement> style)
{
    if (sameStyle(style, lineStyle()))
        return;
    InheritanceState state = inheritanceState();
    state.line = std::move(style);
    markOverride(state, StyleOverrides::line);
    changeInheritanceState(std::move(state), QT_TRANSLATE_NOOP("UndoStrings", "Change Line"));
}

void Graphic::setTextPositionStyle(std::shared_ptr<const TextPositionStyleElement> style)
{
    if (sameStyle(style, textPositionStyle()))
        return;
    InheritanceState state = inheritanceState();
    state.textPosition = std::move(style);
    markOverride(state, StyleOverrides::bit(StyleOverride::TextPosition));
    changeInheritanceState(std::move(state), QT_TRANSLATE_NOOP("UndoStrings", "Change Text Position"));
}

StyleTypeMask Graphic::acceptedStyleTypes() const
{
    StyleTypeMask kinds = StyleType::Fill | StyleType::Stroke | StyleType::Shadow | StyleType::TextPosition;
    if (isConsideredALine())
        kinds |= LineKinds;
    if (dynamic_cast<const SolidGraphic *>(this))
        kinds |= StyleType::Font;
    return kinds;
}

void Graphic::addStyle(StyleTypeMask mask, PlistDictionary &dictionary) const
{
    const StyleTypeMask kinds = mask & acceptedStyleTypes();
    if (kinds & StyleType::Fill)
        dictionary.insert(key(StyleKeys::Fill), StyleCoding::toPlist(*fillStyle()));
    if (kinds & StyleType::Stroke) // as stored: a line's ends belong to the line-ends kind
        dictionary.insert(key(StyleKeys::Stroke), StyleCoding::toPlist(*storedStrokeStyle()));
    if (kinds & StyleType::Shadow)
        dictionary.insert(key(StyleKeys::Shadow), StyleCoding::toPlist(*shadowStyle()));
    if (kinds & LineKinds)
        dictionary.insert(key(StyleKeys::Line), StyleCoding::toPlist(*lineStyle(), kinds & LineKinds));
    if (kinds & StyleType::TextPosition)
        dictionary.insert(key(StyleKeys::TextPosition), StyleCoding::toPlist(*textPositionStyle()));
    if (const auto *solid = dynamic_cast<const SolidGraphic *>(this); solid && (kinds & StyleType::Font))
        dictionary.insert(key(GraphicFontStyle::Key), GraphicFontStyle::fontStyle(*solid));

    if (!dictionary.value(key(StyleKeys::GraphicType)).isString())
        dictionary.insert(key(StyleKeys::GraphicType), className());
    const Plist &present = dictionary.value(key(StyleKeys::StyleType));
    const StyleTypeMask before = present.isInteger() ? StyleTypeMask(present.toUnsigned() & StyleType::All) : 0;
    dictionary.insert(key(StyleKeys::StyleType), qint64(before | kinds));
}

namespace {
StyleTypeMask maskOf(const PlistDictionary &style)
{
    const Plist &value = style.value(key(StyleKeys::StyleType));
    return value.isInteger() ? StyleTypeMask(value.toUnsigned() & StyleType::All) : 0;
}
} // namespace

bool Graphic::canApplyStyle(const PlistDictionary &style) const
{
    return (maskOf(style) & acceptedStyleTypes()) != 0;
}

void Graphic::applyStyle(const PlistDictionary &style)
{
    const StyleTypeMask kinds = maskOf(style) & acceptedStyleTypes();
    auto part = [&](const char *name) -> const Plist * {
        const Plist &value = style.value(key(name));
        return value.isDictionary() ? &value : nullptr;
    };
    if (const Plist *fill = (kinds & StyleType::Fill) ? part(StyleKeys::Fill) : nullptr)
        setFillStyle(StyleCoding::fromPlist(*fill, *fillStyle()));
    if (const Plist *stroke = (kinds & StyleType::Stroke) ? part(StyleKeys::Stroke) : nullptr)
        setStrokeStyle(StyleCoding::fromPlist(*stroke, *strokeStyle()));
    if (const Plist *shadow = (kinds & StyleType::Shadow) ? part(StyleKeys::Shadow) : nullptr)
        setShadowStyle(StyleCoding::fromPlist(*shadow, *shadowStyle()));
    if (const Plist *line = (kinds & LineKinds) ? part(StyleKeys::Line) : nullptr)
        setLineStyle(StyleCoding::fromPlist(*line, *lineStyle(), kinds & LineKinds));
    if (const Plist *position = (kinds & StyleType::TextPosition) ? part(StyleKeys::TextPosition) : nullptr)
        setTextPositionStyle(StyleCoding::fromPlist(*position, *textPositionStyle()));
    auto *solid = dynamic_cast<SolidGraphic *>(this);
    if (const Plist *font = (solid && (kinds & StyleType::Font)) ? part(GraphicFontStyle::Key) : nullptr)
        GraphicFontStyle::applyFontStyle(*solid, font->toDictionary());
}
