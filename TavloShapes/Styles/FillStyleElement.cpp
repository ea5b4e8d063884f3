/*
 * Builds, compares and describes immutable fills. The styleWith... methods leave the element as it
 * is and answer another one, made by with() for a single member or changed() for several. Which
 * member holds the main colour depends on the fill type, and firstSwatchColor() and
 * styleWithFirstSwatchColor() must choose it alike, or a colour just set would not be the one read
 * back. Stops are copied on the way in and on the way out as editable ones, so elements can share
 * their stop objects. operator== is exact, while isSimilarToStyleElement() can limit itself to
 * what the fill type shows.
 */
#include "FillStyleElement.h"

#include <QtCore/QCoreApplication>

#include <tuple>

namespace {

// The types whose main colour is m_firstSwatch instead of m_color. Both the reading and the
// writing of the first swatch colour ask here, so a new pattern type needs adding in this one
// place for them.
bool usesPatternColor(VTFillType type)
{
    return type == VTFillType::Stipple || type == VTFillType::Squiggle || type == VTFillType::Marker;
}

// Compares the stops' values, since comparing the lists themselves would compare pointers, and two
// elements hold different copies of equal stops. Order counts, and locations and midpoints must
// match exactly.
bool sameStops(const ColorStopList &a, const ColorStopList &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const ColorStop &x = *a[i];
        const ColorStop &y = *b[i];
        if (!(x.color() == y.color()) || x.location() != y.location() || x.midpoint() != y.midpoint())
            return false;
    }
    return true;
}

ColorStopList copiesOf(const auto &stops)
{
    ColorStopList copies;
    copies.reserve(stops.size());
    for (const auto &stop : stops) {
        // Null entries are dropped, so a list of three with one null gives two stops. The rest of
        // the class dereferences m_stops without checking and relies on this.
        if (stop)
            copies.push_back(stop->copy());
    }
    return copies;
}

/// The list with the stop at `index` recoloured.
ColorStopList recoloured(const ColorStopList &stops, std::size_t index, const VTColor &color)
{
    ColorStopList result;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // Stops are const once in an element, so the recoloured one is built anew with the old
        // location and midpoint, and the others are shared with the old list. An index past the
        // end would give the list back unchanged.
        if (i == index)
            result.push_back(ColorStop::create(VTColorStorage(color), stops[i]->location(), stops[i]->midpoint()));
        else
            result.push_back(stops[i]);
    }
    return result;
}

} // namespace

FillStyleElement::FillStyleElement() : StyleElementBuilders(true, VTColor::whiteColor()) {}

const std::shared_ptr<const FillStyleElement> &FillStyleElement::defaultElement()
{
    // Built on the first call and shared from then on; the language makes this initialisation safe
    // across threads.
    static const std::shared_ptr<const FillStyleElement> element = std::make_shared<const FillStyleElement>();
    return element;
}

VTColor FillStyleElement::firstSwatchColor() const
{
    // A Gradient without stops falls through to m_color, as it is not a pattern type either.
    if (m_fillType == VTFillType::Gradient && !m_stops.empty())
        return m_stops.front()->color();
    if (usesPatternColor(m_fillType))
        return m_firstSwatch;
    return m_color;
}

VTColor FillStyleElement::lastSwatchColor() const
{
    if (m_fillType == VTFillType::Gradient && !m_stops.empty())
        return m_stops.back()->color();
    return m_lastSwatch;
}

std::vector<std::shared_ptr<ColorStop>> FillStyleElement::editableGradientColorStops() const
{
    std::vector<std::shared_ptr<ColorStop>> stops;
    stops.reserve(m_stops.size());
    for (const auto &stop : m_stops)
        stops.push_back(stop->copy());
    return stops;
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithFillType(VTFillType type) const
{
    // Only the type is replaced, so the main colour may now come from another member: the default
    // fill answers white, but turned into a Stipple it answers the black of m_firstSwatch.
    return with(&FillStyleElement::m_fillType, type);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithFirstSwatchColor(const VTColor &color) const
{
    // The same order of cases as in firstSwatchColor(). For a gradient with stops this changes the
    // first stop and leaves m_color and m_firstSwatch alone.
    if (m_fillType == VTFillType::Gradient && !m_stops.empty())
        return with(&FillStyleElement::m_stops, recoloured(m_stops, 0, color));
    if (usesPatternColor(m_fillType))
        return with(&FillStyleElement::m_firstSwatch, color);
    return with(&FillStyleElement::m_color, color);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithFirstSwatchColorStorage(const VTColorStorage &storage) const
{
    // Just the resolved colour is passed on, not the storage object.
    return styleWithFirstSwatchColor(storage.color());
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithLastSwatchColor(const VTColor &color) const
{
    // The check for an empty list also keeps size() - 1 from wrapping around. With a single stop,
    // the first and last swatch are the same stop, so either setter recolours it.
    if (m_fillType == VTFillType::Gradient && !m_stops.empty())
        return with(&FillStyleElement::m_stops, recoloured(m_stops, m_stops.size() - 1, color));
    return with(&FillStyleElement::m_lastSwatch, color);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithStoredSwatchColors(const VTColor &first,
                                                                                     const VTColor &last) const
{
    // Writes the stored pair whatever the fill type, unlike the two setters above, which may go to
    // the stops or m_color instead. One changed() call sets both without an element in between.
    return changed([&](FillStyleElement &copy) {
        copy.m_firstSwatch = first;
        copy.m_lastSwatch = last;
    });
}

std::shared_ptr<const FillStyleElement>
FillStyleElement::styleWithGradientColorStops(const std::vector<std::shared_ptr<ColorStop>> &stops) const
{
    // Copying cuts the tie to the caller's mutable stops; storing the given pointers would let
    // later edits alter an element that is meant to be immutable.
    return with(&FillStyleElement::m_stops, copiesOf(stops));
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithGradientColorStops(const ColorStopList &stops) const
{
    return with(&FillStyleElement::m_stops, copiesOf(stops));
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithGradientAngle(double degrees) const
{
    // The angle is passed on as given, not reduced to one turn, so 0 and 360 make unequal
    // elements.
    return with(&FillStyleElement::m_gradientAngle, degrees);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithLinearGradientType(bool linear) const
{
    return with(&FillStyleElement::m_linearGradient, linear);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithGradientCenter(const QPointF &center) const
{
    return with(&FillStyleElement::m_gradientCenter, center);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithStippleDensity(double density) const
{
    return with(&FillStyleElement::m_stippleDensity, density);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithStippleWidth(double width) const
{
    return with(&FillStyleElement::m_stippleWidth, width);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithSquiggleSpacing(double spacing) const
{
    return with(&FillStyleElement::m_squiggleSpacing, spacing);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithSquiggleWidth(double width) const
{
    return with(&FillStyleElement::m_squiggleWidth, width);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithPlasticHighlightColor(const VTColor &color) const
{
    return with(&FillStyleElement::m_plasticHighlightColor, color);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithPlasticCurve(double curve) const
{
    return with(&FillStyleElement::m_plasticCurve, curve);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithMarkerOverlap(double overlap) const
{
    return with(&FillStyleElement::m_markerOverlap, overlap);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithCrossHatchSize(double size) const
{
    return with(&FillStyleElement::m_crossHatchSize, size);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithMarkerWidth(double width) const
{
    return with(&FillStyleElement::m_markerWidth, width);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithBlendMode(VTBlendMode mode) const
{
    return with(&FillStyleElement::m_blendMode, mode);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithFilterMode(VTFillFilterType mode) const
{
    return with(&FillStyleElement::m_filterMode, mode);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithBlurRadius(int radius) const
{
    return with(&FillStyleElement::m_blurRadius, radius);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithPixelateWidth(int width) const
{
    return with(&FillStyleElement::m_pixelateWidth, width);
}

std::shared_ptr<const FillStyleElement> FillStyleElement::styleWithMagnificationLevel(double level) const
{
    return with(&FillStyleElement::m_magnificationLevel, level);
}

bool FillStyleElement::operator==(const FillStyleElement &other) const
{
    // The tuple holds references, so nothing is copied; the cast brings in the base class part
    // through its own comparison. m_stops is left out because a tuple would compare its pointers,
    // and sameStops() handles it instead. A new member must be added here, or elements differing
    // in it alone would count as equal.
    auto tied = [](const FillStyleElement &e) {
        return std::tie(static_cast<const StyleElement &>(e), e.m_fillType, e.m_firstSwatch, e.m_lastSwatch,
                        e.m_gradientAngle, e.m_linearGradient, e.m_gradientCenter, e.m_stippleDensity,
                        e.m_stippleWidth, e.m_squiggleSpacing, e.m_squiggleWidth, e.m_plasticHighlightColor,
                        e.m_plasticCurve, e.m_markerOverlap, e.m_crossHatchSize, e.m_markerWidth, e.m_blendMode,
                        e.m_filterMode, e.m_blurRadius, e.m_pixelateWidth, e.m_magnificationLevel);
    };
    return tied(*this) == tied(other) && sameStops(m_stops, other.m_stops);
}

bool FillStyleElement::isSimilarToStyleElement(const FillStyleElement &other, bool filterStyles) const
{
    using StyleDescription::nearlyEqual;
    // A fill can be invisible in two ways, switched off or of type None, and both count the same
    // here.
    const bool drawsHere = m_draws && m_fillType != VTFillType::None;
    const bool drawsThere = other.m_draws && other.m_fillType != VTFillType::None;
    if (drawsHere != drawsThere)
        return false;
    // Two invisible fills look alike whatever else they store. Without filterStyles the comparison
    // goes on through the stored values.
    if (!drawsHere && filterStyles)
        return true;
    if (m_fillType != other.m_fillType || m_blendMode != other.m_blendMode || m_filterMode != other.m_filterMode)
        return false;
    // The types are equal from here on, so this one speaks for both fills.
    const VTFillType type = m_fillType;
    auto shown = [&](std::initializer_list<VTFillType> types) {
        // Without filterStyles this answers true for every list, so each check below applies. With
        // it, a Solid fill is compared by m_color alone, while a LinearGradient is compared by
        // m_color, m_lastSwatch and the angle.
        return !filterStyles || std::find(types.begin(), types.end(), type) != types.end();
    };
    using T = VTFillType;
    if (shown({T::Solid, T::SolidLike, T::LinearGradient, T::RadialGradient, T::Plastic})
        && !m_color.isSimilarToColor(other.m_color))
        return false;
    if (shown({T::Stipple, T::Squiggle, T::Marker}) && !m_firstSwatch.isSimilarToColor(other.m_firstSwatch))
        return false;
    if (shown({T::LinearGradient, T::RadialGradient}) && !m_lastSwatch.isSimilarToColor(other.m_lastSwatch))
        return false;
    // The stops are compared as fresh copies, so the elements' own are not handed out. For this
    // type the angle and the centre are both compared further down, whether the gradient is linear
    // or radial.
    if (shown({T::Gradient})) {
        std::vector<std::shared_ptr<ColorStop>> a = editableGradientColorStops();
        std::vector<std::shared_ptr<ColorStop>> b = other.editableGradientColorStops();
        if (!ColorStop::isSimilar(a, b) || m_linearGradient != other.m_linearGradient)
            return false;
    }
    if (shown({T::LinearGradient, T::Gradient, T::Squiggle, T::Plastic, T::Marker})
        && !nearlyEqual(m_gradientAngle, other.m_gradientAngle))
        return false;
    if (shown({T::RadialGradient, T::Gradient})
        && (!nearlyEqual(m_gradientCenter.x(), other.m_gradientCenter.x())
            || !nearlyEqual(m_gradientCenter.y(), other.m_gradientCenter.y())))
        return false;
    if (shown({T::Stipple})
        && (!nearlyEqual(m_stippleDensity, other.m_stippleDensity) || !nearlyEqual(m_stippleWidth, other.m_stippleWidth)))
        return false;
    if (shown({T::Squiggle})
        && (!nearlyEqual(m_squiggleSpacing, other.m_squiggleSpacing)
            || !nearlyEqual(m_squiggleWidth, other.m_squiggleWidth)))
        return false;
    if (shown({T::Plastic})
        && (!m_plasticHighlightColor.isSimilarToColor(other.m_plasticHighlightColor)
            || !nearlyEqual(m_plasticCurve, other.m_plasticCurve)))
        return false;
    if (shown({T::Marker})
        && (!nearlyEqual(m_markerOverlap, other.m_markerOverlap) || !nearlyEqual(m_crossHatchSize, other.m_crossHatchSize)
            || !nearlyEqual(m_markerWidth, other.m_markerWidth)))
        return false;
    return true;
}

QString FillStyleElement::shortHumanReadableDescription() const
{
    // A fill that is switched off is described as None even though its type is kept.
    if (!m_draws || m_fillType == VTFillType::None)
        return fillName(VTFillType::None);
    const QString name = fillName(m_fillType);
    switch (m_fillType) {
    case VTFillType::Gradient:
        // translate() puts the count in for %n first, then arg() fills in the name, giving for
        // three stops "Gradient (3 colours)".
        return QCoreApplication::translate("StyleNames", "%1 (%n colours)", nullptr, int(m_stops.size())).arg(name);
    case VTFillType::LinearGradient:
    case VTFillType::RadialGradient:
        // Passing the three strings in one arg() call replaces the places together, so a percent
        // sign in a name cannot be taken for a later place.
        return QStringLiteral("%1 %2 %3").arg(name, m_color.hexString(), m_lastSwatch.hexString());
    default:
        // firstSwatchColor() picks the colour that the type paints with, such as m_firstSwatch for
        // a Marker and m_color for a Solid fill.
        return QStringLiteral("%1 %2").arg(name, firstSwatchColor().hexString());
    }
}
