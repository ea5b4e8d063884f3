// The stroke palette's view model on a window's view model: what it gathers from each kind of
// selection, where its writes go, the guide colour, and what it refuses.

#include "support/InspectorTestSupport.h"

#include <TavloUI/Inspectors/Stroke/StrokeStyleViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <limits>

namespace {

using Widths = MultipleValues<double>;

class StrokeStyleViewModelTest : public ::testing::Test, protected InspectorFixture
{
protected:
    StrokeStyleViewModelTest() : stroke(viewModel->strokeStyleViewModel.get()) {}

    GraphicPtr shapeWithWidth(double width, VTStrokeType type = VTStrokeType::Single)
    {
        GraphicPtr shape = addShape(canvas);
        setStroke(*shape, [&](const StrokeStyleElement &s) { return s.styleWithLineWidth(width)->styleWithStrokeType(type); });
        return shape;
    }
    template<typename Change>
    void setStroke(Graphic &graphic, Change change)
    {
        VFWithoutUndo(&undo, [&] { graphic.setStrokeStyle(change(*graphic.strokeStyle())); });
    }
    static double width(const GraphicPtr &g) { return g->strokeStyle()->lineWidth(); }

    std::shared_ptr<StrokeStyleViewModel> stroke;
};

TEST_F(StrokeStyleViewModelTest, GathersFromEachKindOfSelectionAndWritesOnlyTheEditable)
{
    const GraphicPtr thin = shapeWithWidth(1);
    const GraphicPtr thick = shapeWithWidth(3);
    const GraphicPtr locked = shapeWithWidth(2);
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(true); });
    const GraphicPtr onLockedLayer = addShapeOnLockedLayer();
    setStroke(*onLockedLayer, [](const auto &s) { return s.styleWithLineWidth(2); });
    const GraphicPtr board = addArtboard();
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    const GraphicPtr b = ShapedGraphic::make(QRectF(9, 0, 5, 5));
    setStroke(*a, [](const auto &s) { return s.styleWithLineWidth(1); });
    setStroke(*b, [](const auto &s) { return s.styleWithLineWidth(3); });
    auto group = std::make_shared<Group>(GraphicList {a, b});
    VFWithoutUndo(&undo, [&] { canvas->addGraphic(group); });

    struct Row
    {
        const char *name;
        GraphicList selected;
        bool readOnly;
        Widths width;
        bool disabled;
        GraphicList written; // by a width of 4
    };
    const Row rows[] = {
        {"one shape", {thin}, false, Widths::one(1), false, {thin}},
        {"mixed widths keep every value", {thin, thick}, false, Widths::multiple(Widths::Set {1, 3}), false, {thin, thick}},
        {"nothing selected", {}, false, Widths::none(), true, {}},
        {"a locked shape is shown, not written", {locked}, false, Widths::one(2), true, {}},
        {"a shape on a locked layer likewise", {onLockedLayer}, false, Widths::one(2), true, {}},
        {"a read-only document writes nothing", {thin}, true, Widths::one(1), true, {}},
        {"an artboard has no width", {board}, false, Widths::none(), false, {board}},
        {"a group through its members", {group}, false, Widths::multiple(Widths::Set {1, 3}), false, {a, b}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        viewModel->setReadOnly(row.readOnly);
        select(row.selected);
        stroke->updatePalette();
        EXPECT_EQ(stroke->strokeWidth().wrappedValue(), row.width);
        if (row.width.isMultiple()) {
            EXPECT_EQ(stroke->strokeWidth().wrappedValue().multipleSet(), row.width.multipleSet());
        }
        EXPECT_EQ(stroke->disabled(), row.disabled);
        EXPECT_FALSE(row.selected.empty() && !stroke->strokeType().wrappedValue().isNone());

        std::map<Graphic *, double> before;
        for (const GraphicPtr &g : {thin, thick, locked, onLockedLayer, board, a, b})
            before[g.get()] = width(g);
        undo.removeAllActions();
        edit([&] { stroke->strokeWidth().setWrappedValue(Widths::one(4)); });
        for (const GraphicPtr &g : {thin, thick, locked, onLockedLayer, board, a, b}) {
            const bool written = std::count(row.written.begin(), row.written.end(), g) > 0;
            EXPECT_EQ(width(g), written ? 4.0 : before[g.get()]);
        }
        EXPECT_EQ(undoSteps(), row.written.empty() ? 0 : 1);
        while (undo.undo()) {
        }
        viewModel->setReadOnly(false);
    }
}

TEST_F(StrokeStyleViewModelTest, BadWidthsAreRefusedWhole)
{
    const GraphicPtr shape = shapeWithWidth(2);
    select({shape});
    stroke->updatePalette();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1.0, 1e9}) {
        SCOPED_TRACE(bad);
        edit([&] { stroke->strokeWidth().setWrappedValue(Widths::one(bad)); });
        EXPECT_EQ(width(shape), 2.0);
        stroke->updatePalette(); // as the palette does after every write
        EXPECT_EQ(stroke->strokeWidth().wrappedValue(), Widths::one(2));
    }
    EXPECT_EQ(undoSteps(), 0);
    edit([&] { stroke->strokeWidth().setWrappedValue(Widths::one(0)); }); // no stroke width is a width
    EXPECT_EQ(width(shape), 0.0);
}

TEST_F(StrokeStyleViewModelTest, AColourPickedForAnUnstrokedShapeTurnsASingleStrokeOnInOneStep)
{
    const GraphicPtr shape = shapeWithWidth(2, VTStrokeType::Double);
    setStroke(*shape, [](const auto &s) { return s.styleWithDraws(false); });
    select({shape});
    stroke->updatePalette();
    EXPECT_EQ(stroke->strokeColor().wrappedValue(), MultipleValues<VTColor>::one(VTColor::clearColor()));
    const PlistDictionary saved = plist(*shape);

    edit([&] { stroke->setStrokeOrGuideColor(MultipleValues<VTColor>::one(VTColor::srgb(1, 0, 0, 0))); });
    const auto after = shape->strokeStyle();
    EXPECT_TRUE(after->draws());
    EXPECT_EQ(after->strokeType(), VTStrokeType::Single);
    EXPECT_EQ(after->color().alphaComponent(), 1.0);
    EXPECT_EQ(undoSteps(), 1);
    undo.undo();
    EXPECT_EQ(plist(*shape), saved);

    // A stroke that draws takes a clear colour as it is.
    setStroke(*shape, [](const auto &s) { return s.styleWithDraws(true); });
    stroke->updatePalette();
    edit([&] { stroke->strokeColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(0, 0, 1, 0))); });
    EXPECT_EQ(shape->strokeStyle()->color().alphaComponent(), 0.0);
    EXPECT_EQ(shape->strokeStyle()->strokeType(), VTStrokeType::Double);
}

TEST_F(StrokeStyleViewModelTest, PositionsAreReadFromShapesOnlyAndNoneOnlyStopsDrawing)
{
    using Types = MultipleValues<VTStrokeType>;
    const GraphicPtr inner = shapeWithWidth(1, VTStrokeType::Inside);
    const auto line = addLine(canvas);
    setStroke(*line, [](const auto &s) { return s.styleWithStrokeType(VTStrokeType::Outside); });

    select({line});
    stroke->updatePalette();
    EXPECT_EQ(stroke->strokeType().wrappedValue(), Types::one(VTStrokeType::Single));
    EXPECT_EQ(stroke->strokePositionalType().wrappedValue(), Types::one(VTStrokeType::None));
    select({inner, line});
    stroke->updatePalette();
    EXPECT_EQ(stroke->strokePositionalType().wrappedValue().multipleSet(), (Types::Set {VTStrokeType::Inside, VTStrokeType::None}));

    edit([&] { stroke->strokePositionalType().setWrappedValue(Types::one(VTStrokeType::Outside)); });
    EXPECT_EQ(inner->strokeStyle()->strokeType(), VTStrokeType::Outside);
    EXPECT_EQ(line->strokeStyle()->strokeType(), VTStrokeType::Outside); // untouched: lines have no position

    edit([&] { stroke->strokeType().setWrappedValue(Types::one(VTStrokeType::None)); });
    EXPECT_FALSE(inner->strokeStyle()->draws());
    EXPECT_EQ(inner->strokeStyle()->strokeType(), VTStrokeType::Outside);
    // Turned off, the stroke keeps its type and is not unstroked, so join and cap still show;
    // the type picker's value reads None, the choice that turned it off.
    select({inner});
    stroke->updatePalette();
    EXPECT_EQ(stroke->strokeType().wrappedValue(), Types::one(VTStrokeType::Single));
    EXPECT_EQ(stroke->chosenStrokeType().wrappedValue(), Types::one(VTStrokeType::None));
    EXPECT_FALSE(stroke->hasUnstrokedGraphics());
    EXPECT_TRUE(stroke->lineJoin().wrappedValue().isOne());

    // An unstroked graphic among the inspected hides join and cap.
    setStroke(*inner, [](const auto &s) { return s.styleWithDraws(true)->styleWithStrokeType(VTStrokeType::None); });
    stroke->updatePalette();
    EXPECT_TRUE(stroke->hasUnstrokedGraphics());
    EXPECT_TRUE(stroke->lineJoin().wrappedValue().isNone());
    EXPECT_TRUE(stroke->lineCap().wrappedValue().isNone());
    select({line});
    stroke->updatePalette();
    EXPECT_FALSE(stroke->hasUnstrokedGraphics());
    EXPECT_TRUE(stroke->lineJoin().wrappedValue().isOne());
}

TEST_F(StrokeStyleViewModelTest, ThePlasticCurveIsShownInverted)
{
    const GraphicPtr shape = shapeWithWidth(1, VTStrokeType::Plastic);
    setStroke(*shape, [](const auto &s) { return s.styleWithPlasticCurve(0.3); });
    select({shape});
    stroke->updatePalette();
    EXPECT_NEAR(stroke->plasticCurveValue(), 0.7, 1e-12);
    edit([&] { stroke->setPlasticCurveValue(0.9); });
    EXPECT_NEAR(shape->strokeStyle()->plasticCurve(), 0.1, 1e-12);
    edit([&] { stroke->setPlasticCurveValue(1.5); });
    EXPECT_NEAR(shape->strokeStyle()->plasticCurve(), 0.1, 1e-12);
    select({});
    stroke->updatePalette();
    EXPECT_EQ(stroke->plasticCurveValue(), 0.0);
}

TEST_F(StrokeStyleViewModelTest, SelectedGuidesShowAndTakeOnlyTheirColour)
{
    const GraphicPtr shape = shapeWithWidth(2);
    std::shared_ptr<VTManualGuide> guide;
    VFWithoutUndo(&undo, [&] { guide = canvas->addHorizontalGuide(40); });
    select({shape});
    viewModel->currentSelection()->selectGuide(guide);
    stroke->updatePalette();
    EXPECT_FALSE(stroke->disabled());
    EXPECT_EQ(stroke->strokeType().wrappedValue(), MultipleValues<VTStrokeType>::one(VTStrokeType::Single));
    EXPECT_TRUE(stroke->strokeWidth().wrappedValue().isNone());
    EXPECT_EQ(stroke->strokeOrGuideColor(), stroke->guideColor().wrappedValue());

    const VTColor green = VTColor::srgb(0, 1, 0);
    edit([&] { stroke->setStrokeOrGuideColor(MultipleValues<VTColor>::one(green)); });
    EXPECT_EQ(guide->guideColor(), green.toQColor());
    EXPECT_EQ(shape->strokeStyle()->color(), shapeWithWidth(2)->strokeStyle()->color()); // the shape keeps its colour
    edit([&] { stroke->clearStroke(); });
    EXPECT_TRUE(shape->strokeStyle()->draws());
    EXPECT_EQ(undoSteps(), 1);
    undo.undo();
    EXPECT_EQ(guide->guideColor(), VTManualGuide::defaultGuideColor());
    undo.removeAllActions();

    // A read-only document keeps its guides' colour.
    viewModel->setReadOnly(true);
    stroke->updatePalette();
    EXPECT_TRUE(stroke->disabled());
    edit([&] { stroke->guideColor().setWrappedValue(MultipleValues<VTColor>::one(green)); });
    EXPECT_EQ(guide->guideColor(), VTManualGuide::defaultGuideColor());
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(StrokeStyleViewModelTest, ClearStrokeTurnsOffTheEditableStrokesOnly)
{
    const GraphicPtr free = shapeWithWidth(2);
    const GraphicPtr locked = shapeWithWidth(2);
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(true); });
    select({free, locked});
    stroke->updatePalette();
    edit([&] { stroke->clearStroke(); });
    EXPECT_FALSE(free->strokeStyle()->draws());
    EXPECT_TRUE(locked->strokeStyle()->draws());
    EXPECT_EQ(free->strokeStyle()->lineWidth(), 2.0);
}

} // namespace
