/*
 * Checks that style elements behave as values: a builder answers a new element, leaves its
 * receiver alone and alters one attribute. The first test sends a table of builders through build,
 * which encodes the default element and the answer as property lists, and changedKeys, which
 * reduces the two lists to the keys that differ. The later tests build elements directly and look
 * at equality, ownership of gradient stops, swatch colours, similarity and descriptions. The last
 * test pins the raw numbers and the listing order of the enumerations.
 */
#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a builder did: whether the answer equals the receiver, and both property lists.
struct Outcome
{
    // Both flags start at the failing value, so an Outcome that was never filled in cannot pass
    // the checks of the table test.
    bool equalToReceiver = true;
    bool receiverUnchanged = false;
    PlistDictionary before;
    PlistDictionary after;
};

// Element is named by the caller, while Build is deduced from a lambda that takes the receiver by
// const reference and answers a pointer to the new element. Since the receiver is the default
// element, a builder has to be given a value other than the default, or nothing would seem to
// change.
template<typename Element, typename Build>
Outcome build(Build buildFrom)
{
    const auto receiver = Element::defaultElement();
    // Encoded before the builder runs, so that a builder altering its receiver in place shows up
    // when the receiver is encoded again below.
    const PlistDictionary before = StyleCoding::toPlist(*receiver).toDictionary();
    const auto answer = buildFrom(*receiver);
    Outcome outcome;
    // Dereferenced to compare values. Comparing the pointers would call a new object different
    // even if nothing in it had changed.
    outcome.equalToReceiver = *answer == *receiver;
    outcome.receiverUnchanged = StyleCoding::toPlist(*receiver).toDictionary() == before;
    outcome.before = before;
    outcome.after = StyleCoding::toPlist(*answer).toDictionary();
    return outcome;
}

// Lists the keys that differ, first those changed in the order of after, then those that after
// lacks. For example, {draws: true, blurRadius: 5} against {draws: false, blurRadius: 5} gives
// just draws, and two equal lists give an empty result.
QStringList changedKeys(const PlistDictionary &before, const PlistDictionary &after)
{
    QStringList keys;
    for (const auto &[key, value] : after) {
        if (before.value(key) != value)
            keys << key;
    }
    // The loop above walks after, so it cannot see a key that was dropped. Only keys absent from
    // after are added here, which keeps a key from being listed twice.
    for (const auto &[key, value] : before) {
        if (!after.contains(key))
            keys << key;
    }
    return keys;
}

// Expects the identifier without spaces, as in FilledArrow, not the label "Filled Arrow" that
// descriptions show.
std::shared_ptr<const LineEnd> end(const char *name) { return LineEnd::lineEndWithName(QString::fromLatin1(name)); }

} // namespace

// Demands exactly one changed key per builder. A builder that also touches a second attribute
// gives two keys, and one that ignores its argument gives none; both fail. A new builder is
// covered by adding a row with a value unlike the default and the key its attribute is encoded
// under.
TEST(StyleElement, EachBuilderAnswersANewElementDifferingInOneAttribute)
{
    using Fill = FillStyleElement;
    using Stroke = StrokeStyleElement;
    using Shadow = ShadowStyleElement;
    using Line = LineStyleElement;
    using Text = TextPositionStyleElement;
    // The rows capture this by reference, so it has to stay alive until the loop at the end has
    // run them.
    const VTColor red = VTColor::redColor();
    struct Row
    {
        const char *name;
        // Hides the element type, so that builders of five classes fit in one table. Nothing is
        // built until the loop calls it.
        std::function<Outcome()> run;
        const char *changedKey;
    };
    // The values are chosen against the defaults, such as draws set to false and inherits to true.
    // The default fill is a solid one, so setting its first swatch is expected to change color,
    // while the last swatch has a key of its own.
    const std::vector<Row> rows{
        {"fill draws", [] { return build<Fill>([](const Fill &e) { return e.styleWithDraws(false); }); }, "draws"},
        {"fill color", [&] { return build<Fill>([&](const Fill &e) { return e.styleWithColor(red); }); }, "color"},
        {"fill inherits", [] { return build<Fill>([](const Fill &e) { return e.styleWithInherits(true); }); }, "inheritsStyle"},
        {"fill type", [] { return build<Fill>([](const Fill &e) { return e.styleWithFillType(VTFillType::Marker); }); }, "fillType"},
        {"fill first swatch of a solid is its colour",
         [&] { return build<Fill>([&](const Fill &e) { return e.styleWithFirstSwatchColor(red); }); }, "color"},
        {"fill last swatch", [&] { return build<Fill>([&](const Fill &e) { return e.styleWithLastSwatchColor(red); }); }, "lastSwatchColor"},
        {"fill stops",
         [&] {
             // The whole list of stops is encoded under one key, so replacing it still counts as a
             // single change.
             return build<Fill>([&](const Fill &e) {
                 return e.styleWithGradientColorStops(ColorStopList{ColorStop::create(VTColorStorage(red), 0.5)});
             });
         },
         "gradientColorStops"},
        {"fill angle", [] { return build<Fill>([](const Fill &e) { return e.styleWithGradientAngle(90); }); }, "gradientAngle"},
        {"fill linear", [] { return build<Fill>([](const Fill &e) { return e.styleWithLinearGradientType(false); }); }, "linearGradientType"},
        {"fill center", [] { return build<Fill>([](const Fill &e) { return e.styleWithGradientCenter({0.5, -1}); }); }, "gradientCenter"},
        {"fill stipple density", [] { return build<Fill>([](const Fill &e) { return e.styleWithStippleDensity(0.9); }); }, "stippleDensity"},
        {"fill stipple width", [] { return build<Fill>([](const Fill &e) { return e.styleWithStippleWidth(3); }); }, "stippleWidth"},
        {"fill squiggle spacing", [] { return build<Fill>([](const Fill &e) { return e.styleWithSquiggleSpacing(9); }); }, "squiggleSpacing"},
        {"fill squiggle width", [] { return build<Fill>([](const Fill &e) { return e.styleWithSquiggleWidth(2); }); }, "squiggleWidth"},
        {"fill plastic colour", [&] { return build<Fill>([&](const Fill &e) { return e.styleWithPlasticHighlightColor(red); }); }, "plasticHighlightColor"},
        {"fill plastic curve", [] { return build<Fill>([](const Fill &e) { return e.styleWithPlasticCurve(0.75); }); }, "plasticCurve"},
        {"fill marker overlap", [] { return build<Fill>([](const Fill &e) { return e.styleWithMarkerOverlap(0.1); }); }, "markerOverlap"},
        {"fill cross hatch", [] { return build<Fill>([](const Fill &e) { return e.styleWithCrossHatchSize(4); }); }, "crossHatchSize"},
        {"fill marker width", [] { return build<Fill>([](const Fill &e) { return e.styleWithMarkerWidth(2); }); }, "markerWidth"},
        {"fill blend", [] { return build<Fill>([](const Fill &e) { return e.styleWithBlendMode(VTBlendMode::Multiply); }); }, "blendMode"},
        {"fill filter", [] { return build<Fill>([](const Fill &e) { return e.styleWithFilterMode(VTFillFilterType::Blur); }); }, "filterMode"},
        {"fill blur", [] { return build<Fill>([](const Fill &e) { return e.styleWithBlurRadius(9); }); }, "blurRadius"},
        {"fill pixelate", [] { return build<Fill>([](const Fill &e) { return e.styleWithPixelateWidth(3); }); }, "pixelateWidth"},
        {"fill magnify", [] { return build<Fill>([](const Fill &e) { return e.styleWithMagnificationLevel(1.5); }); }, "magnificationLevel"},
        {"stroke width", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithLineWidth(3); }); }, "lineWidth"},
        {"stroke type", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithStrokeType(VTStrokeType::Outside); }); }, "strokeType"},
        {"stroke gap", [&] { return build<Stroke>([&](const Stroke &e) { return e.styleWithGapColor(red); }); }, "gapColor"},
        {"stroke plastic colour", [&] { return build<Stroke>([&](const Stroke &e) { return e.styleWithPlasticHighlightColor(red); }); }, "plasticHighlightColor"},
        {"stroke plastic curve", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithPlasticCurve(0.2); }); }, "plasticCurve"},
        {"stroke plastic angle", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithPlasticHighlightAngle(10); }); }, "plasticHighlightAngle"},
        {"stroke pattern", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithLinePattern(VTStrokeDashType(24)); }); }, "linePattern"},
        {"stroke join", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithLineJoin(VTLineJoinStyle::Bevel); }); }, "lineJoin"},
        {"stroke cap", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithLineCap(VTLineCapStyle::Round); }); }, "lineCap"},
        {"stroke corner", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithCornerRadius(5); }); }, "cornerRadius"},
        {"stroke thin", [] { return build<Stroke>([](const Stroke &e) { return e.styleWithNeverDrawThinnerThanOnePoint(true); }); }, "neverDrawThinnerThanOnePoint"},
        {"shadow type", [] { return build<Shadow>([](const Shadow &e) { return e.styleWithShadowType(VTShadowType::Inner); }); }, "shadowType"},
        {"shadow fuzziness", [] { return build<Shadow>([](const Shadow &e) { return e.styleWithFuzziness(8); }); }, "fuzziness"},
        {"shadow vector", [] { return build<Shadow>([](const Shadow &e) { return e.styleWithShadowVector(4, -1); }); }, "shadowVector"},
        {"line type", [] { return build<Line>([](const Line &e) { return e.styleWithLineType(VTLineType::Bezier); }); }, "lineType"},
        {"line head", [] { return build<Line>([](const Line &e) { return e.styleWithHeadArrow(end("Diamond")); }); }, "headArrow"},
        {"line tail", [] { return build<Line>([](const Line &e) { return e.styleWithTailArrow(end("Ball")); }); }, "tailArrow"},
        {"line head scale", [] { return build<Line>([](const Line &e) { return e.styleWithHeadScale(2); }); }, "headScale"},
        {"line tail scale", [] { return build<Line>([](const Line &e) { return e.styleWithTailScale(0.5); }); }, "tailScale"},
        {"line linked", [] { return build<Line>([](const Line &e) { return e.styleWithLinkEndScales(false); }); }, "linkEndScales"},
        {"line corner", [] { return build<Line>([](const Line &e) { return e.styleWithCornerRadius(4); }); }, "cornerRadius"},
        {"line hops", [] { return build<Line>([](const Line &e) { return e.styleWithHopType(VTHopType::BridgesUnder); }); }, "hopType"},
        {"line legacy", [] { return build<Line>([](const Line &e) { return e.styleWithLegacyStyle(true); }); }, "legacyStyle"},
        {"text flow", [] { return build<Text>([](const Text &e) { return e.styleWithTextFlow(VTTextFlow::FollowPath); }); }, "textFlow"},
        {"text offset", [] { return build<Text>([](const Text &e) { return e.styleWithDefaultTextOffset({0.1, 0.2}); }); }, "defaultTextOffset"},
        {"text scale", [] { return build<Text>([](const Text &e) { return e.styleWithDefaultTextScale({0.5, 2}); }); }, "defaultTextScale"},
        {"text wrap", [] { return build<Text>([](const Text &e) { return e.styleWithAutoWrap(false); }); }, "autoWrap"},
        {"text placement", [] { return build<Text>([](const Text &e) { return e.styleWithTextPlacement(VTTextVerticalPlacement::Top); }); }, "textPlacement"},
    };
    for (const Row &row : rows) {
        // Puts the row's name into failure messages; without it a failure in the loop would not
        // tell which builder was at fault.
        SCOPED_TRACE(row.name);
        const Outcome outcome = row.run();
        EXPECT_FALSE(outcome.equalToReceiver);
        EXPECT_TRUE(outcome.receiverUnchanged);
        // Compares whole lists, so the number of keys matters as well as the name. This catches a
        // builder that stores its value in a neighbouring attribute, such as a tail scale written
        // to headScale.
        EXPECT_EQ(changedKeys(outcome.before, outcome.after), QStringList{QString::fromLatin1(row.changedKey)});
    }
}

// Reaches one value by two routes and then moves away from it one attribute at a time.
TEST(StyleElement, EqualityIsByValue)
{
    const auto a = StrokeStyleElement::defaultElement()->styleWithLineWidth(2)->styleWithHeadArrow(end("FilledArrow"));
    // The same two settings as above, applied in the other order and to a fresh element instead of
    // the shared default, so neither the order nor the starting object may influence equality.
    const auto b = StrokeStyleElement().styleWithHeadArrow(end("FilledArrow"))->styleWithLineWidth(2);
    // This compares the pointers and proves that a and b are separate objects. Otherwise the value
    // comparison on the next line would hold trivially.
    EXPECT_NE(a, b);
    EXPECT_TRUE(*a == *b);
    // The arrow operators bind before the star, so the element compared is the one the builder
    // answers, not b.
    EXPECT_FALSE(*a == *b->styleWithHeadArrow(end("Arrow")));
    // A null line end means no arrow, and that must count as different from having one.
    EXPECT_FALSE(*a == *a->styleWithHeadArrow(nullptr));
    // Building the same value back gives an element equal to the start.
    EXPECT_TRUE(*a->styleWithLineWidth(5)->styleWithLineWidth(2) == *a);
}

// Stops are mutable objects held by shared pointer, so an element that kept the caller's pointers
// could change after it was built. The test alters stops from both sides, those passed in and
// those handed out, and expects the element to stay as it was.
TEST(StyleElement, GradientStopsAreCopiedAndComparedByValue)
{
    // Kept in a variable so that it can be moved after the fill has been built from it.
    auto stop = ColorStop::create(VTColorStorage(VTColor::redColor()), 0.25);
    const auto fill = FillStyleElement().styleWithFillType(VTFillType::Gradient)->styleWithGradientColorStops(
        std::vector<std::shared_ptr<ColorStop>>{stop});
    // Uses a separately created stop with the same colour and location, so the elements can be
    // equal only if stops are compared by content.
    const auto same = FillStyleElement().styleWithFillType(VTFillType::Gradient)->styleWithGradientColorStops(
        ColorStopList{ColorStop::create(VTColorStorage(VTColor::redColor()), 0.25)});
    EXPECT_TRUE(*fill == *same);

    // Changing the caller's stop in place reaches neither element.
    stop->setLocation(0.75);
    // Asserted rather than expected, because the lines below index the first stop and must not run
    // on an empty list.
    ASSERT_EQ(fill->gradientColorStops().size(), 1u);
    EXPECT_DOUBLE_EQ(fill->gradientColorStops()[0]->location(), 0.25);
    // Nor do changes of the editable copies.
    auto editable = fill->editableGradientColorStops();
    // Only the midpoint is touched. The fill must still report the default one, while a fill built
    // from the edited list must differ, which shows that midpoints take part in equality.
    editable[0]->setMidpoint(0.9);
    EXPECT_DOUBLE_EQ(fill->gradientColorStops()[0]->midpoint(), ColorStop::DefaultMidpoint);
    EXPECT_FALSE(*fill == *fill->styleWithGradientColorStops(editable));
}

// The first and last swatch are views whose storage depends on the fill type: the plain colour for
// a solid fill, a colour of its own for a stipple and the end stops for a gradient.
TEST(StyleElement, SwatchColoursFollowTheFillType)
{
    const VTColor red = VTColor::redColor();
    const VTColor blue = VTColor::blueColor();
    // No type is set, so this relies on a new fill being solid, where the first swatch and color
    // are the same thing.
    const auto solid = FillStyleElement().styleWithFirstSwatchColor(red);
    EXPECT_EQ(solid->color(), red);

    // The type has to be set before the swatch, because the builder decides by the current type
    // where the colour goes. In the opposite order red would land in color.
    const auto stipple = FillStyleElement().styleWithFillType(VTFillType::Stipple)->styleWithFirstSwatchColor(red);
    EXPECT_EQ(stipple->firstSwatchColor(), red);
    EXPECT_EQ(stipple->color(), VTColor::whiteColor()); // the solid colour is kept for later

    // Both stops start out blue, so red and green can be read back only if the two swatch builders
    // really replaced the colours of the first and last stop.
    const auto gradient = FillStyleElement()
                              .styleWithFillType(VTFillType::Gradient)
                              ->styleWithGradientColorStops(ColorStopList{ColorStop::create(VTColorStorage(blue), 0),
                                                                          ColorStop::create(VTColorStorage(blue), 1)})
                              ->styleWithFirstSwatchColor(red)
                              ->styleWithLastSwatchColor(VTColor::greenColor());
    EXPECT_EQ(gradient->firstSwatchColor(), red);
    EXPECT_EQ(gradient->lastSwatchColor(), VTColor::greenColor());
    EXPECT_EQ(gradient->gradientColorStops()[0]->color(), red);
}

// Similarity is looser than equality: it allows small colour differences and by default skips
// settings that the current type does not display. Where a pair is similar but should not be
// equal, both relations are checked.
TEST(StyleElement, SimilarityIgnoresWhatTheTypeDoesNotShow)
{
    const auto solid = FillStyleElement().styleWithColor(VTColor::srgb(0.5, 0.2, 0.2));
    // The red component is off by 0.001, which is close enough for similarity but not for
    // equality.
    const auto nearColour = solid->styleWithColor(VTColor::srgb(0.501, 0.2, 0.2));
    const auto otherAngle = solid->styleWithGradientAngle(45);
    EXPECT_TRUE(solid->isSimilarToStyleElement(*nearColour));
    EXPECT_FALSE(*solid == *nearColour);
    EXPECT_TRUE(solid->isSimilarToStyleElement(*otherAngle));
    // With false as the second argument hidden settings count too, so the gradient angle now
    // separates two solid fills that looked alike a line earlier.
    EXPECT_FALSE(solid->isSimilarToStyleElement(*otherAngle, false));
    EXPECT_FALSE(solid->isSimilarToStyleElement(*solid->styleWithColor(VTColor::blueColor())));

    // Once a fill does not draw, its colour is hidden as well, so it matches another undrawn fill
    // of any colour. It still differs from a drawn fill of its own colour.
    const auto off = solid->styleWithDraws(false);
    EXPECT_TRUE(off->isSimilarToStyleElement(*FillStyleElement().styleWithDraws(false)->styleWithColor(VTColor::blueColor())));
    EXPECT_FALSE(off->isSimilarToStyleElement(*solid));

    // A new shadow does not draw, so turning drawing on is a visible difference, while a change of
    // fuzziness on an undrawn shadow is not.
    const auto shadow = ShadowStyleElement().styleWithDraws(true);
    EXPECT_FALSE(shadow->isSimilarToStyleElement(ShadowStyleElement()));
    EXPECT_TRUE(ShadowStyleElement().isSimilarToStyleElement(*ShadowStyleElement().styleWithFuzziness(10)));

    const auto line = LineStyleElement().styleWithHeadArrow(end("Arrow"));
    EXPECT_FALSE(line->isSimilarToStyleElement(LineStyleElement()));
    EXPECT_TRUE(line->isSimilarToStyleElement(*line->styleWithCornerRadius(8))); // corners show on orthogonal lines only
}

// The expected strings also fix the defaults that show in them: a new stroke is a black single
// line, a new shadow is off and a new line is straight without ends.
TEST(StyleElement, DescriptionsNameTheVisibleSettings)
{
    EXPECT_EQ(FillStyleElement().styleWithColor(VTColor::redColor())->shortHumanReadableDescription(),
              QStringLiteral("Solid #FF0000"));
    // With drawing off, the description drops the type and colour entirely.
    EXPECT_EQ(FillStyleElement().styleWithDraws(false)->shortHumanReadableDescription(), QStringLiteral("No Fill"));
    EXPECT_EQ(StrokeStyleElement().styleWithLineWidth(1.5)->shortHumanReadableDescription(),
              QStringLiteral("1.5 pt Single #000000"));
    EXPECT_EQ(ShadowStyleElement().shortHumanReadableDescription(), QStringLiteral("No Shadow"));
    // The ends are read from tail to head. Only the head is set, so the tail gives "None", and the
    // name FilledArrow is shown as two words.
    EXPECT_EQ(LineStyleElement().styleWithHeadArrow(end("FilledArrow"))->shortHumanReadableDescription(),
              QStringLiteral("Straight, None to Filled Arrow"));
}

// Changing an expected number here means that data already stored would be read as something else.
// New cases need unused numbers, and the listing order can be chosen freely from the numbers.
TEST(StyleElement, StoredNumbersOfTheEnumerationsAreFixed)
{
    // Files and style property lists hold these numbers.
    EXPECT_EQ(StyleType::Fill | StyleType::Stroke | StyleType::Shadow | StyleType::Font | StyleType::Image
                  | StyleType::Shape | StyleType::LineType | StyleType::LineEnds | StyleType::TextPosition,
              StyleTypeMask(0x1FF));
    // The nine kinds joined above fill the low nine bits, 0x1FF or 511, and this one is the
    // highest of them, 1 << 8.
    EXPECT_EQ(StyleType::TextPosition, 256u);
    // Covers 24 bits, more than the nine named kinds use, so it must not be taken for the exact
    // union of those kinds.
    EXPECT_EQ(StyleType::All, 0xFFFFFFu);
    // Works on any range of enumeration cases and keeps its order, so the comparisons below check
    // the sequence as well as the numbers.
    auto raws = [](const auto &cases) {
        std::vector<int> values;
        for (auto value : cases)
            values.push_back(int(value));
        return values;
    };
    EXPECT_EQ(raws(allCases<VTFillType>()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(raws(allCases<VTStrokeType>()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // A selection of the stroke types in an order of its own, not sorted by number.
    EXPECT_EQ(raws(positionTypes()), (std::vector<int>{5, 1, 6}));
    EXPECT_EQ(raws(allCases<VTShadowType>()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(raws(allCases<VTLineType>()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(raws(hopOvers()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(raws(hopUnders()), (std::vector<int>{101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(raws(allCases<VTHopType>()).front(), 100); // the hop menu starts with "never"
    // Listing order and stored number differ here: the first case listed has number 1, and 4 comes
    // before 3.
    EXPECT_EQ(raws(allCases<VTTextFlow>()), (std::vector<int>{1, 0, 2, 4, 3}));
    EXPECT_EQ(enumFromRaw<VTHopType>(105), VTHopType::TwoUnder);
    // Overs end at 4 and the next number in use is 100, so 5 falls into the gap. The conversion
    // must come back empty instead of casting the number blindly.
    EXPECT_FALSE(enumFromRaw<VTHopType>(5));
    EXPECT_FALSE(enumFromRaw<VTStrokeDashType>(25));
    // Goes through the full list of hop types, so a case added without a label fails here, with
    // its number in the message.
    for (VTHopType hop : allCases<VTHopType>())
        EXPECT_FALSE(label(hop).isEmpty()) << int(hop);
}
