// The shadow and reference view models on a window's view model: what they gather, where
// their writes go, the offset drag as one undo step, and the reference resets.

#include "support/InspectorTestSupport.h"

#include <TavloUI/Inspectors/Reference/ReferenceViewModel.h>
#include <TavloUI/Inspectors/Shadow/ShadowViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Numbers = MultipleValues<double>;
using Points = MultipleValues<QPointF>;

// Drives the shadow and reference view models of a window through selections and edits, then reads
// the results back from the graphics, the undo stack and the gathered values. A test usually
// selects graphics, calls updatePalette so the view model takes up their values, and makes its
// change inside an edit, which counts as one undo step. Setup runs without undo so that it does
// not add to the steps being counted. Locked graphics take part in what is gathered but are passed
// over by writes.
class ShadowViewModelTest : public ::testing::Test, protected InspectorFixture
{
protected:
    ShadowViewModelTest() : shadow(viewModel->shadowViewModel.get()) {}

    GraphicPtr shapeWithShadow(QPointF offset, VTShadowType type = VTShadowType::BelowEverything, bool draws = true)
    {
        GraphicPtr shape = addShape(canvas);
        VFWithoutUndo(&undo, [&] {
            shape->setShadowStyle(
                shape->shadowStyle()->styleWithShadowVector(offset)->styleWithShadowType(type)->styleWithDraws(draws));
        });
        return shape;
    }
    static QPointF offsetOf(const GraphicPtr &g) { return g->shadowStyle()->shadowVector(); }

    std::shared_ptr<ShadowViewModel> shadow;
};

TEST_F(ShadowViewModelTest, OneComponentWrittenKeepsEachGraphicsOther)
{
    const GraphicPtr a = shapeWithShadow(QPointF(2, 3));
    const GraphicPtr b = shapeWithShadow(QPointF(5, -1));
    const GraphicPtr locked = shapeWithShadow(QPointF(1, 1));
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(true); });
    select({a, b, locked});
    shadow->updatePalette();
    // The locked shape's 1 is gathered too, although the writes below leave that shape alone.
    EXPECT_EQ(shadow->xOffset().wrappedValue().multipleSet(), (Numbers::Set {2, 5, 1}));
    EXPECT_TRUE(shadow->shadowOffset().wrappedValue().isMultiple());
    EXPECT_TRUE(shadow->hasShadow());

    // Writing x alone keeps the y of each shape: (2, 3) becomes (4, 3) and (5, -1) becomes (4,
    // -1). Writing one common point here would flatten the differing y values.
    edit([&] { shadow->xOffset().setWrappedValue(Numbers::one(4)); });
    EXPECT_EQ(offsetOf(a), QPointF(4, 3));
    EXPECT_EQ(offsetOf(b), QPointF(4, -1));
    EXPECT_EQ(offsetOf(locked), QPointF(1, 1));
    edit([&] { shadow->shadowOffset().setWrappedValue(Points::one(QPointF(-10, 10))); });
    EXPECT_EQ(offsetOf(b), QPointF(-10, 10));
    // Two edits make two steps, however many shapes each of them changed.
    EXPECT_EQ(undoSteps(), 2);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values that are not numbers, far out of range or negative are refused without an undo step.
    // NaN compares false with any number, so a check for too small or too large would not catch it
    // by itself.
    edit([&] {
        shadow->yOffset().setWrappedValue(Numbers::one(nan));
        shadow->shadowOffset().setWrappedValue(Points::one(QPointF(1e9, 0)));
        shadow->fuzziness().setWrappedValue(Numbers::one(-1));
        shadow->fuzziness().setWrappedValue(Numbers::one(nan));
    });
    EXPECT_EQ(undoSteps(), 2);
}

// Setting a colour on a shadow that is not drawn switches it on with usable settings, while a
// drawn one takes the colour as given. Clearing just stops the drawing and keeps offset and type.
TEST_F(ShadowViewModelTest, AColourTurnsAShadowOnAndClearingOnlyStopsDrawing)
{
    const GraphicPtr off = shapeWithShadow(QPointF(3, 4), VTShadowType::Inner, false);
    const GraphicPtr on = shapeWithShadow(QPointF(3, 4));
    select({off});
    shadow->updatePalette();
    // A shadow that is not drawn reports the clear colour, whatever colour its style holds, but
    // still reports its stored type.
    EXPECT_EQ(shadow->shadowColor().wrappedValue(), MultipleValues<VTColor>::one(VTColor::clearColor()));
    EXPECT_EQ(shadow->shadowType().wrappedValue(), MultipleValues<VTShadowType>::one(VTShadowType::Inner));
    // A snapshot of the whole graphic, so the undo check covers type, colour and drawing together.
    const PlistDictionary saved = plist(*off);

    // The colour has alpha 0, which would leave the newly switched on shadow invisible; alpha is
    // raised to 1 and the type goes from Inner to BelowEverything.
    edit([&] { shadow->shadowColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(1, 0, 0, 0))); });
    EXPECT_TRUE(off->shadowStyle()->draws());
    EXPECT_EQ(off->shadowStyle()->shadowType(), VTShadowType::BelowEverything);
    EXPECT_EQ(off->shadowStyle()->color().alphaComponent(), 1.0);
    EXPECT_EQ(undoSteps(), 1);
    undo.undo();
    EXPECT_EQ(plist(*off), saved);

    select({on});
    shadow->updatePalette();
    edit([&] { shadow->shadowColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(1, 0, 0, 0))); });
    // This shadow was drawn already, so the transparent colour is kept as it was given.
    EXPECT_EQ(on->shadowStyle()->color().alphaComponent(), 0.0);
    select({on, off});
    shadow->updatePalette();
    edit([&] { shadow->clearShadow(); });
    EXPECT_FALSE(on->shadowStyle()->draws());
    EXPECT_EQ(offsetOf(on), QPointF(3, 4));
    shadow->updatePalette();
    EXPECT_EQ(shadow->shadowColor().wrappedValue(), MultipleValues<VTColor>::one(VTColor::clearColor()));
    // Undo had given the first shape its Inner type back and clearing leaves types alone, so two
    // different types remain.
    EXPECT_EQ(shadow->shadowType().wrappedValue().multipleSet(), (MultipleValues<VTShadowType>::Set {VTShadowType::BelowEverything, VTShadowType::Inner}));
}

// Selecting a group edits the shadows of its members, so the offset is read from a member and not
// from the group.
TEST_F(ShadowViewModelTest, ADragIsOneUndoStepAndAGroupIsEditedThroughItsMembers)
{
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    auto group = std::make_shared<Group>(GraphicList {a, ShapedGraphic::make(QRectF(9, 0, 5, 5))});
    VFWithoutUndo(&undo, [&] { canvas->addGraphic(group); });
    select({group});
    shadow->updatePalette();
    const PlistDictionary saved = plist(*a);

    // A click without a move changes nothing.
    shadow->beginOffsetDrag();
    shadow->endOffsetDrag();
    EXPECT_EQ(undoSteps(), 0);
    // Each move is an event of its own; the drag stops at 10 points either way.
    shadow->beginOffsetDrag();
    // Each position replaces the one before instead of adding to it. The last is (25, -5); x is
    // held at 10, so the shadow ends at (10, -5).
    for (int step = 1; step <= 5; ++step)
        edit([&] { shadow->dragOffset(QPointF(step * 5, -step)); });
    shadow->endOffsetDrag();
    // Closes the group the undo manager opened by itself, so that the step count is final and undo
    // takes back the whole drag.
    undo.closeAutomaticGroup();
    EXPECT_EQ(offsetOf(a), QPointF(10, -5));
    EXPECT_EQ(undoSteps(), 1);
    undo.undo();
    EXPECT_EQ(plist(*a), saved);

    // Nothing inspected: no values, disabled, no shadow.
    select({});
    shadow->updatePalette();
    EXPECT_TRUE(shadow->disabled());
    EXPECT_TRUE(shadow->shadowType().wrappedValue().isNone());
    EXPECT_FALSE(shadow->hasShadow());
}

// Puts a named master on a reference canvas of the portfolio; instances are shapes on the ordinary
// canvas linked to it. The canvas is held by a plain pointer and is not owned here.
class ReferenceViewModelTest : public ::testing::Test, protected InspectorFixture
{
protected:
    ReferenceViewModelTest() : references(viewModel->referenceViewModel.get())
    {
        VFWithoutUndo(&undo, [&] {
            symbols = portfolio.makeReferenceGraphicsModel();
            master = ShapedGraphic::make(QRectF(0, 0, 20, 20));
            symbols->addGraphic(master, symbols->layers().front().get());
            master->setGraphicName(QStringLiteral("Pump"));
        });
    }
    GraphicPtr instance()
    {
        GraphicPtr graphic = addShape(canvas);
        VFWithoutUndo(&undo, [&] { graphic->setReferenceGraphic(master); });
        return graphic;
    }
    void overrideStroke(const GraphicPtr &g)
    {
        // Setting a stroke on an instance is what marks its stroke as overridden, so the link must
        // be made before this is called.
        VFWithoutUndo(&undo, [&] { g->setStrokeStyle(g->strokeStyle()->styleWithLineWidth(9)); });
    }

    std::shared_ptr<ReferenceViewModel> references;
    VTModel *symbols = nullptr;
    GraphicPtr master;
};

TEST_F(ReferenceViewModelTest, TitleAndAttributesComeFromTheSelection)
{
    const GraphicPtr first = instance();
    const GraphicPtr second = instance();
    VFWithoutUndo(&undo, [&] {
        first->setFillStyle(first->fillStyle()->styleWithDraws(false));
        first->setGraphicName(QStringLiteral("Valve"));
    });
    overrideStroke(second);
    select({first});
    references->updatePalette();
    EXPECT_EQ(references->title(), QStringLiteral("Valve"));
    EXPECT_EQ(references->overriddenAttributes(), std::vector<StyleOverride> {StyleOverride::Fill});
    // Each attribute is either overridden or inherited, so one override leaves one fewer than the
    // number of cases.
    EXPECT_EQ(references->inheritedAttributes().size(), size_t(StyleOverrides::caseCount - 1));

    select({first, second});
    references->updatePalette();
    EXPECT_EQ(references->title(), QString()); // "Valve" and the unnamed "Rectangle"
    // The second instance overrides its stroke, yet only the fill is listed: with several
    // instances the attributes are those of one, not a union.
    EXPECT_EQ(references->overriddenAttributes(), std::vector<StyleOverride> {StyleOverride::Fill});
    select({second});
    references->updatePalette();
    // An unnamed instance shows the name of its shape, not its master's name "Pump".
    EXPECT_EQ(references->title(), QStringLiteral("Rectangle"));

    // Without graphics the last ones' values stay.
    select({});
    references->updatePalette();
    EXPECT_EQ(references->title(), QStringLiteral("Rectangle"));
}

// The selection mixes an editable instance, a locked one and a shape without a master, so each
// command has to pick out the graphics it may change.
TEST_F(ReferenceViewModelTest, ResetsAndUnlinkingReachOnlyEditableInstances)
{
    const GraphicPtr free = instance();
    const GraphicPtr locked = instance();
    const GraphicPtr plain = addShape(canvas);
    overrideStroke(free);
    overrideStroke(locked);
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(true); });
    select({free, locked, plain});
    references->updatePalette();

    edit([&] { references->resetOverride(StyleOverride::Stroke); });
    EXPECT_FALSE(free->overridesStyle(StyleOverride::Stroke));
    EXPECT_EQ(free->strokeStyle()->lineWidth(), master->strokeStyle()->lineWidth());
    EXPECT_TRUE(locked->overridesStyle(StyleOverride::Stroke));
    EXPECT_EQ(undoSteps(), 1);
    // Brings the stroke override back, so that the full reset below has something to remove.
    undo.undo();
    EXPECT_TRUE(free->overridesStyle(StyleOverride::Stroke));

    edit([&] { references->resetInheritance(); });
    EXPECT_FALSE(free->hasStyleOverrides());
    EXPECT_TRUE(locked->hasStyleOverrides());
    edit([&] { references->breakReferenceLink(); });
    EXPECT_FALSE(free->isReferenceInstance());
    EXPECT_TRUE(locked->isReferenceInstance());

    // A read-only document changes nothing.
    viewModel->setReadOnly(true);
    // Unlocks the one remaining instance, so the read-only state alone can be what stops the
    // commands.
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(false); });
    edit([&] {
        references->resetInheritance();
        references->breakReferenceLink();
        references->resetOverride(StyleOverride::Stroke);
    });
    EXPECT_TRUE(locked->isReferenceInstance());
    EXPECT_TRUE(locked->overridesStyle(StyleOverride::Stroke));
}

TEST_F(ReferenceViewModelTest, TheTitleNamesOnlyEditableReferenceGraphics)
{
    const GraphicPtr one = instance();
    viewModel->setCurrentModel(symbols);
    // Selects the master itself on its own canvas, where the title can be edited; an instance of
    // it is tried afterwards.
    viewModel->currentSelection()->clearAndSelectGraphic(master);
    references->updatePalette();
    EXPECT_EQ(references->title(), QStringLiteral("Pump"));
    edit([&] { references->setTitle(QStringLiteral("Compressor")); });
    EXPECT_EQ(master->graphicName(), QStringLiteral("Compressor"));

    viewModel->setCurrentModel(canvas);
    select({one});
    edit([&] { references->setTitle(QStringLiteral("Renamed")); });
    EXPECT_EQ(one->graphicName(), QString()); // instances keep their names
}

} // namespace
