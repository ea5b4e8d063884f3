// The document window's own commands, driven through the command router as the menus and the
// toolbar drive them: canvas commands passed on to the canvas view while a sidebar field has
// the focus, menu validation, find and replace, spelling, the toolbar's canvas search, jumps,
// presentation mode, and the window state remembered between sessions.

#include "common/TestPictures.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Preferences/GeneralPreferences.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/PreferencesWindow.h>

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/TextEditor/CanvasTextEditing.h>
#include <VantaTavlo/Window/AutomaticLayout.h>
#include <VantaTavlo/Window/CanvasPopupButton.h>
#include <VantaTavlo/Window/CanvasCommandForwarding.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/FeedbackSheet.h>
#include <VantaTavlo/Tools/ToolBar.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTTool.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/PresentationMode.h>
#include <VantaTavlo/Window/SpellingChecker.h>
#include <VantaTavlo/Window/SpellingPanel.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowCommandIds.h>
#include <VantaTavlo/Window/WindowFindBar.h>
#include <VantaTavlo/Window/WindowMagnetCommands.h>

#include <TavloUI/Inspectors/Shape/ShapeViewModel.h>
#include <VantaTavlo/Window/WindowMenus.h>
#include <VantaTavlo/Window/WindowRestoration.h>
#include <VantaTavlo/Window/WindowStatusBar.h>
#include <VantaTavlo/Gadgets/StyleBox.h>
#include <VantaTavlo/Window/WindowStyleTray.h>
#include <VantaTavlo/Window/WindowToolbar.h>

#include <TavloUI/Controls/MenuItemState.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Styles/VTStyleCell.h>
#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/Styles/VTStyleWidgetController.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/VTMagnetSet.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFFileWriteQueue.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <VantaTavlo/Shell/CommandIds.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <Vanta/Error.h>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <sys/resource.h>

using AppTestSupport::Sandbox;
using namespace WindowCommandIds;

namespace {

// Shapes made without bounds share the same place, so tests with several on one canvas pass their
// own bounds.
std::shared_ptr<ShapedGraphic> shapeWithText(const QString &text, const QRectF &bounds = QRectF(10, 10, 120, 40))
{
    auto shape = ShapedGraphic::make(bounds);
    shape->textArea()->setContents(AttributedString(text));
    return shape;
}

// The cast is unchecked: the graphic must be a ShapedGraphic, not a group or a line.
QString textOf(const GraphicPtr &graphic)
{
    return static_cast<ShapedGraphic &>(*graphic).textContents().text();
}

// Holds a document controller, a command router and the windows they serve, without menus being
// popped up or dialogs blocking. A test calls showNew(), changes the document through add() or the
// window through the router, lets events run with settle(), and then reads the model, the
// selection or the widgets.
class DocumentWindowCommandsTest : public ::testing::Test
{
protected:
    // The windows are built on the controller and the router, which is why both are declared
    // before them: they are constructed earlier and destroyed later.
    DocumentWindowCommandsTest() : windows(documents, router)
    {
        // Closing never asks: the changes of a test are not kept.
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        // Errors are dropped here, so no message box can stop the run; tests check results
        // instead.
        windows.hooks().presentError = [](const Error &, QWidget *) {};
    }

    /// A writable document with `canvases` canvases, shown in a window.
    TavloWindowController *showNew(int canvases)
    {
        // Also sets the "document" member, which canvas() and add() work on. After a second call
        // they refer to the newer document.
        return AppTestSupport::showNewDocument(documents, windows, document, canvases);
    }

    /// A text field in the left sidebar with the keyboard focus, as a palette's field has it.
    static QLineEdit *focusSidebarField(TavloWindowController &controller)
    {
        // True asks for the left sidebar. Without a column there is no place for the field, and
        // the caller gets null.
        const QList<QWidget *> columns = controller.paletteSidebars()->sidebarColumns(true);
        QWidget *sidebar = columns.isEmpty() ? nullptr : columns.first();
        if (!sidebar)
            return nullptr;
        // The sidebar column is the parent and deletes the field together with itself.
        auto *field = new QLineEdit(sidebar);
        field->show();
        field->setFocus();
        // The focus change has to be delivered before commands are routed, since the router starts
        // from the widget with the focus.
        settle();
        return field;
    }

    // Looks the canvas up afresh on each call and does not check the index. After an insertion or
    // a deletion the same index names another canvas, so a test that needs one particular canvas
    // keeps its pointer first.
    VTModel *canvas(int index) const { return document->portfolio()->models()[size_t(index)].get(); }
    // Plain pointers make the expected lists short to write; the order is that of the selection.
    static std::vector<VTLayer *> selectedLayers(const TavloWindowController &controller)
    {
        std::vector<VTLayer *> layers;
        for (const VTLayerPtr &layer : controller.viewModel()->selectedLayers.get())
            layers.push_back(layer.get());
        return layers;
    }

    // Added without an undo step, so that what a test undoes is the command it ran and not its own
    // preparation.
    void add(int canvasIndex, const GraphicList &graphics)
    {
        VFWithoutUndo(document->undoManager(), [&] { canvas(canvasIndex)->addGraphics(graphics); });
    }

    // Work that was queued, such as focus changes, layout of widgets or menu state, is done when
    // this returns.
    static void settle() { AppTestSupport::settleEvents(); }

    // The folder comes first so that it is removed after the documents and windows that may use
    // files in it.
    Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document;
};

// Automatic layout ---------------------------------------------------------------------------------

TEST_F(DocumentWindowCommandsTest, ChangesOfOneTurnGiveOneAutomaticLayoutOnlyWhileTheCanvasAsksForIt)
{
    // Two canvases are needed: one that the window shows, and one out of sight whose changes must
    // not start a layout.
    TavloWindowController *controller = showNew(2);
    AutomaticLayout *layout = controller->automaticLayout();
    ASSERT_TRUE(layout);
    // Without a delay the layout can start on the next turns of the event loop, and the test need
    // not wait for a timer.
    VFPreference::preferenceForKey(AutomaticLayout::DelayPreferenceKey)->setDoubleValue(0);
    VTModel *shown = canvas(0);
    // Mode 0 leaves the canvas alone and mode 2 lays it out after changes, as the two halves of
    // the test show.
    const auto layoutSettings = [](int mode) {
        auto info = LayoutInfo::make();
        info->setAutoLayout(mode);
        return info;
    };
    VFWithoutUndo(document->undoManager(), [&] { shown->setLayoutInfo(layoutSettings(0)); });
    // Three separate additions, not one list: each changes the canvas by itself, and no events run
    // in between.
    const auto addThree = [&](int index) {
        for (int i = 0; i < 3; ++i)
            add(index, {ShapedGraphic::make(QRectF(20 + 60 * i, 20, 40, 40))});
    };
    // Off: no layout.
    addThree(0);
    settle();
    EXPECT_EQ(layout->layoutsStarted(), 0);
    VFWithoutUndo(document->undoManager(), [&] { shown->setLayoutInfo(layoutSettings(2)); });
    // Changing the settings may itself start a layout, so events run first and the count is read
    // afterwards.
    settle();
    const int before = layout->layoutsStarted();
    addThree(0);
    // However slowly the machine runs: wait for the layout to start and to end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return layout->layoutsStarted() > before; }, 10000));
    // A layout still running counts as started, so its end is awaited as well before the total is
    // compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !layout->currentLayoutManager(); }, 10000));
    settle();
    EXPECT_EQ(layout->layoutsStarted(), before + 1) << "three additions in one turn make one layout";
    // Changes of a canvas the window does not show start nothing.
    VFWithoutUndo(document->undoManager(), [&] { canvas(1)->setLayoutInfo(layoutSettings(2)); });
    const int shownOnly = layout->layoutsStarted();
    addThree(1);
    // Nothing is expected, so there is nothing to wait for; with a zero delay a wrongly started
    // layout would show within this time.
    QTest::qWait(50);
    EXPECT_EQ(layout->layoutsStarted(), shownOnly);
    // Closing must not leave a layout at work on a canvas whose window is gone.
    controller->windowIsClosing();
    EXPECT_FALSE(layout->currentLayoutManager());
}

// Passing canvas commands on ----------------------------------------------------------------------

TEST_F(DocumentWindowCommandsTest, EveryForwardedCommandReachesTheCanvasWhileASidebarFieldHasFocus)
{
    const QStringList &commands = CanvasCommands::forwardedCommands();
    // Pins the length of the list: a command added to or dropped from the forwarded ones has to be
    // changed here too. The set in the next check is shorter than the list if a name occurs twice.
    EXPECT_EQ(commands.size(), 113);
    EXPECT_EQ(QSet<QString>(commands.begin(), commands.end()).size(), commands.size()) << "a command is listed twice";

    TavloWindowController *controller = showNew(1);
    // The canvas view answers every command; what it ran is recorded.
    CommandContext canvasCommands;
    // Each handler notes its own name, captured by value because the loop variable is gone when
    // the command runs.
    QStringList ran;
    for (const QString &name : commands)
        canvasCommands.addCommand(CanvasCommands::id(name), [&ran, name](const QVariant &) { ran << name; });
    // Replaces the context the canvas view is registered with, so the test sees which commands
    // arrive without running the real ones.
    router.setContextForWidget(controller->tavloView(), &canvasCommands);

    QLineEdit *field = focusSidebarField(*controller);
    ASSERT_TRUE(field);
    ASSERT_EQ(QApplication::focusWidget(), field);

    for (const QString &name : commands)
        EXPECT_TRUE(router.perform(CanvasCommands::id(name))) << name.toStdString();
    // Comparing the whole lists shows that each command ran once and that none was mistaken for
    // another.
    EXPECT_EQ(ran, commands);
    // The context is a local variable while the router belongs to the fixture, so it is taken out
    // before it goes out of scope.
    router.setContextForWidget(controller->tavloView(), nullptr);
}

// Four commands cover the chain: "zoomIn" is known to both receivers, "zoomOut" to the scroll
// view, "group" to the canvas but disabled, and "copyAsEPS" to neither.
TEST_F(DocumentWindowCommandsTest, ForwardingAsksTheCanvasFirstThenItsScrollViewAndDropsTheRest)
{
    TavloWindowController *controller = showNew(1);
    CommandContext canvasCommands, scrollCommands;
    QStringList ran;
    canvasCommands.addCommand(CanvasCommands::id(u"zoomIn"_qs), [&](const QVariant &) { ran << u"canvas zoomIn"_qs; });
    // The third argument is the validation; it turns the command off, so the handler before it
    // should not be reached.
    canvasCommands.addCommand(
        CanvasCommands::id(u"group"_qs), [&](const QVariant &) { ran << u"canvas group"_qs; },
        [](CommandState &state, const QVariant &) { state.enabled = false; });
    scrollCommands.addCommand(CanvasCommands::id(u"zoomIn"_qs), [&](const QVariant &) { ran << u"scroll zoomIn"_qs; });
    scrollCommands.addCommand(CanvasCommands::id(u"zoomOut"_qs), [&](const QVariant &) { ran << u"scroll zoomOut"_qs; });
    router.setContextForWidget(controller->tavloView(), &canvasCommands);
    // The scroll area has a context of its own, which is kept here and put back at the end.
    CommandContext *windowScrollCommands = router.contextForWidget(controller->window()->scrollArea());
    router.setContextForWidget(controller->window()->scrollArea(), &scrollCommands);
    ASSERT_TRUE(focusSidebarField(*controller));

    EXPECT_TRUE(router.perform(CanvasCommands::id(u"zoomIn"_qs)));
    EXPECT_TRUE(router.perform(CanvasCommands::id(u"zoomOut"_qs)));
    // The canvas's own validation holds: a disabled command does not run.
    EXPECT_FALSE(router.validate(CanvasCommands::id(u"group"_qs)).enabled);
    EXPECT_FALSE(router.perform(CanvasCommands::id(u"group"_qs)));
    // One nobody answers is disabled, and running it does nothing.
    EXPECT_FALSE(router.validate(CanvasCommands::id(u"copyAsEPS"_qs)).enabled);
    EXPECT_FALSE(router.perform(CanvasCommands::id(u"copyAsEPS"_qs)));
    // "zoomIn" ran once, on the canvas, although the scroll view offers it too. The disabled
    // command left no trace and did not fall through to the scroll view.
    EXPECT_EQ(ran, (QStringList {u"canvas zoomIn"_qs, u"scroll zoomOut"_qs}));
    router.setContextForWidget(controller->tavloView(), nullptr);
    // Both local contexts are unregistered before they are destroyed.
    router.setContextForWidget(controller->window()->scrollArea(), windowScrollCommands);
}

// Arrange > Shapes > Remove Points reaches the canvas: offered for a bent line, it straightens it; the
// name the window forwards runs the same command.
TEST_F(DocumentWindowCommandsTest, RemovePointsFromTheArrangeMenuStraightensALine)
{
    TavloWindowController *controller = showNew(1);
    // Two end points and two bends. Removing the points leaves the ends, so the count goes from 4
    // to 2.
    const LineGraphicPtr line = LineGraphic::make({{100, 100}, {200, 150}, {300, 100}, {400, 150}});
    add(0, {line});
    controller->tavloView()->setFocus();
    controller->tavloView()->selection()->clearAndSelectGraphic(line);
    settle();
    QMenu *arrange = nullptr;
    QAction *item = nullptr;
    // Titles in the menu bar may carry an ampersand for the keyboard mnemonic, so it is removed
    // from a copy before comparing.
    for (QAction *menu : controller->window()->menuBar()->actions())
        if (menu->menu() && menu->text().remove(QLatin1Char('&')) == u"Arrange"_qs)
            arrange = menu->menu();
    ASSERT_TRUE(arrange);
    QMenu *shapes = nullptr;
    for (QAction *action : arrange->actions())
        if (action->menu() && action->text() == u"Shapes"_qs)
            shapes = action->menu();
    ASSERT_TRUE(shapes);
    for (QAction *action : shapes->actions())
        if (action->text() == u"Remove Points"_qs)
            item = action;
    ASSERT_TRUE(item) << "Arrange > Shapes > Remove Points";
    // Items are validated when their menu is about to show. Nothing pops up in the test, so the
    // signals are sent by hand, the outer menu first as on the screen.
    emit arrange->aboutToShow();
    emit shapes->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(line->pointCount(), 2);
    // Undo brings the bends back, which gives the routed command below something to remove again.
    document->undoManager()->undo();
    EXPECT_EQ(line->pointCount(), 4);
    EXPECT_TRUE(router.perform(CanvasCommands::id(u"removePointsAction"_qs)));
    EXPECT_EQ(line->pointCount(), 2);
}

// The canvas starts at actual size. The focus stays in a sidebar field, so these commands reach
// the scroll view by being forwarded.
TEST_F(DocumentWindowCommandsTest, TheScrollViewZoomsTheCanvasFromTheViewMenu)
{
    TavloWindowController *controller = showNew(1);
    ASSERT_TRUE(focusSidebarField(*controller));
    ASSERT_TRUE(router.perform(CanvasCommands::id(u"zoomIn"_qs)));
    EXPECT_GT(controller->viewModel()->zoomLevelForModel(canvas(0)), 1.0);
    // The zoom is held by the view model for each canvas and by the view that draws it; the two
    // must agree after a command.
    EXPECT_DOUBLE_EQ(controller->tavloView()->zoom(), controller->viewModel()->zoomLevelForModel(canvas(0)));
    ASSERT_TRUE(router.perform(CanvasCommands::id(u"zoomTo100Percent"_qs)));
    EXPECT_DOUBLE_EQ(controller->tavloView()->zoom(), 1.0);
    ASSERT_TRUE(router.perform(CanvasCommands::id(u"zoomOut"_qs)));
    EXPECT_LT(controller->tavloView()->zoom(), 1.0);
}

// Menu validation and view commands ------------------------------------------------------------------

// Full screen keeps the toolbar or puts it away as the general preferences say; leaving full
// screen brings back what it put away, and only that.
TEST_F(DocumentWindowCommandsTest, FullScreenShowsTheToolbarAsTheGeneralPreferencesSay)
{
    TavloWindowController *controller = showNew(1);
    VTWindow *window = controller->window();
    WindowToolbar *toolbar = controller->toolbar();
    ASSERT_TRUE(toolbar);
    ASSERT_TRUE(toolbar->isVisible());
    VFPreference *keep = VFPreference::preferenceForKey(GeneralPreferences::ShowToolbarsInFullScreenKey, true);
    // The preference and the toolbar's state before full screen together decide what full screen
    // shows.
    struct Case
    {
        bool keepToolbar;
        bool toolbarShownBefore;
        bool shownInFullScreen;
    };
    // The last case matters for the way out: a toolbar that was hidden already was not put away by
    // full screen, so leaving must not bring it up.
    for (const Case &c : {Case{true, true, true}, Case{false, true, false}, Case{false, false, false}}) {
        keep->setBoolValue(c.keepToolbar);
        toolbar->setVisible(c.toolbarShownBefore);
        window->showFullScreen();
        settle();
        EXPECT_EQ(toolbar->isVisible(), c.shownInFullScreen) << c.keepToolbar << c.toolbarShownBefore;
        window->showNormal();
        settle();
        EXPECT_EQ(toolbar->isVisible(), c.toolbarShownBefore) << "out of full screen as before";
    }
    // Preferences outlast the test, so the default is restored for those that follow.
    keep->restoreDefaultValue();
}

// "Show toolbars" switched in the general preferences takes effect at once on a window that is
// in full screen, in both directions.
TEST_F(DocumentWindowCommandsTest, ShowToolbarsSwitchedInThePreferencesReachesAWindowInFullScreen)
{
    // The preference is changed through the real check box in the preferences window, while the
    // document window is already in full screen.
    TavloWindowController *controller = showNew(1);
    VTWindow *window = controller->window();
    WindowToolbar *toolbar = controller->toolbar();
    ASSERT_TRUE(toolbar);
    window->showFullScreen();
    settle();
    ASSERT_TRUE(toolbar->isVisible());
    PreferencesController preferences(PreferencesController::builtInClientRecords());
    ASSERT_TRUE(preferences.preferencesWindow());
    ASSERT_TRUE(preferences.preferencesWindow()->selectClient(QStringLiteral("com.vantaworks.VantaTavlo.GeneralPreferences.Basic")));
    auto *general = dynamic_cast<GeneralPreferences *>(preferences.preferencesWindow()->currentClient());
    ASSERT_TRUE(general);
    QCheckBox *showToolbars = general->checkBoxForKey(GeneralPreferences::ShowToolbarsInFullScreenKey);
    ASSERT_TRUE(showToolbars && showToolbars->isChecked());
    showToolbars->click();
    settle();
    EXPECT_FALSE(toolbar->isVisible()) << "put away at once";
    showToolbars->click();
    settle();
    EXPECT_TRUE(toolbar->isVisible()) << "and back at once";
    // The third click leaves the preference off, so the window leaves full screen with its toolbar
    // put away and has to bring it back.
    showToolbars->click();
    window->showNormal();
    settle();
    EXPECT_TRUE(toolbar->isVisible()) << "out of full screen as before";
    // Restoring the default changes the preference once more, this time with the window out of
    // full screen, where the toolbar must stay as it is.
    VFPreference::preferenceForKey(GeneralPreferences::ShowToolbarsInFullScreenKey)->restoreDefaultValue();
    EXPECT_TRUE(toolbar->isVisible()) << "out of full screen the preference leaves the toolbar alone";
}

// The item's title names what the next click does. It is refreshed by validateWindowItems(), which
// is why that call stands before each look at the text.
TEST_F(DocumentWindowCommandsTest, TheToolbarsCanvasStylesItemOpensAndClosesTheEditorAndSaysWhichItDoes)
{
    TavloWindowController *controller = showNew(1);
    controller->tavloView()->setFocus();
    QAction *item = controller->toolbar()->itemAction(QStringLiteral("ToggleThemeEditor"));
    ASSERT_TRUE(item);
    GraphicViewController *canvasArea = controller->window()->graphicViewController();
    controller->validateWindowItems();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("Show Canvas Styles Editor"));
    item->trigger();
    EXPECT_TRUE(canvasArea->isThemeEditorVisible());
    controller->validateWindowItems();
    EXPECT_EQ(item->text(), QStringLiteral("Close Canvas Styles Editor"));
    item->trigger();
    EXPECT_FALSE(canvasArea->isThemeEditorVisible());
    controller->validateWindowItems();
    EXPECT_EQ(item->text(), QStringLiteral("Show Canvas Styles Editor"));
}

TEST_F(DocumentWindowCommandsTest, InspectAndAlignOfTheCanvasMenuOpenTheirPaletteBesideTheSelection)
{
    TavloWindowController *controller = showNew(1);
    const auto shape = ShapedGraphic::make(QRectF(100, 100, 80, 60));
    add(0, {shape});
    // The canvas menu offers these two items for a selection, and the popover is placed by that
    // selection and not by the click.
    controller->clearAndSelectGraphics({shape});
    auto *view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view);
    for (const auto &[title, type] : {std::pair {"Inspect", PaletteType::smart}, std::pair {"Align\u2026", PaletteType::align}}) {
        // The point is the middle of the shape: 100 + 80 / 2 and 100 + 60 / 2. The caller owns the
        // menu it gets, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(view->contextMenuForPoint({140, 130}));
        QAction *item = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == QString::fromUtf8(title))
                item = action;
        ASSERT_TRUE(item) << title;
        ASSERT_TRUE(item->isEnabled()) << title;
        item->trigger();
        settle();
        QWidget *popover = nullptr;
        // Open popovers are told apart by their palette type, which each carries as a property.
        for (QWidget *open : PalettePopovers::openPopovers())
            if (open->property("paletteType").toString() == PaletteTypes::rawValue(type))
                popover = open;
        ASSERT_TRUE(popover) << title;
        // At the right side of the shape on the screen.
        const QPoint shapeRight = view->mapToGlobal(view->documentToView(QPointF(180, 100)).toPoint());
        EXPECT_NEAR(popover->pos().x(), shapeRight.x(), 2) << title;
        EXPECT_NEAR(popover->pos().y(), shapeRight.y(), 2) << title;
        // Closed and settled before the next round, so each round starts without an open popover.
        popover->close();
        settle();
    }
}

// The click lands on empty canvas, so the items speak of the canvas and the diagram, and their
// popover opens where the click was.
TEST_F(DocumentWindowCommandsTest, TheCanvasMenusLayoutAndInspectItemsOpenTheirPaletteAtTheClick)
{
    TavloWindowController *controller = showNew(1);
    auto *view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view);
    // Looks at one level of a menu; null when no title matches.
    const auto find = [](QMenu &menu, const QString &title) -> QAction * {
        for (QAction *action : menu.actions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    const struct
    {
        // Null stands for an item directly in the canvas menu; otherwise it is the title of the
        // submenu that holds the item.
        const char *submenu;
        const char *title;
        PaletteType type;
    } cases[] = {
        {nullptr, "Configure Diagram Layout", PaletteType::layout},
        {"Inspect", "Canvas Appearance", PaletteType::canvasAppearance},
        {"Inspect", "Canvas Data", PaletteType::canvasMetadata},
        {"Inspect", "Canvas Size", PaletteType::canvasSize},
        {"Inspect", "Document", PaletteType::documentData},
        {"Inspect", "Units", PaletteType::unit},
    };
    const QPointF click(150, 120);
    for (const auto &c : cases) {
        std::unique_ptr<QMenu> menu(view->contextMenuForPoint(click));
        QMenu *holder = menu.get();
        if (c.submenu) {
            QAction *sub = find(*menu, QString::fromLatin1(c.submenu));
            ASSERT_TRUE(sub && sub->menu()) << c.submenu;
            holder = sub->menu();
        }
        QAction *item = find(*holder, QString::fromLatin1(c.title));
        ASSERT_TRUE(item) << c.title;
        ASSERT_TRUE(item->isEnabled()) << c.title;
        item->trigger();
        settle();
        QWidget *popover = nullptr;
        for (QWidget *open : PalettePopovers::openPopovers())
            if (open->property("paletteType").toString() == PaletteTypes::rawValue(c.type))
                popover = open;
        ASSERT_TRUE(popover) << c.title << ": a popover, not a sidebar palette";
        // Its left side at the click on the screen.
        const QPoint at = view->mapToGlobal(view->documentToView(click).toPoint());
        // Across, the popover begins one pixel right of the click, give or take 3. Its height
        // depends on the palette and the room on the screen, so downwards it is enough that its
        // top lies within one popover height of the click.
        EXPECT_NEAR(popover->pos().x(), at.x() + 1, 3) << c.title;
        EXPECT_LE(std::abs(popover->geometry().top() - at.y()), popover->height()) << c.title;
        popover->close();
        settle();
    }
    // Numbers outside the known inspectors give no palette instead of a wrong one.
    EXPECT_EQ(TavloWindowController::canvasInspectorType(8), PaletteType::none);
    EXPECT_EQ(TavloWindowController::canvasInspectorType(-1), PaletteType::none);
}

// One toolbar item serves two purposes, combining and splitting, so it is offered for two shapes
// and also for a single shape that was combined before.
TEST_F(DocumentWindowCommandsTest, TheCombineItemServesTwoShapesOrOneCombinedShape)
{
    TavloWindowController *controller = showNew(1);
    const auto a = ShapedGraphic::make(QRectF(10, 10, 50, 50));
    const auto b = ShapedGraphic::make(QRectF(100, 10, 50, 50));
    const auto c = ShapedGraphic::make(QRectF(10, 100, 50, 50));
    const auto d = ShapedGraphic::make(QRectF(100, 100, 50, 50));
    const auto group = std::make_shared<Group>(GraphicList {c, d});
    add(0, {a, b, group});
    QAction *combine = controller->toolbar()->itemAction(QStringLiteral("CombineShapes"));
    ASSERT_TRUE(combine);
    // Selecting does not refresh the toolbar by itself here, so the items are validated before the
    // answer is read.
    auto offered = [&](const GraphicList &selected) {
        controller->clearAndSelectGraphics(selected);
        controller->validateWindowItems();
        return combine->isEnabled();
    };
    EXPECT_FALSE(offered({}));
    EXPECT_FALSE(offered({a})) << "one plain shape";
    EXPECT_TRUE(offered({a, b}));
    EXPECT_FALSE(offered({a, c})) << "a graphic inside a group";
    // Two apart, united: one shape of two outlines, which Uncombine splits again.
    VTSelection *selection = controller->viewModel()->currentSelection();
    // The shapes lie 40 points apart (one ends at 60, the other starts at 100), so their union
    // keeps two separate outlines and there is something to split.
    const auto united = canvas(0)->combineShapes({a, b}, VTModel::CombineType::Union, *selection, true);
    ASSERT_TRUE(united);
    EXPECT_TRUE(offered({united})) << "one combined shape";
}

TEST_F(DocumentWindowCommandsTest, RulersToggleUndoablyAndTheMenuTitleFollows)
{
    TavloWindowController *controller = showNew(1);
    controller->tavloView()->setFocus();
    // The toolbar item's image follows the rulers at each validation.
    QAction *item = controller->toolbar()->itemAction(QStringLiteral("ToggleRulers"));
    ASSERT_TRUE(item);
    controller->validateWindowItems();
    // The image name and the menu title run opposite ways: the image "HideRulers" stands for
    // rulers that are hidden, while the title "Show Rulers" says what choosing the item does. The
    // same pair swaps once the rulers show.
    EXPECT_EQ(item->property("imageName").toString(), QStringLiteral("HideRulers"));
    EXPECT_EQ(router.validate(ToggleRulers).title, QStringLiteral("Show Rulers"));
    ASSERT_TRUE(router.perform(ToggleRulers));
    EXPECT_TRUE(controller->viewModel()->rulersVisible.get());
    EXPECT_EQ(router.validate(ToggleRulers).title, QStringLiteral("Hide Rulers"));
    controller->validateWindowItems();
    EXPECT_EQ(item->property("imageName").toString(), QStringLiteral("ShowRulers"));
    EXPECT_FALSE(item->icon().isNull());
    // Ends the group that collects the changes of this turn, so the undo below takes back the
    // toggle and nothing that follows joins it.
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_FALSE(controller->viewModel()->rulersVisible.get());
    ASSERT_TRUE(document->undoManager()->redo());
    EXPECT_TRUE(controller->viewModel()->rulersVisible.get());
    // Asking for what already is leaves no undo step.
    document->undoManager()->removeAllActions();
    controller->setRulersShouldBeVisible(true);
    EXPECT_FALSE(document->undoManager()->canUndo());
}

// Looks at the top level of each menu. Submenus are compared by their own title, and their
// contents are not searched.
TEST_F(DocumentWindowCommandsTest, NoMenuOfTheWindowListsAnItemTwice)
{
    TavloWindowController *controller = showNew(1);
    // Validation may hide items or change their titles, so it comes before the titles are
    // collected.
    controller->validateWindowItems();
    for (QAction *menu : controller->window()->menuBar()->actions()) {
        if (!menu->menu())
            continue;
        QStringList titles;
        for (QAction *action : menu->menu()->actions()) {
            // Separators and hidden items take no visible title, so two of them are no duplicate.
            if (action->isSeparator() || action->text().isEmpty() || !action->isVisible())
                continue;
            EXPECT_FALSE(titles.contains(action->text()))
                << qPrintable(menu->text().remove(QLatin1Char('&'))) << " > " << qPrintable(action->text());
            titles << action->text();
        }
    }
}

// The toggle hides the extras if one of them shows and otherwise shows them all. The origin does
// not count in that question, though it is switched along with the rest.
TEST_F(DocumentWindowCommandsTest, ExtrasHideAllWhenAnyShowsAndTheOriginAloneCountsAsNone)
{
    TavloWindowController *controller = showNew(1);
    VTPortfolio &portfolio = *document->portfolio();
    struct Case
    {
        const char *name;
        bool notes, origin;
        bool expectAllOn;
    };
    // With the notes showing, something is visible, so all five flags go off. With the origin
    // alone showing, nothing counts as visible, so all five go on.
    for (const Case &c : {Case {"only notes showing", true, false, false}, Case {"only the origin showing", false, true, true}}) {
        // All five flags are set in each round, as the round before has changed them.
        VFWithoutUndo(document->undoManager(), [&] {
            portfolio.setMagnetsVisible(false);
            portfolio.setLinksVisible(false);
            portfolio.setShowGuides(false);
            portfolio.setNotesVisible(c.notes);
            portfolio.setOriginVisible(c.origin);
        });
        ASSERT_TRUE(router.perform(ToggleExtras)) << c.name;
        controller->validateWindowItems();
        // As with the rulers, the image is named after the state: "ShowExtras" while they show.
        EXPECT_EQ(controller->toolbar()->itemAction(QStringLiteral("ToggleExtras"))->property("imageName").toString(),
                  c.expectAllOn ? QStringLiteral("ShowExtras") : QStringLiteral("HideExtras"))
            << c.name;
        for (bool flag : {portfolio.notesVisible(), portfolio.showGuides(), portfolio.magnetsVisible(),
                          portfolio.linksVisible(), portfolio.originVisible()})
            EXPECT_EQ(flag, c.expectAllOn) << c.name;
    }
}

TEST_F(DocumentWindowCommandsTest, CanvasStepsAndEditingCommandsValidateByPlaceAndReadOnly)
{
    TavloWindowController *controller = showNew(3);
    // The window opens on the first of three canvases, so there is a next one and no previous one.
    EXPECT_FALSE(router.validate(PreviousCanvas).enabled);
    EXPECT_TRUE(router.validate(NextCanvas).enabled);
    ASSERT_TRUE(router.perform(LastCanvas));
    EXPECT_EQ(controller->currentModel(), canvas(2));
    EXPECT_FALSE(router.validate(NextCanvas).enabled);
    ASSERT_TRUE(router.perform(PreviousCanvas));
    EXPECT_EQ(controller->currentModel(), canvas(1));

    // Replace All needs a search term to be available, so the field is filled before the focus
    // goes back to the canvas.
    controller->findBar()->findField()->setText(u"x"_qs);
    controller->tavloView()->setFocus();
    EXPECT_TRUE(router.validate(ReplaceAll).enabled);
    EXPECT_TRUE(router.validate(CheckSpelling).enabled);
    // The document and the view model each carry a read-only flag, and the test sets both.
    document->setReadOnly(true);
    controller->viewModel()->setReadOnly(true);
    EXPECT_FALSE(router.validate(ReplaceAll).enabled);
    EXPECT_FALSE(router.validate(Replace).enabled);
    EXPECT_FALSE(router.validate(CheckSpelling).enabled);
    // Finding still works in a read-only document.
    EXPECT_TRUE(router.validate(FindNext).enabled);
}

// Find, replace and spelling -----------------------------------------------------------------------------

TEST_F(DocumentWindowCommandsTest, FindGoesToTheCanvasOfTheMatchAndSelectsItsGraphic)
{
    // The first canvas has no match, so finding has to leave it; the second has two, so finding
    // has to go on and come round.
    TavloWindowController *controller = showNew(2);
    const auto first = shapeWithText(u"Nothing here"_qs);
    const auto second = shapeWithText(u"The Widget"_qs);
    const auto third = shapeWithText(u"another widget"_qs, QRectF(200, 10, 120, 40));
    add(0, {first});
    add(1, {second, third});
    // The fields are the text to find, its replacement and whether case matters.
    FindPattern pattern {u"widget"_qs, {}, false};
    ASSERT_TRUE(controller->findPattern(pattern, false));
    EXPECT_EQ(controller->currentModel(), canvas(1));
    ASSERT_TRUE(controller->lastMatch());
    const GraphicList selected = controller->viewModel()->currentSelection()->selectedGraphics();
    ASSERT_EQ(selected.size(), 1u);
    // The test does not rely on which of the two matches comes first. It asks that the second find
    // gives the other one and that the third returns to this one.
    const GraphicPtr firstFound = selected.front();
    // The next find goes on to the other match, then round to the first again.
    ASSERT_TRUE(controller->findPattern(pattern, false));
    const GraphicPtr secondFound = controller->viewModel()->currentSelection()->selectedGraphics().front();
    EXPECT_NE(firstFound, secondFound);
    ASSERT_TRUE(controller->findPattern(pattern, false));
    EXPECT_EQ(controller->viewModel()->currentSelection()->selectedGraphics().front(), firstFound);
    // Case matters when asked to.
    EXPECT_FALSE(controller->findPattern(FindPattern {u"WIDGET"_qs, {}, true}, false));
    EXPECT_EQ(controller->findBar()->message(), QStringLiteral("Not found"));
}

// The words lie on two canvases, one shape has two of them, and one shape is locked, so counting,
// reaching other canvases and leaving locked text alone are checked together.
TEST_F(DocumentWindowCommandsTest, ReplaceAllChangesEveryCanvasInOneUndoStep)
{
    TavloWindowController *controller = showNew(2);
    const auto a = shapeWithText(u"cat and cat"_qs);
    const auto b = shapeWithText(u"Cat"_qs);
    const auto locked = shapeWithText(u"cat"_qs, QRectF(200, 10, 50, 50));
    add(0, {a});
    add(1, {b, locked});
    VFWithoutUndo(document->undoManager(), [&] { locked->setIsLocked(true); });
    // Emptied so that the stack holds the replacement by itself; after one undo there must be
    // nothing left to undo.
    document->undoManager()->removeAllActions();
    // The replacement holds the pattern: it is not replaced again.
    EXPECT_EQ(controller->replaceAllOfPattern(FindPattern {u"cat"_qs, u"catalogue"_qs, false}), 3);
    EXPECT_EQ(textOf(a), QStringLiteral("catalogue and catalogue"));
    EXPECT_EQ(textOf(b), QStringLiteral("catalogue"));
    EXPECT_EQ(textOf(locked), QStringLiteral("cat")) << "locked text is not editable";
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Replace All"));
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(textOf(a), QStringLiteral("cat and cat"));
    EXPECT_EQ(textOf(b), QStringLiteral("Cat"));
    EXPECT_FALSE(document->undoManager()->canUndo());
}

// The selection holds a group and a plain shape; a third shape with the same word stays outside it
// as the control.
TEST_F(DocumentWindowCommandsTest, ReplaceAllInSelectionLeavesTheOtherGraphicsAlone)
{
    TavloWindowController *controller = showNew(1);
    const auto inGroup = shapeWithText(u"cat"_qs);
    const auto group = std::make_shared<Group>(GraphicList {inGroup});
    const auto chosen = shapeWithText(u"cat, cat"_qs, QRectF(200, 10, 80, 40));
    const auto other = shapeWithText(u"cat"_qs, QRectF(10, 200, 80, 40));
    add(0, {group, chosen, other});
    controller->findBar()->showAndFocus();
    // Typed key by key as a person would, so the field sends its usual signals for each letter.
    QTest::keyClicks(controller->findBar()->findField(), u"cat"_qs);
    controller->findBar()->replaceField()->setText(u"dog"_qs);
    EXPECT_FALSE(router.validate(ReplaceAllInSelection).enabled) << "nothing selected";
    controller->clearAndSelectGraphics({group, chosen});
    ASSERT_TRUE(router.perform(ReplaceAllInSelection));
    EXPECT_EQ(textOf(inGroup), QStringLiteral("dog")) << "groups are looked into";
    EXPECT_EQ(textOf(chosen), QStringLiteral("dog, dog"));
    EXPECT_EQ(textOf(other), QStringLiteral("cat"));
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Replace All"));
}

// The positions used below come from the text "one cat, two cats, three cats": the word starts at
// 4, 13 and 25, and the text ends at 29.
TEST_F(DocumentWindowCommandsTest, FindOpensTheEditorOnTheMatchAndGoesOnFromItsSelection)
{
    TavloWindowController *controller = showNew(1);
    const auto shape = shapeWithText(u"one cat, two cats, three cats"_qs);
    const auto other = shapeWithText(u"no animals"_qs, QRectF(200, 10, 120, 40));
    add(0, {shape, other});
    controller->findBar()->showAndFocus();
    QTest::keyClicks(controller->findBar()->findField(), u"cat"_qs);
    // Answers nothing unless an editor is open on this very shape, so a match opened in another
    // shape would fail the comparison. A range is a start and a length.
    auto editorSelection = [&]() -> std::optional<VTTextRange> {
        CanvasTextEditing *editing = controller->canvasTextEditing();
        if (!editing || !editing->editor() || editing->editingGraphic() != shape.get())
            return std::nullopt;
        return editing->editor()->selectedRanges().value(0);
    };
    ASSERT_TRUE(router.perform(FindNext));
    EXPECT_EQ(editorSelection(), (VTTextRange {4, 3})) << "the editor is open on the match, the match selected";
    EXPECT_TRUE(controller->findBar()->findField()->hasFocus()) << "the find bar keeps the keyboard";
    ASSERT_TRUE(router.perform(FindNext));
    EXPECT_EQ(editorSelection(), (VTTextRange {13, 3}));
    // The person puts the caret before the last match: the next find goes on from there.
    controller->canvasTextEditing()->editor()->setSelectedRange(VTTextRange {20, 0});
    ASSERT_TRUE(router.perform(FindNext));
    EXPECT_EQ(editorSelection(), (VTTextRange {25, 3}));
    // Backwards from there, and round the end of the text to its start.
    ASSERT_TRUE(router.perform(FindPrevious));
    EXPECT_EQ(editorSelection(), (VTTextRange {13, 3}));
    // Position 28 is the end of the last match. No match begins after it, and the other shape
    // holds none, so the search wraps to 4.
    controller->canvasTextEditing()->editor()->setSelectedRange(VTTextRange {28, 0});
    ASSERT_TRUE(router.perform(FindNext));
    EXPECT_EQ(editorSelection(), (VTTextRange {4, 3}));
    // Text typed into the editor is found before it is committed.
    controller->canvasTextEditing()->editor()->setSelectedRange(VTTextRange {0, 0});
    // Four characters put in at the start move the rest along, so the text now ends at 33. From
    // there the search wraps and meets the new word at 0, which the shape itself does not hold
    // yet.
    controller->canvasTextEditing()->editor()->insertText(u"cat "_qs);
    controller->canvasTextEditing()->editor()->setSelectedRange(VTTextRange {33, 0});
    ASSERT_TRUE(router.perform(FindNext));
    EXPECT_EQ(editorSelection(), (VTTextRange {0, 3}));
}

// Replacing changes the shape's text while an editor is still open on it, so the editor, the shape
// and the end of editing must not undo each other's work.
TEST_F(DocumentWindowCommandsTest, ReplaceChangesTheMatchFoundInTheOpenEditorAndKeepsItWhenEditingEnds)
{
    TavloWindowController *controller = showNew(1);
    const auto shape = shapeWithText(u"red, red"_qs);
    add(0, {shape});
    controller->findBar()->showAndFocus();
    QTest::keyClicks(controller->findBar()->findField(), u"red"_qs);
    controller->findBar()->replaceField()->setText(u"blue"_qs);
    ASSERT_TRUE(router.perform(FindNext));
    ASSERT_TRUE(controller->canvasTextEditing()->editor());
    // The person types into the editor before replacing: both changes stay.
    controller->canvasTextEditing()->editor()->setSelectedRange(VTTextRange {8, 0});
    controller->canvasTextEditing()->editor()->insertText(u"!"_qs);
    // Typing moved the selection away from the match; Replace works on the selected match, so it
    // is selected again.
    controller->canvasTextEditing()->editor()->setSelectedRange(VTTextRange {0, 3});
    ASSERT_TRUE(router.perform(Replace));
    EXPECT_EQ(textOf(shape), QStringLiteral("blue, red!"));
    // Goes on to the second "red", which now starts at 6, because "blue" is one character longer
    // than the word it replaced.
    ASSERT_TRUE(router.perform(FindNext));
    ASSERT_TRUE(router.perform(Replace));
    EXPECT_EQ(textOf(shape), QStringLiteral("blue, blue!"));
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Replace"));
    controller->endEditing();
    EXPECT_EQ(textOf(shape), QStringLiteral("blue, blue!")) << "the end of editing keeps the replacement";
    // Replace All with the editor open on a text replaces in it as well.
    controller->findBar()->findField()->setText(u"blue"_qs);
    controller->findBar()->replaceField()->setText(u"green"_qs);
    // The search now starts from the find bar, as it does for a person who has just typed a new
    // term there.
    controller->findBar()->findField()->setFocus();
    ASSERT_TRUE(router.perform(FindNext));
    ASSERT_TRUE(controller->canvasTextEditing()->editor());
    ASSERT_TRUE(router.perform(ReplaceAll));
    // If the editor still held the old text, ending the session would write it back over the
    // replacement.
    controller->endEditing();
    EXPECT_EQ(textOf(shape), QStringLiteral("green, green!"));
}

// Spelling starts on the canvas shown, where the text is correct, and has to go on to the second
// canvas to find the wrong word.
TEST_F(DocumentWindowCommandsTest, CheckSpellingFindsTheMisspeltWordInAShape)
{
    // Without a dictionary there is nothing to check against, so the test is skipped and does not
    // fail.
    if (!SpellingChecker::shared().isAvailable())
        GTEST_SKIP() << "no Hunspell dictionary installed (hunspell-en-us)";
    TavloWindowController *controller = showNew(2);
    const auto good = shapeWithText(u"A proper sentence"_qs);
    const auto bad = shapeWithText(u"The qiuck brown fox"_qs);
    add(0, {good});
    add(1, {bad});
    ASSERT_TRUE(router.perform(CheckSpelling));
    EXPECT_EQ(controller->lastMisspelledWord(), QStringLiteral("qiuck"));
    EXPECT_EQ(controller->currentModel(), canvas(1));
    EXPECT_EQ(controller->viewModel()->currentSelection()->selectedGraphics(), GraphicList {bad});
    EXPECT_TRUE(controller->window()->statusBar()->currentMessage().contains(u"qiuck"_qs));
    // Once it is mended there is nothing left.
    VFWithoutUndo(document->undoManager(), [&] { bad->textArea()->setContents(AttributedString(u"The quick brown fox"_qs)); });
    // With no word left the call answers false and also forgets the word found before.
    EXPECT_FALSE(controller->checkSpelling());
    EXPECT_TRUE(controller->lastMisspelledWord().isEmpty());
}

// Three words are wrong, one for each way of dealing with them: a guess from the list, a
// correction typed by hand, and Ignore.
TEST_F(DocumentWindowCommandsTest, TheSpellingPanelChangesOrIgnoresTheMisspeltWordAndFindsTheNext)
{
    if (!SpellingChecker::shared().isAvailable())
        GTEST_SKIP() << "no Hunspell dictionary installed (hunspell-en-us)";
    TavloWindowController *controller = showNew(1);
    const auto shape = shapeWithText(u"The qiuck brown fox jumpd over zorblatt"_qs);
    add(0, {shape});
    ASSERT_TRUE(router.perform(ShowGuessPanel));
    SpellingPanel *panel = controller->spellingPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->changeButton()->isEnabled()) << "nothing found yet";

    QTest::mouseClick(panel->findNextButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->wordLabel()->text().contains(u"qiuck"_qs));
    ASSERT_GT(panel->guessList()->count(), 0);
    // The order of the guesses depends on the dictionary, so the wanted word is looked up instead
    // of taken from the top.
    const QList<QListWidgetItem *> quick = panel->guessList()->findItems(u"quick"_qs, Qt::MatchExactly);
    ASSERT_FALSE(quick.isEmpty());
    // Choosing a guess copies it into the correction field, and the Change button takes the word
    // from there.
    panel->guessList()->setCurrentItem(quick.front());
    EXPECT_EQ(panel->correctionField()->text(), QStringLiteral("quick"));
    TestPictures::save(panel->grab(), QStringLiteral("DocumentWindow-spelling.png"));
    QTest::mouseClick(panel->changeButton(), Qt::LeftButton);
    EXPECT_EQ(textOf(shape), QStringLiteral("The quick brown fox jumpd over zorblatt"));
    EXPECT_TRUE(panel->wordLabel()->text().contains(u"jumpd"_qs)) << "the next one is shown at once";

    // A correction typed by hand.
    panel->correctionField()->setText(u"jumped"_qs);
    // Return in the field does the same as the Change button, including the search for the next
    // word.
    QTest::keyClick(panel->correctionField(), Qt::Key_Return);
    EXPECT_EQ(textOf(shape), QStringLiteral("The quick brown fox jumped over zorblatt"));
    ASSERT_TRUE(controller->lastMisspelledWord() == u"zorblatt"_qs);

    // Ignored: the word is taken as correct from now on.
    QTest::mouseClick(panel->ignoreButton(), Qt::LeftButton);
    // The ignored word was the last wrong one, so there is nothing to change and the button is off
    // again.
    EXPECT_FALSE(panel->changeButton()->isEnabled());
    EXPECT_TRUE(panel->wordLabel()->text().contains(u"No misspelt words"_qs));
    EXPECT_EQ(textOf(shape), QStringLiteral("The quick brown fox jumped over zorblatt"));
    // Takes back "jumped" and leaves "quick" in place, which shows that the two corrections are
    // separate steps.
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(textOf(shape), QStringLiteral("The quick brown fox jumpd over zorblatt")) << "each change is one undo step";
}

// One graphic matches by its text, one by its notes and one by its name. The last match is inside
// a group, and there the group is selected in place of its member.
TEST_F(DocumentWindowCommandsTest, ToolbarSearchSelectsMatchingGraphicsInItsScopes)
{
    TavloWindowController *controller = showNew(1);
    const auto byText = shapeWithText(u"Router"_qs);
    const auto byNotes = shapeWithText(u"plain"_qs, QRectF(200, 10, 50, 50));
    const auto byName = shapeWithText(u"plain"_qs, QRectF(300, 10, 50, 50));
    const auto member = shapeWithText(u"router inside"_qs, QRectF(400, 10, 50, 50));
    const auto group = std::make_shared<Group>(GraphicList {member});
    VFWithoutUndo(document->undoManager(), [&] {
        byNotes->setNotes(AttributedString(u"the router's note"_qs));
        byName->setGraphicName(u"Router 2"_qs);
    });
    add(0, {byText, byNotes, byName, group});
    ToolbarSearchField *field = controller->toolbar()->searchField();
    EXPECT_EQ(field->width(), 200);
    QTest::keyClicks(field, u"router"_qs);
    const auto selected = [&] {
        // A set is used because the order of the selection is not what is tested.
        QSet<Graphic *> set;
        for (const GraphicPtr &graphic : controller->viewModel()->currentSelection()->selectedGraphics())
            set.insert(graphic.get());
        return set;
    };
    EXPECT_EQ(selected(), (QSet<Graphic *> {byText.get(), byNotes.get(), byName.get(), group.get()}));
    // Notes off: the graphic with the term only in its notes is left out.
    controller->changeSearchParameters(2);
    // Changing the scopes is followed by a new search with the same term, after which the
    // selection is compared again.
    controller->startSearch(field->text());
    EXPECT_EQ(selected(), (QSet<Graphic *> {byText.get(), byName.get(), group.get()}));
    // An empty term selects nothing.
    field->clear();
    EXPECT_TRUE(selected().isEmpty());
    // Return keeps the term among at most five recent searches.
    for (const char *term : {"a", "b", "c", "d", "e", "f"}) {
        field->setText(QString::fromLatin1(term));
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Six terms were entered and five are kept, newest first, so "a" is the one that fell out.
    EXPECT_EQ(field->recentSearches(), (QStringList {u"f"_qs, u"e"_qs, u"d"_qs, u"c"_qs, u"b"_qs}));
}

// Jumps ----------------------------------------------------------------------------------------------

TEST_F(DocumentWindowCommandsTest, JumpsGoToACanvasAndToAGraphicsOutermostGroup)
{
    TavloWindowController *controller = showNew(3);
    const auto inner = shapeWithText(u"inner"_qs, QRectF(600, 500, 40, 40));
    // Two levels of groups, so that selecting the direct parent would be told apart from selecting
    // the outermost group.
    const auto innerGroup = std::make_shared<Group>(GraphicList {inner});
    const auto outerGroup = std::make_shared<Group>(GraphicList {innerGroup});
    const auto other = shapeWithText(u"other"_qs);
    add(2, {outerGroup, other});

    // This jump asks for the canvas as it is, so the position and zoom there are left alone.
    controller->performJump(DocumentJump(document->portfolio()->models()[1], CanvasJumpRegion::AsIs));
    EXPECT_EQ(controller->currentModel(), canvas(1));
    controller->performJump(DocumentJump::toGraphic(inner));
    EXPECT_EQ(controller->currentModel(), canvas(2));
    // A graphic inside groups is reached through the outermost one, so that is what ends up
    // selected, and "other" on the same canvas is not.
    EXPECT_EQ(controller->viewModel()->currentSelection()->selectedGraphics(), GraphicList {outerGroup});
    EXPECT_EQ(controller->beepCount(), 0);
}

TEST_F(DocumentWindowCommandsTest, AJumpToAMissingCanvasBeepsAndChangesNothing)
{
    TavloWindowController *controller = showNew(2);
    // A canvas of another document.
    auto elsewhere = std::make_shared<VTTavloDocument>();
    elsewhere->portfolio()->addModel();
    std::shared_ptr<VTModel> gone = elsewhere->portfolio()->models().back();
    controller->performJump(DocumentJump(gone, CanvasJumpRegion::AsIs));
    EXPECT_EQ(controller->beepCount(), 1);
    EXPECT_EQ(controller->currentModel(), canvas(0));
    // A canvas that went away altogether beeps too.
    DocumentJump stale(gone, CanvasJumpRegion::AsIs);
    // Both holders are let go, the pointer and then the document whose portfolio contained the
    // canvas. The jump was made while the canvas still lived.
    gone.reset();
    elsewhere.reset();
    controller->performJump(stale);
    EXPECT_EQ(controller->beepCount(), 2);
    EXPECT_EQ(controller->currentModel(), canvas(0));
}

TEST_F(DocumentWindowCommandsTest, AJumpShowingTheWholeCanvasNeverZoomsAboveActualSize)
{
    TavloWindowController *controller = showNew(2);
    // Far smaller than the window. Fitting 100 x 80 into it would take a zoom well above 1, which
    // is where the limit applies.
    VFWithoutUndo(document->undoManager(), [&] { canvas(1)->setCanvasSize(QSizeF(100, 80)); });
    controller->performJump(DocumentJump(document->portfolio()->models()[1], CanvasJumpRegion::EntireCanvas));
    EXPECT_EQ(controller->currentModel(), canvas(1));
    EXPECT_DOUBLE_EQ(controller->tavloView()->zoom(), 1.0);
    // The jump sets a zoom once; it does not switch the canvas to a lasting fit in the window.
    EXPECT_FALSE(controller->viewModel()->fitInWindowForModel(canvas(1)));
}

// Presentation ----------------------------------------------------------------------------------------

TEST_F(DocumentWindowCommandsTest, PresentationHidesTheChromeAndEscapeBringsItBack)
{
    TavloWindowController *controller = showNew(1);
    add(0, {shapeWithText(u"slide"_qs, QRectF(50, 50, 200, 100))});
    VTWindow *window = controller->window();
    // One sidebar is hidden beforehand, so ending the presentation has to restore the earlier
    // state and not simply show both.
    controller->setSidebarShown(false, false); // only the left one shows
    // Whether any column of a sidebar shows.
    const auto columnsShow = [controller](bool left) {
        const QList<QWidget *> columns = controller->paletteSidebars()->sidebarColumns(left);
        return std::any_of(columns.begin(), columns.end(), [](QWidget *column) { return column->isVisible(); });
    };
    // Switched on so that its absence while presenting is the presentation's doing.
    controller->setStatusBarShown(true);
    ASSERT_TRUE(router.perform(ShowPresentation));
    settle();
    PresentationMode *presentation = controller->presentation();
    EXPECT_TRUE(presentation->isPresenting());
    EXPECT_TRUE(controller->tavloView()->presentationMode());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(controller->toolbar()->isVisible());
    EXPECT_FALSE(window->statusBar()->isVisible());
    EXPECT_FALSE(columnsShow(true));
    EXPECT_FALSE(columnsShow(false));
    EXPECT_FALSE(window->menuBar()->isVisible());
    ToolBar *tools = window->findChild<ToolBar *>();
    QWidget *rulerBar = controller->paletteSidebars()->rulerAccessory();
    ASSERT_TRUE(tools && rulerBar);
    EXPECT_FALSE(tools->isVisible());
    EXPECT_FALSE(rulerBar->isVisible());
    EXPECT_TRUE(presentation->isPointerHidden());
    // The same command starts and ends a presentation, and its title tells which one comes next.
    EXPECT_EQ(router.validate(ShowPresentation).title, QStringLiteral("End Presentation"));
    // The browse tool takes the clicks while presenting.
    ASSERT_TRUE(controller->modeController());
    EXPECT_EQ(controller->modeController()->currentTool()->className(), QStringLiteral("VTBrowseTool"));

    // The key goes to the canvas view, which has the keyboard while presenting.
    QTest::keyClick(controller->tavloView(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(presentation->isPresenting());
    EXPECT_FALSE(controller->tavloView()->presentationMode());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(controller->toolbar()->isVisible());
    EXPECT_TRUE(window->statusBar()->isVisible());
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_TRUE(columnsShow(true));
    EXPECT_FALSE(columnsShow(false)) << "the sidebar hidden before stays hidden";
    EXPECT_TRUE(tools->isVisible());
    EXPECT_TRUE(rulerBar->isVisible());
    EXPECT_FALSE(presentation->isPointerHidden());
    // The tool in use before comes back together with the rest of the window.
    EXPECT_EQ(controller->modeController()->currentTool()->className(), QStringLiteral("VTSelectionTool"));
}

// Presenting, the canvas's content fills the screen, centred; a selected graphic is focused
// on (and the canvas held still); plain arrows page, Shift arrows still nudge.
TEST_F(DocumentWindowCommandsTest, PresentationFitsTheContentAndFollowsTheSelection)
{
    TavloWindowController *controller = showNew(1);
    const auto left = shapeWithText(u"left"_qs, QRectF(50, 50, 100, 100));
    const auto right = shapeWithText(u"right"_qs, QRectF(400, 300, 100, 100));
    add(0, {left, right});
    // The scroll view is needed for its flag that holds the canvas still.
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    ASSERT_TRUE(scroll);
    // Started directly and not through the command, as the test is about what is shown and not
    // about the menu.
    controller->presentation()->start();
    settle();
    TavloView *view = controller->tavloView();
    const QRectF content = left->drawingBounds().united(right->drawingBounds());
    // Within a screen pixel of rounding by the scroll bars.
    EXPECT_TRUE(view->visibleDocumentRect().adjusted(-1, -1, 1, 1).contains(content));
    const QSizeF seen = view->visibleDocumentRect().size();
    // Content and screen rarely have the same proportions, so it is enough that one direction has
    // less than a point to spare; the other may have plenty.
    EXPECT_LT(std::min(seen.width() - content.width(), seen.height() - content.height()), 1.0) << "it fills the screen";
    EXPECT_FALSE(scroll->disableScrolling());

    view->selection()->clearAndSelectGraphic(right);
    settle();
    // The focus is judged by the vertical centre, with 2 points of tolerance.
    EXPECT_NEAR(view->visibleDocumentRect().center().y(), right->drawingBounds().center().y(), 2.0);
    EXPECT_TRUE(scroll->disableScrolling()) << "focused, the canvas holds still";

    const QPointF before = right->bounds().topLeft();
    // With the shape selected, a plain arrow would move it outside a presentation; here the key
    // goes to paging instead.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(right->bounds().topLeft(), before) << "a plain arrow pages";
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_GT(right->bounds().left(), before.x()) << "Shift still nudges";

    controller->presentation()->stop();
    settle();
    // The hold belongs to the focused graphic and must not outlast the presentation.
    EXPECT_FALSE(scroll->disableScrolling());
}

// The presentation did not bring the window into full screen, so it must not take it out again.
TEST_F(DocumentWindowCommandsTest, PresentationInAFullScreenWindowStaysFullScreen)
{
    TavloWindowController *controller = showNew(1);
    controller->window()->showFullScreen();
    settle();
    controller->presentation()->start();
    controller->presentation()->stop();
    settle();
    EXPECT_TRUE(controller->window()->isFullScreen());
    EXPECT_TRUE(controller->toolbar()->isVisible());
}

// Remembered window state -----------------------------------------------------------------------------------

TEST_F(DocumentWindowCommandsTest, TheWindowComesBackAsItWasAfterCloseAndReopen)
{
    // The store is pointed into the sandbox before remembering is enabled, so the person's own
    // window records are not touched.
    WindowRestoration::setStorageFile(sandbox.path(u"WindowStates.plist"_qs));
    WindowRestoration::setEnabled(true);
    const QString path = sandbox.path(u"Plan.tavlo"_qs);
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 2));
    Error error;
    auto opened = documents.openDocument(path, true, &error);
    ASSERT_TRUE(opened) << error.toString().toStdString();
    TavloWindowController *controller = windows.controllersFor(opened.get()).front();
    // The window has to finish its first layout, or later steps of it could overrule the geometry
    // set next.
    settle();
    controller->window()->setGeometry(120, 90, 900, 640);
    settle();
    VTModel *second = opened->portfolio()->models()[1].get();
    // From here on the window is made to differ from a new one in five ways: canvas, zoom, rulers,
    // right sidebar and toolbar.
    controller->displayModel(second);
    controller->viewModel()->setZoomLevelForModel(1.5, second);
    controller->setRulersShouldBeVisible(true);
    controller->setSidebarShown(false, false);
    controller->toolbar()->hide();
    const QRect frame = controller->window()->geometry();
    // Closing without saving: the document's own record stays as it was.
    controller->window()->close();
    settle();
    // The order of the two halves matters: the controller may be gone once the list is empty, so
    // it is looked at only when it is still listed.
    ASSERT_TRUE(windows.controllersFor(opened.get()).isEmpty() || !controller->isWindowLoaded());
    ASSERT_TRUE(WindowRestoration::windowInfoFor(path)) << "nothing was remembered for " << path.toStdString();
    // Lets go of the test's own hold on the first document before the file is opened again.
    opened.reset();

    auto reopened = documents.openDocument(path, true, &error);
    ASSERT_TRUE(reopened) << error.toString().toStdString();
    TavloWindowController *again = windows.controllersFor(reopened.get()).front();
    settle();
    // The size is compared and the position is not, because the window system may place a window
    // elsewhere.
    EXPECT_EQ(again->window()->geometry().size(), frame.size());
    VTModel *secondAgain = reopened->portfolio()->models()[1].get();
    EXPECT_DOUBLE_EQ(again->viewModel()->zoomLevelForModel(secondAgain), 1.5);
    EXPECT_TRUE(again->viewModel()->rulersVisible.get());
    EXPECT_TRUE(again->toolbar()->isHidden());
    EXPECT_FALSE(again->sidebarShown(false));
    // The left sidebar was left alone, so it has to show; this rules out a restore that hides
    // both.
    EXPECT_TRUE(again->sidebarShown(true));
    for (QWidget *column : again->paletteSidebars()->sidebarColumns(false))
        EXPECT_TRUE(column->isHidden());
    // These settings are static and would reach the tests that follow, so both are put back.
    WindowRestoration::setEnabled(false);
    WindowRestoration::setStorageFile({});
}

TEST_F(DocumentWindowCommandsTest, AClosedWindowIsRememberedAtOnceAndReachesTheFileBesideOtherProcessesRecords)
{
    // The file is written off the main thread, merged with what is on disk then: a record another
    // process wrote since this one read the file stays.
    const QString storage = sandbox.path(u"WindowStates.plist"_qs);
    WindowRestoration::setStorageFile(storage);
    WindowRestoration::setEnabled(true);
    const QString path = sandbox.path(u"Plan.tavlo"_qs);
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    // This look is a step of the test as well as a check: it makes the process read the store
    // while it is still empty, so the record written next is unknown to it.
    EXPECT_FALSE(WindowRestoration::windowInfoFor(path)) << "the file is read before the other process writes";
    const QString other = sandbox.path(u"Other.tavlo"_qs);
    // A record in the shape the store uses, with a frame and the time it was saved, so it passes
    // for one from another process.
    const PlistDictionary otherRecord {{u"Window"_qs, PlistDictionary {{u"Frame"_qs, u"{{1, 2}, {300, 400}}"_qs}}},
                                       {u"Saved"_qs, QDateTime::currentSecsSinceEpoch()}};
    // Written straight to the file, past the restoration code, whose copy in memory therefore
    // stays as it was.
    ASSERT_TRUE(VFWriteFileAtomically(storage, PlistIO::write(Plist(PlistDictionary {{other, otherRecord}}), PlistIO::Format::Binary),
                                      nullptr));
    Error error;
    auto opened = documents.openDocument(path, true, &error);
    ASSERT_TRUE(opened) << error.toString().toStdString();
    settle();
    windows.controllersFor(opened.get()).front()->window()->close();
    settle();
    EXPECT_TRUE(WindowRestoration::windowInfoFor(path)) << "remembered without waiting for the disk";

    // Waits for the queued write. Reading before it would see the file with the other record
    // alone.
    VFFileWriteQueue::shared().flush();
    QFile file(storage);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Plist onDisk = PlistIO::read(file.readAll(), &error);
    ASSERT_TRUE(onDisk.isDictionary()) << error.toString().toStdString();
    // Records are kept under the absolute path of the document. Had the file been written from
    // memory alone, the next check would find the other record missing.
    EXPECT_TRUE(onDisk.toDictionary().value(QFileInfo(path).absoluteFilePath()).isDictionary());
    EXPECT_EQ(onDisk.toDictionary().value(other), Plist(otherRecord));
    WindowRestoration::setEnabled(false);
    WindowRestoration::setStorageFile({});
}

} // namespace

// What a person sees ------------------------------------------------------------------------------------

namespace {

// A full dark palette set by hand, so the picture does not depend on the desktop's theme.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
    palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x36));
    palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7b, 0xd9));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    palette.setColor(QPalette::Mid, QColor(0x26, 0x26, 0x28));
    // Setting a role without a group colours it in every group, so the disabled shades have to
    // come after the lines above or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x84));
    return palette;
}

// Looks at every second pixel in both directions, so the result is about a quarter of the real
// count: 2000 here stands for some 8000 pixels. Red, green and blue must each lie within the
// tolerance.
int pixelsOf(const QImage &image, const QColor &colour, int tolerance = 6)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= tolerance && std::abs(pixel.green() - colour.green()) <= tolerance &&
                std::abs(pixel.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

} // namespace

TEST_F(DocumentWindowCommandsTest, FullWindowScreenshotsInLightAndDarkPalettes)
{
    // The palette is shared by the whole application and is put back after the loop.
    const QPalette original = QApplication::palette();
    for (const auto &[name, palette] : {std::pair {"light", original}, std::pair {"dark", darkPalette()}}) {
        // Set before the document is opened, so the window and its icons are made under the
        // palette they are checked against.
        QApplication::setPalette(palette);
        Error error;
        auto sample = documents.openDocument(QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo"), true, &error);
        ASSERT_TRUE(sample) << error.toString().toStdString();
        TavloWindowController *controller = windows.controllersFor(sample.get()).front();
        controller->window()->resize(1440, 860);
        controller->findBar()->showAndFocus();
        controller->findBar()->findField()->setText(u"Sample"_qs);
        // The search term goes into the find bar and the toolbar's own field is left empty, which
        // keeps a selection out of the picture.
        controller->toolbar()->searchField()->setText(QString());
        settle();
        const QImage shot = controller->window()->grab().toImage();
        const QString file = QStringLiteral(VT_BINARY_DIR "/tests/DocumentWindow-%1.png").arg(QString::fromLatin1(name));
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
        // The toolbar, the find bar, both sidebars and the status bar are laid out in the window.
        // The toolbar holds the style tray before its search field (in its overflow menu when
        // the window is too narrow for every item).
        QAction *tray = controller->toolbar()->itemAction(QStringLiteral("StyleTray"));
        ASSERT_TRUE(tray);
        // The widget exists even when a narrow window moves the item into the overflow menu, so
        // this holds at either size.
        EXPECT_TRUE(controller->toolbar()->widgetForAction(tray));
        const QList<QAction *> items = controller->toolbar()->actions();
        // The position in the list of actions is the order from left to right.
        EXPECT_LT(items.indexOf(tray), items.indexOf(controller->toolbar()->itemAction(QStringLiteral("Search"))));
        QList<QWidget *> parts {controller->toolbar(), controller->findBar(), controller->window()->statusBar()};
        parts << controller->paletteSidebars()->sidebarColumns(true) << controller->paletteSidebars()->sidebarColumns(false);
        for (QWidget *part : parts) {
            ASSERT_TRUE(part);
            EXPECT_TRUE(part->isVisible()) << name << " " << part->objectName().toStdString();
            EXPECT_GT(part->width(), 0);
        }
        // The window's own colour is the palette's, and the canvas's white is on it.
        EXPECT_GT(pixelsOf(shot, palette.color(QPalette::Window)), 2000) << name << ": see " << file.toStdString();
        EXPECT_GT(pixelsOf(shot, Qt::white), 2000) << name << ": see " << file.toStdString();
        // The tool buttons are drawn in the palette's text colour, so they read on either palette.
        ToolBar *tools = controller->window()->findChild<ToolBar *>();
        ASSERT_TRUE(tools);
        ASSERT_FALSE(tools->actions().isEmpty());
        // The first tool stands for the others, rendered at a small fixed size.
        const QImage icon = tools->actions().front()->icon().pixmap(24, 24).toImage();
        const QColor text = palette.color(QPalette::ButtonText);
        int inked = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                // Counts the solid pixels whose lightness is close to that of the button text.
                // Dark ink on the dark palette would give almost none.
                inked += pixel.alpha() > 200 && std::abs(pixel.lightness() - text.lightness()) < 40;
            }
        EXPECT_GT(inked, 20) << name;
        // Closed before the next round, so the second palette gets a window built for it.
        controller->window()->close();
        settle();
    }
    QApplication::setPalette(original);
}

// Words are put into each place of a document that holds some: text, names, notes, links, user
// data, titles, layers and symbols. The copy that goes out is then opened again and read.
TEST_F(DocumentWindowCommandsTest, FeedbackWithTheDocumentAttachesAnObscuredCopy)
{
    TavloWindowController *controller = showNew(1);
    const std::shared_ptr<ShapedGraphic> shape = shapeWithText(u"Secret plan"_qs);
    PlistDictionary data;
    // Four kinds of value, under keys of four different shapes.
    data.insert(u"Cost"_qs, 1500);
    data.insert(u"Approved"_qs, true);
    data.insert(u"Signed"_qs, QDateTime(QDate(2024, 3, 9), QTime(14, 30), Qt::UTC));
    data.insert(u"Customer name"_qs, u"Acme"_qs);
    shape->setUserData(data);
    shape->setGraphicName(u"Box <%Page%> end"_qs);
    shape->setNotes(AttributedString(u"Call Ann at 5"_qs));
    shape->setLink(std::make_shared<const Link>(Link::withURLString(u"https://example.com/plan"_qs)));
    const std::shared_ptr<ShapedGraphic> filed = shapeWithText(u"See file"_qs, QRectF(200, 10, 120, 40));
    // A link to a file carries a path, which names folders and files and so needs the same
    // treatment as a web address.
    filed->setLink(std::make_shared<const Link>(
        Link::withFileReference(VTFileReference::withRelativePath(u"plans/Budget 2024.pdf"_qs))));
    add(0, {shape, filed});
    VFWithoutUndo(document->undoManager(), [&] {
        canvas(0)->setSheetTitle(u"Launch plan"_qs);
        canvas(0)->layerAtIndex(0)->setName(u"Draft notes"_qs);
        // Symbol masters live on a canvas of their own, outside the list of ordinary canvases.
        document->portfolio()->makeReferenceGraphicsModel()->addGraphic(shapeWithText(u"Logo words"_qs));
    });
    QList<Feedback::Mail> sent;
    // Takes the place of the mail program: the mail is kept for inspection, and true reports it as
    // sent.
    FeedbackSheet *sheet = FeedbackSheet::present(controller->window(), document.get(), [&](const Feedback::Mail &mail) {
        sent << mail;
        return true;
    });
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(FeedbackSheet::present(controller->window(), document.get())) << "one sheet at a time";
    QCheckBox *obscure = sheet->obscureBox();
    if (!obscure->isChecked())
        QTest::mouseClick(obscure, Qt::LeftButton, {}, QPoint(6, obscure->height() / 2));
    ASSERT_TRUE(obscure->isChecked());
    QTest::mouseClick(sheet->findChild<QPushButton *>(u"emailDocument"_qs), Qt::LeftButton);
    settle();
    ASSERT_EQ(sent.size(), 1);
    const Feedback::Mail &mail = sent.front();
    EXPECT_TRUE(mail.body.isEmpty()) << mail.body.toStdString();
    ASSERT_FALSE(mail.attachment.isEmpty());
    EXPECT_TRUE(QFileInfo(mail.attachment).fileName().startsWith(u"Feedback "_qs));
    GraphDocument copy;
    Error error;
    // Read with the ordinary document reader, so the copy is shown to be a complete document as
    // well as an obscured one.
    ASSERT_TRUE(copy.readFromURL(mail.attachment, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    EXPECT_FALSE(copy.creator().isEmpty());
    // The two checks belong together: the name is replaced and not merely left out.
    EXPECT_NE(copy.creator(), GraphDocument::currentUserName()) << "the maker of a document never saved is obscured";
    EXPECT_FALSE(copy.lastModifier().isEmpty());
    EXPECT_NE(copy.lastModifier(), GraphDocument::currentUserName()) << "and so is its last modifier";
    const VTModelPtr &sentCanvas = copy.portfolio()->models().front();
    // Letters and digits turn into "x" one for one and spaces stay, so "Launch plan" gives six and
    // four. The layout of the copy thus stays close to the original.
    EXPECT_EQ(sentCanvas->sheetTitle(), QStringLiteral("xxxxxx xxxx"));
    EXPECT_EQ(sentCanvas->layerAtIndex(0)->name(), QStringLiteral("xxxxx xxxxx"));
    const GraphicList graphics = sentCanvas->graphics();
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(textOf(graphics.front()), QStringLiteral("xxxxxx xxxx"));
    // The text between "<%" and "%>" is a variable that the program fills in. Obscured, it would
    // no longer work in the copy.
    EXPECT_EQ(graphics.front()->graphicName(), QStringLiteral("xxx <%Page%> xxx")) << "placeholders stay readable";
    EXPECT_EQ(graphics.front()->notes().text(), QStringLiteral("xxxx xxx xx x"));
    ASSERT_TRUE(graphics.front()->link());
    EXPECT_EQ(graphics.front()->link()->linkType(), VTLinkType::URL);
    // The punctuation of the address is kept, so "https" becomes five marks before "://" and the
    // result still reads as a URL.
    EXPECT_EQ(graphics.front()->link()->urlString(), QStringLiteral("xxxxx://xxxxxxx.xxx/xxxx"));
    ASSERT_TRUE(graphics.back()->link());
    ASSERT_EQ(graphics.back()->link()->linkType(), VTLinkType::File);
    ASSERT_TRUE(graphics.back()->link()->fileReference());
    EXPECT_EQ(graphics.back()->link()->fileReference()->relativePath(), QStringLiteral("xxxxx/xxxxxx xxxx.xxx"));
    // The relative path went out obscured above; an absolute path would show the folders of this
    // machine, so there must be none.
    EXPECT_TRUE(graphics.back()->link()->fileReference()->absolutePath().isEmpty());
    // The symbol masters are drawn by every instance, so their text goes out obscured as well.
    const VTModelPtr &sentSymbols = copy.portfolio()->referenceGraphicsModel();
    ASSERT_TRUE(sentSymbols);
    ASSERT_EQ(sentSymbols->graphics().size(), 1u);
    EXPECT_EQ(textOf(sentSymbols->graphics().front()), QStringLiteral("xxxx xxxxx"));
    // Every value of the user data goes out obscured, whatever its kind: numbers, truth values
    // and dates as much as text.
    const PlistDictionary sentData = graphics.front()->userData();
    // Keys are obscured too. "Cost", "Signed", "Approved" and "Customer name" have different
    // lengths, so they stay four separate keys; two of equal shape could not be told apart here.
    EXPECT_EQ(sentData.keys().size(), 4);
    EXPECT_EQ(sentData.value(u"xxxx"), Plist(u"xxxx"_qs)) << "1500";
    EXPECT_EQ(sentData.value(u"xxxxxxxx"), Plist(u"x"_qs)) << "true";
    // The date is first written as text, 2024-03-09T14:30:00Z. The hyphens and colons stay, and
    // "09T14" becomes five marks in a row, as the T counts as a letter.
    EXPECT_EQ(sentData.value(u"xxxxxx"), Plist(u"xxxx-xx-xxxxx:xx:xxx"_qs)) << "the date";
    EXPECT_EQ(sentData.value(u"xxxxxxxx xxxx"), Plist(u"xxxx"_qs));
    for (const auto &[key, value] : sentData) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(value.isString());
        // The pattern matches a digit or any Latin letter except the small "x", so a match would
        // be a piece of the original value.
        EXPECT_FALSE(value.toString().contains(QRegularExpression(u"[0-9A-Za-wyz]"_qs))) << value.toString().toStdString();
    }
    // The helper gets the attachment as an argument of its own, never through a shell.
    EXPECT_TRUE(mail.helperArguments().contains(mail.attachment));
    // The copy lies in a folder of its own, closed to other users and named anew each time.
    const QFileInfo folder(QFileInfo(mail.attachment).absolutePath());
    // The mask picks out the rights of the group and of others; the result must be empty, while
    // the owner's rights are not looked at.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_NE(folder.fileName(), QStringLiteral("VantaTavlo Feedback"));
    // The fixed part of the name is followed by something that changes, which the second mail
    // below confirms.
    EXPECT_TRUE(folder.fileName().startsWith(u"VantaTavlo Feedback-"_qs));
    // A second sheet can be presented because sending closed the first. It is sent without
    // touching its options.
    QTest::mouseClick(FeedbackSheet::present(controller->window(), document.get(), [&](const Feedback::Mail &mail) {
        sent << mail;
        return true;
    })->findChild<QPushButton *>(u"emailDocument"_qs), Qt::LeftButton);
    settle();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(QFileInfo(sent[1].attachment).absolutePath(), folder.absoluteFilePath());
    // The copies lie outside the sandbox, so the test removes their folders itself.
    for (const Feedback::Mail &each : sent)
        QDir(QFileInfo(each.attachment).absolutePath()).removeRecursively();
}

// A copy that cannot be written whole leaves nothing behind, neither a part of it nor a folder
// for the mail program, and the mail says why nothing is attached. Files may grow to a few
// bytes only while the copy is written, so the write fails partway.
TEST_F(DocumentWindowCommandsTest, FeedbackWhoseCopyCannotBeWrittenLeavesNothingBehind)
{
    TavloWindowController *controller = showNew(1);
    add(0, {shapeWithText(u"Secret plan"_qs)});
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // Both ways of making the copy are tried, since the obscured one and the one in clear are
    // prepared differently.
    for (const bool obscured : {true, false}) {
        SCOPED_TRACE(obscured ? "obscured" : "in clear");
        QList<Feedback::Mail> sent;
        FeedbackSheet *sheet = FeedbackSheet::present(controller->window(), document.get(), [&](const Feedback::Mail &mail) {
            sent << mail;
            return true;
        });
        ASSERT_TRUE(sheet);
        // The box may open in either state, so it is clicked only when it differs from the wanted
        // one.
        if (sheet->obscureBox()->isChecked() != obscured)
            QTest::mouseClick(sheet->obscureBox(), Qt::LeftButton, {}, QPoint(6, sheet->obscureBox()->height() / 2));
        ASSERT_EQ(sheet->obscuresText(), obscured);
        const QByteArray temporaryBefore = qgetenv("TMPDIR");
        // Qt takes the temporary folder from TMPDIR. With it pointing into a folder of the test,
        // whatever is left behind can be listed.
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        rlimit unlimited {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        rlimit tiny = unlimited;
        // Lowers the soft limit and leaves the hard one alone, because a process without
        // privileges can raise the soft limit again but not the hard one.
        tiny.rlim_cur = 64;
        // By default this signal ends the process when a file grows past the limit. Ignored, the
        // write returns an error that the program can report.
        const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        setrlimit(RLIMIT_FSIZE, &tiny);
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"emailDocument"_qs), Qt::LeftButton);
        // Restored directly after the click and before the checks: the limit holds for the whole
        // process and would cut off its other files as well.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, signalBefore);
        // A null result means the variable was not set, which differs from being set to nothing,
        // so it is removed again and not set to an empty value.
        if (temporaryBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", temporaryBefore);
        settle();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent.front().attachment.isEmpty());
        EXPECT_TRUE(sent.front().body.startsWith(u"Unable to attach a copy of the document: "_qs)) << sent.front().body.toStdString();
        // Hidden entries are listed too, since temporary files may have names that start with a
        // dot.
        const QStringList left = QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(u", "_qs).toStdString();
    }
}

// Canvas and layer commands ---------------------------------------------------------------------

namespace {

/// The menu of the window's menu bar with that object name.
QMenu *windowMenu(TavloWindowController &controller, const char *name)
{
    // Searches the window at any depth; null when no menu has that name.
    return controller.window()->findChild<QMenu *>(QString::fromLatin1(name));
}

/// Opens `menu` as a person does (its lists are built and its items validated), then closes it.
void openMenu(QMenu &menu)
{
    // Sends the signal without popping the menu up, so no event loop of the menu blocks the test.
    // The lists and check marks are refreshed by the signal.
    Q_EMIT menu.aboutToShow();
}

// Spaces around a title are ignored, as items of a list may be indented. The first match counts,
// and submenus are not searched.
QAction *itemTitled(QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions()) {
        if (action->text().trimmed() == title)
            return action;
    }
    return nullptr;
}

} // namespace

TEST_F(DocumentWindowCommandsTest, TheStatusBarToggleHidesBothBottomStripsAndTheNextOneBringsThemBack)
{
    // The status bar elements' preferences stay on throughout: the toggle follows what shows, so
    // a hidden bar always comes back.
    TavloWindowController *controller = showNew(1);
    VTWindow *window = controller->window();
    // The palette toolbar row is the second strip at the bottom, and it has to follow the same
    // toggle as the status bar.
    QWidget *row = controller->paletteSidebars()->paletteToolbarRow();
    ASSERT_TRUE(row);
    QMenu *view = WindowMenus::menuTitled(*window, u"View"_qs);
    ASSERT_TRUE(view);
    QAction *item = view->findChild<QAction *>(ToggleStatusBar);
    ASSERT_TRUE(item);
    // The strips show at the start, so the first trigger hides them. Two full rounds show that the
    // item can bring back what it hid more than once.
    for (const bool shown : {false, true, false, true}) {
        item->trigger();
        settle();
        EXPECT_EQ(window->statusBar()->isVisible(), shown);
        EXPECT_EQ(row->isVisible(), shown);
        // The title is renewed when the menu opens, so it is read after that.
        openMenu(*view);
        EXPECT_EQ(item->text(), shown ? u"Hide Status Bar"_qs : u"Show Status Bar"_qs);
    }
}

// The bar is no part of the layout around the canvas: it lies on top of it and has to be moved
// when the window, the zoom or the scroller changes. Each part of the test changes one of these.
TEST_F(DocumentWindowCommandsTest, TheStatusBarFloatsOverTheCanvasThreePointsAboveItsScroller)
{
    TavloWindowController *controller = showNew(1);
    VTWindow *window = controller->window();
    PaletteSidebars *sidebars = controller->paletteSidebars();
    QWidget *bar = sidebars->paletteToolbarRow();
    QAbstractScrollArea *scroll = window->scrollArea();
    ASSERT_TRUE(bar && scroll);
    // Bar and scroll area share this ancestor, so their positions can be compared in its
    // coordinates.
    QWidget *pane = bar->parentWidget();
    ASSERT_TRUE(pane && pane->isAncestorOf(scroll)) << "the bar stands in the canvas's split view item";
    QScrollBar *scroller = scroll->horizontalScrollBar();
    // Where the horizontal scroller starts in the canvas pane; a hidden one takes no room, so
    // there the visible area ends.
    auto scrollerTop = [&] {
        if (scroller->isVisible())
            return scroller->mapTo(pane, QPoint(0, 0)).y();
        return scroll->viewport()->mapTo(pane, QPoint(0, scroll->viewport()->height())).y();
    };
    // Checks position, size, stacking and the reported frame for the present state; it is called
    // again after each change.
    auto expectInPlace = [&](const char *when) {
        SCOPED_TRACE(when);
        settle();
        ASSERT_TRUE(bar->isVisible());
        const QRect frame = bar->geometry();
        EXPECT_EQ(frame.x(), 0);
        EXPECT_EQ(frame.width(), pane->width());
        EXPECT_EQ(frame.height(), bar->sizeHint().height());
        // The lower edge stands three above the scroller. With the scroller at 700 and a bar 24
        // high, the bar covers 673 to 697.
        EXPECT_EQ(frame.y() + frame.height(), scrollerTop() - 3);
        // The canvas's visible area goes on under the bar, and the bar is in front of it.
        const QRect visible(scroll->viewport()->mapTo(pane, QPoint(0, 0)), scroll->viewport()->size());
        EXPECT_TRUE(visible.contains(QRect(frame.x() + 20, frame.y(), 40, frame.height())));
        // childAt() gives the topmost widget at a point. It is the bar or a part of it only if the
        // canvas does not cover it.
        QWidget *front = pane->childAt(frame.center().x(), frame.y() + 1);
        EXPECT_TRUE(front == bar || bar->isAncestorOf(front));
        EXPECT_EQ(sidebars->statusBarFrame(), frame) << "the frame the window reports for the bar";
    };
    window->resize(1100, 800);
    // Zooms out until the canvas fits the window and no scroller is needed; the loop also ends
    // when the command is refused.
    while (router.perform(CanvasCommands::id(u"zoomOut"_qs)) && controller->tavloView()->zoom() > 0.3) {}
    settle();
    EXPECT_FALSE(scroller->isVisible());
    expectInPlace("without a horizontal scroller");
    // At most eight steps, so the loop ends even if the scroller does not appear, and the next
    // check then reports it.
    for (int step = 0; step < 8 && !scroller->isVisible(); ++step) {
        ASSERT_TRUE(router.perform(CanvasCommands::id(u"zoomIn"_qs)));
        settle();
    }
    ASSERT_TRUE(scroller->isVisible());
    expectInPlace("with the scroller");
    window->resize(900, 640);
    expectInPlace("in a smaller window");

    // Hidden from the View menu, the bar reports no frame; shown again, it takes its place.
    ASSERT_TRUE(router.perform(ToggleStatusBar));
    settle();
    EXPECT_FALSE(bar->isVisible());
    // An empty rectangle tells others that there is no bar to stay clear of.
    EXPECT_EQ(sidebars->statusBarFrame(), QRect());
    // The size changes while the bar is hidden, so showing it again has to work out a new place
    // and not reuse the old one.
    window->resize(1000, 700);
    ASSERT_TRUE(router.perform(ToggleStatusBar));
    expectInPlace("shown again after the window changed size");

    // The tool strip on the canvas, in a lower corner, stays clear of the bar while it shows.
    auto *zoomScroll = qobject_cast<ZoomScrollView *>(scroll);
    ASSERT_TRUE(zoomScroll);
    window->findChild<QAction *>(WindowCommandIds::ToggleCanvasTools)->trigger();
    settle();
    QWidget *tools = zoomScroll->toolView();
    ASSERT_TRUE(tools);
    // The lower left corner is where the tools would collide with the bar.
    zoomScroll->setToolViewLocation(ZoomScrollView::ToolViewLocation::SouthWest);
    zoomScroll->tileToolView();
    auto toolsBottom = [&] { return tools->mapTo(pane, QPoint(0, tools->height())).y(); };
    EXPECT_LE(toolsBottom(), bar->geometry().top());
    ASSERT_TRUE(router.perform(ToggleStatusBar));
    settle();
    // With the bar gone the strip moves down, so its lower edge passes the line where the bar used
    // to begin.
    EXPECT_GT(toolsBottom(), bar->geometry().top()) << "without the bar the strip takes its room";
}

TEST_F(DocumentWindowCommandsTest, CanvasCommandsMakeCopyAndDeleteCanvasesAndTheListShowsOne)
{
    TavloWindowController *controller = showNew(2);
    QMenu *menu = windowMenu(*controller, "canvasMenu");
    ASSERT_TRUE(menu);
    controller->displayModel(canvas(0));
    // The new canvas goes in directly after the one shown, so it is number 1 and the former second
    // canvas becomes number 2.
    EXPECT_TRUE(router.perform(CommandIds::NewCanvas));
    ASSERT_EQ(document->portfolio()->models().size(), 3u);
    EXPECT_EQ(controller->currentModel(), canvas(1)) << "the new canvas follows the one shown, and shows";
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("New Canvas"));

    EXPECT_TRUE(router.perform(WindowCommandIds::DuplicateCanvas));
    ASSERT_EQ(document->portfolio()->models().size(), 4u);
    // The copy follows its original in the same way, at index 2, and is shown.
    EXPECT_EQ(controller->currentModel(), canvas(2));

    // Opened twice on purpose: the second time has to replace the entries of the first and not add
    // to them.
    openMenu(*menu);
    openMenu(*menu);
    int listed = 0, checked = 0, separators = 0;
    for (QAction *action : menu->actions()) {
        separators += action->isSeparator();
        // Entries for canvases carry data, which sets them apart from the fixed commands of the
        // same menu.
        if (action->data().isValid() && !action->isSeparator()) {
            ++listed;
            checked += action->isChecked();
        }
    }
    EXPECT_EQ(listed, 4) << "building the list twice gives one list";
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(separators, 1);
    itemTitled(*menu, canvas(0)->sheetTitle())->trigger();
    EXPECT_EQ(controller->currentModel(), canvas(0));

    // Deleting the first canvas shows the second first.
    VTModel *second = canvas(1);
    EXPECT_TRUE(router.perform(WindowCommandIds::DeleteCanvas));
    EXPECT_EQ(document->portfolio()->models().size(), 3u);
    EXPECT_EQ(controller->currentModel(), second);
    // The first canvas left is shown after each deletion, so the loop can go on until one remains.
    while (document->portfolio()->models().size() > 1)
        router.perform(WindowCommandIds::DeleteCanvas);
    EXPECT_FALSE(router.validate(WindowCommandIds::DeleteCanvas).enabled) << "the last canvas stays";

    // The kind of document alone turns the commands off; its canvases are the same as before.
    document->setFileType(DocumentTypes::Stencil);
    EXPECT_FALSE(router.validate(CommandIds::NewCanvas).enabled) << "a stencil keeps its one canvas";
    EXPECT_FALSE(router.validate(WindowCommandIds::DuplicateCanvas).enabled);
}

TEST_F(DocumentWindowCommandsTest, LayerCommandsChangeTheActiveLayerAndTheMenuListsTheLayers)
{
    TavloWindowController *controller = showNew(1);
    VTModel *model = canvas(0);
    QMenu *menu = windowMenu(*controller, "layerMenu");
    ASSERT_TRUE(menu);
    openMenu(*menu);
    EXPECT_FALSE(itemTitled(*menu, QStringLiteral("Active Layer"))) << "one layer: no list";

    EXPECT_TRUE(router.perform(WindowCommandIds::NewLayer));
    ASSERT_EQ(model->layers().size(), 2u);
    // A new layer becomes the active one, so this is the layer just made.
    VTLayer *added = model->activeLayer();
    openMenu(*menu);
    QAction *heading = itemTitled(*menu, QStringLiteral("Active Layer"));
    ASSERT_TRUE(heading);
    // The heading is an ordinary item that cannot be chosen; it names the list below it.
    EXPECT_FALSE(heading->isEnabled());
    QAction *activeItem = itemTitled(*menu, added->name());
    ASSERT_TRUE(activeItem);
    EXPECT_TRUE(activeItem->isChecked());

    // The flags: checked while they hold, so choosing the item flips them.
    QAction *visible = menu->findChild<QAction *>(WindowCommandIds::ToggleLayerVisible);
    ASSERT_TRUE(visible);
    EXPECT_TRUE(visible->isChecked());
    visible->trigger();
    EXPECT_FALSE(added->isVisible());
    QAction *unlocked = menu->findChild<QAction *>(WindowCommandIds::ToggleLayerLocked);
    openMenu(*menu);
    // This item runs against its command's name: its check mark means unlocked, so choosing it
    // while checked locks the layer.
    EXPECT_TRUE(unlocked->isChecked());
    unlocked->trigger();
    EXPECT_TRUE(added->isLocked());

    // Back to the first layer from the list; a shape moved to the new layer.
    const auto shape = ShapedGraphic::make(QRectF(10, 10, 50, 50));
    openMenu(*menu);
    // The entry is found by the layer's name and makes that layer active, which the check below
    // confirms.
    itemTitled(*menu, model->layers().front()->name())->trigger();
    ASSERT_EQ(model->activeLayer(), model->layers().front().get());
    VFWithoutUndo(document->undoManager(), [&] {
        model->addGraphics({shape});
        // Unlocked again, since a locked layer would refuse the shape that is about to be moved to
        // it.
        added->setLocked(false);
    });
    controller->tavloView()->selection()->clearAndSelectGraphic(shape);
    QMenu *moveTo = menu->findChild<QMenu *>(QStringLiteral("moveToLayerMenu"));
    ASSERT_TRUE(moveTo);
    // The submenu builds its own list of layers, so it needs its own signal.
    openMenu(*moveTo);
    itemTitled(*moveTo, added->name())->trigger();
    EXPECT_EQ(shape->layer(), added);

    // Artboard Layer: checked on an artboard layer, refused on a locked one; undone in one step.
    QAction *artboard = menu->findChild<QAction *>(WindowCommandIds::ConvertLayerToArtboards);
    ASSERT_TRUE(artboard);
    VTLayer *active = model->activeLayer();
    // The menu is opened before each look at the item, because its state is worked out then.
    openMenu(*menu);
    EXPECT_TRUE(artboard->isEnabled());
    EXPECT_FALSE(artboard->isChecked());
    artboard->trigger();
    EXPECT_TRUE(active->isArtboardLayer());
    openMenu(*menu);
    EXPECT_TRUE(artboard->isChecked());
    EXPECT_TRUE(document->undoManager()->undo());
    EXPECT_FALSE(active->isArtboardLayer());
    // Locking is preparation and leaves no undo step; the command is refused as long as the lock
    // holds.
    VFWithoutUndo(document->undoManager(), [&] { active->setLocked(true); });
    EXPECT_FALSE(router.validate(WindowCommandIds::ConvertLayerToArtboards).enabled);
    VFWithoutUndo(document->undoManager(), [&] { active->setLocked(false); });

    EXPECT_TRUE(router.perform(WindowCommandIds::DeleteLayer));
    EXPECT_EQ(model->layers().size(), 1u);
    // One layer is left, and a canvas has to keep one, so neither deleting nor merging is offered.
    EXPECT_FALSE(router.validate(WindowCommandIds::DeleteLayer).enabled) << "the last layer stays";
    EXPECT_FALSE(router.validate(WindowCommandIds::MergeLayerDown).enabled) << "no layer below to merge into";
}

TEST_F(DocumentWindowCommandsTest, TheLayerCommandsActOnTheLayerJustMadeOrChosen)
{
    TavloWindowController *controller = showNew(2);
    VTModel *model = canvas(0);
    VTLayer *first = model->layers().front().get();
    QMenu *menu = windowMenu(*controller, "layerMenu");
    ASSERT_TRUE(menu);
    // The name hides the helper of the fixture, which is why the call inside is qualified.
    const auto selectedLayers = [&] { return DocumentWindowCommandsTest::selectedLayers(*controller); };

    // New Layer selects the new layer; Delete Layer then deletes it.
    ASSERT_TRUE(router.perform(WindowCommandIds::NewLayer));
    VTLayer *added = model->activeLayer();
    ASSERT_NE(added, first);
    EXPECT_EQ(selectedLayers(), std::vector<VTLayer *> {added});
    openMenu(*menu);
    itemTitled(*menu, first->name())->trigger();
    EXPECT_EQ(model->activeLayer(), first);
    EXPECT_EQ(selectedLayers(), std::vector<VTLayer *> {first}) << "the layer chosen in the list";
    // A second new layer while the first is chosen: the newest must replace the old selection, or
    // Delete Layer would remove the wrong one.
    ASSERT_TRUE(router.perform(WindowCommandIds::NewLayer));
    VTLayer *newest = model->activeLayer();
    EXPECT_EQ(selectedLayers(), std::vector<VTLayer *> {newest});
    // The beeps are counted before, because the commands below must not have been refused in
    // silence.
    const int beeps = controller->beepCount();
    ASSERT_TRUE(router.perform(WindowCommandIds::DeleteLayer));
    const auto hasLayer = [&](VTLayer *layer) {
        return std::any_of(model->layers().begin(), model->layers().end(), [&](const VTLayerPtr &l) { return l.get() == layer; });
    };
    EXPECT_EQ(model->layers().size(), 2u);
    EXPECT_FALSE(hasLayer(newest)) << "the new layer went";
    EXPECT_TRUE(hasLayer(first) && hasLayer(added)) << "the others stay";
    EXPECT_EQ(controller->beepCount(), beeps);

    // A selected layer that is gone is no target: the commands act on the active layer again.
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(router.perform(WindowCommandIds::NewLayer));
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(document->undoManager()->undo());
    ASSERT_EQ(model->layers().size(), 2u);
    VTLayer *active = model->activeLayer();
    // The selection must not go on pointing at the removed layer.
    EXPECT_EQ(selectedLayers(), std::vector<VTLayer *> {active}) << "undo made it active again";
    ASSERT_TRUE(router.perform(WindowCommandIds::ToggleLayerVisible));
    EXPECT_FALSE(active->isVisible()) << "the active layer, not the undone one";
    EXPECT_EQ(controller->beepCount(), beeps);

    // Nor is the layer of another canvas.
    ASSERT_TRUE(router.perform(NextCanvas));
    // This selects a layer of the second canvas, which must lose its hold once the first canvas
    // shows again.
    ASSERT_TRUE(router.perform(WindowCommandIds::NewLayer));
    VTLayer *otherNew = canvas(1)->activeLayer();
    ASSERT_TRUE(router.perform(PreviousCanvas));
    const bool wasVisible = model->activeLayer()->isVisible();
    ASSERT_TRUE(router.perform(WindowCommandIds::ToggleLayerVisible));
    EXPECT_NE(model->activeLayer()->isVisible(), wasVisible) << "this canvas's active layer";
    // The other canvas's layer kept its state, so the toggle did not reach it.
    EXPECT_TRUE(otherNew->isVisible());
}

// The change is made on one canvas and undone while another is shown, so the window has to go back
// to where the change happens.
TEST_F(DocumentWindowCommandsTest, UndoAndRedoBringTheChangedCanvasIntoView)
{
    TavloWindowController *controller = showNew(2);
    const auto shape = ShapedGraphic::make(QRectF(10, 10, 50, 50));
    add(0, {shape});
    controller->clearAndSelectGraphics({shape});
    controller->tavloView()->setFocus();
    ASSERT_TRUE(router.perform(CommandIds::Delete));
    ASSERT_TRUE(canvas(0)->graphics().empty());
    // Ends the step before the canvas is changed, so the deletion stands alone in the undo stack.
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(router.perform(NextCanvas));
    ASSERT_EQ(controller->currentModel(), canvas(1));
    // Edit > Undo and Redo (the application's commands) run the document's undo manager.
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(canvas(0)->graphics().size(), 1u);
    EXPECT_EQ(controller->currentModel(), canvas(0)) << "undo shows the canvas it changed";
    // Moves away again, so that redo has something to bring into view.
    ASSERT_TRUE(router.perform(NextCanvas));
    ASSERT_TRUE(document->undoManager()->redo());
    EXPECT_TRUE(canvas(0)->graphics().empty());
    EXPECT_EQ(controller->currentModel(), canvas(0)) << "and so does redo";
}

TEST_F(DocumentWindowCommandsTest, MoveToLayerIsOfferedOnlyWhenSomethingWouldMove)
{
    TavloWindowController *controller = showNew(1);
    VTModel *model = canvas(0);
    ASSERT_TRUE(router.perform(WindowCommandIds::NewLayer));
    ASSERT_EQ(model->combinedLayers().size(), 2u);
    VTLayer *first = model->combinedLayers()[0].get();
    VTLayer *second = model->combinedLayers()[1].get();
    const auto loose = ShapedGraphic::make(QRectF(10, 10, 50, 50));
    const auto inGroup = ShapedGraphic::make(QRectF(100, 10, 50, 50));
    // The group has two members, so a single selected member is a part of it and not the whole.
    const auto group = std::make_shared<Group>(GraphicList {inGroup, ShapedGraphic::make(QRectF(200, 10, 50, 50))});
    VFWithoutUndo(document->undoManager(), [&] {
        model->setActiveLayer(first);
        model->addGraphics({loose, group});
    });
    VTSelection *selection = controller->tavloView()->selection();
    // The command takes the position of a layer among the combined layers as its argument, so the
    // layer is first turned into its index.
    auto offered = [&](VTLayer *layer) {
        const auto &layers = model->combinedLayers();
        const auto at = std::find_if(layers.begin(), layers.end(), [layer](const VTLayerPtr &l) { return l.get() == layer; });
        return router.validate(WindowCommandIds::MoveToLayer, int(at - layers.begin())).enabled;
    };
    // Three switches describe the situation, and the last two flags say which of the layers should
    // be offered.
    struct Case
    {
        const char *name;
        GraphicList selected;
        bool lockSecond, lockShape, readOnly;
        bool toFirst, toSecond;
    };
    // In the first case the shape lies on the first layer already, so moving it there would change
    // nothing and the item stays off.
    const Case cases[] = {
        {"a shape on the first layer moves to the second only", {loose}, false, false, false, false, true},
        {"a locked target layer takes nothing", {loose}, true, false, false, false, false},
        {"a locked shape does not move", {loose}, false, true, false, false, false},
        {"a graphic inside a group does not move alone", {inGroup}, false, false, false, false, false},
        {"a read-only document moves nothing", {loose}, false, false, true, false, false},
        {"nothing selected", {}, false, false, false, false, false},
    };
    // Each round sets both locks and the read-only flag again, so no case depends on the one
    // before.
    for (const Case &c : cases) {
        VFWithoutUndo(document->undoManager(), [&] {
            second->setLocked(c.lockSecond);
            loose->setIsLocked(c.lockShape);
        });
        document->setReadOnly(c.readOnly);
        selection->clearAndSelectGraphics(c.selected);
        EXPECT_EQ(offered(first), c.toFirst) << c.name;
        EXPECT_EQ(offered(second), c.toSecond) << c.name;
    }
    document->setReadOnly(false);

    // A shared layer stands for its master layer, which takes the graphics.
    VTLayer *shared = model->newSharedLayer();
    ASSERT_TRUE(shared);
    selection->clearAndSelectGraphics({loose});
    EXPECT_TRUE(offered(shared));
    EXPECT_TRUE(offered(second));
    VFWithoutUndo(document->undoManager(), [&] { shared->setLocked(true); });
    EXPECT_FALSE(offered(shared)) << "a locked shared layer takes nothing";
}

TEST_F(DocumentWindowCommandsTest, ANewSharedLayerShowsOnEveryCanvasSelectedInTheList)
{
    TavloWindowController *controller = showNew(3);
    controller->displayModel(canvas(0));
    settle();
    // The first and third canvases are selected and the second is left out, to tell "selected"
    // from "all" and from "shown".
    controller->viewModel()->setSelectedCanvases({canvas(0)->shared_from_this(), canvas(2)->shared_from_this()});
    VTLayer *before = canvas(0)->activeLayer();
    ASSERT_TRUE(router.perform(WindowCommandIds::NewSharedLayer));
    // One shared canvas holds the layer's contents, and each selected canvas gets a clone of it.
    ASSERT_EQ(document->portfolio()->masterModels().size(), 1u);
    ASSERT_EQ(canvas(0)->layerClones().size(), 1u);
    EXPECT_TRUE(canvas(1)->layerClones().empty()) << "not selected";
    EXPECT_EQ(canvas(2)->layerClones().size(), 1u);
    // As a new layer, the shared layer is the active and the selected one.
    VTLayer *shared = canvas(0)->layerClones().front().get();
    EXPECT_EQ(canvas(0)->activeLayer(), shared);
    EXPECT_EQ(selectedLayers(*controller), std::vector<VTLayer *> {shared});
    // One undo takes back the shared canvas, both clones and the change of the active layer, and
    // the selection of layers follows.
    EXPECT_TRUE(document->undoManager()->undo());
    EXPECT_TRUE(document->portfolio()->masterModels().empty());
    EXPECT_TRUE(canvas(2)->layerClones().empty());
    EXPECT_EQ(canvas(0)->activeLayer(), before);
    EXPECT_EQ(selectedLayers(*controller), std::vector<VTLayer *> {before});

    // The canvas's own change of its active layer is followed too; a change on a canvas not
    // shown is not.
    VTLayer *second = canvas(0)->newLayer();
    ASSERT_TRUE(second);
    // Set directly in the model and not through a command, as other parts of the program may do.
    canvas(0)->setActiveLayer(before);
    EXPECT_EQ(selectedLayers(*controller), std::vector<VTLayer *> {before});
    canvas(1)->setActiveLayer(canvas(1)->newLayer());
    EXPECT_EQ(selectedLayers(*controller), std::vector<VTLayer *> {before});
    // A layer already among several selected leaves them selected.
    controller->viewModel()->selectedLayers.set({before->shared_from_this(), second->shared_from_this()});
    canvas(0)->setActiveLayer(second);
    EXPECT_EQ(selectedLayers(*controller), (std::vector<VTLayer *> {before, second}));
}

TEST_F(DocumentWindowCommandsTest, RemovingCanvasesDeletesSharedLayerCanvasesAsSuchAndNeverEveryCanvas)
{
    TavloWindowController *controller = showNew(3);
    controller->displayModel(canvas(0));
    settle();
    // Puts the shared layer on two canvases, so its master canvas is in use when it is deleted.
    controller->viewModel()->setSelectedCanvases({canvas(0)->shared_from_this(), canvas(1)->shared_from_this()});
    ASSERT_TRUE(router.perform(WindowCommandIds::NewSharedLayer));
    ASSERT_EQ(document->portfolio()->masterModels().size(), 1u);
    // Held by a shared pointer, because the test names this canvas again later and it goes out of
    // the document in between.
    const VTModelPtr master = document->portfolio()->masterModels().front();
    document->undoManager()->closeAutomaticGroup();

    // Every plain canvas named: nothing goes, with a beep.
    const int beeps = controller->beepCount();
    // All three plain canvases are in the list, which would leave the document with none. The
    // shared one is refused with them, so it is all or nothing.
    controller->removeCanvasesAction({canvas(0)->shared_from_this(), canvas(1)->shared_from_this(),
                                      canvas(2)->shared_from_this(), master});
    EXPECT_EQ(document->portfolio()->models().size(), 3u);
    EXPECT_EQ(document->portfolio()->masterModels().size(), 1u);
    EXPECT_EQ(controller->beepCount(), beeps + 1);

    // A plain canvas and the shared layer's canvas, named twice: both go, in one undo step.
    VTModel *kept = canvas(1);
    const VTModelPtr doomed = canvas(0)->shared_from_this();
    // The repeated canvas must be taken once; a second deletion would fail and beep.
    controller->removeCanvasesAction({doomed, master, doomed, canvas(2)->shared_from_this()});
    EXPECT_EQ(document->portfolio()->models().size(), 1u);
    EXPECT_EQ(canvas(0), kept);
    EXPECT_TRUE(document->portfolio()->masterModels().empty());
    EXPECT_EQ(controller->beepCount(), beeps + 1);
    // Three canvases went in one command, two plain and one shared, and a single undo restores
    // them.
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(document->portfolio()->models().size(), 3u);
    EXPECT_EQ(document->portfolio()->masterModels().size(), 1u);
}

TEST_F(DocumentWindowCommandsTest, TheStatusBarsCanvasPopUpNamesTheCanvasShownAndShowsTheOneChosen)
{
    TavloWindowController *controller = showNew(3);
    controller->displayModel(canvas(0));
    settle();
    CanvasPopupButton *popup = controller->window()->windowStatusBar()->canvasPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->text(), QStringLiteral("Canvas 1"));
    // The entries are built when the menu is about to show, so the signal comes before the list is
    // read.
    Q_EMIT popup->menu()->aboutToShow();
    const QList<QAction *> items = popup->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[2]->isChecked());
    items[2]->trigger();
    settle();
    EXPECT_EQ(controller->currentModel(), canvas(2));
    EXPECT_EQ(popup->text(), QStringLiteral("Canvas 3"));
    // Changed in the model and not through the pop-up, so the button has to be listening to the
    // canvas.
    canvas(2)->setSheetTitle(QStringLiteral("Overview"));
    settle();
    EXPECT_EQ(popup->text(), QStringLiteral("Overview")) << "a renamed canvas renames the pop-up";
}

// Traced through: the canvas view has the focus and is the last key view. Going to the field
// leaves the key view, which keeps it. Going back leaves the field, which is not the key view, so
// the window forgets it.
TEST_F(DocumentWindowCommandsTest, FocusLeavingAFieldOutsideTheKeyViewMakesTheWindowForgetIt)
{
    TavloWindowController *controller = showNew(1);
    ASSERT_EQ(controller->lastKeyView(), controller->tavloView());
    QLineEdit *field = focusSidebarField(*controller);
    ASSERT_TRUE(field);
    EXPECT_EQ(controller->lastKeyView(), controller->tavloView()) << "leaving the key view itself keeps it";
    controller->tavloView()->setFocus();
    settle();
    EXPECT_EQ(controller->lastKeyView(), nullptr);
}

TEST_F(DocumentWindowCommandsTest, ASetMaskLinkOpensTheLastGroupItNamesAndClearsTheSelection)
{
    TavloWindowController *controller = showNew(1);
    // Two groups side by side, neither inside the other, so just one of them can be open at a
    // time.
    const auto first = std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(10, 10, 50, 50))});
    const auto second = std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(100, 10, 50, 50))});
    add(0, {first, second});
    auto *view = controller->window()->graphicViewController()->graphicView();
    const auto link = [](std::initializer_list<QString> ids) {
        QUrlQuery query;
        // The key is repeated for each group, which the query of a URL allows; the order is that
        // of the list.
        for (const QString &id : ids)
            query.addQueryItem(QStringLiteral("groupID"), id);
        QUrl url(QStringLiteral("vantatavlo:///set-mask"));
        url.setQuery(query);
        return url;
    };
    // Something is selected beforehand, so that the cleared selection below means something.
    view->selection()->clearAndSelectGraphic(first);
    // Both groups are opened in turn, and the second one closes the first, as it is not inside it.
    EXPECT_TRUE(controller->handleSetMaskURL(link({QString::number(first->uniqueID()), QString::number(second->uniqueID())})));
    EXPECT_EQ(view->innermostOpenGroup(), second.get()) << "the second group named stays open";
    EXPECT_TRUE(view->selection()->selectedGraphics().empty());
    EXPECT_TRUE(controller->handleSetMaskURL(link({})));
    EXPECT_EQ(view->innermostOpenGroup(), second.get()) << "no groupID changes nothing";
    // The number belongs to none of the groups made here.
    EXPECT_TRUE(controller->handleSetMaskURL(link({QStringLiteral("99999")})));
    EXPECT_EQ(view->innermostOpenGroup(), nullptr) << "a group that is not there closes every open group";
}

TEST_F(DocumentWindowCommandsTest, ShowingAnotherCanvasClosesTheOpenGroups)
{
    TavloWindowController *controller = showNew(2);
    controller->displayModel(canvas(0));
    const auto group = std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(10, 10, 50, 50))});
    add(0, {group});
    auto *view = controller->window()->graphicViewController()->graphicView();
    // Opens the groups around the given graphic, here the one group that holds it.
    view->resetOpenGroups(group->graphics().front().get());
    ASSERT_EQ(view->innermostOpenGroup(), group.get());
    controller->displayModel(canvas(1));
    // Events run before the check, as the view takes over the new canvas.
    settle();
    EXPECT_EQ(view->innermostOpenGroup(), nullptr);
}

TEST_F(DocumentWindowCommandsTest, SharedLayersAreMadeConvertedAndDeletedFromAllCanvases)
{
    TavloWindowController *controller = showNew(2);
    controller->displayModel(canvas(0));
    VTModel *model = canvas(0);
    // A new canvas has a single plain layer, and converting it would leave none.
    EXPECT_FALSE(router.validate(WindowCommandIds::ConvertLayer).enabled) << "a canvas keeps one plain layer";
    EXPECT_EQ(router.validate(WindowCommandIds::DeleteAllClones).title, QStringLiteral("Delete from All Canvases"));
    ASSERT_TRUE(router.perform(WindowCommandIds::NewSharedLayer));
    ASSERT_EQ(document->portfolio()->masterModels().size(), 1u);
    // The shared layer is made active so that the command and its title refer to it.
    VFWithoutUndo(document->undoManager(), [&] {
        for (const VTLayerPtr &layer : model->combinedLayers())
            if (layer->isClone())
                model->setActiveLayer(layer.get());
    });
    const QString master = document->portfolio()->masterModels().front()->sheetTitle();
    // With a shared layer active the title names it; the plain wording above was for a layer that
    // is not shared.
    EXPECT_EQ(router.validate(WindowCommandIds::DeleteAllClones).title, QStringLiteral("Delete %1 from All Canvases").arg(master));
    EXPECT_TRUE(router.perform(WindowCommandIds::DeleteAllClones));
    EXPECT_TRUE(document->portfolio()->masterModels().empty());
    EXPECT_EQ(controller->beepCount(), 0);
}

TEST_F(DocumentWindowCommandsTest, TheLayerMenuShowsFlagsThatDifferAsMixedAndMovesOntoASharedLayersMaster)
{
    TavloWindowController *controller = showNew(1);
    controller->displayModel(canvas(0));
    settle();
    VTModel *model = canvas(0);
    // Held by shared pointers, since the selection in the view model is made of them.
    const VTLayerPtr first = model->layers().front();
    VTLayerPtr other;
    VFWithoutUndo(document->undoManager(), [&] {
        // The second layer is the opposite of the first in each of the three flags, so selecting
        // both gives a mixed state for each.
        other = model->addLayerAtIndex(1)->shared_from_this();
        other->setVisible(false);
        other->setPrintable(false);
        other->setLocked(true);
    });
    QMenu *menu = windowMenu(*controller, "layerMenu");
    ASSERT_TRUE(menu);
    const auto item = [&](const QString &command) { return menu->findChild<QAction *>(command); };
    // Which layers are selected, and the one state that the three flags should then show.
    struct Case
    {
        std::vector<VTLayerPtr> selected;
        Qt::CheckState flags;
    };
    for (const Case &c : {Case {{first, other}, Qt::PartiallyChecked}, Case {{first}, Qt::Checked},
                          Case {{other}, Qt::Unchecked}}) {
        SCOPED_TRACE(c.selected.size() == 2 ? "both" : c.selected.front() == first ? "first" : "other");
        controller->viewModel()->selectedLayers.set(c.selected);
        openMenu(*menu);
        for (const QString &flag : {WindowCommandIds::ToggleLayerVisible, WindowCommandIds::ToggleLayerPrintable,
                                    WindowCommandIds::ToggleLayerLocked}) {
            QAction *action = item(flag);
            ASSERT_TRUE(action) << flag.toStdString();
            // Locking is shown the other way round: the first layer is unlocked and counts as
            // checked, the second is locked and counts as unchecked.
            EXPECT_EQ(MenuItemState::shown(*action), c.flags) << flag.toStdString();
            // An action itself knows checked and unchecked alone, so the mixed state is kept by
            // MenuItemState and the action stays unchecked.
            EXPECT_EQ(action->isChecked(), c.flags == Qt::Checked) << flag.toStdString();
            EXPECT_TRUE(action->isEnabled()) << "a mixed flag can still be set";
        }
    }

    // Convert to Shared Layer: checked on a shared layer, mixed and off for shared with plain.
    ASSERT_TRUE(router.perform(WindowCommandIds::NewSharedLayer));
    ASSERT_EQ(model->layerClones().size(), 1u);
    const VTLayerPtr shared = model->layerClones().front();
    // The clone on the canvas has no graphics of its own; the master layer behind it belongs to
    // another canvas, as the next check confirms.
    const VTLayerPtr master = std::static_pointer_cast<VTLayerClone>(shared)->masterLayer();
    ASSERT_TRUE(master && master->model() != model);
    document->undoManager()->closeAutomaticGroup();
    QAction *convert = item(WindowCommandIds::ConvertLayer);
    ASSERT_TRUE(convert);
    controller->viewModel()->selectedLayers.set({shared});
    openMenu(*menu);
    EXPECT_EQ(MenuItemState::shown(*convert), Qt::Checked);
    // A plain and a shared layer together: converting would mean opposite things for them, so the
    // item is mixed and off.
    controller->viewModel()->selectedLayers.set({first, shared});
    openMenu(*menu);
    EXPECT_EQ(MenuItemState::shown(*convert), Qt::PartiallyChecked);
    EXPECT_FALSE(convert->isEnabled());
    controller->viewModel()->selectedLayers.set({first});
    openMenu(*menu);
    EXPECT_EQ(MenuItemState::shown(*convert), Qt::Unchecked);
    EXPECT_TRUE(convert->isEnabled());
    EXPECT_TRUE(convert->icon().isNull()) << "the dash went with the mixed state";

    // Move Selection to Layer onto the shared layer: the shape goes to its master layer, in one step.
    const auto shape = ShapedGraphic::make(QRectF(10, 10, 50, 50));
    // Put on the first layer explicitly, because the new shared layer is the active one by now.
    VFWithoutUndo(document->undoManager(), [&] { model->insertGraphics({shape}, 0, first.get()); });
    controller->tavloView()->selection()->clearAndSelectGraphic(shape);
    QMenu *moveTo = menu->findChild<QMenu *>(QStringLiteral("moveToLayerMenu"));
    ASSERT_TRUE(moveTo);
    openMenu(*moveTo);
    QAction *onto = itemTitled(*moveTo, shared->name());
    ASSERT_TRUE(onto);
    EXPECT_TRUE(onto->isEnabled());
    onto->trigger();
    // The shape belongs to the master layer and not to the clone that was chosen in the menu.
    EXPECT_EQ(shape->layer(), master.get());
    const GraphicList left = model->graphics();
    EXPECT_TRUE(std::find(left.begin(), left.end(), shape) == left.end()) << "it left this canvas";
    EXPECT_EQ(controller->beepCount(), 0);
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(shape->layer(), first.get()) << "one undo brings it back";
}

// Like Artboard Layer, Convert to Shared Layer acts on each chosen layer, in one undo step.
TEST_F(DocumentWindowCommandsTest, ConvertToSharedLayerConvertsEachChosenLayer)
{
    TavloWindowController *controller = showNew(2);
    controller->displayModel(canvas(0));
    settle();
    VTModel *model = canvas(0);
    VTLayerPtr ink, paper, kept = model->layers().front();
    // Three plain layers: two to be converted, and one to stay so that the canvas keeps a plain
    // layer.
    VFWithoutUndo(document->undoManager(), [&] {
        ink = model->addLayerAtIndex(1)->shared_from_this();
        ink->setName(QStringLiteral("Ink"));
        paper = model->addLayerAtIndex(2)->shared_from_this();
        paper->setName(QStringLiteral("Paper"));
    });
    // Closed here so that the conversion gets an undo step to itself.
    document->undoManager()->closeAutomaticGroup();
    QMenu *menu = windowMenu(*controller, "layerMenu");
    ASSERT_TRUE(menu);
    QAction *convert = menu->findChild<QAction *>(WindowCommandIds::ConvertLayer);
    ASSERT_TRUE(convert);
    controller->viewModel()->selectedLayers.set({ink, paper});
    openMenu(*menu);
    ASSERT_TRUE(convert->isEnabled());
    convert->trigger();
    settle();
    // The names are taken from the master canvases in their order, which also shows that the
    // layers kept their sequence.
    QStringList masters;
    for (const VTModelPtr &master : document->portfolio()->masterModels())
        masters << master->layers().front()->name();
    EXPECT_EQ(masters, (QStringList {QStringLiteral("Ink"), QStringLiteral("Paper")}));
    EXPECT_EQ(model->layerClones().size(), 2u) << "both are shown here as shared layers";
    EXPECT_EQ(canvas(1)->layerClones().size(), 2u) << "and on the other canvas";
    // Of the three layers two are shared now, so one plain layer is left, and it is the same
    // object as before.
    ASSERT_EQ(model->layers().size(), 1u);
    EXPECT_EQ(model->layers().front(), kept) << "the layer not chosen stays plain";
    EXPECT_EQ(controller->beepCount(), 0);
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_TRUE(document->portfolio()->masterModels().empty()) << "one undo takes both back";
    EXPECT_EQ(model->layers().size(), 3u);
}

// Closing the window of an edited untitled document and choosing Save asks where in the panel
// Save As shows, which starts in the folder a new document is saved in (the home folder), never
// in the working folder of the process.
TEST_F(DocumentWindowCommandsTest, SavingAtCloseAsksWhereInTheDocumentsFolder)
{
    TavloWindowController *controller = showNew(1);
    settle();
    // A direct change with undo, which is what makes the document count as edited.
    canvas(0)->setSheetTitle(QStringLiteral("Edited"));
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(document->isDocumentEdited());
    // Replaces the fixture's answer, which throws changes away, with Save for this one test.
    windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::Save; };
    QString shownIn;
    QTimer watch;
    // close() shows a modal panel and does not return until it is answered. The timer fires inside
    // the panel's event loop, so it can note the folder and cancel.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            shownIn = panel->directory().absolutePath();
            panel->reject();
        }
    });
    // A repeated look every 20 milliseconds, because the moment at which the panel appears is not
    // known.
    watch.start(20);
    controller->window()->close();
    watch.stop();
    ASSERT_FALSE(shownIn.isEmpty()) << "a panel asked where";
    EXPECT_EQ(shownIn, QDir(QDir::homePath()).absolutePath());
    EXPECT_NE(shownIn, QDir::currentPath());
    // A cancelled panel stops the closing, so neither the window nor the changes are lost.
    EXPECT_TRUE(controller->window()->isVisible()) << "cancelled, the window stays";
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(DocumentWindowCommandsTest, RemovingSeveralLayersIsOneUndoStep)
{
    TavloWindowController *controller = showNew(1);
    controller->displayModel(canvas(0));
    settle();
    VTModel *model = canvas(0);
    VTLayerPtr first, second;
    VFWithoutUndo(document->undoManager(), [&] {
        // Both go in at position 0, so the second ends up in front of the first and the order is
        // worth comparing.
        first = model->addLayerAtIndex(0)->shared_from_this();
        second = model->addLayerAtIndex(0)->shared_from_this();
    });
    document->undoManager()->closeAutomaticGroup();
    // A copy of the list, kept to compare layers and order after the undo.
    const std::vector<VTLayerPtr> before = model->combinedLayers();
    controller->viewModel()->selectedLayers.set({first, second});
    ASSERT_TRUE(router.perform(WindowCommandIds::RemoveLayers));
    settle();
    document->undoManager()->closeAutomaticGroup();
    // Two layers go and the original one stays.
    EXPECT_EQ(model->combinedLayers().size(), before.size() - 2);
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(model->combinedLayers(), before) << "one undo brings both layers back";
}

// The removal stops halfway to ask a question and has to go on afterwards, so the tests look at
// the layers before and after each answer.
TEST_F(DocumentWindowCommandsTest, RemoveLayersAsksBeforeTheOnlyCopyOfASharedLayerGoesAndThenGoesOn)
{
    TavloWindowController *controller = showNew(2);
    controller->displayModel(canvas(0));
    settle();
    VTModel *model = canvas(0);
    VTLayerPtr first, last;
    VFWithoutUndo(document->undoManager(), [&] {
        first = model->addLayerAtIndex(0)->shared_from_this();
        last = model->addLayerAtIndex(0)->shared_from_this();
    });
    // Made on the canvas shown and not on the second one, so the clone is the only copy.
    ASSERT_TRUE(router.perform(WindowCommandIds::NewSharedLayer));
    ASSERT_EQ(model->layerClones().size(), 1u);
    const VTLayerPtr shared = model->layerClones().front();
    const QString masterTitle = document->portfolio()->masterModels().front()->sheetTitle();
    document->undoManager()->closeAutomaticGroup();
    // The list is fetched again at each call, since layers come and go between the checks.
    const auto shown = [model](const VTLayerPtr &layer) {
        const std::vector<VTLayerPtr> layers = model->combinedLayers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    };
    // An answered box may still exist as a hidden child of the window, so only a visible one
    // counts as open.
    const auto openAlert = [controller]() -> QMessageBox * {
        for (QMessageBox *box : controller->window()->findChildren<QMessageBox *>(QStringLiteral("onlyCopyOfSharedLayerAlert")))
            if (box->isVisible())
                return box;
        return nullptr;
    };
    // Clicks by title, as a person chooses. With no such button nothing is clicked, and the later
    // checks fail.
    const auto answer = [](QMessageBox &box, const QString &title) {
        for (QAbstractButton *button : box.buttons())
            if (button->text() == title)
                button->click();
    };
    QAction *item = controller->window()->findChild<QAction *>(WindowCommandIds::RemoveLayers);
    ASSERT_TRUE(item) << "the Layer menu offers it";
    EXPECT_EQ(item->text(), QStringLiteral("Remove Layers…"));

    // [plain, only copy of the shared layer, plain]: the first goes at once, the sheet asks,
    // and the third goes once it is answered, whatever the answer.
    controller->viewModel()->selectedLayers.set({first, shared, last});
    ASSERT_TRUE(router.perform(WindowCommandIds::RemoveLayers));
    settle();
    EXPECT_FALSE(shown(first));
    EXPECT_TRUE(shown(last)) << "waits for the sheet";
    QMessageBox *alert = openAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("This is the only copy of \"%1\".").arg(masterTitle));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Deleting this shared layer will remove it from the document completely."));
    answer(*alert, QStringLiteral("Cancel"));
    settle();
    // Cancel kept the shared layer and did not stop the rest: the third layer went all the same.
    EXPECT_TRUE(shown(shared));
    EXPECT_FALSE(shown(last));
    EXPECT_FALSE(openAlert());

    // Confirmed: the shared layer and its canvas go, in one undo step.
    controller->viewModel()->selectedLayers.set({shared});
    controller->window()->activateWindow(); // the focus comes back from the sheet
    settle();
    ASSERT_TRUE(router.perform(WindowCommandIds::RemoveLayers));
    settle();
    alert = openAlert();
    ASSERT_TRUE(alert);
    answer(*alert, QStringLiteral("Delete"));
    settle();
    EXPECT_FALSE(shown(shared));
    EXPECT_TRUE(document->portfolio()->masterModels().empty());
    // The active layer must not be left pointing at the layer that was removed.
    EXPECT_NE(model->activeLayer(), shared.get());
    document->undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(document->undoManager()->undo());
    // The undo restores the clone on the canvas as well as the shared canvas behind it.
    EXPECT_TRUE(shown(shared));
    EXPECT_EQ(document->portfolio()->masterModels().size(), 1u);

    // Shown on both canvases, it is no only copy: it goes without asking.
    VFWithoutUndo(document->undoManager(),
                  [&] { canvas(1)->addLayerClone(std::static_pointer_cast<VTLayerClone>(shared)->masterLayer()); });
    // Shows the first canvas again before the command, as the changes above may have brought
    // another into view.
    controller->displayModel(model);
    controller->window()->activateWindow();
    settle();
    controller->viewModel()->selectedLayers.set({shared});
    ASSERT_TRUE(router.perform(WindowCommandIds::RemoveLayers));
    settle();
    EXPECT_FALSE(openAlert());
    EXPECT_FALSE(shown(shared));
    EXPECT_EQ(document->portfolio()->masterModels().size(), 1u) << "still shown on the other canvas";
    EXPECT_EQ(controller->beepCount(), 0);
}

// Graphics on a shared layer belong to its master canvas, so looking through the clone's own
// graphics would find nothing to select.
TEST_F(DocumentWindowCommandsTest, SelectAllInLayerSelectsWhatASharedLayerShows)
{
    TavloWindowController *controller = showNew(1);
    VTModel *model = canvas(0);
    controller->displayModel(model);
    settle();
    ASSERT_TRUE(router.perform(WindowCommandIds::NewSharedLayer));
    ASSERT_EQ(model->layerClones().size(), 1u);
    const VTLayerPtr shared = model->layerClones().front();
    const VTLayerPtr master = std::static_pointer_cast<VTLayerClone>(shared)->masterLayer();
    ASSERT_TRUE(master);
    const GraphicPtr shape = ShapedGraphic::make(QRectF(10, 10, 60, 40));
    // Added to the master layer directly, the way the contents of a shared layer are stored.
    VFWithoutUndo(document->undoManager(), [&] { master->model()->addGraphic(shape, master.get()); });
    controller->tavloView()->setFocus();
    controller->viewModel()->selectedLayers.set({shared});
    settle();
    ASSERT_TRUE(router.validate(WindowCommandIds::SelectAllInLayer).enabled);
    ASSERT_TRUE(router.perform(WindowCommandIds::SelectAllInLayer));
    // The selection holds the master's own shape and not a copy made for this canvas.
    EXPECT_EQ(controller->tavloView()->selection()->selectedGraphics(), GraphicList {shape});
}

// The canvases have two artboards, none and one, so the steps cover moving within a canvas,
// passing over one, and stopping at the end.
TEST_F(DocumentWindowCommandsTest, TheArrowKeysStepThroughTheArtboardsWhilePresenting)
{
    TavloWindowController *controller = showNew(3);
    const auto artboard = [](double x) { return ShapedGraphic::make(QRectF(x, 10, 100, 80)); };
    const GraphicList first {artboard(10), artboard(200)};
    const GraphicPtr later = artboard(10);
    VFWithoutUndo(document->undoManager(), [&] {
        VTLayer *boards = canvas(0)->newArtboardLayer();
        for (const GraphicPtr &board : first)
            canvas(0)->addGraphic(board, boards);
        canvas(2)->addGraphic(later, canvas(2)->newArtboardLayer());
    });
    // Read from the canvas and not assumed from the order in which they were added, since the
    // arrows follow this list.
    const GraphicList order = canvas(0)->visibleArtboards(); // the layer's order
    ASSERT_EQ(order.size(), 2u);
    controller->displayModel(canvas(0));
    controller->presentation()->start();
    settle();
    TavloView *view = controller->tavloView();
    // Null unless exactly one graphic is selected, so a step that selects two boards at once would
    // fail too.
    const auto selected = [&] {
        const GraphicList graphics = controller->viewModel()->currentSelection()->selectedGraphics();
        return graphics.size() == 1 ? graphics.front() : nullptr;
    };
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(selected(), order[0]) << "nothing selected: the first artboard";
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(selected(), order[1]);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(controller->currentModel(), canvas(2)) << "the canvas without artboards is passed over";
    EXPECT_EQ(selected(), later);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(selected(), later) << "nothing after the last";
    QTest::keyClick(view, Qt::Key_Left);
    // Going back crosses the empty canvas as well, and it enters the first canvas from its end.
    EXPECT_EQ(controller->currentModel(), canvas(0));
    EXPECT_EQ(selected(), order[1]) << "back to the last artboard of the earlier canvas";
    controller->presentation()->stop();
}

// Magnets and ranks of the selection ---------------------------------------------------------------

namespace {

// Items that share a command are named after it, with a dot and their number: number 1 of a
// command has the object name of that command followed by ".1". Null when the set has no item.
QAction *taggedItem(QMenu &menu, const QString &command, int tag)
{
    return menu.findChild<QAction *>(command + QLatin1Char('.') + QString::number(tag));
}

} // namespace

/// The custom magnets question shown on the controller's window, or null.
QMessageBox *customMagnetsAlert(TavloWindowController &controller)
{
    // The box is recognised by its number field and must be visible, as an answered one may still
    // be around. Only direct children of the window are looked at.
    for (QMessageBox *box : controller.window()->findChildren<QMessageBox *>(Qt::FindDirectChildrenOnly))
        if (box->isVisible() && box->findChild<QSpinBox *>(QStringLiteral("customMagnetsField")))
            return box;
    return nullptr;
}

// Looked up by its title; null when the box has no such button.
QAbstractButton *assignButton(QMessageBox &alert)
{
    for (QAbstractButton *button : alert.buttons())
        if (button->text() == QStringLiteral("Assign Magnets"))
            return button;
    return nullptr;
}

TEST_F(DocumentWindowCommandsTest, MagnetItemsGiveTheSelectionASetAndShowWhichSetItHas)
{
    TavloWindowController *controller = showNew(1);
    // A square and a wide shape, so that sets which depend on the outline can differ between the
    // two.
    const auto square = ShapedGraphic::make(QRectF(10, 10, 60, 60));
    const auto wide = ShapedGraphic::make(QRectF(100, 10, 120, 40));
    add(0, {square, wide});
    QMenu *menu = windowMenu(*controller, "magnetsMenu");
    ASSERT_TRUE(menu);
    QAction *sides = taggedItem(*menu, MagnetPosition, 1);
    QAction *perSegment = taggedItem(*menu, MagnetPosition, 9);
    QAction *custom = menu->findChild<QAction *>(CustomMagnetPosition);
    ASSERT_TRUE(sides && perSegment && custom);
    EXPECT_FALSE(taggedItem(*menu, MagnetPosition, 6)) << "the sets not offered have no item";
    openMenu(*menu);
    EXPECT_FALSE(sides->isEnabled()) << "nothing selected";
    EXPECT_FALSE(custom->isEnabled());

    controller->clearAndSelectGraphics({square, wide});
    openMenu(*menu);
    ASSERT_TRUE(sides->isEnabled());
    sides->trigger();
    EXPECT_EQ(square->magnetTag(), 1);
    // The command reached both shapes, not just the first one selected.
    EXPECT_EQ(wide->magnetTag(), 1);
    openMenu(*menu);
    EXPECT_TRUE(sides->isChecked());
    EXPECT_FALSE(perSegment->isChecked());

    // Per-segment sets follow each graphic's outline; both graphics change in one undo step.
    perSegment->trigger();
    // Compared with what each shape works out for itself, because magnets along an outline have no
    // fixed positions that could be written here.
    EXPECT_EQ(square->magnets(), square->magnetsWithTag(9));
    EXPECT_EQ(wide->magnets(), wide->magnetsWithTag(9));
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(square->magnetTag(), 1);
    EXPECT_EQ(wide->magnetTag(), 1);

    // Custom magnets: the shape palette's question on the window. Escape answers Cancel: the
    // question goes and the magnets stay.
    custom->trigger();
    settle();
    QMessageBox *dismissed = customMagnetsAlert(*controller);
    ASSERT_TRUE(dismissed);
    // The key goes to the widget that has the focus in the box, or to the box itself if none has,
    // so Escape takes its usual way.
    QWidget *focused = dismissed->focusWidget() ? dismissed->focusWidget() : dismissed;
    QTest::keyClick(focused, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(customMagnetsAlert(*controller)) << "Escape dismisses the question";
    EXPECT_EQ(square->magnetTag(), 1);
    // The window and the canvas need the focus back, or the menu items would be validated for
    // something else.
    controller->window()->activateWindow();
    controller->tavloView()->setFocus();
    settle();

    // Asked again, it shows the number given last, then so many magnets on each side.
    custom->trigger();
    settle();
    QMessageBox *alert = customMagnetsAlert(*controller);
    ASSERT_TRUE(alert);
    auto *count = alert->findChild<QSpinBox *>(QStringLiteral("customMagnetsField"));
    EXPECT_EQ(count->value(), MagnetViewModel::defaultNumberOfMagnets());
    count->setValue(7);
    assignButton(*alert)->click();
    settle();
    EXPECT_EQ(MagnetViewModel::defaultNumberOfMagnets(), 7);
    // Seven magnets on each of the four sides of the square: 7 x 4 = 28.
    EXPECT_EQ(square->magnets().size(), 28u);
    EXPECT_EQ(square->magnetTag(), VTMagnetSet::Custom);
    controller->window()->activateWindow(); // the focus comes back from the question
    controller->tavloView()->setFocus();
    settle();
    openMenu(*menu);
    EXPECT_TRUE(custom->isChecked()) << QApplication::focusWidget();
    EXPECT_FALSE(sides->isChecked());

    // A locked shape keeps its magnets.
    square->setIsLocked(true);
    perSegment->trigger();
    // The locked shape kept its set while the other one in the same selection changed, so a lock
    // does not stop the whole command.
    EXPECT_EQ(square->magnetTag(), VTMagnetSet::Custom) << "locked";
    EXPECT_EQ(wide->magnets(), wide->magnetsWithTag(9));
    square->setIsLocked(false);

    // A read-only document keeps its magnets.
    document->setReadOnly(true);
    openMenu(*menu);
    EXPECT_FALSE(sides->isEnabled());
    // Besides the greyed item, the command itself is refused when it is run another way.
    EXPECT_FALSE(router.perform(MagnetPosition, 1));
    EXPECT_EQ(square->magnetTag(), VTMagnetSet::Custom);
}

TEST_F(DocumentWindowCommandsTest, MagnetAndRankItemsShowPicturesOfTheirSets)
{
    // Which of the two kinds of picture a number should have; the numbers below and above the
    // offered sets have none.
    struct Case
    {
        int tag;
        bool magnetImage;
        bool rankImage;
    };
    for (const Case &c : {Case {-4, false, false}, Case {-3, false, true}, Case {-1, false, true}, Case {0, true, true},
                          Case {3, true, false}, Case {6, false, false}, Case {7, false, false}, Case {8, true, false},
                          Case {13, true, false}, Case {14, false, false}}) {
        EXPECT_EQ(!WindowMagnetCommands::magnetImage(c.tag).isNull(), c.magnetImage) << c.tag;
        EXPECT_EQ(!WindowMagnetCommands::rankImage(c.tag).isNull(), c.rankImage) << c.tag;
    }
    // The picture shows the set's magnets: more magnets, more ink.
    const auto ink = [](int tag) {
        // The pictures are drawn on a clear ground, so counting the nearly opaque pixels measures
        // how much is drawn.
        const QImage image = WindowMagnetCommands::magnetImage(tag).pixmap(16, 16).toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qAlpha(image.pixel(x, y)) > 200;
        return dark;
    };
    EXPECT_GT(ink(3), ink(1));
    EXPECT_GT(ink(1), ink(0));
    TavloWindowController *controller = showNew(1);
    QMenu *menu = windowMenu(*controller, "magnetsMenu");
    ASSERT_TRUE(menu);
    EXPECT_FALSE(taggedItem(*menu, MagnetPosition, 2)->icon().isNull());
}

TEST_F(DocumentWindowCommandsTest, RankItemsNeedAHierarchicalLayoutAndMarkTheSharedRank)
{
    TavloWindowController *controller = showNew(1);
    const auto first = ShapedGraphic::make(QRectF(10, 10, 40, 40));
    const auto second = ShapedGraphic::make(QRectF(80, 10, 40, 40));
    add(0, {first, second});
    QMenu *menu = windowMenu(*controller, "rankMenu");
    ASSERT_TRUE(menu);
    QAction *top = taggedItem(*menu, ObjectRank, WindowMagnetCommands::MinRank);
    QAction *same = taggedItem(*menu, ObjectRank, WindowMagnetCommands::SameRank);
    ASSERT_TRUE(top && same);
    // Selected before the menu opens, so a disabled item is due to the canvas and not to an empty
    // selection.
    controller->clearAndSelectGraphics({first, second});
    openMenu(*menu);
    EXPECT_FALSE(top->isEnabled()) << "the canvas has no layout settings";

    // The pointer is kept so that the engine can be changed later on the settings the canvas
    // already uses.
    auto layout = LayoutInfo::make();
    layout->setLayoutEngine(QStringLiteral("neato"));
    VFWithoutUndo(document->undoManager(), [&] { canvas(0)->setLayoutInfo(layout); });
    openMenu(*menu);
    EXPECT_FALSE(top->isEnabled()) << "ranks mean nothing to a spring layout";

    // "dot" arranges graphics in ranks, which gives the items a meaning.
    VFWithoutUndo(document->undoManager(), [&] { layout->setLayoutEngine(QStringLiteral("dot")); });
    openMenu(*menu);
    ASSERT_TRUE(top->isEnabled());
    top->trigger();
    EXPECT_EQ(layout->rankForGraphic(*first), LayoutRankSetting::Min);
    EXPECT_EQ(layout->rankForGraphic(*second), LayoutRankSetting::Min);
    openMenu(*menu);
    EXPECT_TRUE(top->isChecked());
    EXPECT_FALSE(same->isChecked());
    // Takes the rank away again, so the two shapes are equal before the next part.
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_NE(layout->rankForGraphic(*first), LayoutRankSetting::Min);

    // Different ranks: no item is marked.
    controller->clearAndSelectGraphics({first});
    // One shape gets a rank and the other keeps its own, so the selection of both has none in
    // common.
    router.perform(ObjectRank, WindowMagnetCommands::MaxRank);
    controller->clearAndSelectGraphics({first, second});
    openMenu(*menu);
    EXPECT_TRUE(top->isEnabled());
    for (QAction *item : menu->actions())
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
}

TEST_F(DocumentWindowCommandsTest, EditingTheCanvasPopUpsTitleRenamesTheCanvasInOneUndoStep)
{
    TavloWindowController *controller = showNew(2);
    controller->displayModel(canvas(1));
    settle();
    CanvasPopupButton *popup = controller->window()->windowStatusBar()->canvasPopup();
    ASSERT_TRUE(popup);
    // Alt and a click edit the title in place, while a plain click opens the menu. The point is
    // near the left edge, on the text.
    QTest::mouseClick(popup, Qt::LeftButton, Qt::AltModifier, QPoint(8, popup->height() / 2));
    QLineEdit *editor = popup->titleEditor();
    ASSERT_TRUE(editor);
    // The old title is selected, so typing replaces it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Floor Plan"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(canvas(1)->sheetTitle(), QStringLiteral("Floor Plan"));
    EXPECT_EQ(popup->text(), QStringLiteral("Floor Plan"));
    EXPECT_EQ(canvas(0)->sheetTitle(), QStringLiteral("Canvas 1"));
    // One undo is enough for the whole name, although it was typed letter by letter.
    ASSERT_TRUE(document->undoManager()->undo());
    settle();
    EXPECT_EQ(canvas(1)->sheetTitle(), QStringLiteral("Canvas 2"));
    EXPECT_EQ(popup->text(), QStringLiteral("Canvas 2"));

    // An empty name is no name: the canvas keeps its own.
    popup->beginTitleEditing();
    ASSERT_TRUE(popup->titleEditor());
    popup->titleEditor()->clear();
    QTest::keyClick(popup->titleEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(canvas(1)->sheetTitle(), QStringLiteral("Canvas 2"));
    EXPECT_EQ(popup->text(), QStringLiteral("Canvas 2"));
}

TEST_F(DocumentWindowCommandsTest, InANarrowWindowTheCanvasPopUpGivesWayToTheSelectionButton)
{
    TavloWindowController *controller = showNew(1);
    WindowStatusBar *bar = controller->window()->windowStatusBar();
    CanvasPopupButton *popup = bar->canvasPopup();
    settle();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_GT(bar->selectionButton()->width(), 100);
    // A title too long to fit beside the selection button, so the bar has to choose between the
    // two.
    canvas(0)->setSheetTitle(QStringLiteral("The ground floor with the garden, the garage, the shed, the greenhouse "
                                            "and the long path down to the gate by the road"));
    // The smallest width the window asks for, which makes the room as tight as it can get.
    controller->window()->resize(controller->window()->minimumSizeHint().width(), 500);
    settle();
    TestPictures::save(controller->window()->grab(), QStringLiteral("DocumentWindow-narrow.png"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(bar->selectionButton()->isVisible());
    controller->window()->resize(1000, 700);
    settle();
    // The pop-up comes back by itself, with the long title still in place.
    EXPECT_TRUE(popup->isVisible());
    TestPictures::save(controller->window()->grab(), QStringLiteral("DocumentWindow-statusbar.png"));
}

TEST_F(DocumentWindowCommandsTest, ToolbarItemsOpenTheirPaletteInAPopoverUnderTheItemAndCloseIt)
{
    TavloWindowController *controller = showNew(1);
    const auto openPopover = [](const char *type) -> QWidget * {
        for (QWidget *popover : PalettePopovers::openPopovers())
            if (popover->property("paletteType").toString() == QLatin1String(type))
                return popover;
        return nullptr;
    };
    // The command behind the item, the item's name in the toolbar, and the type its popover
    // carries.
    struct Case
    {
        const QString &command;
        const char *item;
        const char *type;
    };
    for (const Case &c : {Case {DisplayAlignmentPopover, "AlignmentPopover", "align"},
                          Case {DisplayAutoresizingPopover, "AutoresizingPopover", "autoresizing"},
                          Case {DisplayCanvasAppearancePopover, "CanvasAppearancePopover", "canvasAppearance"},
                          Case {DisplayStencilsPopover, "StencilsPopover", "stencils"}}) {
        QAction *item = controller->toolbar()->itemAction(QString::fromLatin1(c.item));
        ASSERT_TRUE(item) << c.item;
        // The action has no place on the screen; the button made for it has, and the popover is
        // placed by that.
        QWidget *button = controller->toolbar()->widgetForAction(item);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        QWidget *popover = openPopover(c.type);
        ASSERT_TRUE(popover) << c.type;
        EXPECT_EQ(popover->parentWidget(), controller->window());
        // The lower edge of the button in screen coordinates. The popover may start up to 12
        // points away from it.
        const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
        EXPECT_NEAR(popover->geometry().top(), below.y(), 12) << c.type << ": under the item";
        if (QLatin1String(c.type) == QLatin1String("align"))
            TestPictures::save(popover->grab(), QStringLiteral("DocumentWindow-align-popover.png"));
        // The same command a second time: with its popover open it closes it and does not open
        // another.
        ASSERT_TRUE(router.perform(c.command));
        settle();
        EXPECT_FALSE(openPopover(c.type)) << c.type << ": the item closes its own popover";
    }
    // With the toolbar hidden there is no item to open it under.
    controller->toolbar()->hide();
    // The result of the command is not checked, just that no popover appears without an item to
    // hang on.
    router.perform(DisplayAlignmentPopover);
    settle();
    EXPECT_FALSE(openPopover("align"));
}

// Canvases leaving the document ---------------------------------------------------------------------

TEST_F(DocumentWindowCommandsTest, TheCanvasToShowIsTheNearestSurvivorOfTheOneShown)
{
    // Made-up addresses that must never be followed: the function may compare the pointers but not
    // look into them, which also suits canvases already deleted.
    VTModel *a = reinterpret_cast<VTModel *>(0x10), *b = reinterpret_cast<VTModel *>(0x20),
            *c = reinterpret_cast<VTModel *>(0x30), *d = reinterpret_cast<VTModel *>(0x40);
    using List = std::vector<VTModel *>;
    struct Case
    {
        const char *name;
        List now;
        // No list at all differs from an empty one: without it nothing is known about the order,
        // and the answer is null.
        std::optional<List> before;
        VTModel *shown;
        VTModel *expected;
    };
    // In the second case c was shown in a, b, c, d, and a and d are left. The search goes back
    // first, past b to a, although d stood right next to c. Later canvases come next, and then the
    // first of those there now.
    for (const Case &c_ : {Case {"still there", {a, b, c}, List {a, b, c, d}, c, c},
                           Case {"earlier first", {a, d}, List {a, b, c, d}, c, a},
                           Case {"then later", {c, d}, List {a, b, c, d}, a, c},
                           Case {"then any", {d}, List {a, b}, a, d},
                           Case {"any when none of the old ones stays", {c, d}, List {a, b}, a, c},
                           Case {"no list before", {a, b}, std::nullopt, c, nullptr},
                           Case {"not shown before", {a, b}, List {a, b}, c, nullptr},
                           Case {"nothing left", {}, List {a}, a, nullptr}})
        EXPECT_EQ(TavloWindowController::canvasToShowAfterChange(c_.now, c_.before, c_.shown), c_.expected) << c_.name;
}

TEST_F(DocumentWindowCommandsTest, DeletingTheCanvasShownShowsTheNearestOneLeft)
{
    TavloWindowController *controller = showNew(4);
    // Kept as pointers, because the indexes shift with the deletions below.
    VTModel *first = canvas(0), *second = canvas(1), *fourth = canvas(3);
    controller->displayModel(canvas(2));
    settle();
    // Deleted through the portfolio and not by a window command, so the window has to notice by
    // itself.
    ASSERT_TRUE(document->portfolio()->deleteModel(canvas(2)));
    settle();
    EXPECT_EQ(controller->currentModel(), second) << "the one before it";
    EXPECT_TRUE(controller->window()->windowTitle().contains(second->sheetTitle()));

    // The second canvas is shown and goes together with the first. The third is gone already, so
    // the search forward ends at the fourth.
    ASSERT_TRUE(document->portfolio()->deleteModels({first, second}, {}));
    settle();
    EXPECT_EQ(controller->currentModel(), fourth) << "none before it is left: the one after it";

    // Undo brings the canvases back, and the canvas list shows the first it put back.
    ASSERT_TRUE(document->undoManager()->undo());
    settle();
    EXPECT_EQ(controller->currentModel(), first);
}

TEST_F(DocumentWindowCommandsTest, WindowTogglesFlipTheirSettingAndTheirItemFollows)
{
    TavloWindowController *controller = showNew(1);
    PaletteModel &palettes = controller->paletteSidebars()->paletteModel();
    VTPortfolio *portfolio = document->portfolio();
    // The command, the menu that holds its item, and a way to read the setting it flips.
    struct Case
    {
        const QString &command;
        const char *menu;
        std::function<bool()> setting;
    };
    for (const Case &c : {Case {ToggleReferenceGraphicsBadgesVisible, "View",
                                [portfolio] { return portfolio->referenceGraphicsBadgesVisible(); }},
                          Case {ToggleAutoCollapsePalettes, "Window", [&palettes] { return palettes.autoCollapsePalettes(); }}}) {
        QMenu *menu = WindowMenus::menuTitled(*controller->window(), QString::fromLatin1(c.menu));
        ASSERT_TRUE(menu) << c.menu;
        QAction *item = menu->findChild<QAction *>(c.command);
        ASSERT_TRUE(item) << c.command.toStdString();
        // The starting value is read and not assumed, so the test holds for either default.
        const bool before = c.setting();
        openMenu(*menu);
        EXPECT_EQ(item->isChecked(), before) << c.command.toStdString();
        item->trigger();
        EXPECT_EQ(c.setting(), !before) << c.command.toStdString();
        // The check mark is renewed when the menu opens, not when the setting changes.
        openMenu(*menu);
        EXPECT_EQ(item->isChecked(), !before) << c.command.toStdString();
        // The second trigger puts the setting back and shows that the toggle works from both
        // states.
        item->trigger();
        EXPECT_EQ(c.setting(), before) << c.command.toStdString();
    }
}

TEST_F(DocumentWindowCommandsTest, WhileASheetIsOpenOnTheWindowNoneOfItsCommandsIsAvailable)
{
    TavloWindowController *controller = showNew(2);
    const auto shape = ShapedGraphic::make(QRectF(10, 10, 60, 60));
    add(0, {shape});
    controller->clearAndSelectGraphics({shape});
    // The argument 1 serves the commands that need a number. All four are available first, so
    // their refusal below is due to the sheet.
    for (const QString &command : {ToggleRulers, NextCanvas, ChangeSearchParameters, CustomMagnetPosition})
        EXPECT_TRUE(router.validate(command, 1).enabled) << command.toStdString();
    ASSERT_TRUE(router.perform(CustomMagnetPosition)); // its question is a sheet on the window
    settle();
    QMessageBox *alert = customMagnetsAlert(*controller);
    ASSERT_TRUE(alert && alert->isVisible());
    // The controller finds the sheet by itself; no flag is set by the test.
    EXPECT_TRUE(controller->hasAttachedSheet());
    for (const QString &command : {ToggleRulers, NextCanvas, ChangeSearchParameters, CustomMagnetPosition})
        EXPECT_FALSE(router.validate(command, 1).enabled) << command.toStdString();
    // Refusing holds for running a command as well as for offering it, and the canvas stays the
    // same.
    EXPECT_FALSE(router.perform(NextCanvas));
    EXPECT_EQ(controller->currentModel(), canvas(0));
    alert->reject();
    settle();
    EXPECT_FALSE(controller->hasAttachedSheet());
    // Focus goes back to the canvas, so the commands are validated for this window again.
    controller->window()->activateWindow();
    controller->tavloView()->setFocus();
    settle();
    EXPECT_TRUE(router.validate(NextCanvas).enabled);
}

// Three canvases are used and the first is shown, so that there is a next one to go to.
TEST_F(DocumentWindowCommandsTest, WhilePresentingOnlyTheCanvasStepsAndTheCanvasViewsOwnCommandsAreAvailable)
{
    TavloWindowController *controller = showNew(3);
    add(0, {ShapedGraphic::make(QRectF(10, 10, 60, 60))});
    controller->displayModel(canvas(0));
    controller->presentation()->start();
    settle();
    struct Case
    {
        QString command;
        bool enabled;
    };
    // The three allowed ones change the canvas or end the presentation; the others would edit,
    // search or change the window.
    for (const Case &c : {Case {NextCanvas, true}, Case {ShowPresentation, true}, Case {MoveToCanvas, true},
                          Case {ToggleRulers, false}, Case {DeleteCanvas, false}, Case {ShowFind, false},
                          Case {CommandIds::ExportDocument, false}})
        EXPECT_EQ(router.validate(c.command, 1).enabled, c.enabled) << c.command.toStdString();
    // The canvas view's own commands answer as the canvas view says.
    int enabledByTheCanvas = 0;
    for (const QString &name : CanvasCommands::forwardedCommands()) {
        const QString command = CanvasCommands::id(name);
        // The receiver is the context that would run the command now; commands without one are
        // left out of the comparison.
        CommandContext *canvasView = controller->canvasForwarding().receiver(command);
        if (!canvasView)
            continue;
        CommandState own;
        // The same question is put to the receiver directly, and the router has to give the same
        // answer.
        canvasView->validate(command, own, {});
        enabledByTheCanvas += own.enabled;
        EXPECT_EQ(router.validate(command).enabled, own.enabled) << name.toStdString();
    }
    // Guards the loop: if no command were enabled, its comparisons would show little.
    EXPECT_GT(enabledByTheCanvas, 0);
    EXPECT_EQ(router.validate(ShowPresentation).title, QStringLiteral("End Presentation"));
    ASSERT_TRUE(router.perform(NextCanvas));
    EXPECT_EQ(controller->currentModel(), canvas(1));
    controller->presentation()->stop();
    settle();
    // Commands that were off return once the presentation has ended.
    EXPECT_TRUE(router.validate(ToggleRulers).enabled);
}

TEST_F(DocumentWindowCommandsTest, NewArtboardLayerAddsAnActiveArtboardLayerInOneUndoStep)
{
    TavloWindowController *controller = showNew(1);
    VTModel *model = canvas(0);
    QMenu *menu = windowMenu(*controller, "layerMenu");
    ASSERT_TRUE(menu);
    QAction *item = menu->findChild<QAction *>(WindowCommandIds::NewArtboardLayer);
    ASSERT_TRUE(item);
    openMenu(*menu);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(model->layers().size(), 2u);
    // The new layer is the active one, so the check that follows looks at the right layer.
    ASSERT_TRUE(model->activeLayer());
    EXPECT_TRUE(model->activeLayer()->isArtboardLayer());
    // A single undo removes the layer completely, its kind included.
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(model->layers().size(), 1u);
    document->setReadOnly(true);
    openMenu(*menu);
    EXPECT_FALSE(item->isEnabled()) << "a read-only document gets no layer";
}

TEST_F(DocumentWindowCommandsTest, TheArtboardLayerItemTurnsTheLayerIntoArtboardsAndBackOneUndoStepEach)
{
    TavloWindowController *controller = showNew(1);
    // One shape on the layer, so the canvas has one artboard or none, depending on the kind of the
    // layer.
    add(0, {shapeWithText(u"frame"_qs, QRectF(50, 50, 200, 100))});
    VTModel *model = canvas(0);
    VTLayer *layer = model->activeLayer();
    ASSERT_TRUE(layer);
    QMenu *menu = windowMenu(*controller, "layerMenu");
    ASSERT_TRUE(menu);
    QAction *item = menu->findChild<QAction *>(WindowCommandIds::ConvertLayerToArtboards);
    ASSERT_TRUE(item);
    auto artboards = [&] { return model->visibleArtboards().size(); };
    // Each step is something to do and the state the layer should then have: there by the item,
    // back by undo, there again by redo, and back by the item.
    const struct
    {
        std::function<void()> step;
        bool artboardLayer;
    } steps[] = {
        {[&] { item->trigger(); }, true},
        {[&] { ASSERT_TRUE(document->undoManager()->undo()); }, false},
        {[&] { ASSERT_TRUE(document->undoManager()->redo()); }, true},
        {[&] { item->trigger(); }, false},
    };
    openMenu(*menu);
    ASSERT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    // A failed check inside a step ends that step and not the test, so the state is compared after
    // each of them anyway.
    for (const auto &step : steps) {
        step.step();
        EXPECT_EQ(layer->isArtboardLayer(), step.artboardLayer);
        EXPECT_EQ(artboards(), step.artboardLayer ? 1u : 0u) << "the layer's graphics are the canvas's artboards";
        openMenu(*menu);
        EXPECT_EQ(item->isChecked(), step.artboardLayer);
    }
    document->setReadOnly(true);
    openMenu(*menu);
    EXPECT_FALSE(item->isEnabled());
}

// Two menu items of one window with the same shortcut make Qt ignore the keys altogether.
TEST_F(DocumentWindowCommandsTest, NoTwoItemsOfTheWindowShareAShortcut)
{
    TavloWindowController *controller = showNew(1);
    // Remembers the title for each key sequence, so a clash can name both items.
    QHash<QKeySequence, QString> seen;
    // The search goes through the whole window, so actions outside the menus count as well.
    for (QAction *action : controller->window()->findChildren<QAction *>()) {
        for (const QKeySequence &keys : action->shortcuts()) {
            if (keys.isEmpty())
                continue;
            const QString title = action->text();
            EXPECT_FALSE(seen.contains(keys)) << keys.toString().toStdString() << ": " << title.toStdString()
                                              << " and " << seen.value(keys).toStdString();
            seen.insert(keys, title);
        }
    }
}

// The toolbar -------------------------------------------------------------------------------------

TEST_F(DocumentWindowCommandsTest, TheToolbarsStyleWidgetShowsTheSelectionsStylesAndOpensPalettes)
{
    TavloWindowController *controller = showNew(1);
    WindowStyleTray *tray = controller->toolbarStyleWidget();
    ASSERT_TRUE(tray);
    QAction *item = controller->toolbar()->itemAction(QStringLiteral("StyleTray"));
    ASSERT_TRUE(item);
    // The style widget is placed on a box, and the box is what the toolbar holds; that is why the
    // parent is compared.
    ASSERT_TRUE(tray->view());
    EXPECT_EQ(controller->toolbar()->widgetForAction(item), tray->view()->parentWidget())
        << "the item shows the style widget on its box";
    EXPECT_TRUE(dynamic_cast<VTStyleBox *>(tray->view()->parentWidget()));

    auto shape = ShapedGraphic::make(QRectF(10, 10, 60, 40));
    add(0, {shape});
    controller->viewModel()->currentSelection()->clearAndSelectGraphics({shape});
    // The chits are drawn some time after the selection changes, so the test waits up to two
    // seconds for a cell with a style and a picture.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        VTStyleCell *all = tray->widgetController().allStylesMatrix()->cellAtRow(0, 0);
        return all && all->cellStyle() != -1 && !all->image().isNull();
    }, 2000)) << "the all-styles chit carries the selected shape's styles";
    EXPECT_GT(tray->widgetController().stylesMatrix()->numberOfColumns(), 0);
    // A chit can be dragged as data; for this kind the result must exist and hold something.
    const std::optional<QByteArray> data = tray->dataForStyle({{QStringLiteral("StyleType"), 1}});
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->isEmpty());

    // A double click on a chit brings up its palette in the active window: the fill chit the
    // fill palette, the text position chit the text position palette.
    controller->window()->activateWindow();
    // The presenting function is static and looks for the active window, so this one is made
    // active explicitly.
    QApplication::setActiveWindow(controller->window());
    PaletteModel &palettes = controller->paletteSidebars()->paletteModel();
    for (const auto &[identifier, type] : {std::pair {"com.vantaworks.VantaTavlo.FillInspector", PaletteType::fill},
                                           std::pair {"com.vantaworks.VantaTavlo.TextPositionInspector", PaletteType::position}}) {
        SCOPED_TRACE(identifier);
        WindowStyleTray::presentInspectors({QString::fromLatin1(identifier)});
        settle();
        EXPECT_EQ(palettes.highlightedPalette.get(), type);
    }
}

TEST_F(DocumentWindowCommandsTest, TheToolbarsContextMenuSwitchesItsDisplayModeAndHidesIt)
{
    TavloWindowController *controller = showNew(1);
    WindowToolbar *toolbar = controller->toolbar();
    QMenu *menu = toolbar->displayModeMenu();
    // Signals of the menu are sent by name here, as it is not opened on the screen. The check
    // marks follow the toolbar's present mode at that moment.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    const QList<QAction *> items = menu->actions();
    // Two display modes, a separator, and the item that hides the toolbar.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Icon and Text"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Icon Only"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_TRUE(items[0]->isChecked());
    items[1]->trigger();
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    // The same action pointers are used after the menu was prepared again, so preparing it must
    // update the items and not replace them.
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    items[0]->trigger();
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    ASSERT_TRUE(toolbar->isVisible());
    items[3]->trigger();
    EXPECT_FALSE(toolbar->isVisible());
}

TEST_F(DocumentWindowCommandsTest, APopoverClosingRuleChangeClosesThePopoversOfThatPaletteOnly)
{
    VFPreference *rule = VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey), true);
    // The person's value is kept and put back at the end, as the preference outlasts the test.
    const bool original = rule->boolValue();
    rule->setBoolValue(false); // popovers that stay until closed
    TavloWindowController *controller = showNew(1);
    PaletteEnvironment environment;
    environment.viewModel = controller->viewModel().get();
    environment.paletteModel = &controller->paletteSidebars()->paletteModel();
    // The pointers are guarded, because a popover may delete itself on closing; a null pointer and
    // a hidden widget both mean closed.
    const auto open = [&](PaletteType type) -> QPointer<QWidget> {
        const PalettePtr palette = Palette::make(type);
        return PalettePopovers::popover(palette, PaletteContainer::make({PaletteGroup::make({palette})}), environment,
                                        controller->toolbar(), Qt::BottomEdge);
    };
    const QPointer<QWidget> align = open(PaletteType::align);
    // A second popover of the same type in its own container, so that closing just the first one
    // found would be noticed.
    const QPointer<QWidget> secondAlign = open(PaletteType::align);
    const QPointer<QWidget> layout = open(PaletteType::layout);
    settle();
    ASSERT_TRUE(align && secondAlign && layout);
    ASSERT_TRUE(align->isVisible() && secondAlign->isVisible() && layout->isVisible());
    controller->closePopover(PaletteTypes::rawValue(PaletteType::align));
    settle();
    EXPECT_TRUE(!align || !align->isVisible());
    EXPECT_TRUE(!secondAlign || !secondAlign->isVisible()) << "every popover of the type closes";
    // The layout popover has another type, so it stays open and serves the next part.
    ASSERT_TRUE(layout && layout->isVisible());
    // The popover's header asks the window to close its palette's popovers when the rule changes.
    rule->setBoolValue(true);
    settle();
    EXPECT_TRUE(!layout || !layout->isVisible());
    rule->setBoolValue(original);
}

TEST_F(DocumentWindowCommandsTest, ResizingTheWindowClosesItsPopoversThatStayOpen)
{
    // Popovers that close by themselves would hide the effect, so the rule is switched off first
    // and restored at the end.
    VFPreference *rule = VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey), true);
    const bool original = rule->boolValue();
    rule->setBoolValue(false); // popovers that stay until closed
    TavloWindowController *controller = showNew(1);
    // A second window with a document of its own, whose popover must not react to the first
    // window's size.
    TavloWindowController *other = showNew(1);
    // Opened from the toolbar as a person does, and one more on the other window.
    const QPointer<QWidget> align =
        controller->paletteSidebars()->toggleToolbarPalettePopover(PaletteType::align, controller->toolbar());
    // Built by hand for the other window; the environment ties the popover to that window's model
    // and palettes.
    PaletteEnvironment environment;
    environment.viewModel = other->viewModel().get();
    environment.paletteModel = &other->paletteSidebars()->paletteModel();
    const PalettePtr palette = Palette::make(PaletteType::align);
    const QPointer<QWidget> elsewhere = PalettePopovers::popover(
        palette, PaletteContainer::make({PaletteGroup::make({palette})}), environment, other->toolbar(), Qt::BottomEdge);
    settle();
    ASSERT_TRUE(align && align->isVisible());
    ASSERT_TRUE(elsewhere && elsewhere->isVisible());
    // Resizing closes it, and only this window's.
    controller->window()->resize(controller->window()->size() + QSize(60, 40));
    settle();
    EXPECT_TRUE(!align || !align->isVisible());
    EXPECT_TRUE(elsewhere && elsewhere->isVisible()) << "another window's popover stays";
    // Still open at this point, so it is closed here and does not reach the next test.
    if (elsewhere)
        elsewhere->close();
    rule->setBoolValue(original);
}

TEST_F(DocumentWindowCommandsTest, TheWindowsIconIsTheDocumentsPreviewOfItsFirstCanvasAsSaved)
{
    TavloWindowController *controller = showNew(1);
    // A picture of the icon at a fixed size, so the two can be compared pixel by pixel.
    const QImage before = controller->window()->windowIcon().pixmap(128, 128).toImage();
    ASSERT_FALSE(before.isNull()) << "a document's window has its icon from the start";
    auto shape = ShapedGraphic::make(QRectF(10, 10, 300, 200));
    // A large shape, so that the change is visible in a miniature.
    add(0, {shape});
    Error error;
    // The icon shows the canvas as saved, so adding the shape is not enough and the document has
    // to be written.
    ASSERT_TRUE(documents.saveDocumentAs(*document, sandbox.path(QStringLiteral("Icon.tavlo")), DocumentTypes::Tavlo, &error))
        << error.toString().toStdString();
    settle();
    const QImage after = controller->window()->windowIcon().pixmap(128, 128).toImage();
    EXPECT_NE(before, after) << "the saved canvas's miniature shows in the icon";
}

TEST_F(DocumentWindowCommandsTest, SidebarWidthsAPersonGivesComeBackInTheNextWindow)
{
    TavloWindowController *first = showNew(1);
    // Both windows get the same size, as column widths can only be compared in equal room.
    first->window()->resize(1600, 900);
    settle();
    QSplitter *splitter = first->paletteSidebars()->splitter();
    // The left sidebar's two columns, the canvas and the right sidebar's two columns.
    ASSERT_EQ(splitter->count(), 5);
    const QList<int> fitted = splitter->sizes();
    ASSERT_GT(fitted[3], 0);
    // The divider between the canvas and the right sidebar, dragged 80 points to the left (the
    // compact column there becomes a full one, at that form's width), and the one between the
    // left sidebar's columns 30 points to the left.
    auto drag = [splitter](int index, int by) {
        QSplitterHandle *handle = splitter->handle(index);
        const QPoint at = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QTest::mouseMove(handle, at + QPoint(by / 2, 0));
        QTest::mouseMove(handle, at + QPoint(by, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(by, 0));
        settle();
    };
    drag(3, -80);
    drag(1, -30);
    const QList<int> dragged = splitter->sizes();
    // Without these checks, drags that had no effect would let the comparison with the second
    // window pass.
    ASSERT_NE(dragged[3], fitted[3]);
    ASSERT_NE(dragged[0], fitted[0]);

    // Opened while the first window still exists, so the widths do not depend on closing it.
    TavloWindowController *second = showNew(1);
    second->window()->resize(1600, 900);
    settle();
    const QList<int> sizes = second->paletteSidebars()->splitter()->sizes();
    ASSERT_EQ(sizes.size(), 5);
    // The canvas, number 2, is left out: it takes the room that remains, while the sidebars keep
    // the widths they were given.
    for (int index : {0, 1, 3, 4})
        EXPECT_EQ(sizes[index], dragged[index]) << index;
}
