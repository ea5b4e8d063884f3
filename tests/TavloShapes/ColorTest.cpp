/*
 * Pins down how colours convert, compare, blend and are stored, and how gradient stops built on
 * them report changes. Colours are values that keep the space they were made in, and conversions
 * give new ones; a ColorStop is a shared object with observers. Both have a stored form. For
 * colours it exists as a variant map and as a property list, which must agree:
 * expectSameStoredForm compares what is written, and plistOf sends the same damaged maps through
 * both readers. Many tests run a table of cases and name the row in the failure message.
 */
#include <TavloShapes/Color/ColorStop.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Color/VTColorLabCache.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QLocale>
#include <QtGui/QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Space = VTColor::Space;

// Alpha is not among the components, so tests check it separately. The count is asserted before
// the loop because the expected list is indexed by it.
void expectComponents(const VTColor &color, std::vector<double> expected, double tolerance = 1e-9)
{
    ASSERT_EQ(color.numberOfComponents(), int(expected.size())) << color.description().toStdString();
    for (int i = 0; i < color.numberOfComponents(); ++i)
        EXPECT_NEAR(color.component(i), expected[size_t(i)], tolerance) << "component " << i;
}

// The result is used without a check, so the index must be one that pattern() accepts: 0 and 24
// give nothing, 23 still works.
VTColor redPattern(int index = 5)
{
    return *VTColor::pattern(index, VTColor::redColor(), VTColor::whiteColor());
}

TEST(Color, ConvertsBetweenSRGBAndGenericCMYK)
{
    struct Case
    {
        const char *name;
        VTColor rgb;
        std::vector<double> cmyk;
    };
    // Black is what the strongest channel lacks to 1, and the other inks are measured against that
    // channel. Dark orange has a maximum of 0.5, so black is 0.5, cyan (0.5 - 0.5) / 0.5 = 0,
    // magenta (0.5 - 0.25) / 0.5 = 0.5 and yellow 1. For pure black the maximum is 0, and the inks
    // have to come out as 0 rather than as a division by zero.
    const std::vector<Case> cases = {
        {"red", VTColor::srgb(1, 0, 0), {0, 1, 1, 0}},
        {"white", VTColor::srgb(1, 1, 1), {0, 0, 0, 0}},
        {"black", VTColor::srgb(0, 0, 0), {0, 0, 0, 1}},
        {"mid grey", VTColor::gray(0.5), {0, 0, 0, 0.5}},
        {"dark orange", VTColor::srgb(0.5, 0.25, 0), {0, 0.5, 1, 0.5}},
        {"steel blue", VTColor::srgb(0.2745, 0.5098, 0.7059), {0.611, 0.2778, 0, 0.2941}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VTColor cmyk = c.rgb.colorUsingCMYK();
        EXPECT_EQ(cmyk.space(), Space::CMYK);
        // The expected inks are typed with at most four decimals, hence the wide tolerance. The
        // way back is held to 1e-9, since it is compared with the original colour.
        expectComponents(cmyk, c.cmyk, 1e-3);
        // and back again
        const VTColor back = cmyk.colorUsingSRGB();
        EXPECT_NEAR(back.redComponent(), c.rgb.redComponent(), 1e-9);
        EXPECT_NEAR(back.greenComponent(), c.rgb.greenComponent(), 1e-9);
        EXPECT_NEAR(back.blueComponent(), c.rgb.blueComponent(), 1e-9);
    }
    const VTColor cmyk = VTColor::cmyk(0.2, 0.4, 0.6, 0.1, 0.5);
    // Each channel is (1 - ink) * (1 - black): 0.8 * 0.9 = 0.72, 0.6 * 0.9 = 0.54 and 0.4 * 0.9 =
    // 0.36. Alpha passes through unchanged.
    expectComponents(cmyk.colorUsingSRGB(), {0.72, 0.54, 0.36});
    EXPECT_DOUBLE_EQ(cmyk.colorUsingSRGB().alphaComponent(), 0.5);
}

TEST(Color, KeepsItsOwnSpace)
{
    const VTColor cmyk = VTColor::cmyk(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(cmyk.space(), Space::CMYK);
    expectComponents(cmyk, {0.1, 0.2, 0.3, 0.4});
    // A new alpha must not push the colour through sRGB on the way.
    EXPECT_EQ(cmyk.colorWithAlphaComponent(0.3).space(), Space::CMYK);
    EXPECT_EQ(cmyk.toQColor().spec(), QColor::Cmyk);
    const std::optional<VTColor> fromQt = VTColor::fromQColor(cmyk.toQColor());
    ASSERT_TRUE(fromQt);
    EXPECT_EQ(fromQt->space(), Space::CMYK);
    expectComponents(*fromQt, {0.1, 0.2, 0.3, 0.4}, 1e-4); // QColor keeps 16 bits a channel

    EXPECT_EQ(VTColor::gray(0.25).colorWithAlphaComponent(0.5).space(), Space::Gray);
    // A default QColor is invalid and has no colour to take over, so the result is empty rather
    // than black.
    EXPECT_FALSE(VTColor::fromQColor(QColor()));
    // HSV has no space of its own in VTColor, so such a colour arrives as sRGB.
    const std::optional<VTColor> hsv = VTColor::fromQColor(QColor::fromHsvF(0, 1, 1));
    ASSERT_TRUE(hsv);
    EXPECT_EQ(hsv->space(), Space::SRGB);
    expectComponents(*hsv, {1, 0, 0}, 1e-6);
    const QColor qt = VTColor::srgb(0.2, 0.4, 0.6, 0.8).toQColor();
    // In 16 bits 0.2 is exactly 13107 of 65535 and 0.8 is 52428, so this can be stricter than the
    // CMYK check, where 0.1 falls between two steps.
    EXPECT_NEAR(qt.redF(), 0.2, 1e-6);
    EXPECT_NEAR(qt.alphaF(), 0.8, 1e-6);
}

TEST(Color, ClampsComponentsAndEqualsByValue)
{
    // Values beyond the range go to the nearer end, and NaN becomes 0, so a colour never holds a
    // component that is unequal to itself.
    expectComponents(VTColor::srgb(1.5, -2, qQNaN()), {1, 0, 0});
    EXPECT_DOUBLE_EQ(VTColor::gray(0.5, 7).alphaComponent(), 1);
    EXPECT_EQ(VTColor::srgb(0.1, 0.2, 0.3), VTColor::srgb(0.1, 0.2, 0.3));
    // Equality includes the space, even when the numbers are identical. Comparing by look is the
    // task of isSimilarToColor.
    EXPECT_NE(VTColor::srgb(0.1, 0.2, 0.3), VTColor::deviceRGB(0.1, 0.2, 0.3));
    EXPECT_NE(VTColor::gray(0), VTColor::srgb(0, 0, 0)) << "same look, different space";
    EXPECT_NE(redPattern(5), redPattern(6));
    EXPECT_EQ(VTColor::clearColor().alphaComponent(), 0);
    EXPECT_DOUBLE_EQ(VTColor::srgb(0.1, 0.2, 0.3).colorWithAlphaComponent(-1).alphaComponent(), 0);
}

TEST(Color, GreyKeepsTheLuminance)
{
    // The luminance is taken in linear light and then encoded again: full red contributes 0.2126,
    // which the sRGB curve turns into about 0.498. A plain weighted sum of the encoded channels
    // would give 0.21.
    EXPECT_NEAR(VTColor::srgb(1, 0, 0).whiteComponent(), 0.4985, 1e-3);
    // Equal channels have to come back as the same grey, so the weights add up to 1.
    EXPECT_NEAR(VTColor::srgb(0.5, 0.5, 0.5).whiteComponent(), 0.5, 1e-9);
    EXPECT_EQ(VTColor::redColor().colorUsingGray().space(), Space::Gray);
    expectComponents(VTColor::gray(0.3).colorUsingSRGB(), {0.3, 0.3, 0.3});
}

TEST(Color, HueSaturationBrightness)
{
    struct Case
    {
        const char *name;
        double h, s, b;
        std::vector<double> rgb;
    };
    // In the dark pastel row the strongest channel is the brightness 0.5 and the weakest is 0.5 *
    // (1 - 0.5) = 0.25. Hue 0.75 lies halfway between blue and magenta (0.75 * 6 = 4.5), so red
    // lies halfway between those two at 0.375.
    const std::vector<Case> cases = {
        {"red", 0, 1, 1, {1, 0, 0}},
        {"green", 1.0 / 3, 1, 1, {0, 1, 0}},
        {"blue", 2.0 / 3, 1, 1, {0, 0, 1}},
        {"hue wraps", 1, 1, 1, {1, 0, 0}},
        {"orange", 30.0 / 360, 1, 1, {1, 0.5, 0}},
        {"greyed", 0.5, 0, 0.4, {0.4, 0.4, 0.4}},
        {"dark pastel", 0.75, 0.5, 0.5, {0.375, 0.25, 0.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VTColor color = VTColor::fromHSB(c.h, c.s, c.b);
        expectComponents(color, c.rgb);
        // Hue cannot be read back in two cases: a grey has none, and hue 1 is the same red as hue
        // 0.
        if (c.s > 0 && c.h < 1) {
            EXPECT_NEAR(color.hueComponent(), c.h, 1e-9);
        }
        EXPECT_NEAR(color.saturationComponent(), c.s, 1e-9);
        EXPECT_NEAR(color.brightnessComponent(), c.b, 1e-9);
    }
}

TEST(Color, ReadsAndWritesHex)
{
    struct Case
    {
        const char *name;
        const char *text;
        std::vector<double> rgb;
        double alpha;
        // The normal form that comes out: a hash, upper case, and the alpha pair only when the
        // colour is not opaque.
        const char *written;
    };
    const std::vector<Case> good = {
        {"opaque", "#FF8000", {1, 128 / 255.0, 0}, 1, "#FF8000"},
        {"lower case without hash", "ff800080", {1, 128 / 255.0, 0}, 128 / 255.0, "#FF800080"},
        {"surrounding space", "  #00ff00 ", {0, 1, 0}, 1, "#00FF00"},
        {"opaque alpha written short", "#123456FF", {0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0}, 1, "#123456"},
    };
    for (const Case &c : good) {
        SCOPED_TRACE(c.name);
        Error error;
        const std::optional<VTColor> color = VTColor::fromHexString(QString::fromUtf8(c.text), &error);
        ASSERT_TRUE(color) << error.toString().toStdString();
        EXPECT_EQ(color->space(), Space::SRGB);
        // The channels are compared with n / 255, so 0x80 stands for 128 / 255 and not for 0.5.
        expectComponents(*color, c.rgb);
        EXPECT_DOUBLE_EQ(color->alphaComponent(), c.alpha);
        EXPECT_EQ(color->hexString(), QString::fromUtf8(c.written));
    }
    // Several of these would pass a bare length check. Both "-F0000" and the full-width text have
    // six characters after the hash, so every character has to be an ASCII hexadecimal digit, and
    // a number parser that takes signs is not enough.
    const std::vector<std::pair<const char *, QString>> bad = {
        {"empty", QString()},
        {"hash only", QStringLiteral("#")},
        {"three digits", QStringLiteral("#FFF")},
        {"seven digits", QStringLiteral("#FF00000")},
        {"ten digits", QStringLiteral("#FF0000FF00")},
        {"not hexadecimal", QStringLiteral("#GG0000")},
        {"a name", QStringLiteral("red")},
        {"inner space", QStringLiteral("#FF 0000")},
        {"full-width digits", QString::fromUtf8("#\uFF26\uFF26\uFF10\uFF10\uFF10\uFF10")},
        {"sign", QStringLiteral("#-F0000")},
    };
    for (const auto &[name, text] : bad) {
        SCOPED_TRACE(name);
        Error error;
        // Both the code and the domain are checked, since a code has a meaning only within its
        // domain.
        EXPECT_FALSE(VTColor::fromHexString(text, &error));
        EXPECT_EQ(error.code(), VTColorErrors::InvalidHexString);
        EXPECT_EQ(error.domain(), QLatin1String(VTColorErrors::Domain));
    }
    // Other spaces are written as their sRGB look, so the hex form loses the original space.
    EXPECT_EQ(VTColor::cmyk(0, 1, 1, 0).hexString(), QStringLiteral("#FF0000"));
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hexadecimal, for the channels and for
    // alpha alike.
    EXPECT_EQ(VTColor::gray(0.5, 0.5).hexString(), QStringLiteral("#80808080"));
    EXPECT_EQ(VTColor::clearColor().hexString(), QStringLiteral("#00000000"));
}

TEST(Color, Similarity)
{
    struct Case
    {
        const char *name;
        VTColor a, b;
        bool similar;
    };
    // Similarity is about what can be seen: spaces may differ, and with alpha 0 on both sides the
    // hue no longer counts. Alpha has its own limit, which lets 0.995 pass for 1 but not 0.5.
    // Patterns compare by index and colours and never match a plain colour, while a catalogue
    // colour is judged by its look and not by its name.
    const std::vector<Case> cases = {
        {"identical", VTColor::srgb(0.2, 0.4, 0.6), VTColor::srgb(0.2, 0.4, 0.6), true},
        {"one step of 8 bits", VTColor::srgb(0.5, 0.5, 0.5), VTColor::srgb(0.5 + 1 / 255.0, 0.5, 0.5), true},
        {"red and orange", VTColor::redColor(), VTColor::orangeColor(), false},
        {"visible shift in blue", VTColor::srgb(0, 0, 0.8), VTColor::srgb(0, 0, 0.7), false},
        {"grey and sRGB grey", VTColor::gray(0.5), VTColor::srgb(0.5, 0.5, 0.5), true},
        {"CMYK red and sRGB red", VTColor::cmyk(0, 1, 1, 0), VTColor::redColor(), true},
        {"different alpha", VTColor::redColor(), VTColor::redColor().colorWithAlphaComponent(0.5), false},
        {"alpha within a hundredth", VTColor::redColor(), VTColor::redColor().colorWithAlphaComponent(0.995), true},
        {"both fully transparent", VTColor::srgb(1, 0, 0, 0), VTColor::srgb(0, 0, 1, 0), true},
        {"same pattern", redPattern(), redPattern(), true},
        {"other pattern index", redPattern(5), redPattern(6), false},
        {"pattern and plain", redPattern(), VTColor::redColor(), false},
        {"pattern with other background", redPattern(),
         *VTColor::pattern(5, VTColor::redColor(), VTColor::blackColor()), false},
        {"catalogue colour and its look", VTColor::catalog("Crayons", "Cayenne", VTColor::srgb(0.5, 0, 0)),
         VTColor::srgb(0.5, 0, 0), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.isSimilarToColor(c.b), c.similar) << "deltaE " << c.a.deltaE(c.b);
        // The order of the two colours must not matter.
        EXPECT_EQ(c.b.isSimilarToColor(c.a), c.similar);
    }
    // Measured again while a cache of converted colours lives (and one inside it): the same
    // differences, for colours met for the first time and for those met before.
    std::vector<double> uncached;
    // The reference values are measured before this test creates a cache.
    for (const Case &c : cases)
        uncached.push_back(c.a.deltaE(c.b));
    {
        const VTColorLabCache cache;
        // The first round meets the colours new and the second meets them again. The inner cache
        // ends with each round, so the second round also shows that its end leaves the outer one
        // usable.
        for (int round = 0; round < 2; ++round) {
            const VTColorLabCache inner;
            // Compared without tolerance: a cached conversion has to give the very same
            // difference, or results would depend on whether a cache happens to live.
            for (size_t i = 0; i < cases.size(); ++i)
                EXPECT_EQ(cases[i].a.deltaE(cases[i].b), uncached[i]) << cases[i].name;
        }
    }
    // Measured once more after both caches are gone, so nothing may still refer to them.
    EXPECT_EQ(cases[1].a.deltaE(cases[1].b), uncached[1]);
}

TEST(Color, Blending)
{
    // Two greys blend within the grey space instead of moving to sRGB.
    const std::optional<VTColor> grey = VTColor::blackColor().blendedColorWithFraction(0.5, VTColor::whiteColor());
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->space(), Space::Gray);
    expectComponents(*grey, {0.5});

    // The fraction is the share of the other colour: 0.75 of red and 0.25 of blue.
    const std::optional<VTColor> purple = VTColor::redColor().blendedColorWithFraction(0.25, VTColor::blueColor());
    ASSERT_TRUE(purple);
    expectComponents(*purple, {0.75, 0, 0.25});

    // Alpha blends like a component, from 1 and 0 to 0.5. It does not weight the inks: the fully
    // transparent black still contributes half.
    const std::optional<VTColor> cmyk =
        VTColor::cmyk(1, 0, 0, 0).blendedColorWithFraction(0.5, VTColor::cmyk(0, 0, 0, 1, 0));
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->space(), Space::CMYK);
    expectComponents(*cmyk, {0.5, 0, 0, 0.5});
    EXPECT_DOUBLE_EQ(cmyk->alphaComponent(), 0.5);

    // Colours of different spaces meet in sRGB, here white (1, 1, 1) and red (1, 0, 0).
    const std::optional<VTColor> mixed = VTColor::gray(1).blendedColorWithFraction(0.5, VTColor::cmyk(0, 1, 1, 0));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->space(), Space::SRGB);
    expectComponents(*mixed, {1, 0.5, 0.5});

    // A fraction beyond 1 counts as 1 and gives the other colour entirely. NaN has no nearest end,
    // so it gives no colour at all.
    const std::optional<VTColor> clamped = VTColor::redColor().blendedColorWithFraction(7, VTColor::blueColor());
    ASSERT_TRUE(clamped);
    EXPECT_EQ(*clamped, VTColor::blueColor());
    EXPECT_FALSE(VTColor::redColor().blendedColorWithFraction(qQNaN(), VTColor::blueColor()));
    // A pattern cannot be blended from either side, so callers have to handle an empty result.
    EXPECT_FALSE(redPattern().blendedColorWithFraction(0.5, VTColor::blueColor()));
    EXPECT_FALSE(VTColor::blueColor().blendedColorWithFraction(0.5, redPattern()));
}

TEST(Color, PatternsAndCatalogueColours)
{
    Error error;
    EXPECT_FALSE(VTColor::pattern(0, VTColor::redColor(), VTColor::blackColor(), &error));
    EXPECT_EQ(error.code(), VTColorErrors::InvalidPatternIndex);
    EXPECT_FALSE(VTColor::pattern(24, VTColor::redColor(), VTColor::blackColor()));
    // 23 is the highest index accepted. Both colours of a pattern are turned into sRGB when it is
    // made, alpha included, so the CMYK red comes back as an sRGB red.
    const VTColor pattern = *VTColor::pattern(23, VTColor::cmyk(0, 1, 1, 0, 0.5), VTColor::gray(1));
    EXPECT_EQ(pattern.patternIndex(), 23);
    EXPECT_EQ(pattern.patternForeground(), VTColor::srgb(1, 0, 0, 0.5));
    EXPECT_EQ(pattern.patternBackground(), VTColor::srgb(1, 1, 1));
    // A pattern has no single colour, so its hex form is that of its foreground, with the alpha of
    // 0.5 as 80.
    EXPECT_EQ(pattern.hexString(), QStringLiteral("#FF000080"));
    // 0 is the answer for a colour without a pattern, so it cannot be a valid index as well.
    EXPECT_EQ(VTColor::redColor().patternIndex(), 0);

    const VTColor named = VTColor::catalog(QStringLiteral("Crayons"), QStringLiteral("Sky"), VTColor::gray(0.5));
    EXPECT_EQ(named.space(), Space::Catalog);
    EXPECT_EQ(named.catalogName(), QStringLiteral("Crayons"));
    EXPECT_EQ(named.colorName(), QStringLiteral("Sky"));
    // A catalogue colour keeps the colour it was given as its look, and conversions go by that
    // rather than by looking up the name.
    expectComponents(named.colorUsingSRGB(), {0.5, 0.5, 0.5});
}

// The property-list form holds what the variant map holds, in its order and with the number
// types a document has always been written with (alpha real, components text, index integer).
namespace {

// Walks both forms together and goes down into nested colours, such as the background of a
// pattern. A failed ASSERT leaves the current level only, and the callers above carry on with
// their next key.
void expectSameStoredForm(const Plist &plist, const QVariant &variant)
{
    switch (variant.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = variant.toMap();
        ASSERT_TRUE(plist.isDictionary());
        // Compared as lists, so the order counts too: QVariantMap sorts its keys, and the property
        // list must have them in that order.
        ASSERT_EQ(plist.toDictionary().keys(), QStringList(map.keys()));
        for (const auto &[key, value] : plist.toDictionary()) {
            SCOPED_TRACE(key.toStdString());
            expectSameStoredForm(value, map.value(key));
        }
        break;
    }
    case QMetaType::QStringList: {
        const QStringList list = variant.toStringList();
        ASSERT_TRUE(plist.isArray());
        ASSERT_EQ(plist.count(), list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            EXPECT_TRUE(plist.at(i).isString());
            EXPECT_EQ(plist.at(i).toString(), list[i]);
        }
        break;
    }
    case QMetaType::QString:
        EXPECT_TRUE(plist.isString());
        EXPECT_EQ(plist.toString(), variant.toString());
        break;
    // Integer and real are told apart because they are stored as different types, even where the
    // numbers are equal.
    case QMetaType::Int:
        EXPECT_TRUE(plist.isInteger());
        EXPECT_EQ(plist.toInteger(), variant.toInt());
        break;
    case QMetaType::Double:
        EXPECT_TRUE(plist.isReal());
        EXPECT_EQ(plist.toReal(), variant.toDouble());
        break;
    // A new kind of value in the stored form fails here until a case for it is added, instead of
    // passing unchecked.
    default:
        ADD_FAILURE() << "unexpected stored type " << variant.typeName();
    }
}

/// The stored form of a variant map as a document's property list holds it: what a document
/// reads must read as the same map does.
Plist plistOf(const QVariant &variant)
{
    switch (variant.typeId()) {
    case QMetaType::QVariantMap: {
        PlistDictionary dictionary;
        const QVariantMap map = variant.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            dictionary.append(it.key(), plistOf(it.value()));
        return dictionary;
    }
    // toList also converts a QStringList, so one loop serves both kinds of list.
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        PlistArray array;
        for (const QVariant &element : variant.toList())
            array.push_back(plistOf(element));
        return array;
    }
    case QMetaType::QString:
        return variant.toString();
    case QMetaType::Bool:
        return variant.toBool();
    // Both integer widths become the one integer type that property lists have.
    case QMetaType::Int:
    case QMetaType::LongLong:
        return qint64(variant.toLongLong());
    case QMetaType::Double:
        return variant.toDouble();
    default:
        return Plist();
    }
}

} // namespace

TEST(Color, StoredFormRoundTrips)
{
    // 1.0 / 3 and 2.0 / 3 have no exact decimal form, so they come back equal only if enough
    // digits are written.
    const std::vector<std::pair<const char *, VTColor>> cases = {
        {"sRGB", VTColor::srgb(0.1, 0.2, 1.0 / 3, 0.25)},
        {"device RGB", VTColor::deviceRGB(0.9, 0.8, 0.7)},
        {"CMYK", VTColor::cmyk(0.1, 0.2, 0.3, 0.4, 0.5)},
        {"grey", VTColor::gray(2.0 / 3)},
        {"pattern", *VTColor::pattern(7, VTColor::srgb(0.1, 0.2, 0.3, 0.9), VTColor::srgb(1, 1, 0, 0.5))},
        {"catalogue", VTColor::catalog(QStringLiteral("Crayons"), QStringLiteral("Moss"), VTColor::srgb(0, 0.5, 0.25))},
        {"clear", VTColor::clearColor()},
    };
    for (const auto &[name, color] : cases) {
        SCOPED_TRACE(name);
        const QVariantMap map = color.toVariantMap();
        // Alpha has a key of its own and must not appear among the components.
        EXPECT_TRUE(map.value(QStringLiteral("c")).toStringList().size() == color.numberOfComponents());
        Error error;
        const std::optional<VTColor> back = VTColor::fromVariantMap(map, &error);
        ASSERT_TRUE(back) << error.toString().toStdString();
        // Equality is exact and includes the space, so a stored colour may lose neither digits nor
        // its kind.
        EXPECT_EQ(*back, color) << back->description().toStdString() << " vs " << color.description().toStdString();
        expectSameStoredForm(color.toPlist(), map);
        const std::optional<VTColor> read = VTColor::fromPlist(color.toPlist(), &error);
        ASSERT_TRUE(read) << error.toString().toStdString();
        EXPECT_EQ(*read, color);
    }
    EXPECT_EQ(VTColor::cmyk(0, 0, 0, 1).toVariantMap().value(QStringLiteral("space")).toString(), QStringLiteral("cmyk"));
}

// Stored files must not change with how the components' text is made: each is the text
// QString::number's shortest form gives (halves, thirds, long fractions, tiny magnitudes, -0).
TEST(Color, StoredComponentsAreWrittenInTheirShortestForm)
{
    // The edges of double are included: 5e-324 is the smallest positive value and
    // 2.2250738585072014e-308 the smallest normal one. 0.30000000000000004 needs all 17 digits to
    // differ from 0.3. All the values lie within 0 to 1, so clamping does not alter them.
    std::vector<double> values = {0,    -0.0,   1,      0.5,     0.25,   1.0 / 3, 2.0 / 3, 0.1,   0.7,
                                  1e-4, 1.2e-4, 1e-5,   1.5e-7,  5e-324, 2.2250738585072014e-308,
                                  0.123456789012345, 0.9999999999999999, 0.30000000000000004};
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 5000; ++i) {
        values.push_back(unit(random));
        // Steps of 1 / 255 are what colours that come from 8-bit channels hold.
        values.push_back(std::round(unit(random) * 255) / 255);
        // Scales down by up to 2 to the power of 999, which reaches exponents that the even
        // distribution practically never gives.
        values.push_back(std::ldexp(unit(random), -int(random() % 1000)));
    }
    for (const double value : values) {
        SCOPED_TRACE(value);
        // 1 - value adds further long fractions, and alpha takes the value too, so the round trip
        // covers it as well.
        const VTColor color = VTColor::srgb(value, 1 - value, 0.5, value);
        const Plist plist = color.toPlist();
        const PlistArray &stored = plist.toDictionary().value(QStringLiteral("c")).toArray();
        // Asserted rather than expected, so the first bad value ends the test instead of reporting
        // thousands.
        ASSERT_EQ(stored.size(), 3u);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(stored[size_t(i)].toString(), QString::number(color.component(i), 'g', QLocale::FloatingPointShortest));
        ASSERT_EQ(color.toVariantMap().value(QStringLiteral("c")).toStringList().value(0),
                  QString::number(color.component(0), 'g', QLocale::FloatingPointShortest));
        // and each reads back as the very same number.
        const std::optional<VTColor> read = VTColor::fromPlist(plist);
        ASSERT_TRUE(read);
        ASSERT_EQ(*read, color);
    }
}

TEST(Color, StoredFormRejectsBadDictionaries)
{
    const QVariantMap good = VTColor::srgb(0.1, 0.2, 0.3).toVariantMap();
    // Copies the good map and changes one key, so every case made with it has a single defect. An
    // invalid QVariant removes the key.
    auto with = [&](const char *key, const QVariant &value) {
        QVariantMap map = good;
        if (value.isValid())
            map.insert(QString::fromLatin1(key), value);
        else
            map.remove(QString::fromLatin1(key));
        return map;
    };
    QVariantMap patternMap = redPattern().toVariantMap();
    QVariantMap nestedPattern = patternMap;
    // The inner map is a readable pattern by itself; being nested is its only defect.
    nestedPattern.insert(QStringLiteral("background"), patternMap);
    QVariantMap badIndex = patternMap;
    badIndex.insert(QStringLiteral("pattern"), 24);
    QVariantMap fractionalIndex = patternMap;
    // Cut down to an integer, 2.5 would be the usable index 2, so the reader has to look at the
    // fraction before converting.
    fractionalIndex.insert(QStringLiteral("pattern"), 2.5);
    QVariantMap unnamed = VTColor::catalog(QStringLiteral("C"), QStringLiteral("N"), VTColor()).toVariantMap();
    unnamed.remove(QStringLiteral("name"));

    const std::vector<std::pair<const char *, QVariantMap>> cases = {
        {"no space", with("space", QVariant())},
        {"unknown space", with("space", QStringLiteral("lab"))},
        {"space not text", with("space", 3)},
        {"no components", with("c", QVariant())},
        {"components not a list", with("c", QStringLiteral("0.1 0.2 0.3"))},
        {"too few components", with("c", QStringList{QStringLiteral("1"), QStringLiteral("0")})},
        {"too many components", with("c", QVariantList{1, 0, 0, 0, 0})},
        {"component not a number", with("c", QStringList{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("0")})},
        {"component not finite", with("c", QVariantList{1.0, qInf(), 0.0})},
        {"component of wrong type", with("c", QVariantList{1.0, QVariantMap(), 0.0})},
        {"alpha not a number", with("a", QStringLiteral("opaque"))},
        {"pattern index out of range", badIndex},
        {"pattern index not whole", fractionalIndex},
        {"pattern in a pattern", nestedPattern},
        {"catalogue colour without name", unnamed},
    };
    // A document's property list is read by the same rules, with the same reasons.
    for (const auto &[name, map] : cases) {
        SCOPED_TRACE(name);
        Error error;
        EXPECT_FALSE(VTColor::fromVariantMap(map, &error));
        EXPECT_EQ(error.code(), VTColorErrors::InvalidPropertyList);
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        Error plistError;
        EXPECT_FALSE(VTColor::fromPlist(plistOf(map), &plistError));
        EXPECT_EQ(plistError.code(), VTColorErrors::InvalidPropertyList);
        // The two reasons are compared with each other, not with a fixed text. The wording may
        // change as long as both readers share it.
        EXPECT_EQ(plistError.localizedFailureReason(), error.localizedFailureReason());
    }
    // A property list can hold plain text where a colour is expected, which the variant map's type
    // rules out.
    EXPECT_FALSE(VTColor::fromPlist(Plist(QStringLiteral("red"))));
    // Numbers stored as numbers read as well as numbers stored as text; alpha defaults to 1.
    for (const bool fromPlist : {false, true}) {
        SCOPED_TRACE(fromPlist ? "property list" : "variant map");
        const auto read = [&](const QVariantMap &map) {
            return fromPlist ? VTColor::fromPlist(plistOf(map)) : VTColor::fromVariantMap(map);
        };
        const std::optional<VTColor> plain = read(with("a", QVariant()));
        ASSERT_TRUE(plain);
        EXPECT_EQ(*plain, VTColor::srgb(0.1, 0.2, 0.3));
        // Finite numbers out of range are pulled in, 2 to 1 and -1 to 0, whereas the infinite
        // component above is refused.
        const std::optional<VTColor> clamped = read(with("c", QVariantList{2, 0.5, -1}));
        ASSERT_TRUE(clamped);
        expectComponents(*clamped, {1, 0.5, 0});
        // Spaces around a number are accepted, although text that is not a number is refused.
        const QStringList spacedText{QStringLiteral(" 1 "), QStringLiteral("0"), QStringLiteral("0")};
        const std::optional<VTColor> spaced = read(with("c", spacedText));
        ASSERT_TRUE(spaced);
        EXPECT_EQ(*spaced, VTColor::srgb(1, 0, 0));
    }
}

TEST(ColorStop, IsASharedObservableObject)
{
    auto stop = ColorStop::create(VTColorStorage(VTColor::redColor()), 0.25);
    EXPECT_DOUBLE_EQ(stop->midpoint(), ColorStop::DefaultMidpoint);
    int notices = 0;
    stop->addChangeObserver([&](const ColorStop &changed) {
        EXPECT_EQ(&changed, stop.get());
        ++notices;
    });
    // None of these four calls changes anything. The location and the midpoint are already set to
    // these values, the new storage holds an equal colour, and NaN is ignored instead of being
    // turned into 0 as VTColor does.
    stop->setLocation(0.25);
    stop->setMidpoint(0.5);
    stop->setColorStorage(VTColorStorage(VTColor::redColor()));
    stop->setLocation(qQNaN());
    EXPECT_EQ(notices, 0) << "no change, no notice";
    // The value is clamped to 1, which still differs from 0.25 and so counts as a change. With the
    // midpoint and the colour below that makes three notices.
    stop->setLocation(2);
    EXPECT_DOUBLE_EQ(stop->location(), 1);
    stop->setMidpoint(0.3);
    stop->setColorStorage(VTColorStorage(VTColor::blueColor()));
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(stop->color(), VTColor::blueColor());

    auto copy = stop->copy();
    EXPECT_NE(copy, stop);
    // The copy has moved but the original stays at 1, so the two share neither observers nor
    // location.
    copy->setLocation(0);
    EXPECT_EQ(notices, 3) << "the copy has its own observers";
    EXPECT_DOUBLE_EQ(stop->location(), 1);
}

TEST(ColorStop, SimilarityOfStopLists)
{
    auto make = [](VTColor color, double location, double midpoint = ColorStop::DefaultMidpoint) {
        return ColorStop::create(VTColorStorage(color), location, midpoint);
    };
    const std::vector<std::shared_ptr<ColorStop>> stops = {make(VTColor::redColor(), 0), make(VTColor::blueColor(), 1)};
    struct Case
    {
        const char *name;
        std::vector<std::shared_ptr<ColorStop>> others;
        bool similar;
    };
    // Colours compare by look, so the CMYK red matches. A location may be off by 0.0005 but not by
    // 0.01. Stops are compared pair by pair, so the same two in reverse order do not match
    // although they describe the same gradient.
    const std::vector<Case> cases = {
        {"same values", {make(VTColor::cmyk(0, 1, 1, 0), 0), make(VTColor::blueColor(), 0.9995)}, true},
        {"fewer stops", {make(VTColor::redColor(), 0)}, false},
        {"moved stop", {make(VTColor::redColor(), 0.01), make(VTColor::blueColor(), 1)}, false},
        {"moved midpoint", {make(VTColor::redColor(), 0, 0.6), make(VTColor::blueColor(), 1)}, false},
        {"other colour", {make(VTColor::redColor(), 0), make(VTColor::greenColor(), 1)}, false},
        {"other order", {make(VTColor::blueColor(), 1), make(VTColor::redColor(), 0)}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorStop::isSimilar(stops, c.others), c.similar);
    }
}

TEST(ColorStop, StoredForm)
{
    auto stop = ColorStop::create(VTColorStorage(VTColor::cmyk(0.1, 0.2, 0.3, 0.4)), 0.75, 0.2);
    // Location, midpoint and colour all have to come back, with the colour still in CMYK, since
    // equality includes the space.
    auto back = ColorStop::fromVariantMap(stop->toVariantMap());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->color(), stop->color());
    EXPECT_DOUBLE_EQ(back->location(), 0.75);
    EXPECT_DOUBLE_EQ(back->midpoint(), 0.2);

    // Each damaged map starts from a complete one, so the missing colour is not hidden behind the
    // unreadable location.
    QVariantMap bad = stop->toVariantMap();
    bad.insert(QStringLiteral("location"), QStringLiteral("left"));
    Error error;
    EXPECT_FALSE(ColorStop::fromVariantMap(bad, &error));
    EXPECT_EQ(error.code(), VTColorErrors::InvalidPropertyList);
    bad = stop->toVariantMap();
    bad.remove(QStringLiteral("color"));
    EXPECT_FALSE(ColorStop::fromVariantMap(bad, &error));
}

} // namespace
