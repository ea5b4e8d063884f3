/*
 * Checks that a shape's text scale, offset, flow, wrapping and placement live in one text position
 * style, which can be set whole or through single setters. Undoable edits run through the
 * fixture's step and setup runs inside VFWithoutUndo, so the undo stack holds just the changes
 * under test. The later tests link an instance to a reference graphic and follow the style as it
 * is inherited and then overridden.
 */
#include "support/ModelFixture.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

#include <gtest/gtest.h>

TEST(SolidGraphicTextPosition, TextLayoutSettersAndTheTextPositionStyleAreOneValue)
{
    ModelFixture f;
    auto shape = ShapedGraphic::make(QRectF(0, 0, 100, 50));
    // Adding the shape must leave no undo entry, or the canUndo check after the fourth undo would
    // fail.
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(shape); });

    f.step([&] { shape->setTextScaleFactor(QSizeF(0.5, 2)); });
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Change Text Scale"));
    f.step([&] { shape->setTextOffsetProportionalToGraphicCenter(QPointF(0.25, -3)); });
    f.step([&] { shape->setTextFlow(VTTextFlow::ClipOverflow, false); });
    const auto style = shape->textPositionStyle();
    EXPECT_EQ(style->defaultTextScale(), QSizeF(0.5, 2));
    EXPECT_EQ(style->defaultTextOffset(), QPointF(0.25, -1)) << "clamped as the setter clamps";
    EXPECT_EQ(style->textFlow(), VTTextFlow::ClipOverflow);
    EXPECT_FALSE(style->autoWrap());

    // A style set directly is what the graphic lays its text out with.
    f.step([&] { shape->setTextPositionStyle(TextPositionStyleElement::defaultElement()->styleWithDefaultTextScale(QSizeF(0.8, 0.8))); });
    // The new style starts from the default element, so it replaces the earlier settings as a
    // whole: flow and wrapping return to their defaults though only the scale was given.
    EXPECT_EQ(shape->textScaleFactor(), QSizeF(0.8, 0.8));
    EXPECT_EQ(shape->textFlow(), VTTextFlow::ShowOverflow);
    EXPECT_TRUE(shape->autoWrap());

    // Four steps were made, and the undos take them back newest first: whole style, flow with
    // wrapping, offset, scale.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(shape->textFlow(), VTTextFlow::ClipOverflow);
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(shape->textFlow(), VTTextFlow::ShowOverflow);
    EXPECT_TRUE(shape->autoWrap()) << "flow and wrapping set together undo together";
    ASSERT_TRUE(f.undo.undo());
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(*shape->textPositionStyle(), *TextPositionStyleElement::defaultElement());
    EXPECT_FALSE(f.undo.canUndo());

    // Setting the value it has changes nothing and registers nothing.
    shape->setTextScaleFactor(QSizeF(1, 1));
    EXPECT_FALSE(f.undo.canUndo());
}

TEST(SolidGraphicTextPosition, AGraphicInheritsItsTextLayoutUntilItSetsItsOwn)
{
    ModelFixture f;
    auto reference = ShapedGraphic::make(QRectF(0, 0, 100, 50));
    auto instance = ShapedGraphic::make(QRectF(0, 100, 100, 50));
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({reference, instance});
        ASSERT_TRUE(instance->setReferenceGraphic(reference));
        reference->setTextFlow(VTTextFlow::ClipOverflow);
    });
    EXPECT_EQ(instance->textFlow(), VTTextFlow::ClipOverflow);
    // Setting only the scale gives the instance a style of its own, built from the inherited one
    // with that value changed, so ClipOverflow stays.
    f.step([&] { instance->setTextScaleFactor(QSizeF(0.5, 0.5)); });
    EXPECT_TRUE(instance->overridesStyle(StyleOverride::TextPosition));
    EXPECT_EQ(instance->textFlow(), VTTextFlow::ClipOverflow) << "its own style starts from the inherited one";
    // The override covers the whole style, so a later flow change on the reference no longer
    // reaches the instance, although the instance never set a flow.
    VFWithoutUndo(&f.undo, [&] { reference->setTextFlow(VTTextFlow::ResizeToFit); });
    EXPECT_EQ(instance->textFlow(), VTTextFlow::ClipOverflow);
}

TEST(SolidGraphicTextPosition, PlacementIsPartOfTheStyleAndMovesTheDrawnText)
{
    // Measuring text uses Qt's fonts, which need a GUI application object to exist first.
    ensureGuiApplication();
    ModelFixture f;
    auto reference = ShapedGraphic::make(QRectF(0, 0, 100, 200));
    auto instance = ShapedGraphic::make(QRectF(0, 300, 100, 200));
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphics({reference, instance});
        ASSERT_TRUE(instance->setReferenceGraphic(reference));
        instance->setTextContents(AttributedString(QStringLiteral("label")));
        reference->setTextPlacement(VTTextVerticalPlacement::Top);
    });
    EXPECT_EQ(instance->textPlacement(), VTTextVerticalPlacement::Top) << "placement follows the reference";
    const QRectF top = instance->textDrawingBounds();

    f.step([&] { instance->setTextPlacement(VTTextVerticalPlacement::Bottom); });
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Change Text Placement"));
    EXPECT_EQ(instance->textPositionStyle()->textPlacement(), VTTextVerticalPlacement::Bottom);
    EXPECT_TRUE(instance->overridesStyle(StyleOverride::TextPosition));
    const QRectF bottom = instance->textDrawingBounds();
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(bottom.height(), top.height());
    EXPECT_GT(bottom.top(), top.bottom()) << "a 200 pt tall shape leaves room between the two places";
    // The instance spans y 300 to 500, so the text must start above 320 here and end below 480 in
    // the next check.
    EXPECT_LT(top.top() - instance->bounds().top(), 20);
    EXPECT_LT(instance->bounds().bottom() - bottom.bottom(), 20);

    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(instance->textPlacement(), VTTextVerticalPlacement::Top);
    EXPECT_EQ(instance->textDrawingBounds(), top);
}
