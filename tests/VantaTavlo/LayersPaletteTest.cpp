// The layers palette in a document window: the tree of layers and graphics, the row toggles
// with and without Alt, the opacity bar and the add-layer button, drags between rows, and a
// read-only window in which none of them changes anything. Then the list of the window's own
// sidebar: rows clicked with and without modifiers and the canvas selection following, the
// frames of collapsed rows over selected graphics, the canvas menu's Reveal in Layers Palette,
// and the renaming of a new layer as the preference says.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <TavloUI/PaletteChrome/PaletteTabButton.h>
#include <TavloUI/PaletteChrome/RoundedPaletteTabs.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/Sidebar/LayerRowControls.h>
#include <TavloUI/Sidebar/LayerView.h>
#include <TavloUI/Sidebar/OpacitySlider.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PaletteOutlineRows.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Sidebar/PaletteCanvasOutlineViewCoordinator.h>

#include <VantaTavlo/Editing/ReferenceGraphics.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Window/PaletteSidebars.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <set>

namespace {

// Row numbers here stand for layer indexes: Ink is layer 0 and holds the two graphics of the base
// fixture, Paper is layer 1 and starts empty. Tests that pass 0 or 1 to the row helpers depend on
// that order, so another layer belongs after these two or must be added inside the test that needs
// it.
class LayersPaletteTest : public InspectorWindowFixture
{
protected:
    // The base content is filled in before Paper is added at index 1, so the existing layer keeps
    // index 0 and its graphics. The names matter too: tests compare them as strings.
    void fillCanvas(VTModel &canvas) override
    {
        InspectorWindowFixture::fillCanvas(canvas);
        canvas.addLayerAtIndex(1)->setName(QStringLiteral("Paper"));
        canvas.layerAtIndex(0)->setName(QStringLiteral("Ink"));
    }
    // The view is the palette's content widget itself under its real class, so the returned
    // reference lives just as long as the content. Callers keep the result of palette() in a local
    // while they use the view.
    LayerView &layers(QWidget &content)
    {
        auto *view = qobject_cast<LayerView *>(&content);
        EXPECT_TRUE(view);
        return *view;
    }
    // Goes through the selection model instead of the mouse, so neither hover nor click handling
    // takes part. ClearAndSelect replaces whatever was chosen before, and settle() runs before the
    // caller reads what the palette made of the choice.
    void selectRow(LayerView &view, const QModelIndex &index)
    {
        view.outline()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle();
    }
    // Takes a top-level row only, since the index is built without a parent. Row views are
    // installed first because rowView() is asked for the widget straight afterwards. The result is
    // null when the row has no view or one of another class, so callers assert on it.
    PaletteLayerOutlineRow *layerRow(LayerView &view, int row)
    {
        view.outline()->installVisibleRowViews();
        return qobject_cast<PaletteLayerOutlineRow *>(view.outline()->rowView(view.coordinator()->index(row, 0)));
    }
    // Null when the row is not a layer row or has other controls at its right end. The null from
    // layerRow() is passed on instead of being dereferenced, and the tests assert on the result.
    LayerRowRightControls *toggles(LayerView &view, int row)
    {
        PaletteLayerOutlineRow *line = layerRow(view, row);
        return line ? qobject_cast<LayerRowRightControls *>(line->rightControls()) : nullptr;
    }
    // Delivers an enter event directly, so the result does not depend on where the real pointer
    // is. sendEvent() handles it before returning, which is why the event can live on the stack.
    static void hover(QWidget *row)
    {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(row, &enter);
    }
};

TEST_F(LayersPaletteTest, ShowsTheCanvasLayersAndTheirGraphics)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    PaletteOutlineViewCoordinator &tree = *view.coordinator();
    ASSERT_EQ(tree.rowCount(), 2);
    const QModelIndex ink = tree.index(0, 0);
    EXPECT_EQ(tree.data(ink, Qt::DisplayRole).toString(), QStringLiteral("Ink"));
    EXPECT_EQ(tree.rowCount(ink), 2);
    // Order is checked along with presence: the first row below the layer has to be the front
    // entry of graphics(), not merely some graphic of the layer.
    EXPECT_EQ(tree.graphicAt(tree.index(0, 0, ink)), canvas->layerAtIndex(0)->graphics().front());
    EXPECT_EQ(tree.rowCount(tree.index(1, 0)), 0);
    EXPECT_TRUE(tree.hasChildren(tree.index(1, 0))) << "an empty layer can still be opened";
    EXPECT_TRUE(layerRow(view, 0)) << "layer rows are the sidebar's layer rows";
    EXPECT_EQ(tree.autosaveName(), QStringLiteral("com.vantaworks.vantatavlo.palette.layers.%1").arg(canvas->uniqueID()));
    // The graphic rows show their graphics' chits.
    view.outline()->expand(ink);
    settle();
    view.outline()->installVisibleRowViews();
    // A fixed size gives the saved picture the same extent on each run. The picture is for looking
    // at; no expectation reads it.
    content->resize(260, 240);
    TestPictures::save(content->grab(), QStringLiteral("LayersPaletteTest-graphic-rows.png"));

    // Renaming in place is one step.
    const PlistDictionary saved = savedCanvas();
    // The snapshot is taken right before the edit, after the row was opened, so that what is
    // compared after the step back differs by the rename alone.
    ASSERT_TRUE(tree.setData(ink, QStringLiteral("Ink 2"), Qt::EditRole));
    EXPECT_EQ(canvas->layerAtIndex(0)->name(), QStringLiteral("Ink 2"));
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteTest, TogglesShowWhereALayerDiffersAndAltInvertsTheOthers)
{
    VTLayer layer;
    // The first four flags are the layer's settings, and display asks for all toggles at once, as
    // when the pointer is over the row. The expected columns run print, visibility, lock.
    struct Case
    {
        bool printable, visible, locked, artboard, display;
        LayerRowColumns expected;
    };
    using C = LayerRowColumns;
    // A column whose setting differs from the ordinary gets a Button, and columns to its right
    // without one get a Placeholder. A hidden layer gives Nothing, Button, Placeholder: print
    // stays empty, visibility differs, lock keeps its room. A layer that does not print gives
    // Button and two Placeholders, and a locked one has its Button in the last column with Nothing
    // before it. An artboard layer does not count as differing for not printing, and display turns
    // all three into Buttons.
    const Case cases[] = {
        {true, true, false, false, false, {C::Nothing, C::Nothing, C::Nothing}},
        {true, true, false, false, true, {C::Button, C::Button, C::Button}},
        {true, false, false, false, false, {C::Nothing, C::Button, C::Placeholder}},
        {false, true, false, false, false, {C::Button, C::Placeholder, C::Placeholder}},
        {false, true, false, true, false, {C::Nothing, C::Nothing, C::Nothing}},
        {true, true, true, false, false, {C::Nothing, C::Nothing, C::Button}},
    };
    // One layer object serves all the cases, so each pass sets all four properties. A setting left
    // out here would carry over from the case before.
    for (const Case &c : cases) {
        layer.setPrintable(c.printable);
        layer.setVisible(c.visible);
        layer.setLocked(c.locked);
        layer.setIsArtboardLayer(c.artboard);
        EXPECT_EQ(LayerRowColumns::forLayer(layer, c.display), c.expected)
            << c.printable << c.visible << c.locked << c.artboard << c.display;
    }

    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    VTLayer *ink = canvas->layerAtIndex(0);
    LayerRowRightControls *row = toggles(view, 0);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->button(LayerRowToggles::Toggle::lock)->isVisible()) << "an ordinary layer shows no toggles";
    // The hover has to come before the click below, because the lock button of an ordinary layer
    // is hidden until then.
    hover(layerRow(view, 0));
    ASSERT_TRUE(row->button(LayerRowToggles::Toggle::lock)->isVisible()) << "the pointer over the row shows them all";

    const PlistDictionary saved = savedCanvas();
    // Ink starts visible, printable and unlocked. Alt on the lock button flips the other two
    // settings and leaves the lock, and although two properties change, the check below expects a
    // single undo step.
    QTest::mouseClick(row->button(LayerRowToggles::Toggle::lock), Qt::LeftButton, Qt::AltModifier);
    settle();
    EXPECT_FALSE(ink->isVisible());
    EXPECT_FALSE(ink->isPrintable());
    EXPECT_FALSE(ink->isLocked()) << "Alt leaves the button's own setting";
    expectOneStepBackTo(saved);
    // The step back has already made Ink visible and printable again, so this click starts from
    // the ordinary state. Without Alt only the button's own setting changes, and the printable
    // flag staying true tells the two behaviours apart.
    QTest::mouseClick(row->button(LayerRowToggles::Toggle::visibility), Qt::LeftButton);
    settle();
    EXPECT_FALSE(ink->isVisible());
    EXPECT_TRUE(ink->isPrintable());
}

TEST_F(LayersPaletteTest, OpacityEditsTheActiveLayerOnceALayerIsChosen)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    // Setting the active layer on the canvas gives the slider a layer to show but chooses no row.
    // The test needs both states apart: hasLayer() is true here while isEnabled() is still false.
    canvas->setActiveLayer(canvas->layerAtIndex(0));
    settle();
    ASSERT_TRUE(view.opacitySlider()->hasLayer());
    EXPECT_FALSE(view.opacitySlider()->isEnabled()) << "no layer chosen in the list yet";
    selectRow(view, view.coordinator()->index(1, 0));
    EXPECT_EQ(canvas->activeLayer(), canvas->layerAtIndex(1)) << "the chosen layer becomes active";
    ASSERT_TRUE(view.opacitySlider()->isEnabled());

    const PlistDictionary saved = savedCanvas();
    // Typed text is read as a percentage, so 50% is stored as 0.5.
    type(view, "layerOpacitySlider", QStringLiteral("50%"));
    EXPECT_DOUBLE_EQ(canvas->layerAtIndex(1)->opacity(), 0.5);
    // Above the range, below it, and not a number. A refused text must leave the value at 0.5 and
    // also record nothing for undo: the single step back after the loop has to undo the 50% entry,
    // which it would not if a refusal had added a step of its own.
    for (const QString &refused : {QStringLiteral("150"), QStringLiteral("-5 %"), QStringLiteral("half")}) {
        type(view, "layerOpacitySlider", refused);
        EXPECT_DOUBLE_EQ(canvas->layerAtIndex(1)->opacity(), 0.5) << refused.toStdString();
    }
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteTest, AddingALayerMakesItActiveAndEditsItsName)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    const PlistDictionary saved = savedCanvas();
    QTest::mouseClick(view.addLayerButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(canvas->layers().size(), 3u);
    VTLayer *added = canvas->activeLayer();
    ASSERT_TRUE(added);
    // The selection is read from the selection model and mapped back to a layer, so the check does
    // not assume at which row the new layer appears.
    const QModelIndexList selected = view.outline()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(view.coordinator()->layerAt(selected.front()).get(), added) << "the new layer's row is selected";
    PaletteLayerOutlineRow *row = nullptr;
    // Searches for the added layer's row instead of assuming its place among the three. The loop
    // ends once a row view is found; if the layer has no row or no view, row stays null and the
    // assertion below stops the test.
    for (int i = 0; i < view.coordinator()->rowCount() && !row; ++i)
        if (view.coordinator()->layerAt(view.coordinator()->index(i, 0)).get() == added)
            row = layerRow(view, i);
    ASSERT_TRUE(row);
    // Either sign of editing is enough here. ANewLayerIsRenamedOnlyWhenThePreferenceSaysSo is
    // stricter and requires the keyboard focus in the name field.
    EXPECT_TRUE(row->nameField()->rowIsSelected() || row->nameField()->hasFocus()) << "its name is being edited";
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteTest, RowsDragBetweenLayers)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    PaletteOutlineViewCoordinator &tree = *view.coordinator();
    const QModelIndex ink = tree.index(0, 0);
    const QModelIndex paper = tree.index(1, 0);
    // The caller owns the object mimeData() returns, hence the unique_ptr. The drag carries the
    // first of Ink's two graphics.
    std::unique_ptr<QMimeData> drag(tree.mimeData({tree.index(0, 0, ink)}));
    ASSERT_TRUE(drag);
    const PlistDictionary saved = savedCanvas();
    // By Qt's convention row -1 means a drop onto the parent itself, while 0 or more means before
    // that child. Here the graphic is dropped on Paper's own row, which leaves one graphic in each
    // layer.
    ASSERT_TRUE(tree.canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, paper));
    ASSERT_TRUE(tree.dropMimeData(drag.get(), Qt::MoveAction, -1, 0, paper));
    settle();
    EXPECT_EQ(canvas->layerAtIndex(0)->graphicCount(), 1);
    EXPECT_EQ(canvas->layerAtIndex(1)->graphicCount(), 1);
    // The index is asked for again instead of using paper, because a model index is not meant to
    // be kept across a change of the model.
    EXPECT_EQ(tree.rowCount(tree.index(1, 0)), 1) << "the list reads the tree again";
    expectOneStepBackTo(saved);

    // A locked layer takes nothing.
    canvas->layerAtIndex(1)->setLocked(true);
    settle();
    // A new drag is made from new indexes, since the step back has returned the graphic to Ink and
    // the first drag described the list before that. With the same kind of drop accepted earlier,
    // the lock is what makes the difference.
    drag.reset(tree.mimeData({tree.index(0, 0, tree.index(0, 0))}));
    EXPECT_FALSE(tree.canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, tree.index(1, 0)));
}

// The members of a symbol's instance are the symbol's: graphics dropped onto the instance, among
// its members or onto one of them are refused, and nothing changes.
TEST_F(LayersPaletteTest, ASymbolInstanceTakesNoDroppedGraphics)
{
    // Both shapes become the members of the instance, which gives it two children. The position
    // numbers in the cases below count on that.
    select({wide, narrow});
    const GraphicPtr instance = ReferenceGraphics::duplicateSelectionAsReferenceGraphics(*canvas, *view->selection(), QStringLiteral("Pair"));
    ASSERT_TRUE(instance && instance->asGroup());
    const GraphicPtr loose = ShapedGraphic::make(QRectF(600, 100, 40, 40));
    // The loose graphic goes to the other layer, so dragging it is an ordinary move between layers
    // and any refusal comes from the target.
    VFWithoutUndo(undo(), [&] { canvas->addGraphic(loose, canvas->layerAtIndex(1)); });
    // Making the instance may have left undo steps behind. The history is emptied so that
    // canUndo() being false at the end shows that the refused drops recorded nothing.
    undo()->removeAllActions();
    auto content = palette(PaletteType::layers, DisplayMode::full);
    PaletteOutlineViewCoordinator &tree = *layers(*content).coordinator();
    const QModelIndex group = tree.indexOfGraphic(instance.get());
    const QModelIndex member = tree.indexOfGraphic(instance->asGroup()->graphics().front().get());
    ASSERT_TRUE(group.isValid() && member.isValid());
    std::unique_ptr<QMimeData> drag(tree.mimeData({tree.indexOfGraphic(loose.get())}));
    ASSERT_TRUE(drag);
    const PlistDictionary saved = savedCanvas();
    // The parent and row are those a Qt drop would pass: -1 is onto the parent, 0 is before its
    // first child, and 1 falls between the two members.
    struct Case
    {
        const char *where;
        QModelIndex parent;
        int row;
    };
    for (const Case &c : {Case {"onto the instance", group, -1}, Case {"at the instance's first place", group, 0},
                          Case {"between its members", group, 1}, Case {"onto one of its members", member, -1}}) {
        // The query and the drop are both tested at each place. A drop has to refuse by itself and
        // not rely on canDropMimeData() having been asked first.
        EXPECT_FALSE(tree.canDropMimeData(drag.get(), Qt::MoveAction, c.row, 0, c.parent)) << c.where;
        EXPECT_FALSE(tree.dropMimeData(drag.get(), Qt::MoveAction, c.row, 0, c.parent)) << c.where;
    }
    settle();
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_FALSE(undo()->canUndo());
    // The instance's layer still takes them beside the instance.
    EXPECT_TRUE(tree.canDropMimeData(drag.get(), Qt::MoveAction, 0, 0, tree.indexOfLayer(canvas->layerAtIndex(0))));
}

// A layer dropped among the graphics of a layer goes just after that layer; onto a graphic it
// is refused.
TEST_F(LayersPaletteTest, ALayerDroppedAmongTheGraphicsOfALayerGoesAfterThatLayer)
{
    // Wash is added outside the undo history, so the one step expected at the end is the drop and
    // not the preparation.
    VFWithoutUndo(undo(), [&] { canvas->addLayerAtIndex(2)->setName(QStringLiteral("Wash")); });
    auto content = palette(PaletteType::layers, DisplayMode::full);
    PaletteOutlineViewCoordinator &tree = *layers(*content).coordinator();
    // Reads the layers anew on each call, so the same lambda gives the order before and after the
    // drop.
    auto names = [this] {
        QStringList out;
        for (const VTLayerPtr &layer : canvas->layers())
            out << layer->name();
        return out;
    };
    ASSERT_EQ(names(), QStringList({"Ink", "Paper", "Wash"}));
    const QModelIndex ink = tree.indexOfLayer(canvas->layerAtIndex(0));
    std::unique_ptr<QMimeData> drag(tree.mimeData({tree.indexOfLayer(canvas->layerAtIndex(2))}));
    ASSERT_TRUE(drag);
    EXPECT_FALSE(tree.canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, tree.index(0, 0, ink))) << "onto a graphic";
    const PlistDictionary saved = savedCanvas();
    // Row 1 under Ink lies between its two graphics, a place where a layer cannot go. The drop
    // becomes a move to just after Ink: Ink, Paper, Wash turns into Ink, Wash, Paper, and both
    // graphics stay in Ink.
    ASSERT_TRUE(tree.canDropMimeData(drag.get(), Qt::MoveAction, 1, 0, ink));
    ASSERT_TRUE(tree.dropMimeData(drag.get(), Qt::MoveAction, 1, 0, ink));
    settle();
    EXPECT_EQ(names(), QStringList({"Ink", "Wash", "Paper"}));
    EXPECT_EQ(canvas->layerAtIndex(0)->graphicCount(), 2) << "the graphics stay where they were";
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteTest, AReadOnlyWindowLeavesTheBarAndTogglesInert)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    LayerRowRightControls *row = toggles(view, 0);
    ASSERT_TRUE(row);
    // A layer is chosen while the window can still be edited. Otherwise the disabled controls
    // could be explained by nothing being chosen, as in
    // OpacityEditsTheActiveLayerOnceALayerIsChosen.
    selectRow(view, view.coordinator()->index(0, 0));
    // Both the window and the document's portfolio are made read-only, and settle() follows before
    // the controls are inspected.
    window->setReadOnly(true);
    document->portfolio()->setReadOnly(true);
    settle();
    EXPECT_FALSE(view.toolbar()->isEnabled());
    const PlistDictionary saved = savedCanvas();
    QTest::mouseClick(view.addLayerButton(), Qt::LeftButton);
    // Calls the method directly as well, since a click on a disabled button never reaches it. The
    // unchanged snapshot below therefore covers the method's own refusal too.
    view.addLayer();
    EXPECT_FALSE(row->button(LayerRowToggles::Toggle::lock)->isEnabled());
    QTest::mouseClick(row->button(LayerRowToggles::Toggle::lock), Qt::LeftButton);
    settle();
    EXPECT_EQ(savedCanvas(), saved);
    // Without the editable flag a view offers no in-place editor, so this covers renaming, which
    // the clicks above do not touch.
    EXPECT_FALSE(view.coordinator()->flags(view.coordinator()->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

// The list in the window's sidebar. Ink holds a group of two squares and the two shapes (the
// list shows the frontmost first: the group, then the narrow and the wide shape), Paper one
// shape of its own.
class LayersSelectionTest : public LayersPaletteTest
{
protected:
    // The group is added last and so lies in front of the two shapes. Its squares, 30 by 30 at x
    // 600 and 650, are well apart from Paper's shape at (100, 400), so a point inside a square
    // hits nothing else of what is added here.
    void fillCanvas(VTModel &canvas) override
    {
        LayersPaletteTest::fillCanvas(canvas);
        canvas.addGraphic(std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(600, 100, 30, 30)),
                                                               ShapedGraphic::make(QRectF(650, 100, 30, 30))}),
                          canvas.layerAtIndex(0));
        canvas.addGraphic(ShapedGraphic::make(QRectF(100, 400, 60, 60)), canvas.layerAtIndex(1));
    }
    void SetUp() override
    {
        LayersPaletteTest::SetUp();
        // A fatal assertion in the base SetUp() returns from that function only. Without this
        // check the lines below would go on with a canvas that may not exist.
        if (HasFatalFailure())
            return;
        ink = canvas->layerAtIndex(0);
        paper = canvas->layerAtIndex(1);
        // The group is found by its type, so this does not depend on the order in which the layer
        // keeps its graphics. The assertion after the loop also covers the case that none was
        // found.
        for (const GraphicPtr &graphic : ink->graphics())
            if (auto found = std::dynamic_pointer_cast<Group>(graphic))
                group = found;
        ASSERT_TRUE(group && group->graphics().size() == 2);
        first = group->graphics()[0];
        second = group->graphics()[1];
        ASSERT_EQ(paper->graphics().size(), 1u);
        loose = paper->graphics().front();
        showLayersTab();
        // Assertions inside showLayersTab() only leave the helper, so the list is checked again
        // here before a test uses it.
        ASSERT_TRUE(list);
    }
    void TearDown() override
    {
        // The preference is looked up by key and is not part of the fixture, so a value set by one
        // test would reach the next. Restoring it here works even when a test stops at a fatal
        // assertion, because TearDown() still runs.
        VFPreference::preferenceForKey(PaletteCanvasOutlineViewCoordinator::RenameUponCreationKey, true)->restoreDefaultValue();
        LayersPaletteTest::TearDown();
    }

    /// The sidebar's tab of `type`, or null.
    RoundedPaletteTabView *tabOf(PaletteType type) const
    {
        // A tab can exist in the window without being shown, and a tab can be without a palette.
        // Both are passed over, so a click in showTab() goes to a tab that is really there.
        for (RoundedPaletteTabView *candidate : controller->window()->findChildren<RoundedPaletteTabView *>())
            if (candidate->palette() && candidate->palette()->type() == type && candidate->isVisible())
                return candidate;
        return nullptr;
    }
    /// The sidebar's tab of `type` picked, as a person picks it: a click on its tab.
    void showTab(PaletteType type)
    {
        RoundedPaletteTabView *tab = tabOf(type);
        ASSERT_TRUE(tab) << "a tab for " << PaletteTypes::rawValue(type).toStdString();
        QTest::mouseClick(tab->button(), Qt::LeftButton);
        settle();
    }
    // The canvas menu's Reveal in Layers Palette, chosen as a person does.
    void revealFromTheCanvasMenu()
    {
        // The point is the centre of the group's second square: 650 + 15 and 100 + 15. Opening the
        // menu there selects the group, replacing what a test selected before, which is why
        // callers expect the group's row and not their own selection. The returned menu is owned
        // and deleted here.
        std::unique_ptr<QMenu> menu(view->contextMenuForPoint({665, 115}));
        QAction *reveal = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Reveal in Layers Palette"))
                reveal = action;
        ASSERT_TRUE(reveal);
        reveal->trigger();
        // The menu is deleted before pending events are handled, so the checks afterwards see the
        // window without it.
        menu.reset();
        settle();
    }
    void showLayersTab()
    {
        showTab(PaletteType::layers);
        // Looked up again after each switch of tabs, because the view of a tab may be made anew.
        // The QPointer becomes null when the old view is deleted instead of pointing at it.
        list = controller->window()->findChild<LayerView *>();
    }
    // This and the helpers built on it need a list that is alive. After an action that can replace
    // the view, tests look the list up again and assert on it first.
    PaletteNSOutlineView *tree() const { return list->outline(); }
    PaletteOutlineViewCoordinator &rows() const { return *list->coordinator(); }
    // Indexes are worked out from the graphic or layer at each use and not stored, because the
    // list may have been read again in between and an old index would no longer fit.
    QModelIndex row(const GraphicPtr &graphic) const { return rows().indexOfGraphic(graphic.get()); }
    QModelIndex row(const VTLayer *layer) const { return rows().indexOfLayer(layer); }
    // The click goes to the middle of the row in the viewport, so the row is scrolled into view
    // first. Rows inside a collapsed parent have no rectangle to click, so the parents must be
    // open.
    void clickRow(const QModelIndex &index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        tree()->scrollTo(index);
        const QRect rect = tree()->visualRect(index);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, modifiers, rect.center());
        settle();
    }
    void expandAll()
    {
        tree()->expand(row(ink));
        tree()->expand(row(group));
        tree()->expand(row(paper));
        settle();
    }
    void collapseAll()
    {
        // The group is collapsed itself and not just hidden along with its layer. A tree view
        // remembers the state of hidden rows, and ACollapsedRowOverSelectedGraphicsIsFramed needs
        // the group still closed after Ink is opened.
        tree()->collapse(row(group));
        tree()->collapse(row(ink));
        tree()->collapse(row(paper));
        settle();
    }
    /// The layers and graphics of the list's selected rows.
    std::set<const void *> chosen() const
    {
        // Items are compared by address, which lets layers and graphics share one set. A row
        // without a layer is taken to be a graphic's row, and a set leaves the order of selection
        // out of the comparison.
        std::set<const void *> items;
        for (const QModelIndex &index : tree()->selectionModel()->selectedRows())
            items.insert(rows().layerAt(index) ? static_cast<const void *>(rows().layerAt(index).get())
                                               : rows().graphicAt(index).get());
        return items;
    }
    // Gives the canvas selection in the same form as chosen(), so a test can hold both against one
    // expected set.
    std::set<const void *> onCanvas() const
    {
        std::set<const void *> items;
        for (const GraphicPtr &graphic : view->selection()->selectedGraphics())
            items.insert(graphic.get());
        return items;
    }
    // A vector and not a set, because the order is part of what is tested: Paper clicked first and
    // Ink second must still read Ink, Paper.
    std::vector<const VTLayer *> selectedLayers() const
    {
        std::vector<const VTLayer *> layers;
        for (const VTLayerPtr &layer : window->selectedLayers.get())
            layers.push_back(layer.get());
        return layers;
    }
    // Clears the selected graphics only. Chosen layers are kept separately in
    // window->selectedLayers, so a test that needs a clean start empties that as well.
    void selectNone()
    {
        // Select None is offered only while something is selected.
        if (!view->selection()->selectedGraphics().empty()) {
            ASSERT_TRUE(delegate.router().perform(CommandIds::SelectNone));
        }
        settle();
    }

    QPointer<LayerView> list;
    // Plain pointers to layers the canvas owns. Where the window wants shared ownership, tests use
    // shared_from_this().
    VTLayer *ink = nullptr;
    VTLayer *paper = nullptr;
    std::shared_ptr<Group> group;
    // The first two are the group's members in list order, and the third is Paper's only shape.
    // Holding them here keeps a graphic alive even after a test takes it out of the canvas.
    GraphicPtr first, second, loose;
};

TEST_F(LayersSelectionTest, ChosenRowsSelectOnTheCanvasAndTheCanvasSelectsRows)
{
    expandAll();
    clickRow(row(wide));
    EXPECT_EQ(onCanvas(), (std::set<const void *> {wide.get()}));
    // Control adds to the choice, and the canvas must follow with both shapes. Choosing graphics
    // must not count as choosing layers, hence the two checks after it.
    clickRow(row(narrow), Qt::ControlModifier);
    EXPECT_EQ(onCanvas(), (std::set<const void *> {wide.get(), narrow.get()}));
    EXPECT_TRUE(selectedLayers().empty());
    EXPECT_FALSE(list->layerSelection());

    select({narrow});
    EXPECT_EQ(chosen(), (std::set<const void *> {narrow.get()})) << "the rows follow the canvas";
    selectNone();
    EXPECT_TRUE(chosen().empty()) << "Select None leaves no graphic row chosen";

    // One layer chosen becomes the active layer; two change nothing more.
    canvas->setActiveLayer(ink);
    clickRow(row(paper));
    EXPECT_EQ(canvas->activeLayer(), paper);
    EXPECT_EQ(selectedLayers(), (std::vector<const VTLayer *> {paper}));
    EXPECT_TRUE(list->layerSelection());
    // The second layer joins the choice, but the active layer stays the one clicked alone before.
    // With two chosen there is no single layer to make active.
    clickRow(row(ink), Qt::ControlModifier);
    EXPECT_EQ(canvas->activeLayer(), paper);
    EXPECT_EQ(selectedLayers(), (std::vector<const VTLayer *> {ink, paper})) << "in the list's order";
    rows().reload();
    settle();
    EXPECT_EQ(chosen(), (std::set<const void *> {ink, paper})) << "chosen layers stay chosen when the list reads again";

    // A new canvas selection takes the place of the chosen layers; selecting its rows sends
    // nothing back to the canvas.
    select({loose});
    EXPECT_TRUE(selectedLayers().empty());
    EXPECT_EQ(chosen(), (std::set<const void *> {loose.get()}));
    // Counting starts only after the new selection has settled, so a notice can come only from
    // refreshSelection() below. Were choosing the rows to write back to the canvas, the count
    // would rise. The counter is declared before the token and so outlives it.
    int notices = 0;
    const NotificationToken counting = window->notificationCenter().addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
        [&](const Notification &) { ++notices; });
    rows().refreshSelection();
    settle();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(onCanvas(), (std::set<const void *> {loose.get()}));
}

TEST_F(LayersSelectionTest, AClickWithAModifierOnANameChoosesAndNeverRenames)
{
    expandAll();
    // Installs the row views and fetches the field on each call, so a field from before an earlier
    // click is never reused. Null means the row has no view at present.
    const auto nameField = [&](const GraphicPtr &graphic) -> PaletteOutlineRowTextView * {
        tree()->installVisibleRowViews();
        auto *line = qobject_cast<PaletteOutlineRow *>(tree()->rowView(row(graphic)));
        return line ? line->nameField() : nullptr;
    };
    const auto clickName = [&](const GraphicPtr &graphic, Qt::KeyboardModifiers modifiers) {
        PaletteOutlineRowTextView *field = nameField(graphic);
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton, modifiers, field->rect().center());
        settle();
    };
    // The name field is itself a line edit, as the last expectation of this test implies, so a
    // line edit with the keyboard focus means a name is being edited.
    const auto renaming = [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; };
    // The list has the keys, the wide shape's row is chosen.
    clickRow(row(wide));
    tree()->setFocus();
    settle();
    ASSERT_EQ(chosen(), (std::set<const void *> {wide.get()}));

    clickName(narrow, Qt::ControlModifier);
    EXPECT_EQ(chosen(), (std::set<const void *> {wide.get(), narrow.get()})) << "an unchosen row is added";
    EXPECT_FALSE(renaming());
    clickName(narrow, Qt::ControlModifier);
    EXPECT_EQ(chosen(), (std::set<const void *> {wide.get()})) << "a chosen row is taken out";
    EXPECT_FALSE(renaming());
    // The third Control click repeats the first on a row that has been chosen and taken out since.
    // Having been chosen earlier must neither block adding it nor make the click start a rename.
    clickName(narrow, Qt::ControlModifier);
    EXPECT_EQ(chosen(), (std::set<const void *> {wide.get(), narrow.get()})) << "a row chosen before is added again";
    EXPECT_FALSE(renaming());
    clickName(wide, Qt::ShiftModifier);
    EXPECT_FALSE(renaming()) << "Shift chooses too";

    // Without a modifier, a click on the name of the one chosen row renames it.
    clickRow(row(wide));
    tree()->setFocus();
    settle();
    // The same field as before, but now its row is the only one chosen and no modifier is held.
    // These two conditions separate a rename from a choice.
    clickName(wide, Qt::NoModifier);
    EXPECT_TRUE(renaming());
    EXPECT_EQ(QApplication::focusWidget(), nameField(wide));
}

TEST_F(LayersSelectionTest, RowsChosenTogetherAreOfOneKindAndOneGroup)
{
    // Rows and expectations are functions, so each index is worked out at the moment of its click,
    // after the list has settled from the one before.
    struct Case
    {
        const char *what;
        std::function<QModelIndex()> click, then;
        Qt::KeyboardModifiers modifiers;
        std::function<std::set<const void *>()> expected;
    };
    // With everything open the rows run Ink, group, first, second, narrow, wide, Paper, loose. The
    // second click decides which kind and which level is kept. Shift from wide up to first covers
    // first, second, narrow and wide, of which the group's two members stay; Shift from second
    // down to wide covers second, narrow and wide, of which the two top-level shapes stay.
    const Case cases[] = {
        {"a graphic added to a chosen layer replaces it", [&] { return row(ink); }, [&] { return row(wide); },
         Qt::ControlModifier, [&] { return std::set<const void *> {wide.get()}; }},
        {"top-level graphics of two layers go together", [&] { return row(wide); }, [&] { return row(loose); },
         Qt::ControlModifier, [&] { return std::set<const void *> {wide.get(), loose.get()}; }},
        {"a group's member does not join a top-level graphic", [&] { return row(wide); }, [&] { return row(first); },
         Qt::ControlModifier, [&] { return std::set<const void *> {first.get()}; }},
        {"a range up into a group keeps the group's rows", [&] { return row(wide); }, [&] { return row(first); },
         Qt::ShiftModifier, [&] { return std::set<const void *> {first.get(), second.get()}; }},
        {"a range down out of a group keeps the top-level rows", [&] { return row(second); }, [&] { return row(wide); },
         Qt::ShiftModifier, [&] { return std::set<const void *> {narrow.get(), wide.get()}; }},
        {"two layers go together", [&] { return row(ink); }, [&] { return row(paper); }, Qt::ControlModifier,
         [&] { return std::set<const void *> {ink, paper}; }},
    };
    expandAll();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        selectNone();
        // selectNone() does not clear chosen layers, so they are emptied here; otherwise a case
        // that ends with layers would colour the next one.
        window->selectedLayers.set({});
        clickRow(c.click());
        clickRow(c.then(), c.modifiers);
        EXPECT_EQ(chosen(), c.expected());
        // Compared only when the second click was on a graphic. Chosen layers are addresses of
        // layers, which never appear among the canvas's selected graphics.
        if (!rows().layerAt(c.then())) {
            EXPECT_EQ(onCanvas(), c.expected()) << "the canvas selects what the list kept";
        }
    }
}

TEST_F(LayersSelectionTest, ACollapsedRowOverSelectedGraphicsIsFramed)
{
    collapseAll();
    select({first});
    // Can be asked for layers and groups only. For a plain graphic tableRowView() gives null, as
    // OnlyTheActiveLayersRowIsMarked shows, and this would dereference it.
    const auto framed = [&](const QModelIndex &index) { return rows().tableRowView(index)->outline; };
    EXPECT_TRUE(framed(row(ink)));
    EXPECT_FALSE(framed(row(paper)));
    EXPECT_TRUE(chosen().empty()) << "a hidden graphic's row is not chosen";

    tree()->expand(row(ink));
    settle();
    EXPECT_FALSE(framed(row(ink))) << "an open layer hides nothing";
    EXPECT_TRUE(framed(row(group))) << "the collapsed group holds the graphic now";
    tree()->expand(row(group));
    settle();
    EXPECT_FALSE(framed(row(group)));
    EXPECT_EQ(chosen(), (std::set<const void *> {first.get()})) << "opening the group chooses the graphic's row";
    EXPECT_EQ(onCanvas(), (std::set<const void *> {first.get()}));

    // Collapsing keeps the canvas's selection and frames the row.
    tree()->collapse(row(group));
    settle();
    EXPECT_EQ(onCanvas(), (std::set<const void *> {first.get()}));
    EXPECT_TRUE(chosen().empty());
    EXPECT_TRUE(framed(row(group)));

    // Opening a chosen layer over a selected graphic hands the choice to the graphic's row and
    // keeps the rest of the canvas's selection, hidden rows included.
    tree()->collapse(row(ink));
    // With both layers closed neither graphic has a visible row. Opening Ink then brings out the
    // row of wide, which takes over the choice from Ink, while loose stays hidden under Paper:
    // still selected on the canvas and shown by Paper's frame.
    select({wide, loose});
    settle();
    clickRow(row(ink), Qt::ControlModifier);
    tree()->expand(row(ink));
    settle();
    EXPECT_EQ(chosen(), (std::set<const void *> {wide.get()}));
    EXPECT_TRUE(selectedLayers().empty());
    EXPECT_EQ(onCanvas(), (std::set<const void *> {wide.get(), loose.get()}));
    EXPECT_TRUE(framed(row(paper)));
}

TEST_F(LayersSelectionTest, ChangesOfGroupsAndSharedLayersReachTheList)
{
    expandAll();
    // Takes second out of the group, so its rows must go from two to one without the list being
    // told to reload. The fixture's pointer keeps the removed graphic alive.
    group->setGraphics({first});
    settle();
    EXPECT_EQ(rows().rowCount(row(group)), 1) << "a group's members";

    // A graphic added to a shared layer on its master canvas shows under the layer here.
    VTLayerClone *shared = canvas->newSharedLayer();
    ASSERT_TRUE(shared && shared->masterLayer());
    settle();
    ASSERT_TRUE(row(shared).isValid());
    EXPECT_EQ(rows().rowCount(row(shared)), 0);
    // The master layer belongs to another canvas, and the graphic is added there. The list shows
    // this canvas, so it has to notice a change made in a model other than its own.
    VTModel *master = shared->masterLayer()->model();
    master->addGraphic(ShapedGraphic::make(QRectF(10, 10, 20, 20)), shared->masterLayer().get());
    settle();
    EXPECT_EQ(rows().rowCount(row(shared)), 1);
}

TEST_F(LayersSelectionTest, OnlyTheActiveLayersRowIsMarked)
{
    expandAll();
    canvas->setActiveLayer(ink);
    settle();
    const auto marked = [&](const QModelIndex &index) { return rows().tableRowView(index)->isActiveLayer; };
    EXPECT_TRUE(marked(row(ink)));
    EXPECT_FALSE(marked(row(paper)));
    // Making the other layer active has to do two things, mark its row and unmark the former one,
    // so both rows are checked before and after.
    canvas->setActiveLayer(paper);
    settle();
    EXPECT_FALSE(marked(row(ink)));
    EXPECT_TRUE(marked(row(paper)));
    EXPECT_EQ(rows().tableRowView(row(group))->rowType, VTType::Group);
    EXPECT_FALSE(rows().tableRowView(row(wide))) << "graphic rows have no marks";
}

TEST_F(LayersSelectionTest, TheCanvasMenuRevealsTheSelectionInTheList)
{
    collapseAll();
    // The sidebar shows another tab: the command brings the layers back.
    showTab(PaletteType::canvas);
    // Paper is chosen beforehand so that the empty list of selected layers further down shows that
    // the reveal cleared it.
    window->selectedLayers.set({paper->shared_from_this()});
    revealFromTheCanvasMenu();
    // The layers view may have been replaced while the other tab was in front, so the old pointer
    // is not relied on.
    list = controller->window()->findChild<LayerView *>();
    ASSERT_TRUE(list);
    EXPECT_EQ(onCanvas(), (std::set<const void *> {group.get()})) << "the menu selects the group under it";
    EXPECT_TRUE(list->isVisible()) << "the layers palette is shown";
    EXPECT_TRUE(tree()->isExpanded(row(ink)));
    EXPECT_FALSE(tree()->isExpanded(row(paper)));
    EXPECT_EQ(chosen(), (std::set<const void *> {group.get()}));
    EXPECT_TRUE(selectedLayers().empty());

    // A member of a group: its layer, then its group, open.
    collapseAll();
    select({second});
    // Posted directly because the canvas menu selects the whole group and so cannot ask for one of
    // its members. The window is the sender, and the target travels as a plain pointer that the
    // fixture keeps alive.
    NotificationCenter::defaultCenter().post(PaletteOutlineViewCoordinator::RevealGraphicsNotification, window.get(),
                                             {{PaletteOutlineViewCoordinator::RevealTargetGraphicKey,
                                               QVariant::fromValue(second.get())}});
    settle();
    EXPECT_TRUE(tree()->isExpanded(row(ink)));
    EXPECT_TRUE(tree()->isExpanded(row(group)));
    EXPECT_EQ(chosen(), (std::set<const void *> {second.get()}));
    EXPECT_TRUE(tree()->viewport()->rect().intersects(tree()->visualRect(row(second))));

    // With nothing selected a reveal chooses nothing and forgets the chosen layers.
    selectNone();
    clickRow(row(paper));
    // Makes sure there is a chosen layer to forget; without it the check after the reveal could
    // pass for the wrong reason.
    ASSERT_FALSE(selectedLayers().empty());
    NotificationCenter::defaultCenter().post(PaletteOutlineViewCoordinator::RevealGraphicsNotification, window.get());
    settle();
    EXPECT_TRUE(selectedLayers().empty());
    EXPECT_TRUE(chosen().empty());
}

TEST_F(LayersSelectionTest, TheCanvasMenuKeepsTheWindowsItemsWithoutAKeyboardFocus)
{
    // As right after the welcome window closes: no widget has the keyboard focus.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // Also requires the item to be enabled, which is the point here: it must find its window
    // without a focused widget to start from. Assertions may stand in the lambda because it
    // returns nothing.
    const auto chooseOnCanvas = [&](const QString &title) {
        std::unique_ptr<QMenu> menu(view->contextMenuForPoint({665, 115}));
        QAction *found = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == title)
                found = action;
        ASSERT_TRUE(found) << title.toStdString();
        EXPECT_TRUE(found->isEnabled()) << title.toStdString();
        found->trigger();
        menu.reset();
        settle();
    };
    for (const char *title : {"Inspect", "Align\u2026"}) {
        // Popovers are counted relative to what was open before. The new one is taken from the end
        // of the list and closed, so the next title starts from the same state.
        const qsizetype before = PalettePopovers::openPopovers().size();
        chooseOnCanvas(QString::fromUtf8(title));
        const QList<QWidget *> popovers = PalettePopovers::openPopovers();
        ASSERT_EQ(popovers.size(), before + 1) << title;
        popovers.last()->close();
        settle();
    }
    showTab(PaletteType::canvas);
    // The click on the tab may have given a widget the focus, so it is taken away again before the
    // last command.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    settle();
    chooseOnCanvas(QStringLiteral("Reveal in Layers Palette"));
    list = controller->window()->findChild<LayerView *>();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(chosen(), (std::set<const void *> {group.get()}));
}

TEST_F(LayersSelectionTest, RevealBringsTheLayersTabForwardFromTheOtherTabs)
{
    // Asks the palette model which tab is selected, independently of the widgets. The first layers
    // palette found decides, and no layers palette at all counts as not chosen.
    const auto layersTabChosen = [&] {
        for (const PaletteContainerGroupPtr &containers : controller->paletteSidebars()->paletteModel().containerGroups())
            for (const PaletteContainerPtr &container : containers->containers())
                for (const PaletteGroupPtr &palettes : container->paletteGroups())
                    for (const PalettePtr &each : palettes->palettes())
                        if (each->type() == PaletteType::layers)
                            return palettes->selectedType() == PaletteType::layers;
        return false;
    };
    for (const PaletteType other : {PaletteType::outlining, PaletteType::canvas}) {
        showTab(other);
        ASSERT_FALSE(layersTabChosen());
        // Selecting wide gives each round the same start, different from the end: the menu then
        // selects the group under its point, so the group's row and not that of wide must be
        // chosen.
        select({wide});
        revealFromTheCanvasMenu();
        EXPECT_TRUE(layersTabChosen()) << "from tab " << PaletteTypes::rawValue(other).toStdString();
        list = controller->window()->findChild<LayerView *>();
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(chosen(), (std::set<const void *> {group.get()})) << "the list shows the group the menu selected";
    }

    // A double click on the tab folds the group of tabs away; a reveal opens it again.
    RoundedPaletteTabView *tab = tabOf(PaletteType::layers);
    ASSERT_TRUE(tab);
    QTest::mouseDClick(tab->button(), Qt::LeftButton);
    settle();
    // Folding may delete the view or just hide it; either counts as folded away.
    ASSERT_FALSE(controller->window()->findChild<LayerView *>() && controller->window()->findChild<LayerView *>()->isVisible());
    select({wide});
    revealFromTheCanvasMenu();
    list = controller->window()->findChild<LayerView *>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible()) << "from a folded group";
    EXPECT_EQ(chosen(), (std::set<const void *> {group.get()}));
}

TEST_F(LayersSelectionTest, ANewLayerIsRenamedOnlyWhenThePreferenceSaysSo)
{
    const auto nameField = [&](VTLayer *layer) -> PaletteOutlineRowTextView * {
        tree()->installVisibleRowViews();
        auto *line = qobject_cast<PaletteLayerOutlineRow *>(tree()->rowView(row(layer)));
        return line ? line->nameField() : nullptr;
    };
    // The preference still has its default here, which asks for renaming. The new layer must be
    // active, chosen, opened and have the focus in its name.
    QTest::mouseClick(list->addLayerButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(canvas->layers().size(), 3u);
    VTLayer *renamed = canvas->activeLayer();
    EXPECT_EQ(chosen(), (std::set<const void *> {renamed}));
    EXPECT_TRUE(tree()->isExpanded(row(renamed)));
    ASSERT_TRUE(nameField(renamed));
    EXPECT_TRUE(nameField(renamed)->hasFocus()) << "its name is being edited";
    // Ends the rename, so that the second half does not begin with a name still being edited.
    QTest::keyClick(nameField(renamed), Qt::Key_Escape);
    settle();

    VFPreference::preferenceForKey(PaletteCanvasOutlineViewCoordinator::RenameUponCreationKey, true)->setBoolValue(false);
    // Selection, chosen layers and focus are all put back, with the focus on the canvas. Otherwise
    // leftovers of the first layer could pass for effects of adding the second.
    selectNone();
    window->selectedLayers.set({});
    view->setFocus();
    settle();
    QTest::mouseClick(list->addLayerButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(canvas->layers().size(), 4u);
    VTLayer *added = canvas->activeLayer();
    ASSERT_NE(added, renamed);
    EXPECT_FALSE(tree()->isExpanded(row(added))) << "the new layer is neither opened";
    ASSERT_TRUE(nameField(added));
    EXPECT_FALSE(nameField(added)->hasFocus()) << "nor renamed";
}

TEST_F(LayersSelectionTest, TheListMarksTheActiveLayerAndFramesHiddenSelections)
{
    canvas->setActiveLayer(ink);
    // Ink is active and open while Paper is closed over the selected shape. So one row carries
    // only the mark and the other only the frame, and each can serve as the plain background for
    // the other.
    tree()->expand(row(ink));
    tree()->collapse(row(paper));
    select({loose});
    const auto check = [&](const char *name) {
        const QImage picture = list->grab().toImage();
        picture.save(QString::fromLatin1(name));
        // Row rectangles are relative to the viewport but the picture is of the whole list, so
        // they are shifted by the viewport's place in it.
        const QPoint origin = tree()->viewport()->mapTo(list, QPoint(0, 0));
        const int width = tree()->viewport()->width();
        const QRect inkRow = tree()->visualRect(row(ink)).translated(origin);
        const QRect paperRow = tree()->visualRect(row(paper)).translated(origin);
        // The mark beside the active layer only; the frame around the layer that hides the selection.
        const QRectF mark = PaletteTableRowView::activeLayerImageRect(QRect(origin.x(), 0, width, inkRow.height()), inkRow.left());
        // A point 4 pixels below the top of the mark, at its middle, worked out for a row that
        // starts at y 0. Adding each row's top gives the same spot in both rows, so a difference
        // in colour there comes from the mark.
        const QPoint inMark(int(mark.center().x()), int(mark.top()) + 4);
        EXPECT_NE(picture.pixelColor(inMark + QPoint(0, inkRow.top())), picture.pixelColor(inMark + QPoint(0, paperRow.top())))
            << name;
        // Looks at the bottom edge halfway across, where the frame runs along Paper's row and
        // Ink's row has none.
        const int middle = origin.x() + width / 2;
        EXPECT_NE(picture.pixelColor(middle, paperRow.bottom()), picture.pixelColor(middle, inkRow.bottom())) << name;
    };
    check("layers-list-light.png");
    const QPalette before = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    settle();
    check("layers-list-dark.png");
    // The palette belongs to the whole application and would change the tests that follow. The
    // checks in the lambda are non-fatal, so this line is reached even when a colour comparison
    // fails.
    QApplication::setPalette(before);
}

} // namespace
