// The selection status text and focus mode on reference objects.

#include "support/ViewModelTestSupport.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the text that reports the selection and the list of focused graphics, two linked parts of
// the view model's state. Each test fills canvases first, then drives the view model through
// setCurrentModel(), the current selection and setFocusedGraphics(), and reads the outcome back.
// The focus sets the total in the status text, is filled by selecting on a reference canvas, and
// takes its styles from the display theme. Order matters: the selection calls act on the canvas
// that is current, and a switch of canvas either keeps the focus or ends it.
class TavloViewModelFocusTest : public ::testing::Test, protected WindowFixture
{
protected:
    /// `counts` graphics on as many layers; hidden layers are marked by a negative count.
    void fillLayers(VTModel *canvas, std::initializer_list<int> counts)
    {
        VFWithoutUndo(&undo, [&] {
            int index = 0;
            for (int count : counts) {
                // The canvas must already have one layer: the first count fills that one and later
                // counts add their own. A count of 0 leaves an empty, visible layer.
                VTLayer *layer = index == 0 ? canvas->layers().front().get() : canvas->addLayerAtIndex(index);
                for (int i = 0; i < std::abs(count); ++i)
                    canvas->addGraphic(ShapedGraphic::make(QRectF(i * 20, 0, 10, 10)), layer);
                // The sign only hides the layer, since the loop above uses the absolute value; -4
                // gives four graphics that nobody sees.
                if (count < 0)
                    layer->setVisible(false);
                ++index;
            }
        });
    }
};

TEST_F(TavloViewModelFocusTest, StatusTextCountsVisibleGraphicsOrTheFocus)
{
    EXPECT_EQ(viewModel->selectionStatusText(), QString());
    // Visible graphics come to 2 + 0 + 5 = 7. The 4 on the hidden layer must stay out of the
    // totals expected below.
    fillLayers(canvases[0], {2, 0, 5, -4});
    viewModel->setCurrentModel(canvases[0]);
    EXPECT_EQ(viewModel->selectionStatusText(), QStringLiteral("Canvas selected"));
    const GraphicList graphics = canvases[0]->graphics();
    viewModel->currentSelection()->selectGraphics({graphics[0], graphics[1]});
    EXPECT_EQ(viewModel->selectionStatusText(), QStringLiteral("2 of 7 objects selected"));

    // A total of one checks the singular "object" in the text.
    fillLayers(canvases[1], {1});
    viewModel->setCurrentModel(canvases[1]);
    viewModel->currentSelection()->selectGraphic(canvases[1]->graphics().front());
    EXPECT_EQ(viewModel->selectionStatusText(), QStringLiteral("1 of 1 object selected"));
    viewModel->setCurrentModel(canvases[2]);
    EXPECT_EQ(viewModel->selectionStatusText(), QStringLiteral("Canvas selected"));

    // The focus decides the total, whatever the layers hold; an empty focus is no focus.
    viewModel->setCurrentModel(canvases[0]);
    viewModel->setFocusedGraphics(GraphicList {graphics[0], graphics[1], graphics[2]});
    // One selected graphic out of a focus of three reads "1 of 3", although the canvas still shows
    // 7.
    viewModel->currentSelection()->clearAndSelectGraphic(graphics[0]);
    EXPECT_EQ(viewModel->selectionStatusText(), QStringLiteral("1 of 3 objects selected"));
    viewModel->setFocusedGraphics(GraphicList());
    EXPECT_EQ(viewModel->selectionStatusText(), QStringLiteral("1 of 7 objects selected"));
    // With an empty focus the intersection lets the whole list through instead of returning
    // nothing.
    EXPECT_EQ(viewModel->intersectFocusedWith(graphics), graphics);
}

TEST_F(TavloViewModelFocusTest, EditingReferenceObjectsFocusesOnThem)
{
    VTModel *reference = portfolio.makeReferenceGraphicsModel();
    const GraphicPtr single = addShape(reference);
    const GraphicPtr member = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    auto group = std::make_shared<Group>(GraphicList {member, ShapedGraphic::make(QRectF(10, 0, 5, 5))});
    const GraphicPtr otherMember = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    auto other = std::make_shared<Group>(GraphicList {otherMember, ShapedGraphic::make(QRectF(10, 0, 5, 5))});
    VFWithoutUndo(&undo, [&] { reference->addGraphics({group, other}); });
    viewModel->setCurrentModel(reference);
    ASSERT_TRUE(viewModel->isEditingReferenceGraphics());
    // Counting starts after the switch to the reference canvas and is not reset, so the value 1
    // below covers everything since the observer was added.
    int told = 0;
    auto token = viewModel->observeFocusedGraphics([&](const auto &) { ++told; });

    viewModel->currentSelection()->selectGraphic(single);
    EXPECT_EQ(viewModel->focusedGraphics(), GraphicList {single});
    EXPECT_EQ(told, 1);
    // Neither a selection notice without a change nor a visibility update may tell the observers
    // again while the focus stays the same.
    viewModel->currentSelection()->postSelectionChangeWithoutActualChange();
    viewModel->updateReferenceObjectGraphicVisibility();
    EXPECT_EQ(told, 1);

    // A member of a reference group focuses on the group; two groups on both.
    viewModel->currentSelection()->clearAndSelectGraphic(group);
    EXPECT_EQ(viewModel->focusedGraphics(), GraphicList {group});
    viewModel->currentSelection()->clearAndSelectGraphics({group, other});
    // The sets make the comparison independent of the order of the focus. They would also hide a
    // duplicate, which the size check after deselecting catches.
    const GraphicList both = viewModel->focusedGraphics();
    EXPECT_EQ(std::set<GraphicPtr>(both.begin(), both.end()), (std::set<GraphicPtr> {group, other}));

    // Deselecting keeps the focus; switching canvas ends it.
    viewModel->currentSelection()->clearSelection();
    EXPECT_EQ(viewModel->focusedGraphics().size(), 2u);
    viewModel->setCurrentModel(canvases[0]);
    EXPECT_TRUE(viewModel->focusedGraphics().empty());

    // Outside the reference canvas the selection never changes the focus.
    viewModel->currentSelection()->selectGraphic(addShape(canvases[0]));
    EXPECT_TRUE(viewModel->focusedGraphics().empty());
}

TEST_F(TavloViewModelFocusTest, TheDisplayThemeFollowsTheCanvasLeftAndStylesTheFocus)
{
    // Canvas 0 has a theme of its own; its shape style graphic is what focused shapes follow.
    auto theme = std::make_shared<VTModel>();
    VFWithoutUndo(&undo, [&] {
        canvases[0]->setThemeScope(1);
        canvases[0]->setTheme(theme);
        theme->addLayerAtIndex(0);
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 10, 10)), ThemeStyle::shape());
    });
    VTModel *reference = portfolio.makeReferenceGraphicsModel();
    const GraphicList shapes {ShapedGraphic::make(QRectF(0, 0, 5, 5)), ShapedGraphic::make(QRectF(10, 0, 5, 5)),
                              ShapedGraphic::make(QRectF(20, 0, 5, 5))};
    auto group = std::make_shared<Group>(shapes);
    VFWithoutUndo(&undo, [&] { reference->addGraphic(group); });

    viewModel->setCurrentModel(canvases[0]);
    viewModel->setFocusedGraphics(GraphicList {group});
    // Drops the entries of the setup, so the check for "clearOpenGroup" sees only the switch to
    // the reference canvas.
    trace.clear();
    viewModel->setCurrentModel(reference);
    // The view model still shows the theme of canvas 0 after leaving it, because the reference
    // canvas came straight after it.
    EXPECT_EQ(viewModel->displayTheme.get().lock(), theme);
    EXPECT_EQ(viewModel->focusedGraphics(), GraphicList {group}) << "the focus is kept";
    EXPECT_FALSE(trace.contains(QStringLiteral("clearOpenGroup")));

    // An edit of the theme canvas styles the focused shapes again, not their group.
    for (const GraphicPtr &shape : shapes)
        VFWithoutUndo(&undo, [&] { shape->setReferenceGraphic(nullptr); });
    // The references were cleared just before, so finding them set again proves that this edit
    // restyled the shapes. The new name itself is not looked at; it only serves as a change to the
    // theme's graphic.
    VFWithoutUndo(&undo, [&] { theme->solidGraphic()->setGraphicName(QStringLiteral("Shape style")); });
    for (const GraphicPtr &shape : shapes)
        EXPECT_EQ(shape->referenceGraphic(), theme->solidGraphic());
    EXPECT_EQ(group->referenceGraphic(), nullptr);

    // Any other switch ends the focus.
    viewModel->setCurrentModel(canvases[1]);
    // The expected value is an optional that holds an empty list, which differs from std::nullopt.
    // The same goes for the stack below.
    EXPECT_EQ(viewModel->focusedGraphicsValue(), std::optional<GraphicList>(GraphicList()));
    EXPECT_EQ(viewModel->focusedGraphicsStack.get(), std::optional<std::vector<GraphicList>>(std::vector<GraphicList>()));
}

} // namespace
