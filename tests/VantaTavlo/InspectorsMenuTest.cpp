// The Window menu's Inspectors submenu: its numbering, how an item opens its palette in the
// front document window (as the window's own palette command does), and the Help items.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTAbstractDocument.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/PaletteWindowOpening.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/Palettes/PaletteWindowData.h>

#include <Vanta/Error.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

/// The palette group of the model's sidebars and ruler bar that holds a palette of `kind`.
PaletteGroupPtr groupHolding(const PaletteModel &model, PaletteType kind, PalettePtr *palette = nullptr)
{
    for (const PaletteContainerGroupPtr &place : {model.rightSidebar(), model.leftSidebar(), model.rulerBar()})
        for (const PaletteContainerPtr &column : place ? place->containers() : PaletteContainerList {})
            for (const PaletteGroupPtr &group : column->paletteGroups())
                for (const PalettePtr &candidate : group->palettes())
                    if (candidate->type() == kind) {
                        if (palette)
                            *palette = candidate;
                        return group;
                    }
    return nullptr;
}

} // namespace

TEST(InspectorsMenuTest, ShownItemsAreNumberedInOrderAndHiddenOnesTakeNoNumber)
{
    ensureApplication();
    QMenu menu;
    QList<QAction *> items;
    for (int i = 0; i < 12; ++i) {
        items << menu.addAction(QStringLiteral("Item %1").arg(i));
        if (i == 4)
            menu.addSeparator();
    }
    items[2]->setVisible(false);
    items[2]->setShortcut(QKeySequence(QStringLiteral("Ctrl+9")));
    InspectorsMenu::number(menu);

    struct Expected
    {
        int item;
        QVariant tag;
        QKeySequence shortcut;
    };
    const Expected table[] = {
        {0, 0, QKeySequence(Qt::CTRL | Qt::Key_1)},
        {1, 1, QKeySequence(Qt::CTRL | Qt::Key_2)},
        {2, QVariant(), QKeySequence()}, // hidden: no number, its old key gone
        {3, 2, QKeySequence(Qt::CTRL | Qt::Key_3)},
        {5, 4, QKeySequence(Qt::CTRL | Qt::Key_5)}, // the separator takes no number
        {10, 9, QKeySequence(QStringLiteral("Ctrl+1, 0"))},
        {11, 10, QKeySequence(QStringLiteral("Ctrl+1, 1"))},
    };
    for (const Expected &row : table) {
        EXPECT_EQ(items[row.item]->property("tag"), row.tag) << row.item;
        EXPECT_EQ(items[row.item]->shortcut(), row.shortcut) << row.item;
    }
}

TEST(InspectorsMenuTest, TheWindowsInspectorItemsAndHelpItemsReachWhatTheySay)
{
    ensureApplication();
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.isValid());
    PaletteModel::registerDefaults();
    VTDocumentController documents;
    documents.setAutosaveFolder(sandbox.autosaveFolder());
    TavloAppDelegate delegate {documents};
    DocumentWindows windows(documents, delegate.router());
    windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
    delegate.hooks().frontWindowController = [&windows] { return InspectorsMenu::frontController(windows); };

    const QString path = sandbox.path(QStringLiteral("Plan.tavlo"));
    ASSERT_TRUE(writeDocument(path, 1));
    Error error;
    auto document = documents.openDocument(path, true, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    TavloWindowController *controller = windows.frontController();
    ASSERT_TRUE(controller && controller->window());
    VTWindow *window = controller->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    auto *inspectors = window->findChild<QMenu *>(QStringLiteral("inspectorsMenu"));
    ASSERT_TRUE(inspectors);
    ASSERT_EQ(inspectors->actions().size(), InspectorsMenu::kinds().size());
    QAction *fill = window->findChild<QAction *>(QStringLiteral("inspector.fill"));
    ASSERT_TRUE(fill);
    const qsizetype fillNumber = InspectorsMenu::kinds().indexOf(PaletteType::fill) + 1;
    EXPECT_EQ(fill->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(fillNumber)));
    QMetaObject::invokeMethod(inspectors, "aboutToShow");
    EXPECT_TRUE(fill->isEnabled());

    // Its key brings the fill palette forward in this window's right sidebar.
    PaletteModel &model = controller->paletteSidebars()->paletteModel();
    ASSERT_NE(groupHolding(model, PaletteType::fill)->selectedType(), PaletteType::fill);
    QTest::keySequence(window, fill->shortcut());
    QCoreApplication::processEvents();
    EXPECT_EQ(groupHolding(model, PaletteType::fill)->selectedType(), PaletteType::fill);
    EXPECT_EQ(model.highlightedPalette.get(), PaletteType::fill);

    // A palette hidden behind another tab is shown and selected.
    PalettePtr shadow;
    PaletteGroupPtr group = groupHolding(model, PaletteType::shadow, &shadow);
    ASSERT_TRUE(group && shadow);
    const QUuid column = model.rightSidebar()->containers().first()->id();
    model.hide({shadow}, group->id(), column);
    ASSERT_TRUE(groupHolding(model, PaletteType::shadow, &shadow)->palettes().size() > 0 && shadow->hidden());
    window->findChild<QAction *>(QStringLiteral("inspector.shadow"))->trigger();
    QCoreApplication::processEvents();
    group = groupHolding(model, PaletteType::shadow, &shadow);
    EXPECT_FALSE(shadow->hidden());
    EXPECT_EQ(group->selectedType(), PaletteType::shadow);

    // A kind no sidebar holds opens where the window's own palette command opens it: in a
    // floating window, not in a sidebar.
    const qsizetype floating = PaletteWindowDataManager::shared().windows().size();
    ASSERT_FALSE(groupHolding(model, PaletteType::references));
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowPalette, PaletteTypes::rawValue(PaletteType::references)));
    EXPECT_FALSE(groupHolding(model, PaletteType::references));
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), floating + 1);

    // A single stencil opened from the resources opens as a palette of the window's palette
    // model, in a floating palette window.
    const QString stencil = sandbox.path(QStringLiteral("Arrows.tstencil"));
    ASSERT_TRUE(writeDocument(stencil, 1));
    const qsizetype paletteWindows = PaletteWindow::paletteWindows().size();
    delegate.showIndividualStencil(stencil);
    QCoreApplication::processEvents();
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), paletteWindows + 1);
    bool recorded = false;
    for (const PaletteWindowData &record : PaletteWindowDataManager::shared().windows())
        for (const PaletteContainerPtr &container : record.group ? record.group->containers() : PaletteContainerList {})
            for (const PaletteGroupPtr &stencils : container->paletteGroups())
                for (const PalettePtr &palette : stencils->palettes())
                    recorded = recorded || palette->stencilURL() == QUrl::fromLocalFile(stencil);
    EXPECT_TRUE(recorded) << "the stencil's palette window is remembered";

    // Asked again, the stencil is not opened a second time: where a floating window already
    // holds its palette, even beside another palette, that window shows it.
    delegate.showIndividualStencil(stencil);
    QCoreApplication::processEvents();
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), paletteWindows + 1);
    const QString boxes = sandbox.path(QStringLiteral("Boxes.tstencil"));
    const QString lines = sandbox.path(QStringLiteral("Lines.tstencil"));
    ASSERT_TRUE(writeDocument(boxes, 1) && writeDocument(lines, 1));
    const PaletteWindowData together(PaletteContainerGroup::make(
        {PaletteContainer::make({PaletteGroup::make({std::make_shared<Palette>(QUrl::fromLocalFile(boxes), DisplayMode::full),
                                                     std::make_shared<Palette>(QUrl::fromLocalFile(lines), DisplayMode::full)})})},
        PaletteContainerGroupType::window));
    PaletteWindowDataManager::shared().append(together);
    PaletteWindowOpening::openPaletteWindow(*controller, together);
    QCoreApplication::processEvents();
    const qsizetype records = PaletteWindowDataManager::shared().windows().size();
    const qsizetype shownWindows = PaletteWindow::paletteWindows().size();
    delegate.showIndividualStencil(lines);
    QCoreApplication::processEvents();
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), shownWindows) << "no second window for the stencil";
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), records);

    // The context palette ("Properties"), which the window's layout does not hold, opens in a
    // floating palette window and shows the window's tool there.
    QAction *properties = window->findChild<QAction *>(QStringLiteral("inspector.smart"));
    ASSERT_TRUE(properties);
    ASSERT_FALSE(groupHolding(model, PaletteType::smart));
    properties->trigger();
    for (int turn = 0; turn < 5; ++turn) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(groupHolding(model, PaletteType::smart));
    ContextPalette *context = nullptr;
    for (PaletteWindow *floating : PaletteWindow::paletteWindows())
        if (!context)
            context = floating->findChild<ContextPalette *>();
    ASSERT_TRUE(context);
    ASSERT_FALSE(context->sections().empty());
    EXPECT_EQ(context->sections().front(), ContextPaletteSection::tool);

    // The Help menu's welcome and shortcut items open their documents.
    ResourceFolders::setInstalledRootsForTesting({QStringLiteral(VT_BINARY_DIR "/share/vantatavlo")});
    QMenu *help = nullptr;
    for (QMenu *menu : window->findChildren<QMenu *>())
        if (menu->title().remove(u'&') == QStringLiteral("Help"))
            help = menu;
    ASSERT_TRUE(help);
    QMetaObject::invokeMethod(help, "aboutToShow");
    const auto trigger = [help](const QString &title) {
        for (QAction *action : help->actions())
            if (action->text() == title && action->isEnabled()) {
                action->trigger();
                return true;
            }
        return false;
    };
    const auto openNamed = [&documents](const QString &name) {
        for (const auto &open : documents.documents())
            if (open->displayName() == name)
                return open;
        return std::shared_ptr<VTAbstractDocument>();
    };
    ASSERT_TRUE(trigger(QStringLiteral("Welcome to VantaTavlo")));
    EXPECT_TRUE(openNamed(QStringLiteral("Tutorial")));
    ASSERT_TRUE(trigger(QStringLiteral("Keyboard Shortcuts")));
    const auto shortcuts = openNamed(QStringLiteral("Keyboard Shortcuts"));
    ASSERT_TRUE(shortcuts);
    EXPECT_TRUE(shortcuts->readOnly());
    ResourceFolders::setInstalledRootsForTesting({});
    documents.closeAllDocuments();
}
