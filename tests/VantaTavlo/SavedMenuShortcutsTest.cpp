// Menu shortcuts a person customised under a menu path an earlier version had: at the start the
// item's path of today has them, and they are saved again under that path.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Shortcuts/CommandShortcuts.h>
#include <VantaTavlo/Shortcuts/KeyboardShortcutsController.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <Vanta/VFPreference.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;

namespace {

// The test plants the preferences first, then starts the application's objects and opens a window,
// and looks at both ends: the shortcut on the live menu item and the map saved in the preferences.
TEST(SavedMenuShortcutsTest, ACheckSpellingWhileTypingShortcutSavedUnderSpellingAndGrammarReachesTheSpellingMenu)
{
    AppTestSupport::ensureApplication();
    Sandbox sandbox;
    // The two identifiers differ only in the middle step of the path, "Spelling and Grammar"
    // against "Spelling".
    const QString earlier = MenuKeyboardShortcut::identifierForPath(
        {QStringLiteral("Edit"), QStringLiteral("Spelling and Grammar"), QStringLiteral("Check Spelling While Typing")});
    const QString today = MenuKeyboardShortcut::identifierForPath(
        {QStringLiteral("Edit"), QStringLiteral("Spelling"), QStringLiteral("Check Spelling While Typing")});
    // Saved shortcuts are written with the Mac's key signs, here Option, Command and J. Qt's names
    // for the same keys are Alt and Ctrl, hence the Ctrl+Alt+J expected of the item below.
    const QString optionCommandJ = QStringLiteral("\u2325\u2318J");
    // What an earlier version left: the own set "Mine" in use, its customisation saved.
    QVariantMap menu {{earlier, optionCommandJ}};
    const QVariantMap mine {{QStringLiteral("menu"), menu}, {QStringLiteral("tools"), QVariantMap()}};
    // The same customisation is stored twice, once as the set "Mine" and once as the shortcuts in
    // use. All three preferences must be written before the objects below are made, so that they
    // start with them.
    VFPreference::preferenceForKey(KeyboardShortcutsController::SetsKey)->setObjectValue(QVariantMap {{QStringLiteral("Mine"), mine}});
    VFPreference::preferenceForKey(KeyboardShortcutsController::ActiveSetKey)->setStringValue(QStringLiteral("Mine"));
    VFPreference::preferenceForKey(KeyboardShortcutsController::CustomShortcutsKey)->setObjectValue(mine);

    VTDocumentController documents;
    TavloAppDelegate delegate(documents);
    DocumentWindows windows(documents, delegate.router());
    std::shared_ptr<VTTavloDocument> document;
    TavloWindowController *controller = AppTestSupport::showNewDocument(documents, windows, document, 1);
    ASSERT_TRUE(controller && controller->window());
    // Stays null if no menu item has today's path, which the assertion after the search reports
    // before the pointer is used.
    QAction *item = nullptr;
    forEachMenuItem(*controller->window()->menuBar(), [&](QAction &action, const QStringList &path) {
        if (MenuKeyboardShortcut::identifierForPath(path) == today)
            item = &action;
    });
    ASSERT_TRUE(item) << "Edit > Spelling > Check Spelling While Typing";
    const QKeySequence customised(QStringLiteral("Ctrl+Alt+J"));
    EXPECT_EQ(item->shortcut(), customised);

    // Pending events are run first, so that a save left to the event loop has reached the
    // preference before it is read.
    AppTestSupport::settleEvents();
    const QVariantMap saved = VFPreference::preferenceForKey(KeyboardShortcutsController::CustomShortcutsKey)
                                  ->objectValue()
                                  .toMap()
                                  .value(QStringLiteral("menu"))
                                  .toMap();
    EXPECT_EQ(saved.value(today).toString(), optionCommandJ) << "saved again under today's path";
    // The entry is moved, not copied: the old path must be gone from the saved map.
    EXPECT_FALSE(saved.contains(earlier));

    // The own set, chosen again, gives the item its shortcut too.
    KeyboardShortcutsController &shortcuts = KeyboardShortcutsController::sharedController();
    // Going to the default set first takes Ctrl+Alt+J off the item; otherwise the check after
    // choosing "Mine" would pass without the set having done anything.
    ASSERT_TRUE(shortcuts.activateSet(KeyboardShortcutsController::DefaultSetName));
    EXPECT_NE(item->shortcut(), customised);
    ASSERT_TRUE(shortcuts.activateSet(QStringLiteral("Mine")));
    EXPECT_EQ(item->shortcut(), customised);
    // The controller is shared and outlives this test, so the default set is put back for whatever
    // runs next in the process.
    shortcuts.activateSet(KeyboardShortcutsController::DefaultSetName);
    ASSERT_TRUE(controller->window()->close());
    AppTestSupport::settleEvents();
}

} // namespace
