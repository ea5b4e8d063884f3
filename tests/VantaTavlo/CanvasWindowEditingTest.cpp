// Editing on the canvas of a document window, through the window's own objects: the context
// menu's items, the toolbar's paired items and switches, the rules that offer commands, the
// selection that undo brings back, shapes drawn into an open group, the frame of several
// graphics with its rotation knob, highlights under the hand tool, text tags and the HUD
// while a text is typed.

#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Canvas/CanvasCommandIds.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudPresenter.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Window/CanvasCommandForwarding.h>
#include <VantaTavlo/Window/WindowCommandIds.h>
#include <VantaTavlo/Window/WindowToolbar.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Interaction/VTKnob.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/TextStyles/TextTag.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QLineF>
#include <QtCore/QScopeGuard>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QMenu>

#include <memory>

namespace {

// Collects the action texts in menu order and skips separators, so an index into the result counts
// only real entries. An entry that opens a menu is listed by its own title, but nothing from
// inside it is; callers look there through submenu first.
QStringList titles(const QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            result << action->text();
    return result;
}

// Matches the whole title and looks only one level deep. The returned menu is borrowed from its
// action, so it must not be used once the menu it was found in is gone. Null means that no entry
// of this title opens a menu.
QMenu *submenu(const QMenu *menu, const QString &title)
{
    for (const QAction *action : menu->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// Takes the first action with exactly this text, whether or not it opens a menu, and returns null
// when there is none. The menu is dereferenced at once, so it must not be null itself.
QAction *item(const QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

class CanvasWindowEditing : public CanvasWindowFixture
{
protected:
    /// A right click at `at`; true once its context menu shows.
    bool rightClick(const QPointF &at)
    {
        // Press and release are both sent before the wait starts, so a menu that opens on either
        // half of the click is found by it.
        mouse(QEvent::MouseButtonPress, at, {}, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, at, {}, Qt::RightButton);
        // The pointer is tested first because the view may have no open menu at the first poll,
        // and a menu that exists but is not visible yet does not count. When the wait runs out the
        // answer is false, which callers turn into a stop with ASSERT_TRUE.
        return AppTestSupport::waitUntil([&] { return view->openContextMenu() && view->openContextMenu()->isVisible(); }, 5000);
    }
};

} // namespace

// Context menu ---------------------------------------------------------------------------------

TEST_F(CanvasWindowEditing, TheContextMenuOffersTheGuideCanvasAndGraphicItems)
{
    const auto guide = VTManualGuide::make(false, 600);
    // The guide is shown and unlocked along with being added, since the first menu is asked for on
    // top of it. The changes run under VFWithoutUndo so that this preparation leaves no undo
    // steps.
    VFWithoutUndo(undo(), [&] {
        model()->addGuide(guide);
        model()->portfolio()->setShowGuides(true);
        model()->portfolio()->setLockGuides(false);
    });
    // Covers x 100 to 200 and y 100 to 180. The point (150, 140) used further down is therefore
    // its centre, while (700, 400) is empty canvas and (400, 600) touches only the guide.
    const auto shape = addShape(QRectF(100, 100, 100, 80));

    // Over a guide: Inspect opens the palette at the guide, which the menu selected.
    std::unique_ptr<QMenu> guideMenu(view->contextMenuForPoint({400, 600}));
    ASSERT_TRUE(item(guideMenu.get(), QStringLiteral("Inspect")));
    // Index 3 is the fourth entry with separators left out, because titles drops them. Adding an
    // item above Inspect changes this number; adding a separator does not.
    EXPECT_EQ(titles(guideMenu.get()).indexOf(QStringLiteral("Inspect")), 3) << titles(guideMenu.get()).join(u", ").toStdString();
    EXPECT_TRUE(item(guideMenu.get(), QStringLiteral("Inspect"))->isEnabled());
    // The test never selects the guide itself. The popover can open only because building the menu
    // at the guide's place selected it, so this line checks that side effect as well.
    EXPECT_TRUE(controller->openPalettePopoverAtGuide()) << "the selected guide has a popover";

    // On empty canvas: Reference Graphics in View; the active layer takes the selection.
    VTLayer *top = nullptr;
    // The shape stays on the layer it was first added to while the new, empty layer becomes the
    // active one. That difference is what gives Move Selection to Active Layer something to do,
    // and the ASSERT_NE below pins it.
    VFWithoutUndo(undo(), [&] { top = model()->addLayerAtIndex(0); });
    model()->setActiveLayer(top);
    selection()->clearAndSelectGraphic(shape);
    ASSERT_NE(shape->layer(), top);
    std::unique_ptr<QMenu> canvasMenu(view->contextMenuForPoint({700, 400}));
    ASSERT_TRUE(submenu(canvasMenu.get(), QStringLiteral("View")));
    EXPECT_TRUE(titles(submenu(canvasMenu.get(), QStringLiteral("View"))).contains(QStringLiteral("Reference Graphics")));
    QMenu *layers = submenu(canvasMenu.get(), QStringLiteral("Layers"));
    ASSERT_TRUE(layers);
    QAction *moveToActive = item(layers, QStringLiteral("Move Selection to Active Layer"));
    ASSERT_TRUE(moveToActive) << titles(layers).join(u", ").toStdString();
    moveToActive->trigger();
    EXPECT_EQ(shape->layer(), top);
    // A second menu is built because the first still holds the item that was just triggered. Only
    // a fresh one can show whether the item is offered after the shape has reached the active
    // layer.
    std::unique_ptr<QMenu> again(view->contextMenuForPoint({700, 400}));
    EXPECT_FALSE(item(submenu(again.get(), QStringLiteral("Layers")), QStringLiteral("Move Selection to Active Layer")))
        << "nothing left to move there";

    // On a graphic: its own items in Transform, and the canvas styles it can take.
    std::unique_ptr<QMenu> graphicMenu(view->contextMenuForPoint({150, 140}));
    QMenu *transform = submenu(graphicMenu.get(), QStringLiteral("Transform"));
    ASSERT_TRUE(transform);
    EXPECT_TRUE(titles(transform).contains(QStringLiteral("Make Points Editable"))) << titles(transform).join(u", ").toStdString();
    QMenu *theme = submenu(graphicMenu.get(), QStringLiteral("Theme"));
    ASSERT_TRUE(theme);
    EXPECT_TRUE(titles(theme).contains(QStringLiteral("Base Style")));
    EXPECT_FALSE(submenu(graphicMenu.get(), QStringLiteral("Symbol")));

    // A locked graphic offers none of its own items.
    VFWithoutUndo(undo(), [&] { shape->setIsLocked(true); });
    std::unique_ptr<QMenu> lockedMenu(view->contextMenuForPoint({150, 140}));
    // The Transform submenu may be missing altogether for a locked graphic, and that passes too.
    // The check fails only when the submenu exists and still lists the item.
    if (QMenu *lockedTransform = submenu(lockedMenu.get(), QStringLiteral("Transform"))) {
        EXPECT_FALSE(titles(lockedTransform).contains(QStringLiteral("Make Points Editable")));
    }
}

// The commands on the graphic a context menu was opened on: a right click opens the menu; while
// it is open each command changes that graphic alone, whatever else is selected; once it has
// closed they do nothing.
TEST_F(CanvasWindowEditing, TheTargetCommandsChangeOnlyTheGraphicTheMenuWasOpenedOn)
{
    const auto a = addShape(QRectF(100, 100, 100, 80));
    const auto b = addShape(QRectF(300, 100, 100, 80));
    // Both graphics start locked so that a command which reached the whole selection would show:
    // after UnlockTarget, a must be unlocked and b must still be locked.
    VFWithoutUndo(undo(), [&] {
        a->setIsLocked(true);
        b->setIsLocked(true);
    });
    selection()->clearAndSelectGraphics({a, b});
    const auto enabled = [&](const QString &id) { return router.validate(id, {}, view).enabled; };
    // Closing the automatic undo group after each command makes every command its own undo step.
    // Without it the single undo further down could take back several of the commands together.
    const auto run = [&](const QString &id) {
        const bool done = router.perform(id, {}, view);
        undo()->closeAutomaticGroup();
        return done;
    };
    using namespace CanvasCommandIds;

    // The point is the centre of a, which already belongs to the selection of two. The right click
    // must therefore keep both selected while making a alone the target.
    ASSERT_TRUE(rightClick({150, 140}));
    EXPECT_EQ(view->contextMenuTarget(), a);
    EXPECT_EQ(selection()->count(), 2) << "a graphic of the selection keeps the selection";
    EXPECT_TRUE(enabled(UnlockTarget));
    EXPECT_FALSE(enabled(LockTarget)) << "already locked";
    EXPECT_FALSE(enabled(ShowTarget)) << "already shown";
    ASSERT_TRUE(run(UnlockTarget));
    EXPECT_FALSE(a->isLocked());
    EXPECT_TRUE(b->isLocked()) << "the other selected graphic is left alone";
    // Compared as sets, so the order of the selection does not matter. It shows that the command
    // changed the lock and left the selection as it was.
    EXPECT_EQ(selection()->selectedGraphicsSet(), (std::unordered_set<const Graphic *> {a.get(), b.get()}));
    ASSERT_TRUE(run(HideTarget));
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(enabled(ShowTarget));
    ASSERT_TRUE(run(ShowTarget));
    EXPECT_TRUE(a->isVisible());
    ASSERT_TRUE(run(LockTarget));
    EXPECT_TRUE(a->isLocked());
    // The steps so far were unlock, hide, show and lock, each closed on its own. One undo takes
    // back just the lock, which leaves a unlocked and visible.
    undo()->undo();
    EXPECT_FALSE(a->isLocked()) << "each is one undo step";

    view->openContextMenu()->close();
    // Lets the work that closing the menu has queued run before the target is read. Commands asked
    // earlier could still find the menu's graphic.
    QCoreApplication::processEvents();
    ASSERT_FALSE(view->contextMenuTarget());
    for (const QString &id : {UngroupTarget, LockTarget, UnlockTarget, HideTarget, ShowTarget, BringTargetToFront,
                              BringTargetForward, SendTargetToBack, SendTargetBackward})
        EXPECT_FALSE(enabled(id)) << id.toStdString() << " needs the menu's graphic";
    // The result is ignored on purpose: what counts is the effect. Since a was left unlocked by
    // the undo, a lock that slipped through would show in the next line.
    run(LockTarget);
    EXPECT_FALSE(a->isLocked()) << "without the menu's graphic nothing changes";

    // In a read-only document none of them is offered.
    ASSERT_TRUE(rightClick({150, 140}));
    // Makes sure the command is offered while the document can be changed, so that the refusal two
    // lines on can only come from the read-only flag.
    ASSERT_TRUE(enabled(LockTarget));
    document->portfolio()->setReadOnly(true);
    EXPECT_FALSE(enabled(LockTarget));
    EXPECT_FALSE(enabled(HideTarget));
    document->portfolio()->setReadOnly(false);
    view->openContextMenu()->close();
    QCoreApplication::processEvents();
}

// Hide in the menu of a locked graphic hides it, the lock notwithstanding, in one undo step; so
// does Hide on the menu's graphic alone.
TEST_F(CanvasWindowEditing, HideInTheMenuOfALockedGraphicHidesIt)
{
    const auto locked = addShape(QRectF(100, 100, 100, 80));
    const auto other = addShape(QRectF(300, 100, 100, 80));
    // The second graphic is locked as well but lies away from the click, so it must stay visible.
    // Nothing is selected beforehand; the right click alone decides what Hide in the menu acts on.
    VFWithoutUndo(undo(), [&] {
        locked->setIsLocked(true);
        other->setIsLocked(true);
    });
    ASSERT_TRUE(rightClick({150, 140}));
    QMenu *arrange = submenu(view->openContextMenu(), QStringLiteral("Arrange"));
    ASSERT_TRUE(arrange);
    QAction *hide = item(arrange, QStringLiteral("Hide"));
    ASSERT_TRUE(hide) << titles(arrange).join(u", ").toStdString();
    hide->trigger();
    undo()->closeAutomaticGroup();
    EXPECT_FALSE(locked->isVisible());
    EXPECT_TRUE(locked->isLocked());
    EXPECT_TRUE(other->isVisible());
    // A single undo has to bring the graphic back. That works because the automatic undo group was
    // closed right after the item was triggered.
    undo()->undo();
    EXPECT_TRUE(locked->isVisible());
    view->openContextMenu()->close();
    QCoreApplication::processEvents();

    // This time both are selected and the click falls on the centre of other, at (350, 140).
    // HideTarget must hide that one only, although the selection holds the two.
    selection()->clearAndSelectGraphics({locked, other});
    ASSERT_TRUE(rightClick({350, 140}));
    ASSERT_TRUE(router.perform(CanvasCommandIds::HideTarget, {}, view));
    undo()->closeAutomaticGroup();
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(locked->isVisible());
    view->openContextMenu()->close();
    QCoreApplication::processEvents();
}

// Ungrouping and the stacking order of the menu's graphic leave the rest of the selection where
// it stands.
TEST_F(CanvasWindowEditing, TheTargetCommandsUngroupAndRestackTheMenusGraphicAlone)
{
    const auto back = addShape(QRectF(100, 300, 80, 60));
    const auto middle = addShape(QRectF(300, 300, 80, 60));
    const auto front = addShape(QRectF(500, 300, 80, 60));
    VTLayer *layer = model()->layerAtIndex(0);
    // Index 0 is the front of the layer, so a smaller number means further forward. The three
    // shapes were added back, middle, front, and the two assertions below confirm the starting
    // order front 0, middle 1, back 2.
    const auto place = [&](const GraphicPtr &g) { return layer->indexOfGraphic(g.get()); };
    ASSERT_LT(place(front), place(middle));
    ASSERT_LT(place(middle), place(back));
    const auto run = [&](const QString &id) {
        const bool done = router.perform(id, {}, view);
        undo()->closeAutomaticGroup();
        return done;
    };
    using namespace CanvasCommandIds;

    // Stacking order: the selection holds two graphics, the command moves only the menu's one.
    selection()->clearAndSelectGraphics({back, middle});
    ASSERT_TRUE(rightClick({140, 330}));
    ASSERT_EQ(view->contextMenuTarget(), back);
    EXPECT_FALSE(router.validate(SendTargetToBack, {}, view).enabled) << "already at the back";
    // From front, middle, back the order becomes back, front, middle. Sending backward gives
    // front, back, middle, bringing forward returns to back, front, middle, and sending to the
    // back restores the first order with back at index 2.
    ASSERT_TRUE(run(BringTargetToFront));
    EXPECT_EQ(place(back), 0);
    EXPECT_LT(place(front), place(middle)) << "the other selected graphic keeps its place";
    ASSERT_TRUE(run(SendTargetBackward));
    EXPECT_EQ(place(back), 1);
    ASSERT_TRUE(run(BringTargetForward));
    EXPECT_EQ(place(back), 0);
    ASSERT_TRUE(run(SendTargetToBack));
    EXPECT_EQ(place(back), 2);
    EXPECT_EQ(selection()->count(), 2);
    view->openContextMenu()->close();
    QCoreApplication::processEvents();

    // Ungroup: of two selected groups only the menu's one comes apart.
    const auto lower = group({back, middle});
    const auto other = addShape(QRectF(100, 500, 80, 60));
    const auto single = addShape(QRectF(300, 500, 80, 60));
    const auto upper = group({other, single});
    selection()->clearAndSelectGraphics({lower, upper});
    // The point still lies on back, which is now a member of lower. The menu's target must be the
    // group and not the member under the pointer, or UngroupTarget would have nothing to take
    // apart.
    ASSERT_TRUE(rightClick({140, 330}));
    ASSERT_EQ(view->contextMenuTarget(), lower);
    ASSERT_TRUE(run(UngroupTarget));
    EXPECT_FALSE(back->group());
    EXPECT_FALSE(middle->group());
    EXPECT_EQ(other->group(), upper.get()) << "the other selected group stays whole";
    view->openContextMenu()->close();
    QCoreApplication::processEvents();
}

// Toolbar --------------------------------------------------------------------------------------

TEST_F(CanvasWindowEditing, TheToolbarPairsShowThePossibleCommandFirst)
{
    const auto a = addShape(QRectF(100, 100, 80, 60));
    const auto b = addShape(QRectF(300, 100, 80, 60));
    WindowToolbar *toolbar = controller->toolbar();
    // The items take their text and enabled state from validation, so validateItems has to run
    // before either is read. The action is looked up by its fixed identifier, which stays the same
    // while the text shown on it swaps.
    auto shows = [&](const char *identifier) {
        toolbar->validateItems();
        QAction *action = toolbar->itemAction(QString::fromLatin1(identifier));
        return std::pair {action->text(), action->isEnabled()};
    };
    using Shown = std::pair<QString, bool>;

    selection()->clearAndSelectGraphics({a, b});
    EXPECT_EQ(shows("Group"), Shown(QStringLiteral("Group"), true));
    EXPECT_EQ(shows("Ungroup"), Shown(QStringLiteral("Ungroup"), false));
    EXPECT_EQ(shows("Lock"), Shown(QStringLiteral("Lock"), true));
    EXPECT_EQ(shows("Unlock"), Shown(QStringLiteral("Unlock"), false));

    const auto grouped = group({a, b});
    ASSERT_TRUE(grouped);
    EXPECT_EQ(shows("Group"), Shown(QStringLiteral("Ungroup"), true)) << "the first item ungroups a selected group";
    EXPECT_EQ(shows("Ungroup"), Shown(QStringLiteral("Group"), false));
    // "Group" is the identifier here, not the text; the item reads Ungroup at this moment.
    // Triggering it must do what it shows, so the members come out of the group.
    toolbar->itemAction(QStringLiteral("Group"))->trigger();
    EXPECT_EQ(a->group(), nullptr) << "its click ungroups";

    selection()->clearAndSelectGraphic(a);
    ASSERT_TRUE(router.perform(CanvasCommands::id(u"lock"_qs)));
    EXPECT_EQ(shows("Lock"), Shown(QStringLiteral("Unlock"), true)) << "a locked graphic in the selection";
    EXPECT_EQ(shows("Unlock"), Shown(QStringLiteral("Lock"), false));
    selection()->clearSelection();
    EXPECT_EQ(shows("Lock"), Shown(QStringLiteral("Unlock"), false)) << "nothing selected: the item keeps what it showed";

    // The switches show their state.
    QAction *snap = toolbar->itemAction(QStringLiteral("SnapToGrid"));
    ASSERT_TRUE(snap);
    toolbar->validateItems();
    // Only a change of picture is asked for, because the starting state of the switch is not set
    // by the test. The later membership check limits the starting picture to the two known names.
    const QString before = snap->property("imageName").toString();
    snap->trigger();
    toolbar->validateItems();
    EXPECT_NE(snap->property("imageName").toString(), before);
    EXPECT_TRUE(QStringList({u"SnapToGrid"_qs, u"DontSnapToGrid"_qs}).contains(before));
    QAction *guides = toolbar->itemAction(QStringLiteral("SmartGuides"));
    ASSERT_TRUE(guides);
    const QString guidesBefore = guides->property("imageName").toString();
    guides->trigger();
    toolbar->validateItems();
    EXPECT_NE(guides->property("imageName").toString(), guidesBefore);

    VFWithoutUndo(undo(), [&] { model()->portfolio()->setReadOnly(true); });
    toolbar->validateItems();
    EXPECT_FALSE(snap->isEnabled()) << "a read-only document";
}

// Command rules --------------------------------------------------------------------------------

TEST_F(CanvasWindowEditing, CommandsAreOfferedByTheirRules)
{
    namespace Ids = EditingCommandIds;
    const auto a = addShape(QRectF(100, 100, 80, 60));
    const auto b = addShape(QRectF(300, 100, 80, 60));
    const auto loose = addShape(QRectF(500, 100, 80, 60));
    const auto grouped = group({a, b});
    // Each row sets up one kind of selection through its function and says whether a new layer or
    // canvas may be made from it. Only the ungrouped graphic qualifies; a member of a group and an
    // empty selection do not.
    struct Row
    {
        const char *name;
        std::function<void()> select;
        bool fromSelection;
    };
    const Row rows[] = {
        {"a graphic on its own", [&] { selection()->clearAndSelectGraphic(loose); }, true},
        {"a group's member", [&] { selection()->clearAndSelectGraphic(a); }, false},
        {"nothing", [&] { selection()->clearSelection(); }, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.select();
        for (const QString &command : {Ids::NewLayerFromSelection, Ids::NewCanvasFromSelection})
            EXPECT_EQ(view->validateCommand(command) == CommandAnswer::Enabled, row.fromSelection) << command.toStdString();
    }
    // A graphic on a locked layer stays where it is.
    selection()->clearAndSelectGraphic(loose);
    VFWithoutUndo(undo(), [&] { loose->layer()->setLocked(true); });
    EXPECT_EQ(view->validateCommand(Ids::NewLayerFromSelection), CommandAnswer::Disabled);
    // Unlocked again so that the rules checked below are not decided by the locked layer.
    VFWithoutUndo(undo(), [&] { loose->layer()->setLocked(false); });

    EXPECT_EQ(router.validate(Ids::DeleteActiveLayer).title, QStringLiteral("Delete Active Layer"));
    EXPECT_FALSE(router.validate(Ids::AddAunt).enabled) << "a shape at the top of no tree has no aunt";

    // Hiding guides changes the document; showing the guide lines is a view setting.
    EXPECT_TRUE(router.validate(CanvasCommandIds::ToggleManualGuides).enabled);
    VFWithoutUndo(undo(), [&] { model()->portfolio()->setReadOnly(true); });
    EXPECT_FALSE(router.validate(CanvasCommandIds::ToggleManualGuides).enabled);
    (void)grouped;
}

// Selection and undo ---------------------------------------------------------------------------

TEST_F(CanvasWindowEditing, UndoBringsBackTheSelectedGuidesAndPoints)
{
    const auto guide = VTManualGuide::make(true, 250);
    auto line = LineGraphic::make({QPointF(100, 300), QPointF(200, 350), QPointF(300, 300)});
    VFWithoutUndo(undo(), [&] {
        model()->addGuide(guide);
        model()->addGraphic(line, model()->layerAtIndex(0));
    });
    const VTKnob point = VTKnob::knobWithNumber(1, VTKnob::PathPoint);
    selection()->clearAndSelectGraphic(line);
    // The graphic is selected first because that call clears the selection; the knob and the guide
    // are then added to it. In the other order they would be lost.
    selection()->setSelectedKnob(point);
    selection()->selectGuide(guide);
    // The explicit group makes the added shape and its action name one undo step. The selection in
    // force when the group opens, that is the line, its point and the guide, is what undo must
    // bring back.
    undo()->beginUndoGrouping();
    model()->addGraphic(ShapedGraphic::make(QRectF(500, 500, 40, 40)), model()->layerAtIndex(0));
    undo()->setActionName(QStringLiteral("Add"));
    undo()->endUndoGrouping();
    // Emptied on purpose, so that the three expectations can hold only if undo restores the
    // selection instead of finding it still there.
    selection()->clearSelection();
    undo()->undo();
    EXPECT_EQ(selection()->selectedGraphics(), GraphicList {line});
    EXPECT_EQ(selection()->selectedKnobs(), std::vector<VTKnob> {point});
    EXPECT_EQ(selection()->selectedGuides(), std::vector<std::shared_ptr<VTManualGuide>> {guide});
}

TEST_F(CanvasWindowEditing, AnotherWindowsSelectionLeavesThisCanvasAlone)
{
    // With this preference a selection alone brings up the HUD. That gives the first window
    // something to hide by hand, and a wrongly handled selection elsewhere would show it again.
    PreferencesController::inspectorHUDActivationPreference()->setEnumeratedValue(SelectionHudPresenter::OnSelection);
    const auto shape = addShape(QRectF(100, 100, 80, 60));
    selection()->clearAndSelectGraphic(shape);
    settle();
    SelectionHudPresenter *hud = controller->window()->graphicViewController()->selectionHud();
    ASSERT_TRUE(hud);
    ASSERT_TRUE(hud->isShown());
    hud->toggleHud();
    ASSERT_FALSE(hud->isShown()) << "hidden by hand";

    // A second window on the same document selects there.
    const auto other = addShape(QRectF(400, 100, 80, 60));
    TavloWindowController *second = windows.addWindow(*document);
    ASSERT_TRUE(second && second != controller);
    // Each window's view has its own selection, although both show the same document. The shape is
    // selected in the second window only, and settle gives the first window time to react wrongly.
    second->tavloView()->selection()->clearAndSelectGraphic(other);
    settle();
    EXPECT_FALSE(hud->isShown()) << "the other window's selection is not this one's";
}

// Open groups ----------------------------------------------------------------------------------

TEST_F(CanvasWindowEditing, AShapeDrawnInAnOpenGroupJoinsIt)
{
    // The second half of the test depends on this preference: with it on, drawing outside the
    // bounds closes the group. The group spans 100 to 500 both ways, from its two members at
    // opposite corners.
    VFPreference::preferenceForKey(PreferencesController::CloseGroupWhenEditingOutsideBoundsKey)->setBoolValue(true);
    const auto a = addShape(QRectF(100, 100, 100, 100));
    const auto b = addShape(QRectF(400, 400, 100, 100));
    const auto grouped = group({a, b});
    ASSERT_TRUE(grouped);
    selection()->clearAndSelectGraphic(a);
    // Selecting a member is enough to open its group. The drawing below relies on that, since a
    // closed group would not take the new shape.
    ASSERT_EQ(view->innermostOpenGroup(), grouped.get());

    modes->switchToTool(tool("VTShapeTool"), false);
    // Runs through the empty gap between the two members but inside the bounds of 100 to 500. The
    // new shape comes first in the group's list, which is why members.front() is read below.
    drag(QPointF(250, 250), QPointF(300, 300));
    const GraphicList members = grouped->graphics();
    ASSERT_EQ(members.size(), 3u) << "drawn inside the open group's bounds";
    const GraphicPtr inside = members.front();
    EXPECT_EQ(inside->bounds(), QRectF(250, 250, 50, 50));
    EXPECT_EQ(view->innermostOpenGroup(), grouped.get());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Create"));
    undo()->undo();
    EXPECT_EQ(grouped->graphics().size(), 2u);
    EXPECT_EQ(model()->graphics().size(), 1u) << "undo takes the new shape away altogether";

    // Outside the group's bounds the group closes and the shape goes on the layer.
    selection()->clearAndSelectGraphic(a);
    modes->switchToTool(tool("VTShapeTool"), false);
    // Starts at x 700, to the right of the group's edge at 500. The group keeps its two members,
    // and the model then has two graphics at its top level: the group and the new shape.
    drag(QPointF(700, 100), QPointF(760, 150));
    EXPECT_EQ(grouped->graphics().size(), 2u);
    EXPECT_EQ(model()->graphics().size(), 2u);
    EXPECT_EQ(view->innermostOpenGroup(), nullptr);
}

// The frame of several graphics ----------------------------------------------------------------

TEST_F(CanvasWindowEditing, SeveralGraphicsTurnedAlikeGetATurnedFrame)
{
    const auto a = addShape(QRectF(100, 100, 100, 50));
    const auto b = addShape(QRectF(300, 100, 100, 50));
    const auto c = addShape(QRectF(500, 100, 100, 50));
    struct Row
    {
        double a, b, c, frame;
    };
    // When all three angles agree the frame takes that angle. In the second row one graphic stands
    // at 45 while the others stand at 30, so the frame falls back to 0.
    for (const Row &row : {Row {30, 30, 30, 30}, Row {30, 30, 45, 0}, Row {0, 0, 0, 0}}) {
        SCOPED_TRACE(row.c);
        VFWithoutUndo(undo(), [&] {
            a->setRotation(row.a);
            b->setRotation(row.b);
            c->setRotation(row.c);
        });
        selection()->clearAndSelectGraphics({a, b, c});
        EXPECT_DOUBLE_EQ(view->virtualGroupFrame().rotation, row.frame);
    }
    // Turned alike, the frame's corners fit the graphics in its own axes.
    VFWithoutUndo(undo(), [&] {
        a->setRotation(90);
        b->setRotation(90);
        c->setRotation(90);
    });
    // Each shape is 100 by 50 and turned a quarter about centres at (150, 125) and (350, 125). On
    // the canvas they cover 250 across and 100 down; seen along the turned axes that is a width of
    // 100 and a height of 250.
    selection()->clearAndSelectGraphics({a, b});
    const SelectionKnobs::Frame frame = view->virtualGroupFrame();
    EXPECT_DOUBLE_EQ(frame.rotation, 90);
    EXPECT_NEAR(frame.rect.width(), 100, 1e-9) << "the graphics' own width, along the turned axis";
    EXPECT_NEAR(frame.rect.height(), 250, 1e-9);
}

TEST_F(CanvasWindowEditing, ATurnedFrameResizesItsGraphicsAlongItsOwnAxes)
{
    const auto a = addShape(QRectF(100, 300, 100, 50));
    const auto b = addShape(QRectF(300, 300, 100, 50));
    VFWithoutUndo(undo(), [&] {
        a->setRotation(90);
        b->setRotation(90);
    });
    selection()->clearAndSelectGraphics({a, b});
    const SelectionKnobs::Frame frame = view->virtualGroupFrame();
    ASSERT_DOUBLE_EQ(frame.rotation, 90);
    // The frame's right-middle knob, turned a quarter, sits below the graphics: dragging it
    // 50 points further down widens them by half, along their own axis.
    const QPointF knob = frame.knobPoint(6);
    const QPointF fixed = frame.knobPoint(2);
    // The frame runs from y 275 to 375, so its turned width is 100. Pulling the lower knob down by
    // 50 makes that 150, a factor of 1.5, and each shape's own width grows from 100 to 150 while
    // its height stays 50.
    drag(knob, knob + QPointF(0, 50));
    EXPECT_NEAR(a->bounds().width(), 150, 0.01);
    EXPECT_NEAR(a->bounds().height(), 50, 0.01);
    EXPECT_NEAR(b->bounds().width(), 150, 0.01);
    EXPECT_DOUBLE_EQ(a->rotation(), 90);
    EXPECT_LT(QLineF(view->virtualGroupFrame().knobPoint(2), fixed).length(), 0.01) << "the opposite side stays";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Resize"));
}

TEST_F(CanvasWindowEditing, TheFramesRotationKnobTurnsSeveralGraphicsTogether)
{
    const auto a = addShape(QRectF(100, 200, 100, 100));
    const auto b = addShape(QRectF(300, 200, 100, 100));
    selection()->clearAndSelectGraphics({a, b});
    ASSERT_TRUE(view->frameRotationStandIn());
    const QPointF knob = view->frameRotationStandIn()->pointForRotationKnob(view->knobScale());
    // The frame covers x 100 to 400 and y 200 to 300, which puts its centre here. With the knob d
    // above the centre, the end point lies d to its right, a quarter turn on.
    const QPointF centre(250, 250);
    // A quarter turn clockwise about the frame's centre.
    const QPointF end = centre + QPointF(centre.y() - knob.y(), 0);
    mouse(QEvent::MouseButtonPress, knob);
    // This is the point half-way between the knob and the end, seen from the centre: d/2 right and
    // d/2 up. Passing through it takes the turn by 45 degrees at first and leaves no doubt about
    // its direction.
    mouse(QEvent::MouseMove, centre + (knob - centre + end - centre) / 2);
    mouse(QEvent::MouseMove, end);
    mouse(QEvent::MouseButtonRelease, end);
    EXPECT_NEAR(a->rotation(), 90, 0.5);
    EXPECT_NEAR(b->rotation(), 90, 0.5);
    // The centre of a starts at (150, 250), 100 to the left of the frame's centre. A clockwise
    // quarter turn carries it to (250, 150); turning each shape about its own centre would have
    // left x at 150.
    EXPECT_NEAR(a->bounds().center().x(), 250, 0.5) << "turned about the frame's centre";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Rotation"));
    undo()->undo();
    EXPECT_DOUBLE_EQ(a->rotation(), 0);
    EXPECT_EQ(a->bounds(), QRectF(100, 200, 100, 100));

    // Hidden rotation control: the knob's place is empty canvas.
    VFPreference::preferenceForKey(PreferencesController::DisplayRotationControlKey)->setBoolValue(false);
    // The preference is looked up by key and outlives this test, so the guard puts it back
    // whichever way the scope ends.
    const auto restore = qScopeGuard([] {
        VFPreference::preferenceForKey(PreferencesController::DisplayRotationControlKey)->setBoolValue(true);
    });
    EXPECT_FALSE(view->frameRotationStandIn());
}

// Highlights -----------------------------------------------------------------------------------

TEST_F(CanvasWindowEditing, TheHandToolHidesTheSelectionHighlights)
{
    const auto shape = addShape(QRectF(100, 100, 80, 60));
    selection()->clearAndSelectGraphic(shape);
    EXPECT_TRUE(view->shouldDrawSelectionHighlights());
    modes->switchToTool(tool("VTHandTool"), true);
    EXPECT_FALSE(view->shouldDrawSelectionHighlights());
    // Asked for the graphic as well as for the view as a whole. The selection is never touched, so
    // the highlights must come back with the selection tool alone.
    EXPECT_FALSE(view->graphicHasSelectionHighlight(*shape));
    modes->switchToTool(tool("VTSelectionTool"), true);
    EXPECT_TRUE(view->shouldDrawSelectionHighlights());
}

// Text -----------------------------------------------------------------------------------------

TEST_F(CanvasWindowEditing, InsertingATagWithNothingTypedMakesATextGraphic)
{
    const std::shared_ptr<const TextTag> tag = TextTag::allTextTags().front();
    ASSERT_TRUE(router.validate(CommandIds::InsertTextTag, tag->tagString()).enabled);
    ASSERT_TRUE(router.perform(CommandIds::InsertTextTag, tag->tagString()));
    const GraphicList graphics = model()->graphics();
    ASSERT_EQ(graphics.size(), 1u);
    auto *text = dynamic_cast<SolidGraphic *>(graphics.front().get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textArea()->contents().plainText(), QStringLiteral("<%") + tag->tagString() + QStringLiteral("%>"));
    const QPointF centre = view->visibleDocumentRect().center();
    // The right and bottom edges meet the centre of the view, so the text extends up and to the
    // left from there.
    EXPECT_NEAR(text->geometricBounds().right(), centre.x(), 0.01) << "its far corner on the middle of the view";
    EXPECT_NEAR(text->geometricBounds().bottom(), centre.y(), 0.01);
    EXPECT_EQ(selection()->selectedGraphics(), graphics);
    undo()->undo();
    EXPECT_TRUE(model()->graphics().empty()) << "one undo step";

    VFWithoutUndo(undo(), [&] { model()->portfolio()->setReadOnly(true); });
    EXPECT_FALSE(router.validate(CommandIds::InsertTextTag, tag->tagString()).enabled);
}

TEST_F(CanvasWindowEditing, ShownOnAClickTheHudFollowsTheTypedTextsSelection)
{
    PreferencesController::inspectorHUDActivationPreference()->setEnumeratedValue(SelectionHudPresenter::WhenSelectionIsClicked);
    const auto restore = qScopeGuard([] {
        PreferencesController::inspectorHUDActivationPreference()->setEnumeratedValue(SelectionHudPresenter::OnSelection);
    });
    const auto shape = addShape(QRectF(100, 100, 200, 100));
    selection()->clearAndSelectGraphic(shape);
    settle();
    SelectionHudPresenter *hud = controller->window()->graphicViewController()->selectionHud();
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->isShown()) << "a selection alone does not bring it";
    ASSERT_TRUE(view->editText(shape));
    settle();
    hud->showSelectionHud();
    ASSERT_TRUE(hud->isShown()) << "typing in the one selected graphic";
    // Hidden again first, so that the HUD seen after the notification can only be the
    // notification's work.
    hud->hideSelectionHud();
    // A change of the typed text's selection decides again.
    model()->portfolio()->notificationCenter()->post(
        QString::fromLatin1(ModelNotifications::TextAreaDidChangeSelectionNotification), shape->textArea());
    settle();
    EXPECT_TRUE(hud->isShown());
}

TEST_F(CanvasWindowEditing, TypingIntoANewTextStartsInTheTextToolsStyle)
{
    // A size of 31 is set on the tool's prototype as a mark. Finding it in the typing attributes
    // of the new text shows that the style was taken from the prototype, and not finding it later
    // shows that an ordinary shape ignores it.
    CharacterAttributes large;
    large.fontSize = 31;
    const GraphicPtr prototype = tool("VTTextTool")->prototypeInModel(model());
    auto *prototypeText = dynamic_cast<SolidGraphic *>(prototype.get());
    ASSERT_TRUE(prototypeText);
    TextAttributes attributes;
    attributes.character = large;
    VFWithoutUndo(undo(), [&] { prototypeText->textArea()->setContents(AttributedString(QStringLiteral("Text"), attributes)); });

    modes->switchToTool(tool("VTTextTool"), false);
    mouse(QEvent::MouseButtonPress, QPointF(400, 400));
    mouse(QEvent::MouseButtonRelease, QPointF(400, 400));
    auto *typed = dynamic_cast<SolidGraphic *>(view->editingGraphic());
    ASSERT_TRUE(typed) << "the text tool types into its new text";
    ASSERT_TRUE(typed->textArea()->personalEditor());
    EXPECT_DOUBLE_EQ(typed->textArea()->personalEditor()->typingAttributes().fontSize, 31);

    // With the selection tool, an empty text keeps its own style.
    selection()->clearSelection(); // ends the typing
    const auto shape = addShape(QRectF(100, 100, 100, 60));
    modes->switchToTool(tool("VTSelectionTool"), true);
    ASSERT_TRUE(view->editText(shape));
    EXPECT_NE(shape->textArea()->personalEditor()->typingAttributes().fontSize, 31);
}

// Pasting at a click --------------------------------------------------------------------------

TEST_F(CanvasWindowEditing, PasteFromTheContextMenuLandsAtTheClick)
{
    const auto shape = addShape(QRectF(100, 100, 80, 60));
    selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(router.perform(CommandIds::Copy));
    // Building the menu at a point is what records the click for pasting. The focus event that
    // follows carries the popup reason and must not erase that point.
    std::unique_ptr<QMenu> menu(view->contextMenuForPoint({600, 500}));
    // The menu takes the focus for a moment; that keeps the click.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(view, &popup);
    QAction *paste = item(menu.get(), QStringLiteral("Paste"));
    ASSERT_TRUE(paste && paste->isEnabled());
    paste->trigger();
    ASSERT_EQ(model()->graphics().size(), 2u);
    const GraphicPtr pasted = selection()->selectedGraphics().front();
    EXPECT_LT(QLineF(pasted->bounds().center(), QPointF(600, 500)).length(), 10.0) << "centred on the click";

    // Focus going elsewhere forgets a click: the next paste takes the cascade's next step.
    std::unique_ptr<QMenu> again(view->contextMenuForPoint({600, 500}));
    QFocusEvent away(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(view, &away);
    ASSERT_TRUE(router.perform(CommandIds::Paste));
    // A remembered click would have put the second copy at the same place as the first, with a
    // step of (0, 0). The cascade instead moves it by the same positive amount in both directions.
    const QPointF step = selection()->selectedGraphics().front()->bounds().center() - pasted->bounds().center();
    EXPECT_GT(step.x(), 0);
    EXPECT_DOUBLE_EQ(step.x(), step.y());
}
