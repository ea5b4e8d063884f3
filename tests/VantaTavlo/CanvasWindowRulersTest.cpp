// The document window's canvas in its zoom scroll view: the View menu's rulers command shows
// and hides the rulers, Ctrl+wheel over the canvas zooms it, and the rulers' menu moves their
// origin and picks their units as the units palette and the canvas's menu do.

#include "common/TestPictures.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/Rulers/VTRulerView.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/WindowCommandIds.h>
#include <VantaTavlo/Window/WindowFrames.h>
#include <VantaTavlo/Window/WindowMenus.h>
#include <VantaTavlo/Window/WindowToolbar.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <TavloUI/Inspectors/Units/UnitsViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <TavloShapes/Scale/DistanceUnit.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives a document window through its commands, menus, rulers and wheel events, then reads the
// outcome back from the scroll view, the view model and the canvas. A test first writes a document
// into the sandbox, then opens it with open() or openShown() and reaches everything else through
// the returned window controller. open() also stores the document in the fixture, and the tests
// take the undo manager from there, so it has to run before `document` is used. Around edits that
// are to be undone, the tests close the automatic undo group, so that one undo() takes back one
// edit.
class CanvasWindowRulers : public ::testing::Test
{
protected:
    /// The window of the document at `path`, its canvas with the keyboard.
    TavloWindowController *open(const QString &path)
    {
        Error error;
        document = documents.openDocument(path, true, &error);
        // The fatal gtest assertions return void, so they cannot stand in a function that returns
        // a pointer. This one records the failure, the null check below leaves, and the callers
        // assert on the controller they get.
        EXPECT_TRUE(document) << error.toString().toStdString();
        if (!document)
            return nullptr;
        // front() needs a non-empty list, so this relies on openDocument() having made a window
        // for the document.
        TavloWindowController *controller = windows.controllersFor(document.get()).front();
        // Qt gives a widget the keyboard once its window is active, so activation comes before
        // setFocus(), and the events are run before the caller sends any command.
        controller->window()->activateWindow();
        if (auto *view = controller->tavloView())
            view->setFocus();
        QCoreApplication::processEvents();
        return controller;
    }

    /// A saved document at `name` in the sandbox with one canvas, filled by `fill` (no undo).
    QString savedDocument(const QString &name, const std::function<void(VTModel &)> &fill)
    {
        const QString path = sandbox.path(name);
        auto made = std::make_shared<VTTavloDocument>();
        // The canvas is filled with undo switched off, so the setup leaves no undo entry behind.
        // The caller gets just the path back and passes it to open() or openShown().
        VFWithoutUndo(made->undoManager(), [&] { fill(*made->portfolio()->addModel()); });
        Error error;
        EXPECT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
        return path;
    }

    /// The window of the document at `path`, opened and shown at a size with room for the rulers.
    TavloWindowController *openShown(const QString &path)
    {
        TavloWindowController *controller = open(path);
        if (!controller)
            return nullptr;
        // The tests aim at the middle of the ruler and at canvas point (600, 500), so the window
        // needs its real layout before they start. The settling lets the resize and the show take
        // effect.
        controller->window()->resize(1200, 800);
        controller->window()->show();
        AppTestSupport::settleEvents();
        return controller;
    }

    // The order of these members matters. They are built from the top down, and `delegate` takes
    // `documents`, `router` refers into `delegate`, and `windows` takes both. Destruction runs the
    // other way, so the document reference goes first and the sandbox last.
    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    // This is the delegate's own router and not a second one, so a command performed here goes
    // through the same router that the windows were given.
    CommandRouter &router = delegate.router();
    DocumentWindows windows {documents, router};
    std::shared_ptr<VTAbstractDocument> document;
};

} // namespace

// The command goes straight to the router here, without the menu. The test checks that one toggle
// reaches the scroll view, the command's title and the view model alike, and that a second toggle
// takes the rulers away again.
TEST_F(CanvasWindowRulers, ViewMenuShowsRulersAndCtrlWheelZooms)
{
    const QString path = savedDocument(QStringLiteral("Rulers.tavlo"), [](VTModel &canvas) {
        canvas.addGraphic(ShapedGraphic::make(QRectF(72, 72, 144, 72)), canvas.layerAtIndex(0));
    });
    TavloWindowController *controller = open(path);
    ASSERT_TRUE(controller);
    auto *view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view);
    // qobject_cast gives null for an object of another class, so the assertion below checks the
    // type of the scroll area as well as its presence.
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    ASSERT_TRUE(scroll) << "the canvas scrolls in a zoom scroll view";

    // The title names what the command would do next, so it has to read "Show Rulers" while they
    // are hidden and "Hide Rulers" once they show.
    EXPECT_EQ(router.validate(CommandIds::ToggleRulers).title, QStringLiteral("Show Rulers"));
    ASSERT_TRUE(router.perform(CommandIds::ToggleRulers));
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->rulersVisible());
    ASSERT_TRUE(scroll->horizontalRuler());
    EXPECT_TRUE(scroll->horizontalRuler()->isVisible());
    EXPECT_EQ(router.validate(CommandIds::ToggleRulers).title, QStringLiteral("Hide Rulers"));
    EXPECT_TRUE(controller->viewModel()->rulersVisible.get()) << "the window keeps the choice";
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-window-rulers.png"));

    // The zoom is compared with its earlier value and not with a fixed number, so the test holds
    // whatever step one wheel notch makes.
    const double before = view->zoom();
    // The event needs view coordinates. Document point (100, 100) lies inside the shape, which
    // spans 72 to 216 across and 72 to 144 down.
    const QPointF at = view->documentToView(QPointF(100, 100));
    // Qt counts the angle in eighths of a degree, so 120 is 15 degrees, one notch of a common
    // wheel. The positive sign means turning away from the user, which is expected to zoom in.
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_GT(view->zoom(), before) << "Ctrl+wheel over the canvas zooms it";

    ASSERT_TRUE(router.perform(CommandIds::ToggleRulers));
    EXPECT_FALSE(scroll->rulersVisible());
}

namespace {

// Chooses the item of `units` that `isChosen` names, closes `menu`, and checks that the canvas
// shows `chosen`, that the change undoes as "Ruler Units" and that Undo brings `before` back.
void chooseUnitsAndUndo(QMenu *menu, QMenu &units, VTModel &canvas, UndoManager &undo, DistanceUnit before,
                        DistanceUnit chosen, const std::function<bool(const QAction &)> &isChosen)
{
    // The loop has no break, so the last match would win if several items fitted. With no match
    // the pointer stays null and the assertion ends this helper, which is why the callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    QAction *unit = nullptr;
    for (QAction *action : units.actions())
        if (isChosen(*action))
            unit = action;
    ASSERT_TRUE(unit);
    // Triggering an action from code does not close the menu it sits in, as a click would, so the
    // menu is closed by hand.
    unit->trigger();
    menu->close();
    EXPECT_EQ(canvas.displayScale()->displayUnits(), chosen);
    // Closing the group ends the edit, so that the name read next and the undo() after it belong
    // to the change of units alone.
    undo.closeAutomaticGroup();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Ruler Units"));
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(canvas.displayScale()->displayUnits(), before);
}

} // namespace

TEST_F(CanvasWindowRulers, HideRulersInTheRulersMenuIsTheWindowsToggleAndUnitsChosenThereUndoByName)
{
    const QString path = sandbox.path(QStringLiteral("Rulers.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    TavloWindowController *controller = openShown(path);
    ASSERT_TRUE(controller);
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    ASSERT_TRUE(scroll);

    // View > Show Rulers.
    QMenu *viewMenu = WindowMenus::menuTitled(*controller->window(), QStringLiteral("View"));
    ASSERT_TRUE(viewMenu);
    QAction *rulersItem = viewMenu->findChild<QAction *>(WindowCommandIds::ToggleRulers);
    ASSERT_TRUE(rulersItem);
    // Emitting the signal stands in for opening the menu: its items are brought up to date without
    // a popup on the screen. It is emitted again below before the item's check mark and title are
    // read.
    Q_EMIT viewMenu->aboutToShow();
    EXPECT_FALSE(rulersItem->isChecked());
    rulersItem->trigger();
    AppTestSupport::settleEvents();
    ASSERT_TRUE(scroll->rulersVisible());
    VTRulerView *ruler = scroll->horizontalRuler();
    ASSERT_TRUE(ruler && ruler->isVisible());

    // A right click on the ruler, then Hide Rulers in its menu.
    auto rulerMenu = [&]() -> QMenu * {
        // The lambda holds `ruler` by reference and looks the menu up by object name on each call,
        // so the second use further down does not lean on the menu pointer from the first.
        const QPoint at(ruler->width() / 2, ruler->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, ruler->mapToGlobal(at));
        QApplication::sendEvent(ruler, &click);
        AppTestSupport::settleEvents();
        return ruler->findChild<QMenu *>(QStringLiteral("rulerMenu"));
    };
    auto itemTitled = [](QMenu *menu, const QString &title) -> QAction * {
        // The match is on the start of the title, so an item whose text goes on after these words
        // is found too. The first match wins, and null means there is none.
        for (QAction *action : menu->actions())
            if (action->text().startsWith(title))
                return action;
        return nullptr;
    };
    QMenu *menu = rulerMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    QAction *hide = itemTitled(menu, QStringLiteral("Hide Rulers"));
    ASSERT_TRUE(hide);
    // This is a real click at the item's place in the menu, not a trigger(), so the menu handles
    // it as it would a user's. The menu has to be visible by now for the item's geometry to mean
    // anything.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(hide).center());
    AppTestSupport::settleEvents();

    // The window knows: the rulers are gone, the View menu and the toolbar item offer to show
    // them, and the window's saved state has them hidden.
    EXPECT_FALSE(scroll->rulersVisible());
    EXPECT_FALSE(ruler->isVisible());
    EXPECT_FALSE(controller->viewModel()->rulersVisible.get());
    Q_EMIT viewMenu->aboutToShow();
    EXPECT_FALSE(rulersItem->isChecked());
    EXPECT_EQ(rulersItem->text(), QStringLiteral("Show Rulers"));
    QAction *toolbarItem = controller->toolbar()->itemAction(QStringLiteral("ToggleRulers"));
    ASSERT_TRUE(toolbarItem);
    // The toolbar item is brought up to date by validation, so this is called by hand before its
    // image name is read.
    controller->validateWindowItems();
    EXPECT_EQ(toolbarItem->property("imageName").toString(), QStringLiteral("HideRulers"));
    const std::optional<PlistDictionary> saved = controller->propertyListRepresentation();
    ASSERT_TRUE(saved);
    // A missing key reads as false here, so a saved state without the key counts as hidden rulers
    // too.
    EXPECT_FALSE(saved->boolValue(WindowFrames::ShowRulerKey, false));

    // The next View > Show Rulers shows them again.
    rulersItem->trigger();
    AppTestSupport::settleEvents();
    EXPECT_TRUE(scroll->rulersVisible());
    EXPECT_TRUE(ruler->isVisible());
    EXPECT_TRUE(controller->viewModel()->rulersVisible.get());

    // Units chosen in the ruler's menu undo as "Ruler Units", and Undo brings the old ones back.
    VTModel *canvas = controller->currentModel();
    ASSERT_TRUE(canvas);
    const DistanceUnit before = canvas->displayScale()->displayUnits();
    // The chosen unit has to differ from the present one, or there would be no change to undo.
    // Inches lead to centimeters, for example, and centimeters lead to inches.
    const DistanceUnit chosen = before == DistanceUnit::Centimeters ? DistanceUnit::Inches : DistanceUnit::Centimeters;
    UndoManager *undo = document->undoManager();
    // Whatever went before is closed off, so it cannot share an undo group with the change of
    // units.
    undo->closeAutomaticGroup();
    menu = rulerMenu();
    ASSERT_TRUE(menu);
    QAction *unitsItem = itemTitled(menu, QStringLiteral("Ruler Units"));
    ASSERT_TRUE(unitsItem && unitsItem->menu());
    ASSERT_NO_FATAL_FAILURE(chooseUnitsAndUndo(menu, *unitsItem->menu(), *canvas, *undo, before, chosen,
                                               [&](const QAction &action) {
                                                   // The ruler menu's items are told apart by the raw
                                                   // unit value in their data; the canvas menu's test
                                                   // below picks its item by title instead.
                                                   return action.data().toInt() == DistanceUnits::rawValue(chosen);
                                               }));
}

namespace {

/// The item of `menu` whose title starts with `title`.
QAction *itemStartingWith(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text().startsWith(title))
            return action;
    return nullptr;
}

/// The horizontal ruler's context menu, opened by a right click on the ruler.
QMenu *openRulerMenu(VTRulerView *ruler)
{
    const QPoint at(ruler->width() / 2, ruler->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, ruler->mapToGlobal(at));
    // sendEvent() delivers the event before it returns, so an event on the stack is enough. The
    // settling after it gives the menu time to appear before it is looked up.
    QApplication::sendEvent(ruler, &click);
    AppTestSupport::settleEvents();
    return ruler->findChild<QMenu *>(QStringLiteral("rulerMenu"));
}

/// Chooses Origin > `title` in the ruler's context menu.
void chooseOrigin(VTRulerView *ruler, const QString &title)
{
    // A failed assertion in here leaves just this helper. The caller then goes on to its own check
    // of the origin.
    QMenu *menu = openRulerMenu(ruler);
    ASSERT_TRUE(menu);
    QAction *origin = itemStartingWith(menu, QStringLiteral("Origin"));
    ASSERT_TRUE(origin && origin->menu());
    QAction *item = itemStartingWith(origin->menu(), title);
    ASSERT_TRUE(item) << title.toStdString();
    item->trigger();
    menu->close();
    AppTestSupport::settleEvents();
}

} // namespace

// The points that the units palette's view model sets are recorded first and serve as the expected
// values for the ruler's menu. The last part repeats the menu choices on a read-only document.
TEST_F(CanvasWindowRulers, TheRulersOriginItemsAreTheUnitsPalettesAndLeaveAReadOnlyDocumentAlone)
{
    // A shape to select, and a shape further up and left on a hidden layer.
    const QString path = savedDocument(QStringLiteral("Origin.tavlo"), [](VTModel &canvas) {
        canvas.addGraphic(ShapedGraphic::make(QRectF(100, 120, 144, 72)), canvas.layerAtIndex(0));
        // The hidden shape starts at (20, 30). If it counted as content, the content origin would
        // lie near x 20 instead of near the visible shape's 100, and the comparison of the two
        // points below would fail.
        VTLayer *hidden = canvas.addLayerAtIndex(1);
        canvas.addGraphic(ShapedGraphic::make(QRectF(20, 30, 40, 40)), hidden);
        hidden->setVisible(false);
    });
    TavloWindowController *controller = openShown(path);
    ASSERT_TRUE(controller);
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    ASSERT_TRUE(scroll);
    scroll->setRulersVisible(true);
    AppTestSupport::settleEvents();
    VTRulerView *ruler = scroll->horizontalRuler();
    ASSERT_TRUE(ruler && ruler->isVisible());
    VTModel *canvas = controller->currentModel();
    ASSERT_TRUE(canvas);
    // The shape is fetched from the opened canvas, since the one made in the setup belongs to the
    // document that was saved.
    const GraphicPtr shape = canvas->layerAtIndex(0)->graphics().front();
    controller->viewModel()->selectionForModel(canvas)->selectGraphic(shape);
    UnitsViewModel &units = *controller->viewModel()->unitsViewModel.get();
    UndoManager *undo = document->undoManager();

    // Where the units palette's items put the origin.
    undo->closeAutomaticGroup();
    units.setRulerOriginToSelection();
    const QPointF atSelection = canvas->rulerOrigin();
    units.setRulerOriginToContent();
    const QPointF atContent = canvas->rulerOrigin();
    units.resetRulerOrigin();
    undo->closeAutomaticGroup();
    // The base origin has to be zero before the menu is tried, because each undo in the loop below
    // is expected to come back to it.
    ASSERT_EQ(canvas->rulerOrigin(), QPointF());
    // The origin may lie a little outside the shape's left edge at 100: an x of 100 or 95 passes,
    // while 90 or 101 fails.
    EXPECT_LE(atSelection.x(), 100);
    EXPECT_GT(atSelection.x(), 90);
    EXPECT_EQ(atContent, atSelection) << "the hidden layer's shape is no content";

    // The ruler's items put it there too, each as one edit.
    struct Case {
        const char *title;
        QPointF expected;
    };
    for (const Case &item : {Case {"Set to Top-Left of Current Selection", atSelection},
                             Case {"Set to Top-Left of Canvas Content", atContent}}) {
        SCOPED_TRACE(item.title);
        chooseOrigin(ruler, QString::fromLatin1(item.title));
        EXPECT_EQ(canvas->rulerOrigin(), item.expected);
        // With the group closed, a single undo() has to bring the origin back to zero, which shows
        // that the menu item made one edit and not several.
        undo->closeAutomaticGroup();
        ASSERT_TRUE(undo->undo());
        EXPECT_EQ(canvas->rulerOrigin(), QPointF());
    }
    chooseOrigin(ruler, QStringLiteral("Set to Top-Left of Current Selection"));
    // Setting the origin and resetting it must be two edits. In one group, the undo() below would
    // go back to zero instead of to the selection's point.
    undo->closeAutomaticGroup();
    chooseOrigin(ruler, QStringLiteral("Reset to Base Origin"));
    EXPECT_EQ(canvas->rulerOrigin(), QPointF());
    undo->closeAutomaticGroup();
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(canvas->rulerOrigin(), atSelection);

    // A read-only document keeps its origin whatever the menu asks.
    canvas->portfolio()->setReadOnly(true);
    AppTestSupport::settleEvents();
    // The origin stands at the selection's point here, so a reset that went through would show as
    // a move to zero. QAction ignores trigger() while it is disabled, so the check holds for a
    // greyed item as well as for one that refuses the edit.
    for (const char *title : {"Reset to Base Origin", "Set to Top-Left of Canvas Content"}) {
        chooseOrigin(ruler, QString::fromLatin1(title));
        EXPECT_EQ(canvas->rulerOrigin(), atSelection) << title;
    }
    // The selection item needs another starting point, since from the selection's own point it
    // would move nothing. The reset is made on the model directly, past the menu.
    VFWithoutUndo(undo, [&] { canvas->resetRulerOrigin(); });
    chooseOrigin(ruler, QStringLiteral("Set to Top-Left of Current Selection"));
    EXPECT_EQ(canvas->rulerOrigin(), QPointF());
}

// The ruler's menu is read first and the canvas's menu is compared with it, so the test needs no
// list of units of its own.
TEST_F(CanvasWindowRulers, TheCanvasMenuOffersTheRulersUnitsSubmenu)
{
    const QString path = sandbox.path(QStringLiteral("Units.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    TavloWindowController *controller = openShown(path);
    ASSERT_TRUE(controller);
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    auto *view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(scroll && view);
    scroll->setRulersVisible(true);
    AppTestSupport::settleEvents();
    VTModel *canvas = controller->currentModel();
    ASSERT_TRUE(canvas);
    UndoManager *undo = document->undoManager();

    QMenu *rulerMenu = openRulerMenu(scroll->horizontalRuler());
    ASSERT_TRUE(rulerMenu);
    QAction *rulerUnits = itemStartingWith(rulerMenu, QStringLiteral("Ruler Units"));
    ASSERT_TRUE(rulerUnits && rulerUnits->menu());
    // The texts are copied into strings before the menu closes, so the comparison further down
    // does not depend on its actions still being there.
    const QString rulerTitle = rulerUnits->text();
    QStringList rulerChoices;
    for (QAction *action : rulerUnits->menu()->actions())
        rulerChoices << action->text();
    rulerMenu->close();

    // A right click on an empty spot of the canvas.
    const QPoint at(600, 500);
    // Qt's second button argument is the state after the event, so it holds the right button for
    // the press and no button for the release.
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton, Qt::NoButton, {});
    QApplication::sendEvent(view, &release);
    // The menu may come up some time after the release, so the test waits up to five seconds. The
    // null check comes first because there may be no open menu yet.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return view->openContextMenu() && view->openContextMenu()->isVisible(); }, 5000));
    QMenu *menu = view->openContextMenu();
    QAction *units = itemStartingWith(menu, QStringLiteral("Ruler Units"));
    ASSERT_TRUE(units && units->menu());
    EXPECT_EQ(units->text(), rulerTitle);
    QStringList choices;
    for (QAction *action : units->menu()->actions())
        choices << action->text();
    // Comparing the string lists compares the order too, so the same units in another order would
    // fail.
    EXPECT_EQ(choices, rulerChoices);

    const DistanceUnit before = canvas->displayScale()->displayUnits();
    // As in the ruler's test, the choice is made so that it differs from the present unit, this
    // time with millimeters.
    const DistanceUnit chosen = before == DistanceUnit::Millimeters ? DistanceUnit::Inches : DistanceUnit::Millimeters;
    undo->closeAutomaticGroup();
    ASSERT_NO_FATAL_FAILURE(chooseUnitsAndUndo(menu, *units->menu(), *canvas, *undo, before, chosen,
                                               [&](const QAction &action) {
                                                   return action.text() == DistanceUnits::menuName(chosen);
                                               }));
}
