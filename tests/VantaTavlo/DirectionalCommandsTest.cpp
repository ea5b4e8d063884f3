/*
 * Checks how the commands find a neighbour of the selected graphic, move the selection to it and
 * put copies of the selection beside it. The base fixture supplies the host, with its canvas,
 * selection and undo manager, and the commands that act on it. The first group of tests works on
 * six squares laid out so that distance, alignment and locking each decide a result. The second
 * swaps in a host that records which graphic is being typed in, because the commands carry typing
 * along with the selection.
 */
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/DirectionalCommands.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <gtest/gtest.h>

namespace {

// A plus of shapes around a centre one, and one exactly on the diagonal.
struct DirectionFixture : EditingCommandsTest<DirectionalCommands>
{
    DirectionalCommands &directions = commands;
    std::shared_ptr<ShapedGraphic> centre = ShapedGraphic::make(QRectF(200, 200, 20, 20));
    // Five units off the centre's row, while the farther square lies exactly on it. Finding this
    // one for Left shows that a neighbour need not line up exactly and that the nearer one wins.
    std::shared_ptr<ShapedGraphic> left = ShapedGraphic::make(QRectF(100, 205, 20, 20));
    std::shared_ptr<ShapedGraphic> farLeft = ShapedGraphic::make(QRectF(20, 200, 20, 20));
    std::shared_ptr<ShapedGraphic> above = ShapedGraphic::make(QRectF(200, 100, 20, 20));
    std::shared_ptr<ShapedGraphic> right = ShapedGraphic::make(QRectF(300, 200, 20, 20));
    // Offset by 100 both across and down from the centre, so neither axis dominates.
    std::shared_ptr<ShapedGraphic> diagonal = ShapedGraphic::make(QRectF(300, 300, 20, 20));

    DirectionFixture()
    {
        host.addWithoutUndo({centre, left, farLeft, above, right, diagonal});
        host.canvasSelection.clearAndSelectGraphic(centre);
    }
};

TEST_F(DirectionFixture, TheNearestGraphicInEachDirection)
{
    EXPECT_EQ(directions.graphicInDirection(DirectionalCommands::Left), left);
    EXPECT_EQ(directions.graphicInDirection(DirectionalCommands::Up), above);
    EXPECT_EQ(directions.graphicInDirection(DirectionalCommands::Right), right);
    // The diagonal one is in no direction; nothing else lies below.
    EXPECT_EQ(directions.graphicInDirection(DirectionalCommands::Down), nullptr);
    // A bare number in place of a named direction gives null, not a fallback to some neighbour.
    EXPECT_EQ(directions.graphicInDirection(7), nullptr);
    // A locked graphic is passed over: the left square is still the nearest, yet the search goes
    // on to the one behind it.
    VFWithoutUndo(&host.undo, [&] { left->setIsLocked(true); });
    EXPECT_EQ(directions.graphicInDirection(DirectionalCommands::Left), farLeft);
    directions.selectGraphicInDirection(DirectionalCommands::Up);
    EXPECT_EQ(host.canvasSelection.selectedGraphics(), GraphicList {above});
    // With nothing selected and nothing being typed in, the search has no graphic to start from.
    host.canvasSelection.clearSelection();
    EXPECT_EQ(directions.graphicInDirection(DirectionalCommands::Left), nullptr);
}

TEST_F(DirectionFixture, CopiesBesideTheSelectionUndoAsOneStep)
{
    struct Case
    {
        unsigned direction;
        bool connected;
        QPointF corner;
    };
    // The gaps are read from the canvas, so the expected corners follow its settings. The row gap
    // applies to copies made left or right, the column gap to those above or below.
    const double row = host.canvas->spaceBetweenObjectsInRow();
    const double column = host.canvas->spaceBetweenObjectsInColumn();
    // Corners are top left ones, so a copy to the left or above is moved by its own size of 20
    // plus the gap. With a gap of 30, Left would give x = 150 and Right x = 250.
    const Case cases[] = {
        {DirectionalCommands::Left, false, {200 - 20 - row, 200}},
        {DirectionalCommands::Up, false, {200, 200 - 20 - column}},
        {DirectionalCommands::Right, true, {200 + 20 + row, 200}},
        {DirectionalCommands::Down, true, {200, 200 + 20 + column}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.direction);
        // The round before left its copy selected, so the centre has to be selected again.
        host.canvasSelection.clearAndSelectGraphic(centre);
        const PlistDictionary before = host.snapshot();
        // Counted anew each round and compared as a difference, so copies from earlier rounds do
        // not matter.
        const qsizetype count = host.canvas->graphicCount();
        GraphicList copies;
        host.step([&] { copies = directions.addGraphicsInDirection(c.direction, c.connected); });
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies.front()->geometricBounds().topLeft(), c.corner);
        // A connected copy adds two graphics, the copy and the line that joins it.
        EXPECT_EQ(host.canvas->graphicCount(), count + (c.connected ? 2 : 1));
        EXPECT_EQ(host.canvasSelection.selectedGraphics(), copies);
        if (c.connected) {
            // The command returns just the copies, so the line is looked up on the canvas. It must
            // run from the original at its tail to the copy at its head.
            const GraphicList all = host.canvas->graphics();
            bool joined = false;
            for (const GraphicPtr &graphic : all)
                if (auto *line = dynamic_cast<LineGraphic *>(graphic.get()))
                    joined = joined || (line->tail().target() == centre && line->head().target() == copies.front());
            EXPECT_TRUE(joined);
        }
        host.expectUndoAndRedo(before);
    }
}

} // namespace

namespace {

// A host whose canvas view types in one graphic at a time.
struct TypingHost : EditingTestHost
{
    // The graphic being typed in, or null when there is no typing. Tests set it directly to begin
    // in the middle of typing and read it afterwards.
    GraphicPtr typing;
    bool editText(const GraphicPtr &graphic) override
    {
        typing = graphic;
        return true;
    }
    GraphicPtr editingGraphic() const override { return typing; }
    void endTextEditing() override { typing.reset(); }
};

struct TypingFixture : EditingCommandsTest<DirectionalCommands, TypingHost>
{
    DirectionalCommands &directions = commands;
    std::shared_ptr<ShapedGraphic> centre = ShapedGraphic::make(QRectF(200, 200, 20, 20));
    std::shared_ptr<ShapedGraphic> left = ShapedGraphic::make(QRectF(100, 205, 20, 20));

    // Nothing is selected here, so a test can start from typing alone.
    TypingFixture() { host.addWithoutUndo({centre, left}); }
};

} // namespace

TEST_F(TypingFixture, TypingGoesAlongToTheGraphicFoundOrCopied)
{
    // Typing with nothing selected: the search starts from the graphic typed in.
    host.typing = centre;
    directions.selectGraphicInDirection(DirectionalCommands::Left);
    EXPECT_EQ(host.canvasSelection.selectedGraphics(), GraphicList {left});
    EXPECT_EQ(host.typing, left) << "the typing moved along";

    // The step before moved both the selection and the typing to the left square, so both are put
    // back.
    host.canvasSelection.clearAndSelectGraphic(centre);
    host.typing = centre;
    const GraphicList copies = directions.addGraphicsInDirection(DirectionalCommands::Right, false);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(host.typing, copies.front()) << "the copy takes over the typing";

    // Not typing: a single copy starts typing, several copies are only selected.
    host.typing.reset();
    host.canvasSelection.clearAndSelectGraphic(left);
    EXPECT_EQ(directions.addGraphicsInDirection(DirectionalCommands::Up, false).front(), host.typing);
    host.typing.reset();
    host.canvasSelection.clearAndSelectGraphics({centre, left});
    // Two selected graphics give two copies, and the typing that was reset above must stay null.
    EXPECT_EQ(directions.addGraphicsInDirection(DirectionalCommands::Down, false).size(), 2u);
    EXPECT_EQ(host.typing, nullptr);
    EXPECT_EQ(host.canvasSelection.count(), 2);
}

TEST_F(TypingFixture, ConnectedCopiesAreJoinedInTheLineToolsStyle)
{
    auto prototype = LineGraphic::make({QPointF(0, 0), QPointF(10, 0)});
    // The width of 7 marks the prototype, so the joining line can be recognised as styled after
    // it.
    prototype->setStrokeStyle(prototype->strokeStyle()->styleWithLineWidth(7));
    // Has to be in place before the copy is made, as the joining line is created during that call.
    host.canvas->prototypeManager().setPrototype(PrototypeManager::Kind::Line, prototype);
    host.canvasSelection.clearAndSelectGraphic(centre);
    const GraphicList copies = directions.addGraphicsInDirection(DirectionalCommands::Right, true);
    ASSERT_EQ(copies.size(), 1u);
    const LineGraphic *joining = nullptr;
    for (const GraphicPtr &graphic : host.canvas->graphics())
        if (auto *line = dynamic_cast<LineGraphic *>(graphic.get()); line && line->head().target() == copies.front())
            joining = line;
    ASSERT_TRUE(joining);
    EXPECT_EQ(joining->strokeStyle()->lineWidth(), 7.0);
    EXPECT_EQ(joining->tail().target(), centre);
}
