// Which displays the context palette shows for a window's state, and which rows each list of
// displays brings.

#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/PaletteChrome/SmartPaletteDisplays.h>

#include <gtest/gtest.h>

namespace {

using K = SmartPaletteDisplay::Kind;
using S = ContextPaletteSection;

// The four flags are positional. The first is set for the two artboard graphics, the second for
// labels, the third for lines, and the fourth for shapes and labels alike. A label therefore also
// carries the shape's flag, and the rules have to tell it from a shape by the second one.
const SmartPaletteGraphic shapeG{false, false, false, true};
const SmartPaletteGraphic lineG{false, false, true, false};
const SmartPaletteGraphic labelG{false, true, false, true};
const SmartPaletteGraphic artboardLine{true, false, true, false};
const SmartPaletteGraphic artboardLabel{true, true, false, true};

// Marks a selection as present even when the list of graphics is empty, which the guides case
// needs: something is selected, but no graphic.
SmartPaletteState selecting(std::vector<SmartPaletteGraphic> graphics)
{
    SmartPaletteState state;
    state.hasSelection = true;
    state.selectedGraphics = std::move(graphics);
    return state;
}

TEST(SmartPaletteDisplaysTest, ClassifiesTheWindowState)
{
    SmartPaletteState nothing;
    nothing.currentToolType = 3;
    // Selected points add their own display to that of the graphics as long as these are of one
    // kind. For a mix of a line and a shape the point display stands alone.
    SmartPaletteState knobsOnLine = selecting({lineG});
    knobsOnLine.hasSelectedKnobs = true;
    SmartPaletteState knobsMixed = selecting({lineG, shapeG});
    knobsMixed.hasSelectedKnobs = true;
    SmartPaletteState knobsOnShape = selecting({shapeG});
    knobsOnShape.hasSelectedKnobs = true;
    SmartPaletteState editing = selecting({shapeG});
    editing.editingText = true;
    SmartPaletteState guides = selecting({});
    guides.hasSelectedGuides = true;
    SmartPaletteState guidesAndShape = selecting({shapeG});
    guidesAndShape.hasSelectedGuides = true;
    SmartPaletteState theme = selecting({shapeG});
    // The theme's graphics take the place of the selected shape. Unlike a selection of a label and
    // a line, which brings both displays, this list yields the label alone.
    theme.themeStyleGraphics = {labelG, lineG};
    SmartPaletteState noSelectionObject;
    noSelectionObject.hasSelectedGuides = true; // without a selection nothing of it counts
    noSelectionObject.currentToolType = 0;

    // Displays come in the order their kinds first appear in the selection, each once: two lines
    // give one line display, and swapping label and line swaps the result. Artboards and text
    // editing push the kinds of the graphics aside, and guides count when no graphic is selected
    // with them.
    const struct
    {
        const char *name;
        SmartPaletteState state;
        SmartPaletteDisplays displays;
    } rows[] = {
        {"nothing selected", nothing, {SmartPaletteDisplay::tool(3)}},
        {"two lines", selecting({lineG, lineG}), {{K::line}}},
        {"line then shape", selecting({lineG, shapeG}), {{K::line}, {K::shape}}},
        {"label then line", selecting({labelG, lineG}), {{K::label}, {K::line}}},
        {"line then label", selecting({lineG, labelG}), {{K::line}, {K::label}}},
        {"artboard wins", selecting({artboardLine, artboardLabel}), {{K::artboard}}},
        {"text editing", editing, {{K::text}}},
        {"points on a line", knobsOnLine, {{K::line}, {K::point}}},
        {"points on a shape", knobsOnShape, {{K::shape}, {K::point}}},
        {"points on a mix", knobsMixed, {{K::point}}},
        {"guides", guides, {{K::guide}}},
        {"guides and a shape", guidesAndShape, {{K::shape}}},
        {"theme style", theme, {{K::label}}},
        {"no selection", noSelectionObject, {SmartPaletteDisplay::tool(0)}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(SmartPalettes::displays(r.state), r.displays);
    }
    // Two tool displays are equal when their tool numbers are, not merely because both are tools;
    // the table above relies on this to tell tool 3 from tool 0.
    EXPECT_EQ(SmartPaletteDisplay::tool(1), SmartPaletteDisplay::tool(1));
    EXPECT_FALSE(SmartPaletteDisplay::tool(1) == SmartPaletteDisplay::tool(4));
}

// The full set of palette types, from which tests remove single entries. The begin and end come
// from two separate calls, so smartPaletteTypes() has to hand out the same container both times.
QSet<PaletteType> allTypes()
{
    return QSet<PaletteType>(PaletteTypes::smartPaletteTypes().begin(), PaletteTypes::smartPaletteTypes().end());
}

TEST(ContextPaletteRulesTest, SectionsForEachDisplay)
{
    using D = SmartPaletteDisplay;
    const std::vector<S> textRows{S::styles, S::shapeAndFill, S::stroke, S::font, S::textPosition};
    // Sections follow a fixed order, not that of the displays, and each appears once. A line
    // followed by a shape gives the union of both rows, with the fill section ahead of the line
    // section and a single stroke. A point next to a line adds nothing new. Tools 1, 3 and 7 bring
    // the rows of a shape, a line and an artboard, with the tool section in place of geometry;
    // tools 0, 12 and 15 bring the tool section alone.
    const struct
    {
        const char *name;
        SmartPaletteDisplays displays;
        std::vector<S> sections;
    } rows[] = {
        {"shape", {{K::shape}}, {S::geometry, S::styles, S::shapeAndFill, S::stroke, S::font, S::textPosition}},
        {"line", {{K::line}}, {S::geometry, S::styles, S::line, S::stroke}},
        {"label", {{K::label}}, {S::styles, S::label, S::stroke, S::font, S::textPosition}},
        {"text", {{K::text}}, {S::font, S::textPosition}},
        {"point", {{K::point}}, {S::geometry, S::styles, S::stroke}},
        {"line and point", {{K::line}, {K::point}}, {S::geometry, S::styles, S::line, S::stroke}},
        {"artboard", {{K::artboard}}, {S::geometry, S::shapeAndFill, S::stroke, S::font, S::textPosition}},
        {"guide", {{K::guide}}, {S::geometry, S::stroke}},
        {"line and shape",
         {{K::line}, {K::shape}},
         {S::geometry, S::styles, S::shapeAndFill, S::line, S::stroke, S::font, S::textPosition}},
        {"selection tool", {D::tool(0)}, {S::tool}},
        {"divider tool", {D::tool(15)}, {S::tool}},
        {"shape tool", {D::tool(1)}, {S::tool, S::styles, S::shapeAndFill, S::stroke, S::font, S::textPosition}},
        {"line tool", {D::tool(3)}, {S::tool, S::styles, S::line, S::stroke}},
        {"artboard tool", {D::tool(7)}, {S::tool, S::shapeAndFill, S::stroke, S::font, S::textPosition}},
        {"zoom tool", {D::tool(12)}, {S::tool}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ContextPaletteRules::sections({r.displays, allTypes()}), r.sections);
    }
}

TEST(ContextPaletteRulesTest, ConditionsOutsideTheDisplays)
{
    const SmartPaletteDisplays line{{K::line}};
    // The third field turns on the theme header. Geometry and styles then drop out, while the
    // line's own rows stay.
    ContextPaletteInputs theme{line, allTypes(), true};
    EXPECT_EQ(ContextPaletteRules::sections(theme), (std::vector<S>{S::themeHeader, S::line, S::stroke}));
    ContextPaletteInputs noTheme{line, allTypes()};
    // Without a theme on the canvas the styles section is the one that goes; the rest of the
    // line's rows are unchanged.
    noTheme.canvasHasTheme = false;
    EXPECT_EQ(ContextPaletteRules::sections(noTheme), (std::vector<S>{S::geometry, S::line, S::stroke}));
    ContextPaletteInputs noController{{SmartPaletteDisplay::tool(0)}, allTypes()};
    // A tool display would bring at least the tool section, so the empty result comes from the
    // missing window controller.
    noController.hasWindowController = false;
    EXPECT_TRUE(ContextPaletteRules::sections(noController).empty());
    QSet<PaletteType> withoutStroke = allTypes();
    // Taking a type out of the set hides its section and leaves the others and their order as they
    // were.
    withoutStroke.remove(PaletteType::stroke);
    EXPECT_EQ(ContextPaletteRules::sections({line, withoutStroke}), (std::vector<S>{S::geometry, S::styles, S::line}));
    // With no types at all the theme header still shows, so it does not depend on an entry in the
    // set.
    EXPECT_EQ(ContextPaletteRules::sections({line, {}, true}), (std::vector<S>{S::themeHeader}));
    // The label rows follow the fill entry.
    QSet<PaletteType> withoutFill = allTypes();
    withoutFill.remove(PaletteType::fill);
    const auto labelSections = ContextPaletteRules::sections({{{K::label}}, withoutFill});
    EXPECT_EQ(std::count(labelSections.begin(), labelSections.end(), S::label), 0);
}

TEST(ContextPaletteRulesTest, ToolHeader)
{
    using D = SmartPaletteDisplay;
    EXPECT_EQ(ContextPaletteRules::toolHeaderHeight(0), 80);
    EXPECT_EQ(ContextPaletteRules::toolHeaderHeight(12), 65);
    EXPECT_EQ(ContextPaletteRules::toolHeaderHeight(6), 95);
    // Tool 15 does bring the tool section, yet its header has no height. A number such as 99 gets
    // the same zero instead of failing.
    EXPECT_EQ(ContextPaletteRules::toolHeaderHeight(15), 0);
    EXPECT_EQ(ContextPaletteRules::toolHeaderHeight(99), 0);
    EXPECT_FALSE(ContextPaletteRules::toolDivider({D::tool(0)}));
    // The divider does not depend on whether sections follow: tool 7 brings several and has none,
    // while tool 12 brings just its own section and has one.
    EXPECT_FALSE(ContextPaletteRules::toolDivider({D::tool(7)}));
    EXPECT_TRUE(ContextPaletteRules::toolDivider({D::tool(12)}));
    EXPECT_TRUE(ContextPaletteRules::toolDivider({D::tool(5)}));
    EXPECT_EQ(ContextPaletteRules::toolOptions(12), ToolOptionsPalette::zoom);
    EXPECT_EQ(ContextPaletteRules::toolOptions(10), ToolOptionsPalette::stamp);
    EXPECT_EQ(ContextPaletteRules::toolOptions(1), ToolOptionsPalette::none);
}

} // namespace
