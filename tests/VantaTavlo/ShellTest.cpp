// The application controller and its command router: validation before menus open, disabled
// commands that never run, the status-bar toggles, shape libraries, measurement units,
// colour caches that follow the preferences, and the load actions of start-up.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTAbstractDocument.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/ConnectedFolderRegistry.h>
#include <VantaTavlo/Shell/ConnectedFoldersWindow.h>
#include <VantaTavlo/Shell/InsertMenu.h>
#include <VantaTavlo/Shell/OpenPanel.h>

#include <TavloShapes/TextStyles/TextTag.h>
#include <VantaTavlo/Shell/LoadActions.h>
#include <VantaTavlo/Preferences/GeneralPreferences.h>
#include <VantaTavlo/Shell/StartupSequence.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Shell/WelcomeWindow.h>

#include <TavloUI/Controls/MenuItemState.h>
#include <TavloUI/WelcomeView/WelcomeView.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMenu>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Model/VTModel.h>
#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// Gives each test its own sandbox, document controller and application delegate. Tests drive the
// delegate through its router, its hooks and its launch methods, and read the result from
// preferences, documents or counters.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in set-up keeps the test body from running, so no test goes on without
        // its sandbox.
        ASSERT_TRUE(sandbox.isValid());
        // Keeps autosaved files inside the sandbox.
        controller.setAutosaveFolder(sandbox.autosaveFolder());
    }

    Sandbox sandbox;
    VTDocumentController controller;
    // Declared after the controller it is built on: members are created in this order and
    // destroyed in reverse, so the controller outlives the delegate.
    TavloAppDelegate delegate {controller};
};

// The same delegate is asked before and after the preferences are written, so its answers have to
// be read from them at each call and not kept from construction.
TEST_F(ShellTest, TheResourceBrowserAnswersComeFromTheUserDefaults)
{
    EXPECT_TRUE(delegate.applicationSupportDirectoryName().isEmpty()) << "none when unset";
    EXPECT_FALSE(delegate.willDisplayStencils());
    VFPreference::preferenceForKey(TavloAppDelegate::ApplicationSupportDirectoryNameKey)->setStringValue(QStringLiteral("Tavlo Beta"));
    // The answer about the stencils comes from the preference for the palette's visibility.
    VFPreference::preferenceForKey(TavloAppDelegate::IsPaletteVisibleKey)->setBoolValue(true);
    EXPECT_EQ(delegate.applicationSupportDirectoryName(), QStringLiteral("Tavlo Beta"));
    EXPECT_TRUE(delegate.willDisplayStencils());
}

// Binds three menu items, to a test command, a built-in one and an unknown one, and lets the
// router validate them as if the menu were opening. Then the test command is triggered to show
// that validation runs once more before the action.
TEST_F(ShellTest, MenusAreValidatedBeforeTheyOpenAndDisabledCommandsNeverRun)
{
    CommandRouter &router = delegate.router();
    CommandContext extra;
    int ran = 0;
    bool enabled = false;
    // The validator copies the local flag, so the test can switch the command on and off. It also
    // builds the title from the argument: 7 gives "Guarded 7".
    extra.addCommand(
        QStringLiteral("test.guarded"), [&](const QVariant &) { ++ran; },
        [&](CommandState &state, const QVariant &argument) {
            state.enabled = enabled;
            state.title = QStringLiteral("Guarded %1").arg(argument.toInt());
            state.state = CommandState::Check::Mixed;
        });
    router.addApplicationContext(&extra);

    QMenu menu;
    QAction *guarded = menu.addAction(QStringLiteral("placeholder"));
    // The item's data is what the command receives as its argument.
    guarded->setData(7);
    router.bindAction(guarded, QStringLiteral("test.guarded"));
    QAction *editor = menu.addAction(QStringLiteral("New Window"));
    router.bindAction(editor, CommandIds::NewEditorWindow);
    QAction *unknown = menu.addAction(QStringLiteral("Nobody answers"));
    router.bindAction(unknown, QStringLiteral("test.unknown"));
    router.attachMenu(&menu);
    // Emits the signal by name, which runs the validation without putting a menu on the screen.
    QMetaObject::invokeMethod(&menu, "aboutToShow");

    EXPECT_EQ(guarded->text(), QStringLiteral("Guarded 7"));
    EXPECT_FALSE(guarded->isEnabled());
    // A mixed state shows the dash in place of a check mark.
    EXPECT_EQ(MenuItemState::shown(*guarded), Qt::PartiallyChecked);
    // Mixed does not count as checked, so the dash is carried by an icon, which must not be empty.
    EXPECT_FALSE(guarded->isChecked());
    EXPECT_FALSE(guarded->icon().isNull());
    EXPECT_EQ(editor->text(), QStringLiteral("New Window on Document"));
    // The built-in command has replaced the item's text, and it is disabled because no document is
    // open.
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_FALSE(unknown->isEnabled());

    // Triggering goes through validation again, whatever state the item shows.
    guarded->setEnabled(true);
    // Qt ignores a trigger on a disabled action, so the item was enabled by hand first. The count
    // staying at 0 is therefore the router's doing.
    guarded->trigger();
    EXPECT_EQ(ran, 0);
    // The menu is not opened again: the next trigger finds the new value through its own
    // validation.
    enabled = true;
    guarded->trigger();
    EXPECT_EQ(ran, 1);
    // False tells the caller that no context knows the command.
    EXPECT_FALSE(router.perform(QStringLiteral("test.unknown")));

    EXPECT_EQ(router.validate(CommandIds::About).title, QStringLiteral("About VantaTavlo"));
    // Saving and adding a canvas need a document, and the controller has none. Making a new
    // document does not.
    EXPECT_FALSE(router.validate(CommandIds::SaveDocument).enabled) << "no document";
    EXPECT_FALSE(router.validate(CommandIds::NewCanvas).enabled);
    EXPECT_TRUE(router.validate(CommandIds::NewDocument).enabled);
    // The context is a local of this test while the router belongs to the fixture and lives
    // longer, so it has to be taken out before it is destroyed.
    router.removeContext(&extra);
}

// Two contexts share one command, and the second has another of its own. The recorded calls show
// who answered.
TEST_F(ShellTest, TheFirstContextThatKnowsACommandAnswersIt)
{
    CommandContext first;
    CommandContext second;
    QStringList calls;
    first.addCommand(QStringLiteral("test.shared"), [&](const QVariant &) { calls << QStringLiteral("first"); });
    second.addCommand(QStringLiteral("test.shared"), [&](const QVariant &) { calls << QStringLiteral("second"); });
    second.addCommand(QStringLiteral("test.second"), [&](const QVariant &) { calls << QStringLiteral("only"); });
    // A router of its own keeps the delegate's contexts out of the search. It is declared after
    // the contexts, so it is destroyed before them.
    CommandRouter router;
    router.addApplicationContext(&first);
    router.addApplicationContext(&second);
    // Both contexts know this command, but the search ends at the one added first. The next
    // command is unknown to the first context, so the search goes on to the second.
    EXPECT_TRUE(router.perform(QStringLiteral("test.shared")));
    EXPECT_TRUE(router.perform(QStringLiteral("test.second")));
    EXPECT_EQ(calls, (QStringList {QStringLiteral("first"), QStringLiteral("only")}));
}

TEST_F(ShellTest, StatusBarTogglesFollowTheirUserDefaults)
{
    delegate.applicationWillFinishLaunching();
    CommandRouter &router = delegate.router();
    const QString key = TavloAppDelegate::StyleTrayStatusBarElementShownKey;
    // The starting value is read and not assumed, and each expectation is relative to it. If it is
    // on, the state goes On, Off, On.
    const bool before = VFPreference::preferenceForKey(key)->boolValue();
    EXPECT_EQ(router.validate(CommandIds::ToggleStyleTray).state,
              before ? CommandState::Check::On : CommandState::Check::Off);
    ASSERT_TRUE(router.perform(CommandIds::ToggleStyleTray));
    EXPECT_EQ(VFPreference::preferenceForKey(key)->boolValue(), !before);
    EXPECT_EQ(router.validate(CommandIds::ToggleStyleTray).state,
              before ? CommandState::Check::Off : CommandState::Check::On);
    // The second toggle is part of the check and also leaves the preference as it was found.
    ASSERT_TRUE(router.perform(CommandIds::ToggleStyleTray));
    EXPECT_EQ(VFPreference::preferenceForKey(key)->boolValue(), before);
}

// Puts files with right and wrong names into an installed folder and a user's folder, then
// compares the list of libraries found. The installed one comes before those of the search paths.
TEST_F(ShellTest, OnlyTopLevelLibrariesWithTheExactExtensionAreLoaded)
{
    const QDir root(sandbox.path(QString()));
    ASSERT_TRUE(root.mkpath(QStringLiteral("installed/Shapes")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("mine/nested")));
    // Two of the five qualify. The others fail by their extension, by its capital letters, and by
    // lying one folder too deep.
    for (const char *name : {"installed/Shapes/Basic.tavloshapes", "mine/Flow.tavloshapes", "mine/notes.txt",
                             "mine/LOUD.TAVLOSHAPES", "mine/nested/Deep.tavloshapes"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is no valid library. Names alone decide the list of paths, and the loading
        // at the end finds two files yet counts 0 loaded.
        file.write("not really a library");
    }
    // The second folder was never created: a missing search path adds nothing and does not disturb
    // the others.
    VFPreference::preferenceForKey(TavloAppDelegate::ShapeSearchPathsKey)
        ->setObjectValue(QStringList {root.filePath(QStringLiteral("mine")), root.filePath(QStringLiteral("gone"))});
    const QStringList paths = TavloAppDelegate::shapeLibraryPaths();
    EXPECT_EQ(paths, (QStringList {root.filePath(QStringLiteral("installed/Shapes/Basic.tavloshapes")),
                                   root.filePath(QStringLiteral("mine/Flow.tavloshapes"))}));
    // Broken libraries are skipped without stopping the launch.
    EXPECT_EQ(delegate.loadAllShapes(), 0);
}

// A stored value is given back only if it is one of the two known words.
TEST_F(ShellTest, MeasurementUnitsAcceptOnlyTheTwoSpellings)
{
    VFPreference *units = VFPreference::preferenceForKey(TavloAppDelegate::MeasurementUnitsKey);
    struct Row
    {
        const char *stored;
        const char *expected;
    };
    // The unknown word gives an empty string and does not fall back to the locale.
    for (const Row &row : {Row {"Centimeters", "Centimeters"}, Row {"Inches", "Inches"}, Row {"Furlongs", ""}}) {
        SCOPED_TRACE(row.stored);
        units->setStringValue(QString::fromLatin1(row.stored));
        EXPECT_EQ(TavloAppDelegate::userMeasurementUnits(), QString::fromLatin1(row.expected));
    }
    // With nothing stored the answer comes from elsewhere and is not empty, so an unset preference
    // is treated differently from a wrong one.
    units->restoreDefaultValue();
    EXPECT_FALSE(TavloAppDelegate::userMeasurementUnits().isEmpty()) << "the locale decides";
}

// Changes the preference twice after launch. The second change is what shows that a colour already
// read is not kept.
TEST_F(ShellTest, GuideColoursFollowThePreferenceWithoutARestart)
{
    // Both launch steps run in the order of a real start before the colour is changed.
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    VFPreference *preference = VFPreference::preferenceForKey(QStringLiteral("GuidesColor"));
    VFColorValue red;
    red.red = 1;
    red.alpha = 1;
    preference->setColorValue(red);
    EXPECT_DOUBLE_EQ(delegate.guidesColor().red, 1);
    VFColorValue blue;
    blue.blue = 1;
    blue.alpha = 1;
    preference->setColorValue(blue);
    // Red is back at 0, so the new colour replaced the old one whole.
    EXPECT_DOUBLE_EQ(delegate.guidesColor().red, 0);
    EXPECT_DOUBLE_EQ(delegate.guidesColor().blue, 1);
    delegate.applicationWillTerminate();
}

// Counts how often the Open panel is asked for, first with untitled requests and then with a start
// with and without files.
TEST_F(ShellTest, AnUntitledRequestShowsTheOpenPanelOnlyWhenNoneIsUp)
{
    int panels = 0;
    // The hook only counts, so no real panel appears during the test.
    delegate.hooks().showOpenPanel = [&] { ++panels; };
    EXPECT_TRUE(delegate.applicationOpenUntitledFile());
    // The counting hook opens nothing, so the panel that is up is simulated by setting the flag by
    // hand.
    delegate.setOpenPanelInProgress(true);
    // The request still counts as handled although no panel is shown: the result is true, and the
    // count stays at 1.
    EXPECT_TRUE(delegate.applicationOpenUntitledFile());
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(controller.documents().empty()) << "never an untitled document";

    // A start with nothing to open asks the same way; one with files opens them instead.
    delegate.setOpenPanelInProgress(false);
    delegate.openArgumentsOrReopen({});
    EXPECT_EQ(panels, 2);
    const QString path = sandbox.path(QStringLiteral("given.tavlo"));
    ASSERT_TRUE(writeDocument(path, 1));
    // With a file given, the document is opened and the number of panels stays at 2.
    delegate.openArgumentsOrReopen({path});
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(controller.documents().size(), 1u);
}

// Changes the application's palette and waits for the notification that the delegate posts in
// response.
TEST_F(ShellTest, ADesktopPaletteChangeIsPostedAsAnAppearanceChange)
{
    int posted = 0;
    // The token is held in a local until the end of the test, for as long as the counter is
    // needed.
    NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        TavloAppDelegate::AppearanceDidChangeNotification, nullptr, [&](const Notification &) { ++posted; });
    delegate.observeActivation();
    QPalette palette = QGuiApplication::palette();
    // Chooses a colour that differs from the present one, since setting an equal palette would be
    // no change: red, or blue if the window colour is red already.
    palette.setColor(QPalette::Window, palette.color(QPalette::Window) == Qt::red ? Qt::blue : Qt::red);
    QGuiApplication::setPalette(palette);
    // Lets the events caused by the change reach their receivers before the counter is read.
    QCoreApplication::processEvents();
    // One change may be reported more than once, so only a minimum is asked for.
    EXPECT_GE(posted, 1);
}

// Uses a registry of its own, so the application's load actions are not run here.
TEST(LoadActionsTest, EveryActionRunsOnceInOrder)
{
    LoadActionRegistry registry;
    QStringList order;
    // This action registers another one while the registry is running, so the list grows during
    // the walk. The new action still runs in the same pass, after "b", which makes three runs.
    VT_ADD_LOAD_ACTION(registry, 1, [&] {
        order << QStringLiteral("a");
        VT_ADD_LOAD_ACTION(registry, 0, [&] { order << QStringLiteral("c"); });
    });
    VT_ADD_LOAD_ACTION(registry, 1, [&] { order << QStringLiteral("b"); });
    EXPECT_EQ(registry.runAll(), 3);
    // A second pass finds nothing left to do, so repeated calls are harmless.
    EXPECT_EQ(registry.runAll(), 0);
    EXPECT_EQ(order, (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Each entry keeps the source file it was registered in, which the macro fills in.
    EXPECT_TRUE(registry.actions()[0].file.endsWith(QLatin1String("ShellTest.cpp")));
}

} // namespace

namespace {

// The argument of the command is the format number of a menu item. Without a document even a
// current format is disabled.
TEST_F(ShellTest, TheFormatMenuShowsOlderFormatsOnlyWhileTheDocumentUsesOne)
{
    CommandRouter &router = delegate.router();
    EXPECT_FALSE(router.validate(CommandIds::ChangeDocumentFormat, 3).enabled) << "no document";
    const QString path = sandbox.path(QStringLiteral("formats.tavlo"));
    ASSERT_TRUE(writeDocument(path, 1));
    auto document = controller.openDocument(path, false, nullptr);
    ASSERT_TRUE(document);

    // One situation: the document's format, the number of the menu item, and how that item should
    // look.
    struct Row
    {
        const char *name;
        int documentFormat;
        int tag;
        bool visible;
        bool enabled;
        bool checked;
    };
    // Formats 3 and 4 are offered in the rows with a format 3 document, while 0 is hidden. Format
    // 1 appears, checked, when the document uses it, but 2 stays hidden even then.
    const std::vector<Row> rows {
        {"current-format-3-item-3", 3, 3, true, true, true},
        {"current-format-3-item-4", 3, 4, true, true, false},
        {"current-format-3-item-0", 3, 0, false, false, false},
        {"current-format-1-item-1", 1, 1, true, true, true},
        {"current-format-1-item-2", 1, 2, false, false, false},
        {"current-format-1-item-3", 1, 3, true, true, false},
    };
    // Untitled, so that the changes of format put no copies of the file in the trash.
    document->setFileURL({});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The format is set anew for each row, so no row depends on the one before it.
        controller.changeDocumentFormat(*document, row.documentFormat);
        const CommandState state = router.validate(CommandIds::ChangeDocumentFormat, row.tag);
        EXPECT_EQ(state.visible, row.visible);
        EXPECT_EQ(state.enabled, row.enabled);
        EXPECT_EQ(state.state == CommandState::Check::On, row.checked);
    }
    EXPECT_FALSE(router.validate(CommandIds::ChangeDocumentFormat, 5).enabled);
    // The command changes the open document, whose format is read back on the next line.
    ASSERT_TRUE(router.perform(CommandIds::ChangeDocumentFormat, 4));
    EXPECT_EQ(document->documentFormat(), 4);
    EXPECT_FALSE(document->isDocumentEdited()) << "the format is no undoable change";
}

} // namespace

namespace {

// Counts how often its file is checked and reports no outside change, so activation can be watched
// without touching a file on disk.
class WatchingDocument : public VTTavloDocument
{
public:
    int checks = 0;
    bool checkForExternalFileUpdates() override
    {
        ++checks;
        return false;
    }
};

// Sends the delegate one activation and one deactivation, with the document known to the
// controller and the tooltip switch recorded by a hook.
TEST_F(ShellTest, ActivationSwitchesToolTipsAndChecksEveryDocumentsFile)
{
    auto document = std::make_shared<WatchingDocument>();
    controller.addDocument(document);
    QList<bool> toolTips;
    delegate.hooks().setToolTipsEnabled = [&](bool enabled) { toolTips << enabled; };
    delegate.applicationWillBecomeActive();
    delegate.applicationWillResignActive();
    // Tooltips go on with activation and off with deactivation. The file was checked once over
    // both calls, so only one of them looks at the documents.
    EXPECT_EQ(toolTips, (QList<bool> {true, false}));
    EXPECT_EQ(document->checks, 1);
}

} // namespace

// Clicks the button on the preferences page, then looks at the shared window that the click should
// have opened.
TEST_F(ShellTest, TheGeneralPanesTemplateFoldersButtonOpensTheConnectedFoldersForTemplates)
{
    // Widgets need an application object, so it has to exist before the page is made.
    ensureApplication();
    GeneralPreferences page;
    ASSERT_TRUE(page.connectedFoldersButton()->isEnabled());
    page.connectedFoldersButton()->click();
    ConnectedFoldersWindow *window = ConnectedFoldersWindow::sharedWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The button also sets what newly added folders are for, so they are proposed as template
    // folders.
    EXPECT_EQ(window->proposedUseForNewFolders(), ConnectedFolderUse::Templates);
    // The window is shared and not owned by this test, so it is closed and not left on the screen
    // for later ones.
    window->close();
}

// Fills menus from small lists of tags first, then checks the list that launch installs from the
// model.
TEST_F(ShellTest, TheInsertMenuListsTextTagsInOrderWithSeparatorsBetweenDistantOrders)
{
    // An entry holds the name, the order and the tag. The items are the titles expected in the
    // menu.
    struct Row
    {
        const char *name;
        QList<TextTagEntry> tags;
        QStringList items; // "-" for a separator
    };
    // Hidden has order 0 and is left out. Date, at 10, and Time, at 20, stand together; Page, at
    // 250, is 230 further on and gets a separator; Pages is only 10 away and gets none. A first
    // tag at 150 gets one too, so the distance is counted from 0.
    const Row rows[] = {
        {"groups", {{"Date", 10, 1}, {"Hidden", 0, 2}, {"Time", 20, 3}, {"Page", 250, 4}, {"Pages", 260, 5}},
         {"Date", "Time", "-", "Page", "Pages"}},
        {"far first tag", {{"Title", 150, 1}}, {"-", "Title"}},
        {"none", {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh menu for each row, so items of the row before cannot mix in.
        QMenu menu;
        InsertMenu::fill(&menu, row.tags, delegate.router());
        QStringList items;
        for (QAction *action : menu.actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_EQ(items, row.items);
    }
    QMenu menu;
    InsertMenu::fill(&menu, {{"Date", 10, QStringLiteral("date-tag")}}, delegate.router());
    // The tag travels as the action's data, the place from which a bound command takes its
    // argument.
    EXPECT_EQ(menu.actions().front()->data(), QVariant(QStringLiteral("date-tag")));

    // Launch installs the model's tags, in the model's order, each carrying its tag string.
    TavloAppDelegate::setupInsertMenu();
    const QList<TextTagEntry> launched = InsertMenu::textTags();
    // The sizes have to agree before the loop uses one index for both lists.
    ASSERT_EQ(launched.size(), qsizetype(TextTag::allTextTags().size()));
    // With an empty list the loop would pass without having compared anything.
    ASSERT_FALSE(launched.isEmpty());
    for (qsizetype index = 0; index < launched.size(); ++index) {
        EXPECT_EQ(launched[index].name, TextTag::allTextTags()[size_t(index)]->name());
        // Goes the whole way round: the string carried by the entry has to lead back to the same
        // tag of the model.
        EXPECT_EQ(TextTag::tagWithString(launched[index].tag.toString()), TextTag::allTextTags()[size_t(index)]);
    }
}

// Checks the credit with its default address and then with one set in the preferences.
TEST_F(ShellTest, TheAboutPanelThanksTheKeyRecorderWithALink)
{
    const QString text = TavloAppDelegate::aboutPanelText();
    EXPECT_TRUE(text.contains(QStringLiteral("Thanks to <a href=\"https://github.com/Kentzo/ShortcutRecorder\">ShortcutRecorder</a>.")))
        << text.toStdString();
    // This address holds characters that have a meaning in HTML. They must come out as entities,
    // or they would be read as part of the markup around the link.
    VFPreference::preferenceForKey(TavloAppDelegate::KeyRecorderCreditURLKey)->setObjectValue(QStringLiteral("https://x.test/?a=1&b=<2>"));
    EXPECT_TRUE(TavloAppDelegate::aboutPanelText().contains(QStringLiteral("href=\"https://x.test/?a=1&amp;b=&lt;2&gt;\"")));
}

// Opens the tutorial and then the shortcuts document, using the resources of the build tree. The
// shortcuts are opened from a copy in the user's folder, which is deleted once to see it made
// again.
TEST_F(ShellTest, TheHelpDocumentsOpenAndTheShortcutsCopyIsReadOnlyAndRemade)
{
    ensureApplication();
    ResourceFolders::setInstalledRootsForTesting({QStringLiteral(VT_BINARY_DIR "/share/vantatavlo")});
    {
        // Not while a window is full screen, as during a presentation.
        QWidget presentation;
        presentation.showFullScreen();
        // Without this the next check could fail for another reason, if the platform had not
        // honoured the request for full screen.
        ASSERT_TRUE(presentation.isFullScreen());
        delegate.openTutorialDocument();
        EXPECT_TRUE(controller.documents().empty());
    }
    // The full-screen widget was destroyed with its block, so the same call now opens the
    // document.
    delegate.openTutorialDocument();
    ASSERT_EQ(controller.documents().size(), 1u) << "the tutorial is installed in the build tree";
    EXPECT_EQ(controller.documents().front()->displayName(), QStringLiteral("Tutorial"));
    EXPECT_GE(controller.documents().front()->portfolio()->models().size(), 2u);

    const QString copy = QDir(ResourceFolders::userRoot()).filePath(QStringLiteral("Keyboard Shortcuts.tavlo"));
    auto shortcuts = delegate.openResourceDocumentWithName(QStringLiteral("Keyboard Shortcuts"));
    ASSERT_TRUE(shortcuts);
    EXPECT_TRUE(shortcuts->readOnly());
    EXPECT_TRUE(QFileInfo::exists(copy));
    // Closed first, so the next call cannot simply hand back the open document and has to go to
    // the file again.
    controller.closeAllDocuments();
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_TRUE(delegate.openResourceDocumentWithName(QStringLiteral("Keyboard Shortcuts"))) << "copied again";
    EXPECT_TRUE(QFileInfo::exists(copy));
    // The override of the resource folders is shared state, so it is cleared to keep it out of
    // later tests.
    ResourceFolders::setInstalledRootsForTesting({});
}

// At the first launch the welcome pages stand alone: the Open panel and the message of the day
// come only once the user has gone through them. Later launches show both at once.
TEST_F(ShellTest, TheFirstLaunchShowsTheWelcomePagesBeforeTheOpenPanelAndTheMessageOfTheDay)
{
    // Runs three launches one after another with the same delegate, counting panels and messages:
    // the pages finished, the pages already seen, and the pages closed early.
    const QString root = sandbox.path(QStringLiteral("installed"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Documents")));
    ResourceFolders::setInstalledRootsForTesting({root});
    QFile message(root + QStringLiteral("/Documents/MessageOfTheDay.html"));
    ASSERT_TRUE(message.open(QIODevice::WriteOnly));
    message.write("<p>Hello</p>");
    // Closed at once so that the text is on disk before the launch reads it.
    message.close();
    int panels = 0;
    int messages = 0;
    delegate.hooks().showOpenPanel = [&] { ++panels; };
    delegate.hooks().showMessageOfTheDay = [&](const QString &) { ++messages; };
    // Looks among the visible top-level windows by object name and gives null if there is none.
    // The cast gives both returns the same type, which a lambda without a stated return type
    // needs.
    auto welcomeWindow = [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("welcomeWindow") && window->isVisible())
                return window;
        return static_cast<QWidget *>(nullptr);
    };
    // Makes the next launch count as the first one.
    VFPreference::preferenceForKey(WelcomeWindow::WelcomePagesSeenKey)->setBoolValue(false);

    // The arguments hold only the program's name, so there is no document to open.
    StartupSequence::handleLaunch(delegate, LaunchOptions::parse({QStringLiteral("vantatavlo")}), true);
    settleEvents();
    QWidget *window = welcomeWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(panels, 0) << "nothing covers the welcome pages";
    EXPECT_EQ(messages, 0);
    auto *view = window->findChild<WelcomeView *>();
    ASSERT_TRUE(view);
    // Three presses of the same button lead through the pages and finish them.
    for (int press = 0; press < 3; ++press)
        QTest::mouseClick(view->actionButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(welcomeWindow());
    // The preference is set by finishing the pages. Closing them early, further down, leaves it
    // unset.
    EXPECT_TRUE(VFPreference::preferenceForKey(WelcomeWindow::WelcomePagesSeenKey)->boolValue());
    EXPECT_EQ(panels, 1) << "the launch goes on after Set Up";
    EXPECT_EQ(messages, 1);

    // The next launch: no pages, the panel at once. A new message shows as well.
    message.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The text must differ from the first one, which has been seen, or the message would not be
    // shown again.
    message.write("<p>News</p>");
    message.close();
    StartupSequence::handleLaunch(delegate, LaunchOptions::parse({QStringLiteral("vantatavlo")}), true);
    // Read before any events are processed: the panel was asked for within the launch call itself.
    EXPECT_EQ(panels, 2);
    settleEvents();
    EXPECT_FALSE(welcomeWindow());
    EXPECT_EQ(messages, 2);

    // Pages closed early: the launch goes on, and the pages come again next time.
    VFPreference::preferenceForKey(WelcomeWindow::WelcomePagesSeenKey)->setBoolValue(false);
    StartupSequence::handleLaunch(delegate, LaunchOptions::parse({QStringLiteral("vantatavlo")}), true);
    settleEvents();
    window = welcomeWindow();
    ASSERT_TRUE(window);
    // Still 2 from the launch before, because the pages are up again and hold this launch back.
    EXPECT_EQ(panels, 2);
    window->close();
    settleEvents();
    // Closing the window releases the waiting launch just as finishing does, which brings the
    // third panel.
    EXPECT_EQ(panels, 3);
    EXPECT_FALSE(VFPreference::preferenceForKey(WelcomeWindow::WelcomePagesSeenKey)->boolValue());
    ResourceFolders::setInstalledRootsForTesting({});
}

// Calls the check again and again while the installed file appears and changes. The hook records
// each text that was shown.
TEST_F(ShellTest, TheMessageOfTheDayIsShownOnceUntilItChanges)
{
    const QString root = sandbox.path(QStringLiteral("installed"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Documents")));
    ResourceFolders::setInstalledRootsForTesting({root});
    QStringList shown;
    delegate.hooks().showMessageOfTheDay = [&](const QString &message) { shown << message; };
    // The result says whether a message was shown, so a missing file gives false.
    EXPECT_FALSE(delegate.checkMessageOfTheDay()) << "no message installed";

    // Replaces the whole text of the message. The file is closed when the lambda ends, so the next
    // check reads the complete text.
    auto install = [&](const QByteArray &text) {
        QFile file(root + QStringLiteral("/Documents/MessageOfTheDay.html"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    install("<p>Hello</p>");
    EXPECT_TRUE(delegate.checkMessageOfTheDay());
    EXPECT_FALSE(delegate.checkMessageOfTheDay()) << "seen already";
    install("<p>News</p>");
    // The new text makes the message unseen again.
    EXPECT_TRUE(delegate.checkMessageOfTheDay());
    delegate.showMessageOfTheDay(); // asked for, it always shows
    // The last text appears twice: once from the check and once from the direct request, which
    // ignores that it was seen.
    EXPECT_EQ(shown, (QStringList {"<p>Hello</p>", "<p>News</p>", "<p>News</p>"}));
    ResourceFolders::setInstalledRootsForTesting({});
}

namespace {

/// The panel's view of the folder shown (its list or its details), once it lists `name`; its
/// row of `name`.
QModelIndex rowNamed(OpenPanel &panel, const QString &name, QAbstractItemView **list)
{
    *list = nullptr;
    // The file dialog has both a list and a details view, and only the visible one shows the
    // folder to the user.
    for (const char *view : {"listView", "treeView"})
        if (auto *candidate = panel.findChild<QAbstractItemView *>(QString::fromLatin1(view)); candidate && candidate->isVisible())
            *list = candidate;
    // No view is visible: the caller gets an invalid index and a null list, and has to test the
    // index before using the list.
    if (!*list)
        return {};
    QModelIndex found;
    // The model fills in the folder's entries a little later, so the rows are searched again until
    // the name turns up or the wait ends.
    AppTestSupport::waitUntil([&] {
        QAbstractItemModel *model = (*list)->model();
        // Only the rows under the view's root are searched, which are the entries of the folder
        // shown. The model itself also holds other folders.
        for (int row = 0; model && row < model->rowCount((*list)->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, (*list)->rootIndex());
            if (index.data().toString() == name)
                found = index;
        }
        return found.isValid();
    });
    // Still invalid if the name never appeared. The index is meant for use at once, as it does not
    // follow later changes of the model.
    return found;
}

} // namespace

// Opens the panel three times: Return on a package opens it, the Open button on a plain folder
// chooses it, and Return on a plain folder goes into it.
TEST_F(ShellTest, FileOpenOpensPackageDocumentsLikeFilesAndChoosesFoldersToImport)
{
    // A document saved as a folder, and a plain folder of pictures beside it.
    const QString package = sandbox.path(QStringLiteral("Plan.tavlo"));
    {
        VTTavloDocument document;
        VFWithoutUndo(document.undoManager(), [&] { document.portfolio()->addModel()->setSheetTitle(u"Packed"_qs); });
        // Makes the document save as a folder, which is what the panel then has to treat as one
        // file.
        document.setPreferredFileType(PreferredFileType::Package);
        Error error;
        ASSERT_TRUE(document.writeSafelyToURL(package, DocumentTypes::TavloPackage, SaveOperation::Save, &error))
            << error.toString().toStdString();
    }
    ASSERT_TRUE(QFileInfo(package).isDir());
    const QString pictures = sandbox.path(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    // Both are directories on disk, so the panel needs more than that to tell a document from a
    // folder.
    EXPECT_TRUE(OpenPanel::isPackage(package));
    EXPECT_FALSE(OpenPanel::isPackage(pictures));

    // File > Open shows the application's panel, as the running application wires it.
    delegate.hooks().showOpenPanel = [this] { OpenPanel::begin(delegate); };
    // Runs the menu command through the router and returns the visible panel, or null if the
    // command did not run or no panel appeared.
    auto openPanel = [this]() -> OpenPanel * {
        if (!delegate.router().perform(CommandIds::OpenDocument))
            return nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *panel = qobject_cast<OpenPanel *>(widget); panel && panel->isVisible())
                return panel;
        return nullptr;
    };
    // This pointer turns null when the panel is destroyed, which is how the test sees later that
    // it has closed.
    QPointer<OpenPanel> panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(delegate.openPanelInProgress());
    panel->setDirectory(sandbox.path(QString()));
    QAbstractItemView *list = nullptr;
    QModelIndex row = rowNamed(*panel, QStringLiteral("Plan.tavlo"), &list);
    ASSERT_TRUE(row.isValid());
    // Choosing the package (Return on its row, as a double click) opens it rather than going into it.
    list->setFocus();
    list->setCurrentIndex(row);
    QTest::keyClick(list, Qt::Key_Return);
    // Waits up to 5000 ms for the controller to know the document under the package's own path.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return controller.documentForURL(package) != nullptr; }, 5000));
    EXPECT_EQ(AppTestSupport::canvasTitles(*controller.documentForURL(package)), QStringList {u"Packed"_qs});
    AppTestSupport::settleEvents();
    EXPECT_TRUE(panel.isNull()) << "the panel closed";
    // The flag has to fall with the panel, or later untitled requests would show none.
    EXPECT_FALSE(delegate.openPanelInProgress());

    // A plain folder is chosen with Open (to import it); Return or a double click goes into it.
    panel = openPanel();
    ASSERT_TRUE(panel);
    QStringList chosen;
    // Keeps the paths that the panel reports when a choice is accepted.
    QObject::connect(panel, &QFileDialog::filesSelected, [&](const QStringList &files) { chosen = files; });
    panel->setDirectory(sandbox.path(QString()));
    row = rowNamed(*panel, QStringLiteral("Pictures"), &list);
    ASSERT_TRUE(row.isValid());
    // A single click selects the row without entering the folder. The position is in the
    // coordinates of the viewport, so the click goes there and not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    auto *buttons = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(buttons && buttons->button(QDialogButtonBox::Open));
    buttons->button(QDialogButtonBox::Open)->click();
    EXPECT_EQ(chosen, QStringList {QFileInfo(pictures).absoluteFilePath()});
    AppTestSupport::settleEvents();
    EXPECT_TRUE(panel.isNull());

    panel = openPanel();
    ASSERT_TRUE(panel);
    chosen.clear();
    // This is a new panel, and the earlier connection belonged to the old one, so the signal has
    // to be connected again.
    QObject::connect(panel, &QFileDialog::filesSelected, [&](const QStringList &files) { chosen = files; });
    panel->setDirectory(sandbox.path(QString()));
    row = rowNamed(*panel, QStringLiteral("Pictures"), &list);
    ASSERT_TRUE(row.isValid());
    list->setFocus();
    list->setCurrentIndex(row);
    QTest::keyClick(list, Qt::Key_Return);
    AppTestSupport::settleEvents();
    // The list was cleared before, so its being empty shows that Return chose nothing.
    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_FALSE(panel.isNull());
    // Compared as file information and not as text, so a different spelling of the same path does
    // not matter.
    EXPECT_EQ(QFileInfo(panel->directory().absolutePath()), QFileInfo(pictures));
    // Going into a folder leaves the panel open, so it is dismissed here, before the delegate it
    // works for is destroyed.
    panel->reject();
}
