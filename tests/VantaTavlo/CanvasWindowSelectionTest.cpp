// The canvas of a document window, through the window's own objects: a band started inside an
// open group, keys that type with no text being edited, the toolbar's style matrices beside the
// inspector sidebar, and undo on a canvas that lays itself out.

#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudPresenter.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Window/CanvasCommandForwarding.h>
#include <VantaTavlo/Canvas/FirstLayoutPass.h>
#include <VantaTavlo/Window/AutomaticLayout.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/WindowStyleTray.h>

#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/Styles/VTStyleWidgetController.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>

#include <memory>

namespace {

// Sends keys, clicks and drags to the canvas of an open window and checks what they do to the
// selection, the open groups, the selection HUD and the undo stack. Tests add shapes, act through
// events or through the window's own objects, let the events settle and then read the state back.
// The layout fixture further down builds on this one and sets the layout delay to zero. Its tests
// note the number of layouts started beforehand and compare against it, both to wait for a layout
// and to show that none ran.
class CanvasWindowSelection : public CanvasWindowFixture
{
protected:
    void key(int code, const QString &text, Qt::KeyboardModifiers modifiers = {})
    {
        // The events go straight to the canvas view, so they do not depend on which widget has the
        // keyboard. The typed text is passed beside the key code because the two can differ, as
        // with Ctrl+Q.
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(view, &release);
    }
};

} // namespace

// Rubber band ---------------------------------------------------------------------------------

TEST_F(CanvasWindowSelection, ABandStartedInAnOpenGroupWorksOnTheTopLevelGroups)
{
    const auto inner = addShape(QRectF(100, 100, 60, 40));
    const auto partner = addShape(QRectF(200, 100, 60, 40));
    const auto outside = addShape(QRectF(500, 300, 60, 40));
    const std::shared_ptr<Group> grouped = group({inner, partner});
    ASSERT_TRUE(grouped);
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        GraphicList expected;
    };
    // Shift and Ctrl add to the selection, which by then holds the whole group in place of its
    // selected member. Without a modifier the band replaces the selection, so just the shape it
    // covers is left.
    for (const Case &c : {Case {Qt::ShiftModifier, {grouped, outside}}, Case {Qt::ControlModifier, {grouped, outside}},
                          Case {Qt::NoModifier, {outside}}}) {
        // A member of the open group is selected.
        view->resetOpenGroups(inner.get());
        selection()->clearAndSelectGraphic(inner);
        ASSERT_EQ(view->innermostOpenGroup(), grouped.get());
        // The band runs from (450, 250) to (650, 400). It encloses `outside`, which spans (500,
        // 300) to (560, 340), and stays clear of the group, which ends at x 260.
        drag(QPointF(450, 250), QPointF(650, 400), c.modifiers);
        EXPECT_EQ(view->innermostOpenGroup(), nullptr) << "the band closes the group";
        GraphicList selected = selection()->selectedGraphics();
        // The size is checked along with each member, so an extra graphic in the selection fails
        // too, while the order does not matter.
        EXPECT_EQ(selected.size(), c.expected.size()) << int(c.modifiers);
        for (const GraphicPtr &g : c.expected)
            EXPECT_TRUE(selection()->graphicIsSelected(g.get())) << int(c.modifiers);
        EXPECT_FALSE(selection()->graphicIsSelected(inner.get()));
    }
}

TEST_F(CanvasWindowSelection, StartingABandBringsBackAHudThatADragHid)
{
    // The preference is set before the shape is selected, so that selecting it is what shows the
    // HUD.
    PreferencesController::inspectorHUDActivationPreference()->setEnumeratedValue(SelectionHudPresenter::OnSelection);
    const auto shape = addShape(QRectF(100, 100, 60, 40));
    selection()->clearAndSelectGraphic(shape);
    settle();
    SelectionHudPresenter *hud = controller->window()->graphicViewController()->selectionHud();
    ASSERT_TRUE(hud);
    ASSERT_TRUE(hud->isShown());
    // The HUD is hidden by a direct call while the shape stays selected, so a change of selection
    // cannot be what brings it back.
    hud->temporarilyHideSelectionHud();
    ASSERT_FALSE(hud->isShown());
    // A Shift-Alt click on empty canvas is a band of no size that keeps the selection; the
    // release after an Alt press does not bring the HUD back, the band's start does.
    click(QPointF(600, 500), Qt::ShiftModifier | Qt::AltModifier);
    settle();
    EXPECT_TRUE(selection()->graphicIsSelected(shape.get()));
    EXPECT_TRUE(hud->isShown());
}

// Typing on the canvas ------------------------------------------------------------------------

TEST_F(CanvasWindowSelection, TypingWithNoTextBeingEditedBeeps)
{
    // The selected shape gives the keys something they could start to edit, which the checks after
    // the loop rule out.
    const auto shape = addShape(QRectF(100, 100, 60, 40));
    selection()->clearAndSelectGraphic(shape);
    struct Case
    {
        int key;
        const char *text;
        Qt::KeyboardModifiers modifiers;
        int beeps;
    };
    // Text alone does not decide the beep. Ctrl+Q carries the control character 0x11, since Q is
    // the 17th letter, and still must not beep; F5 carries no text at all.
    const Case cases[] = {
        {Qt::Key_Q, "q", Qt::NoModifier, 1},
        {Qt::Key_K, "K", Qt::ShiftModifier, 1},
        {Qt::Key_Semicolon, ";", Qt::NoModifier, 1},
        {Qt::Key_Q, "\x11", Qt::ControlModifier, 0}, // a command key types nothing
        {Qt::Key_F5, "", Qt::NoModifier, 0},
    };
    for (const Case &c : cases) {
        // The view's count runs on from case to case, so the difference is what counts.
        const int before = view->beepCount();
        key(c.key, QString::fromLatin1(c.text), c.modifiers);
        EXPECT_EQ(view->beepCount() - before, c.beeps) << c.text;
    }
    EXPECT_EQ(model()->graphics().size(), 1u);
    EXPECT_FALSE(view->editingGraphic());
    EXPECT_EQ(modes->currentTool(), tool("VTSelectionTool")) << "no tool took the keys";
}

// Style matrices beside the inspectors ---------------------------------------------------------

// The canvas area's style widget sits in its status row and hides its chits beside the
// inspectors; the toolbar's keeps showing them.
TEST_F(CanvasWindowSelection, TheCanvasAreasStyleMatricesHideWhileTheInspectorSidebarShows)
{
    PaletteSidebars *sidebars = controller->paletteSidebars();
    ASSERT_TRUE(controller->canvasStyleWidget());
    VTStyleWidgetController &widget = controller->canvasStyleWidget()->widgetController();
    VTStyleWidgetController &toolbar = controller->toolbarStyleWidget()->widgetController();
    ASSERT_TRUE(sidebars && widget.stylesMatrixView() && widget.allStylesMatrixView());
    GraphicViewController *canvasArea = controller->window()->graphicViewController();
    ASSERT_TRUE(canvasArea->styleWidget());
    EXPECT_EQ(canvasArea->styleWidget(), widget.view());
    EXPECT_TRUE(canvasArea->view()->isAncestorOf(widget.view()));
    const auto toolbarShowsChits = [&] {
        // isHidden() asks whether the widget itself was hidden, so the answer does not depend on
        // its parents being on the screen.
        return !toolbar.stylesMatrixView()->isHidden() && !toolbar.allStylesMatrixView()->isHidden();
    };
    const std::shared_ptr<TavloViewModel> viewModel = controller->viewModel();
    int notices = 0;
    const NotificationToken token = viewModel->notificationCenter().addObserver(
        TavloViewModel::InspectorIsShowingDidChange, viewModel.get(), [&](const Notification &) { ++notices; });
    // The right sidebar's columns take 300 points from the canvas, or give all they have back.
    const auto showRightSidebar = [&](bool show) {
        QSplitter *splitter = sidebars->splitter();
        QList<int> sizes = splitter->sizes();
        const QList<QWidget *> right = sidebars->sidebarColumns(false);
        // The pane has to sit directly in the splitter: indexOf() gives -1 for anything else, and
        // that would be no valid index into the sizes.
        const int canvas = splitter->indexOf(splitter->findChild<QWidget *>(QStringLiteral("canvasPane")));
        for (QWidget *column : right) {
            const int index = splitter->indexOf(column);
            // The 300 points are shared out by whole-number division: two columns get 150 each,
            // one column gets all 300.
            const int width = show ? 300 / int(right.size()) : 0;
            // The canvas takes up the difference, so the total stays the same. A column going from
            // 0 to 150 turns a canvas of 800 into 650. This has to come before the column's old
            // size is overwritten on the next line.
            sizes[canvas] += sizes[index] - width;
            sizes[index] = width;
        }
        splitter->setSizes(sizes);
        settle();
    };
    const auto shape = addShape(QRectF(100, 100, 60, 40));

    showRightSidebar(true);
    ASSERT_TRUE(sidebars->inspectorSidebarShown());
    EXPECT_TRUE(viewModel->isShowingInspectorSidebar.get());
    EXPECT_TRUE(widget.stylesMatrixView()->isHidden());
    EXPECT_TRUE(widget.allStylesMatrixView()->isHidden());
    EXPECT_TRUE(toolbarShowsChits()) << "the toolbar's chits stay beside the inspectors";
    // The toolbar's widget follows the selection meanwhile.
    const int toolbarChits = toolbar.stylesMatrix()->numberOfColumns();
    // Hidden, the matrices are not refreshed for a new selection; shown again, they catch up.
    const int backgroundChits = widget.stylesMatrix()->numberOfColumns();
    // The selection changes while the canvas area's matrices are hidden and the toolbar's are
    // shown, so the two column counts can be told apart.
    view->selection()->clearAndSelectGraphic(shape);
    settle();
    EXPECT_EQ(widget.stylesMatrix()->numberOfColumns(), backgroundChits);
    // The toolbar's chits may follow the selection with some delay, so the test waits for more
    // columns than before instead of reading them at once.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return toolbar.stylesMatrix()->numberOfColumns() > toolbarChits; }, 2000))
        << "the toolbar shows the shape's styles";

    // Showing the sidebar above may already have been counted. From zero, hiding it has to make
    // one notice and showing it again the second.
    notices = 0;
    showRightSidebar(false);
    EXPECT_FALSE(viewModel->isShowingInspectorSidebar.get());
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(widget.stylesMatrixView()->isHidden());
    EXPECT_FALSE(widget.allStylesMatrixView()->isHidden());
    EXPECT_GT(widget.stylesMatrix()->numberOfColumns(), backgroundChits) << "the shape's styles";

    showRightSidebar(true);
    EXPECT_EQ(notices, 2);
    EXPECT_TRUE(widget.stylesMatrixView()->isHidden());
    EXPECT_TRUE(toolbarShowsChits());
}

// Automatic layout and undo ---------------------------------------------------------------------

class CanvasWindowLayoutUndo : public CanvasWindowSelection
{
protected:
    CanvasWindowLayoutUndo()
    {
        // With no delay, a layout starts as soon as the events run. The base fixture is built
        // before this body, so `controller` is already there to be asked for its layout object.
        VFPreference::preferenceForKey(AutomaticLayout::DelayPreferenceKey)->setDoubleValue(0);
        layout = controller->automaticLayout();
    }

    /// Gives the canvas automatic layout in rows and columns (no helper program).
    void layOutAutomatically()
    {
        auto info = LayoutInfo::make();
        info->setLayoutType(0);
        info->setAutoLayout(2);
        // Turning layout on leaves no undo entry, so the tests can count on the stack holding just
        // the edits and layouts that follow.
        VFWithoutUndo(undo(), [&] { model()->setLayoutInfo(info); });
    }

    bool waitForLayouts(int count)
    {
        // `count` is the total of layouts started, not how many more to wait for. The last one
        // must have finished too, and one layout too many makes the wait run out after three
        // seconds and return false.
        const bool done = AppTestSupport::waitUntil(
            [&] { return layout->layoutsStarted() == count && !layout->currentLayoutManager(); }, 3000);
        settle();
        return done;
    }

    /// A shape added as one undoable change.
    GraphicPtr addUndoably(const QRectF &bounds)
    {
        const auto shape = ShapedGraphic::make(bounds);
        // The explicit group keeps the added shape in an undo entry of its own, apart from the
        // layout that follows it.
        undo()->beginUndoGrouping();
        model()->addGraphic(shape, model()->layerAtIndex(0));
        undo()->endUndoGrouping();
        return shape;
    }

    AutomaticLayout *layout = nullptr;
};

TEST_F(CanvasWindowLayoutUndo, UndoOfTheFirstAutomaticLayoutPutsTheCanvasBackAndRedoLaysItOutAgain)
{
    layOutAutomatically();
    // The count is taken after layout is turned on and before the shapes come in, so the two
    // shapes together are expected to cost one layout.
    const int started = layout->layoutsStarted();
    const auto first = addShape(QRectF(400, 400, 60, 40));
    const auto second = addShape(QRectF(700, 100, 60, 40));
    // These bounds are read before the wait, in which the layout runs, and are what undo has to
    // restore.
    const QRectF firstBefore = first->bounds(), secondBefore = second->bounds();
    ASSERT_TRUE(waitForLayouts(started + 1));
    const QRectF firstLaidOut = first->bounds(), secondLaidOut = second->bounds();
    ASSERT_NE(secondLaidOut, secondBefore) << "the layout moved the shapes";
    EXPECT_TRUE(FirstLayoutPass::hasHadFirstLayoutPass(*model()));

    ASSERT_TRUE(undo()->undo());
    // The flag is raised by the undo itself and drops after a while without further help, so it is
    // read at once and again after the wait.
    EXPECT_TRUE(FirstLayoutPass::isUndoingFirstLayoutPass(*model()));
    EXPECT_FALSE(FirstLayoutPass::hasHadFirstLayoutPass(*model()));
    // The wait goes 200 ms past the interval, so a layout asked for once the flag has dropped
    // would have time to start and would show in the count.
    QTest::qWait(FirstLayoutPass::UndoingInterval + 200);
    EXPECT_FALSE(FirstLayoutPass::isUndoingFirstLayoutPass(*model()));
    EXPECT_EQ(layout->layoutsStarted(), started + 1) << "undo lays nothing out";
    EXPECT_EQ(first->bounds(), firstBefore);
    EXPECT_EQ(second->bounds(), secondBefore);
    // The stack is empty after one undo, so the layout was its sole entry and adding the shapes
    // left none.
    EXPECT_FALSE(undo()->canUndo());

    ASSERT_TRUE(undo()->redo());
    settle();
    EXPECT_EQ(first->bounds(), firstLaidOut);
    EXPECT_EQ(second->bounds(), secondLaidOut);
    EXPECT_TRUE(FirstLayoutPass::hasHadFirstLayoutPass(*model()));
    EXPECT_FALSE(undo()->canRedo());

    // Undone again, it comes back again: redo gave the entry back.
    ASSERT_TRUE(undo()->undo());
    EXPECT_EQ(second->bounds(), secondBefore);
    ASSERT_TRUE(undo()->redo());
    EXPECT_EQ(second->bounds(), secondLaidOut);
}

// The shapes are in place before layout is turned on here, so the layout under test is the one
// that the undoable addition sets off.
TEST_F(CanvasWindowLayoutUndo, UndoAndRedoOfChangesThatWereLaidOutAskForNoNewLayout)
{
    const auto first = addShape(QRectF(400, 400, 60, 40));
    const auto second = addShape(QRectF(700, 100, 60, 40));
    layOutAutomatically();
    int started = layout->layoutsStarted();
    addUndoably(QRectF(900, 600, 60, 40));
    ASSERT_TRUE(waitForLayouts(started + 1));
    const QRectF laidOut = second->bounds();

    // The layout, then the change, go back; neither asks for a layout, so redo stays.
    ASSERT_TRUE(undo()->undo());
    // The layout lies on top of the addition in the undo stack, so two steps are needed to get
    // back to two shapes. Redo goes the other way, the addition first and then its layout.
    ASSERT_TRUE(undo()->undo());
    QTest::qWait(FirstLayoutPass::UndoingInterval + 200);
    EXPECT_EQ(layout->layoutsStarted(), started + 1);
    EXPECT_EQ(model()->graphics().size(), 2u);
    // This is the place the shape was given at the start, before any layout moved it.
    EXPECT_EQ(second->bounds(), QRectF(700, 100, 60, 40));
    ASSERT_TRUE(undo()->redo());
    ASSERT_TRUE(undo()->redo());
    settle();
    EXPECT_EQ(layout->layoutsStarted(), started + 1);
    EXPECT_EQ(model()->graphics().size(), 3u);
    EXPECT_EQ(second->bounds(), laidOut);

    // A change taken back before its layout ran leaves the canvas as it was.
    VFPreference::preferenceForKey(AutomaticLayout::DelayPreferenceKey)->setDoubleValue(0.3);
    // The delay is now 0.3 seconds, which leaves time to undo the addition before its layout
    // starts.
    started = layout->layoutsStarted();
    addUndoably(QRectF(50, 800, 60, 40));
    settle();
    ASSERT_TRUE(undo()->undo());
    // Half a second outlasts the 0.3 second delay, so a layout still waiting would have started by
    // now.
    QTest::qWait(500);
    EXPECT_EQ(layout->layoutsStarted(), started);
    EXPECT_EQ(second->bounds(), laidOut);
    // A layout run after the undo would have registered a new change and emptied the redo stack,
    // so redo being there also shows that none came.
    EXPECT_TRUE(undo()->canRedo());
}
