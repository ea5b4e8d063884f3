/*
 * Runs arrange commands, looked up by identifier, on three shapes that are out of line, and
 * compares the frames that result. The fixture puts the shapes on the canvas outside undo and
 * selects them, so the first step undo meets is the command's own. Alignments expected to work run
 * inside host.step, and the tests then take them back through the undo stack.
 */
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/AlignmentCommands.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <gtest/gtest.h>

namespace {

// Throws on an unknown identifier, so a misspelt one fails the test instead of aligning something
// else. The result refers into the list from objectCommands(), which must stay alive while it is
// used.
const AlignmentCommands::ObjectCommand &command(const char *identifier)
{
    for (const auto &c : AlignmentCommands::objectCommands())
        if (c.identifier == QLatin1String(identifier))
            return c;
    throw std::logic_error(identifier);
}

// Three shapes of different sizes, none lined up.
struct AlignFixture : ::testing::Test
{
    EditingTestHost host;
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(10, 10, 40, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(100, 80, 60, 30));
    std::shared_ptr<ShapedGraphic> c = ShapedGraphic::make(QRectF(40, 200, 20, 40));

    AlignFixture()
    {
        AppTestSupport::ensureApplication();
        VFWithoutUndo(&host.undo, [&] {
            host.canvas->addGraphics({a, b, c});
        });
        host.canvasSelection.clearAndSelectGraphics({a, b, c});
    }

    std::vector<double> lefts() const { return {a->frame().left(), b->frame().left(), c->frame().left()}; }
    std::vector<double> rights() const { return {a->frame().right(), b->frame().right(), c->frame().right()}; }
    std::vector<double> tops() const { return {a->frame().top(), b->frame().top(), c->frame().top()}; }
};

// An empty list counts as equal, since the predicate is then never called and front() never read.
// The comparison is exact, with no tolerance for rounding.
bool allEqual(const std::vector<double> &values)
{
    return std::all_of(values.begin(), values.end(), [&](double v) { return v == values.front(); });
}

// Each command lines the graphics up as its name says, as one step that undoes and redoes.
TEST_F(AlignFixture, ObjectCommandsLineUpAndUndo)
{
    struct Case
    {
        const char *identifier;
        std::function<bool(AlignFixture &)> lined;
    };
    // The offset case expects the lefts the shapes were made with, 10, 100 and 40, so it passes
    // only when the earlier alignments are no longer in force.
    const Case cases[] = {
        {"arrange.alignLeftEdges", [](AlignFixture &f) { return allEqual(f.lefts()); }},
        {"arrange.alignRightEdges", [](AlignFixture &f) { return allEqual(f.rights()); }},
        {"arrange.alignTopEdges", [](AlignFixture &f) { return allEqual(f.tops()); }},
        {"arrange.alignVerticalCenters",
         [](AlignFixture &f) {
             // Compares x centers, which start at 30, 130 and 50.
             return f.a->frame().center().x() == f.b->frame().center().x()
                    && f.b->frame().center().x() == f.c->frame().center().x();
         }},
        // Offsetting a column keeps every graphic's horizontal place.
        {"arrange.offsetVertically",
         [](AlignFixture &f) { return f.lefts() == std::vector<double> {10, 100, 40}; }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.identifier);
        const PlistDictionary before = host.snapshot();
        bool moved = false;
        host.step([&] { moved = AlignmentCommands::run(command(testCase.identifier), host); });
        EXPECT_TRUE(moved);
        EXPECT_TRUE(testCase.lined(*this));
        host.expectUndoAndRedo(before);
    }
}

TEST_F(AlignFixture, AlignColumnFollowsTheCanvasRememberedAlignment)
{
    // The remembered alignment is set outside undo, so the undo below takes back the aligning
    // alone. Here 2 lines up right edges and 0 left edges; with widths 40, 60 and 20 the same
    // frames cannot pass both checks.
    VFWithoutUndo(&host.undo, [&] { host.canvas->setColumnAlignment(2); });
    host.step([&] { AlignmentCommands::run(command("arrange.alignColumn"), host); });
    EXPECT_TRUE(allEqual(rights()));
    ASSERT_TRUE(host.undo.undo());
    VFWithoutUndo(&host.undo, [&] { host.canvas->setColumnAlignment(0); });
    host.step([&] { AlignmentCommands::run(command("arrange.alignColumn"), host); });
    EXPECT_TRUE(allEqual(lefts()));
}

TEST_F(AlignFixture, AReadOnlyDocumentAlignsNothing)
{
    host.readOnly = true;
    EXPECT_FALSE(AlignmentCommands::run(command("arrange.alignLeftEdges"), host));
    EXPECT_EQ(lefts(), (std::vector<double> {10, 100, 40}));
}

} // namespace
