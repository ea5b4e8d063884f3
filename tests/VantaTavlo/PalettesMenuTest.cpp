// Window ▸ Palettes as a person uses it: its items with no window and with one, the badges
// naming where each palette sits, checks and Show/Hide titles, highlighting the palette under
// the pointer, choosing a workspace, and the Workspaces panel the menu opens and closes.

#include "TavloUI/support/LightAndDarkShots.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Workspaces/PaletteMenuController.h>
#include <VantaTavlo/Workspaces/PaletteWorkspacesPanel.h>

#include <TavloUI/Palettes/PaletteLocations.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <VantaTavlo/Shell/MainWindow.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <Vanta/VFPreference.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Action = PaletteMenuController::Action;

// An item's text can carry a badge or shortcut after a tab, and only the part before the first tab
// is compared: Layers, a tab and a mark match the title Layers. Spaces around the title are
// dropped too. The result is null when no item matches, so callers assert it or rely on the item
// being there.
QAction *itemTitled(QMenu &menu, const QString &title)
{
    for (QAction *item : menu.actions()) {
        QString text = item->text();
        text = text.left(text.indexOf(QLatin1Char('\t')) < 0 ? text.size() : text.indexOf(QLatin1Char('\t')));
        if (text.trimmed() == title)
            return item;
    }
    return nullptr;
}

// Palette items are found by object name, palette. followed by the raw value of the type, so the
// search does not depend on the title or on the badge in the text.
QAction *paletteItem(QMenu &menu, PaletteType type)
{
    for (QAction *item : menu.actions())
        if (item->objectName() == QStringLiteral("palette.") + PaletteTypes::rawValue(type))
            return item;
    return nullptr;
}

// The badge is a dynamic property on the action. An item without one gives an empty string, which
// the tests read as no badge.
QString badge(QAction *item)
{
    return item->property("badge").toString();
}

class PalettesMenuTest : public ::testing::Test
{
protected:
    PalettesMenuTest()
    {
        // The menu controller and the window manager are shared by the whole process, so state
        // from an earlier test would show up in the menu. The defaults are registered first, then
        // the floating windows, the created flag and the custom workspaces are cleared.
        PaletteModel::registerDefaults();
        PaletteWindowDataManager::shared().setWindows({});
        PaletteModel::PaletteWindowsCreated = false;
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        menus().paletteWorkspacesModel().setCustom({});
    }
    ~PalettesMenuTest() override
    {
        // The panel and the floating windows close first and their events are settled, then the
        // shared state is cleared. The shared controller lets go of its menu last, because the
        // window owning that menu is destroyed with the members right after this body and the
        // controller lives on.
        if (QWidget *panel = PaletteMenuController::workspacesPanel())
            panel->close();
        for (PaletteWindow *window : PaletteWindow::paletteWindows())
            window->close();
        AppTestSupport::settleEvents();
        PaletteWindowDataManager::shared().setWindows({});
        PaletteModel::PaletteWindowsCreated = false;
        menus().setMenu(nullptr);
    }
    static PaletteMenuController &menus() { return PaletteMenuController::shared(); }
    /// The Palettes menu of `window`, opened as the menu bar opens it.
    static QMenu *open(QMainWindow &window)
    {
        // Only the signal is sent; the menu does not appear on screen. Whatever the controller
        // fills in on aboutToShow is thereby current, and calling this again refreshes it. The
        // result is null when the window has no Palettes menu.
        auto *menu = window.findChild<QMenu *>(QStringLiteral("palettesMenu"));
        if (menu)
            emit menu->aboutToShow();
        return menu;
    }
    static QMenu *submenu(QMenu &menu, const QString &name)
    {
        // A submenu is filled in on its own signal, so it must be opened through this function
        // after its parent before its items are read.
        auto *found = menu.findChild<QMenu *>(name);
        if (found)
            emit found->aboutToShow();
        return found;
    }
    TavloWindowController *openWindow()
    {
        // palettes is null until this runs, so a test that reads the palette model must open a
        // window first. It then points into this controller and is valid only as long as the
        // controller is.
        TavloWindowController *controller = AppTestSupport::showNewDocument(documents, windows, document, 1);
        palettes = &controller->paletteSidebars()->paletteModel();
        return controller;
    }

    AppTestSupport::Sandbox sandbox;
    // The order matters: the delegate takes the documents, the windows take both, and the bare
    // window takes the delegate's router. Destruction runs the other way, so no member outlives
    // what it refers to.
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows {documents, delegate.router()};
    MainWindow bare {delegate.router()};
    std::shared_ptr<VTTavloDocument> document;
    PaletteModel *palettes = nullptr;
};

TEST_F(PalettesMenuTest, WithoutADocumentOnlyTheWindowCommandsAreDisabled)
{
    // The bare window has no document, so this menu shows the state with no front document window.
    QMenu *menu = open(bare);
    ASSERT_TRUE(menu);
    // Saved Workspaces, Hide, Auto-Collapse, Tools, then the three palette groups.
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Saved Workspaces"));
    EXPECT_FALSE(itemTitled(*menu, QStringLiteral("Hide Palettes"))->isEnabled());
    EXPECT_FALSE(itemTitled(*menu, QStringLiteral("Auto-Collapse Palettes"))->isEnabled());
    QMenu *tools = submenu(*menu, QStringLiteral("toolsPlacementMenu"));
    ASSERT_TRUE(tools);
    for (QAction *item : tools->actions())
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    int paletteItems = 0;
    // Palette items are recognised by the action the controller reports for them, which leaves out
    // headers, separators and commands. They stay enabled without a document but have no badge,
    // since there is no sidebar for them to sit in.
    for (QAction *item : menu->actions())
        if (PaletteMenuController::actionOf(item) == Action::showPalette) {
            ++paletteItems;
            EXPECT_TRUE(item->isEnabled());
            EXPECT_TRUE(badge(item).isEmpty());
        }
    // The three palette groups hold 5, 19 and 8 items, 32 together. A palette added to or taken
    // from a group changes this sum.
    EXPECT_EQ(paletteItems, 5 + 19 + 8);
    EXPECT_TRUE(menu->actions().back()->isSeparator());

    QMenu *saved = submenu(*menu, QStringLiteral("savedWorkspacesMenu"));
    ASSERT_TRUE(saved);
    QStringList titles;
    // Separators become a dash so that the order can be compared as one list. With no custom
    // workspaces the Custom header is followed directly by the separator.
    for (QAction *item : saved->actions())
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text().trimmed());
    EXPECT_EQ(titles, (QStringList {"Built-in", "Default", "Old Default", "All Windows", "Mixed", "Compact", "Custom", "-",
                                    "Show Workspaces"}));
    EXPECT_FALSE(saved->actions().front()->isEnabled()); // a header
    EXPECT_TRUE(saved->actions().back()->isEnabled());
}

TEST_F(PalettesMenuTest, BadgesNameTheSidebarOrTheNumberedFloatingWindow)
{
    TavloWindowController *controller = openWindow();
    QMenu *menu = open(*controller->window());
    ASSERT_TRUE(menu);
    // The sidebars are read from the window's own model, so the test follows the default layout
    // and does not repeat it.
    const QList<PaletteType> left = PaletteLocations::allPaletteTypes(palettes->leftSidebar()->containers());
    const QList<PaletteType> right = PaletteLocations::allPaletteTypes(palettes->rightSidebar()->containers());
    ASSERT_TRUE(left.contains(PaletteType::canvas));
    PaletteType inRight = PaletteType::none;
    // The palette must be in the right sidebar and not in the left as well, otherwise its badge
    // could name either. The loop keeps the last match, and the assertion below stops the test if
    // there is none.
    for (PaletteType type : right)
        if (!left.contains(type) && PaletteMenuController::groupB().contains(type))
            inRight = type;
    ASSERT_NE(inRight, PaletteType::none);
    // These code points lie above the 16-bit range, so each takes two units in a QString. That is
    // why they are built from one UCS-4 value.
    EXPECT_EQ(badge(paletteItem(*menu, PaletteType::canvas)), QString::fromUcs4(U"\U001014A2", 1));
    EXPECT_EQ(badge(paletteItem(*menu, inRight)), QString::fromUcs4(U"\U001014A3", 1));
    // The badge property and the visible text differ: the property holds the private-use
    // character, while the text ends with a tab and U+25E8, a square with its right half black.
    EXPECT_TRUE(paletteItem(*menu, inRight)->text().endsWith(QStringLiteral("\t\u25E8")));

    // Floating windows: one holding a single palette is not numbered; a closed one is.
    QList<PaletteType> nowhere;
    // Candidates sit in neither sidebar, so that only the floating windows made below can give
    // them a badge. documentData is held back because the third window uses it as its second
    // column.
    for (PaletteType type : PaletteMenuController::groupB() + PaletteMenuController::groupC())
        if (!left.contains(type) && !right.contains(type) && type != PaletteType::documentData)
            nowhere << type;
    // Four are needed: one for the first window, two for the second and one for the third.
    ASSERT_GE(nowhere.size(), 4);
    auto column = [](QList<PaletteType> types) {
        PaletteList list;
        for (PaletteType type : types)
            list.append(Palette::make(type));
        return PaletteContainer::make({PaletteGroup::make(list)});
    };
    auto windowOf = [](PaletteContainerList columns, PaletteWindowState state) {
        return PaletteWindowData(QUuid::createUuid(), state, PaletteContainerGroup::make(columns, PaletteContainerGroupType::window),
                                 QRectF());
    };
    // The first window holds a single palette and takes no number. The second, in one column with
    // two palettes, is therefore Window 1 although it is second in the list and closed. The third
    // has two columns and so counts as numbered, but a column with a single palette gives its item
    // no badge.
    PaletteWindowDataManager::shared().setWindows({
        windowOf({column({nowhere[0]})}, PaletteWindowState::open),
        windowOf({column({nowhere[1], nowhere[2]})}, PaletteWindowState::closed),
        windowOf({column({nowhere[3]}), column({PaletteType::documentData})}, PaletteWindowState::open),
    });
    // The menu is opened again because its badges were worked out before these windows were set.
    menu = open(*controller->window());
    EXPECT_TRUE(badge(paletteItem(*menu, nowhere[0])).isEmpty());
    EXPECT_EQ(badge(paletteItem(*menu, nowhere[1])), QStringLiteral("Window 1"));
    EXPECT_EQ(badge(paletteItem(*menu, nowhere[2])), QStringLiteral("Window 1"));
    // Numbered (two columns), yet each column holds a single palette.
    EXPECT_TRUE(badge(paletteItem(*menu, nowhere[3])).isEmpty());
    // A badge and visibility are separate: a palette in a closed window keeps its window badge but
    // is not visible, while one in an open window is visible even without a badge.
    EXPECT_FALSE(menus().isPaletteVisible(nowhere[1])); // its window is closed
    EXPECT_TRUE(menus().isPaletteVisible(nowhere[3]));
    EXPECT_TRUE(menus().isPaletteVisible(PaletteType::canvas));
}

TEST_F(PalettesMenuTest, ChecksAndTitlesFollowTheFrontWindow)
{
    TavloWindowController *controller = openWindow();
    QMenu *menu = open(*controller->window());
    QAction *hide = itemTitled(*menu, QStringLiteral("Hide Palettes"));
    ASSERT_TRUE(hide && hide->isEnabled());
    QAction *collapse = itemTitled(*menu, QStringLiteral("Auto-Collapse Palettes"));
    // The starting state is read and not assumed, so the test holds whichever way the default is
    // set: the check must match it and the trigger must flip it.
    const bool collapsing = palettes->autoCollapsePalettes();
    EXPECT_EQ(collapse->isChecked(), collapsing);
    collapse->trigger();
    EXPECT_EQ(palettes->autoCollapsePalettes(), !collapsing);

    hide->trigger();
    AppTestSupport::settleEvents();
    EXPECT_TRUE(controller->palettesHidden());
    // The title changes when the menu is opened again, from Hide Palettes to Show Palettes, so the
    // item is looked up anew by its new title and not reused.
    menu = open(*controller->window());
    EXPECT_TRUE(itemTitled(*menu, QStringLiteral("Show Palettes")));
    itemTitled(*menu, QStringLiteral("Show Palettes"))->trigger();
    AppTestSupport::settleEvents();
    EXPECT_FALSE(controller->palettesHidden());

    // The tool placements: the sidebar's check, and choosing it again takes the tools out. A
    // change of the stored layout rebuilds the menu, so it is opened anew each time.
    auto tools = [&] { return submenu(*open(*controller->window()), QStringLiteral("toolsPlacementMenu")); };
    // The helper reopens both the menu and the submenu on every call, so no action pointer is kept
    // across a trigger that may have rebuilt them.
    ASSERT_TRUE(tools());
    // Choosing Sidebar is a toggle, so the expected result is the opposite of whatever this was.
    // The Canvas step that follows must work from either state.
    const bool inSidebar = controller->sidebarTools();
    EXPECT_EQ(itemTitled(*tools(), QStringLiteral("Sidebar"))->isChecked(), inSidebar);
    itemTitled(*tools(), QStringLiteral("Sidebar"))->trigger();
    AppTestSupport::settleEvents();
    EXPECT_EQ(controller->sidebarTools(), !inSidebar);
    itemTitled(*tools(), QStringLiteral("Canvas"))->trigger();
    AppTestSupport::settleEvents();
    EXPECT_TRUE(controller->canvasTools());
    EXPECT_TRUE(itemTitled(*tools(), QStringLiteral("Canvas"))->isChecked());
    // The tools show in one place only: on the canvas, not in the sidebar's column as well.
    QWidget *column = controller->paletteSidebars()->toolColumn();
    // Either the tool column does not exist or it exists and is hidden; both mean that no tools
    // show in the sidebar.
    EXPECT_TRUE(!column || column->isHidden());
    EXPECT_FALSE(controller->sidebarTools());
    EXPECT_FALSE(itemTitled(*tools(), QStringLiteral("Sidebar"))->isChecked());
    // Choosing the current placement again takes the tools off the canvas, and they return to the
    // sidebar instead of vanishing.
    itemTitled(*tools(), QStringLiteral("Canvas"))->trigger();
    AppTestSupport::settleEvents();
    EXPECT_FALSE(controller->canvasTools());
    EXPECT_TRUE(controller->sidebarTools()) << "taken off the canvas, the tools are back in the sidebar";
    // And from the sidebar onto the canvas, the column folds away again.
    itemTitled(*tools(), QStringLiteral("Canvas"))->trigger();
    AppTestSupport::settleEvents();
    // The column is fetched again because the tools have been in the sidebar since the last look,
    // and the widget may have been created or replaced meanwhile.
    column = controller->paletteSidebars()->toolColumn();
    EXPECT_TRUE(controller->canvasTools());
    EXPECT_TRUE(!column || column->isHidden());
    itemTitled(*tools(), QStringLiteral("Sidebar"))->trigger();
    AppTestSupport::settleEvents();
    EXPECT_FALSE(controller->canvasTools()) << "in the sidebar, the tools leave the canvas";
    EXPECT_TRUE(controller->sidebarTools());
}

TEST_F(PalettesMenuTest, PointingAtAPaletteItemHighlightsItsPalette)
{
    TavloWindowController *controller = openWindow();
    QMenu *menu = open(*controller->window());
    // The hover signal is sent directly, so the test depends neither on the pointer's position nor
    // on the menu being shown.
    emit menu->hovered(paletteItem(*menu, PaletteType::layers));
    EXPECT_EQ(palettes->highlightedPalette.get(), PaletteType::layers);
    // An item that stands for no palette must clear the highlight, or the palette pointed at
    // before would stay marked.
    emit menu->hovered(itemTitled(*menu, QStringLiteral("Hide Palettes")));
    EXPECT_EQ(palettes->highlightedPalette.get(), PaletteType::none);
    emit menu->hovered(paletteItem(*menu, PaletteType::fill));
    // When the pointer leaves the menu there may be no further hover, so the leave event must
    // clear the highlight itself. sendEvent delivers at once and does not take ownership, which is
    // why the event can live on the stack.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(menu, &leave);
    EXPECT_EQ(palettes->highlightedPalette.get(), PaletteType::none);
}

TEST_F(PalettesMenuTest, ChoosingCompactChangesEveryOpenWindowAndTheMenuFollowsNewWorkspaces)
{
    TavloWindowController *controller = openWindow();
    QMenu *saved = submenu(*open(*controller->window()), QStringLiteral("savedWorkspacesMenu"));
    // Choosing the item applies the workspace, and every column of the right sidebar must then be
    // compact.
    itemTitled(*saved, QStringLiteral("Compact"))->trigger();
    AppTestSupport::settleEvents();
    for (const PaletteContainerPtr &container : palettes->rightSidebar()->containers())
        EXPECT_TRUE(container->compact());

    // A workspace added through the panel shows in the menu at once.
    QMenu *menu = open(*controller->window());
    saved = submenu(*menu, QStringLiteral("savedWorkspacesMenu"));
    itemTitled(*saved, QStringLiteral("Show Workspaces"))->trigger();
    auto *panel = qobject_cast<PaletteWorkspacesPanel *>(PaletteMenuController::workspacesPanel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Workspaces"));
    EXPECT_EQ(panel->size(), QSize(PaletteWorkspacesPanel::InitialWidth, PaletteWorkspacesPanel::InitialHeight));
    // The click adds a snapshot to the model that the menu also uses. The submenu is opened again
    // below, and the same item now reads Hide Workspaces because the panel is open.
    QTest::mouseClick(panel->view()->newButton(), Qt::LeftButton);
    saved = submenu(*menu, QStringLiteral("savedWorkspacesMenu"));
    EXPECT_TRUE(itemTitled(*saved, QStringLiteral("Workspace")));
    EXPECT_TRUE(itemTitled(*saved, QStringLiteral("Hide Workspaces")));
    itemTitled(*saved, QStringLiteral("Hide Workspaces"))->trigger();
    // Closing the panel finishes through the event loop. Only after that does the controller
    // report no panel.
    AppTestSupport::settleEvents();
    EXPECT_FALSE(PaletteMenuController::workspacesPanel());
}

TEST_F(PalettesMenuTest, ThePanelAddsRenamesAppliesAndDeletesWorkspaces)
{
    openWindow();
    PaletteWorkspaceModel &model = menus().paletteWorkspacesModel();
    // The panel is opened on the shared controller's model without going through the menu, so
    // changes made in the view can be checked directly on the model.
    PaletteWorkspacesPanel *panel = PaletteWorkSpacesWindow::open(model);
    PaletteWorkspacesView *view = panel->view();
    // Nothing selected: delete is enabled and does nothing, apply is off.
    EXPECT_TRUE(view->deleteButton()->isEnabled());
    EXPECT_FALSE(view->applyButton()->isEnabled());

    QTest::mouseClick(view->newButton(), Qt::LeftButton);
    // The new button takes a snapshot, selects it and opens its name for editing in one step. The
    // size is asserted because front is read next.
    ASSERT_EQ(model.custom().size(), 1);
    ASSERT_TRUE(view->selectedWorkspace());
    EXPECT_EQ(*view->selectedWorkspace(), model.custom().front());
    ASSERT_TRUE(view->nameField());
    EXPECT_EQ(view->nameField()->text(), QStringLiteral("Workspace"));
    // Focus arrives through the event loop, so the test waits up to three seconds for it. The
    // field is checked on each try because it may not exist at that moment.
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return view->nameField() && view->nameField()->hasFocus(); }, 3000));

    // An empty name is ignored; Return with a name renames, and the stored list follows.
    view->nameField()->clear();
    // Return on an empty field leaves the name as it was, so a workspace cannot lose its name this
    // way.
    QTest::keyClick(view->nameField(), Qt::Key_Return);
    EXPECT_EQ(model.custom().front().name, QStringLiteral("Workspace"));
    view->nameField()->setText(QStringLiteral("Drawing"));
    QTest::keyClick(view->nameField(), Qt::Key_Return);
    EXPECT_EQ(model.custom().front().name, QStringLiteral("Drawing"));
    // A new model reads the stored list, so this shows that the rename reached the preference and
    // not just the shared model.
    EXPECT_EQ(PaletteWorkspaceModel().custom().front().name, QStringLiteral("Drawing"));

    // A built-in workspace: apply on, delete off, no field.
    view->select(model.builtin().front());
    EXPECT_TRUE(view->applyButton()->isEnabled());
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    EXPECT_FALSE(view->nameField());

    view->select(model.custom().front());
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(model.custom().isEmpty());
    // Deleting also clears the selection, so the view does not go on pointing at a workspace that
    // is gone.
    EXPECT_FALSE(view->selectedWorkspace());
    EXPECT_TRUE(PaletteWorkspaceModel().custom().isEmpty());
}

TEST_F(PalettesMenuTest, PicturesOfTheMenuWithBadgesAndOfThePanel)
{
    TavloWindowController *controller = openWindow();
    QMenu *menu = open(*controller->window());
    ASSERT_TRUE(menu);
    // This returns a function that shows the menu, lets it paint, takes its picture and hides it
    // again, so every picture starts from a fresh popup. It holds the menu by reference, so the
    // menu must live until the pictures are saved; the position is copied.
    const auto shown = [](QMenu &shownMenu, const QPoint &at) {
        return [&shownMenu, at] {
            shownMenu.popup(at);
            AppTestSupport::settleEvents();
            const QImage image = shownMenu.grab().toImage();
            shownMenu.hide();
            return image;
        };
    };
    saveLightAndDarkShots(QStringLiteral("PalettesMenuTest-menu"), shown(*menu, QPoint(10, 10)));
    // A snapshot is taken first so that the submenu has an entry under Custom and the panel has
    // one to select.
    menus().paletteWorkspacesModel().takeSnapshot();
    QMenu *saved = submenu(*open(*controller->window()), QStringLiteral("savedWorkspacesMenu"));
    ASSERT_TRUE(saved);
    saveLightAndDarkShots(QStringLiteral("PalettesMenuTest-saved-workspaces"), shown(*saved, QPoint(10, 10)));

    PaletteWorkspacesPanel *panel = PaletteWorkSpacesWindow::open(menus().paletteWorkspacesModel());
    // Selecting the custom workspace puts its name field in the picture; a built-in one would show
    // none.
    panel->view()->select(menus().paletteWorkspacesModel().custom().front());
    saveLightAndDarkShots(QStringLiteral("PalettesMenuTest-workspaces-panel"), [panel] { return panel->grab().toImage(); });
    EXPECT_FALSE(menu->grab().isNull());
}

} // namespace
