// Text laid along a shape's outline is dragged along it on the canvas: the press on its glyphs
// takes hold of the text, not of the shape, and the drag is one undo step.
#include "common/TestPictures.h"
#include "support/CanvasTestSupport.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

struct TextOnPathDrag : ::testing::Test
{
    void SetUp() override
    {
        TextAttributes left = defaultTextAttributes();
        left.paragraph.alignment = TextAlignment::Left;
        shape = std::static_pointer_cast<ShapedGraphic>(h.addShape(QRectF(100, 100, 200, 100)));
        h.withoutUndo([&] {
            shape->setTextContents(AttributedString(QStringLiteral("Along the edge"), left));
            shape->setTextFlow(VTTextFlow::FollowPath);
            // The text starts 20 points along the top edge, its glyphs standing above it.
            shape->setTextOnCurveLocation(QPointF(120, 100));
        });
    }

    /// The point of the outline where the text is anchored, canvas coordinates.
    QPointF anchorPoint() const
    {
        const QPainterPath path = shape->solidPath();
        const std::optional<double> anchor = shape->textOnPathAnchor();
        return anchor ? shape->transform().map(path.pointAtPercent(path.percentAtLength(*anchor))) : QPointF(-1, -1);
    }

    CanvasHarness h;
    std::shared_ptr<ShapedGraphic> shape;
};

} // namespace

TEST_F(TextOnPathDrag, TheTextSlidesAlongTheOutlineAndUndoesInOneStep)
{
    const QPointF onText(130, 96);
    ASSERT_TRUE(shape->textArea()->textHitAtPoint(onText)) << "the press lies on the glyphs";
    EXPECT_NEAR(anchorPoint().x(), 120, 0.5);
    const QRectF frame = shape->bounds();
    const PlistDictionary before = h.canvasPlist();

    // Dragged to the right of the shape: the text takes the nearest place, on the right edge.
    h.dragFromTo(onText, QPointF(330, 160));
    h.settle();
    EXPECT_EQ(shape->bounds(), frame) << "the shape stays where it is";
    EXPECT_NEAR(anchorPoint().x(), 300, 0.5);
    EXPECT_NEAR(anchorPoint().y(), 160, 0.5);
    EXPECT_TRUE(shape->textArea()->textHitAtPoint(QPointF(305, 170))) << "drawn down the right edge";
    EXPECT_FALSE(shape->textArea()->textHitAtPoint(onText));
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Move Text"));
    TestPictures::save(h.view->grab(), QStringLiteral("TextOnPathDragTest-dragged.png"));

    ASSERT_TRUE(h.undo().undo());
    EXPECT_EQ(h.canvasPlist(), before) << "one step back to the start";
    EXPECT_FALSE(h.undo().canUndo());
    ASSERT_TRUE(h.undo().redo());
    EXPECT_NEAR(anchorPoint().y(), 160, 0.5);
    ASSERT_TRUE(h.undo().undo());

    // Below the shape the text goes onto the bottom edge; where it sits is kept with the text.
    h.dragFromTo(onText, QPointF(200, 230));
    h.settle();
    EXPECT_NEAR(anchorPoint().y(), 200, 0.5) << "onto the bottom edge";
    EXPECT_NE(shape->textPositionStyle()->defaultTextOffset(), QPointF());
}

TEST_F(TextOnPathDrag, APressBesideTheGlyphsMovesTheShape)
{
    const QPointF inside(200, 170);
    ASSERT_FALSE(shape->textArea()->textHitAtPoint(inside));
    const QPointF anchor = anchorPoint();
    h.dragFromTo(inside, inside + QPointF(40, 10));
    h.settle();
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(140, 110));
    EXPECT_EQ(h.undo().undoActionName(), QStringLiteral("Move"));
    EXPECT_NEAR(anchorPoint().x(), anchor.x() + 40, 0.5) << "the text moves with its shape";
    EXPECT_NEAR(anchorPoint().y(), anchor.y() + 10, 0.5);
}
