#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/StructureCommands.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/GridInfo.h>

#include <gtest/gtest.h>

namespace {

const StructureCommands::Command &command(const char *identifier)
{
    for (const auto &c : StructureCommands::commands())
        if (c.identifier == QLatin1String(identifier))
            return c;
    throw std::logic_error(identifier);
}

struct StructureFixture : ::testing::Test, WithApplication
{
    EditingTestHost host;
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(10.5, 10.5, 40, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(30.5, 20.5, 40, 20));

    StructureFixture()
    {
        host.addWithoutUndo({a, b});
        host.canvasSelection.clearAndSelectGraphics({a, b});
    }
};

// Each command changes the canvas as one step that undoes and redoes.
TEST_F(StructureFixture, CommandsChangeTheCanvasAndUndo)
{
    struct Case
    {
        const char *identifier;
        std::function<bool(StructureFixture &)> check;
    };
    const Case cases[] = {
        {"arrange.hideGraphics", [](StructureFixture &f) { return !f.a->isVisible() && !f.b->isVisible(); }},
        {"arrange.unionShapes", [](StructureFixture &f) { return f.host.canvas->graphicCount() == 1; }},
        {"arrange.alignToGrid",
         [](StructureFixture &f) { return f.a->frame().topLeft() == f.host.canvas->forceGridPoint(QPointF(10.5, 10.5)); }},
        {"arrange.groupAsSubgraph",
         [](StructureFixture &f) { return f.host.canvas->graphicCount() == 1 && f.a->group() && f.a->group() == f.b->group(); }},
        {"arrange.makeTable", [](StructureFixture &f) { return f.host.canvas->graphicCount() == 1 && f.a->group(); }},
        {"arrange.makeArtboard", [](StructureFixture &f) { return f.host.canvas->layers().size() == 2; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identifier);
        host.canvasSelection.clearAndSelectGraphics({a, b});
        const PlistDictionary before = host.snapshot();
        bool changed = false;
        host.step([&] { changed = StructureCommands::run(command(c.identifier), host); });
        EXPECT_TRUE(changed);
        EXPECT_TRUE(c.check(*this));
        host.expectUndoAndRedo(before);
    }
}

TEST_F(StructureFixture, AReadOnlyDocumentIsLeftAlone)
{
    host.readOnly = true;
    EXPECT_FALSE(StructureCommands::run(command("arrange.hideGraphics"), host));
    EXPECT_TRUE(a->isVisible());
}

} // namespace
