// Floating palette windows and palette popovers as the document windows serve them: a floating
// window left open at quit comes back working with the first window of the next run, every
// window shares the one list of floating window records, the floating windows follow the
// document window that becomes key and come back with the next document of the run, and a
// field in an attached popover takes the keyboard. A window of fixed-height palettes is as tall
// as its columns.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/SidebarToolPalette.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloUI/CanvasPalette/CanvasListView.h>
#include <TavloUI/CanvasPalette/CanvasView.h>
#include <TavloUI/PaletteChrome/PaletteRoundedCornersView.h>
#include <TavloUI/PaletteChrome/PaletteTabButton.h>
#include <TavloUI/PaletteChrome/RoundedPaletteSidebar.h>
#include <TavloUI/PaletteChrome/RoundedPaletteTabs.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Palettes/PaletteSidebar.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <algorithm>

using AppTestSupport::Sandbox;

namespace {

class FloatingPalettesTest : public ::testing::Test
{
protected:
    FloatingPalettesTest() : windows(documents, router)
    {
        PaletteModel::registerDefaults();
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        forgetRun();
    }
    ~FloatingPalettesTest() override
    {
        for (PaletteWindow *window : PaletteWindow::paletteWindows())
            window->close();
        settle();
        forgetRun();
    }
    /// As at the start of a run: no record read yet, no floating window opened.
    static void forgetRun()
    {
        PaletteWindowDataManager::shared().setWindows({});
        PaletteWindowDataManager::shared().setStorageRead(false);
        PaletteModel::PaletteWindowsCreated = false;
    }
    static void settle() { AppTestSupport::settleEvents(); }
    TavloWindowController *openShown(const QString &name, int canvases = 1)
    {
        const QString path = sandbox.path(name);
        if (!AppTestSupport::writeDocument(path, canvases))
            return nullptr;
        Error error;
        auto document = documents.openDocument(path, true, &error);
        if (!document)
            return nullptr;
        TavloWindowController *controller = windows.controllersFor(document.get()).front();
        controller->window()->resize(1200, 800);
        controller->window()->show();
        settle();
        return controller;
    }
    static bool makeKey(TavloWindowController *controller)
    {
        controller->window()->activateWindow();
        const bool active = QTest::qWaitForWindowActive(controller->window());
        settle();
        return active;
    }
    static PaletteWindow *onlyFloatingWindow()
    {
        const QList<PaletteWindow *> open = PaletteWindow::paletteWindows();
        return open.size() == 1 ? open.first() : nullptr;
    }
    /// Opens a floating window of `columns` for the document window, as its record opens one,
    /// with its frame's size; answers it when it is the only one.
    static PaletteWindow *openFloating(TavloWindowController &controller, const PaletteContainerList &columns, QSize size)
    {
        const PaletteWindowData record(QUuid::createUuid(), PaletteWindowState::open,
                                       PaletteContainerGroup::make(columns, PaletteContainerGroupType::window),
                                       QRectF(QPointF(100, 80), QSizeF(size)));
        PaletteModel::windowPresenter()->openWindow(record, controller.paletteSidebars()->paletteModel(),
                                                    controller.viewModel().get(), std::nullopt);
        PaletteWindow *floating = onlyFloatingWindow();
        if (floating)
            floating->resize(size);
        return floating;
    }

    /// A column of one group for each palette kind, top to bottom.
    static PaletteContainerPtr columnOf(std::initializer_list<PaletteType> types)
    {
        PaletteGroupList groups;
        for (PaletteType type : types)
            groups.append(PaletteGroup::make({Palette::make(type)}));
        return PaletteContainer::make(groups);
    }

    Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
};

TEST_F(FloatingPalettesTest, AFloatingWindowLeftOpenAtQuitComesBackWorkingWithTheFirstWindow)
{
    // What the last run stored: the tools and the stencils floating, each in a window of its own.
    const PaletteWindowData tools(QUuid::createUuid(), PaletteWindowState::open, PaletteModel::toolWindowDefault(),
                                  QRectF(40, 60, 120, 500));
    const PaletteWindowData stencils(
        QUuid::createUuid(), PaletteWindowState::open,
        PaletteContainerGroup::make({PaletteContainer::make({PaletteGroup::make({Palette::make(PaletteType::stencils)})})},
                                    PaletteContainerGroupType::window),
        QRectF(200, 60, 300, 500));
    VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::PalettesWindowsKey))
        ->setObjectValue(PaletteJson::array({tools.toJson(), stencils.toJson()}));

    TavloWindowController *controller = openShown(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(controller && makeKey(controller));
    const QList<PaletteWindow *> open = PaletteWindow::paletteWindows();
    ASSERT_EQ(open.size(), 2);
    PaletteWindow *toolWindow = PaletteWindow::toolWindow();
    ASSERT_TRUE(toolWindow);
    EXPECT_EQ(toolWindow->viewModel(), controller->viewModel().get());
    // The tool palette shows the window's tools, and a click on one chooses it.
    auto *toolPalette = toolWindow->findChild<SidebarToolPalette *>();
    ASSERT_TRUE(toolPalette && toolPalette->toolBar());
    EXPECT_FALSE(toolPalette->toolBar()->actions().isEmpty());
    // The stencils palette asks the document window for its browser.
    PaletteWindow *stencilWindow = open.first() == toolWindow ? open.last() : open.first();
    auto *browser = stencilWindow->findChild<QWidget *>(QStringLiteral("StencilBrowserPalette"));
    ASSERT_TRUE(browser);
    EXPECT_FALSE(browser->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(stencilWindow->viewModel(), controller->viewModel().get());
}

TEST_F(FloatingPalettesTest, FloatingWindowsFollowTheKeyWindowAndShareOneRecordList)
{
    TavloWindowController *one = openShown(QStringLiteral("One.tavlo"));
    ASSERT_TRUE(one && makeKey(one));
    PaletteModel &oneModel = one->paletteSidebars()->paletteModel();
    const PaletteWindowData record = oneModel.windowData(PaletteGroup::make({Palette::make(PaletteType::canvas)}));
    PaletteModel::windowPresenter()->openWindow(record, oneModel, one->viewModel().get(), std::nullopt);
    PaletteWindow *floating = onlyFloatingWindow();
    ASSERT_TRUE(floating);

    TavloWindowController *two = openShown(QStringLiteral("Two.tavlo"), 3);
    ASSERT_TRUE(two && makeKey(two));
    // The second window read no copy of the records: the list holds what the window shows.
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().first().group, floating->group());
    EXPECT_EQ(floating->viewModel(), two->viewModel().get());
    EXPECT_EQ(floating->model(), &two->paletteSidebars()->paletteModel());
    auto *canvases = floating->findChild<CanvasView *>();
    ASSERT_TRUE(canvases && canvases->listView());
    canvases->listView()->outlineView()->installVisibleRowViews();
    EXPECT_EQ(canvases->listView()->findChildren<QWidget *>(QStringLiteral("canvasRow")).size(), 3);

    ASSERT_TRUE(makeKey(one));
    EXPECT_EQ(floating->viewModel(), one->viewModel().get());
    canvases = floating->findChild<CanvasView *>();
    ASSERT_TRUE(canvases && canvases->listView());
    canvases->listView()->outlineView()->installVisibleRowViews();
    EXPECT_EQ(canvases->listView()->findChildren<QWidget *>(QStringLiteral("canvasRow")).size(), 1);

    // Hiding the palette from the floating window changes the record the list keeps.
    const PaletteContainerPtr column = floating->group()->containers().first();
    const PaletteGroupPtr group = column->paletteGroups().first();
    two->paletteSidebars()->paletteModel().hide(group->palettes(), group->id(), column->id());
    settle();
    EXPECT_TRUE(PaletteWindowDataManager::shared().windows().isEmpty());
    EXPECT_TRUE(PaletteWindow::paletteWindows().isEmpty());
}

TEST_F(FloatingPalettesTest, FloatingWindowsComeBackWithTheNextDocumentOfTheRun)
{
    TavloWindowController *first = openShown(QStringLiteral("First.tavlo"));
    ASSERT_TRUE(first && makeKey(first));
    PaletteModel &model = first->paletteSidebars()->paletteModel();
    const PaletteWindowData record = model.windowData(PaletteGroup::make({Palette::make(PaletteType::canvas)}));
    PaletteModel::windowPresenter()->openWindow(record, model, first->viewModel().get(), std::nullopt);
    ASSERT_TRUE(onlyFloatingWindow());
    // Opened where it was never placed, it keeps the place it shows at.
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().first().frame, QRectF(onlyFloatingWindow()->geometry()));

    ASSERT_TRUE(first->window()->close());
    settle();
    EXPECT_TRUE(PaletteWindow::paletteWindows().isEmpty());

    TavloWindowController *next = openShown(QStringLiteral("Next.tavlo"));
    ASSERT_TRUE(next && makeKey(next));
    PaletteWindow *back = onlyFloatingWindow();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->viewModel(), next->viewModel().get());
    EXPECT_TRUE(back->isVisible());
}

TEST_F(FloatingPalettesTest, AFieldInAnAttachedPopoverTakesTyping)
{
    TavloWindowController *controller = openShown(QStringLiteral("Plan.tavlo"), 2);
    ASSERT_TRUE(controller && makeKey(controller));
    ASSERT_TRUE(VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey))->boolValue());
    QWidget *anchor = controller->tavloView();
    QWidget *popover = controller->paletteSidebars()->toggleToolbarPalettePopover(PaletteType::canvas, anchor);
    ASSERT_TRUE(popover);
    settle();
    auto *canvases = popover->findChild<CanvasView *>();
    ASSERT_TRUE(canvases && canvases->listView());
    // Return on the list renames the shown canvas in its row, with the keyboard in the popover.
    canvases->listView()->outlineView()->takeFocus();
    QTest::keyClick(canvases->listView()->outlineView(), Qt::Key_Return);
    settle();
    auto *field = qobject_cast<PaletteTextField *>(QApplication::focusWidget());
    ASSERT_TRUE(field) << "the name field took the keyboard";
    QTest::keyClicks(field, QStringLiteral("Roof"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(controller->viewModel()->currentModel()->sheetTitle(), QStringLiteral("Roof"));

    // A second click on the toolbar's button closes it.
    EXPECT_EQ(controller->paletteSidebars()->toggleToolbarPalettePopover(PaletteType::canvas, anchor), nullptr);
    settle();
    EXPECT_TRUE(PalettePopovers::openPopovers().isEmpty());
}

// A right-click on a tab of a group of several palettes and Open Group in New Window: the group
// itself moves into the new window, with its identity, its selected palette and its height, and
// leaves the sidebar column it was in.
TEST_F(FloatingPalettesTest, OpenGroupInNewWindowMovesTheGroupItself)
{
    TavloWindowController *controller = openShown(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(controller && makeKey(controller));
    PaletteModel &model = controller->paletteSidebars()->paletteModel();
    // A shown tab whose group holds several palettes, and the column that holds the group.
    RoundedPaletteTabView *tab = nullptr;
    PaletteGroupPtr group;
    PaletteContainerPtr column;
    for (RoundedPaletteTabView *candidate : controller->window()->findChildren<RoundedPaletteTabView *>()) {
        if (!candidate->isVisible())
            continue;
        for (const PaletteContainerGroupPtr &place : model.containerGroups())
            for (const PaletteContainerPtr &container : place->containers())
                for (const PaletteGroupPtr &held : container->paletteGroups())
                    if (held->palettes().size() > 1 && held->indexOf(*candidate->palette()) >= 0 && !tab) {
                        tab = candidate;
                        group = held;
                        column = container;
                    }
    }
    ASSERT_TRUE(tab) << "the sidebar shows a group of several palettes";
    // Its second palette chosen, and a height of its own.
    const PalettePtr second = group->palettes()[1];
    group->setSelectedType(second->type());
    group->setFixedHeight(!group->fixedHeight());
    const QUuid id = group->id();
    const PaletteList palettes = group->palettes();
    const bool fixedHeight = group->fixedHeight();
    const double minHeight = group->minHeight();
    settle();
    tab = nullptr;
    for (RoundedPaletteTabView *candidate : controller->window()->findChildren<RoundedPaletteTabView *>())
        if (candidate->isVisible() && group->indexOf(*candidate->palette()) >= 0)
            tab = candidate;
    ASSERT_TRUE(tab);

    bool chosen = false;
    QTimer::singleShot(100, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->text() == QStringLiteral("Open Group in New Window") && item->isEnabled() && !chosen) {
                chosen = true;
                menu->close();
                item->trigger();
            }
        if (menu && !chosen)
            menu->close();
    });
    QWidget *button = tab->button();
    const QPoint at = button->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &click);
    settle();
    ASSERT_TRUE(chosen);

    PaletteWindow *floating = onlyFloatingWindow();
    ASSERT_TRUE(floating);
    ASSERT_EQ(floating->group()->containers().size(), 1);
    const QList<PaletteGroupPtr> shown = floating->group()->containers().first()->paletteGroups();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), group) << "the group itself, not a copy";
    EXPECT_EQ(shown.first()->id(), id);
    EXPECT_EQ(shown.first()->palettes(), palettes) << "in the same order";
    EXPECT_EQ(shown.first()->selectedType(), second->type());
    EXPECT_EQ(shown.first()->fixedHeight(), fixedHeight);
    EXPECT_EQ(shown.first()->minHeight(), minHeight);
    for (const PaletteContainerGroupPtr &place : model.containerGroups()) {
        if (place->type() == PaletteContainerGroupType::window)
            continue;
        for (const PaletteContainerPtr &container : place->containers())
            for (const PaletteGroupPtr &held : container->paletteGroups())
                for (const PalettePtr &palette : palettes)
                    EXPECT_LT(held->indexOf(*palette), 0) << "no moved palette stays in the sidebar";
    }
    EXPECT_TRUE(PalettePopovers::openPopovers().isEmpty());
}

// Whether a popover closes itself on an outside click or stays until closed, opening it puts no
// field of its palette into editing; a click on a field then gives it the keyboard, and what
// the person types goes into it.
TEST_F(FloatingPalettesTest, AnAttachedPopoverOpensWithNoFieldEditingAndAClickedFieldTakesTyping)
{
    VFPreference *rule = VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey), true);
    const bool original = rule->boolValue();
    TavloWindowController *controller = openShown(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(controller && makeKey(controller));
    for (const bool transient : {true, false}) {
        SCOPED_TRACE(transient ? "closes itself" : "stays open");
        rule->setBoolValue(transient);
        QPointer<QWidget> popover =
            controller->paletteSidebars()->toggleToolbarPalettePopover(PaletteType::grid, controller->tavloView());
        ASSERT_TRUE(popover);
        QTest::qWait(50); // the window system shows and activates it
        settle();
        QWidget *focused = QApplication::focusWidget();
        EXPECT_FALSE(qobject_cast<PaletteTextField *>(focused) && popover->isAncestorOf(focused))
            << "a field started editing by itself: " << focused->objectName().toStdString();

        PaletteTextField *field = nullptr;
        for (PaletteTextField *candidate : popover->findChildren<PaletteTextField *>())
            if (candidate->isVisible() && candidate->isEnabled()) {
                field = candidate;
                break;
            }
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        settle();
        ASSERT_EQ(QApplication::focusWidget(), field) << "the clicked field has the keyboard";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        EXPECT_EQ(field->text(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        PalettePopovers::closePalettePopovers(nullptr);
        settle();
        EXPECT_FALSE(popover && popover->isVisible());
    }
    rule->setBoolValue(original);
}

TEST_F(FloatingPalettesTest, AFloatingWindowsNarrowColumnsAreAsWideAsTheToolPaletteAndTheirDropStrips)
{
    TavloWindowController *controller = openShown(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(controller && makeKey(controller));
    // Left to right: the tools alone, a full column and the tools alone again, last.
    auto column = [](PaletteType type) { return PaletteContainer::make({PaletteGroup::make({Palette::make(type)})}); };
    PaletteWindow *floating = openFloating(
        *controller, {column(PaletteType::tool), column(PaletteType::align), column(PaletteType::tool)}, QSize(600, 500));
    ASSERT_TRUE(floating);
    settle();
    QList<PaletteSidebar *> shown = floating->findChildren<PaletteSidebar *>();
    std::sort(shown.begin(), shown.end(), [floating](QWidget *a, QWidget *b) {
        return a->mapTo(floating, QPoint()).x() < b->mapTo(floating, QPoint()).x();
    });
    ASSERT_EQ(shown.size(), 3);
    // The tool palette is 36 wide with the default tool buttons; a drop strip is 2 wide, and
    // only the last column has one on its right as well.
    const struct
    {
        const char *name;
        const QWidget *column;
        int width;
    } expected[] = {{"tools, not last", shown[0], 38}, {"tools, last", shown[2], 40}};
    for (const auto &c : expected) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.column->width(), c.width);
        EXPECT_EQ(c.column->minimumWidth(), c.width);
        EXPECT_EQ(c.column->maximumWidth(), c.width);
    }
    EXPECT_GE(shown[1]->width(), 292) << "a full column is at least as wide as its widest palette";
    // A column other than the tool palette's has a drop strip 2 high along its top.
    EXPECT_FALSE(shown[0]->findChild<QWidget *>(QStringLiteral("paletteDropTop")));
    auto *top = shown[1]->findChild<QWidget *>(QStringLiteral("paletteDropTop"));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->height(), 2);

    // A window of the tool palette alone: its column is the last one, 40 wide.
    floating->close();
    settle();
    PaletteWindow *tools = openFloating(*controller, {column(PaletteType::tool)}, QSize(60, 400));
    ASSERT_TRUE(tools);
    settle();
    QWidget *toolColumn = tools->findChild<PaletteSidebar *>();
    ASSERT_TRUE(toolColumn);
    EXPECT_EQ(toolColumn->minimumWidth(), 40);
    EXPECT_EQ(toolColumn->maximumWidth(), 40);
}

TEST_F(FloatingPalettesTest, AFloatingWindowDrawsPlainColumnsOnThePaletteBackground)
{
    TavloWindowController *controller = openShown(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(controller && makeKey(controller));
    // Left to right: the tools, a full column of two groups and a compact column.
    PaletteWindow *floating = openFloating(*controller,
                                           {columnOf({PaletteType::tool}), columnOf({PaletteType::align, PaletteType::grid}),
                                            columnOf({PaletteType::fill, PaletteType::line})},
                                           QSize(700, 500));
    ASSERT_TRUE(floating);
    floating->group()->toggleCollapse(*floating->group()->containers().last());
    settle();
    const QList<PaletteSidebar *> shown = floating->findChildren<PaletteSidebar *>();
    ASSERT_EQ(shown.size(), 3);
    // No card, compact group or tool list stands on a rounded background: those are the
    // document window's sidebars.
    EXPECT_TRUE(floating->findChildren<PaletteRoundedCornersView *>().isEmpty());
    EXPECT_TRUE(floating->findChildren<RoundedPaletteSidebar *>().isEmpty());
    EXPECT_EQ(floating->findChildren<QWidget *>(QStringLiteral("roundedCompactColumn")).size(), 1)
        << "a compact column shows its groups' palette buttons";

    // Below its groups, a column shows the palettes' background, in front of the window's own.
    const QImage picture = floating->grab().toImage();
    QColor expected = floating->palette().color(QPalette::Window);
    const QColor background = PaletteColors::backgroundColor();
    const double a = background.alphaF();
    expected.setRgbF(background.redF() * a + expected.redF() * (1 - a), background.greenF() * a + expected.greenF() * (1 - a),
                     background.blueF() * a + expected.blueF() * (1 - a));
    for (PaletteSidebar *sidebar : shown) {
        SCOPED_TRACE(sidebar->container()->compact() ? "compact" : sidebar->container()->isToolPalette() ? "tools" : "full");
        const QPoint bottom = sidebar->mapTo(floating, QPoint(sidebar->width() / 2, sidebar->height() - 3));
        const QColor seen = picture.pixelColor(bottom * picture.devicePixelRatio());
        EXPECT_LE(std::abs(seen.red() - expected.red()), 2) << seen.name().toStdString();
        EXPECT_LE(std::abs(seen.green() - expected.green()), 2);
        EXPECT_LE(std::abs(seen.blue() - expected.blue()), 2);
    }
}

TEST_F(FloatingPalettesTest, AWindowOfFixedHeightPalettesIsAsTallAsItsColumnsAndOneThatStretchesFollowsItsFrame)
{
    TavloWindowController *controller = openShown(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(controller && makeKey(controller));
    // The lowest edge of the window's palette groups, in window coordinates.
    auto columnsBottom = [](QWidget *window) {
        int bottom = 0;
        for (PaletteSidebar *sidebar : window->findChildren<PaletteSidebar *>())
            bottom = std::max(bottom, sidebar->mapTo(window, QPoint(0, sidebar->height())).y());
        return bottom;
    };
    // Recorded far taller than its palettes: the window opens as tall as its columns, and a
    // person cannot stretch it taller.
    PaletteWindow *floating = openFloating(
        *controller, {columnOf({PaletteType::align, PaletteType::grid}), columnOf({PaletteType::line})}, QSize(640, 900));
    ASSERT_TRUE(floating);
    settle();
    const int natural = floating->height();
    EXPECT_LT(natural, 900);
    EXPECT_EQ(columnsBottom(floating), natural) << "no empty band under the columns";
    floating->resize(floating->width(), 900);
    settle();
    EXPECT_EQ(floating->height(), natural);

    // A group leaving a column: the window shrinks to the columns as they are now.
    const PaletteContainerPtr first = floating->group()->containers().first();
    const PaletteGroupPtr grid = first->paletteGroups().last();
    floating->group()->remove(grid->palettes(), grid->id(), first->id());
    settle();
    EXPECT_LT(floating->height(), natural);
    EXPECT_EQ(columnsBottom(floating), floating->height());
    floating->close();
    settle();

    // A palette that takes what height it gets: the window keeps the height of its frame.
    PaletteWindow *stretching = openFloating(*controller, {columnOf({PaletteType::layers})}, QSize(400, 700));
    ASSERT_TRUE(stretching);
    settle();
    EXPECT_EQ(stretching->height(), 700);
    stretching->resize(400, 600);
    settle();
    EXPECT_EQ(stretching->height(), 600);
}

} // namespace
