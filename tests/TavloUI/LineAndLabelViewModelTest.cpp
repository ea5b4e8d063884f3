// The line and label palettes' view models on a window's view model: arrow indexes, scales,
// reversing, the line options, and the labels riding on the selected lines.

#include "support/InspectorTestSupport.h"

#include <TavloUI/Inspectors/Label/LabelViewModel.h>
#include <TavloUI/Inspectors/Line/LineStyleViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/LineStyleElement.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Indexes = MultipleValues<int>;
using Numbers = MultipleValues<double>;

// Each test selects graphics, calls updatePalette() so that the view model gathers them, then
// reads its values or writes through edit(), and checks the line styles and the number of undo
// steps. The canvas, the undo stack and the view model live for the whole test body, so steps add
// up from one edit to the next unless the stack is emptied in between.
class LineStyleViewModelTest : public ::testing::Test, protected InspectorFixture
{
protected:
    // Works on the line view model that the window's view model holds, so read-only changes made
    // there reach it.
    LineStyleViewModelTest() : lines(viewModel->lineStyleViewModel.get()) {}

    // Replaces the line style with what change makes of the current one. It runs without undo, so
    // a setup step does not count in undoSteps().
    template<typename Change>
    void setLineStyle(Graphic &graphic, Change change)
    {
        VFWithoutUndo(&undo, [&] { graphic.setLineStyle(change(*graphic.lineStyle())); });
    }
    // 0 stands for no end at all, so the ends of the list start at 1.
    static int headIndex(const GraphicPtr &g) { return LineStyleViewModel::arrowIndex(g->lineStyle()->headArrow().get()); }

    std::shared_ptr<LineStyleViewModel> lines;
};

// Index 0 is no arrow and 1 to count are the listed ends, so count is the last index that writes
// and count + 1 the first that does not. With three ends in the list, 3 is written and 4 is
// refused.
TEST_F(LineStyleViewModelTest, ArrowIndexesNameTheEndListAndAnIndexPastItWritesNothing)
{
    const auto plain = addLine(canvas);
    const auto arrowed = addLine(canvas);
    const size_t count = LineEnd::allLineEnds().size();
    // Index 2 is used below and has to name a listed end.
    ASSERT_GE(count, 2u);
    setLineStyle(*arrowed, [](const auto &s) { return s.styleWithHeadArrow(LineEnd::lineEndAtIndex(2)); });
    const GraphicPtr shape = addShape(canvas);

    select({plain, arrowed, shape});
    lines->updatePalette();
    EXPECT_EQ(lines->graphics(), (GraphicList {plain, arrowed})); // shapes give nothing
    // The plain line gives 0 and the arrowed one 2; the shape adds no value of its own.
    EXPECT_EQ(lines->headArrow().wrappedValue().multipleSet(), (Indexes::Set {0, 2}));
    EXPECT_EQ(lines->tailArrow().wrappedValue(), Indexes::one(0));

    // An end the list does not hold reads as none.
    setLineStyle(*plain, [](const auto &s) {
        return s.styleWithHeadArrow(std::make_shared<LineEnd>(QStringLiteral("Unlisted"), QPainterPath(), LineEnd::Filling::Filled, 0));
    });
    lines->updatePalette();
    // The plain line now has a head end but still counts as 0, so the set is the same as before
    // the change.
    EXPECT_EQ(lines->headArrow().wrappedValue().multipleSet(), (Indexes::Set {0, 2}));

    edit([&] { lines->headArrow().setWrappedValue(Indexes::one(int(count))); });
    EXPECT_EQ(headIndex(plain), int(count));
    EXPECT_EQ(headIndex(arrowed), int(count));
    // One past the list and below zero: both lines keep the end written before.
    for (int bad : {int(count) + 1, -1}) {
        edit([&] { lines->headArrow().setWrappedValue(Indexes::one(bad)); });
        EXPECT_EQ(headIndex(plain), int(count));
    }
    edit([&] { lines->headArrow().setWrappedValue(Indexes::one(0)); });
    EXPECT_EQ(plain->lineStyle()->headArrow(), nullptr);
    // One step for writing count and one for writing 0. The setup without undo and the two refused
    // indexes add none.
    EXPECT_EQ(undoSteps(), 2);

    // A mixed or empty value writes nothing.
    lines->updatePalette();
    // Gives the line an end again, so that a mixed or empty value wrongly written as "no arrow"
    // would show in the check for index 1.
    setLineStyle(*arrowed, [](const auto &s) { return s.styleWithHeadArrow(LineEnd::lineEndAtIndex(1)); });
    edit([&] { lines->headArrow().setWrappedValue(Indexes::multiple(Indexes::Set {0, 1})); });
    edit([&] { lines->headArrow().setWrappedValue(Indexes::none()); });
    EXPECT_EQ(headIndex(arrowed), 1);
    EXPECT_EQ(undoSteps(), 2);
}

// All four edits are tried on each selection, and the lines that should not take them are checked
// as closely as those that should. The undo loop at the end of a row takes its edits back, so one
// row's writes cannot pass for those of the next.
TEST_F(LineStyleViewModelTest, EditsReachOnlyTheEditableLines)
{
    const auto free = addLine(canvas);
    const auto locked = addLine(canvas);
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(true); });
    std::shared_ptr<LineGraphic> onLockedLayer = LineGraphic::make({QPointF(0, 0), QPointF(9, 9)});
    VFWithoutUndo(&undo, [&] {
        // The layer is locked once the line is on it, and the line itself stays unlocked, so the
        // layer alone has to hold the edits back.
        VTLayer *layer = canvas->addLayerAtIndex(1);
        canvas->addGraphic(onLockedLayer, layer);
        layer->setLocked(true);
    });
    const auto member = LineGraphic::make({QPointF(0, 0), QPointF(5, 0)});
    // The shape beside the line shows that a group may hold other things than lines and still pass
    // edits on to its line.
    auto group = std::make_shared<Group>(GraphicList {member, ShapedGraphic::make(QRectF(0, 0, 4, 4))});
    VFWithoutUndo(&undo, [&] { canvas->addGraphic(group); });

    struct Row
    {
        const char *name;
        GraphicList selected;
        bool readOnly;
        // The lines that should carry all four edits afterwards. Empty means that no undo step is
        // made either.
        GraphicList written;
    };
    const Row rows[] = {
        {"a free and a locked line", {free, locked}, false, {free}},
        {"a line on a locked layer", {onLockedLayer}, false, {}},
        {"a read-only document", {free}, true, {}},
        {"a group's line", {group}, false, {member}},
    };
    const std::vector<std::shared_ptr<LineGraphic>> all {free, locked, onLockedLayer, member};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        viewModel->setReadOnly(row.readOnly);
        select(row.selected);
        lines->updatePalette();
        // Empties the stack so that undoSteps() counts this row's edits alone.
        undo.removeAllActions();
        edit([&] {
            lines->cornerRadius().setWrappedValue(Numbers::one(7));
            lines->lineType().setWrappedValue(MultipleValues<VTLineType>::one(VTLineType::Curved));
            lines->setLabelsClipDrawing(true);
            lines->setUseLegacyRouting(true);
        });
        for (const auto &line : all) {
            // For a line outside the row's list this is false, and each comparison below then
            // demands that the new value is absent. In the first row only the free line may have
            // the radius 7.
            const bool written = std::count(row.written.begin(), row.written.end(), line) > 0;
            EXPECT_EQ(line->lineStyle()->cornerRadius() == 7, written);
            EXPECT_EQ(line->lineStyle()->lineType() == VTLineType::Curved, written);
            EXPECT_EQ(line->labelsClipDrawing(), written);
            EXPECT_EQ(line->lineStyle()->legacyStyle(), written);
        }
        EXPECT_EQ(undoSteps(), row.written.empty() ? 0 : 4); // one step per edit, even within one event
        // Takes steps back until undo() reports that none is left, which returns the lines to
        // their state before the row.
        while (undo.undo()) {
        }
        // The group's row follows the read-only one and needs a document that can be written
        // again.
        viewModel->setReadOnly(false);
    }
}

// A refused number is known by the missing undo step: after four setter calls with NaN, 1e6, -2
// and 1e9 the count is still 0.
TEST_F(LineStyleViewModelTest, ScalesAndRadiiRefuseBadNumbers)
{
    const auto line = addLine(canvas);
    select({line});
    lines->updatePalette();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    edit([&] {
        lines->headScale().setWrappedValue(Numbers::one(nan));
        lines->tailScale().setWrappedValue(Numbers::one(1e6));
        lines->cornerRadius().setWrappedValue(Numbers::one(-2));
        lines->cornerRadius().setWrappedValue(Numbers::one(1e9));
    });
    EXPECT_EQ(undoSteps(), 0);
    edit([&] { lines->tailScale().setWrappedValue(Numbers::one(-1.5)); }); // a negative scale turns the end round
    EXPECT_EQ(line->lineStyle()->tailScale(), -1.5);
}

TEST_F(LineStyleViewModelTest, ReversingNeedsEveryEditableGraphicToBeALine)
{
    const auto line = addLine(canvas, QPointF(0, 0), QPointF(10, 0));
    select({line});
    lines->updatePalette();
    edit([&] { lines->reverseLines(); });
    // The line ran from (0, 0) to (10, 0), so its old last point is now the first.
    EXPECT_EQ(line->points().front(), QPointF(10, 0));
    EXPECT_EQ(undoSteps(), 1);

    // The shape prototype of a tool would be edited beside the line: then nothing turns.
    controller.prototype = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    EXPECT_EQ(lines->editableGraphics().size(), 1u); // the line inspector refuses a shape prototype
    // With no line selected, the shape prototype is all that is left to act on, and the count
    // stays at the one step of the first reversal.
    select({});
    lines->updatePalette();
    edit([&] { lines->reverseLines(); });
    EXPECT_EQ(undoSteps(), 1);
}

// Compares addresses rather than contents: updating with the same selection must neither replace
// the list nor refill it, so that a reference taken earlier still sees the same elements.
TEST_F(LineStyleViewModelTest, AnUnchangedSelectionKeepsItsList)
{
    const auto line = addLine(canvas);
    select({line});
    lines->updatePalette();
    const GraphicList *list = &lines->graphics();
    // The address of the list would stay the same even if it were filled anew; the address of its
    // elements shows whether the storage was replaced.
    const auto data = lines->graphics().data();
    lines->updatePalette();
    EXPECT_EQ(&lines->graphics(), list);
    EXPECT_EQ(lines->graphics().data(), data);
    // An empty selection is a change, so the list is emptied and the values fall back to none.
    select({});
    lines->updatePalette();
    EXPECT_TRUE(lines->graphics().empty());
    EXPECT_TRUE(lines->lineType().wrappedValue().isNone());
    EXPECT_TRUE(lines->labelsClipDrawing().isNone());
}

// Every test starts with one line that carries two labels, first at position 0.25 and second at
// 0.75, both with the offset 3. Their positions therefore gather as a mixed value and their
// offsets as a single one. Labels are graphics of their own, and what ties them to the line is
// read through labelConnection().
class LabelViewModelTest : public ::testing::Test, protected InspectorFixture
{
protected:
    LabelViewModelTest() : labels(viewModel->labelViewModel.get())
    {
        line = addLine(canvas);
        first = ShapedGraphic::make(QRectF(0, 0, 10, 10));
        second = ShapedGraphic::make(QRectF(0, 0, 10, 10));
        // Added without undo, so the labels do not count among the steps the tests check.
        VFWithoutUndo(&undo, [&] {
            line->addLabel(first, 0.25, 3);
            line->addLabel(second, 0.75, 3);
        });
    }

    std::shared_ptr<LabelViewModel> labels;
    std::shared_ptr<LineGraphic> line;
    GraphicPtr first;
    GraphicPtr second;
};

// A selected line gives the positions of all its labels, a selected label gives only its own, and
// a label reached both ways adds no further value.
TEST_F(LabelViewModelTest, GathersTheLabelsOfSelectedLinesAndSelectedLabels)
{
    const auto bare = addLine(canvas, QPointF(0, 50), QPointF(90, 50));
    struct Row
    {
        const char *name;
        GraphicList selected;
        Numbers position;
        // Counts entries, not different lines: a line selected together with one of its labels
        // gives 2, although only one line is involved. A line without labels gives 0.
        size_t lines;
        // False for a label selected alone, even though its line has two.
        bool multipleLabels;
    };
    const Row rows[] = {
        {"a line with two labels", {line}, Numbers::multiple(Numbers::Set {0.25, 0.75}), 1, true},
        {"a label alone", {first}, Numbers::one(0.25), 1, false},
        {"a line with one of its labels", {line, first}, Numbers::multiple(Numbers::Set {0.25, 0.75}), 2, true},
        {"a line without labels", {bare}, Numbers::none(), 0, false},
        {"nothing", {}, Numbers::none(), 0, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        select(row.selected);
        labels->updatePalette();
        EXPECT_EQ(labels->position().wrappedValue(), row.position);
        // Mixed values compare equal whatever they hold, so the sets need a check of their own.
        // Without it {0.25, 0.5} would pass for {0.25, 0.75}.
        if (row.position.isMultiple()) {
            EXPECT_EQ(labels->position().wrappedValue().multipleSet(), row.position.multipleSet());
        }
        EXPECT_EQ(labels->inspectedLines().size(), row.lines);
        EXPECT_EQ(labels->noLinesInspected(), row.lines == 0);
        EXPECT_EQ(labels->hasLinesWithMultipleLabels(), row.multipleLabels);
        EXPECT_EQ(labels->disabled(), row.position.isNone());
    }

    // A group holding a labelled line is looked through.
    const auto grouped = LineGraphic::make({QPointF(0, 0), QPointF(50, 0)});
    auto group = std::make_shared<Group>(GraphicList {grouped, ShapedGraphic::make(QRectF(0, 0, 4, 4))});
    VFWithoutUndo(&undo, [&] {
        canvas->addGraphic(group);
        grouped->addLabel(ShapedGraphic::make(QRectF(0, 0, 4, 4)), 0.5, 3);
    });
    select({group});
    labels->updatePalette();
    // Only the group is selected, so the 3 can come only from the label on the line inside it.
    EXPECT_EQ(labels->offset().wrappedValue(), Numbers::one(3));
}

// The offset is kept by the connection between line and label, so the line's lock decides about
// it. The angle is the label's own rotation, and a lock on either the line or the label holds it
// back.
TEST_F(LabelViewModelTest, LabelsOfLockedLinesAndLockedLabelsStay)
{
    const auto other = addLine(canvas, QPointF(0, 50), QPointF(90, 50));
    const GraphicPtr third = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(&undo, [&] {
        other->addLabel(third, 0.5, 3);
        other->setIsLocked(true);
        second->setIsLocked(true);
    });
    select({line, other});
    labels->updatePalette();
    edit([&] {
        labels->offset().setWrappedValue(Numbers::one(-40));
        labels->customOrientationAngle().setWrappedValue(Numbers::one(30));
        labels->setLabelsClipDrawing(true);
    });
    EXPECT_EQ(first->labelConnection()->offset(), -40);
    EXPECT_EQ(second->labelConnection()->offset(), -40); // its line is free
    EXPECT_EQ(third->labelConnection()->offset(), 3);
    EXPECT_EQ(first->rotation(), 30);
    EXPECT_EQ(second->rotation(), 0); // locked itself
    EXPECT_EQ(third->rotation(), 0);
    EXPECT_TRUE(line->labelsClipDrawing());
    EXPECT_FALSE(other->labelsClipDrawing());
    EXPECT_EQ(undoSteps(), 3); // one step per edit
    // Undoing all three steps brings the offset back from -40 to 3. The locks remain, as they were
    // set without undo.
    while (undo.undo()) {
    }
    EXPECT_EQ(first->labelConnection()->offset(), 3);

    // A locked layer and a read-only document hold the labels of free lines too.
    viewModel->setReadOnly(true);
    labels->updatePalette();
    EXPECT_TRUE(labels->disabled());
    // 0.5 is a valid position and the line is free, so only the read-only state can keep the label
    // at 0.25.
    edit([&] { labels->position().setWrappedValue(Numbers::one(0.5)); });
    EXPECT_EQ(first->labelConnection()->position(), 0.25);
    // Lifted before the layer is locked, so that the lock alone has to refuse the next write.
    viewModel->setReadOnly(false);
    VFWithoutUndo(&undo, [&] { line->layer()->setLocked(true); });
    labels->updatePalette();
    edit([&] { labels->position().setWrappedValue(Numbers::one(0.5)); });
    EXPECT_EQ(first->labelConnection()->position(), 0.25);
}

TEST_F(LabelViewModelTest, OrientationOffsetAndPositionChecks)
{
    select({first});
    labels->updatePalette();
    EXPECT_FALSE(labels->isCustomOrientation());
    edit([&] { labels->orientation().setWrappedValue(MultipleValues<VTRotationType>::one(VTRotationType::Custom)); });
    labels->updatePalette();
    EXPECT_TRUE(labels->isCustomOrientation());
    // Selecting the line gathers both labels, of which only the first was made custom, and one
    // custom label among others is not enough.
    select({line});
    labels->updatePalette();
    EXPECT_FALSE(labels->isCustomOrientation()); // the second label is horizontal

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The line is still selected, so both labels would take a valid value: the first answers for
    // the offsets and the second for the positions, which may not go below 0 or above 1.
    edit([&] {
        labels->offset().setWrappedValue(Numbers::one(nan));
        labels->offset().setWrappedValue(Numbers::one(1e9));
        labels->position().setWrappedValue(Numbers::one(1.5));
        labels->position().setWrappedValue(Numbers::one(-0.1));
        labels->customOrientationAngle().setWrappedValue(Numbers::one(nan));
    });
    EXPECT_EQ(first->labelConnection()->offset(), 3);
    EXPECT_EQ(second->labelConnection()->position(), 0.75);

    // The theme editor shows no label values, but still finds the lines.
    viewModel->setInspectorSource(GraphicInspectorSource::ThemeEditor);
    labels->updatePalette();
    EXPECT_TRUE(labels->offset().wrappedValue().isNone());
    EXPECT_TRUE(labels->orientation().wrappedValue().isNone());
    EXPECT_EQ(labels->inspectedLines().size(), 1u);
}

} // namespace
