/*
 * Turns style elements into property-list dictionaries and back, and writes or applies the "Style"
 * entry of a whole graphic. Writing runs from the toPlist overloads through rememberedPlist to
 * writeElement; reading runs from fromPlist through remembered to readElement, which starts from a
 * copy of a base element and replaces the values that pass the checks in Reader. A StyleCodingMemo
 * made current on the thread by a Scope lets equal elements, colours and whole style sets share
 * results already made. With no memo current, the same calls do the work directly and keep none of
 * those results.
 */
#include "StyleCoding.h"

#include <TavloShapes/Color/ColorStop.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

#include <QtCore/QHash>
#include <QtCore/QVariantList>

#include <array>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <cmath>
#include <limits>

namespace {

// The negative of this is the lowest finite double, so number() with its default limits accepts
// any finite value.
constexpr double Unbounded = std::numeric_limits<double>::max();

using StyleCoding::key;

Plist pointToPlist(const QPointF &point) { return PlistArray{point.x(), point.y()}; }
Plist sizeToPlist(const QSizeF &size) { return PlistArray{size.width(), size.height()}; }
// A null end still gets an entry, with an empty name in place of lineEndName().
Plist lineEndToPlist(const std::shared_ptr<const LineEnd> &end) { return end ? end->lineEndName() : QString(); }

/// Typed, checked reads of one element dictionary; nothing for absent or unusable values.
class Reader
{
public:
    // Binds to the dictionary of `plist` without copying it, so a reader must not outlive the
    // Plist it was made from.
    explicit Reader(const Plist &plist) : m_dictionary(plist.toDictionary()) {}

    // Both limits are inclusive and nothing is clamped: with limits 0 and 1, a value of 1.0 is
    // taken and 1.2 counts as absent, so the caller's base value or fallback stays.
    std::optional<double> number(const char *name, double minimum = -Unbounded, double maximum = Unbounded) const
    {
        const Plist &value = m_dictionary.value(key(name));
        if (!value.isNumber())
            return std::nullopt;
        const double number = value.toReal();
        // The finite test is needed beside the range: NaN compares false with both limits and
        // would otherwise pass.
        if (!std::isfinite(number) || number < minimum || number > maximum)
            return std::nullopt;
        return number;
    }
    std::optional<int> integer(const char *name, int minimum, int maximum) const
    {
        const Plist &value = m_dictionary.value(key(name));
        // The range is tested before the cast to int, so a number too large for int is refused
        // instead of being cut down to some other value that looks valid.
        if (!value.isInteger() || value.toInteger() < minimum || value.toInteger() > maximum)
            return std::nullopt;
        return int(value.toInteger());
    }
    std::optional<bool> boolean(const char *name) const
    {
        const Plist &value = m_dictionary.value(key(name));
        if (!value.isBoolean())
            return std::nullopt;
        return value.toBool();
    }
    // Checks only that the value is an integer; turning the number into an E is left to
    // enumFromRaw.
    template<typename E>
    std::optional<E> enumeration(const char *name) const
    {
        const Plist &value = m_dictionary.value(key(name));
        if (!value.isInteger())
            return std::nullopt;
        return enumFromRaw<E>(value.toInteger());
    }
    std::optional<VTColor> color(const char *name) const { return StyleCoding::colorFromPlist(m_dictionary.value(key(name))); }
    std::optional<QPointF> point(const char *name) const
    {
        const auto pair = numberPair(name);
        return pair ? std::optional<QPointF>(QPointF(pair->first, pair->second)) : std::nullopt;
    }
    std::optional<QSizeF> size(const char *name) const
    {
        const auto pair = numberPair(name);
        return pair ? std::optional<QSizeF>(QSizeF(pair->first, pair->second)) : std::nullopt;
    }
    /// The end named by a string; an empty or unknown name reads as no end.
    std::optional<std::shared_ptr<const LineEnd>> lineEnd(const char *name) const
    {
        const Plist &value = m_dictionary.value(key(name));
        if (!value.isString())
            return std::nullopt;
        // The optional holds a value even when the pointer inside it is null. That keeps "no end",
        // which replaces the base's arrow, apart from an absent or wrong-typed entry, which leaves
        // the arrow as it is.
        return std::shared_ptr<const LineEnd>(LineEnd::lineEndWithName(value.toString()));
    }
    // The unchecked value, for entries with a structure of their own such as the list of colour
    // stops; the caller tests its type.
    const Plist &value(const char *name) const { return m_dictionary.value(key(name)); }

private:
    // A pair is taken whole or not at all: [3, 4] reads as (3, 4), while [3], [3, 4, 5] and a pair
    // with one non-number or non-finite part give nothing. No range is applied, so negative parts
    // pass.
    std::optional<std::pair<double, double>> numberPair(const char *name) const
    {
        const Plist &value = m_dictionary.value(key(name));
        if (!value.isArray() || value.count() != 2 || !value.at(0).isNumber() || !value.at(1).isNumber())
            return std::nullopt;
        const double a = value.at(0).toReal();
        const double b = value.at(1).toReal();
        if (!std::isfinite(a) || !std::isfinite(b))
            return std::nullopt;
        return std::pair(a, b);
    }

    // A reference, not a copy; see the constructor for the lifetime this demands.
    const PlistDictionary &m_dictionary;
};

/// Replaces `element` by the builder's answer when the value was read.
template<typename Element, typename Value, typename Builder>
void take(std::shared_ptr<const Element> &element, const std::optional<Value> &value, Builder builder)
{
    // Tests whether a value was read, not what it is: a "draws" of false is present and gets
    // applied. The builder is called on the current element, which must not be null, and its
    // result becomes the new element, so successive takes build on each other.
    if (value)
        element = ((*element).*builder)(*value);
}

// Reads the three entries that commonPlist writes. It is a template so that the builders' results
// keep the concrete element type for the takes that follow.
template<typename Element>
void takeCommon(std::shared_ptr<const Element> &element, const Reader &reader)
{
    take(element, reader.boolean("draws"), &Element::styleWithDraws);
    take(element, reader.color("color"), &Element::styleWithColor);
    take(element, reader.boolean("inheritsStyle"), &Element::styleWithInherits);
}

// Element dictionaries are written entry by entry: their keys are distinct, so each is
// appended (no search for an earlier one) under a key that is static text (no allocation).
PlistDictionary commonPlist(const StyleElement &element, qsizetype entries)
{
    PlistDictionary plist;
    // `entries` is how many entries the caller is going to append after the three common ones, so
    // a fill reserves 3 + 21 = 24. It is only a reservation, but should follow the appends when an
    // entry is added. Because append does not look for an earlier key, a caller must not append
    // one of these three again.
    plist.reserve(3 + entries);
    plist.append(QStringLiteral("draws"), element.draws());
    plist.append(QStringLiteral("color"), StyleCoding::toPlist(element.color()));
    plist.append(QStringLiteral("inheritsStyle"), element.inheritsStyle());
    return plist;
}

// The number of entries writeLineEnds appends, for the callers' reservations; the two change
// together.
constexpr qsizetype LineEndEntries = 4;

// Shared by strokes and line styles, which store their ends under the same four keys. readLineEnds
// is the counterpart and must use the same names.
void writeLineEnds(PlistDictionary &plist, const std::shared_ptr<const LineEnd> &head,
                   const std::shared_ptr<const LineEnd> &tail, double headScale, double tailScale)
{
    plist.append(QStringLiteral("headArrow"), lineEndToPlist(head));
    plist.append(QStringLiteral("tailArrow"), lineEndToPlist(tail));
    plist.append(QStringLiteral("headScale"), headScale);
    plist.append(QStringLiteral("tailScale"), tailScale);
}

// A scale outside 0 to 1000 leaves the element's scale untouched; it does not affect whether the
// arrow itself is read.
template<typename Element>
void readLineEnds(std::shared_ptr<const Element> &element, const Reader &reader)
{
    take(element, reader.lineEnd("headArrow"), &Element::styleWithHeadArrow);
    take(element, reader.lineEnd("tailArrow"), &Element::styleWithTailArrow);
    take(element, reader.number("headScale", 0.0, 1000.0), &Element::styleWithHeadScale);
    take(element, reader.number("tailScale", 0.0, 1000.0), &Element::styleWithTailScale);
}

} // namespace

namespace StyleCoding {

// The cache looks at the address and not at the text, so `name` must point to text that stays in
// place and unchanged. A buffer reused for a second name would get the key of the first. Each
// thread has a cache of its own, so no lock is needed.
QString key(const char *name)
{
    // Names are string literals, so their address names them; a style written costs dozens of
    // keys, which are then copies of one text each.
    thread_local QHash<const char *, QString> keys;
    auto found = keys.constFind(name);
    if (found == keys.cend())
        found = keys.insert(name, QString::fromLatin1(name));
    return *found;
}

// Anything but a dictionary counts as no colour, which lets callers keep their base colour or drop
// the stop.
std::optional<VTColor> colorFromPlist(const Plist &plist)
{
    if (!plist.isDictionary())
        return std::nullopt;
    return VTColor::fromPlist(plist);
}

Plist toPlist(const ColorStop &stop)
{
    PlistDictionary plist;
    plist.reserve(3);
    // Goes through the VTColor overload, so stops share colour dictionaries while a memo is
    // current.
    plist.append(QStringLiteral("color"), toPlist(stop.color()));
    plist.append(QStringLiteral("location"), stop.location());
    plist.append(QStringLiteral("midpoint"), stop.midpoint());
    return plist;
}

// A stop without a readable colour is null, and readElement skips it. A bad location or midpoint
// does not cost the stop: a location of 1.5 is out of range and becomes 0.0, not 1.0, and a bad
// midpoint becomes DefaultMidpoint.
std::shared_ptr<ColorStop> colorStopFromPlist(const Plist &plist)
{
    const Reader reader(plist);
    const std::optional<VTColor> color = reader.color("color");
    if (!color)
        return nullptr;
    return ColorStop::create(VTColorStorage(*color), reader.number("location", 0.0, 1.0).value_or(0.0),
                             reader.number("midpoint", 0.0, 1.0).value_or(ColorStop::DefaultMidpoint));
}

// Writes the full set of entries, including those that equal the defaults; leaving out default
// styles is decided for whole elements in stylesOf. The keys, and the value types behind them,
// must match what the fill's readElement asks for, since a mismatch reads silently as absent.
Plist writeElement(const FillStyleElement &style)
{
    PlistArray stops;
    for (const auto &stop : style.gradientColorStops())
        stops.push_back(toPlist(*stop));
    PlistDictionary plist = commonPlist(style, 21);
    plist.append(QStringLiteral("fillType"), int(style.fillType()));
    // The stored colours are written because the reader falls back to the base's stored colours
    // and hands both to styleWithStoredSwatchColors.
    plist.append(QStringLiteral("firstSwatchColor"), toPlist(style.storedFirstSwatchColor()));
    plist.append(QStringLiteral("lastSwatchColor"), toPlist(style.storedLastSwatchColor()));
    plist.append(QStringLiteral("gradientColorStops"), std::move(stops));
    plist.append(QStringLiteral("gradientAngle"), style.gradientAngle());
    plist.append(QStringLiteral("linearGradientType"), style.linearGradientType());
    plist.append(QStringLiteral("gradientCenter"), pointToPlist(style.gradientCenter()));
    plist.append(QStringLiteral("stippleDensity"), style.stippleDensity());
    plist.append(QStringLiteral("stippleWidth"), style.stippleWidth());
    plist.append(QStringLiteral("squiggleSpacing"), style.squiggleSpacing());
    plist.append(QStringLiteral("squiggleWidth"), style.squiggleWidth());
    plist.append(QStringLiteral("plasticHighlightColor"), toPlist(style.plasticHighlightColor()));
    plist.append(QStringLiteral("plasticCurve"), style.plasticCurve());
    plist.append(QStringLiteral("markerOverlap"), style.markerOverlap());
    plist.append(QStringLiteral("crossHatchSize"), style.crossHatchSize());
    plist.append(QStringLiteral("markerWidth"), style.markerWidth());
    plist.append(QStringLiteral("blendMode"), int(style.blendMode()));
    plist.append(QStringLiteral("filterMode"), int(style.filterMode()));
    plist.append(QStringLiteral("blurRadius"), style.blurRadius());
    plist.append(QStringLiteral("pixelateWidth"), style.pixelateWidth());
    plist.append(QStringLiteral("magnificationLevel"), style.magnificationLevel());
    return plist;
}

// Each entry is judged by itself, so one unusable value costs only that value and the base shows
// through in its place. The base is copied first and is not changed.
std::shared_ptr<const FillStyleElement> readElement(const Plist &plist, const FillStyleElement &base)
{
    using E = FillStyleElement;
    const Reader reader(plist);
    auto element = std::make_shared<const E>(base);
    takeCommon(element, reader);
    take(element, reader.enumeration<VTFillType>("fillType"), &E::styleWithFillType);
    // One builder sets both colours, so a colour missing from the dictionary has to be filled in
    // from the base; with only "firstSwatchColor" present, the last one stays the base's.
    element = element->styleWithStoredSwatchColors(reader.color("firstSwatchColor").value_or(base.storedFirstSwatchColor()),
                                                   reader.color("lastSwatchColor").value_or(base.storedLastSwatchColor()));
    const Plist &stopsValue = reader.value("gradientColorStops");
    // No array keeps the base's stops. An array, even an empty one or one with no readable stop,
    // replaces them.
    if (stopsValue.isArray()) {
        ColorStopList stops;
        for (const Plist &entry : stopsValue.toArray()) {
            // The limit counts the stops kept, not the entries seen: unreadable entries do not use
            // up a place, and entries after the last place are ignored.
            if (int(stops.size()) == MaximumColorStops)
                break;
            if (auto stop = colorStopFromPlist(entry))
                stops.push_back(std::move(stop));
        }
        element = element->styleWithGradientColorStops(stops);
    }
    take(element, reader.number("gradientAngle"), &E::styleWithGradientAngle);
    take(element, reader.boolean("linearGradientType"), &E::styleWithLinearGradientType);
    take(element, reader.point("gradientCenter"), &E::styleWithGradientCenter);
    take(element, reader.number("stippleDensity", 0.0, 1.0), &E::styleWithStippleDensity);
    take(element, reader.number("stippleWidth", 0.0, 1000.0), &E::styleWithStippleWidth);
    take(element, reader.number("squiggleSpacing", 0.0, 1000.0), &E::styleWithSquiggleSpacing);
    take(element, reader.number("squiggleWidth", 0.0, 1000.0), &E::styleWithSquiggleWidth);
    take(element, reader.color("plasticHighlightColor"), &E::styleWithPlasticHighlightColor);
    take(element, reader.number("plasticCurve", 0.0, 1.0), &E::styleWithPlasticCurve);
    take(element, reader.number("markerOverlap", 0.0, 1.0), &E::styleWithMarkerOverlap);
    take(element, reader.number("crossHatchSize", 0.0, 1000.0), &E::styleWithCrossHatchSize);
    take(element, reader.number("markerWidth", 0.0, 1000.0), &E::styleWithMarkerWidth);
    take(element, reader.enumeration<VTBlendMode>("blendMode"), &E::styleWithBlendMode);
    take(element, reader.enumeration<VTFillFilterType>("filterMode"), &E::styleWithFilterMode);
    // The blur radius and pixelate width are read as integers, so a value not stored as an integer
    // counts as absent here, unlike the measures read with number().
    take(element, reader.integer("blurRadius", 0, 1000), &E::styleWithBlurRadius);
    take(element, reader.integer("pixelateWidth", 0, 1000), &E::styleWithPixelateWidth);
    take(element, reader.number("magnificationLevel", 0.0, 100.0), &E::styleWithMagnificationLevel);
    return element;
}

// The ends and their scales are written as the element holds them; for a graphic that is a line,
// stylesOf compares the stroke without its ends before choosing what to write.
Plist writeElement(const StrokeStyleElement &style)
{
    PlistDictionary plist = commonPlist(style, 11 + LineEndEntries);
    plist.append(QStringLiteral("lineWidth"), style.lineWidth());
    plist.append(QStringLiteral("strokeType"), int(style.strokeType()));
    plist.append(QStringLiteral("gapColor"), toPlist(style.gapColor()));
    plist.append(QStringLiteral("plasticHighlightColor"), toPlist(style.plasticHighlightColor()));
    plist.append(QStringLiteral("plasticCurve"), style.plasticCurve());
    plist.append(QStringLiteral("plasticHighlightAngle"), style.plasticHighlightAngle());
    plist.append(QStringLiteral("linePattern"), int(style.linePattern()));
    plist.append(QStringLiteral("lineJoin"), int(style.lineJoin()));
    plist.append(QStringLiteral("lineCap"), int(style.lineCap()));
    plist.append(QStringLiteral("cornerRadius"), style.cornerRadius());
    plist.append(QStringLiteral("neverDrawThinnerThanOnePoint"), style.neverDrawThinnerThanOnePoint());
    writeLineEnds(plist, style.headArrow(), style.tailArrow(), style.headScale(), style.tailScale());
    return plist;
}

// Works like the fill's reader: a line width of -1 or 20000 is outside 0 to 10000, so the base's
// width stays while the other entries are still taken.
std::shared_ptr<const StrokeStyleElement> readElement(const Plist &plist, const StrokeStyleElement &base)
{
    using E = StrokeStyleElement;
    const Reader reader(plist);
    auto element = std::make_shared<const E>(base);
    takeCommon(element, reader);
    take(element, reader.number("lineWidth", 0.0, 10000.0), &E::styleWithLineWidth);
    take(element, reader.enumeration<VTStrokeType>("strokeType"), &E::styleWithStrokeType);
    take(element, reader.color("gapColor"), &E::styleWithGapColor);
    take(element, reader.color("plasticHighlightColor"), &E::styleWithPlasticHighlightColor);
    take(element, reader.number("plasticCurve", 0.0, 1.0), &E::styleWithPlasticCurve);
    // An angle has no range here; any finite number is taken, as with the fill's gradient angle.
    take(element, reader.number("plasticHighlightAngle"), &E::styleWithPlasticHighlightAngle);
    take(element, reader.enumeration<VTStrokeDashType>("linePattern"), &E::styleWithLinePattern);
    take(element, reader.enumeration<VTLineJoinStyle>("lineJoin"), &E::styleWithLineJoin);
    take(element, reader.enumeration<VTLineCapStyle>("lineCap"), &E::styleWithLineCap);
    take(element, reader.number("cornerRadius", 0.0, 10000.0), &E::styleWithCornerRadius);
    take(element, reader.boolean("neverDrawThinnerThanOnePoint"), &E::styleWithNeverDrawThinnerThanOnePoint);
    readLineEnds(element, reader);
    return element;
}

Plist writeElement(const ShadowStyleElement &style)
{
    PlistDictionary plist = commonPlist(style, 3);
    plist.append(QStringLiteral("shadowType"), int(style.shadowType()));
    plist.append(QStringLiteral("fuzziness"), style.fuzziness());
    plist.append(QStringLiteral("shadowVector"), pointToPlist(style.shadowVector()));
    return plist;
}

std::shared_ptr<const ShadowStyleElement> readElement(const Plist &plist, const ShadowStyleElement &base)
{
    using E = ShadowStyleElement;
    const Reader reader(plist);
    auto element = std::make_shared<const E>(base);
    takeCommon(element, reader);
    take(element, reader.enumeration<VTShadowType>("shadowType"), &E::styleWithShadowType);
    take(element, reader.number("fuzziness", 0.0, 1000.0), &E::styleWithFuzziness);
    // The vector changes only when both coordinates are finite numbers; otherwise the base's
    // vector stays whole.
    if (const std::optional<QPointF> vector = reader.point("shadowVector"))
        element = element->styleWithShadowVector(*vector);
    return element;
}

// `parts` selects which halves of a line style are written: the line's course with LineType, its
// ends with LineEnds. The common entries are written in either case, and the reservation covers
// both halves at once.
Plist writeElement(const LineStyleElement &style, StyleTypeMask parts)
{
    PlistDictionary plist = commonPlist(style, 5 + LineEndEntries);
    if (parts & StyleType::LineType) {
        plist.append(QStringLiteral("lineType"), int(style.lineType()));
        plist.append(QStringLiteral("cornerRadius"), style.cornerRadius());
        plist.append(QStringLiteral("hopType"), int(style.hopType()));
        plist.append(QStringLiteral("legacyStyle"), style.legacyStyle());
    }
    if (parts & StyleType::LineEnds) {
        writeLineEnds(plist, style.headArrow(), style.tailArrow(), style.headScale(), style.tailScale());
        plist.append(QStringLiteral("linkEndScales"), style.linkEndScales());
    }
    return plist;
}

// Reads just the halves named in `parts`, so the other half stays as in `base` even if the
// dictionary has entries for it.
std::shared_ptr<const LineStyleElement> readElement(const Plist &plist, const LineStyleElement &base, StyleTypeMask parts)
{
    using E = LineStyleElement;
    const Reader reader(plist);
    auto element = std::make_shared<const E>(base);
    // With neither half asked for, the common entries must not be taken either, so the result is a
    // plain copy of the base.
    if (!(parts & (StyleType::LineType | StyleType::LineEnds)))
        return element;
    takeCommon(element, reader);
    if (parts & StyleType::LineType) {
        take(element, reader.enumeration<VTLineType>("lineType"), &E::styleWithLineType);
        take(element, reader.number("cornerRadius", 0.0, 10000.0), &E::styleWithCornerRadius);
        take(element, reader.enumeration<VTHopType>("hopType"), &E::styleWithHopType);
        take(element, reader.boolean("legacyStyle"), &E::styleWithLegacyStyle);
    }
    if (parts & StyleType::LineEnds) {
        readLineEnds(element, reader);
        take(element, reader.boolean("linkEndScales"), &E::styleWithLinkEndScales);
    }
    return element;
}

// Offset and scale are both stored as two-number arrays: an offset as x, y and a scale as width,
// height. The reader tells them apart by key alone.
Plist writeElement(const TextPositionStyleElement &style)
{
    PlistDictionary plist = commonPlist(style, 5);
    plist.append(QStringLiteral("textFlow"), int(style.textFlow()));
    plist.append(QStringLiteral("defaultTextOffset"), pointToPlist(style.defaultTextOffset()));
    plist.append(QStringLiteral("defaultTextScale"), sizeToPlist(style.defaultTextScale()));
    plist.append(QStringLiteral("autoWrap"), style.autoWrap());
    plist.append(QStringLiteral("textPlacement"), int(style.textPlacement()));
    return plist;
}

std::shared_ptr<const TextPositionStyleElement> readElement(const Plist &plist, const TextPositionStyleElement &base)
{
    using E = TextPositionStyleElement;
    const Reader reader(plist);
    auto element = std::make_shared<const E>(base);
    takeCommon(element, reader);
    take(element, reader.enumeration<VTTextFlow>("textFlow"), &E::styleWithTextFlow);
    take(element, reader.point("defaultTextOffset"), &E::styleWithDefaultTextOffset);
    take(element, reader.size("defaultTextScale"), &E::styleWithDefaultTextScale);
    take(element, reader.boolean("autoWrap"), &E::styleWithAutoWrap);
    // The range test has to come before the cast, which would accept any integer: 2 is taken, 3
    // keeps the base's placement.
    if (const std::optional<int> placement = reader.integer("textPlacement", 0, 2))
        element = element->styleWithTextPlacement(VTTextVerticalPlacement(*placement));
    return element;
}

} // namespace StyleCoding

// The memo ------------------------------------------------------------------------------------

struct StyleCodingMemo::Entries
{
    // One result of reading. The same dictionary can give different elements, so a hit needs the
    // same element type, the same parts and an equal base as well as the same dictionary.
    struct Read
    {
        Plist source; // keeps the dictionary (the key) alive, so its address names it alone
        // Says what `base` and `element` really point to; it must be compared before either is
        // cast back from void.
        const std::type_info *type;
        StyleTypeMask parts;
        // A copy of the base made by remembered, so later changes to or the end of the caller's
        // object do not matter.
        std::shared_ptr<const void> base;
        std::shared_ptr<const void> element;
    };
    // One dictionary written, with the element value it was made from. The address in `writes`
    // only narrows the search; the value decides.
    struct Written
    {
        const std::type_info *type;
        StyleTypeMask parts;
        std::shared_ptr<const void> element; // a copy: the key's element may go and its address return
        Plist plist;
    };
    // A list for each address, since one dictionary may be read as several types, for several
    // parts or over several bases. Nothing is removed while the memo lives, so its size grows with
    // the document.
    std::unordered_map<const void *, std::vector<Read>> reads;      // by the dictionary read
    std::unordered_map<const void *, std::vector<Written>> writes;  // by the element written
    // The elements written last, found by value: graphics made one by one (lines given their
    // ends each) hold equal elements at addresses of their own.
    static constexpr size_t RecentWrites = 8;
    // A ring: slots fill in order, and the ninth write replaces the first. A slot not filled yet
    // has a null element.
    std::array<Written, RecentWrites> recentWrites;
    size_t nextRecentWrite = 0;

    // A graphic's "Style" entry follows from the values of the elements it stores and the kinds
    // it takes (a line's stroke as stored, without the ends its line style holds): graphics
    // holding equal elements share one entry, whether or not they share the elements (graphics
    // made one by one hold equal elements at addresses of their own).
    template<typename Element>
    static bool sameValue(const std::shared_ptr<const Element> &a, const std::shared_ptr<const Element> &b)
    {
        // The pointer test spares the full comparison for shared elements. When the pointers
        // differ both are dereferenced, so neither may be null.
        return a == b || *a == *b;
    }
    // The key of `styleSets`. It shares ownership of the five elements, so they stay alive for
    // comparison after the graphic is gone.
    struct StyleSet
    {
        std::shared_ptr<const FillStyleElement> fill;
        std::shared_ptr<const StrokeStyleElement> stroke;
        std::shared_ptr<const ShadowStyleElement> shadow;
        std::shared_ptr<const LineStyleElement> line;
        std::shared_ptr<const TextPositionStyleElement> textPosition;
        // Part of the key because stylesOf drops the kinds a graphic does not take: equal elements
        // can still need different entries.
        StyleTypeMask accepted = 0;
        // Filled in by encodeStyles once the other fields are set, and before any lookup; both the
        // map's hash and the equality test rely on it.
        size_t hash = 0;
        friend bool operator==(const StyleSet &a, const StyleSet &b)
        {
            // The cheap tests come first, so sets that differ seldom reach the comparison of
            // elements.
            return a.hash == b.hash && a.accepted == b.accepted && sameValue(a.fill, b.fill) && sameValue(a.stroke, b.stroke)
                   && sameValue(a.shadow, b.shadow) && sameValue(a.line, b.line)
                   && sameValue(a.textPosition, b.textPosition);
        }
    };
    struct StyleSetHash
    {
        size_t operator()(const StyleSet &set) const { return set.hash; }
    };
    // Null results are kept too, so graphics that show only defaults are also answered without
    // building a dictionary again.
    std::unordered_map<StyleSet, Plist, StyleSetHash> styleSets; // null: nothing to write

    // The colours written last: an element holds several, most of them the same as the
    // element written before it holds.
    static constexpr size_t RecentColors = 8;
    // A ring like recentWrites, searched by value; an empty optional marks a slot not used yet.
    std::array<std::optional<std::pair<VTColor, Plist>>, RecentColors> recentColors;
    size_t nextRecentColor = 0;
};

namespace {

// The memo in use on this thread, not owned. Scope sets and restores it; the memo has no lock of
// its own, so one memo must not be current on two threads at the same time.
thread_local StyleCodingMemo *currentMemo = nullptr;

// Hashes of element values for the memo, from a few of the values each element compares:
// elements equal as values hash alike (std::hash<double> takes -0 as 0, as == does).
size_t mixed(size_t seed, size_t value)
{
    // The seed goes in shifted as well as whole, so the result depends on the order of the values;
    // callers must mix the same values in the same order.
    return seed ^ (value + 0x9e3779b97f4a7c15u + (seed << 6) + (seed >> 2));
}

// May leave out values that the elements' comparison looks at, which only costs extra comparisons.
// It must not add one that the comparison ignores, or equal elements would miss each other in the
// map.
size_t valueHash(const StyleElement &element)
{
    const VTColor &color = element.color();
    // The two flags share one number: drawing without inheriting gives 2, both together give 3.
    size_t hash = mixed(size_t(element.draws()) << 1 | size_t(element.inheritsStyle()), size_t(color.space()));
    for (int i = 0; i < color.numberOfComponents(); ++i)
        hash = mixed(hash, std::hash<double>()(color.component(i)));
    return mixed(hash, std::hash<double>()(color.alphaComponent()));
}

size_t valueHash(const FillStyleElement &fill)
{
    // The cast picks the overload for the common part; without it this function would call itself
    // without end. The other overloads do the same.
    return mixed(valueHash(static_cast<const StyleElement &>(fill)), size_t(fill.fillType()));
}

size_t valueHash(const StrokeStyleElement &stroke)
{
    const size_t hash = mixed(valueHash(static_cast<const StyleElement &>(stroke)), std::hash<double>()(stroke.lineWidth()));
    // The type sits above the low eight bits and the pattern in them, so type 2 with pattern 3
    // gives 2 * 256 + 3 = 515.
    return mixed(hash, size_t(stroke.strokeType()) << 8 | size_t(stroke.linePattern()));
}

size_t valueHash(const ShadowStyleElement &shadow)
{
    return mixed(valueHash(static_cast<const StyleElement &>(shadow)), size_t(shadow.shadowType()));
}

size_t valueHash(const LineStyleElement &line)
{
    return mixed(valueHash(static_cast<const StyleElement &>(line)), size_t(line.lineType()));
}

size_t valueHash(const TextPositionStyleElement &position)
{
    return mixed(valueHash(static_cast<const StyleElement &>(position)), size_t(position.textFlow()));
}

// What `read` makes of `plist` over `base`, made once for each dictionary and base value.
template<typename Element, typename Read>
std::shared_ptr<const Element> remembered(const Plist &plist, const Element &base, StyleTypeMask parts, Read read)
{
    // A value that is not a dictionary has no dictionary whose address could serve as the key, so
    // it is read directly.
    if (!currentMemo || !plist.isDictionary())
        return read();
    auto &entries = currentMemo->entries->reads[&plist.toDictionary()];
    for (const auto &entry : entries) {
        // The order matters: the type is checked before the cast, and the parts before the full
        // comparison. A hit returns the same element object, so graphics read from one dictionary
        // end up sharing it.
        if (entry.type == &typeid(Element) && entry.parts == parts
            && *static_cast<const Element *>(entry.base.get()) == base)
            return std::static_pointer_cast<const Element>(entry.element);
    }
    std::shared_ptr<const Element> element = read();
    // Storing `plist` in the entry keeps the dictionary's address from being used by another one;
    // without that, a later dictionary could be answered with this element.
    entries.push_back({plist, &typeid(Element), parts, std::make_shared<Element>(base), element});
    return element;
}

// The dictionary `write` makes of `element`, made once for each element value met at one address.
template<typename Element, typename Write>
Plist rememberedPlist(const Element &element, StyleTypeMask parts, Write write)
{
    // Looks under the element's address first, then among the recent writes by value, and calls
    // `write` only when both fail.
    if (!currentMemo)
        return write();
    StyleCodingMemo::Entries &memo = *currentMemo->entries;
    const auto holds = [&](const StyleCodingMemo::Entries::Written &entry) {
        return entry.type == &typeid(Element) && entry.parts == parts
               && *static_cast<const Element *>(entry.element.get()) == element;
    };
    // An address can hold another element later, so finding a list here proves nothing yet;
    // holds() still compares the value.
    auto &entries = memo.writes[&element];
    for (const auto &entry : entries) {
        if (holds(entry))
            return entry.plist;
    }
    for (const auto &entry : memo.recentWrites) {
        // The null test guards the dereference in holds() for slots not filled yet.
        if (entry.element && holds(entry)) {
            // Also filed under this address, so the next write of the same object is found in the
            // first search even after the ring has moved on.
            entries.push_back(entry);
            return entry.plist;
        }
    }
    Plist plist = write();
    entries.push_back({&typeid(Element), parts, std::make_shared<Element>(element), plist});
    memo.recentWrites[memo.nextRecentWrite] = entries.back();
    // Wraps from slot 7 to slot 0, as (7 + 1) % 8 is 0.
    memo.nextRecentWrite = (memo.nextRecentWrite + 1) % memo.recentWrites.size();
    return plist;
}

} // namespace

StyleCodingMemo::StyleCodingMemo() : entries(std::make_unique<Entries>()) {}
// Defined here because destroying the unique_ptr needs the complete Entries type.
StyleCodingMemo::~StyleCodingMemo() = default;

// Tells about the calling thread only.
bool StyleCodingMemo::isOpen()
{
    return currentMemo != nullptr;
}

// Scopes nest: the memo that was current comes back when this one ends. A null `memo` switches
// memoising off for the length of the scope.
StyleCodingMemo::Scope::Scope(StyleCodingMemo *memo) : m_previous(currentMemo)
{
    currentMemo = memo;
}

// Puts back what the constructor found, so scopes on a thread must end in the reverse order of
// their start, and a memo must outlive the scopes that name it.
StyleCodingMemo::Scope::~Scope()
{
    currentMemo = m_previous;
}

namespace StyleCoding {

// Compares with at most eight recent colours by value. A hit does not move a colour within the
// ring, so even one used often is replaced in its turn and then made again.
Plist toPlist(const VTColor &color)
{
    if (!currentMemo)
        return color.toPlist();
    StyleCodingMemo::Entries &memo = *currentMemo->entries;
    for (const auto &entry : memo.recentColors) {
        if (entry && entry->first == color)
            return entry->second;
    }
    Plist plist = color.toPlist();
    memo.recentColors[memo.nextRecentColor] = std::pair(color, plist);
    memo.nextRecentColor = (memo.nextRecentColor + 1) % memo.recentColors.size();
    return plist;
}

// Fills have no parts, so 0 stands in that place of the key; strokes, shadows and text positions
// do the same.
Plist toPlist(const FillStyleElement &style)
{
    return rememberedPlist(style, 0, [&] { return writeElement(style); });
}

Plist toPlist(const StrokeStyleElement &style)
{
    return rememberedPlist(style, 0, [&] { return writeElement(style); });
}

Plist toPlist(const ShadowStyleElement &style)
{
    return rememberedPlist(style, 0, [&] { return writeElement(style); });
}

// The parts belong to the key: the dictionary for the ends alone must not be returned where the
// whole line style was asked for.
Plist toPlist(const LineStyleElement &style, StyleTypeMask parts)
{
    return rememberedPlist(style, parts, [&] { return writeElement(style, parts); });
}

Plist toPlist(const TextPositionStyleElement &style)
{
    return rememberedPlist(style, 0, [&] { return writeElement(style); });
}

// The base also belongs to the key, by value, since whatever the dictionary lacks comes from it.
std::shared_ptr<const FillStyleElement> fromPlist(const Plist &plist, const FillStyleElement &base)
{
    return remembered(plist, base, 0, [&] { return readElement(plist, base); });
}

std::shared_ptr<const StrokeStyleElement> fromPlist(const Plist &plist, const StrokeStyleElement &base)
{
    return remembered(plist, base, 0, [&] { return readElement(plist, base); });
}

std::shared_ptr<const ShadowStyleElement> fromPlist(const Plist &plist, const ShadowStyleElement &base)
{
    return remembered(plist, base, 0, [&] { return readElement(plist, base); });
}

std::shared_ptr<const LineStyleElement> fromPlist(const Plist &plist, const LineStyleElement &base, StyleTypeMask parts)
{
    return remembered(plist, base, parts, [&] { return readElement(plist, base, parts); });
}

std::shared_ptr<const TextPositionStyleElement> fromPlist(const Plist &plist, const TextPositionStyleElement &base)
{
    return remembered(plist, base, 0, [&] { return readElement(plist, base); });
}

namespace {

// The "Style" entry of `graphic`, or null when every kind it takes shows the default.
Plist stylesOf(const Graphic &graphic)
{
    // Kinds that show the default element are left out: plain graphics stay small, and the
    // reader starts from the defaults.
    auto differs = [](const auto &element, const auto &defaultElement) { return !(*element == *defaultElement); };
    // A line's ends belong to its line style: its stroke shows the default without them.
    const auto stroke = graphic.isConsideredALine() ? graphic.storedStrokeStyle()->styleWithoutLineEnds()
                                                    : graphic.storedStrokeStyle();
    // Collects the kinds that differ from their defaults, then cuts them down to those the graphic
    // takes.
    StyleTypeMask kinds = StyleType::None;
    if (differs(graphic.fillStyle(), FillStyleElement::defaultElement()))
        kinds |= StyleType::Fill;
    if (differs(stroke, StrokeStyleElement::defaultElement()))
        kinds |= StyleType::Stroke;
    if (differs(graphic.shadowStyle(), ShadowStyleElement::defaultElement()))
        kinds |= StyleType::Shadow;
    // A line style is compared as a whole, so a difference in either half sets both bits; the mask
    // below can still remove one of them.
    if (differs(graphic.lineStyle(), LineStyleElement::defaultElement()))
        kinds |= StyleType::LineType | StyleType::LineEnds;
    if (differs(graphic.textPositionStyle(), TextPositionStyleElement::defaultElement()))
        kinds |= StyleType::TextPosition;
    // For a graphic that takes only fill and shadow, a changed fill and a changed stroke leave
    // just the fill.
    kinds &= graphic.acceptedStyleTypes();
    // The null Plist tells encodeStyles to write no "Style" entry at all.
    if (kinds == StyleType::None)
        return {};
    PlistDictionary styles;
    graphic.addStyle(kinds, styles);
    // Neither entry is kept in the document. decodeStyles puts the style type back from the
    // graphic being read.
    styles.remove(key(StyleKeys::GraphicType));
    styles.remove(key(StyleKeys::StyleType));
    return styles;
}

} // namespace

// Adds the "Style" entry to `plist`, or leaves `plist` as it is when stylesOf has nothing to
// write. Both paths give up on a null result in the same way; the memo only saves building it
// again for an equal set.
void encodeStyles(const Graphic &graphic, PlistDictionary &plist)
{
    static const QString styleKey = key(StyleKeys::Style);
    if (!currentMemo) {
        if (Plist styles = stylesOf(graphic); !styles.isNull())
            plist.insert(styleKey, std::move(styles));
        return;
    }
    StyleCodingMemo::Entries::StyleSet set{graphic.fillStyle(),   graphic.storedStrokeStyle(),
                                           graphic.shadowStyle(), graphic.lineStyle(),
                                           graphic.textPositionStyle(), graphic.acceptedStyleTypes(), 0};
    // The accepted kinds start the hash and the five elements follow in a fixed order. This has to
    // be finished before the lookup, which reads the stored hash.
    set.hash = set.accepted;
    for (const size_t elementHash : {valueHash(*set.fill), valueHash(*set.stroke), valueHash(*set.shadow), valueHash(*set.line),
                              valueHash(*set.textPosition)})
        set.hash = mixed(set.hash, elementHash);
    auto &sets = currentMemo->entries->styleSets;
    auto found = sets.find(set);
    // The set is moved into the map only on a miss, and must not be used after that.
    if (found == sets.end())
        found = sets.emplace(std::move(set), stylesOf(graphic)).first;
    if (!found->second.isNull())
        plist.insert(styleKey, found->second);
}

// Applies the stored styles on top of what the graphic already has; without a "Style" dictionary
// the graphic is left untouched.
void decodeStyles(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &)
{
    // A "Style" of the wrong type counts as absent, like any other unreadable value.
    const Plist &value = plist.value(key(StyleKeys::Style));
    if (!value.isDictionary())
        return;
    // A copy, because the next line adds an entry that must not appear in the document's own
    // dictionary.
    PlistDictionary style = value.toDictionary();
    // Taken from the graphic and not from the document, so the kinds named are those this graphic
    // accepts, whatever the dictionary contained.
    style.insert(key(StyleKeys::StyleType), qint64(graphic.acceptedStyleTypes()));
    // Keeps notifications off while the styles are applied. The two calls form a pair, so no
    // return may be put between them.
    graphic.disallowNotifications();
    graphic.applyStyle(style);
    graphic.allowNotifications();
}

} // namespace StyleCoding
