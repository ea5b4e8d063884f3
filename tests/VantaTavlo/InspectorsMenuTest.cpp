// The Window menu's Inspectors submenu: its numbering, how an item reaches its palette through
// the window's palette model, and the submenu and the Help items in a real document window.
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
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>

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

TEST(InspectorsMenuTest, OpeningAKindShowsSelectsOrAddsItsPaletteAndHighlightsIt)
{
    ensureApplication();
    Sandbox sandbox;
    PaletteModel::registerDefaults();
    PaletteModel model;

    // In a tab group behind another tab, and hidden.
    PalettePtr shadow;
    PaletteGroupPtr group = groupHolding(model, PaletteType::shadow, &shadow);
    ASSERT_TRUE(group && shadow);
    const QUuid column = model.rightSidebar()->containers().first()->id();
    model.hide({shadow}, group->id(), column);
    group = groupHolding(model, PaletteType::shadow, &shadow);
    ASSERT_TRUE(shadow->hidden());
    ASSERT_NE(group->selectedType(), PaletteType::shadow);
    ASSERT_TRUE(InspectorsMenu::openPalette(model, PaletteType::shadow));
    group = groupHolding(model, PaletteType::shadow, &shadow);
    EXPECT_FALSE(shadow->hidden());
    EXPECT_EQ(group->selectedType(), PaletteType::shadow);
    EXPECT_FALSE(group->collapsed());
    EXPECT_EQ(model.highlightedPalette.get(), PaletteType::shadow);

    // A kind the layout does not hold goes into the right sidebar.
    ASSERT_FALSE(groupHolding(model, PaletteType::references));
    ASSERT_TRUE(InspectorsMenu::openPalette(model, PaletteType::references));
    group = groupHolding(model, PaletteType::references);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->selectedType(), PaletteType::references);
    EXPECT_EQ(model.rightSidebar()->containers().first()->groupWithId(group->id()), group);
    EXPECT_EQ(model.highlightedPalette.get(), PaletteType::references);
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
    delegate.hooks().frontPaletteModel = [&windows] { return InspectorsMenu::frontPaletteModel(windows); };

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

    // The context palette ("Properties") comes into the right sidebar from its item, and shows
    // for the window's tool there (in the popover of its button where the column is compact,
    // though the button was made after the request).
    QAction *properties = window->findChild<QAction *>(QStringLiteral("inspector.smart"));
    ASSERT_TRUE(properties);
    properties->trigger();
    for (int turn = 0; turn < 5; ++turn) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(groupHolding(model, PaletteType::smart));
    EXPECT_EQ(groupHolding(model, PaletteType::smart)->selectedType(), PaletteType::smart);
    QWidget *sidebar = controller->paletteSidebars()->rightSidebar();
    auto *context = sidebar->findChild<ContextPalette *>();
    // A compact column shows it as a button, which opens its popover by itself.
    for (QWidget *popover : PalettePopovers::openPopovers())
        if (!context)
            context = popover->findChild<ContextPalette *>();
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
