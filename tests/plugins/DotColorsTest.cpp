// Colour values of DOT attributes.

#include <DotReader/Building/DotColors.h>
#include <DotReader/Building/VTColorTable.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Checks how DOT colour text becomes a VTColor, with DotColors::colorForValue reading whole values
// and DotColors::colorFromHex reading one component. The first test walks a table in which an
// empty optional means that the value must give no colour at all; the other rows compare
// components in the range 0 to 1. The second test calls the component reader directly.
TEST(DotColors, Values)
{
    struct Rgba
    {
        double red, green, blue, alpha;
    };
    struct Case
    {
        const char *name;
        const char *value;
        std::optional<Rgba> expected;
    };
    // Three fractions are red, green and blue: "0 1 1" has to be cyan, where an HSV reading would
    // make it red. The names follow Graphviz, not CSS, so gray is 192 instead of 128 and green is
    // full.
    const std::vector<Case> cases = {
        {"fractions", "0.5 0.5 0.5", Rgba{0.5, 0.5, 0.5, 1}},
        {"fractionsAreNotHsv", "0 1 1", Rgba{0, 1, 1, 1}},
        {"twoFractions", "0.5 0.5", std::nullopt},
        {"commaSeparated", "0.5,0.5,0.5", std::nullopt},
        {"hexWithAlpha", "#ff000080", Rgba{1, 0, 0, 128 / 255.0}},
        {"hex", "#00ff00", Rgba{0, 1, 0, 1}},
        {"hexUpperCase", "#FF8000", Rgba{1, 128 / 255.0, 0, 1}},
        {"shortHex", "#f00", std::nullopt},
        {"hexJunkCountsAsZero", "#zz00ff", Rgba{0, 0, 1, 1}},
        {"lightgray", "lightgray", Rgba{211 / 255.0, 211 / 255.0, 211 / 255.0, 1}},
        {"grayIsGraphvizs", "gray", Rgba{192 / 255.0, 192 / 255.0, 192 / 255.0, 1}},
        {"greenIsFull", "green", Rgba{0, 1, 0, 1}},
        {"crimson", "crimson", Rgba{220 / 255.0, 20 / 255.0, 60 / 255.0, 1}},
        {"grey100", "grey100", Rgba{1, 1, 1, 1}},
        {"namesAreCaseSensitive", "Red", std::nullopt},
        {"noTransparentName", "transparent", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<VTColor> color = DotColors::colorForValue(QString::fromUtf8(c.value));
        // Fatal on purpose: once both sides agree, testing color alone is enough before both
        // optionals are dereferenced below.
        ASSERT_EQ(color.has_value(), c.expected.has_value());
        if (!color)
            continue;
        EXPECT_NEAR(color->redComponent(), c.expected->red, 1e-6);
        EXPECT_NEAR(color->greenComponent(), c.expected->green, 1e-6);
        EXPECT_NEAR(color->blueComponent(), c.expected->blue, 1e-6);
        EXPECT_NEAR(color->alphaComponent(), c.expected->alpha, 1e-6);
    }
}

TEST(DotColors, HexComponents)
{
    EXPECT_DOUBLE_EQ(DotColors::colorFromHex(u"ff"), 1.0);
    // The bad second digit counts as zero, so "8g" reads as 0x80, which is 128.
    EXPECT_DOUBLE_EQ(DotColors::colorFromHex(u"8g"), 128 / 255.0);
    // Any length other than two digits gives 0, not a value from the digits that are there.
    EXPECT_DOUBLE_EQ(DotColors::colorFromHex(u"f"), 0.0);
    EXPECT_DOUBLE_EQ(DotColors::colorFromHex(u"fff"), 0.0);
}
