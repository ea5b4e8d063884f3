// Converting the text of graphics to shapes from the Arrange menu: the outlines land where the
// text was drawn, in the text's colour; empty and typed texts are refused; one undo step.
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/StructureCommands.h"
#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/TextStyles/TextToShapes.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace {

const QString Convert = QStringLiteral("arrange.convertTextToShapes");

AttributedString redText(const QString &characters)
{
    TextAttributes attributes = defaultTextAttributes();
    attributes.character.foregroundColor = QColor(255, 0, 0);
    return AttributedString(characters, attributes);
}

struct TextToShapesFixture : ::testing::Test, WithApplication
{
    EditingTestHost host;
    CommandContext commands;
    std::shared_ptr<ShapedGraphic> boxed = ShapedGraphic::make(QRectF(20, 20, 120, 60));
    std::shared_ptr<ShapedGraphic> bare = ShapedGraphic::make(QRectF(200, 20, 120, 60));
    std::shared_ptr<ShapedGraphic> empty = ShapedGraphic::make(QRectF(20, 200, 40, 40));

    TextToShapesFixture()
    {
        StructureCommands::install(commands, host);
        VFWithoutUndo(&host.undo, [&] {
            boxed->setTextContents(redText(QStringLiteral("Hi")));
            bare->setTextContents(redText(QStringLiteral("Ok")));
            bare->setFillStyle(bare->fillStyle()->styleWithDraws(false));
            bare->setStrokeStyle(bare->strokeStyle()->styleWithDraws(false));
            host.canvas->addGraphics({boxed, bare, empty});
        });
    }

    bool enabled()
    {
        CommandState state;
        commands.validate(Convert, state, {});
        return state.enabled;
    }
};

TEST_F(TextToShapesFixture, TextBecomesFilledOutlinesWhereItWasDrawnAsOneStep)
{
    const QPainterPath drawn = TextToShapes::textOutlineOfGraphic(*boxed);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(boxed->bounds().contains(drawn.boundingRect().center())) << "the text is drawn inside its box";

    host.canvasSelection.clearAndSelectGraphics({boxed, bare});
    ASSERT_TRUE(enabled());
    const PlistDictionary before = host.snapshot();
    host.step([&] { commands.run(Convert, {}); });

    // The boxed shape keeps its look without text; the bare one, which showed only its text, goes.
    EXPECT_TRUE(boxed->textContents().isEmpty());
    EXPECT_EQ(bare->layer(), nullptr);
    const GraphicList made = host.canvasSelection.selectedGraphics();
    ASSERT_EQ(made.size(), 2u) << "one shape per converted text, selected";
    for (const GraphicPtr &shape : made) {
        EXPECT_FALSE(shape->strokeStyle()->draws());
        EXPECT_TRUE(shape->fillStyle()->draws());
        EXPECT_EQ(shape->fillStyle()->color().toQColor().rgb(), QColor(255, 0, 0).rgb());
        EXPECT_TRUE(dynamic_cast<SolidGraphic &>(*shape).textContents().isEmpty());
    }
    const QRectF boxedOutline = made.front()->bounds().united(made.back()->bounds());
    EXPECT_TRUE(boxedOutline.intersects(drawn.boundingRect()));
    EXPECT_NEAR(made.front()->bounds().width(), drawn.boundingRect().width(), 1.0);
    // In front of the graphic it came from.
    VTLayer *layer = boxed->layer();
    EXPECT_LT(layer->indexOfGraphic(made.front().get()), layer->indexOfGraphic(boxed.get()));
    host.expectUndoAndRedo(before);
}

TEST_F(TextToShapesFixture, IsRefusedWithoutTextWhileTypingAndInAReadOnlyDocument)
{
    host.canvasSelection.clearAndSelectGraphics({empty});
    EXPECT_FALSE(enabled()) << "no text to convert";
    EXPECT_FALSE(TextToShapes::convertTextInSelectedGraphicsToShapes(*host.canvas, host.canvasSelection));

    host.canvasSelection.clearAndSelectGraphics({boxed});
    EXPECT_TRUE(enabled());
    host.readOnly = true;
    EXPECT_FALSE(enabled());
    host.readOnly = false;

    struct NoView : VTTextEditingHost
    {
        void setEditingGraphic(SolidGraphic *, VSStyledTextView *) override {}
    } view;
    ASSERT_TRUE(boxed->textArea()->startEditingWithEvent(nullptr, &view));
    EXPECT_FALSE(enabled()) << "not while the text is being typed";
    boxed->textArea()->endEditingInView(&view);
    EXPECT_TRUE(enabled());
}

TEST_F(TextToShapesFixture, TheArrangeMenuOffersIt)
{
    CommandRouter router;
    QMenu arrange;
    StructureCommands::addMenuItems(arrange, router);
    QAction *item = arrange.findChild<QAction *>(Convert);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Convert Text to Shapes"));
}

} // namespace
