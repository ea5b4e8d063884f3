// The editing commands as a person reaches them in a document window: the Edit and View
// menus, the commands the menus run through the router, and drops onto the canvas view.

#include "common/TestPictures.h"
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Editing/CanvasDropHandler.h>
#include <VantaTavlo/Editing/DropLanding.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Editing/PlaceImagePanel.h>
#include <VantaTavlo/Editing/ReferenceObjectNameAlert.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/TextEditor/CanvasTextEditing.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTTool.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Themes/StyleOverride.h>
#include <TavloShapes/Themes/ThemeStyle.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Styles/VTStyleMatrix.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

namespace Ids = EditingCommandIds;

namespace {

/// A drag that enters `view` at `at` and drops there at once.
void dropOnto(QWidget *view, const QMimeData &data, const QPointF &at)
{
    // Events sent with sendEvent are handled before it returns, so `data` and both events may live
    // on the stack. The enter event takes whole pixels and gets a rounded point, while the drop
    // keeps the fraction. Neither event's acceptance is reported; tests that need it build the
    // events themselves.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);
}

/// How many pixels of two pictures of one size differ.
int differingPixels(const QImage &a, const QImage &b)
{
    // Just the area the two pictures share is compared: a 10 by 10 picture against a 10 by 8 one
    // looks at 80 pixels and says nothing of the two extra rows. Each unequal pair adds one,
    // however small the difference in colour.
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

/// What the clipboard holds now, as a drag of another window would carry it.
void copyClipboardInto(QMimeData &data)
{
    // The clipboard owns the data it answers, and the next copy replaces it. Copying each format's
    // bytes into the caller's own object lets a test copy something else, or change the document,
    // and still drag what was copied first.
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    for (const QString &format : copied->formats())
        data.setData(format, copied->data(format));
}

// Each test gets its own fixture, and so a new document with one canvas and one shape, 80 by 50 at
// (60, 60), shown in a real window. Tests change the document through menu items, router commands,
// keys or sent drag events, then look at the canvas, the selection and the undo stack. Coordinates
// in the tests are canvas points; documentToView turns them into view positions for events.
class EditingWindowTest : public ::testing::Test
{
protected:
    EditingWindowTest() : windows(documents, router)
    {
        document = std::make_shared<VTTavloDocument>();
        // Building the canvas and its shape unrecorded leaves nothing of the setup to undo, so a
        // test's undo count covers its own steps alone.
        VFWithoutUndo(document->undoManager(), [&] {
            canvas = document->portfolio()->addModel();
            shape = ShapedGraphic::make(QRectF(60, 60, 80, 50));
            canvas->addGraphic(shape);
        });
        // The order matters: the document is registered, then shown, and just then is there a
        // controller for it whose view can be asked for.
        documents.addDocument(document);
        windows.showDocument(*document);
        controller = windows.controllersFor(document.get()).front();
        view = controller->tavloView();
        // Key events and commands are meant for the canvas view, so it takes the focus, and
        // pending window events run before the test body begins.
        view->setFocus();
        QCoreApplication::processEvents();
    }

    // Finds an item by its object name inside one top-level menu, whose title is compared without
    // its mnemonic mark, so "&Edit" matches "Edit". Answers null when the menu or the item isn't
    // there. It doesn't refresh the item: call validateAllActions first when its text, check mark
    // or enabled state matters.
    QAction *menuItem(const QString &menuTitle, const QString &identifier) const
    {
        for (QAction *top : controller->window()->menuBar()->actions()) {
            if (!top->menu() || top->menu()->title().remove(u'&') != menuTitle)
                continue;
            // The list is a queue: submenus found on the way are appended and searched later, so
            // nested items are reached without recursion, the shallower ones first.
            QList<QMenu *> menus {top->menu()};
            while (!menus.isEmpty()) {
                QMenu *menu = menus.takeFirst();
                for (QAction *action : menu->actions()) {
                    // An item that opens a submenu is queued for its contents and isn't itself
                    // compared with the identifier, so such an item can't be found by name here.
                    if (action->menu())
                        menus.append(action->menu());
                    else if (action->objectName() == identifier)
                        return action;
                }
            }
        }
        return nullptr;
    }

    // What a person does: the menu is opened (validation), then the item is chosen.
    bool choose(const QString &menuTitle, const QString &identifier)
    {
        // False means that the item is missing or that validation left it disabled. A test that
        // must tell the two apart fetches the item with menuItem and looks at isEnabled itself.
        // True says that the item was triggered, not that the command changed anything.
        QAction *action = menuItem(menuTitle, identifier);
        if (!action)
            return false;
        // Enabled states, texts and check marks are brought up to date by validation, so it has to
        // come before the enabled test. What the command itself changes shows in the menus after
        // another validation.
        router.validateAllActions();
        if (!action->isEnabled())
            return false;
        action->trigger();
        // Ends the undo group the command recorded into, so that the next command starts its own
        // and one undo takes back one command. A command that merely opens a sheet records its
        // change later, and the test must close the group again after the sheet's button is
        // clicked.
        document->undoManager()->closeAutomaticGroup();
        return true;
    }

    /// Groups `shape` with a second shape beside it, unrecorded; answers the group.
    std::shared_ptr<Group> groupWithASecondShape()
    {
        // The shapes span 60 to 140 and 200 to 280 across, so the group covers (60, 60) to (280,
        // 110) with a gap of 60 points in the middle. Tests aim drops into that gap to hit the
        // group without hitting a member.
        auto second = ShapedGraphic::make(QRectF(200, 60, 80, 50));
        std::shared_ptr<Group> group;
        VFWithoutUndo(document->undoManager(), [&] {
            canvas->addGraphic(second);
            view->selection()->clearAndSelectGraphics({shape, second});
            canvas->groupSelection(*view->selection());
            // Both shapes are now inside the group, which leaves it the canvas's one top-level
            // graphic and therefore the front one. A failed cast gives null, so callers assert the
            // result before using it.
            group = std::dynamic_pointer_cast<Group>(canvas->graphics().front());
        });
        return group;
    }

    /// The canvas as a save writes it.
    PlistDictionary snapshot() const
    {
        // A new export context is made for each call, so two snapshots are written independently
        // and can be compared by value. It covers this one canvas: changes to other canvases or to
        // the selection don't show in it.
        PropertyListExportContext context(document->portfolio());
        return ModelCoding::propertyListRepresentation(*canvas, context);
    }

    /// Undo gives `before` back, redo the state after the command; ends redone.
    void expectUndoAndRedo(const PlistDictionary &before)
    {
        // Call this right after a single command whose undo group is closed, with `before` taken
        // just ahead of that command. A command that recorded two steps fails the comparison after
        // undo, and one that changed nothing fails the first check. As the command ends redone, a
        // test that wants the old state back must undo once more.
        const PlistDictionary after = snapshot();
        EXPECT_NE(after, before);
        // A failed ASSERT leaves this helper and not the calling test, which then goes on with the
        // canvas in whatever state it has.
        ASSERT_TRUE(document->undoManager()->undo());
        EXPECT_EQ(snapshot(), before);
        ASSERT_TRUE(document->undoManager()->redo());
        EXPECT_EQ(snapshot(), after);
    }

    // Members are built in the order written and destroyed in reverse, so the sandbox is in place
    // before the document controller, router and windows exist and goes after them.
    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    // Built from `documents` and `router`, so it must stay declared after both.
    DocumentWindows windows;
    std::shared_ptr<VTAbstractDocument> document;
    // Plain pointer that keeps nothing alive: the canvas belongs to the document's portfolio.
    VTModel *canvas = nullptr;
    // Shared, so a test can still read the shape's bounds after a command has replaced it or moved
    // it elsewhere.
    std::shared_ptr<ShapedGraphic> shape;
    TavloWindowController *controller = nullptr;
    TavloView *view = nullptr;
};

// Paste and Duplicate each add one graphic, so the count goes from 1 to 2 to 3, and two undos
// bring it back to 1. That shows that the commands are separate undo steps and that Copy is not a
// step at all.
TEST_F(EditingWindowTest, CopyAndPasteFromTheEditMenu)
{
    EXPECT_FALSE(choose(QStringLiteral("Edit"), Ids::Copy)) << "nothing selected: Copy is disabled";
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Copy));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(PasteboardTypes::GraphicsPasteboardType));
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Paste));
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Duplicate));
    EXPECT_EQ(canvas->graphicCount(), 3);
    // The name belongs to the step undo would take back next, here the last of the two commands.
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Duplicate"));
    TestPictures::save(view->grab(), QStringLiteral("EditingWindowTest-pasted.png"));
    ASSERT_TRUE(document->undoManager()->undo());
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(canvas->graphicCount(), 1);

    // Selected anew so that Copy as SVG doesn't hang on what selection the two undos left behind.
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::CopyAsSVG));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
}

// Follows one guide from creation to removal and checks that the View menu keeps step: Show Guides
// is checked once a guide exists, and Clear Guides is disabled once none is left.
TEST_F(EditingWindowTest, GuidesFromTheViewMenu)
{
    QAction *show = menuItem(QStringLiteral("View"), Ids::ShowGuides);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(choose(QStringLiteral("View"), Ids::NewHorizontalGuide));
    ASSERT_EQ(canvas->horizontalGuides().size(), 1u);
    // choose validates before it triggers, so the check mark still shows the state from before the
    // new guide. A second validation is needed to read the state after it.
    router.validateAllActions();
    EXPECT_TRUE(show->isChecked());
    ASSERT_TRUE(choose(QStringLiteral("View"), Ids::ClearGuides));
    EXPECT_TRUE(canvas->allGuides().empty());
    EXPECT_FALSE(choose(QStringLiteral("View"), Ids::ClearGuides)) << "no guides: Clear Guides is disabled";
}

TEST_F(EditingWindowTest, APictureDroppedOnTheCanvasViewBecomesAGraphic)
{
    // In points a dropped picture's corner snaps to whole points, where this one lies already.
    ASSERT_TRUE(canvas->displayScale()->setDisplay(1, DistanceUnit::Points, 1, DistanceUnit::Points));
    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngOf(30, 20));
    // The picture is centred on the pointer: 30 by 20 around (300, 200) puts its corner at (300 -
    // 15, 200 - 10), the (285, 190) expected below. Each pixel becomes one point.
    const QPointF at = view->documentToView(QPointF(300, 200));
    // The two events are sent by hand here, and not through dropOnto, so that the acceptance of
    // each can be checked.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);
    // Sent events bypass choose, so the test itself has to close the undo group of the drop.
    document->undoManager()->closeAutomaticGroup();
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(canvas->graphicCount(), 2);
    const GraphicList selected = view->selection()->selectedGraphics();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->geometricBounds(), QRectF(285, 190, 30, 20));
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Dropped Image"));
    TestPictures::save(view->grab(), QStringLiteral("EditingWindowTest-dropped.png"));
}

// The name sheet offers the shape's name, refuses a blank one, and Create replaces the
// selection with an instance of a new master on the symbols canvas, as one undo step. Edit
// Symbol then shows the master in the window.
TEST_F(EditingWindowTest, CreateAndEditASymbolFromTheArrangeMenu)
{
    EXPECT_FALSE(choose(QStringLiteral("Arrange"), Ids::CreateReferenceObjects)) << "nothing selected";
    view->selection()->clearAndSelectGraphic(shape);
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::CreateReferenceObjects));
    // The command returns with the sheet still open, so the test can find it among the window's
    // children and work it like a person would.
    auto *alert = controller->window()->findChild<ReferenceObjectNameAlert *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->nameField()->text(), QStringLiteral("Rectangle"));
    EXPECT_TRUE(alert->createButton()->isEnabled());
    alert->nameField()->clear();
    QTest::keyClicks(alert->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(alert->createButton()->isEnabled()) << "white space is no name";
    // Keys are added to the three blanks already typed, so the field holds "   Badge ". The
    // master's name is later expected to be "Badge", which checks trimming at both ends.
    QTest::keyClicks(alert->nameField(), QStringLiteral("Badge "));
    EXPECT_TRUE(alert->createButton()->isEnabled());
    TestPictures::save(alert->grab(), QStringLiteral("EditingWindowTest-symbolName.png"));
    QTest::mouseClick(alert->createButton(), Qt::LeftButton);
    // The symbol is made by the click, after choose has already closed its group, so the group
    // must be closed here for the creation to be a step of its own.
    document->undoManager()->closeAutomaticGroup();

    ASSERT_EQ(canvas->graphicCount(), 1);
    const GraphicPtr instance = canvas->graphics().front();
    ASSERT_TRUE(instance->isReferenceInstance());
    const GraphicPtr master = instance->referenceGraphic();
    VTModel *symbols = document->portfolio()->referenceGraphicsModel().get();
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(master->model(), symbols);
    EXPECT_EQ(master->graphicName(), QStringLiteral("Badge")) << "the name loses its surrounding blanks";
    // The fixture's shared pointer keeps the original shape readable whatever became of it on the
    // canvas, so its bounds can serve as the expected place of the instance.
    EXPECT_EQ(instance->geometricBounds(), shape->geometricBounds());
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList {instance});
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Create Symbol"));
    // The snapshot covers the drawing canvas, so this proves the replacement there; the symbols
    // canvas isn't compared.
    expectUndoAndRedo(before);

    // The instance's own fill goes to the master, and the instance follows it again.
    const GraphicPtr redone = canvas->graphics().front();
    // Giving the instance a fill of its own makes it differ from its master, which is what Copy
    // Instance Style to Reference needs to work on.
    redone->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.3)));
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(redone->hasStyleOverrides());
    view->selection()->clearAndSelectGraphic(redone);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::CopyInstanceStyleToReference));
    // The three checks belong together: the master now has gray 0.3, the instance has no override
    // left, and yet it still shows gray 0.3, which it must therefore take from the master.
    EXPECT_EQ(redone->referenceGraphic()->fillStyle()->color(), VTColor::gray(0.3));
    EXPECT_FALSE(redone->hasStyleOverrides());
    EXPECT_EQ(redone->fillStyle()->color(), VTColor::gray(0.3));

    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::EditReferenceOfSelection));
    EXPECT_EQ(controller->viewModel()->currentModel(), symbols);
    // This test made one symbol, so the front graphic of the symbols canvas is the master that
    // should be focused.
    EXPECT_EQ(controller->viewModel()->focusedGraphics(), GraphicList {symbols->graphics().front()});
    TestPictures::save(view->grab(), QStringLiteral("EditingWindowTest-editSymbol.png"));
}

// While a symbol made of a group is edited, graphics dragged in are offered and go into it.
TEST_F(EditingWindowTest, DropsWhileASymbolIsEditedGoIntoItsGroup)
{
    const std::shared_ptr<Group> group = groupWithASecondShape();
    ASSERT_TRUE(group);
    view->selection()->clearAndSelectGraphic(shape);
    // The shape is copied before the symbol is created, and the copy is moved into the test's own
    // drag data, so the drag stays the same whatever the later commands do.
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Copy));
    QMimeData dragged;
    copyClipboardInto(dragged);
    view->selection()->clearAndSelectGraphic(group);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::CreateReferenceObjects));
    auto *alert = controller->window()->findChild<ReferenceObjectNameAlert *>();
    ASSERT_NE(alert, nullptr);
    // Create is clicked with the name the sheet offers, since the name plays no part in this test.
    QTest::mouseClick(alert->createButton(), Qt::LeftButton);
    document->undoManager()->closeAutomaticGroup();
    // Creating the symbol put an instance in place of the group, so it is the canvas's front
    // graphic now and must be the selection for Edit Symbol.
    view->selection()->clearAndSelectGraphic(canvas->graphics().front());
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::EditReferenceOfSelection));
    VTModel *symbols = document->portfolio()->referenceGraphicsModel().get();
    ASSERT_EQ(controller->viewModel()->currentModel(), symbols);
    auto master = std::dynamic_pointer_cast<Group>(controller->viewModel()->focusedGraphics().front());
    ASSERT_TRUE(master);

    const size_t members = master->graphics().size();
    // The view shows the symbols canvas by now, so the point has to be converted after the switch.
    // The centre of the group lies in the gap between its two members, so the drop meets the group
    // and not a shape inside it.
    const QPointF at = view->documentToView(master->geometricBounds().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "one unlocked group is focused";
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);
    document->undoManager()->closeAutomaticGroup();
    EXPECT_EQ(master->graphics().size(), members + 1);
    // The count of top-level graphics on the symbols canvas staying at 1 rules out a copy laid
    // next to the symbol in addition to, or instead of, one inside it.
    EXPECT_EQ(symbols->graphics().size(), 1u) << "nothing beside the symbol";
}

// Group as Subgraph, Collapse and Expand, Make Table and Delete Layer as a person reaches
// them: each is one undo step that restores the canvas exactly.
TEST_F(EditingWindowTest, StructureCommandsFromTheArrangeMenu)
{
    auto second = ShapedGraphic::make(QRectF(200, 60, 80, 50));
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(second); });
    view->selection()->clearAndSelectGraphics({shape, second});
    router.validateAllActions();
    EXPECT_FALSE(menuItem(QStringLiteral("Arrange"), Ids::ExpandSubgraph)->isEnabled()) << "no subgraph selected";

    PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::GroupAsSubgraph));
    ASSERT_EQ(canvas->graphicCount(), 1);
    auto subgraph = std::dynamic_pointer_cast<Subgraph>(canvas->graphics().front());
    ASSERT_TRUE(subgraph);
    EXPECT_FALSE(subgraph->isCollapsed());
    CanvasTextEditing *editing = VTModeController::forView(view)->textEditing();
    EXPECT_EQ(editing->editingGraphic(), subgraph->backgroundGraphic().get()) << "the new subgraph's name is typed at once";
    // Grouping has opened the new subgraph's name for typing. Editing must end, and its undo group
    // be closed, before the next command, or the count of undo steps below would no longer be
    // certain.
    editing->endEditing();
    document->undoManager()->closeAutomaticGroup();
    // The commands act on the selection, so the subgraph itself is selected again after its label
    // was being edited.
    view->selection()->clearAndSelectGraphic(subgraph);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::CollapseSubgraph));
    EXPECT_TRUE(subgraph->isCollapsed());
    EXPECT_FALSE(choose(QStringLiteral("Arrange"), Ids::CollapseSubgraph)) << "already collapsed";
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::ExpandSubgraph));
    EXPECT_FALSE(subgraph->isCollapsed());
    // Three steps were recorded: grouping, collapsing and expanding. The refused second Collapse
    // in between triggered nothing and adds none.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(snapshot(), before);

    view->selection()->clearAndSelectGraphics({shape, second});
    // The canvas is back to `before`, so the same snapshot serves as the starting state for the
    // table as well.
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::MakeTable));
    EXPECT_EQ(canvas->graphicCount(), 1);
    expectUndoAndRedo(before);
    // expectUndoAndRedo ended with the table in place; this takes it away, so that the layer part
    // starts from the two plain shapes.
    ASSERT_TRUE(document->undoManager()->undo());

    EXPECT_FALSE(choose(QStringLiteral("Arrange"), Ids::DeleteActiveLayer)) << "a canvas keeps its last layer";
    VTLayer *added = nullptr;
    VFWithoutUndo(document->undoManager(), [&] {
        // The second layer is added unrecorded, given a graphic and made active, because Delete
        // Layer works on the active layer. With a second layer present the command is no longer
        // refused.
        added = canvas->addLayerAtIndex(0);
        canvas->addGraphic(ShapedGraphic::make(QRectF(0, 0, 10, 10)), added);
        canvas->setActiveLayer(added);
    });
    // A new baseline is needed because the extra layer and its graphic weren't there when the
    // first snapshot was taken.
    before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::DeleteActiveLayer));
    EXPECT_EQ(canvas->layers().size(), 1u);
    // The layer took its 10 by 10 shape with it, which leaves `shape` and `second`.
    EXPECT_EQ(canvas->graphicCount(), 2) << "the other layer's graphics stay";
    expectUndoAndRedo(before);
}

// The line runs down to (60, 260) and up again. Remove Points drops that middle point and keeps
// both ends, so the line becomes a straight one from (10, 200) to (120, 200). The item is disabled
// for a shape, and for a line that has just its two ends.
TEST_F(EditingWindowTest, RemovePointsFromTheArrangeMenuStraightensTheSelectedLine)
{
    const auto line = LineGraphic::make({QPointF(10, 200), QPointF(60, 260), QPointF(120, 200)});
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(line); });
    view->selection()->clearAndSelectGraphic(shape);
    router.validateAllActions();
    EXPECT_FALSE(menuItem(QStringLiteral("Arrange"), Ids::RemovePoints)->isEnabled()) << "not a line";

    view->selection()->clearAndSelectGraphic(line);
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::RemovePoints));
    EXPECT_EQ(line->points(), (std::vector<QPointF> {QPointF(10, 200), QPointF(120, 200)}));
    expectUndoAndRedo(before);
    router.validateAllActions();
    EXPECT_FALSE(menuItem(QStringLiteral("Arrange"), Ids::RemovePoints)->isEnabled()) << "nothing left to remove";
}

// A variant of the canvas's theme from the Theme menu: only the theme's variants are offered,
// the base style takes the graphic back, and Stop Following Theme detaches it.
TEST_F(EditingWindowTest, ThemeVariantsFromTheArrangeMenu)
{
    auto theme = std::make_shared<VTModel>();
    VFWithoutUndo(document->undoManager(), [&] {
        // The theme is a model of its own holding one graphic for the base shape style and one for
        // each of two variants. They lie 40 points apart so that they don't overlap.
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40, 40, 20)), ThemeStyle::variant(0));
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 80, 40, 20)), ThemeStyle::variant(1));
        canvas->setThemeScope(1);
        canvas->setTheme(theme);
    });
    // Setting the theme on the canvas has already tied the existing shape to the theme's base
    // graphic, without any call on the shape itself.
    ASSERT_EQ(shape->referenceGraphic(), theme->solidGraphic());
    view->selection()->clearAndSelectGraphic(shape);
    router.validateAllActions();
    // Variants count from 0, and the identifier ends with that index. Two variants give "0" and
    // "1", so "1" is the last one offered and "2" must be hidden.
    EXPECT_TRUE(menuItem(QStringLiteral("Arrange"), Ids::ChangeThemeVariant + QStringLiteral("1"))->isVisible());
    EXPECT_FALSE(menuItem(QStringLiteral("Arrange"), Ids::ChangeThemeVariant + QStringLiteral("2"))->isVisible())
        << "the theme has two variants";

    const PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::ChangeThemeVariant + QStringLiteral("1")));
    EXPECT_EQ(shape->themeVariantIndex(), 1);
    EXPECT_EQ(shape->referenceGraphic(), theme->variants().at(1));
    // Pending events run first, so that anything queued by the change of variant is done before
    // the menus are validated and their check marks read.
    QCoreApplication::processEvents();
    router.validateAllActions();
    EXPECT_TRUE(menuItem(QStringLiteral("Arrange"), Ids::ChangeThemeVariant + QStringLiteral("1"))->isChecked())
        << "the item of the selection's variant is checked";
    EXPECT_FALSE(menuItem(QStringLiteral("Arrange"), Ids::ResetThemeVariantToBase)->isChecked());
    expectUndoAndRedo(before);

    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::ResetThemeVariantToBase));
    EXPECT_EQ(shape->referenceGraphic(), theme->solidGraphic());
    // The three commands lead from the variant to the base style and then out of the theme. After
    // the last, the shape has no reference graphic, so a second Stop Following Theme finds nothing
    // to do and is disabled.
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::ClearTheme));
    EXPECT_FALSE(shape->followTheme());
    EXPECT_FALSE(shape->referenceGraphic());
    EXPECT_FALSE(choose(QStringLiteral("Arrange"), Ids::ClearTheme)) << "it follows no theme any more";

    // Clear Theme Overrides is enabled as the styles palette offers it: when any selected
    // graphic that follows the theme has overrides, whichever comes first.
    auto following = ShapedGraphic::make(QRectF(100, 0, 40, 20));
    VFWithoutUndo(document->undoManager(), [&] {
        canvas->addGraphic(following);
        following->setFollowTheme(true);
        theme->applyToGraphic(*following);
        for (const GraphicPtr &g : GraphicList {shape, following})
            g->setStyleOverrides(StyleOverrides::bit(StyleOverride::Fill));
    });
    const auto themes = controller->viewModel()->graphicThemeViewModel.get();
    ASSERT_TRUE(themes);
    int disabled = 0;
    // Both orders are tried, since a check that looked at just the first selected graphic would
    // pass for one order and fail for the other.
    for (const GraphicList &order : {GraphicList {shape, following}, GraphicList {following, shape}}) {
        view->selection()->clearAndSelectGraphics(order);
        // The palette's view model is refreshed for the new selection before it is compared with
        // the menu item; otherwise its answer could still be about the previous order.
        themes->updatePalette();
        router.validateAllActions();
        const bool enabled = menuItem(QStringLiteral("Arrange"), Ids::ClearThemeOverrides)->isEnabled();
        EXPECT_EQ(enabled, themes->canvasSelectionHasThemeStyleOverrides());
        // Counting the disabled cases guards against the menu and the palette agreeing on the
        // wrong answer: each order could match above and still be disabled.
        disabled += enabled ? 0 : 1;
    }
    EXPECT_EQ(disabled, 0) << "the graphic that ignores the theme does not decide when it comes first";
}

// Rich text keeps its bold run with Paste with Original Style; a plain Paste takes only the
// characters.
TEST_F(EditingWindowTest, PasteWithOriginalStyleKeepsRichText)
{
    for (bool original : {true, false}) {
        SCOPED_TRACE(original ? "with original style" : "plain paste");
        // Made with new and not deleted here because the clipboard takes ownership in setMimeData.
        auto *data = new QMimeData;
        data->setHtml(QStringLiteral("<p><b>Bold</b> words</p>"));
        QGuiApplication::clipboard()->setMimeData(data);
        ASSERT_TRUE(choose(QStringLiteral("Edit"), original ? Ids::PasteWithOriginalStyle : Ids::Paste));
        const GraphicList selected = view->selection()->selectedGraphics();
        ASSERT_EQ(selected.size(), 1u);
        auto *text = dynamic_cast<ShapedGraphic *>(selected.front().get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textContents().plainText(), QStringLiteral("Bold words"));
        // In "Bold words" character 0 is the B of the bold run and character 6 the o of "words".
        // The first is bold just in the round with original style; the second is plain in both, so
        // the bold must not spread over the whole text.
        EXPECT_EQ(text->textContents().characterAttributesAt(0).isBold(), original);
        EXPECT_FALSE(text->textContents().characterAttributesAt(6).isBold());
    }
}

} // namespace

namespace {

// Presenting clears the selection and shows the arrow-key hint; a zoom while presenting
// shows the zoom instead, and leaving hides the tip.
TEST_F(EditingWindowTest, PresentingShowsTheArrowKeyHintAndTheZoom)
{
    // Presentation mode and its tip belong to the controller of the canvas view, so the test needs
    // the view as a GraphicView to get there.
    auto *canvasView = qobject_cast<GraphicView *>(view);
    ASSERT_NE(canvasView, nullptr);
    GraphicViewController *area = canvasView->viewController();
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(router.perform(WindowCommandIds::ShowPresentation));
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->presentationMode());
    EXPECT_TRUE(view->selection()->selectedGraphics().empty());
    ASSERT_NE(area->presentationToolTip(), nullptr);
    // The escapes are the arrows up, down, left and right: the vertical pair moves between
    // canvases, the horizontal pair between artboards.
    EXPECT_EQ(area->presentationToolTip()->text(), QStringLiteral("\u2191 \u2193 Canvases, \u2190 \u2192 Artboards"));
    TestPictures::save(controller->window()->grab(), QStringLiteral("EditingWindowTest-presenting.png"));

    canvasView->applyZoom(1.5);
    // The tip is asked for again after the zoom and not kept in a variable, so the test doesn't
    // depend on one label being reused for both texts.
    ASSERT_NE(area->presentationToolTip(), nullptr);
    EXPECT_EQ(area->presentationToolTip()->text(), QStringLiteral("150%"));

    QTest::keyClick(view, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(area->presentationMode());
    EXPECT_EQ(area->presentationToolTip(), nullptr);
}

} // namespace

namespace {

// A picture dropped while a group is open goes into that group; undo takes it out again.
TEST_F(EditingWindowTest, ADropWhileAGroupIsOpenGoesIntoTheGroup)
{
    const std::shared_ptr<Group> group = groupWithASecondShape();
    ASSERT_TRUE(group);
    auto *canvasView = qobject_cast<GraphicView *>(view);
    // Opens the groups that enclose the shape, which is one here, so that group becomes the
    // innermost open one and the place where new graphics go.
    canvasView->resetOpenGroups(shape.get());
    ASSERT_EQ(canvasView->innermostOpenGroup(), group.get());
    const PlistDictionary before = snapshot();

    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngOf(30, 20));
    // (150, 100) is inside the group's bounds but in the gap between its members, which lies from
    // 140 to 200 across. The picture therefore meets the open group and not a shape in it.
    dropOnto(view, data, view->documentToView(QPointF(150, 100)));
    document->undoManager()->closeAutomaticGroup();
    ASSERT_EQ(group->graphics().size(), 3u);
    EXPECT_EQ(canvas->graphicCount(), 1) << "nothing new at the top level";
    const GraphicList selected = view->selection()->selectedGraphics();
    ASSERT_EQ(selected.size(), 1u);
    // The selection must hold the new picture even though it sits inside a group and not at the
    // top level.
    EXPECT_EQ(selected.front()->group(), group.get());
    expectUndoAndRedo(before);
}

// A dragged style lands on the graphic under the drop, as one "Set Style" step; an
// unreadable one changes nothing and says so.
TEST_F(EditingWindowTest, AStyleDroppedOnAGraphicStylesIt)
{
    // The donor isn't put on the canvas; it just supplies a style dictionary. Its gray of 0.4 is
    // what tells the dropped style from the shape's own.
    auto donor = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    donor->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.4)));
    PlistDictionary style;
    donor->addStyle(0xFFFFFF, style);
    const PlistDictionary before = snapshot();

    QMimeData data;
    // The style travels as a binary property list under its own pasteboard type. The second drop
    // uses the same type with bytes that don't parse, so it gets as far as the reading and fails
    // there.
    data.setData(VTStyleMatrix::GraphicStyleType, PlistIO::write(Plist(style), PlistIO::Format::Binary));
    // The point lies inside the shape, which covers 60 to 140 across and 60 to 110 down.
    dropOnto(view, data, view->documentToView(QPointF(100, 80)));
    document->undoManager()->closeAutomaticGroup();
    EXPECT_EQ(shape->fillStyle()->color(), VTColor::gray(0.4));
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Set Style"));
    expectUndoAndRedo(before);

    QMimeData garbled;
    garbled.setData(VTStyleMatrix::GraphicStyleType, QByteArray("not a property list"));
    // Taken after the redo, so the garbled drop is compared with the styled canvas and not with
    // the first state.
    const PlistDictionary styled = snapshot();
    dropOnto(view, garbled, view->documentToView(QPointF(100, 80)));
    EXPECT_EQ(snapshot(), styled);
    EXPECT_NE(controller->window()->findChild<QMessageBox *>(QStringLiteral("editingMessage")), nullptr);
}

} // namespace

namespace {

// Return edits the selected graphic's text; Tab and Shift-Tab walk the canvas's texts,
// wrapping round.
TEST_F(EditingWindowTest, ReturnAndTabMoveTextEditingThroughTheCanvas)
{
    auto second = ShapedGraphic::make(QRectF(200, 60, 80, 50));
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(second); });
    CanvasTextEditing *editing = VTModeController::forView(view)->textEditing();
    ASSERT_NE(editing, nullptr);
    // The order of this list is the order Tab walks, so its first and last entries are the
    // expected results below.
    const GraphicList texts = qobject_cast<GraphicView *>(view)->editableTexts();
    ASSERT_EQ(texts.size(), 2u);

    view->selection()->clearAndSelectGraphic(shape);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(editing->editingGraphic(), shape.get());
    // Editing ends before each key is sent, so Tab and Shift-Tab start from the canvas with
    // nothing being typed. From there Tab takes the first text and Shift-Tab the last.
    editing->endEditing();

    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(editing->editingGraphic(), texts.front().get()) << "nothing edited: the first text";
    editing->endEditing();
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_EQ(editing->editingGraphic(), texts.back().get()) << "backwards: the last text";
}

// Typing in a cell of a selected table, a copy of the table beside it goes on in the copy's
// cell at the same place; a copy made while nothing is typed starts in its first cell.
TEST_F(EditingWindowTest, ACopyBesideATableTypesInTheCellAtTheSamePlace)
{
    GraphicList cells;
    // The cells are laid out row by row: i % 2 gives the column and i / 2 the row. Cell 3, for
    // example, lies at (300 + 40, 60 + 30), so cells[1] is row 0, column 1.
    for (int i = 0; i < 4; ++i)
        cells.push_back(ShapedGraphic::make(QRectF(300 + 40 * (i % 2), 60 + 30 * (i / 2), 40, 30)));
    const auto table = TableGroup::tableWithGraphics(cells, 2, 2);
    ASSERT_NE(table, nullptr);
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(table); });
    CanvasTextEditing *editing = VTModeController::forView(view)->textEditing();
    auto *canvasView = qobject_cast<GraphicView *>(view);
    router.validateAllActions();
    // Runs the command on the current selection and answers the new table, or null when the
    // command is refused or something other than a single table ends up selected. The plain
    // pointer outlives the local list because the canvas holds the table.
    const auto copyBelow = [&]() -> const TableGroup * {
        if (!router.perform(Ids::AddGraphicInDirection, 3u))
            return nullptr;
        const GraphicList copies = view->selection()->selectedGraphics();
        return copies.size() == 1 ? dynamic_cast<const TableGroup *>(copies.front().get()) : nullptr;
    };

    // Return types in the selected table's first cell.
    view->selection()->clearAndSelectGraphic(table);
    QTest::keyClick(view, Qt::Key_Return);
    // The table keeps the very shapes it was made from, so its first cell can be compared with
    // cells[0] directly.
    ASSERT_EQ(editing->editingGraphic(), cells[0].get());
    const TableGroup *copy = copyBelow();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(editing->editingGraphic(), copy->graphicAtRow(0, 0).get()) << "the copy takes the typing";

    // Typing in the second cell (as Tab moves it there), the copy's second cell takes it.
    editing->endEditing();
    // The last command left its copy selected. The original table is selected again, so that
    // cells[1] belongs to the table being copied.
    view->selection()->clearAndSelectGraphic(table);
    ASSERT_TRUE(canvasView->editText(cells[1]));
    copy = copyBelow();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(editing->editingGraphic(), copy->graphicAtRow(0, 1).get()) << "the same cell of the copy";

    editing->endEditing();
    // This copies the copy, which is still selected, and no text is being edited, so there is no
    // place to carry over and typing starts at row 0, column 0.
    copy = copyBelow();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(editing->editingGraphic(), copy->graphicAtRow(0, 0).get()) << "not typing: the first cell";
}

} // namespace

namespace {

// Graphics dragged over the canvas show where they would land, and land exactly there.
TEST_F(EditingWindowTest, DraggedGraphicsShowTheirLandingOutline)
{
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Copy));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QMimeData data;
    for (const QString &format : copied->formats())
        data.setData(format, copied->data(format));
    auto *canvasView = qobject_cast<GraphicView *>(view);
    const QPointF at = view->documentToView(QPointF(300, 250));

    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    // Read while the drag is still over the view, since a leave or a drop clears it.
    const QRectF outline = canvasView->dropTargetRect();
    ASSERT_FALSE(outline.isNull());
    EXPECT_EQ(outline.size(), DropLanding::outlineBounds({shape}).size()) << "the drawn extent, stroke included";
    EXPECT_LE(std::abs(outline.center().x() - 300), 5.0) << "centred on the pointer, up to the grid";
    TestPictures::save(canvasView->grab(), QStringLiteral("EditingWindowTest-landing.png"));
    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);
    EXPECT_TRUE(canvasView->dropTargetRect().isNull()) << "gone when the drag leaves";

    // A second drag enters at the same point, so it should show the same outline as the first.
    // That is why the outline saved earlier can be compared with where the graphics land.
    dropOnto(view, data, at);
    document->undoManager()->closeAutomaticGroup();
    EXPECT_TRUE(canvasView->dropTargetRect().isNull());
    const GraphicList selected = view->selection()->selectedGraphics();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(DropLanding::outlineBounds(selected), outline);
}

} // namespace

namespace {

// The graphic a line leads to (`towards`) or comes from.
GraphicPtr lineEnd(const GraphicPtr &line, bool head)
{
    // A graphic that isn't a LineGraphic has no ends and gives null, so callers may pass whatever
    // a connection list holds.
    auto *l = dynamic_cast<LineGraphic *>(line.get());
    return l ? (head ? l->headGraphic() : l->tailGraphic()) : nullptr;
}

// A child is joined from its parent, a sibling from each parent of the graphic, a parent to
// the graphic; each addition is one undo step and leaves the new shape selected.
TEST_F(EditingWindowTest, TreeCommandsGrowAConnectedTree)
{
    view->selection()->clearAndSelectGraphic(shape);
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::AddChild));
    const GraphicList afterChild = view->selection()->selectedGraphics();
    ASSERT_EQ(afterChild.size(), 1u);
    const GraphicPtr child = afterChild.front();
    EXPECT_FALSE(child->geometricBounds().intersects(shape->geometricBounds())) << "beside its parent";
    // Direction counts: the line's tail must be at `from` and its head at `to`. A line drawn the
    // other way round doesn't join them, so this tells a parent from a child.
    auto joins = [](const GraphicPtr &from, const GraphicPtr &to) {
        for (const GraphicPtr &line : to->connectedLinelikeGraphics())
            if (lineEnd(line, false) == from && lineEnd(line, true) == to)
                return true;
        return false;
    };
    EXPECT_TRUE(joins(shape, child));
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Add Child"));
    expectUndoAndRedo(before);
    ASSERT_TRUE(joins(shape, child)) << "the glue comes back with redo";
    // Add Sibling works on the selection, so the child must be selected again after undo and redo
    // before the next command runs.
    ASSERT_EQ(view->selection()->selectedGraphics(), GraphicList {child});

    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::AddSibling));
    const GraphicPtr sibling = view->selection()->selectedGraphics().front();
    EXPECT_NE(sibling, child);
    EXPECT_TRUE(joins(shape, sibling)) << "joined from the child's parent";

    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::AddParent));
    const GraphicPtr parent = view->selection()->selectedGraphics().front();
    EXPECT_TRUE(joins(parent, shape));
    // The shapes are the original, its child, the sibling and the parent. The lines go from the
    // shape to the child, from the shape to the sibling and from the parent to the shape.
    EXPECT_EQ(canvas->graphicCount(), 7) << "four shapes and three lines";
}

} // namespace

namespace {

// Redo of a shape added beside the selection selects the copy again, not the original.
TEST_F(EditingWindowTest, RedoOfAnAddedShapeSelectsTheCopy)
{
    view->selection()->clearAndSelectGraphic(shape);
    router.validateAllActions();
    ASSERT_TRUE(router.perform(Ids::AddGraphicInDirection, 2u));
    document->undoManager()->closeAutomaticGroup();
    const GraphicList copies = view->selection()->selectedGraphics();
    ASSERT_EQ(copies.size(), 1u);
    // Makes sure that the selection really moved to a new graphic; if it were still the original,
    // the comparison after redo would prove nothing.
    ASSERT_NE(copies.front(), shape);
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList {shape});
    ASSERT_TRUE(document->undoManager()->redo());
    EXPECT_EQ(view->selection()->selectedGraphics(), copies);
}

} // namespace

namespace {

// While the current tool inspects styles, the selection button names the tool.
TEST_F(EditingWindowTest, TheSelectionButtonNamesAnInspectingTool)
{
    GraphicViewController *area = qobject_cast<GraphicView *>(view)->viewController();
    VTModeController *modes = VTModeController::forView(view);
    view->selection()->clearAndSelectGraphic(shape);
    // One graphic is selected out of the one that the canvas holds.
    EXPECT_EQ(area->selectionButton()->text(), QStringLiteral("1 of 1 object selected"));
    VTTool *inspecting = nullptr;
    // The loop runs to the end, so the last inspectable tool of the list is used. Which one it is
    // doesn't matter, as the expected text is made from the tool's own label.
    for (VTTool *tool : modes->tools())
        if (tool->isInspectable())
            inspecting = tool;
    ASSERT_NE(inspecting, nullptr);
    modes->switchToTool(inspecting, true);
    ASSERT_TRUE(inspecting->isInspecting());
    EXPECT_EQ(area->selectionButton()->text(), inspecting->localizedLabel() + QStringLiteral(" tool"));
    modes->switchToTool(modes->tools().front(), true);
    EXPECT_EQ(area->selectionButton()->text(), QStringLiteral("Canvas selected")) << "that tool let go of the selection";
}

} // namespace

// One menu item both starts and ends masking. Its text tells which it will do next, so it reads
// "End Masking" while the shape's picture is being cropped and "Mask Image" otherwise.
TEST_F(EditingWindowTest, MaskImageFromTheArrangeMenuCropsThePicture)
{
    Error error;
    const auto image = ImageReference::imageWithData(pngOf(40, 20), QStringLiteral("png"), &error);
    // The picture fill is set unrecorded and gives the shape something to crop; a plain shape has
    // no picture to mask.
    VFWithoutUndo(document->undoManager(), [&] { shape->setImageFill(ImageFill(image)); });
    auto *canvasView = qobject_cast<GraphicView *>(view);
    ASSERT_TRUE(canvasView);
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::EditCropping));
    EXPECT_EQ(canvasView->cropEditingGraphic(), shape);
    router.validateAllActions();
    EXPECT_EQ(menuItem(QStringLiteral("Arrange"), Ids::EditCropping)->text(), QStringLiteral("End Masking"));
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::EditCropping));
    EXPECT_FALSE(canvasView->isCropping());
    router.validateAllActions();
    EXPECT_EQ(menuItem(QStringLiteral("Arrange"), Ids::EditCropping)->text(), QStringLiteral("Mask Image"));
}

// Both commands move the selected graphic away from where it was, one to a new layer of this
// canvas and one to a new canvas. The number of canvases is checked separately, because the
// snapshot covers just this one.
TEST_F(EditingWindowTest, NewLayerAndCanvasFromTheSelectionUndoExactly)
{
    auto second = ShapedGraphic::make(QRectF(200, 60, 80, 50));
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(second); });
    EXPECT_FALSE(choose(QStringLiteral("Arrange"), Ids::NewLayerFromSelection)) << "nothing selected";

    view->selection()->clearAndSelectGraphic(shape);
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::NewLayerFromSelection));
    ASSERT_EQ(canvas->layers().size(), 2u);
    EXPECT_EQ(shape->layer(), canvas->activeLayer()) << "the graphic moved onto the new layer";
    EXPECT_NE(second->layer(), shape->layer());
    expectUndoAndRedo(before);
    // Back to one layer, so that the second command starts from the same state and `before` is
    // still the right snapshot to compare with at the end.
    ASSERT_TRUE(document->undoManager()->undo());

    const auto canvases = document->portfolio()->models().size();
    view->selection()->clearAndSelectGraphic(second);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::NewCanvasFromSelection));
    EXPECT_EQ(document->portfolio()->models().size(), canvases + 1);
    EXPECT_EQ(canvas->graphicCount(), 1) << "the graphic left this canvas";
    // A single undo must both remove the new canvas and bring the graphic back, which the next two
    // checks confirm.
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(document->portfolio()->models().size(), canvases);
    EXPECT_EQ(snapshot(), before);
}

namespace {


QRectF unitedGeometricBounds(const GraphicList &graphics)
{
    QRectF bounds;
    // The first graphic's bounds start the union, so the empty rectangle's origin at (0, 0) can't
    // stretch the result. An empty list gives a null rectangle. These are geometric bounds; the
    // landing outline is measured by DropLanding::outlineBounds instead.
    for (const GraphicPtr &graphic : graphics)
        bounds = bounds.isNull() ? graphic->geometricBounds() : bounds.united(graphic->geometricBounds());
    return bounds;
}

// The landing outline carries the graphics' picture; one graphic lands with its centre on a
// grid point, several with their common corner; Shift keeps the selection's row (or, on a tie,
// its column); a single graphic is caught by a smart guide, shown while the drag lasts.
TEST_F(EditingWindowTest, DraggedGraphicsLandOnTheGridTheSelectionsLineAndSmartGuides)
{
    auto second = ShapedGraphic::make(QRectF(300, 200, 30, 30));
    VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphic(second); });
    auto *canvasView = qobject_cast<GraphicView *>(view);
    // Drags `data` to a canvas point with the given keys held, drops it, and answers the dropped
    // graphics, which the drop has selected. The outline is read between enter and drop, because
    // dropping clears it, and must match where the graphics end up.
    auto dropAt = [&](const QMimeData &data, const QPointF &canvasPoint, Qt::KeyboardModifiers keys) {
        const QPointF at = view->documentToView(canvasPoint);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(view, &enter);
        const QRectF outline = canvasView->dropTargetRect();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(view, &drop);
        document->undoManager()->closeAutomaticGroup();
        EXPECT_TRUE(canvasView->dropTargetRect().isNull());
        const GraphicList dropped = view->selection()->selectedGraphics();
        EXPECT_EQ(DropLanding::outlineBounds(dropped), outline) << "landed on the outline shown";
        return dropped;
    };

    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Copy));
    // Each selection is copied into drag data of its own, as the second Copy replaces what the
    // clipboard held. `one` carries the single shape and `two` the pair.
    QMimeData one;
    copyClipboardInto(one);
    view->selection()->clearAndSelectGraphics({shape, second});
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Copy));
    QMimeData two;
    copyClipboardInto(two);

    // The picture of the dragged graphics shows inside the outline, at the view's scale.
    const QPointF far = view->documentToView(QPointF(420, 420));
    QDragEnterEvent enter(far.toPoint(), Qt::CopyAction, &one, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    ASSERT_FALSE(canvasView->dropTargetImage().isNull());
    // The outline is in canvas points and the picture in pixels, so the width is multiplied by the
    // view's scale. Two pixels of slack allow for rounding.
    EXPECT_NEAR(canvasView->dropTargetImage().width(), canvasView->dropTargetRect().width() * view->pixelsPerPoint(), 2.0);
    TestPictures::save(canvasView->grab(), QStringLiteral("EditingWindowTest-landing-preview.png"));
    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);
    EXPECT_TRUE(canvasView->dropTargetImage().isNull());

    // With smart guides off, nothing but the grid can move the landing place in the next two
    // drops.
    document->portfolio()->setSmartGuidesEnabled(false);
    VFWithoutUndo(document->undoManager(), [&] {
        auto grid = canvas->gridInfo() ? canvas->gridInfo() : GridInfo::make();
        grid->setSnapsToGrid(true);
        canvas->setGridInfo(grid);
    });
    const GraphicList single = dropAt(one, QPointF(403, 411), {});
    ASSERT_EQ(single.size(), 1u);
    const QPointF centre = single.front()->geometricBounds().center();
    // gridPoint answers the grid point for a position, so a position that comes back unchanged
    // lies on the grid already.
    EXPECT_EQ(canvas->gridPoint(centre), centre) << "one graphic: its centre on the grid";
    const GraphicList pair = dropAt(two, QPointF(403, 411), {});
    ASSERT_EQ(pair.size(), 2u);
    const QPointF corner = unitedGeometricBounds(pair).topLeft();
    EXPECT_EQ(canvas->gridPoint(corner), corner) << "several: their common corner on the grid";
    // Snapping is turned off again so that the Shift drops are placed by the selection's row or
    // column alone.
    canvas->gridInfo()->setSnapsToGrid(false);

    // Shift: further off sideways keeps the row, further off up or down (or as far) the column.
    view->selection()->clearAndSelectGraphic(second);
    // The selected graphic's centre is (315, 215). The drop at (500, 230) is 185 off sideways and
    // 15 down, so the row wins and the graphic's top goes to 200, the top of the selected one.
    const GraphicList row = dropAt(one, QPointF(500, 230), Qt::ShiftModifier);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.front()->geometricBounds().top(), 200.0);
    // The previous drop selected what it dropped, so the reference graphic has to be selected
    // again.
    view->selection()->clearAndSelectGraphic(second);
    // Now the drop is 15 off sideways and 205 down, so the column wins and the left edge goes to
    // 300.
    const GraphicList column = dropAt(one, QPointF(330, 420), Qt::ShiftModifier);
    ASSERT_EQ(column.size(), 1u);
    EXPECT_EQ(column.front()->geometricBounds().left(), 300.0);

    // A smart guide pulls the graphic's left edge onto the shape's left edge it nearly meets.
    document->portfolio()->setSmartGuidesEnabled(true);
    auto *overlay = canvasView->overlayView();
    ASSERT_NE(overlay, nullptr);
    // The dragged shape is 80 wide, so centred at 102 its left edge would be at 62, 2 points from
    // the first shape's edge at 60. The guide closes that gap, which gives the 60 expected after
    // the drop.
    const QPointF near = view->documentToView(QPointF(102, 330));
    QDragEnterEvent guided(near.toPoint(), Qt::CopyAction, &one, Qt::LeftButton, {});
    QApplication::sendEvent(view, &guided);
    EXPECT_FALSE(overlay->activeGuides().empty()) << "the guide that caught shows";
    QDropEvent drop(near, Qt::CopyAction, &one, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);
    document->undoManager()->closeAutomaticGroup();
    ASSERT_EQ(view->selection()->count(), 1);
    EXPECT_EQ(view->selection()->selectedGraphics().front()->geometricBounds().left(), 60.0);
    EXPECT_TRUE(overlay->activeGuides().empty()) << "gone once dropped";
}

// Edit ▸ Paste on Layer lists the canvas's layers and pastes onto the one chosen, one undo step;
// a locked layer takes nothing.
TEST_F(EditingWindowTest, PasteOnLayerFromTheEditMenu)
{
    VTLayer *back = nullptr;
    VTLayer *locked = nullptr;
    VFWithoutUndo(document->undoManager(), [&] {
        // The original layer stays at index 0 and the two new ones follow it. They have names of
        // their own, so their menu items can be found by title.
        back = canvas->addLayerAtIndex(1);
        back->setName(QStringLiteral("Back"));
        locked = canvas->addLayerAtIndex(2);
        locked->setName(QStringLiteral("Sealed"));
        locked->setLocked(true);
    });
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Copy));
    QMenu *onLayer = controller->window()->findChild<QMenu *>(QStringLiteral("pasteOnLayerMenu"));
    ASSERT_NE(onLayer, nullptr);
    // QMenu emits this signal just before it opens. Sending it by hand lets the menu bring its
    // list of layers up to date without popping up on the screen.
    QMetaObject::invokeMethod(onLayer, "aboutToShow");
    QStringList titles;
    for (QAction *action : onLayer->actions())
        titles << action->text();
    ASSERT_EQ(titles.size(), qsizetype(canvas->combinedLayers().size()));
    const qsizetype backItem = titles.indexOf(QStringLiteral("Back"));
    const qsizetype sealedItem = titles.indexOf(QStringLiteral("Sealed"));
    ASSERT_GE(backItem, 0);
    ASSERT_GE(sealedItem, 0);
    EXPECT_FALSE(onLayer->actions().at(sealedItem)->isEnabled()) << "a locked layer takes no paste";
    ASSERT_TRUE(onLayer->actions().at(backItem)->isEnabled());

    const PlistDictionary before = snapshot();
    // This item is triggered directly and not through choose, so its enabled state was checked
    // above and its undo group is closed below.
    onLayer->actions().at(backItem)->trigger();
    document->undoManager()->closeAutomaticGroup();
    const GraphicList pasted = view->selection()->selectedGraphics();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front()->layer(), back);
    EXPECT_NE(shape->layer(), back) << "the original stays where it was";
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Paste"));
    expectUndoAndRedo(before);
}

// A table's style dropped on one of its cells styles the whole table; the table commands add
// a row or column after the cell and select a whole row or column.
TEST_F(EditingWindowTest, TableStylesAndTableCommands)
{
    // The second shape starts at 140, just where the first one ends, so the two are neighbouring
    // cells of one table.
    auto right = ShapedGraphic::make(QRectF(140, 60, 80, 50));
    VFWithoutUndo(document->undoManager(), [&] {
        canvas->addGraphic(right);
        view->selection()->clearAndSelectGraphics({shape, right});
        canvas->makeTableWithSelection(*view->selection());
    });
    auto table = std::dynamic_pointer_cast<TableGroup>(canvas->graphics().front());
    ASSERT_TRUE(table);
    // Two cells are expected, whichever way round the table is laid out; the checks further down
    // count from the rows and columns found here.
    ASSERT_EQ(table->numberOfColumns() * table->numberOfRows(), 2);
    auto *canvasView = qobject_cast<GraphicView *>(view);

    // A style taken from a table, dropped on a cell of the open table.
    auto donor = TableGroup::tableWithGraphics({ShapedGraphic::make(QRectF(0, 0, 10, 10))}, 1, 1);
    ASSERT_TRUE(donor);
    donor->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.3)));
    PlistDictionary style;
    // Both calls write into the same dictionary. The check after them makes sure that it carries a
    // table style, without which the drop couldn't show what this test is about.
    donor->addStyle(0xFFFFFF, style);
    donor->addStyleToDictionary(style);
    ASSERT_TRUE(style.contains(u"TableStyle"));
    // The table is opened around its cell and the selection is emptied, so the drop point in the
    // first cell decides what gets styled.
    canvasView->resetOpenGroups(shape.get());
    view->selection()->clearSelection();
    QMimeData data;
    data.setData(VTStyleMatrix::GraphicStyleType, PlistIO::write(Plist(style), PlistIO::Format::Binary));
    dropOnto(view, data, view->documentToView(QPointF(100, 80)));
    document->undoManager()->closeAutomaticGroup();
    EXPECT_EQ(table->fillStyle()->color(), VTColor::gray(0.3)) << "the table took the style, not only the cell";
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Set Style"));

    const int rows = table->numberOfRows();
    const int columns = table->numberOfColumns();
    const GraphicPtr first = table->graphicAtRow(0, 0);
    // Row and column commands work from a selected cell. The first cell is chosen again before
    // each of them, because the commands move or widen the selection.
    view->selection()->clearAndSelectGraphic(first);
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), QStringLiteral("canvas.insertTableRow")));
    ASSERT_EQ(table->numberOfRows(), rows + 1);
    const GraphicPtr added = table->graphicAtRow(1, 0); // the row goes below the chosen cell's
    QCoreApplication::processEvents();                  // the selection moves after the command
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList {added}) << "the new cell takes the selection";
    expectUndoAndRedo(before);

    view->selection()->clearAndSelectGraphic(first);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), QStringLiteral("canvas.insertTableColumn")));
    EXPECT_EQ(table->numberOfColumns(), columns + 1);
    view->selection()->clearAndSelectGraphic(first);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), QStringLiteral("canvas.selectRow")));
    // A selected row has one graphic for each column, and a selected column one for each row, so
    // each count is compared with the other dimension.
    EXPECT_EQ(view->selection()->count(), table->numberOfColumns());
    view->selection()->clearAndSelectGraphic(first);
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), QStringLiteral("canvas.selectColumn")));
    EXPECT_EQ(view->selection()->count(), table->numberOfRows());

    view->selection()->clearAndSelectGraphic(table);
    EXPECT_FALSE(choose(QStringLiteral("Arrange"), QStringLiteral("canvas.insertTableRow"))) << "no cell chosen";
}

// Select All leaves out locked and hidden graphics.
TEST_F(EditingWindowTest, SelectAllLeavesOutLockedAndHiddenGraphics)
{
    auto locked = ShapedGraphic::make(QRectF(200, 60, 40, 40));
    auto hidden = ShapedGraphic::make(QRectF(300, 60, 40, 40));
    VFWithoutUndo(document->undoManager(), [&] {
        canvas->addGraphic(locked);
        canvas->addGraphic(hidden);
        // The two graphics are barred in different ways, one locked and still visible, the other
        // hidden and not locked, so each condition is tested on its own.
        locked->setIsLocked(true);
        hidden->setIsVisible(false);
    });
    ASSERT_TRUE(router.perform(CommandIds::SelectAll)); // what Edit ▸ Select All runs
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList {shape});
}

// Edit ▸ Place Image… pastes the chosen picture files, copied in or linked as the panel says,
// and offers the choice made last the next time.
TEST_F(EditingWindowTest, PlaceImageCopiesOrLinksThePictures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(pngOf(30, 20));
    }
    // The order of the rounds matters: linking comes last, so it is the choice that the next panel
    // is expected to offer.
    for (const bool link : {false, true}) {
        ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::PlaceImage));
        auto *panel = controller->window()->findChild<PlaceImagePanel *>(QStringLiteral("placeImagePanel"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        panel->setLinksFiles(link);
        panel->selectFile(path);
        if (!link)
            TestPictures::save(panel->grab(), QStringLiteral("EditingWindowTest-place-image.png"));
        auto *buttons = panel->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        QCoreApplication::processEvents();
        document->undoManager()->closeAutomaticGroup();
        const GraphicList placed = view->selection()->selectedGraphics();
        ASSERT_EQ(placed.size(), 1u) << link;
        auto image = std::dynamic_pointer_cast<ShapedGraphic>(placed.front());
        ASSERT_TRUE(image && image->image());
        // A linked picture is an alias to its file, while a copied one isn't, so the flag must
        // equal the choice made in the panel.
        EXPECT_EQ(image->image()->isAlias(), link);
        EXPECT_EQ(image->geometricBounds().size(), QSizeF(30, 20));
        EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Paste"));
        // The window system makes the window active again once the panel has gone.
        controller->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(controller->window()));
        view->setFocus();
    }
    // The next Place Image offers the choice made last; a cancelled panel keeps its choice too.
    for (const bool offered : {true, false}) {
        ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::PlaceImage)) << offered;
        auto *panel = controller->window()->findChild<PlaceImagePanel *>(QStringLiteral("placeImagePanel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->linksFiles(), offered);
        panel->setLinksFiles(!offered);
        panel->reject();
        QCoreApplication::processEvents();
        // Carries out any deletion still pending for the cancelled panel, so that the next
        // findChild can't come upon the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(controller->window()));
        view->setFocus();
    }
}

// With "close the group when editing outside it" on, graphics dropped outside the open group
// close it and land on the canvas; while the drag is inside, the group is what lights up.
TEST_F(EditingWindowTest, ADropOutsideTheOpenGroupClosesItWhenThePreferenceSaysSo)
{
    const std::shared_ptr<Group> group = groupWithASecondShape();
    ASSERT_TRUE(group);
    // Copying a member of the group gives plain graphics to drag, and leaves the group itself with
    // its two members.
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Copy));
    QMimeData data;
    copyClipboardInto(data);
    auto *canvasView = qobject_cast<GraphicView *>(view);
    VFPreference *closing = VFPreference::preferenceForKey(QStringLiteral("CloseGroupWhenEditingOutsideBounds"), true);
    // The preference isn't part of the fixture, so its old value is kept and put back once the
    // drop is done.
    const bool was = closing->boolValue();
    closing->setBoolValue(true);

    canvasView->resetOpenGroups(shape.get());
    CanvasDropHandler *drops = nullptr;
    for (auto *handler : view->findChildren<CanvasDropHandler *>())
        drops = handler;
    ASSERT_NE(drops, nullptr);
    // The point is in the gap between the two members, so the target has to be the open group
    // itself and not a shape under the pointer.
    const QPointF inside = view->documentToView(QPointF(150, 90));
    QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    EXPECT_EQ(drops->targetGraphic(), group) << "the open group would take the graphics";
    // The first drag ends without a drop, so the group still has its two members when the second
    // drag begins.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);

    // The group reaches from (60, 60) to (280, 110), so (400, 300) is well outside it.
    dropOnto(view, data, view->documentToView(QPointF(400, 300)));
    document->undoManager()->closeAutomaticGroup();
    closing->setBoolValue(was);
    EXPECT_EQ(group->graphics().size(), 2u) << "nothing went into the group";
    // The group counts as one top-level graphic and the dropped shape is the other.
    EXPECT_EQ(canvas->graphicCount(), 2);
    EXPECT_EQ(canvasView->innermostOpenGroup(), nullptr) << "the group closed";
}

// Edit ▸ Mouseless Editing holds each new shape beside the selection and, after it, the same
// with a line to it; choosing one adds the shape (and the line) on the canvas.
TEST_F(EditingWindowTest, MouselessEditingAddsShapesBesideTheSelection)
{
    // The submenu is searched for by its text, since menuItem answers items that run a command and
    // not those that open a menu.
    QMenu *mouseless = nullptr;
    for (QAction *top : controller->window()->menuBar()->actions())
        if (top->menu() && top->menu()->title().remove(u'&') == u"Edit")
            for (QAction *item : top->menu()->actions())
                if (item->menu() && item->text() == u"Mouseless Editing")
                    mouseless = item->menu();
    ASSERT_TRUE(mouseless);
    QStringList titles;
    for (QAction *item : mouseless->actions())
        titles << item->text();
    // The order matters as well as the texts: each direction has its plain item first and its
    // connected one second, which makes the last item the connected shape below.
    EXPECT_EQ(titles, (QStringList {"Add Shape Left", "Add Connected Shape Left", "Add Shape Right",
                                    "Add Connected Shape Right", "Add Shape Above", "Add Connected Shape Above",
                                    "Add Shape Below", "Add Connected Shape Below"}));

    view->selection()->clearAndSelectGraphic(shape);
    router.validateAllActions();
    QAction *below = mouseless->actions().constLast();
    ASSERT_TRUE(below->isEnabled());
    below->trigger();
    const GraphicList graphics = canvas->graphics();
    // The original shape, its copy and the line between them. The selection afterwards holds the
    // copy alone and leaves out the line.
    ASSERT_EQ(graphics.size(), 3u);
    const GraphicList copies = view->selection()->selectedGraphics();
    ASSERT_EQ(copies.size(), 1u);
    // Canvas coordinates grow downwards, so a copy below has its top past the original's bottom
    // edge.
    EXPECT_GT(copies.front()->bounds().top(), shape->bounds().bottom());
    EXPECT_TRUE(std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) { return g->isConsideredALine(); }));
}

// Make Points Editable from Arrange ▸ Shapes turns the shape into editable points, and the
// item then offers the way back; Allow Hyphenation in the Format menu switches the text.
TEST_F(EditingWindowTest, PointEditingAndHyphenationFromTheMenus)
{
    view->selection()->clearAndSelectGraphic(shape);
    router.validateAllActions();
    // The item is fetched once and kept: validation changes the text of the same action, so later
    // checks read it from this pointer.
    QAction *points = menuItem(QStringLiteral("Arrange"), Ids::ToggleShapePointsEditable);
    ASSERT_TRUE(points);
    EXPECT_EQ(points->text(), QStringLiteral("Make Points Editable"));
    const PlistDictionary before = snapshot();
    ASSERT_TRUE(choose(QStringLiteral("Arrange"), Ids::ToggleShapePointsEditable));
    EXPECT_TRUE(shape->isBezierShaped());
    router.validateAllActions();
    EXPECT_EQ(points->text(), QStringLiteral("Make Custom Shape"));
    expectUndoAndRedo(before);

    QAction *hyphenation = menuItem(QStringLiteral("Format"), Ids::ToggleHyphenation);
    ASSERT_TRUE(hyphenation);
    router.validateAllActions();
    EXPECT_EQ(hyphenation->text(), QStringLiteral("Allow Hyphenation"));
    ASSERT_TRUE(choose(QStringLiteral("Format"), Ids::ToggleHyphenation));
    EXPECT_TRUE(shape->textArea()->allowsHyphenation());
    router.validateAllActions();
    EXPECT_EQ(hyphenation->text(), QStringLiteral("Disallow Hyphenation"));
    // The text is switched through the selected shape, so with nothing selected the item has no
    // text to work on and must be disabled.
    view->selection()->clearSelection();
    router.validateAllActions();
    EXPECT_FALSE(hyphenation->isEnabled()) << "no text to switch";
}

// With Allow Hyphenation from the Format menu, a shape just wide enough for its long word
// draws the word broken by a hyphen after the word before it; its text keeps its characters.
TEST_F(EditingWindowTest, AllowHyphenationRedrawsTheShapesTextWithTheWordBroken)
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back at
    // the end. Where a word may be broken depends on the language, so the test sets one itself.
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString sentence = QStringLiteral("The hyphenation");
    TextAttributes attributes;
    attributes.character = shape->textArea()->startingFontAttributes();
    const qreal wordWidth = AttributedTextLayout(AttributedString(QStringLiteral("hyphenation"), attributes), 0).size().width();
    VFWithoutUndo(document->undoManager(), [&] {
        shape->setTextContents(AttributedString(sentence, attributes));
        // The padding is what the shape's width has beyond the width of its text area. Adding it
        // back leaves a line just 2 points wider than the long word, so "hyphenation" fits on a
        // line alone but not after "The ". Without hyphenation the whole word moves down; with it,
        // part of the word can stay on the first line.
        const qreal padding = shape->bounds().width() - shape->textContainerRect().width();
        shape->setBounds(QRectF(60, 60, wordWidth + 2 + padding, 50));
    });
    QCoreApplication::processEvents();
    const QImage before = view->grab().toImage();

    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Format"), Ids::ToggleHyphenation));
    // The first picture was taken with nothing selected, so the selection goes before the second
    // one too; otherwise its handles would count as differences.
    view->selection()->clearSelection();
    QCoreApplication::processEvents();
    const QImage hyphenated = view->grab().toImage();
    TestPictures::save(hyphenated, QStringLiteral("EditingWindowTest-hyphenated.png"));
    EXPECT_GT(differingPixels(hyphenated, before), 40);
    // The hyphen belongs to the drawing alone, and the stored text must not gain a character from
    // it.
    EXPECT_EQ(shape->textArea()->contents().text(), sentence);
    // The click that starts typing lands on the stored character the second line starts with.
    const AttributedTextLayout drawn(shape->textArea()->contents(), shape->textContainerRect().width(), true);
    const QRectF second = drawn.lineRects().at(1);
    // The point is just inside the left edge of the second line and halfway down it, and is mapped
    // by the editor's transform before the shape is asked for the character there.
    const int breakAt = shape->textArea()->characterIndexAtPoint(
        shape->textArea()->editorTransform().map(QPointF(second.left() + 0.1, second.center().y())));
    // In "The hyphenation" the word starts at index 4 and the text has 15 characters. A break
    // between 5 and 12 therefore lies within the word; an index of 4 would mean that the word had
    // moved down whole.
    EXPECT_GT(breakAt, 4) << "inside the word";
    EXPECT_LT(breakAt, sentence.size() - 2);

    ASSERT_TRUE(document->undoManager()->undo());
    view->selection()->clearSelection(); // undo selects what it changed
    QCoreApplication::processEvents();
    // A pixel or two of the outline may differ once the selection was drawn and taken away;
    // the words are drawn whole again.
    EXPECT_LT(differingPixels(view->grab().toImage(), before), 10);
    // The default locale is shared by the whole process, so it is put back for the tests that run
    // after this one.
    QLocale::setDefault(locale);
}

} // namespace
