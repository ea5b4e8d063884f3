// What the inspector bases inspect and may edit, and how an inspected value gathers and writes.

#include "support/ViewModelTestSupport.h"

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/InspectedSelection.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

/// A theme palette whose editor shows one style graphic.
class ShowingThemeViewModel : public ThemeViewModel
{
public:
    using ThemeViewModel::ThemeViewModel;
    // Answers with the list a test has put in shown, so the test decides which graphics the theme
    // editor source offers to the inspectors.
    GraphicList selectedStyleGraphics() const override { return shown; }
    GraphicList shown;
};

// Three inspectors of different kinds share one view model from WindowFixture, so they see the
// same selection, prototype and read-only state. The first canvas is made current before they are
// built. Tests change that shared state and then ask the inspectors what they inspect and what
// they may edit.
class InspectorViewModelTest : public ::testing::Test, protected WindowFixture
{
protected:
    InspectorViewModelTest()
    {
        viewModel->setCurrentModel(canvases[0]);
        graphic = std::make_shared<GraphicInspectorViewModel>(viewModel.get());
        solid = std::make_shared<SolidGraphicInspectorViewModel>(viewModel.get());
        line = std::make_shared<LineGraphicInspectorViewModel>(viewModel.get());
    }
    std::shared_ptr<GraphicInspectorViewModel> graphic;
    std::shared_ptr<SolidGraphicInspectorViewModel> solid;
    std::shared_ptr<LineGraphicInspectorViewModel> line;
};

// Puts one selection and one prototype at a time before an inspector. With nothing selected the
// prototype is inspected, if the inspector accepts its kind. With a selection the selection alone
// is inspected, but the prototype still joins the editable graphics. Locks take graphics out of
// the editable list and leave the inspected one as it is.
TEST_F(InspectorViewModelTest, WhatEachBaseInspectsAndMayEdit)
{
    const GraphicPtr shapePrototype = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr linePrototype = LineGraphic::make({QPointF(0, 0), QPointF(10, 10)});
    const GraphicPtr free = addShape(canvases[0]);
    const GraphicPtr locked = addShape(canvases[0]);
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(true); });
    VTLayer *lockedLayer = nullptr;
    GraphicPtr onLockedLayer = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    VFWithoutUndo(&undo, [&] {
        lockedLayer = canvases[0]->addLayerAtIndex(1);
        // The graphic is added while the layer is still open, and the lock follows.
        canvases[0]->addGraphic(onLockedLayer, lockedLayer);
        lockedLayer->setLocked(true);
    });

    struct Row
    {
        const char *name;
        GraphicList selected;
        GraphicPtr prototype;
        InspectorViewModel *inspector;
        GraphicList inspected;
        GraphicList editable;
        // In each row this is true exactly where the editable list is empty, even if graphics are
        // inspected.
        bool disabled;
    };
    const Row rows[] = {
        {"nothing selected: the solid prototype", {}, shapePrototype, solid.get(), {shapePrototype}, {shapePrototype}, false},
        {"nothing selected: a line prototype is refused", {}, linePrototype, solid.get(), {}, {}, true},
        {"a line inspector takes the line prototype", {}, linePrototype, line.get(), {linePrototype}, {linePrototype}, false},
        {"the graphic base takes either", {}, linePrototype, graphic.get(), {linePrototype}, {linePrototype}, false},
        {"locked graphics are shown but not edited", {locked, onLockedLayer}, nullptr, graphic.get(), {locked, onLockedLayer}, {}, true},
        {"the prototype is edited beside the selection", {free, locked}, shapePrototype, graphic.get(), {free, locked},
         {free, shapePrototype}, false},
        {"with a locked selection the prototype alone", {locked}, shapePrototype, solid.get(), {locked}, {shapePrototype}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The graphic on the locked layer first: only this call selects it.
        VTSelection &selection = *viewModel->currentSelection();
        // The rows share one selection, so each has to start from an empty one.
        selection.clearSelection();
        if (std::count(row.selected.begin(), row.selected.end(), onLockedLayer))
            selection.clearAndSelectGraphicIgnoringLockedLayer(onLockedLayer);
        for (const GraphicPtr &selected : row.selected)
            if (selected != onLockedLayer)
                selection.selectGraphic(selected);
        controller.prototype = row.prototype;
        // Selection and prototype have just been changed behind the inspector's back, so it is
        // refreshed before its disabled state is read.
        row.inspector->updatePalette();
        const GraphicList inspected = row.inspector->inspectedGraphics();
        // Compared as sets, so the order of the inspected graphics does not count. The editable
        // list below is compared in order: the selected graphic first, then the prototype.
        EXPECT_EQ(std::set<GraphicPtr>(inspected.begin(), inspected.end()),
                  std::set<GraphicPtr>(row.inspected.begin(), row.inspected.end()));
        EXPECT_EQ(row.inspector->editableGraphics(), row.editable);
        EXPECT_EQ(row.inspector->disabled(), row.disabled);
    }

    // A read-only document shows its graphics and edits none.
    viewModel->currentSelection()->clearAndSelectGraphic(free);
    // This comes after the rows because it is not taken back, and the rows need a document that
    // can be edited.
    viewModel->setReadOnly(true);
    graphic->updatePalette();
    EXPECT_EQ(graphic->inspectedGraphics(), GraphicList {free});
    EXPECT_TRUE(graphic->editableGraphics().empty());
    EXPECT_TRUE(graphic->disabled());
}

/// A graphic inspector that leaves one graphic of the selection out.
class LeavingOutInspector : public GraphicInspectorViewModel
{
public:
    using GraphicInspectorViewModel::GraphicInspectorViewModel;
    // Only the inspected list is narrowed here. The editable list is not overridden, so what it
    // leaves out has to follow from this answer.
    GraphicList inspectedGraphics() const override
    {
        GraphicList inspected = GraphicInspectorViewModel::inspectedGraphics();
        // A null leftOut matches no graphic, so the whole list passes; the refresh test ends with
        // that case.
        std::erase(inspected, leftOut);
        return inspected;
    }
    GraphicPtr leftOut;
};

TEST_F(InspectorViewModelTest, InOneRefreshEachInspectorEditsWhatItInspectsAsTheSelectionChanges)
{
    // The window's refresh gathers the selection once; an inspector that inspects less edits
    // less, asked once or again, and both follow a change of the selection or of a lock.
    const GraphicPtr first = addShape(canvases[0]);
    const GraphicPtr second = addShape(canvases[0]);
    const GraphicPtr third = addShape(canvases[0]);
    auto leavingOut = std::make_shared<LeavingOutInspector>(viewModel.get());
    leavingOut->leftOut = second;
    VTSelection &selection = *viewModel->currentSelection();
    selection.clearAndSelectGraphics({first, second, third});

    // The scope lasts to the end of the test, so all questions below fall into one refresh.
    // Anything gathered early in it must not outlive a later change of the selection or of a lock.
    const InspectedSelection::Scope refresh(viewModel.get());
    // The two inspectors are asked in turn, so an answer kept for one and handed to the other
    // would show: one expects three graphics, the other two.
    for (int asked = 0; asked < 2; ++asked) {
        EXPECT_EQ(graphic->editableGraphics(), (GraphicList {first, second, third}));
        EXPECT_EQ(leavingOut->editableGraphics(), (GraphicList {first, third}));
    }
    selection.clearAndSelectGraphics({second, third});
    EXPECT_EQ(graphic->editableGraphics(), (GraphicList {second, third}));
    EXPECT_EQ(leavingOut->editableGraphics(), GraphicList {third});
    VFWithoutUndo(&undo, [&] { third->setIsLocked(true); });
    // The lock leaves the selection at second and third, yet third must go from both lists. That
    // leaves second here, and nothing for the inspector that leaves second out.
    EXPECT_EQ(graphic->editableGraphics(), GraphicList {second});
    EXPECT_TRUE(leavingOut->editableGraphics().empty());
    leavingOut->leftOut = nullptr;
    selection.clearAndSelectGraphics({first});
    EXPECT_EQ(leavingOut->editableGraphics(), GraphicList {first});
}

TEST_F(InspectorViewModelTest, GroupsAreInspectedThroughTheirMembers)
{
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    const GraphicPtr b = ShapedGraphic::make(QRectF(10, 0, 5, 5));
    auto inner = std::make_shared<Group>(GraphicList {b, ShapedGraphic::make(QRectF(20, 0, 5, 5))});
    auto group = std::make_shared<Group>(GraphicList {a, inner});
    VFWithoutUndo(&undo, [&] { canvases[0]->addGraphic(group); });
    viewModel->currentSelection()->selectGraphic(group);
    const GraphicList inspected = graphic->inspectedGraphics();
    // The three are a, b and the unnamed member of the inner group. Groups are opened at each
    // level and take no place of their own.
    EXPECT_EQ(inspected.size(), 3u);
    EXPECT_EQ(std::count(inspected.begin(), inspected.end(), group), 0);
    EXPECT_EQ(std::count(inspected.begin(), inspected.end(), b), 1);
}

// A prototype and a selected shape are both in place, and either would be inspected under the
// usual source. The empty answers therefore show that the theme editor source shuts out both.
TEST_F(InspectorViewModelTest, TheThemeEditorSourceInspectsOnlyItsStyleGraphics)
{
    controller.prototype = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    viewModel->currentSelection()->selectGraphic(addShape(canvases[0]));
    viewModel->setInspectorSource(GraphicInspectorSource::ThemeEditor);
    EXPECT_TRUE(graphic->inspectedGraphics().empty());
    EXPECT_TRUE(graphic->editableGraphics().empty());

    auto theme = std::make_shared<ShowingThemeViewModel>(viewModel.get());
    const GraphicPtr style = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    // A lock would take a canvas graphic out of the editable list. The style is locked to show
    // that this filter does not apply to style graphics.
    VFWithoutUndo(&undo, [&] { style->setIsLocked(true); });
    theme->shown = {style};
    viewModel->themeViewModel.set(theme);
    EXPECT_EQ(graphic->inspectedGraphics(), GraphicList {style});
    EXPECT_EQ(graphic->editableGraphics(), GraphicList {style}); // unfiltered

    // The root answers no editable objects: a write through it reaches nothing.
    EXPECT_TRUE(std::make_shared<InspectorViewModel>(viewModel.get())->editableObjects().empty());

    // Invalidated, an inspector sees and writes nothing.
    graphic->invalidate();
    // The theme palette still shows its style at this point, so neither a refresh nor the source
    // may bring graphics back to an invalidated inspector.
    graphic->updatePalette();
    EXPECT_TRUE(graphic->disabled());
    EXPECT_TRUE(graphic->inspectedGraphics().empty());
    EXPECT_TRUE(graphic->editableObjects().empty());
}

// Inspected values ----------------------------------------------------------------------------------

struct Item
{
    // Empty means the object has no such value: gathering passes over it, while a write still
    // reaches it.
    std::optional<int> value;
    // Counts setter calls, since writing a number the item already holds would leave no trace in
    // value.
    int writes = 0;
};

using ItemValue = ViewModelInspectedValue<Item, int>;

ItemValue itemValue()
{
    // The getter may answer with nothing. The setter takes a plain int, so a mixed or missing
    // value has no form in which it could be written.
    return ItemValue([](Item &item) { return item.value; },
                     [](Item &item, const int &value) {
                         item.value = value;
                         ++item.writes;
                     });
}

/// An inspector whose editable objects are items.
class ItemInspector : public InspectorViewModel
{
public:
    using InspectorViewModel::InspectorViewModel;
    // A write takes its targets from here and not from the objects given to update, which serve
    // for reading only.
    std::vector<InspectedObject> editableObjects() const override
    {
        std::vector<InspectedObject> objects;
        for (const auto &item : items)
            objects.emplace_back(item);
        return objects;
    }
    std::vector<std::shared_ptr<Item>> items;
};

std::vector<std::shared_ptr<Item>> items(std::initializer_list<std::optional<int>> values)
{
    std::vector<std::shared_ptr<Item>> list;
    for (const auto &value : values)
        list.push_back(std::make_shared<Item>(Item {value}));
    return list;
}

// Gives the same values to both ways of gathering. Collecting lists the distinct values, so 1, 2,
// 1 gives the set of 1 and 2. Stopping at the first difference tells only that the values differ
// and has no set. For a single value both ways agree, and objects without a value do not make it
// mixed.
TEST_F(InspectorViewModelTest, GatheringGivesOneSeveralOrNone)
{
    auto inspector = std::make_shared<ItemInspector>(viewModel.get());
    using MV = MultipleValues<int>;
    struct Row
    {
        const char *name;
        std::vector<std::shared_ptr<Item>> objects;
        MultipleValuesGathering gathering;
        MV expected;
        std::optional<MV::Set> set;
    };
    const Row rows[] = {
        {"one value, an object without", items({1, std::nullopt, 1}), MultipleValuesGathering::CollectAllValues, MV::one(1), {}},
        {"the same, stopping at a difference", items({1, std::nullopt, 1}), MultipleValuesGathering::StopAtFirstDifference, MV::one(1), {}},
        {"two values, all collected", items({1, 2, 1}), MultipleValuesGathering::CollectAllValues, MV::multiple(), MV::Set {1, 2}},
        {"two values, not collected", items({1, 2, 1}), MultipleValuesGathering::StopAtFirstDifference, MV::multiple(), {}},
        {"no objects", items({}), MultipleValuesGathering::CollectAllValues, MV::none(), {}},
        {"no values", items({std::nullopt, std::nullopt}), MultipleValuesGathering::CollectAllValues, MV::none(), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a new value: one that is already mixed keeps its first set, and would
        // carry the set of an earlier row into the next.
        ItemValue value = itemValue();
        value.update(row.objects, *inspector, row.gathering);
        EXPECT_EQ(value.currentValue(), row.expected);
        EXPECT_EQ(value.currentValue().multipleSet(), row.set);
        // The update also ties the value to the inspector, through which later writes find their
        // objects.
        EXPECT_EQ(value.model(), inspector);
    }
}

TEST_F(InspectorViewModelTest, AMixedValueStaysQuietAndKeepsItsFirstSet)
{
    auto inspector = std::make_shared<ItemInspector>(viewModel.get());
    ItemValue value = itemValue();
    int told = 0;
    auto token = value.observe([&](const auto &) { ++told; });
    value.update(items({1, 2}), *inspector);
    value.update(items({3, 4}), *inspector);
    // Two mixed values compare equal whatever their sets hold. The second update is therefore no
    // change: the observer hears nothing more, and the stored set stays at 1 and 2 although the
    // objects now hold 3 and 4.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(value.currentValue().multipleSet(), (MultipleValues<int>::Set {1, 2}));
}

TEST_F(InspectorViewModelTest, WritingOneReachesEveryEditableObjectAndMixedWritesNothing)
{
    auto inspector = std::make_shared<ItemInspector>(viewModel.get());
    inspector->items = items({5, 5, std::nullopt});
    ItemValue value = itemValue();
    value.update(inspector->items, *inspector);
    // The observer is added after the first update, so the count covers only what the writes
    // cause.
    int told = 0;
    auto token = value.observe([&](const auto &) { ++told; });

    value.setWrappedValue(MultipleValues<int>::one(5)); // equal to the shown value
    // Writing the value already shown still calls each setter once, also on the item that had no
    // value. Only the observers are spared, as nothing they show has changed.
    for (const auto &item : inspector->items)
        EXPECT_EQ(item->writes, 1);
    EXPECT_EQ(told, 0);

    // Both calls change what is shown, from 5 to mixed and then to none, so the observer is told
    // twice. Neither carries a number to write, so the setter counts stay at 1.
    value.setWrappedValue(MultipleValues<int>::multiple());
    value.setWrappedValue(MultipleValues<int>::none());
    for (const auto &item : inspector->items)
        EXPECT_EQ(item->writes, 1);
    EXPECT_EQ(told, 2);

    // Without a model (never refreshed, or the inspector went) nothing is written.
    ItemValue unbound = itemValue();
    unbound.setWrappedValue(MultipleValues<int>::one(9));
    EXPECT_EQ(inspector->items.front()->value, 5);
}

TEST_F(InspectorViewModelTest, AnEditOfTheSelectionIsOneUndoStep)
{
    const GraphicPtr a = addShape(canvases[0]);
    const GraphicPtr b = addShape(canvases[0]);
    const GraphicPtr locked = addShape(canvases[0]);
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(true); });
    viewModel->currentSelection()->selectGraphics({a, b, locked});
    auto rotation = ViewModelInspectedValue<Graphic, double>::withAccessors(&Graphic::rotation, &Graphic::setRotation);
    graphic->updatePalette();
    // Gathering reads all three selected shapes, the locked one included. The write below goes to
    // the inspector's editable graphics instead, which is why the locked shape keeps its rotation
    // of 0.
    rotation.update(graphic->inspectedGraphics(), *graphic);
    EXPECT_EQ(rotation.currentValue(), MultipleValues<double>::one(0.0));

    undo.setGroupsByEvent(true); // as in the running application: one event, one entry
    rotation.setWrappedValue(MultipleValues<double>::one(30.0));
    // No event loop runs here to end the event, so the group is closed by hand before the undo.
    undo.closeAutomaticGroup();
    EXPECT_EQ(a->rotation(), 30.0);
    EXPECT_EQ(b->rotation(), 30.0);
    EXPECT_EQ(locked->rotation(), 0.0);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(a->rotation(), 0.0);
    EXPECT_EQ(b->rotation(), 0.0);
    // One undo has turned both shapes back and nothing is left, so the two setter calls went into
    // a single entry. The lock was set without undo and adds none of its own.
    EXPECT_FALSE(undo.canUndo());
}

} // namespace
