// The arithmetic of the column, tab, ruler and tool layouts over fixed measurements.

#include <TavloUI/PaletteChrome/PaletteLayoutCore.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
using T = PaletteType;
using Setting = PaletteLayoutSetting;

// A palette of fixed minimum and ideal sizes that takes any other proposal as given.
LayoutSubview palette(T type, QSizeF min, QSizeF ideal, double priority = 0, Setting setting = Setting::fixed)
{
    LayoutSubview s;
    s.type = type;
    s.priority = priority;
    s.setting = setting;
    // The sizes are captured by value because the function outlives this call. The zero test comes
    // first: a zero proposal has both sides set, so the last return would answer 0 by 0 and not
    // the minimum. With one side open that side is taken from the ideal size: width 220 on an
    // ideal of 200 by 100 gives 220 by 100.
    s.sizeThatFits = [min, ideal](const LayoutProposal &p) {
        if (p.isZero())
            return min;
        if (!p.width && !p.height)
            return ideal;
        return QSizeF(p.width.value_or(ideal.width()), p.height.value_or(ideal.height()));
    };
    return s;
}

// Gives one flag per subview, in the order of the list. The core is asked by palette type, so the
// types within one test have to differ.
std::vector<bool> collapsedFlags(const PaletteColumnLayoutCore &core, const std::vector<LayoutSubview> &subviews)
{
    std::vector<bool> flags;
    for (const LayoutSubview &s : subviews)
        flags.push_back(core.isCollapsed(s.type));
    return flags;
}

// Three palettes of ideal heights 100 + 100 + 100 and minimum 20 each; priorities 3, 2, 1 top down.
std::vector<LayoutSubview> threePalettes()
{
    // The last palette is wider than the others, so a width of 250 in a result shows that the
    // widest ideal was taken.
    return {palette(T::align, {100, 20}, {200, 100}, 3), palette(T::color, {100, 20}, {200, 100}, 2),
            palette(T::line, {100, 20}, {250, 100}, 1)};
}

TEST(PaletteColumnLayoutTest, CollapsesFromTheLowestPriorityAndExpandsFromTheHighest)
{
    // At 299 the lowest priority collapses, 100 + 100 + 20 = 220, and the column takes the 299
    // offered. At 50 even the minimum of 3 * 20 = 60 is too high: all collapse and the reported
    // height is the ideal 300. A zero height asks for the minimum, 100 by 60, whatever the width,
    // and collapses nothing.
    const struct
    {
        const char *name;
        LayoutProposal proposal;
        QSizeF size;
        std::vector<bool> collapsed;
    } rows[] = {
        {"exact fit", {220.0, 300.0}, {220, 300}, {false, false, false}},
        {"slightly short", {220.0, 299.0}, {220, 299}, {false, false, true}},
        // 220 after collapsing one is not below 220: the next one collapses too.
        {"equal after one", {220.0, 220.0}, {220, 220}, {false, true, true}},
        {"nothing fits", {220.0, 50.0}, {220, 300}, {true, true, true}},
        {"open height", {220.0, std::nullopt}, {220, 300}, {false, false, false}},
        {"open width", {std::nullopt, std::nullopt}, {250, 300}, {false, false, false}},
        {"zero", LayoutProposal::zero(), {100, 60}, {false, false, false}},
        {"zero height", {220.0, 0.0}, {100, 60}, {false, false, false}},
        {"infinity", LayoutProposal::infinity(), {250, 300}, {false, false, false}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const auto subviews = threePalettes();
        // Collapsed states stay in the core from one call to the next, so each row starts with a
        // new one. The flags are read after sizeThatFits(), which is the call that sets them.
        PaletteColumnLayoutCore core;
        core.makeCache(subviews);
        EXPECT_EQ(core.sizeThatFits(r.proposal, subviews), r.size);
        EXPECT_EQ(collapsedFlags(core, subviews), r.collapsed);
    }
}

TEST(PaletteColumnLayoutTest, GrowingExpandsAgainButNotPalettesSetCollapsed)
{
    auto subviews = threePalettes();
    subviews[1].setting = Setting::collapsed;
    PaletteColumnLayoutCore core;
    core.makeCache(subviews);
    // Called for its effect on the flags: the growing steps below start from a column in which
    // everything is collapsed.
    core.sizeThatFits({220.0, 50.0}, subviews);
    ASSERT_EQ(collapsedFlags(core, subviews), (std::vector<bool>{true, true, true}));
    // 140 = 100 + 20 + 20 fits under 150; the third would make 220.
    EXPECT_EQ(core.sizeThatFits({220.0, 150.0}, subviews), QSizeF(220, 150));
    EXPECT_EQ(collapsedFlags(core, subviews), (std::vector<bool>{false, true, true}));
    // There is room for all three now, but the middle palette was set collapsed and stays so,
    // giving 100 + 20 + 100 = 220 of the 1000 offered.
    EXPECT_EQ(core.sizeThatFits({220.0, 1000.0}, subviews), QSizeF(220, 1000));
    EXPECT_EQ(collapsedFlags(core, subviews), (std::vector<bool>{false, true, false}));
}

TEST(PaletteColumnLayoutTest, EqualPrioritiesCollapseFromTheBottomAndExpandFromTheTop)
{
    std::vector<LayoutSubview> subviews{palette(T::align, {100, 20}, {100, 100}, 1),
                                        palette(T::color, {100, 20}, {100, 100}, 1)};
    PaletteColumnLayoutCore core;
    core.makeCache(subviews);
    // Both open need 200. Collapsing the lower one leaves 120, which fits under 150. At 30 both
    // collapse; at 130 there is room to open one of them, 120 either way, so only the tie rule
    // decides that it is the upper one.
    core.sizeThatFits({100.0, 150.0}, subviews);
    EXPECT_EQ(collapsedFlags(core, subviews), (std::vector<bool>{false, true}));
    core.sizeThatFits({100.0, 30.0}, subviews);
    core.sizeThatFits({100.0, 130.0}, subviews);
    EXPECT_EQ(collapsedFlags(core, subviews), (std::vector<bool>{false, true}));
}

TEST(PaletteColumnLayoutTest, EmptyPalettesCountThirtyAndAreNeverCollapsed)
{
    std::vector<LayoutSubview> subviews{palette(T::align, {0, 0}, {0, 0}, 0), palette(T::color, {100, 20}, {100, 100}, 1)};
    PaletteColumnLayoutCore core;
    core.makeCache(subviews);
    // The empty palette adds 30 to the column's height: 30 + 100 = 130. At a height of 10 the
    // other one collapses although its priority is higher. When placed, the empty palette gets
    // height 0 and the next one starts at the same y, so the 30 counts for measuring only.
    EXPECT_EQ(core.combinedSize(subviews, std::nullopt), QSizeF(100, 130));
    core.sizeThatFits({100.0, 10.0}, subviews);
    EXPECT_EQ(collapsedFlags(core, subviews), (std::vector<bool>{false, true}));
    const auto placed = core.placeSubviews({0, 0}, {100, 200}, {100.0, 200.0}, subviews);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].proposal.height, 0.0);
    EXPECT_EQ(placed[1].origin, QPointF(0, 0));
}

TEST(PaletteColumnLayoutTest, OnlyTheFirstExpandedFlexiblePaletteTakesTheSpareHeight)
{
    std::vector<LayoutSubview> subviews{palette(T::align, {100, 20}, {100, 50}, 1),
                                        palette(T::color, {100, 20}, {100, 100}, 1, Setting::flexible),
                                        palette(T::line, {100, 20}, {100, 50}, 1, Setting::flexible)};
    PaletteColumnLayoutCore core;
    core.makeCache(subviews);
    // No size has been asked for yet, so all three are still expanded. The second flexible palette
    // keeps its own 50 and starts below the enlarged one, at 10 + 50 + 200.
    auto placed = core.placeSubviews({5, 10}, {100, 300}, {100.0, 300.0}, subviews);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].origin, QPointF(5, 10));
    EXPECT_EQ(placed[1].proposal.height, 100.0 + 100.0); // 300 - 200 used, plus its own height
    EXPECT_EQ(placed[2].origin, QPointF(5, 10 + 50 + 200));
    EXPECT_EQ(placed[2].proposal.height, 50.0);

    // With equal priorities the bottom one goes first, 50 + 100 + 20 = 170, then the middle one,
    // 50 + 20 + 20 = 90, which fits under 120. Placing into 300 afterwards doesn't open them
    // again: placement goes by the flags that the last sizing left, and a collapsed palette takes
    // no spare height.
    core.sizeThatFits({100.0, 120.0}, subviews); // collapses the flexible one too
    ASSERT_TRUE(core.isCollapsed(T::color));
    placed = core.placeSubviews({0, 0}, {100, 300}, {100.0, 300.0}, subviews);
    EXPECT_EQ(placed[1].proposal.height, 20.0);
}

TEST(PaletteColumnLayoutTest, UnusableProposalsPlaceNothing)
{
    const auto subviews = threePalettes();
    PaletteColumnLayoutCore core;
    core.makeCache(subviews);
    // Three cases give an empty list: a width of zero, an open height and a column without
    // palettes.
    EXPECT_TRUE(core.placeSubviews({}, {0, 300}, {0.0, 300.0}, subviews).empty());
    EXPECT_TRUE(core.placeSubviews({}, {200, 300}, {200.0, std::nullopt}, subviews).empty());
    EXPECT_TRUE(core.placeSubviews({}, {200, 300}, {200.0, 300.0}, {}).empty());
}

TEST(PaletteColumnLayoutTest, UpdatingRemeasuresChangedModesAndDropsPalettesThatLeft)
{
    auto subviews = threePalettes();
    PaletteColumnLayoutCore core;
    core.makeCache(subviews);
    core.sizeThatFits({220.0, 50.0}, subviews);
    // All three are collapsed at this point. A new display mode makes the old measurements of the
    // first palette useless, so it is measured afresh and comes back expanded; the second is
    // unchanged and keeps its flag.
    subviews[0].displayMode = DisplayMode::medium;
    subviews.pop_back();
    core.updateCache(subviews);
    EXPECT_FALSE(core.isCollapsed(T::align)); // measured again
    EXPECT_TRUE(core.isCollapsed(T::color));  // kept
    EXPECT_FALSE(core.cache().contains(T::line));
    // The minimum no longer counts the palette that left.
    EXPECT_EQ(core.sizeThatFits(LayoutProposal::zero(), subviews), QSizeF(100, 40));
}

TEST(PaletteColumnLayoutTest, ContextAndFillPalettesAreMeasuredOnEveryUpdate)
{
    double ideal = 100;
    LayoutSubview smart = palette(T::smart, {100, 20}, {100, 100});
    // The ideal height is captured by reference, unlike in palette(), so the test can change the
    // answer after the cache is made. Neither the mode nor the setting changes, so 180 in the
    // cache shows that updateCache() asked again.
    smart.sizeThatFits = [&ideal](const LayoutProposal &p) { return p.isZero() ? QSizeF(100, 20) : QSizeF(100, ideal); };
    std::vector<LayoutSubview> subviews{smart};
    PaletteColumnLayoutCore core;
    core.makeCache(subviews);
    ideal = 180;
    core.updateCache(subviews);
    EXPECT_EQ(core.cache().value(T::smart).idealSize, QSizeF(100, 180));
}

// Selection is not a field of its own here: the tab with the higher priority, 1 against 0, counts
// as the selected one.
std::vector<LayoutSubview> threeTabs()
{
    // Minimum widths 20, ideal 60; the middle tab is selected.
    return {palette(T::align, {20, 18}, {60, 22}, 0), palette(T::color, {20, 18}, {60, 22}, 1),
            palette(T::line, {20, 18}, {60, 22}, 0)};
}

TEST(PaletteTabLayoutTest, ChoosesTheTierTheWidthAllows)
{
    // The tiers need 3 * 60 = 180, then 20 + 60 + 20 = 100, then 3 * 20 = 60. A width of 150 falls
    // to the second tier and uses only 100 of it. At 50 the reported width is capped, but the tabs
    // keep 20 each and run 10 past it. An open width picks the minimum tier, and only that tier
    // has the height 18.
    const struct
    {
        const char *name;
        LayoutProposal proposal;
        QSizeF size;
        std::vector<double> widths;
    } rows[] = {
        {"all ideal", {180.0, std::nullopt}, {180, 22}, {60, 60, 60}},
        {"infinite", {inf, std::nullopt}, {180, 22}, {60, 60, 60}},
        {"selected ideal", {150.0, std::nullopt}, {100, 22}, {20, 60, 20}},
        {"selected ideal exactly", {100.0, std::nullopt}, {100, 22}, {20, 60, 20}},
        {"all minimum, capped", {50.0, std::nullopt}, {50, 18}, {20, 20, 20}},
        {"open width", {}, {60, 18}, {20, 20, 20}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const auto tabs = threeTabs();
        PaletteTabLayoutCore core;
        core.makeCache(tabs);
        EXPECT_EQ(core.sizeThatFits(r.proposal), r.size);
        std::vector<double> widths;
        double x = 0;
        for (const LayoutPlacement &p : core.placeSubviews({0, 0}, r.proposal, tabs)) {
            // The running sum checks that each tab starts exactly where the one before it ends.
            EXPECT_EQ(p.origin.x(), x);
            widths.push_back(*p.proposal.width);
            x += *p.proposal.width;
        }
        EXPECT_EQ(widths, r.widths);
    }
}

TEST(PaletteTabLayoutTest, SelectionHeightAndEmptyStrip)
{
    // With equal priorities the first tab counts as selected. The strip reports its own height,
    // 22, yet each tab is offered the full 40 when placed.
    auto tabs = threeTabs();
    for (auto &tab : tabs)
        tab.priority = 0;
    PaletteTabLayoutCore core;
    core.makeCache(tabs);
    EXPECT_TRUE(core.cache()[0].isSelected);
    EXPECT_FALSE(core.cache()[1].isSelected);
    EXPECT_EQ(core.sizeThatFits({180.0, 40.0}), QSizeF(180, 22));
    for (const LayoutPlacement &p : core.placeSubviews({}, {180.0, 40.0}, tabs))
        EXPECT_EQ(p.proposal.height, 40.0);
    PaletteTabLayoutCore empty;
    empty.makeCache({});
    EXPECT_EQ(empty.sizeThatFits({100.0, 20.0}), QSizeF(0, 0));
}

std::vector<LayoutSubview> rulerRow()
{
    // Ideal widths 100 each, minimum 40; priorities 3, 2, 1 from the left.
    return {palette(T::align, {40, 24}, {100, 24}, 3), palette(T::color, {40, 24}, {100, 24}, 2),
            palette(T::line, {40, 24}, {100, 24}, 1)};
}

TEST(PaletteRulerLayoutTest, ShrinksFromTheLowestPriorityAndGrowsFromTheHighest)
{
    // A width of 299 shrinks the last palette: 100 + 100 + 40 = 240. A width of exactly 240 is not
    // enough for that, so the next one shrinks too, to 180. At 100 even 3 * 40 = 120 is too wide:
    // all are shrunk and the ideal 300 is reported.
    const struct
    {
        const char *name;
        double width;
        QSizeF size;
        std::vector<bool> shrunk;
    } rows[] = {
        {"exact", 300, {300, 24}, {false, false, false}},
        {"slightly narrow", 299, {299, 24}, {false, false, true}},
        {"equal after one", 240, {240, 24}, {false, true, true}},
        {"nothing fits", 100, {300, 24}, {true, true, true}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const auto row = rulerRow();
        PaletteRulerLayoutCore core;
        core.makeCache(row);
        EXPECT_EQ(core.sizeThatFits({r.width, 24.0}, row), r.size);
        EXPECT_EQ((std::vector<bool>{core.isShrunk(0), core.isShrunk(1), core.isShrunk(2)}), r.shrunk);
    }
    const auto row = rulerRow();
    PaletteRulerLayoutCore core;
    core.makeCache(row);
    // Shrinks all three first, so that the next call has to grow the row from 120: to 180, then
    // 240, while 300 would pass 250.
    core.sizeThatFits({100.0, 24.0}, row);
    EXPECT_EQ(core.sizeThatFits({250.0, 24.0}, row), QSizeF(250, 24)); // 100 + 100 + 40 fits, not the third
    EXPECT_EQ((std::vector<bool>{core.isShrunk(0), core.isShrunk(1), core.isShrunk(2)}),
              (std::vector<bool>{false, false, true}));
    // A row can't be fitted to an open width, and the answer is an empty size.
    EXPECT_EQ(core.sizeThatFits({std::nullopt, 24.0}, row), QSizeF(0, 0));
}

TEST(PaletteRulerLayoutTest, PalettesWithoutHeightTakeTheRowHeight)
{
    std::vector<LayoutSubview> row{palette(T::align, {40, 0}, {100, 0}), palette(T::color, {40, 24}, {100, 24})};
    PaletteRulerLayoutCore core;
    core.makeCache(row);
    // The width of 200 fits both ideal widths, so nothing shrinks. The palette whose own height is
    // 0 gets the row's 30, while the other keeps its 24.
    const auto placed = core.placeSubviews({0, 0}, {200.0, 30.0}, row);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].proposal.height, 30.0);
    EXPECT_EQ(placed[1].proposal.height, 24.0);
    EXPECT_EQ(placed[1].origin, QPointF(100, 0));
}

TEST(PaletteToolLayoutTest, CountsTheCellsThatFit)
{
    PaletteToolLayoutCore core{3, 32, 48};
    std::vector<LayoutSubview> tools(14, palette(T::none, {48, 32}, {48, 32}));
    // Only whole cells count: 5.5 cells of height give 5. An infinite height is limited by the 14
    // tools, and a zero, open or NaN height falls back to the least number, 3.
    const struct
    {
        LayoutProposal proposal;
        int cells;
    } rows[] = {
        {{48.0, 5.5 * 32}, 5}, {{48.0, inf}, 14}, {{48.0, 0.0}, 3}, {{48.0, std::nullopt}, 3},
        {{48.0, std::numeric_limits<double>::quiet_NaN()}, 3},
    };
    for (const auto &r : rows)
        EXPECT_EQ(core.sizeThatFits(r.proposal, tools), QSizeF(48, r.cells * 32));
    // Without tools the column still keeps its three cells, 3 * 32 = 96.
    EXPECT_EQ(core.sizeThatFits({48.0, 100.0}, {}), QSizeF(48, 96));
    // A cell height of 0 can't divide the 500 offered, so the least number of cells is the answer.
    const PaletteToolLayoutCore flat{3, 0, 48};
    EXPECT_EQ(flat.numberOfCells({48.0, 500.0}, tools), 3);
}

TEST(PaletteToolLayoutTest, ButtonsThatDoNotFitGoBelowTheColumn)
{
    PaletteToolLayoutCore core{3, 32, 48};
    std::vector<LayoutSubview> tools(10, palette(T::none, {48, 32}, {48, 32}));
    // The height holds six cells, so the tools 0 to 5 stand at 0 to 160. The other four all get
    // one and the same place, three cells below the bottom edge, at 192 + 96 = 288; they stay in
    // the list, so each tool still has a placement.
    const auto placed = core.placeSubviews({0, 0, 48, 6 * 32}, tools);
    ASSERT_EQ(placed.size(), 10u);
    EXPECT_EQ(placed[5].origin, QPointF(0, 5 * 32));
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(placed[i].origin, QPointF(0, 6 * 32 + 3 * 32));
}

} // namespace
