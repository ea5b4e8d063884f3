// The palette sidebars of the document window: a new window shows the default sidebars, a
// palette dragged to the other sidebar keeps its place when the window is opened again, and a
// second window follows a layout the first one changed.

#include "common/TestPictures.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Fonts/FontPanel.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/PreferencesWindow.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Tools/ToolBar.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/SidebarToolPalette.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContainerView.h>
#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloShapes/Model/VTSelection.h>
#include <VantaTavlo/Tools/VTTool.h>
#include <TavloUI/PaletteChrome/PaletteTabButton.h>
#include <TavloUI/PaletteChrome/RoundedPaletteSidebar.h>
#include <TavloUI/PaletteChrome/RoundedPaletteTabs.h>
#include <TavloUI/Palettes/PaletteDragData.h>
#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/PaletteSidebar.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteControlStyle.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/ToolPalette/CustomizePaletteToolsButton.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <Vanta/Error.h>

#include <QtCore/QMimeData>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QDragEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

#include <QtCore/QTimer>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using AppTestSupport::Sandbox;

namespace {

class PaletteSidebarsTest : public ::testing::Test
{
protected:
    PaletteSidebarsTest() : windows(documents, router)
    {
        PaletteModel::registerDefaults();
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
    }

    std::shared_ptr<VTAbstractDocument> open(const QString &path)
    {
        Error error;
        auto document = documents.openDocument(path, true, &error);
        EXPECT_TRUE(document) << error.toString().toStdString();
        return document;
    }
    TavloWindowController *controllerOf(const std::shared_ptr<VTAbstractDocument> &document)
    {
        const QList<TavloWindowController *> controllers = windows.controllersFor(document.get());
        return controllers.isEmpty() ? nullptr : controllers.front();
    }
    static void settle() { AppTestSupport::settleEvents(); }
    /// The kinds of each visible column of a sidebar, column by column.
    static QList<QStringList> columnsOf(const PaletteSidebars &sidebars, bool left)
    {
        QList<QStringList> columns;
        for (PaletteContainerView *view : sidebars.columnViews(left)) {
            if (view->isHidden())
                continue;
            QStringList kinds;
            for (const PaletteGroupPtr &group : view->sidebar()->container()->paletteGroups())
                for (const PalettePtr &palette : group->palettes())
                    kinds << PaletteTypes::rawValue(palette->type());
            columns << kinds;
        }
        return columns;
    }
    static void drop(QWidget *target, const PaletteDragData &drag)
    {
        QMimeData mime;
        mime.setData(QString::fromLatin1(PaletteDragData::mimeType), drag.toJson());
        QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropEvent(QPoint(2, 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
        settle();
    }

    /// The window's commands answer while the keyboard is in it, as when a person uses its menus.
    static bool focusCanvas(TavloWindowController *controller)
    {
        controller->window()->activateWindow();
        controller->tavloView()->setFocus();
        return QTest::qWaitForWindowActive(controller->window());
    }
    /// A new one-canvas document's window, 1400 by 800, shown.
    TavloWindowController *showWideWindow()
    {
        const QString path = sandbox.path(QStringLiteral("Plan.tavlo"));
        if (!AppTestSupport::writeDocument(path, 1))
            return nullptr;
        TavloWindowController *controller = controllerOf(open(path));
        if (!controller)
            return nullptr;
        controller->window()->resize(1400, 800);
        controller->window()->show();
        settle();
        return controller;
    }
    /// Closes the window and every floating palette window, and forgets their records.
    static void closeWithPalettes(TavloWindowController *controller)
    {
        for (PaletteWindow *window : PaletteWindow::paletteWindows())
            window->close();
        ASSERT_TRUE(controller->window()->close());
        settle();
        PaletteWindowDataManager::shared().setWindows({});
    }

    Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
};

TEST_F(PaletteSidebarsTest, APaletteMovedToTheOtherSidebarKeepsItsPlace)
{
    const QString path = sandbox.path(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    auto document = open(path);
    TavloWindowController *controller = controllerOf(document);
    ASSERT_TRUE(controller && controller->paletteSidebars());
    PaletteSidebars &sidebars = *controller->paletteSidebars();
    // The window's view model holds the very palette model its sidebars show.
    ASSERT_TRUE(controller->viewModel());
    EXPECT_EQ(controller->viewModel()->paletteModel.get().get(), &sidebars.paletteModel());
    controller->window()->resize(1400, 900);
    settle();

    // The default sidebars: canvases, layers and outline over stencils, the tool column; on the
    // right two compact columns.
    auto *splitter = controller->window()->findChild<QSplitter *>(QStringLiteral("paletteSplitView"));
    ASSERT_TRUE(splitter);
    // Each column is an item of the split view of its own, the canvas between the sidebars.
    EXPECT_EQ(splitter->count(), 5);
    EXPECT_EQ(splitter->widget(2)->objectName(), QStringLiteral("canvasPane"));
    QList<QStringList> left = columnsOf(sidebars, true);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0], QStringList({"canvas", "layers", "outlining", "stencils"}));
    EXPECT_EQ(left[1], QStringList({"tool"}));
    ASSERT_EQ(columnsOf(sidebars, false).size(), 2);
    EXPECT_TRUE(sidebars.paletteModel().rightSidebar()->containers()[0]->compact());
    // Each column stands in a container view, inset by 8 points on every side but where it
    // follows another column; the tool palette's alone gets the tool column's kind.
    const QList<PaletteContainerView *> views = sidebars.columnViews(true);
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->contentsMargins(), QMargins(8, 8, 8, 8));
    EXPECT_EQ(views[1]->contentsMargins(), QMargins(0, 8, 8, 8));
    EXPECT_FALSE(views[0]->isToolContainer() || views[0]->sidebar()->isToolColumn());
    EXPECT_TRUE(views[1]->isToolContainer() && views[1]->sidebar()->isToolColumn());
    EXPECT_EQ(sidebars.toolColumn(), views[1]);
    const QImage shot = controller->window()->grab().toImage();
    shot.save(sandbox.path(QStringLiteral("window.png")));

    // Drag the alignment palette from the right sidebar onto the left sidebar's first column.
    const PaletteContainerPtr from = sidebars.paletteModel().rightSidebar()->containers()[1];
    const PaletteGroupPtr align = from->paletteGroups().first();
    RoundedPaletteSidebar *target = sidebars.columnViews(true).first()->sidebar();
    auto *columnDrop = target->findChild<QWidget *>(QStringLiteral("paletteColumnDropTarget"));
    ASSERT_TRUE(columnDrop);
    drop(columnDrop, {align->palettes(), align->id(), from->id()});
    left = columnsOf(sidebars, true);
    EXPECT_EQ(left[0], QStringList({"canvas", "layers", "outlining", "stencils", "align"}));
    EXPECT_FALSE(columnsOf(sidebars, false)[1].contains("align"));

    // Another window of the same application follows the changed layout.
    const QString otherPath = sandbox.path(QStringLiteral("Other.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(otherPath, 1));
    auto other = open(otherPath);
    settle();
    EXPECT_EQ(columnsOf(*controllerOf(other)->paletteSidebars(), true)[0].last(), "align");

    // Close both windows and open the document again: the palette is where it was put.
    ASSERT_TRUE(controllerOf(other)->window()->close());
    ASSERT_TRUE(controller->window()->close());
    settle();
    auto reopened = open(path);
    settle();
    TavloWindowController *again = controllerOf(reopened);
    ASSERT_TRUE(again);
    left = columnsOf(*again->paletteSidebars(), true);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_EQ(left[0].last(), "align");
    EXPECT_FALSE(columnsOf(*again->paletteSidebars(), false)[1].contains("align"));
}

TEST_F(PaletteSidebarsTest, TheWindowsRestorableStateKeepsCompactColumns)
{
    const QString path = sandbox.path(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    TavloWindowController *controller = controllerOf(open(path));
    PaletteModel &model = controller->paletteSidebars()->paletteModel();
    const PaletteContainerPtr column = model.leftSidebar()->containers().first();
    const QString id = PaletteJson::uuidText(column->id());

    // "Compact Column" from a tab's menu in the left sidebar's first column; the window keeps that.
    RoundedPaletteTabView *tab = nullptr;
    for (RoundedPaletteTabView *candidate : controller->paletteSidebars()->splitter()->findChildren<RoundedPaletteTabView *>())
        if (column->containsPalette(*candidate->palette()))
            tab = candidate;
    ASSERT_TRUE(tab);
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Compact Column"))
                action->trigger();
        menu->close();
    });
    emit tab->button()->customContextMenuRequested(QPoint(2, 2));
    settle();
    EXPECT_TRUE(column->compact());
    const PlistDictionary state = controller->encodeRestorableState();
    EXPECT_TRUE(state.dictionaryValue(u"containerCompactState").boolValue(id));

    // Restoring takes the saved view states over into the palette model.
    model.setContainerCompactState(QHash<QUuid, bool>());
    controller->restoreState(state);
    settle();
    EXPECT_TRUE(model.containerCompactState().value(column->id()));
    EXPECT_TRUE(model.viewRestorationFinished());
}

TEST_F(PaletteSidebarsTest, FloatingWindowsOutliveTheDocumentWindowThatOpenedThem)
{
    PaletteWindowDataManager::shared().setWindows({});
    const QString first = sandbox.path(QStringLiteral("First.tavlo")), second = sandbox.path(QStringLiteral("Second.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(first, 1) && AppTestSupport::writeDocument(second, 1));
    auto one = open(first);
    TavloWindowController *oneController = controllerOf(one);
    PaletteModel &oneModel = oneController->paletteSidebars()->paletteModel();
    const PaletteWindowData record = oneModel.windowData(PaletteGroup::make({Palette::make(PaletteType::fill)}));
    PaletteModel::windowPresenter()->openWindow(record, oneModel, nullptr, std::nullopt);
    ASSERT_EQ(PaletteWindow::paletteWindows().size(), 1);
    PaletteWindow *floating = PaletteWindow::paletteWindows().first();

    auto two = open(second);
    PaletteModel *twoModel = &controllerOf(two)->paletteSidebars()->paletteModel();
    ASSERT_TRUE(oneController->window()->close());
    settle();
    ASSERT_EQ(PaletteWindow::paletteWindows().size(), 1);
    EXPECT_EQ(floating->model(), twoModel);

    ASSERT_TRUE(controllerOf(two)->window()->close());
    settle();
    EXPECT_TRUE(PaletteWindow::paletteWindows().isEmpty());
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().first().state, PaletteWindowState::open);
    PaletteWindowDataManager::shared().setWindows({});
}

TEST_F(PaletteSidebarsTest, HidingThePalettesHidesFloatingWindowsAndTheToolsFloatFromTheWindowMenu)
{
    PaletteWindowDataManager::shared().setWindows({});
    const QString path = sandbox.path(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    TavloWindowController *controller = controllerOf(open(path));
    controller->window()->show();
    ASSERT_TRUE(focusCanvas(controller));
    PaletteModel &model = controller->paletteSidebars()->paletteModel();
    const PaletteWindowData record = model.windowData(PaletteGroup::make({Palette::make(PaletteType::fill)}));
    PaletteModel::windowPresenter()->openWindow(record, model, controller->viewModel().get(), std::nullopt);
    ASSERT_EQ(PaletteWindow::paletteWindows().size(), 1);
    PaletteWindow *floating = PaletteWindow::paletteWindows().first();
    auto stateOf = [](const QUuid &id) {
        for (const PaletteWindowData &r : PaletteWindowDataManager::shared().windows())
            if (r.autosaveID == id)
                return r.state;
        return PaletteWindowState::closed;
    };

    // View > Hide Sidebars hides the floating window too, and Show brings it back.
    ASSERT_TRUE(router.perform(WindowCommandIds::TogglePalettes));
    settle();
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(stateOf(record.autosaveID), PaletteWindowState::hidden);
    ASSERT_TRUE(focusCanvas(controller));
    ASSERT_TRUE(router.perform(WindowCommandIds::TogglePalettes));
    settle();
    ASSERT_EQ(PaletteWindow::paletteWindows().size(), 1);
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(stateOf(record.autosaveID), PaletteWindowState::open);

    // Window > Floating Tools opens the tool palette in a window of its own, made once.
    auto *item = controller->window()->findChild<QAction *>(WindowCommandIds::FloatingTools);
    ASSERT_TRUE(item);
    ASSERT_TRUE(focusCanvas(controller));
    item->trigger();
    settle();
    ASSERT_EQ(PaletteWindow::paletteWindows().size(), 2);
    EXPECT_EQ(model.toolSetting(), PaletteToolSetting::floating);
    ASSERT_TRUE(focusCanvas(controller));
    EXPECT_TRUE(router.validate(WindowCommandIds::FloatingTools).state == CommandState::Check::On);
    const int records = int(PaletteWindowDataManager::shared().windows().size());
    ASSERT_TRUE(focusCanvas(controller));
    item->trigger(); // closes it
    settle();
    ASSERT_TRUE(focusCanvas(controller));
    EXPECT_TRUE(router.validate(WindowCommandIds::FloatingTools).state == CommandState::Check::Off);
    ASSERT_TRUE(focusCanvas(controller));
    item->trigger(); // the same record again
    settle();
    EXPECT_EQ(int(PaletteWindowDataManager::shared().windows().size()), records);
    ASSERT_TRUE(focusCanvas(controller));
    EXPECT_TRUE(router.validate(WindowCommandIds::FloatingTools).state == CommandState::Check::On);

    closeWithPalettes(controller);
}

TEST_F(PaletteSidebarsTest, TheSidebarsToolColumnShowsAndChoosesTheWindowsTools)
{
    const QString path = sandbox.path(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    TavloWindowController *controller = controllerOf(open(path));
    controller->window()->show();
    settle();
    auto *column = controller->paletteSidebars()->splitter()->findChild<SidebarToolPalette *>();
    ASSERT_TRUE(column);
    ASSERT_TRUE(column->toolBar());
    const QList<QAction *> buttons = column->toolBar()->actions();
    ASSERT_GE(buttons.size(), 2);
    VTModeController &modes = *controller->modeController();
    QAction *current = column->toolBar()->actionForTool(modes.currentTool());
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->isChecked());

    // The column shows a cell for each tool, as many as its height holds.
    const QList<QToolButton *> cells = column->toolButtons();
    ASSERT_EQ(cells.size(), buttons.size());
    for (QToolButton *cell : cells)
        EXPECT_EQ(cell->size(), QSize(32, 32)) << "square cells of the tool button size";

    // A click on another tool's button makes it the window's tool.
    QToolButton *otherCell = cells.last()->defaultAction() == current ? cells.first() : cells.last();
    QAction *other = otherCell->defaultAction();
    QTest::mouseClick(otherCell, Qt::LeftButton);
    settle();
    EXPECT_EQ(column->toolBar()->actionForTool(modes.currentTool()), other);
    EXPECT_TRUE(other->isChecked());
    EXPECT_FALSE(current->isChecked());

    // A right click on a tool's button chooses it and shows its options: the context palette
    // for that tool, in a popover beside the button.
    QToolButton *shapeCell = nullptr;
    for (VTTool *tool : modes.tools())
        for (QToolButton *cell : cells)
            if (tool->type() == ToolType::Shape && column->toolBar()->actionForTool(tool) == cell->defaultAction())
                shapeCell = cell;
    ASSERT_TRUE(shapeCell);
    QTest::mouseClick(shapeCell, Qt::RightButton, {}, QPoint(4, 4));
    settle();
    EXPECT_EQ(modes.currentTool()->type(), ToolType::Shape);
    EXPECT_TRUE(!controller->viewModel()->currentSelection() || controller->viewModel()->currentSelection()->selectedGraphics().empty());
    QList<QWidget *> popovers = PalettePopovers::openPopovers();
    ASSERT_EQ(popovers.size(), 1);
    EXPECT_EQ(popovers.first()->property("paletteType").toString(), QStringLiteral("smart"));
    auto *options = popovers.first()->findChild<ContextPalette *>();
    ASSERT_TRUE(options);
    ASSERT_FALSE(options->sections().empty());
    EXPECT_EQ(options->sections().front(), ContextPaletteSection::tool);
    EXPECT_GE(popovers.first()->width(), 300);
    PalettePopovers::closePalettePopovers(nullptr);
    ASSERT_TRUE(controller->window()->close());
    settle();
}

// The column's height decides which tools it shows; the "…" menu offers the others, and its
// placement and preference items reach the window.
TEST_F(PaletteSidebarsTest, TheToolColumnHidesWhatItsHeightDoesNotHoldAndItsMenuOffersIt)
{
    const QString path = sandbox.path(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    TavloWindowController *controller = controllerOf(open(path));
    controller->window()->show();
    settle();
    auto *palette = controller->paletteSidebars()->splitter()->findChild<SidebarToolPalette *>();
    ASSERT_TRUE(palette);
    auto *column = palette->findChild<QWidget *>(QStringLiteral("sidebarToolColumn"));
    ASSERT_TRUE(column);
    ToolPaletteViewModel &record = *controller->paletteSidebars()->paletteModel().canvasToolPalette();
    const QList<int> visible = controller->visibleToolTypes();
    ASSERT_GT(visible.size(), 6);
    QList<ToolType> expected;
    for (int value : visible.mid(6))
        expected.append(ToolType(value));

    // 200 points hold six 32-point buttons, 400 points twelve.
    column->resize(column->width(), 200);
    EXPECT_EQ(record.hiddenTools(), expected);
    TestPictures::save(controller->window()->grab(), QStringLiteral("PaletteSidebarsTest-tool-column-hidden.png"));
    column->resize(column->width(), 203);
    EXPECT_EQ(record.hiddenTools(), expected) << "a few points more hold no further button";

    // A window too short for every tool: the column shows those its height holds.
    controller->window()->resize(controller->window()->width(), 360);
    settle();
    column = palette->findChild<QWidget *>(QStringLiteral("sidebarToolColumn"));
    ASSERT_TRUE(column);
    const int fit = std::min(int(visible.size()), column->height() / 32);
    ASSERT_LT(fit, visible.size()) << "the window is short enough to leave tools out";
    EXPECT_EQ(palette->toolButtons().size(), fit) << "the column leaves the hidden tools out";
    expected.clear();
    for (int value : visible.mid(fit))
        expected.append(ToolType(value));
    EXPECT_EQ(record.hiddenTools(), expected);

    // The menu lists the hidden tools, ticks the current one among them, and chooses one.
    const auto lastTool = ToolType(visible.last());
    controller->switchToolTo(int(lastTool), false);
    CustomizePaletteToolsButton *customize = palette->customizeButton();
    ASSERT_TRUE(customize);
    customize->validateMenu();
    QStringList offered;
    QAction *lastItem = nullptr;
    for (QAction *item : customize->toolsMenu()->actions()) {
        const QVariant type = item->property("toolType");
        if (!type.isValid() || !item->isVisible())
            continue;
        offered << controller->labelForTool(type.toInt());
        EXPECT_EQ(item->isChecked(), type.toInt() == int(lastTool)) << item->text().toStdString();
        if (type.toInt() == int(lastTool))
            lastItem = item;
    }
    QStringList hiddenLabels;
    for (ToolType type : expected)
        hiddenLabels << controller->labelForTool(int(type));
    EXPECT_EQ(offered, hiddenLabels);
    TestPictures::save(customize->toolsMenu()->grab(), QStringLiteral("PaletteSidebarsTest-tool-menu.png"));
    ASSERT_TRUE(lastItem);
    controller->switchToolTo(visible.first(), false);
    lastItem->trigger();
    EXPECT_EQ(controller->currentToolType(), int(lastTool));

    // No orientation item off the canvas; the sidebar placement is ticked.
    QStringList titles;
    for (QAction *item : customize->toolsMenu()->actions())
        if (item->isVisible() && !item->isSeparator() && !item->property("toolType").isValid())
            titles << item->text();
    EXPECT_EQ(titles, QStringList({"Show as Sidebar", "Show as Floating", "Show in Canvas", "Configure Tool Set"}));
    for (QAction *item : customize->toolsMenu()->actions()) {
        if (item->text() == QStringLiteral("Show as Sidebar")) {
            EXPECT_TRUE(item->isChecked());
        }
    }

    // The column's group header stands above the tools, as above every other column.
    ASSERT_TRUE(palette->columnHeader());
    EXPECT_EQ(palette->columnHeader()->objectName(), QStringLiteral("paletteColumnHeader"));
    column = palette->findChild<QWidget *>(QStringLiteral("sidebarToolColumn"));
    ASSERT_TRUE(column);
    EXPECT_LT(palette->columnHeader()->geometry().bottom(), column->geometry().top());
    for (const bool dark : {false, true}) {
        const QPalette before = QApplication::palette();
        if (dark)
            QApplication::setPalette(PaletteColors::darkPalette());
        settle();
        // The column in its rounded sidebar card, header and all.
        QWidget *card = palette;
        for (QWidget *up = palette; up; up = up->parentWidget())
            if (up->objectName() == QStringLiteral("roundedToolPaletteSidebar"))
                card = up;
        TestPictures::save(card->grab(), QStringLiteral("PaletteSidebarsTest-tool-column%1.png")
                              .arg(dark ? QStringLiteral("-dark") : QString()));
        QApplication::setPalette(before);
    }
    column = palette->findChild<QWidget *>(QStringLiteral("sidebarToolColumn"));
    ASSERT_TRUE(column);
    column->resize(column->width(), 400);
    expected.clear();
    for (int value : visible.mid(std::min<qsizetype>(12, visible.size())))
        expected.append(ToolType(value));
    EXPECT_EQ(record.hiddenTools(), expected) << "400 points hold twelve buttons";

    // Configure Tool Set brings up the tools page of the preferences.
    customize->findChild<QAction *>(QStringLiteral("configureToolSet"))->trigger();
    settle();
    PreferencesController &preferences = PreferencesController::sharedPreferenceController();
    EXPECT_EQ(preferences.currentClientIdentifier(), QStringLiteral("com.vantaworks.VantaTavlo.VTModePreferences.Basic"));
    ASSERT_TRUE(preferences.hasPreferencesWindow());
    EXPECT_TRUE(preferences.preferencesWindow()->isVisible());
    preferences.preferencesWindow()->close();
    ASSERT_TRUE(controller->window()->close());
    settle();
}

TEST_F(PaletteSidebarsTest, TheToolsHideShowAndComeBackToTheSidebarFromTheMenus)
{
    PaletteWindowDataManager::shared().setWindows({});
    const QString path = sandbox.path(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(AppTestSupport::writeDocument(path, 1));
    TavloWindowController *controller = controllerOf(open(path));
    controller->window()->show();
    auto trigger = [&](const QString &command) {
        auto *item = controller->window()->findChild<QAction *>(command);
        ASSERT_TRUE(item) << command.toStdString();
        ASSERT_TRUE(focusCanvas(controller));
        item->trigger();
        settle();
        ASSERT_TRUE(focusCanvas(controller));
    };
    PaletteSidebars &sidebars = *controller->paletteSidebars();
    PaletteModel &model = sidebars.paletteModel();
    ASSERT_TRUE(focusCanvas(controller));
    QWidget *column = sidebars.toolColumn();
    ASSERT_TRUE(column);

    // View > Hide Tools folds the tool column away; the item then offers to show them again.
    trigger(WindowCommandIds::ToggleTools);
    EXPECT_TRUE(column->isHidden());
    EXPECT_TRUE(sidebars.toolsHidden());
    EXPECT_EQ(router.validate(WindowCommandIds::ToggleTools).title, QStringLiteral("Show Tools"));
    EXPECT_FALSE(router.validate(WindowCommandIds::SidebarTools).state == CommandState::Check::On);
    trigger(WindowCommandIds::ToggleTools);
    EXPECT_FALSE(column->isHidden());
    EXPECT_EQ(router.validate(WindowCommandIds::ToggleTools).title, QStringLiteral("Hide Tools"));

    // Floating, then back in the sidebar: the floating window closes and a sidebar shows them.
    trigger(WindowCommandIds::FloatingTools);
    ASSERT_EQ(model.toolSetting(), PaletteToolSetting::floating);
    ASSERT_TRUE(PaletteWindow::toolWindow() && PaletteWindow::toolWindow()->isVisible());
    trigger(WindowCommandIds::SidebarTools);
    EXPECT_EQ(model.toolSetting(), PaletteToolSetting::sidebar);
    EXPECT_FALSE(PaletteWindow::toolWindow() && PaletteWindow::toolWindow()->isVisible());
    EXPECT_TRUE(sidebars.sidebarTools());
    EXPECT_TRUE(router.validate(WindowCommandIds::SidebarTools).state == CommandState::Check::On);
    EXPECT_FALSE(sidebars.toolsHidden());

    // Show Fonts shows the font panel, and hides it when it shows.
    ASSERT_TRUE(router.perform(CommandIds::ShowFontPanel));
    EXPECT_TRUE(FontPanel::sharedFontPanel().isVisible());
    ASSERT_TRUE(focusCanvas(controller));
    ASSERT_TRUE(router.perform(CommandIds::ShowFontPanel));
    EXPECT_FALSE(FontPanel::sharedFontPanel().isVisible());
    ASSERT_TRUE(focusCanvas(controller));

    // Automatic Styling flips the current canvas's setting; Cancel Layout waits for a layout.
    VTModel *canvas = controller->currentModel();
    ASSERT_TRUE(canvas);
    if (!canvas->layoutInfo())
        canvas->setLayoutInfo(LayoutInfo::make());
    const bool styled = canvas->layoutInfo()->autoStyle();
    trigger(WindowCommandIds::ToggleAutostyling);
    EXPECT_NE(canvas->layoutInfo()->autoStyle(), styled);
    EXPECT_EQ(router.validate(WindowCommandIds::ToggleAutostyling).state == CommandState::Check::On, !styled);
    EXPECT_FALSE(router.validate(WindowCommandIds::CancelModalLayout).enabled);

    closeWithPalettes(controller);
}

namespace {
/// Presses on the grab strip of the divider before item `index` of the split view, moves the
/// pointer so that the divider stands at each of `positions` (split view coordinates) in turn,
/// calling `after` with each, and lets go at the last one.
void dragDivider(QSplitter *splitter, int index, const QList<int> &positions, const std::function<void(int)> &after = {})
{
    QSplitterHandle *handle = splitter->handle(index);
    const int y = splitter->height() / 2;
    // Pressed at the strip's left edge, the divider follows the pointer exactly.
    auto at = [&](int x) { return handle->mapFromGlobal(splitter->mapToGlobal(QPoint(x, y))); };
    QTest::mousePress(handle, Qt::LeftButton, {}, at(handle->x()));
    for (int position : positions) {
        QTest::mouseMove(handle, at(position));
        AppTestSupport::settleEvents();
        if (after)
            after(position);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(positions.last()));
    AppTestSupport::settleEvents();
}
} // namespace

TEST_F(PaletteSidebarsTest, DividersTakeNoRoomAndFollowADragStartedOnTheirGrabStrip)
{
    TavloWindowController *controller = showWideWindow();
    ASSERT_TRUE(controller);
    QSplitter *splitter = controller->paletteSidebars()->splitter();
    // The items fill the split view: the dividers between them take no width.
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 5);
    ASSERT_GT(sizes[3], 0);
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), splitter->width());
    for (int index = 1; index < splitter->count(); ++index)
        EXPECT_EQ(splitter->widget(index - 1)->geometry().right() + 1, splitter->widget(index)->x()) << index;

    // Every divider, the one between two columns of a sidebar too, takes the mouse over the 8
    // points right of it; the point just past the strip is the item's.
    const int y = splitter->height() / 2;
    for (int index : {1, 3, 4}) {
        QWidget *item = splitter->widget(index);
        QWidget *handle = splitter->handle(index);
        ASSERT_TRUE(handle && handle->isVisible()) << index;
        EXPECT_EQ(handle->geometry(), QRect(item->x(), 0, 8, splitter->height())) << index;
        EXPECT_EQ(splitter->childAt(item->x() + 7, y), handle) << index;
        EXPECT_NE(splitter->childAt(item->x() + 8, y), handle) << index;
        EXPECT_NE(splitter->childAt(item->x() - 1, y), handle) << index;
    }

    // Dragging the divider between the canvas and the right sidebar makes the compact column
    // right of it full, which then follows the mouse; let go, it takes the width of that form,
    // nothing of it cut off.
    PaletteModel &model = controller->paletteSidebars()->paletteModel();
    const PaletteContainerPtr first = model.rightSidebar()->containers().first();
    ASSERT_TRUE(first->compact());
    QWidget *rightColumn = splitter->widget(3);
    const int before = rightColumn->x();
    dragDivider(splitter, 3, {before - 3, before - 10, before - 20}, [&](int position) {
        EXPECT_FALSE(model.rightSidebar()->containers().first()->compact());
        if (position < before - 3) {
            EXPECT_EQ(rightColumn->x(), position);
        }
    });
    auto *item = qobject_cast<QScrollArea *>(rightColumn);
    ASSERT_TRUE(item && item->widget());
    EXPECT_GE(item->width(), item->widget()->sizeHint().width());
    EXPECT_FALSE(item->horizontalScrollBar()->isVisible());
    const QList<int> after = splitter->sizes();
    EXPECT_EQ(std::accumulate(after.begin(), after.end(), 0), splitter->width());

    // A picture of the window, for a person to look at its dividers.
    const QImage shot = controller->window()->grab().toImage();
    TestPictures::save(shot, QStringLiteral("DocumentWindow-dividers.png"));
    ASSERT_TRUE(controller->window()->close());
    settle();
}

TEST_F(PaletteSidebarsTest, DraggingOrDoubleClickingADividerCompactsTheColumnOnItsOuterSide)
{
    TavloWindowController *controller = showWideWindow();
    ASSERT_TRUE(controller);
    // Wide enough for every column in its full form beside the canvas.
    controller->window()->resize(2000, 800);
    settle();
    PaletteSidebars &sidebars = *controller->paletteSidebars();
    QSplitter *splitter = sidebars.splitter();
    PaletteModel &model = sidebars.paletteModel();
    // Left of the canvas (item 2): a full column and the tool column; right of it two columns.
    ASSERT_EQ(splitter->count(), 5);
    const QUuid leftFull = model.leftSidebar()->containers()[0]->id();
    const QUuid rightInner = model.rightSidebar()->containers()[0]->id();
    const QUuid rightOuter = model.rightSidebar()->containers()[1]->id();
    auto container = [&](const QUuid &id) {
        for (const PaletteContainerGroupPtr &place : {model.leftSidebar(), model.rightSidebar()})
            for (const PaletteContainerPtr &column : place->containers())
                if (column->id() == id)
                    return column;
        return PaletteContainerPtr();
    };
    auto compact = [&](const QUuid &id) { return container(id) && container(id)->compact(); };

    // The divider between the two columns of the left sidebar acts on the column left of it,
    // the one right of the canvas on the first right column, and the one between the right
    // sidebar's columns on the column right of it. A column is compacted when the divider
    // leaves it narrower than 40 points (from its outer edge), and expanded when it leaves a
    // compact one wider; at exactly 40 nothing changes.
    struct Step
    {
        int width;
        bool compactAfter;
    };
    const QList<Step> steps {{40, false}, {39, true}, {40, true}, {41, false}};
    for (const auto &[divider, id] : {std::pair {1, leftFull}, std::pair {3, rightInner}, std::pair {4, rightOuter}}) {
        SCOPED_TRACE(divider);
        // A column compact to begin with is made full by a double click on its divider.
        if (compact(id)) {
            QTest::mouseDClick(splitter->handle(divider), Qt::LeftButton, {}, QPoint(2, 100));
            settle();
        }
        ASSERT_FALSE(compact(id));
        const int columnIndex = divider == 1 ? 0 : divider;
        QWidget *column = splitter->widget(columnIndex);
        const int outerEdge = divider == 1 ? column->x() : column->geometry().right() + 1;
        QList<int> positions;
        for (const Step &step : steps)
            positions << (divider == 1 ? outerEdge + step.width : outerEdge - step.width);
        qsizetype at = 0;
        dragDivider(splitter, divider, positions, [&](int) {
            EXPECT_EQ(compact(id), steps[at].compactAfter) << steps[at].width;
            ++at;
        });
        EXPECT_FALSE(compact(id));
        EXPECT_FALSE(model.containerCompactState().value(id, true));

        // A double click on the same divider switches the column, and the model keeps its state.
        QTest::mouseDClick(splitter->handle(divider), Qt::LeftButton, {}, QPoint(6, 100));
        settle();
        EXPECT_TRUE(compact(id));
        EXPECT_TRUE(model.containerCompactState().value(id, false));
        // Let go, the compact column's item is as wide as the column.
        auto *item = qobject_cast<QScrollArea *>(splitter->widget(columnIndex));
        ASSERT_TRUE(item && item->widget());
        EXPECT_EQ(item->width(), item->widget()->sizeHint().width());
        QTest::mouseDClick(splitter->handle(divider), Qt::LeftButton, {}, QPoint(2, 100));
        settle();
        EXPECT_FALSE(compact(id));
    }

    // The tool column is never compacted: neither the divider right of it (the canvas's) nor
    // a double click there switches anything.
    const QUuid tools = model.leftSidebar()->containers()[1]->id();
    QWidget *toolItem = splitter->widget(1);
    dragDivider(splitter, 2, {toolItem->x() + 20, toolItem->x() + 30});
    QTest::mouseDClick(splitter->handle(2), Qt::LeftButton, {}, QPoint(2, 100));
    settle();
    EXPECT_FALSE(compact(tools));
    EXPECT_FALSE(model.containerCompactState().contains(tools));

    ASSERT_TRUE(controller->window()->close());
    settle();
}

TEST_F(PaletteSidebarsTest, SidebarWidthsStoredBeforeColumnsHadItemsOfTheirOwnStillComeBack)
{
    // A window kept each sidebar's width; its full columns share what the narrow ones leave.
    VFPreference::preferenceForKey(PaletteSidebars::SplitViewAutosaveName)->setObjectValue(QVariantList {420, 150});
    TavloWindowController *controller = showWideWindow();
    ASSERT_TRUE(controller);
    QSplitter *splitter = controller->paletteSidebars()->splitter();
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 5);
    EXPECT_EQ(sizes[0] + sizes[1], 420);
    auto *tools = qobject_cast<QScrollArea *>(splitter->widget(1));
    ASSERT_TRUE(tools && tools->widget());
    EXPECT_EQ(sizes[1], tools->widget()->sizeHint().width()) << "the tool column keeps its width";
    // On the right a compact column keeps its own width too.
    int rest = 150, full = 0;
    PaletteModel &model = controller->paletteSidebars()->paletteModel();
    for (int index : {3, 4}) {
        auto *item = qobject_cast<QScrollArea *>(splitter->widget(index));
        ASSERT_TRUE(item && item->widget());
        if (model.rightSidebar()->containers()[index - 3]->compact()) {
            EXPECT_EQ(sizes[index], item->widget()->sizeHint().width()) << index;
            rest -= sizes[index];
        } else {
            full += sizes[index];
        }
    }
    if (full > 0) {
        EXPECT_EQ(full, rest);
    }
    EXPECT_EQ(sizes[2], splitter->width() - sizes[0] - sizes[1] - sizes[3] - sizes[4]);
    ASSERT_TRUE(controller->window()->close());
    settle();
}

TEST_F(PaletteSidebarsTest, ThePaletteControlSizePreferenceSizesTheWindowsPaletteControls)
{
    VFPreference *size = TavloViewModel::paletteControlSizePreference();
    TavloWindowController *controller = showWideWindow();
    ASSERT_TRUE(controller);
    auto fieldPointSize = [&] {
        const QList<PaletteTextField *> fields = controller->window()->findChildren<PaletteTextField *>();
        return fields.isEmpty() ? 0.0 : fields.first()->font().pointSizeF();
    };
    ASSERT_GT(fieldPointSize(), 0.0) << "the canvases palette's name fields";
    ASSERT_TRUE(size->setEnumeratedValue(1)); // small
    settle();
    EXPECT_EQ(PaletteControlStyle::currentSize().get(), PaletteControlStyle::Size::Small);
    EXPECT_EQ(fieldPointSize(), PaletteControlStyle::fontPointSize(PaletteControlStyle::Size::Small));
    ASSERT_TRUE(size->setEnumeratedValue(2)); // regular
    settle();
    EXPECT_EQ(PaletteControlStyle::currentSize().get(), PaletteControlStyle::Size::Regular);
    EXPECT_EQ(fieldPointSize(), PaletteControlStyle::fontPointSize(PaletteControlStyle::Size::Regular));
    size->restoreDefaultValue();
    closeWithPalettes(controller);
}

// A size an earlier version stored as its number (2 was mini, and 0 small for stencil images) is
// read in its meaning by the palettes of the first window, the preferences never opened.
TEST_F(PaletteSidebarsTest, SizesStoredByAnEarlierVersionSizeThePalettesWithoutThePreferencesOpened)
{
    VFPreferenceWrapper &defaults = VFPreferenceWrapper::sharedPreferenceWrapper();
    defaults.setObject(qint64(2), QStringLiteral("PaletteControlSize"));
    defaults.setObject(qint64(0), QStringLiteral("StencilPaletteImageSize"));
    const auto restore = qScopeGuard([&] {
        defaults.removeObjectForKey(QStringLiteral("PaletteControlSize"));
        defaults.removeObjectForKey(QStringLiteral("StencilPaletteImageSize"));
    });
    TavloWindowController *controller = showWideWindow();
    ASSERT_TRUE(controller);
    EXPECT_EQ(PaletteConstants::shared().controlSize.get(), PaletteControlSize::mini);
    EXPECT_EQ(PaletteConstants::shared().iconFontSize(), 8.0);
    EXPECT_EQ(PaletteConstants::shared().stencilImageSize(), QSizeF(48, 48));
    EXPECT_EQ(PaletteControlStyle::currentSize().get(), PaletteControlStyle::Size::Mini);
    const QList<PaletteTextField *> fields = controller->window()->findChildren<PaletteTextField *>();
    ASSERT_FALSE(fields.isEmpty()) << "the canvases palette's name fields";
    EXPECT_EQ(fields.first()->font().pointSizeF(), PaletteControlStyle::fontPointSize(PaletteControlStyle::Size::Mini));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("PaletteControlSize")), QStringLiteral("mini"))
        << "the stored value is rewritten in today's word";
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("StencilPaletteImageSize")), QStringLiteral("small"));
    closeWithPalettes(controller);
}

} // namespace
