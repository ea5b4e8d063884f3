// Layout settings, arrow names and compass points of DOT graphs.

#include <DotReader/Building/DotLayoutSettings.h>
#include <DotReader/Building/DotLineEnds.h>

#include <TavloShapes/Layout/LayoutInfo.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the attributes as if they had been read from a graph; values go in as text, so numbers
// such as "0.5" still have to be converted by the code under test.
DotAttributes attributes(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    DotAttributes result;
    for (const auto &[key, value] : entries)
        result.insert(QString::fromUtf8(key), DotValue::fromText(QString::fromUtf8(value)));
    return result;
}

} // namespace

TEST(DotLayoutSettings, SeparationsAndDirection)
{
    struct Case
    {
        const char *name;
        DotAttributes attributes;
        int orientation;
    };
    // The codes are 0 for LR, 1 for TB, 2 for RL and 3 for BT. Direction names are case-sensitive:
    // "lr" is not taken as LR but falls back to 1, the value used when rankdir is absent.
    const std::vector<Case> cases = {
        {"leftToRight", attributes({{"ranksep", "1"}, {"nodesep", "0.5"}, {"rankdir", "LR"}}), 0},
        {"topToBottom", attributes({{"ranksep", "1"}, {"nodesep", "0.5"}, {"rankdir", "TB"}}), 1},
        {"rightToLeft", attributes({{"ranksep", "1"}, {"nodesep", "0.5"}, {"rankdir", "RL"}}), 2},
        {"bottomToTop", attributes({{"ranksep", "1"}, {"nodesep", "0.5"}, {"rankdir", "BT"}}), 3},
        {"unknownDirection", attributes({{"ranksep", "1"}, {"nodesep", "0.5"}, {"rankdir", "lr"}}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DotLayoutSettings settings = DotLayoutSettings::fromGraphAttributes(c.attributes);
        // Separations are in inches and spacing is in points, 72 to the inch: nodesep 0.5 gives 36
        // and ranksep 1 gives 72.
        EXPECT_EQ(settings.orientation, c.orientation);
        // Spacing follows the separations whatever the direction.
        EXPECT_DOUBLE_EQ(settings.spaceBetweenObjectsInRow(), 36.0);
        EXPECT_DOUBLE_EQ(settings.spaceBetweenObjectsInColumn(), 72.0);

        // The dot separations reach the layout info in inches, unchanged, while the twopi rank
        // separation arrives in points: ranksep 1 becomes 1.0 for the one and 72.0 for the other.
        const std::shared_ptr<LayoutInfo> info = LayoutInfo::make();
        settings.applyTo(info.get());
        EXPECT_EQ(info->hierarchicalOrientation(), c.orientation);
        EXPECT_DOUBLE_EQ(info->dotNodeSep(), 0.5);
        EXPECT_DOUBLE_EQ(info->dotRankSep(), 1.0);
        EXPECT_DOUBLE_EQ(info->twoPiRankSep(), 72.0);
        EXPECT_EQ(info->layoutType(), 1);
        EXPECT_EQ(info->autoLayout(), 2);
        EXPECT_TRUE(info->layoutAfterImport());
    }

    const DotLayoutSettings defaults = DotLayoutSettings::fromGraphAttributes({});
    EXPECT_DOUBLE_EQ(defaults.rankSeparation, 0.5);
    EXPECT_DOUBLE_EQ(defaults.nodeSeparation, 0.25);
    EXPECT_EQ(defaults.orientation, 1);
    // Without a ranksep the twopi separation stays unset instead of taking a default, so the two
    // cases can be told apart.
    EXPECT_FALSE(defaults.twoPiRankSeparation.has_value());

    // Unusable numbers give the defaults, as if absent. NaN compares false with every number, so a
    // bare test for a value below zero would let it through.
    const DotLayoutSettings junk = DotLayoutSettings::fromGraphAttributes(attributes({{"ranksep", "nan"}, {"nodesep", "-1"}}));
    EXPECT_DOUBLE_EQ(junk.rankSeparation, 0.5);
    EXPECT_DOUBLE_EQ(junk.nodeSeparation, 0.25);
}

// An engine name counts only in its exact spelling and only if the reader knows it: "Neato" fails
// on its capital, and "sfdp" gives an empty result although Graphviz has such an engine.
TEST(DotLayoutSettings, FileIncludedEngineMustBeKnown)
{
    EXPECT_EQ(dotFileIncludedEngine("digraph { graph [layout=twopi] }"), "twopi");
    EXPECT_EQ(dotFileIncludedEngine("digraph { graph [layout=Neato] }"), "");
    EXPECT_EQ(dotFileIncludedEngine("digraph { graph [layout=sfdp] }"), "");
}

TEST(DotLineEnds, ArrowNames)
{
    struct Case
    {
        const char *arrow;
        // Null where the arrow name must give no line end.
        std::shared_ptr<LineEnd> expected;
    };
    // "none" and the unknown "Normal" both give null, so a caller cannot tell a deliberate absence
    // from a misspelt name.
    const std::vector<Case> cases = {
        {"normal", LineEnd::lineEndForType(1)},
        {"empty", LineEnd::lineEndForType(2)},
        {"odot", LineEnd::lineEndForType(4)},
        {"crow", LineEnd::lineEndForType(11)},
        {"tee", LineEnd::lineEndForType(16)},
        {"vee", LineEnd::lineEndWithName("StickArrow")},
        {"halfopen", LineEnd::lineEndWithName("HalfStickArrow")},
        {"odottee", LineEnd::lineEndWithName("BarBall")},
        {"none", nullptr},
        {"Normal", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arrow);
        const std::shared_ptr<LineEnd> end = DotLineEnds::lineEndForArrowStyle(QString::fromUtf8(c.arrow));
        // Null must match null first; this also guards the use of c.expected below.
        ASSERT_EQ(end == nullptr, c.expected == nullptr);
        if (end) {
            // Names are compared because the two pointers are different objects.
            EXPECT_EQ(end->lineEndName(), c.expected->lineEndName());
        }
    }
    // Each lookup is a fresh copy.
    EXPECT_NE(DotLineEnds::lineEndForArrowStyle("normal"), DotLineEnds::lineEndForArrowStyle("normal"));
}

// Points lie in a unit box centred on the origin with y growing downwards, so north is -0.5. The
// centre "c" and an unknown "NE" both give (0, 0); compass names are case-sensitive too.
TEST(DotLineEnds, CompassPoints)
{
    EXPECT_EQ(DotLineEnds::magnetPointForCompassIndicator("ne"), QPointF(0.5, -0.5));
    EXPECT_EQ(DotLineEnds::magnetPointForCompassIndicator("s"), QPointF(0, 0.5));
    EXPECT_EQ(DotLineEnds::magnetPointForCompassIndicator("w"), QPointF(-0.5, 0));
    EXPECT_EQ(DotLineEnds::magnetPointForCompassIndicator("c"), QPointF());
    EXPECT_EQ(DotLineEnds::magnetPointForCompassIndicator("NE"), QPointF());
}
