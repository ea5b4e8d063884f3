/*
 * Checks that style elements survive being written to property lists and read back, and that bad
 * input falls back to a base element instead of failing. Reading takes a list and a base: good
 * values replace the base's, while missing, wrongly typed or out-of-range ones leave it alone. A
 * table with one entry per element kind drives the general tests, and separate tests cover colour
 * spaces, gradient stops, the parts of a line style and the memo used while saving.
 */
#include "support/PlistPrinting.h"

#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

std::shared_ptr<const LineEnd> end(const char *name) { return LineEnd::lineEndWithName(QString::fromLatin1(name)); }

// An element of every kind with every attribute away from its default.
std::shared_ptr<const FillStyleElement> unusualFill()
{
    // Used for the fill and again for the second gradient stop, so a colour outside RGB, with its
    // own alpha, passes through both places.
    const VTColor cmyk = VTColor::cmyk(0.1, 0.2, 0.3, 0.4, 0.5);
    // Each call returns a new element with one value changed, so the calls chain from a temporary.
    // An attribute left at its default would pass the round trip even if coding dropped it,
    // because reading starts from the default element.
    return FillStyleElement()
        .styleWithFillType(VTFillType::Gradient)
        ->styleWithColor(cmyk)
        ->styleWithInherits(true)
        ->styleWithStoredSwatchColors(VTColor::gray(0.3), *VTColor::pattern(4, VTColor::redColor(), VTColor::blueColor()))
        ->styleWithGradientColorStops(ColorStopList{ColorStop::create(VTColorStorage(VTColor::redColor()), 0.1, 0.3),
                                                    ColorStop::create(VTColorStorage(cmyk), 0.9)})
        ->styleWithGradientAngle(33.5)
        ->styleWithLinearGradientType(false)
        ->styleWithGradientCenter({-0.25, 0.75})
        ->styleWithStippleDensity(0.8)
        ->styleWithStippleWidth(2)
        ->styleWithSquiggleSpacing(7)
        ->styleWithSquiggleWidth(3)
        ->styleWithPlasticHighlightColor(VTColor::yellowColor())
        ->styleWithPlasticCurve(0.2)
        ->styleWithMarkerOverlap(0.6)
        ->styleWithCrossHatchSize(5)
        ->styleWithMarkerWidth(4)
        ->styleWithBlendMode(VTBlendMode::Screen)
        ->styleWithFilterMode(VTFillFilterType::Pixelate)
        ->styleWithBlurRadius(7)
        ->styleWithPixelateWidth(5)
        ->styleWithMagnificationLevel(3.5);
}

std::shared_ptr<const StrokeStyleElement> unusualStroke()
{
    // Head and tail get different arrows and different scales, so mixing up the two ends would
    // show. The same holds for the line style further down.
    return StrokeStyleElement()
        .styleWithDraws(false)
        ->styleWithColor(VTColor::srgb(0.2, 0.4, 0.6, 0.8))
        ->styleWithLineWidth(2.5)
        ->styleWithStrokeType(VTStrokeType::Double)
        ->styleWithGapColor(VTColor::greenColor())
        ->styleWithPlasticHighlightColor(VTColor::redColor())
        ->styleWithPlasticCurve(0.9)
        ->styleWithPlasticHighlightAngle(120)
        ->styleWithLinePattern(VTStrokeDashType(17))
        ->styleWithLineJoin(VTLineJoinStyle::Round)
        ->styleWithLineCap(VTLineCapStyle::Square)
        ->styleWithCornerRadius(3)
        ->styleWithNeverDrawThinnerThanOnePoint(true)
        ->styleWithHeadArrow(end("UMLInheritance"))
        ->styleWithTailArrow(end("CrowsFeet"))
        ->styleWithHeadScale(1.5)
        ->styleWithTailScale(0.75);
}

std::shared_ptr<const ShadowStyleElement> unusualShadow()
{
    // A catalog colour, a kind that the fill and the stroke above do not use.
    return ShadowStyleElement()
        .styleWithDraws(true)
        ->styleWithShadowType(VTShadowType::LowerLayers)
        ->styleWithFuzziness(6)
        ->styleWithShadowVector(-3, 4.5)
        ->styleWithColor(VTColor::catalog(QStringLiteral("Crayons"), QStringLiteral("Tangerine"), VTColor::orangeColor()));
}

std::shared_ptr<const LineStyleElement> unusualLine()
{
    return LineStyleElement()
        .styleWithLineType(VTLineType::Orthogonal)
        ->styleWithHeadArrow(end("FilledArrow"))
        ->styleWithTailArrow(end("BarBall"))
        ->styleWithHeadScale(2)
        ->styleWithTailScale(3)
        ->styleWithLinkEndScales(false)
        ->styleWithCornerRadius(6)
        ->styleWithHopType(VTHopType::ThreeUnder)
        ->styleWithLegacyStyle(true);
}

std::shared_ptr<const TextPositionStyleElement> unusualTextPosition()
{
    // The x and y parts differ in both the offset and the scale, so swapping them would make the
    // comparison fail.
    return TextPositionStyleElement()
        .styleWithTextFlow(VTTextFlow::FillShape)
        ->styleWithDefaultTextOffset({0.1, -0.2})
        ->styleWithDefaultTextScale({0.8, 1.25})
        ->styleWithAutoWrap(false);
}

// One element kind seen through its property list, for the tables below.
struct Kind
{
    const char *name;
    Plist unusual;                                // toPlist of the unusual element
    Plist defaults;                               // toPlist of the default element
    std::function<Plist(const Plist &)> readBack; // toPlist(fromPlist(plist, default))
    std::function<bool(const Plist &)> readsUnusual; // fromPlist(plist, default) == unusual
};

// Hides the element type behind functions on property lists, so different kinds fit in one table.
// Both functions read with the default element as base, so a value that is not read shows up as
// the default. The second one captures the shared pointer by value, which keeps the unusual
// element alive for as long as the Kind exists.
template<typename Element>
Kind kind(const char *name, const std::shared_ptr<const Element> &unusual)
{
    return {name, StyleCoding::toPlist(*unusual), StyleCoding::toPlist(*Element::defaultElement()),
            [](const Plist &plist) { return StyleCoding::toPlist(*StyleCoding::fromPlist(plist, *Element::defaultElement())); },
            [unusual](const Plist &plist) { return *StyleCoding::fromPlist(plist, *Element::defaultElement()) == *unusual; }};
}

// An element kind has to be listed here to be covered by the table-driven tests. The list is built
// afresh on each call, so tests share no state through it.
std::vector<Kind> kinds()
{
    return {kind("fill", unusualFill()), kind("stroke", unusualStroke()), kind("shadow", unusualShadow()),
            kind("line", unusualLine()), kind("text position", unusualTextPosition())};
}

// A value of another type than `value`.
Plist wrongTyped(const Plist &value)
{
    // A string becomes a number, a dictionary becomes an array, and anything else, including
    // numbers, booleans and arrays, becomes a string. For example, a line width of 2.5 turns into
    // "bogus", and an arrow name turns into 17.
    switch (value.type()) {
    case Plist::Type::String:
        return 17;
    case Plist::Type::Dictionary:
        return PlistArray{Plist(1), Plist(2)};
    default:
        return QStringLiteral("bogus");
    }
}

} // namespace

TEST(StyleCoding, EveryElementRoundTrips)
{
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.name);
        // This compares elements and the next check compares lists, so a loss that one comparison
        // misses can still show in the other.
        EXPECT_TRUE(kind.readsUnusual(kind.unusual));
        EXPECT_EQ(kind.readBack(kind.unusual), kind.unusual);
        // Through the XML form as well, as files store it.
        const QByteArray xml = PlistIO::write(kind.unusual, PlistIO::Format::XML);
        // Filled by the XML reader and printed only when the check fails, to tell a parsing
        // problem from a coding one.
        Error error;
        EXPECT_TRUE(kind.readsUnusual(PlistIO::read(xml, &error))) << error.toString().toStdString();
        // Default values must come back unchanged too, not be altered by the range checks on
        // reading.
        EXPECT_EQ(kind.readBack(kind.defaults), kind.defaults);
    }
}

TEST(StyleCoding, WrongTypedValuesReadAsTheBase)
{
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.name);
        // Collects one wrong value per key during the loop and is read once after it, when no
        // usable value is left.
        PlistDictionary allWrong;
        for (const auto &[key, value] : kind.unusual.toDictionary()) {
            SCOPED_TRACE(key.toStdString());
            allWrong.insert(key, wrongTyped(value));
            // One wrong value: that attribute keeps the base's value, the others are read.
            PlistDictionary oneWrong = kind.unusual.toDictionary();
            oneWrong.insert(key, wrongTyped(value));
            const PlistDictionary read = kind.readBack(oneWrong).toDictionary();
            for (const auto &[otherKey, otherValue] : read) {
                // Take the stroke with a wrong lineWidth: the width must be the default's, while
                // strokeType and the other keys must still carry the unusual values. A reader that
                // gave up at the first bad value would fail here.
                const Plist &expected = otherKey == key ? kind.defaults[otherKey] : kind.unusual[otherKey];
                EXPECT_EQ(otherValue, expected) << otherKey.toStdString();
            }
        }
        EXPECT_EQ(kind.readBack(allWrong), kind.defaults);
        // Input that is no dictionary at all counts as having no attributes, so the base comes
        // back whole.
        EXPECT_EQ(kind.readBack(Plist::null()), kind.defaults);
        EXPECT_EQ(kind.readBack(QStringLiteral("not a dictionary")), kind.defaults);
    }
}

TEST(StyleCoding, OutOfRangeValuesReadAsTheBase)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row
    {
        const char *name;
        const char *key;
        Plist value;
    };
    // Most of these values have a usable type and are refused for their range or because they name
    // nothing known. Pattern 25 is refused, for instance, while the 17 used in the unusual stroke
    // is accepted.
    const std::vector<Row> strokeRows{
        {"negative width", "lineWidth", -1.0},       {"width not a number", "lineWidth", nan},
        {"infinite width", "lineWidth", infinity},   {"unknown stroke type", "strokeType", 7},
        {"unknown pattern", "linePattern", 25},      {"negative pattern", "linePattern", -1},
        {"unknown join", "lineJoin", 3},             {"negative head scale", "headScale", -2.0},
        {"unknown line end", "headArrow", "NoSuchEnd"},
    };
    for (const Row &row : strokeRows) {
        SCOPED_TRACE(row.name);
        PlistDictionary plist = StyleCoding::toPlist(StrokeStyleElement()).toDictionary();
        // Overwrites the default's own value, so equality with the default shows that the bad one
        // was dropped. The key must match the written one exactly: a misspelt key would leave the
        // real value in place and the row would test nothing.
        plist.insert(QString::fromLatin1(row.key), row.value);
        EXPECT_TRUE(*StyleCoding::fromPlist(plist, StrokeStyleElement()) == StrokeStyleElement());
    }
    // The blur radius is 2 to the power of 40, which does not fit in 32 bits and must be refused,
    // not cut down to size. A centre has to be exactly two numbers, so a third number or a string
    // rejects the pair as a whole.
    const std::vector<Row> otherRows{
        {"unknown fill type", "fillType", 10}, {"unknown blend mode", "blendMode", 28},
        {"huge blur", "blurRadius", qint64(1) << 40}, {"curve above one", "plasticCurve", 1.5},
        {"centre with three numbers", "gradientCenter", PlistArray{Plist(1.0), Plist(2.0), Plist(3.0)}},
        {"centre with a string", "gradientCenter", PlistArray{Plist(1.0), Plist("x")}},
    };
    for (const Row &row : otherRows) {
        SCOPED_TRACE(row.name);
        PlistDictionary plist = StyleCoding::toPlist(FillStyleElement()).toDictionary();
        plist.insert(QString::fromLatin1(row.key), row.value);
        EXPECT_TRUE(*StyleCoding::fromPlist(plist, FillStyleElement()) == FillStyleElement());
    }
    PlistDictionary hops = StyleCoding::toPlist(LineStyleElement()).toDictionary();
    // The value 5 is refused although the larger 102 is accepted below, so an upper limit alone
    // could not tell valid hop types from invalid ones.
    hops.insert(QStringLiteral("hopType"), 5);
    EXPECT_EQ(StyleCoding::fromPlist(hops, LineStyleElement())->hopType(), VTHopType::None);
    hops.insert(QStringLiteral("hopType"), 102);
    EXPECT_EQ(StyleCoding::fromPlist(hops, LineStyleElement())->hopType(), VTHopType::BridgesUnder);
}

TEST(StyleCoding, GradientStopsAreCappedAndBadStopsSkipped)
{
    PlistArray stops;
    // The two unusable entries come first, so they would take up places if they counted toward the
    // limit.
    stops.push_back(QStringLiteral("not a stop"));
    stops.push_back(PlistDictionary{{QStringLiteral("location"), 0.5}}); // no colour
    const Plist good = StyleCoding::toPlist(*ColorStop::create(VTColorStorage(VTColor::redColor()), 0.5));
    for (int i = 0; i < 10000; ++i)
        stops.push_back(good);
    PlistDictionary plist = StyleCoding::toPlist(FillStyleElement()).toDictionary();
    plist.insert(QStringLiteral("gradientColorStops"), stops);
    const auto fill = StyleCoding::fromPlist(plist, FillStyleElement());
    // Of 10002 entries, the two bad ones are skipped and the good ones are taken up to the
    // maximum. If the limit were applied to the raw entries, the result would be two stops short.
    ASSERT_EQ(int(fill->gradientColorStops().size()), StyleCoding::MaximumColorStops);
    // The first stop is a good one, so a skipped entry leaves no placeholder behind.
    EXPECT_EQ(fill->gradientColorStops()[0]->color(), VTColor::redColor());

    // A stop with an out-of-range location keeps its colour and reads the default place.
    PlistDictionary stray = good.toDictionary();
    // Unlike a stop without a colour, one with a bad location is kept: 7 is replaced by 0, not
    // clamped to 1.
    stray.insert(QStringLiteral("location"), 7.0);
    const auto stop = StyleCoding::colorStopFromPlist(stray);
    ASSERT_TRUE(stop);
    EXPECT_DOUBLE_EQ(stop->location(), 0.0);
}

TEST(StyleCoding, ColoursKeepTheirSpace)
{
    const std::vector<std::pair<const char *, VTColor>> rows{
        {"srgb", VTColor::srgb(0.1, 0.2, 0.3, 0.4)},
        {"cmyk", VTColor::cmyk(0.1, 0.2, 0.3, 0.4)},
        {"gray", VTColor::gray(0.6, 0.5)},
        {"pattern", *VTColor::pattern(23, VTColor::redColor(), VTColor::whiteColor())},
        {"catalog", VTColor::catalog(QStringLiteral("Web"), QStringLiteral("Teal"), VTColor::cyanColor())},
    };
    for (const auto &[name, color] : rows) {
        SCOPED_TRACE(name);
        const std::optional<VTColor> back = StyleCoding::colorFromPlist(StyleCoding::toPlist(color));
        // The optional must hold a colour before it is dereferenced. A failure here ends the whole
        // test, so the remaining rows are not tried.
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, color);
    }
    // Unreadable colours give no value rather than some default colour, so the caller can tell
    // them apart from a colour that was read.
    EXPECT_FALSE(StyleCoding::colorFromPlist(QStringLiteral("#FF0000")));
    EXPECT_FALSE(StyleCoding::colorFromPlist(PlistDictionary{{QStringLiteral("space"), QStringLiteral("lab")}}));
}

TEST(StyleCoding, LinePartsAreWrittenAndReadSeparately)
{
    const auto line = unusualLine();
    // Asking for one part of the line style writes that part's keys only, so the arrows are absent
    // from the list.
    const PlistDictionary typeOnly = StyleCoding::toPlist(*line, StyleType::LineType).toDictionary();
    EXPECT_TRUE(typeOnly.contains(QStringLiteral("lineType")));
    EXPECT_FALSE(typeOnly.contains(QStringLiteral("headArrow")));

    // Reading only the ends from a full list keeps the base's routing.
    const auto endsRead = StyleCoding::fromPlist(StyleCoding::toPlist(*line), LineStyleElement(), StyleType::LineEnds);
    // The list says Orthogonal, but routing was not asked for, so the Straight of the base
    // remains.
    EXPECT_EQ(endsRead->lineType(), VTLineType::Straight);
    ASSERT_TRUE(endsRead->headArrow());
    EXPECT_EQ(endsRead->headArrow()->lineEndName(), QStringLiteral("FilledArrow"));
    EXPECT_DOUBLE_EQ(endsRead->tailScale(), 3.0);

    // An empty name clears an end the base has.
    PlistDictionary cleared = StyleCoding::toPlist(*line).toDictionary();
    // The base of this read is the line itself, which has a head arrow. A missing arrow in the
    // result can therefore only come from clearing it, not from falling back to the base.
    cleared.insert(QStringLiteral("headArrow"), QString());
    EXPECT_FALSE(StyleCoding::fromPlist(cleared, *line)->headArrow());
}

// A save writes each graphic's elements within one memo. Graphics made one by one hold equal
// elements at addresses of their own, and unequal ones in turn: each element must come out as
// it would on its own, whatever was written before it.
TEST(StyleCoding, AMemoWritesEveryElementAsItWouldAlone)
{
    // Twelve line looks (more than the memo keeps at hand), each made afresh every time.
    const auto lineLook = [](int look) {
        // The remainder picks the arrow and the whole-number quotient picks the scale, so no two
        // looks are equal. Look 7 has CrowsFeet at scale 2 and look 3 has CrowsFeet at scale 1;
        // both are Orthogonal, so their line type parts are alike while their full lists differ.
        static const char *const ends[] = {"FilledArrow", "Arrow", "BarBall", "CrowsFeet"};
        return LineStyleElement()
            .styleWithHeadArrow(end(ends[look % 4]))
            ->styleWithHeadScale(1 + look / 4)
            ->styleWithLineType(look % 2 ? VTLineType::Orthogonal : VTLineType::Straight);
    };
    // Dividing by 12.0 keeps the fraction. With whole numbers each look would come out as gray 0
    // and the fills could not be told apart.
    const auto fillLook = [](int look) { return FillStyleElement().styleWithColor(VTColor::gray(look / 12.0)); };
    // The expected lists, written before the memo is in force. Each look takes three places in a
    // row: full line, line type only, fill. Look 4 is therefore at 12, 13 and 14.
    std::vector<Plist> alone;
    for (int look = 0; look < 12; ++look) {
        alone.push_back(StyleCoding::toPlist(*lineLook(look)));
        alone.push_back(StyleCoding::toPlist(*lineLook(look), StyleType::LineType));
        alone.push_back(StyleCoding::toPlist(*fillLook(look)));
    }

    StyleCodingMemo memo;
    // The memo is in force from here until the scope ends with the test; the toPlist calls below
    // are not passed it. Opening the scope earlier would let the memo take part in making the
    // expected lists.
    const StyleCodingMemo::Scope scope(&memo);
    std::vector<std::shared_ptr<const void>> held; // keeps each element's address its own
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 12; ++step) {
            // Rounds 0 and 2 go 0, 5, 10, 3, 8 and so on, reaching all twelve looks because 5 and
            // 12 share no factor. Round 1 runs from 11 down to 0, so looks return after different
            // gaps.
            const int look = round == 1 ? 11 - step : (step * 5) % 12;
            SCOPED_TRACE(testing::Message() << "round " << round << ", look " << look);
            const auto line = lineLook(look);
            const auto fill = fillLook(look);
            // Without these references an element would be freed after its step, and a later one
            // with another look could get the same address.
            held.push_back(line);
            held.push_back(fill);
            EXPECT_EQ(StyleCoding::toPlist(*line), alone[size_t(look) * 3]);
            // This is the same element at the same address as in the line before, so the memo must
            // keep a partial list apart from the full one.
            EXPECT_EQ(StyleCoding::toPlist(*line, StyleType::LineType), alone[size_t(look) * 3 + 1]);
            EXPECT_EQ(StyleCoding::toPlist(*fill), alone[size_t(look) * 3 + 2]);
        }
    }
}
