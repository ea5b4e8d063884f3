// Keyboard shortcuts: archive strings, conflicts within a context, tool and menu shortcuts,
// and shortcut sets kept in the preferences and in set files.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Shortcuts/CommandShortcuts.h>
#include <VantaTavlo/Shortcuts/KeyboardShortcut.h>
#include <VantaTavlo/Shortcuts/KeyboardShortcutContext.h>
#include <VantaTavlo/Shortcuts/KeyboardShortcutsController.h>
#include <VantaTavlo/Shortcuts/KeyboardShortcutsWindow.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Preferences/VTModePreferences.h>
#include <VantaTavlo/Tools/VTTool.h>
#include <VantaTavlo/Tools/VTToolManager.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/Plist.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QKeySequenceEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <Vanta/UndoManager.h>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>

#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <memory>

using AppTestSupport::Sandbox;

namespace {

// Modifier glyphs as shortcuts store them. The expectations on stored text are built from these,
// while what the editor shows is compared with Qt's spelling, such as "Ctrl+K". The fourth
// modifier glyph, U+2303 for Control, is written out where a test needs it.
const QString Command = QStringLiteral("\u2318");
const QString Shift = QStringLiteral("\u21E7");
const QString Option = QStringLiteral("\u2325");

// Each row is read by setArchiveString() and then checked three ways: the key, the modifier flags
// and the string written back. Reading takes glyphs or ASCII signs, but writing gives one form, so
// a row's last column can differ from its first.
TEST(KeyboardShortcutTest, ArchiveStringsReadGlyphsOrTheirAsciiFormsAndWriteInOneOrder)
{
    struct Row
    {
        QString archive;
        QString characters; // empty: no key
        quint32 flags;
        QString written;
    };
    // A modifier glyph with nothing after it is itself the key: Command alone gives that glyph as
    // the key and no flags, and Command followed by Option gives the key Option with the Command
    // flag. In the ASCII form "@" is Command, "$" Shift, "^" Control and "~" Option. "@$K" and the
    // glyphs Command, Shift, K are both written as Shift, Command, K, so the input order does not
    // survive.
    const Row rows[] = {
        {QString(), QString(), 0, QString()},
        {QStringLiteral("K"), QStringLiteral("K"), 0, QStringLiteral("K")},
        {Command, Command, 0, Command},
        {Command + Option, Option, KeyboardShortcut::CommandFlag, Command + Option},
        {Command + Shift + QStringLiteral("K"), QStringLiteral("K"), KeyboardShortcut::CommandFlag | KeyboardShortcut::ShiftFlag,
         Shift + Command + QStringLiteral("K")},
        {QStringLiteral("@$K"), QStringLiteral("K"), KeyboardShortcut::CommandFlag | KeyboardShortcut::ShiftFlag,
         Shift + Command + QStringLiteral("K")},
        {QStringLiteral("^~F1"), QStringLiteral("F1"), KeyboardShortcut::ControlFlag | KeyboardShortcut::OptionFlag,
         QStringLiteral("\u2303\u2325F1")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.archive.toStdString());
        KeyboardShortcut shortcut;
        shortcut.setArchiveString(row.archive);
        // characters() is optional. An absent key and an empty one both come out as an empty
        // string here, which is how the table marks a row without a key.
        EXPECT_EQ(shortcut.characters().value_or(QString()), row.characters);
        EXPECT_EQ(shortcut.keyFlags(), row.flags);
        EXPECT_EQ(shortcut.archiveString(), row.written);
    }
}

// Checks both directions between stored settings and Qt key sequences. Command+C becomes Ctrl+C,
// and Ctrl+Shift+F5 comes back as the Shift and Command glyphs before F5. A change to one
// direction has to be matched in the other, or recorded keys would not be the keys that trigger
// the item.
TEST(KeyboardShortcutTest, KeySequencesMapCommandToCtrl)
{
    const ShortcutSettings copy = KeyboardShortcut::settingsForArchiveString(Command + QStringLiteral("C"));
    EXPECT_EQ(KeyboardShortcut::keySequenceForSettings(copy), QKeySequence(QStringLiteral("Ctrl+C")));
    const ShortcutSettings back = KeyboardShortcut::settingsForKeySequence(QKeySequence(QStringLiteral("Ctrl+Shift+F5")));
    EXPECT_EQ(KeyboardShortcut::archiveStringForSettings(back), Shift + Command + QStringLiteral("F5"));
    EXPECT_TRUE(KeyboardShortcut::isSpecialKey(QStringLiteral("F5")));
}

// A shortcut holds three settings: factory, saved and current. Here factory is Command+K, and
// Command+J is first current and then saved. Clearing the current one is undone by revert(), which
// copies the saved one back, and the reset makes the saved one equal to the factory one again.
TEST(KeyboardShortcutTest, FactorySavedAndCurrentSettings)
{
    KeyboardShortcut shortcut;
    // What the callback sets counts as the factory settings, so the shortcut has no custom
    // settings afterwards although setArchiveString() was called.
    shortcut.loadFactorySettings([&] { shortcut.setArchiveString(Command + QStringLiteral("K")); });
    EXPECT_FALSE(shortcut.hasCustomSettings());
    shortcut.setArchiveString(Command + QStringLiteral("J"));
    EXPECT_FALSE(shortcut.hasCustomSettings()) << "only saving makes a customisation";
    shortcut.save();
    EXPECT_TRUE(shortcut.hasCustomSettings());
    // This clears the current settings without saving, so that revert() has something to discard.
    shortcut.setArchiveString(QString());
    shortcut.revert();
    EXPECT_EQ(shortcut.archiveString(), Command + QStringLiteral("J"));
    shortcut.resetToFactorySettings();
    // The reset reaches the saved settings too. No save() follows it, yet the saved string is
    // Command+K again.
    EXPECT_EQ(shortcut.savedShortcutString(), Command + QStringLiteral("K"));
    EXPECT_FALSE(shortcut.hasCustomSettings());
}

// Three shortcuts start on Command+K in one context. Moving Paste leaves Copy and Cut in conflict,
// and taking the key from Cut leaves Copy alone on it. The archive is then checked against the
// state reached this way, and an empty archive undoes it.
TEST(KeyboardShortcutContextTest, SavedStringsSharedByTwoOrMoreConflictUntilOneMoves)
{
    // Declared before the shortcuts so that it is destroyed after them, because each shortcut is
    // given a pointer to it.
    KeyboardShortcutContext context;
    std::vector<std::unique_ptr<KeyboardShortcut>> shortcuts;
    for (const char *name : {"Copy", "Cut", "Paste"}) {
        auto shortcut = std::make_unique<KeyboardShortcut>();
        shortcut->setName(QString::fromLatin1(name));
        shortcut->setShortcutContext(&context);
        KeyboardShortcut *raw = shortcut.get();
        raw->loadFactorySettings([raw] { raw->setArchiveString(Command + QStringLiteral("K")); });
        shortcuts.push_back(std::move(shortcut));
    }
    EXPECT_TRUE(context.contextHasConflict());
    EXPECT_TRUE(shortcuts[0]->hasConflictsInContext());
    // The warning has one line per shortcut on the key: a bullet, a no-break space and the name.
    // The list includes the shortcut that is asked, here Copy itself.
    EXPECT_TRUE(shortcuts[0]->localizedWarning().contains(QStringLiteral("\u2022\u00A0Copy\n")));
    EXPECT_TRUE(shortcuts[0]->localizedWarning().contains(QStringLiteral("\u2022\u00A0Paste\n")));
    EXPECT_TRUE(shortcuts[0]->shortcutString().startsWith(QStringLiteral("⚠️")));

    // From here until save(), Paste has Command+V as its current keys and Command+K as its saved
    // ones. The conflict therefore still stands on the next line and ends with the save.
    shortcuts[2]->setArchiveString(Command + QStringLiteral("V"));
    EXPECT_TRUE(shortcuts[2]->hasConflictsInContext()) << "conflicts are judged on saved settings";
    shortcuts[2]->save();
    EXPECT_FALSE(shortcuts[2]->hasConflictsInContext());
    EXPECT_TRUE(shortcuts[0]->hasConflictsInContext()) << "the other two still share a key";
    // An empty saved string means no key and conflicts with nothing. With Paste on Command+V and
    // Cut empty, Copy is the sole holder of Command+K.
    shortcuts[1]->setArchiveString(QString());
    shortcuts[1]->save();
    EXPECT_FALSE(shortcuts[0]->hasConflictsInContext());
    EXPECT_FALSE(context.contextHasConflict());

    // Only customised shortcuts are archived; a removed key is written as "".
    const PlistDictionary archive = context.archiveDictionary();
    // Copy is absent because its saved keys still equal its factory keys.
    EXPECT_EQ(archive.keys(), (QStringList{QStringLiteral("Cut"), QStringLiteral("Paste")}));
    // The fallback "missing" tells the two cases apart: an entry holding an empty string returns
    // that empty string, while an absent entry would return "missing".
    EXPECT_EQ(archive.stringValue(QStringLiteral("Cut"), QStringLiteral("missing")), QString());
    // A shortcut not named in the archive goes back to its factory settings. With an empty archive
    // all three are on Command+K again, which is why the conflict returns.
    context.setArchiveDictionary({});
    EXPECT_EQ(context.archiveDictionary().keys(), QStringList());
    EXPECT_TRUE(context.contextHasConflict());
}

// Loading an archive skips what it cannot use, entry by entry, and goes on. The first half covers
// the present layout, from identifier to string. The second covers the old one, a list of entries
// that each hold an "id" and a nested "shortcut".
TEST(KeyboardShortcutContextTest, DamagedArchivesAreSkipped)
{
    KeyboardShortcutContext context;
    KeyboardShortcut shortcut;
    shortcut.setName(QStringLiteral("Copy"));
    shortcut.setShortcutContext(&context);
    shortcut.loadFactorySettings([&] { shortcut.setArchiveString(Command + QStringLiteral("C")); });
    PlistDictionary archive;
    // Two kinds of damage: a number where a string belongs, and a name that no shortcut in the
    // context has. Copy has to keep its factory keys Command+C.
    archive.insert(QStringLiteral("Copy"), 12);
    archive.insert(QStringLiteral("Gone"), Command + QStringLiteral("G"));
    context.setArchiveDictionary(archive);
    EXPECT_EQ(shortcut.archiveString(), Command + QStringLiteral("C"));

    PlistDictionary old;
    // The old layout keeps the key and the modifier flags apart, with the flags as a number. "D"
    // with the Command flag must become the same setting as the string Command+D.
    old.insert(QStringLiteral("characters"), QStringLiteral("D"));
    old.insert(QStringLiteral("keyFlags"), qint64(KeyboardShortcut::CommandFlag));
    PlistDictionary entry;
    entry.insert(QStringLiteral("id"), QStringLiteral("Copy"));
    entry.insert(QStringLiteral("shortcut"), old);
    // The unusable entry comes first, so the check on Copy also shows that the loader carries on
    // past it.
    context.setOldArchiveDictionaries({Plist(QStringLiteral("junk")), Plist(entry)});
    EXPECT_EQ(shortcut.savedShortcutString(), Command + QStringLiteral("D"));
}

// Walks a small menu bar to see which items count as shortcuts and what they are called, then
// checks the warning for keys without a modifier. The identifiers are the keys of saved archives,
// so a change in how they are formed loses the customisations stored under the old ones.
TEST(CommandShortcutsTest, MenuItemsAreKnownByTheirMenuPathAndWarnWithoutModifiers)
{
    // QMenuBar and QMenu are widgets, and Qt needs an application object before a widget is made.
    AppTestSupport::ensureApplication();
    QMenuBar bar;
    QMenu *edit = bar.addMenu(QStringLiteral("&Edit"));
    QAction *copy = edit->addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    QMenu *align = edit->addMenu(QStringLiteral("Align"));
    align->addAction(QStringLiteral("Left"));
    edit->addSeparator();
    // This item carries a file path as its data and is expected to be left out of the walk, as are
    // the separator and the item that opens the Align submenu. Of all that is added here, Copy and
    // Left remain.
    edit->addAction(QStringLiteral("Recent.tavlo"))->setData(QStringLiteral("/tmp/Recent.tavlo"));
    QStringList identifiers;
    forEachMenuItem(bar, [&](QAction &, const QStringList &path) { identifiers << MenuKeyboardShortcut::identifierForPath(path); });
    EXPECT_EQ(identifiers, (QStringList{QStringLiteral("Edit \u25B8 Copy"), QStringLiteral("Edit \u25B8 Align \u25B8 Left")}));
    // The factory settings of a menu item are read from the keys its action has, so Ctrl+C set
    // above becomes Command+C.
    EXPECT_EQ(MenuKeyboardShortcut::archiveStringForSettings(MenuKeyboardShortcut::factorySettingsForAction(*copy)),
              Command + QStringLiteral("C"));

    MenuKeyboardShortcut bare(QStringLiteral("Edit \u25B8 Copy"));
    // Shift does not count as a modifier for this warning: Shift+K is still a typed character. F5
    // below is a special key and passes without one.
    bare.setArchiveString(Shift + QStringLiteral("K"));
    EXPECT_TRUE(bare.localizedWarning().contains(QStringLiteral("does not have any modifier keys")));
    bare.setArchiveString(QStringLiteral("F5"));
    EXPECT_TRUE(bare.localizedWarning().isEmpty()) << "a special key alone needs no modifier";
}

// Gives each test its own tool manager and menu bar. Controllers made in one test share both, so
// making a second one stands for the next start of the application: it finds the same tools and
// menus and reads what the first one stored.
class KeyboardShortcutsControllerTest : public ::testing::Test
{
protected:
    KeyboardShortcutsControllerTest() { AppTestSupport::ensureApplication(); }

    // Builds a controller over the fixture's tools and menu bar; `folders` are searched for
    // built-in sets. Tests that need menu shortcuts call fileMenu() first, so that the bar is
    // filled when it is adopted. The flush writes what is pending from the start, so a later
    // saveCount() begins from a settled value.
    std::unique_ptr<KeyboardShortcutsController> makeController(const QStringList &folders = {})
    {
        auto controller = std::make_unique<KeyboardShortcutsController>(tools, folders);
        controller->adoptMenuBar(menuBar);
        controller->flushPendingSave();
        return controller;
    }

    // Looks a tool shortcut up by its archive identifier, such as "Selection", and returns null if
    // there is none. The controller's list keeps the ownership, so the pointer must not be used
    // after the controller is gone.
    ToolKeyboardShortcut *toolShortcut(KeyboardShortcutsController &controller, const QString &label)
    {
        for (const auto &shortcut : controller.toolShortcuts()) {
            if (shortcut->archiveIdentifier() == label)
                return shortcut.get();
        }
        return nullptr;
    }

    /// Records keys for `shortcut` as a person does: its row's recorder, the keys, the end.
    static void record(KeyboardShortcutsWindow &window, KeyboardShortcut *shortcut, Qt::Key key,
                       Qt::KeyboardModifiers modifiers, const QString &text)
    {
        QKeySequenceEdit *recorder = window.beginRecording(window.itemForShortcut(shortcut));
        // A failed assertion leaves this helper alone and not the calling test, which goes on to
        // its own checks. Assertions of this kind also require the function to return void.
        ASSERT_TRUE(recorder);
        // The events go straight to the recorder, so the window needs neither the focus nor to be
        // active.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(recorder, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(recorder, &release);
        // QKeySequenceEdit reports the end by itself only after a delay following the last key
        // release. Emitting the signal here ends the recording at once, and the event pass after
        // it runs whatever was queued in response.
        emit recorder->editingFinished();
        QCoreApplication::processEvents();
    }

    // Builds the File menu at the first call and returns the same menu afterwards, so tests use it
    // both to fill the bar and to look at its actions later. The order matters: Save is action 0
    // and Close is action 1, and tests rely on those positions. The menu bar owns the menu.
    QMenu *fileMenu()
    {
        if (!m_file) {
            m_file = menuBar.addMenu(QStringLiteral("&File"));
            m_file->addAction(QStringLiteral("Save"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
            m_file->addAction(QStringLiteral("Close"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
        }
        return m_file;
    }

    // True only if the file opened and all bytes were written; write() returns a smaller count or
    // -1 otherwise. Callers assert it, so that a refused import is refused for its contents and
    // not for a missing file.
    bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    Sandbox sandbox;
    VTToolManager tools;
    QMenuBar menuBar;
    QMenu *m_file = nullptr;
};

// With nothing stored yet, the Default set applies: the selection tool gets its "V", which the
// tool holds as a lower-case 'v', and the two File items become menu shortcuts. makeController()
// has flushed, so the preference can be read at once.
TEST_F(KeyboardShortcutsControllerTest, AFirstStartAppliesTheDefaultSetAndWritesItsCustomisations)
{
    fileMenu();
    auto controller = makeController();
    EXPECT_EQ(controller->builtinSetNames(), QStringList{QStringLiteral("Default")});
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'v');
    EXPECT_EQ(controller->menuShortcuts().size(), 2u);
    // The stored value is a nested map: "tools" and "menu" each map an identifier to an archive
    // string. Customised shortcuts alone are written, so "tools" is empty under the Default set.
    const QVariant written = VFPreference::preferenceForKey(QStringLiteral("CustomShortcuts-v2"))->objectValue();
    EXPECT_EQ(written.toMap().value(QStringLiteral("tools")).toMap().size(), 0);
    EXPECT_TRUE(written.toMap().contains(QStringLiteral("menu")));
    EXPECT_FALSE(controller->conflictExists());
}

// The first controller changes a tool and a menu item, saves them as a set and is destroyed at the
// end of the inner block. The second one then has to recover the set, its name and both changes
// from the preferences.
TEST_F(KeyboardShortcutsControllerTest, ChangesAreSavedOncePerTurnAndComeBackAtTheNextStart)
{
    fileMenu();
    {
        auto controller = makeController();
        // Taken after the flush in makeController(), so writes that belong to the start are not
        // counted among the changes below.
        const int before = controller->saveCount();
        ToolKeyboardShortcut *selection = toolShortcut(*controller, QStringLiteral("Selection"));
        ASSERT_TRUE(selection);
        // The Option modifier is dropped at once, even before the save: the current string reads
        // "G", and the tool gets 'g'.
        selection->setArchiveString(Option + QStringLiteral("G"));
        selection->save();
        EXPECT_EQ(selection->archiveString(), QStringLiteral("G")) << "tool shortcuts keep only the key";
        EXPECT_EQ(tools.toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'g');
        // The first menu shortcut is Save, because the shortcuts follow the order of the menu and
        // fileMenu() adds Save first.
        auto *save = static_cast<KeyboardShortcut *>(controller->menuShortcuts().front().get());
        save->setArchiveString(Shift + Command + QStringLiteral("S"));
        save->save();
        EXPECT_EQ(fileMenu()->actions().front()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        // Both save() calls only marked the customisations for writing. The flush does that write
        // now, without a turn of the event loop, and the count goes up by one.
        controller->flushPendingSave();
        EXPECT_EQ(controller->saveCount(), before + 1) << "two changes in one turn, one write";
        // Saving a set also makes it the active one. No flush follows before the controller goes,
        // so the set and its name have to be in the preferences by the end of the block.
        controller->saveCurrentAsSet(QStringLiteral("Mine"));
    }
    auto again = makeController();
    EXPECT_EQ(again->activeSetName(), QStringLiteral("Mine"));
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'g');
    EXPECT_EQ(again->menuShortcuts().front()->savedShortcutString(), Shift + Command + QStringLiteral("S"));

    EXPECT_TRUE(again->activateSet(QStringLiteral("Default")));
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'v');
    // The action was given Ctrl+Shift+S through the first controller. Default must still bring
    // back Ctrl+S, the keys the item was created with, and not take the changed ones for its
    // factory settings.
    EXPECT_EQ(fileMenu()->actions().front()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

// The menu bar stays empty here, so the tool context is the only source of a conflict. Shape takes
// "V", which Selection has in the Default set, and conflictExists() must report it although no
// menu shortcut is involved.
TEST_F(KeyboardShortcutsControllerTest, ToolConflictsAloneMakeAConflict)
{
    auto controller = makeController();
    ToolKeyboardShortcut *shape = toolShortcut(*controller, QStringLiteral("Shape"));
    shape->setArchiveString(QStringLiteral("V"));
    shape->save();
    EXPECT_TRUE(controller->toolContext().contextHasConflict());
    EXPECT_TRUE(controller->conflictExists());
}

// Exports a set, goes back to Default and imports the file again, then offers files that are not
// usable sets. A refused file must leave the active set and the tools' keys as they were, so
// checking has to be complete before anything is applied.
TEST_F(KeyboardShortcutsControllerTest, SetFilesAreExportedImportedAndMalformedOnesRefused)
{
    fileMenu();
    auto controller = makeController();
    ToolKeyboardShortcut *line = toolShortcut(*controller, QStringLiteral("Line"));
    line->setArchiveString(QStringLiteral("N"));
    line->save();
    controller->saveCurrentAsSet(QStringLiteral("Drawing"));
    const QString path = sandbox.path(QStringLiteral("Drawing.tavlo-shortcuts"));
    Error error;
    ASSERT_TRUE(controller->exportSet(QStringLiteral("Drawing"), path, &error)) << error.toString().toStdString();
    // Going back to Default first returns the line tool to 'l'. The 'n' seen after the import can
    // then come from the file alone.
    ASSERT_TRUE(controller->activateSet(QStringLiteral("Default")));
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTLineTool"))->hotKey(), u'l');

    // The flag asks to keep both sets when the name is taken. "Drawing" still exists, so the
    // import is stored as "Drawing 1" and becomes active.
    ASSERT_TRUE(controller->importSetFile(path, true, &error));
    EXPECT_EQ(controller->activeSetName(), QStringLiteral("Drawing 1")) << "Keep Both takes the next free name";
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTLineTool"))->hotKey(), u'n');

    struct Bad
    {
        const char *name;
        QByteArray bytes;
    };
    // Each file fails at a deeper level than the one before: not a property list at all, a
    // property list whose root is an array, and a dictionary whose "tools" entry is a string where
    // a dictionary belongs.
    const Bad bad[] = {
        {"Text.tavlo-shortcuts", "not a property list"},
        {"Array.tavlo-shortcuts", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
        {"Tools.tavlo-shortcuts",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>tools</key><string>V</string></dict></plist>"},
    };
    for (const Bad &file : bad) {
        SCOPED_TRACE(file.name);
        const QString badPath = sandbox.path(QString::fromLatin1(file.name));
        ASSERT_TRUE(writeFile(badPath, file.bytes));
        // A new Error for each file, so that a description left by the previous one cannot satisfy
        // the check for this file's name.
        Error refused;
        EXPECT_FALSE(controller->importSetFile(badPath, true, &refused));
        EXPECT_TRUE(refused.localizedDescription().contains(QString::fromLatin1(file.name)));
        EXPECT_EQ(controller->activeSetName(), QStringLiteral("Drawing 1")) << "nothing changes";
        EXPECT_EQ(tools.toolNamed(QStringLiteral("VTLineTool"))->hotKey(), u'n');
    }
    // A malformed built-in set is left out; the Default set stays.
    const QString folder = sandbox.path(QStringLiteral("builtin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/Broken.tavlo-shortcuts"), "<plist><array/>"));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/Default.tavlo-shortcuts"), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"));
    // Made while the first controller still exists, over the same tools and menu bar, so just its
    // list of names is checked.
    auto withFolder = makeController({folder});
    EXPECT_EQ(withFolder->builtinSetNames(), QStringList{QStringLiteral("Default")});
}

// Takes one window through a whole session: recording, filtering, a refused import, export, a name
// conflict, undo and deletion. Each step starts from the state the last one left, above all the
// active set, so steps cannot be moved freely.
TEST_F(KeyboardShortcutsControllerTest, TheEditorRecordsFiltersAndKeepsOwnSets)
{
    fileMenu();
    auto controller = makeController();
    KeyboardShortcutsWindow window(*controller);
    QStringList errors;
    // The hooks stand in for message boxes and questions. Messages are collected here, and the
    // counts checked later, 1 and then 2, run over the whole test.
    window.hooks().presentError = [&](QWidget *, const QString &message, const QString &) { errors << message; };
    window.show();

    // Record K for the selection tool, as a person does: activate the row, press the keys.
    ToolKeyboardShortcut *selection = toolShortcut(*controller, QStringLiteral("Selection"));
    ASSERT_TRUE(window.itemForShortcut(selection));
    // Ctrl+K is pressed, but a tool shortcut keeps no modifier, so "K" is stored.
    record(window, selection, Qt::Key_K, Qt::ControlModifier, QStringLiteral("k"));
    EXPECT_EQ(selection->savedShortcutString(), QStringLiteral("K")) << "a tool keeps only the key";
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'k');
    EXPECT_TRUE(controller->activeSetName().endsWith(QStringLiteral("'s Default")))
        << "a change under a built-in set makes an own copy: " << controller->activeSetName().toStdString();
    // The popup's item data holds the set's name, and this is what is compared, not the text
    // shown.
    EXPECT_EQ(window.setPopup()->currentData().toString(), controller->activeSetName());

    // Give the shape tool the same key: both show under the conflicts filter.
    ToolKeyboardShortcut *shape = toolShortcut(*controller, QStringLiteral("Shape"));
    shape->setArchiveString(QStringLiteral("K"));
    shape->save();
    window.conflictsButton()->setChecked(true);
    EXPECT_EQ(window.outline()->topLevelItemCount(), 3) << "the two, then the footer";
    window.conflictsButton()->setChecked(false);
    window.searchField()->setText(QStringLiteral("Save"));
    // One match and the footer. The filtered outline is a flat list, so Save stands at the top
    // level without its File group.
    ASSERT_EQ(window.outline()->topLevelItemCount(), 2);
    EXPECT_EQ(window.outline()->topLevelItem(0)->text(0), QStringLiteral("Save"));
    window.searchField()->clear();

    // A malformed set file is refused with a message; the set in use stays.
    const QString active = controller->activeSetName();
    const QString bad = sandbox.path(QStringLiteral("Broken.tavlo-shortcuts"));
    ASSERT_TRUE(writeFile(bad, "garbage"));
    window.importShortcuts(bad);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(controller->activeSetName(), active);

    // Importing a set named like an own set asks: Stop keeps things, Keep Both adds "Name 1".
    const QString exported = sandbox.path(active + QStringLiteral(".tavlo-shortcuts"));
    QStringList revealed;
    window.hooks().revealFile = [&](const QString &path) { revealed << path; };
    window.exportShortcuts(exported);
    ASSERT_TRUE(QFile::exists(exported));
    EXPECT_EQ(revealed, QStringList{exported}) << "the written file is shown in the file browser";
    // The folder does not exist, so the file cannot be written. The list of errors grows from one
    // to two while the list of revealed files stays at one.
    window.exportShortcuts(sandbox.path(QStringLiteral("missing/folder/x.tavlo-shortcuts")));
    EXPECT_EQ(revealed.size(), 1) << "a failed export reveals nothing";
    EXPECT_EQ(errors.size(), 2) << "and says why";
    // The hook below captures this by reference, so the test changes its answer between two
    // imports by assigning to it.
    KeyboardShortcutsWindow::Hooks::NameConflict answer = KeyboardShortcutsWindow::Hooks::NameConflict::Stop;
    QStringList asked;
    window.hooks().resolveNameConflict = [&](QWidget *, const QString &name) {
        asked << name;
        return answer;
    };
    window.importShortcuts(exported);
    EXPECT_EQ(asked, QStringList{active});
    // After Stop there is still one own set, the copy made by the first recording.
    EXPECT_EQ(controller->userSets().keys().size(), 1);
    answer = KeyboardShortcutsWindow::Hooks::NameConflict::KeepBoth;
    window.importShortcuts(exported);
    EXPECT_EQ(controller->activeSetName(), active + QStringLiteral(" 1"));
    EXPECT_EQ(window.undoManager().undoActionName(), QStringLiteral("Import Shortcuts"));
    // Undoing the import removes the added set and makes the former one active again; both are
    // checked.
    window.undoManager().undo();
    EXPECT_EQ(controller->activeSetName(), active);
    EXPECT_EQ(controller->userSets().keys().size(), 1);

    // Deleting the own set goes back to Default; undo brings it back.
    window.deleteActiveSet();
    EXPECT_EQ(controller->activeSetName(), QStringLiteral("Default"));
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'v');
    EXPECT_EQ(window.undoManager().undoActionName(), QStringLiteral("Delete %1 Set").arg(active));
    // Undo has to restore the contents as well as the name: the selection tool is back on 'k', not
    // on the 'v' of the Default set.
    window.undoManager().undo();
    EXPECT_EQ(controller->activeSetName(), active);
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'k');
}

// A shortcut has two spellings: the text the editor shows, which is Qt's native form, and the
// stored glyphs. The test records keys and compares both, then checks that search uses the shown
// text and that the preferences hold the glyphs.
TEST_F(KeyboardShortcutsControllerTest, TheEditorSpellsKeysAsTheDesktopDoesAndTheFilesKeepTheirGlyphs)
{
    fileMenu();
    auto controller = makeController();
    KeyboardShortcutsWindow window(*controller);
    window.show();
    QCoreApplication::processEvents();
    // Finds a menu shortcut by its own name, without the menu path, and returns null if there is
    // none.
    const auto menuShortcut = [&](const QString &name) -> KeyboardShortcut * {
        for (const auto &shortcut : controller->menuShortcuts())
            if (shortcut->name() == name)
                return shortcut.get();
        return nullptr;
    };
    const auto record = [&](KeyboardShortcut *shortcut, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The qualified name is needed because the lambda has the same name as the fixture's
        // helper and would otherwise refer to itself within its own initialiser.
        KeyboardShortcutsControllerTest::record(window, shortcut, key, modifiers, QString());
    };
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *shown;
        QString stored;
    };
    // Qt's Ctrl is stored as Command and Qt's Meta as Control. Ctrl+Shift+K is therefore shown as
    // typed and stored as Shift, Command, K, while Meta+W is stored with the U+2303 glyph.
    const Case cases[] = {
        {"Save", Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+K", Shift + Command + QStringLiteral("K")},
        {"Close", Qt::Key_W, Qt::MetaModifier, "Meta+W", QStringLiteral("\u2303W")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardShortcut *shortcut = menuShortcut(QString::fromLatin1(c.name));
        ASSERT_TRUE(shortcut);
        record(shortcut, c.key, c.modifiers);
        // The row is looked up after the recording, because the outline may have been filled anew
        // and an item fetched earlier would be gone.
        QTreeWidgetItem *row = window.itemForShortcut(shortcut);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(1), QString::fromLatin1(c.shown)) << "the cell shows the keys, not the stored glyphs";
        EXPECT_EQ(shortcut->savedShortcutString(), c.stored);
        // Opens a second recording to see what the recorder starts with. It is ended below without
        // a key, so the shortcut keeps what was just recorded.
        QKeySequenceEdit *recorder = window.beginRecording(row);
        ASSERT_TRUE(recorder);
        EXPECT_EQ(recorder->keySequence().toString(QKeySequence::NativeText), QString::fromLatin1(c.shown))
            << "the recorder opens on the same keys";
        emit recorder->editingFinished();
        QCoreApplication::processEvents();
    }

    // Alt is spelled too; a conflict keeps its warning sign ahead of the keys.
    KeyboardShortcut *save = menuShortcut(QStringLiteral("Save"));
    KeyboardShortcut *close = menuShortcut(QStringLiteral("Close"));
    record(save, Qt::Key_J, Qt::AltModifier | Qt::ControlModifier);
    record(close, Qt::Key_J, Qt::AltModifier | Qt::ControlModifier);
    // Both items now hold the same keys. The sign stands directly before them, with no space, and
    // the order is Ctrl before Alt, whereas the stored form checked at the end puts Option before
    // Command.
    EXPECT_EQ(window.itemForShortcut(save)->text(1), QStringLiteral("⚠️Ctrl+Alt+J"));
    EXPECT_EQ(window.itemForShortcut(close)->text(1), QStringLiteral("⚠️Ctrl+Alt+J"));

    // A tool keeps only its key; the search field finds a shortcut by the text it shows.
    ToolKeyboardShortcut *selection = toolShortcut(*controller, QStringLiteral("Selection"));
    EXPECT_EQ(window.itemForShortcut(selection)->text(1), QStringLiteral("V"));
    window.searchField()->setText(QStringLiteral("Ctrl+Alt+J"));
    EXPECT_EQ(window.outline()->topLevelItemCount(), 3) << "Save and Close, then the footer";
    window.searchField()->clear();

    // What is written keeps the glyph form.
    controller->flushPendingSave();
    const QVariantMap menu = VFPreference::preferenceForKey(QStringLiteral("CustomShortcuts-v2"))
                                 ->objectValue()
                                 .toMap()
                                 .value(QStringLiteral("menu"))
                                 .toMap();
    EXPECT_TRUE(menu.values().contains(QVariant(Option + Command + QStringLiteral("J")))) << "written: "
        << QStringList(menu.keys()).join(QStringLiteral(", ")).toStdString();
}

// A filter replaces the grouped outline by a flat list. The editor therefore has to remember which
// groups were collapsed and where the outline was scrolled, and put both back when the filter
// goes.
TEST_F(KeyboardShortcutsControllerTest, ClearingAFilterBringsBackTheCollapsedGroupsAndTheScrollPosition)
{
    fileMenu();
    auto controller = makeController();
    KeyboardShortcutsWindow window(*controller);
    // Small enough that the rows do not fit, which gives the scroll bar a range to work with.
    window.resize(420, 220);
    window.show();
    QCoreApplication::processEvents();
    QTreeWidget *outline = window.outline();
    // Searches all levels, since File sits below MENUS, and requires children so that an ordinary
    // row with the same text is not taken for a group. It is called anew after each refill,
    // because the old items no longer exist then.
    const auto group = [&](const QString &label) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(outline); *it; ++it)
            if ((*it)->text(0) == label && (*it)->childCount() > 0)
                return *it;
        return nullptr;
    };
    ASSERT_TRUE(group(QStringLiteral("File")));
    group(QStringLiteral("File"))->setExpanded(false); // as a click on its disclosure triangle does
    QCoreApplication::processEvents();
    QScrollBar *scroll = outline->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 2) << "the outline is long enough to scroll";
    // A position between the two ends shows up both a jump to the top and a jump to the bottom. A
    // maximum of 3, the smallest the assertion lets through, gives 1.
    const int position = scroll->maximum() / 2;
    scroll->setValue(position);

    window.searchField()->setText(QStringLiteral("Save"));
    EXPECT_EQ(outline->topLevelItemCount(), 2) << "filtered, a flat list and the footer";
    window.searchField()->clear();
    ASSERT_TRUE(group(QStringLiteral("File")));
    EXPECT_FALSE(group(QStringLiteral("File"))->isExpanded()) << "the group collapsed before stays collapsed";
    // Checked along with File so that restoring is judged group by group: one collapsed, the other
    // open.
    EXPECT_TRUE(group(QStringLiteral("MENUS"))->isExpanded());
    EXPECT_EQ(scroll->value(), position) << "at the former scroll position";

    // Unfiltered reloads (after a recording, say) keep both too; an expanded group stays so.
    group(QStringLiteral("File"))->setExpanded(true);
    // Switching the filter on and off fills the outline twice, although no conflict exists and no
    // row is filtered out.
    window.conflictsButton()->setChecked(true);
    window.conflictsButton()->setChecked(false);
    EXPECT_TRUE(group(QStringLiteral("File"))->isExpanded());
}

// The conflicts button shows the "active" picture while two shortcuts share a key and the
// "inactive" one otherwise; the outline ends with its footer row, filtered or not; filling the
// outline anew keeps the selected row, and only a search for other text clears it.
TEST_F(KeyboardShortcutsControllerTest, TheConflictsButtonTheFooterAndTheSelectionFollowTheOutline)
{
    fileMenu();
    auto controller = makeController();
    KeyboardShortcutsWindow window(*controller);
    window.show();
    QCoreApplication::processEvents();
    QTreeWidget *outline = window.outline();
    // QIcon has no comparison of its own, so icons are drawn at one size and compared as images.
    const auto picture = [](const QIcon &icon) { return icon.pixmap(QSize(16, 16)).toImage(); };
    const QImage active = picture(QIcon(QStringLiteral(":/shortcuts/active.svg")));
    const QImage inactive = picture(QIcon(QStringLiteral(":/shortcuts/inactive.svg")));
    ASSERT_FALSE(active.isNull());
    ASSERT_FALSE(inactive.isNull());
    // The later checks tell the button's two states apart by these pictures, so they have to load
    // and to differ.
    ASSERT_NE(active, inactive);
    // Checks that the last top-level row is the footer and behaves as one. It is called
    // unfiltered, with the conflicts filter and with a search, because each of these fills the
    // outline in its own way.
    const auto footerCloses = [&](const char *when) {
        SCOPED_TRACE(when);
        ASSERT_GT(outline->topLevelItemCount(), 0);
        QTreeWidgetItem *last = outline->topLevelItem(outline->topLevelItemCount() - 1);
        EXPECT_EQ(window.footerItem(), last);
        EXPECT_EQ(last->childCount(), 0) << "never a group";
        EXPECT_FALSE(last->flags() & Qt::ItemIsSelectable);
        EXPECT_EQ(window.beginRecording(last), nullptr) << "nothing to record";
    };
    const auto click = [&](QTreeWidgetItem *row) {
        ASSERT_TRUE(row);
        // A row outside the visible part has its rectangle outside the viewport, and the click
        // would miss it.
        outline->scrollToItem(row);
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualItemRect(row).center());
    };
    const auto selected = [&]() -> QString {
        const QList<QTreeWidgetItem *> rows = outline->selectedItems();
        // Anything but exactly one selected row comes back as a count, such as "(0 rows)", so a
        // failed comparison says what was selected.
        return rows.size() == 1 ? rows.first()->text(0) : QStringLiteral("(%1 rows)").arg(rows.size());
    };
    const auto menuShortcut = [&](const QString &name) -> KeyboardShortcut * {
        for (const auto &shortcut : controller->menuShortcuts())
            if (shortcut->name() == name)
                return shortcut.get();
        return nullptr;
    };
    KeyboardShortcut *save = menuShortcut(QStringLiteral("Save"));
    KeyboardShortcut *close = menuShortcut(QStringLiteral("Close"));
    ASSERT_TRUE(save && close);

    EXPECT_EQ(picture(window.conflictsButton()->icon()), inactive);
    footerCloses("unfiltered");
    click(window.itemForShortcut(save));
    EXPECT_EQ(selected(), QStringLiteral("Save"));
    QTest::mouseClick(window.conflictsButton(), Qt::LeftButton);
    ASSERT_TRUE(window.conflictsButton()->isChecked());
    // Close does not conflict, so a row for it shows that the checked button filters nothing as
    // long as there is no conflict.
    EXPECT_TRUE(window.itemForShortcut(close)) << "no conflict: the toggle leaves the outline unfiltered";
    EXPECT_EQ(selected(), QStringLiteral("Save"));

    // Close takes Save's keys: the button turns active and the outline lists the two; the
    // recorded row, selected as the recording began, stays so when the outline is filled anew.
    record(window, close, Qt::Key_S, Qt::ControlModifier, QStringLiteral("s"));
    ASSERT_TRUE(controller->conflictExists());
    EXPECT_EQ(picture(window.conflictsButton()->icon()), active);
    EXPECT_EQ(outline->topLevelItemCount(), 3) << "Save and Close, then the footer";
    footerCloses("conflicts");
    EXPECT_EQ(selected(), QStringLiteral("Close"));

    // Another search clears the selection; the same search, spaces aside, keeps it.
    click(window.itemForShortcut(save));
    // Save conflicts, so it stays listed while the search is for "Clo". Its selection goes because
    // the search text changed, not because the row vanished.
    window.searchField()->setText(QStringLiteral("Clo"));
    EXPECT_EQ(selected(), QStringLiteral("(0 rows)"));
    click(window.itemForShortcut(close));
    window.searchField()->setText(QStringLiteral("Clo "));
    EXPECT_EQ(selected(), QStringLiteral("Close"));
    // Clicking again switches the conflicts filter off and leaves the search alone in effect, so
    // Save drops out.
    QTest::mouseClick(window.conflictsButton(), Qt::LeftButton);
    ASSERT_EQ(outline->topLevelItemCount(), 2) << "Close alone, then the footer";
    footerCloses("search");
    EXPECT_EQ(selected(), QStringLiteral("Close"));

    // Close gets its own keys back: no conflict, the button turns inactive again.
    record(window, close, Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
    EXPECT_FALSE(controller->conflictExists());
    EXPECT_EQ(picture(window.conflictsButton()->icon()), inactive);
}

// A recording started from the outline ends by itself with the first key combination: that one
// is the shortcut, the outline has the focus again and the recorded row is the current one.
TEST_F(KeyboardShortcutsControllerTest, ARecordingStartedFromItsRowTakesOneCombinationAndGivesTheFocusBack)
{
    fileMenu();
    auto controller = makeController();
    controller->saveCurrentAsSet(QStringLiteral("Mine")); // an own set: no copy, no rename field
    KeyboardShortcutsWindow window(*controller);
    window.show();
    window.activateWindow();
    // The checks below ask the application for its focus widget, and a widget gets the focus only
    // in the active window.
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    QTreeWidget *outline = window.outline();
    struct Case
    {
        const char *how;
        // Index of the action in the File menu. It also chooses how the recording starts: 0 uses
        // the Return key, 1 a double-click.
        int menuItem;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QKeySequence expected;
    };
    const Case cases[] = {{"Return on the row", 0, Qt::Key_K, Qt::ControlModifier, QKeySequence(QStringLiteral("Ctrl+K"))},
                          {"double-click on the row", 1, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier,
                           QKeySequence(QStringLiteral("Ctrl+Shift+J"))}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        QAction *action = fileMenu()->actions().at(c.menuItem);
        KeyboardShortcut *shortcut = nullptr;
        for (const auto &menuShortcut : controller->menuShortcuts())
            if (menuShortcut->name() == action->text())
                shortcut = menuShortcut.get();
        ASSERT_TRUE(shortcut);
        QTreeWidgetItem *row = window.itemForShortcut(shortcut);
        ASSERT_TRUE(row);
        outline->scrollToItem(row);
        outline->setFocus();
        if (c.menuItem == 0) {
            outline->setCurrentItem(row);
            QTest::keyClick(outline, Qt::Key_Return);
        } else {
            const QPoint at = outline->visualItemRect(row).center();
            QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, at);
        }
        // The cast gives null both when nothing has the focus and when another widget has it, so
        // the assertion covers the two cases.
        auto *recorder = qobject_cast<QKeySequenceEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(recorder) << "the row's recorder has the focus";
        // Unlike record(), this does not emit editingFinished(): the recording has to end by
        // itself after the first combination.
        QTest::keyClick(recorder, c.key, c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(action->shortcut(), c.expected) << "saved at once, without waiting";
        EXPECT_EQ(QApplication::focusWidget(), outline);
        ASSERT_TRUE(outline->currentItem());
        // The row is fetched again, since saving can fill the outline anew and leave the earlier
        // pointer without an item.
        EXPECT_EQ(outline->currentItem(), window.itemForShortcut(shortcut));
        EXPECT_FALSE(outline->itemWidget(outline->currentItem(), 1)) << "the recorder is gone";
        // A second combination is the outline's, not the shortcut's.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        // QKeySequenceEdit waits about a second after the last key before it reports the end.
        // Waiting a little longer lets a recorder that is still at work deliver its result, which
        // would show as a changed shortcut.
        QTest::qWait(1100);
        EXPECT_EQ(action->shortcut(), c.expected);
    }
}

// The editor follows shortcuts changed outside it, and shows with conflicts on and a search
// typed the rows that conflict together with those that match.
TEST_F(KeyboardShortcutsControllerTest, TheEditorFollowsChangesMadeElsewhereAndListsConflictsOrMatches)
{
    fileMenu();
    auto controller = makeController();
    KeyboardShortcutsWindow window(*controller);
    window.show();
    QCoreApplication::processEvents();
    KeyboardShortcut *save = nullptr;
    for (const auto &shortcut : controller->menuShortcuts())
        if (shortcut->name() == QStringLiteral("Save"))
            save = shortcut.get();
    ASSERT_TRUE(save);
    ToolKeyboardShortcut *selection = toolShortcut(*controller, QStringLiteral("Selection"));
    ToolKeyboardShortcut *shape = toolShortcut(*controller, QStringLiteral("Shape"));
    ASSERT_TRUE(selection && shape);

    // Changed and saved by the controller alone: the row and the conflicts picture follow.
    const QImage inactive = window.conflictsButton()->icon().pixmap(QSize(16, 16)).toImage();
    // Shape takes over the selection tool's key by way of the shortcut object. The window is not
    // called, so what it shows next depends on its hearing of the change.
    shape->setArchiveString(selection->archiveString());
    shape->save();
    controller->flushPendingSave();
    ASSERT_TRUE(controller->conflictExists());
    ASSERT_TRUE(window.itemForShortcut(shape));
    EXPECT_EQ(window.itemForShortcut(shape)->text(1), selection->shortcutString());
    EXPECT_NE(window.conflictsButton()->icon().pixmap(QSize(16, 16)).toImage(), inactive);

    window.conflictsButton()->setChecked(true);
    window.searchField()->setText(QStringLiteral("Save"));
    QStringList rows;
    // Stops one short of the count to leave out the footer: with four rows it reads 0 to 2. An
    // empty outline gives no pass.
    for (int i = 0; i + 1 < window.outline()->topLevelItemCount(); ++i)
        rows << window.outline()->topLevelItem(i)->text(0);
    QStringList expected {QStringLiteral("Save"), shape->name(), selection->name()};
    // Both lists are sorted because the test is about which rows are listed, not in what order.
    rows.sort();
    expected.sort();
    EXPECT_EQ(rows, expected) << "the two that conflict, and the one that matches";
    EXPECT_TRUE(window.footerItem());
}

// Starts with own sets on two awkward names, the built-in "Default" and the name a copy of it
// would get. Neither may be lost: the first is moved to a free name, and a later copy takes the
// next number. The rest covers the rename field that opens for that copy.
TEST_F(KeyboardShortcutsControllerTest, ACopyOfABuiltinSetNeverOverwritesAnOwnSetAndOpensItsRenameField)
{
    fileMenu();
    auto controller = makeController();
    // Copies are named after the user, with "User" when the variable is empty or unset, so the
    // expected names are formed the same way.
    const QString user = qEnvironmentVariable("USER").isEmpty() ? QStringLiteral("User") : qEnvironmentVariable("USER");
    const QString usersDefault = user + QStringLiteral("'s Default");
    // Builds a set with a key for the selection tool and no menu entries. The letters X and Y then
    // tell which set ended up under which name.
    const auto setWithSelectionKey = [](const QString &key) {
        PlistDictionary tools;
        tools.insert(QStringLiteral("Selection"), key);
        PlistDictionary set;
        set.insert(QStringLiteral("tools"), tools);
        set.insert(QStringLiteral("menu"), PlistDictionary());
        return set;
    };
    // An own set under the built-in name, which hides it, and one under the copy's name.
    PlistDictionary own;
    own.insert(QStringLiteral("Default"), setWithSelectionKey(QStringLiteral("X")));
    own.insert(usersDefault, setWithSelectionKey(QStringLiteral("Y")));
    controller->setUserSets(own);
    ASSERT_EQ(controller->activeSetName(), QStringLiteral("Default"));

    KeyboardShortcutsWindow window(*controller);
    window.show();
    const auto ownNames = [&] {
        QStringList names = controller->userSets().keys();
        names.sort();
        return names;
    };
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    // The plain name is taken by the own set with Y, so the set moved away from "Default" gets the
    // number 2.
    const QString moved = usersDefault + QStringLiteral(" 2");
    EXPECT_EQ(ownNames(), sorted({usersDefault, moved}))
        << "the set hidden by the built-in one takes the user's form of its name";
    EXPECT_EQ(controller->userSets().dictionaryValue(moved), setWithSelectionKey(QStringLiteral("X")));
    EXPECT_EQ(controller->activeSetName(), QStringLiteral("Default"));
    // Positions 0 and 1 are the own sets and 3 is Default. What stands at 2 is not checked.
    ASSERT_GE(window.setPopup()->count(), 4);
    EXPECT_EQ(window.setPopup()->itemData(0).toString(), usersDefault) << "own sets come first, by name";
    EXPECT_EQ(window.setPopup()->itemData(1).toString(), moved);
    EXPECT_EQ(window.setPopup()->itemData(3).toString(), QStringLiteral("Default"));
    EXPECT_FALSE(window.renameField()->isVisible());

    // Recording a key under the built-in set makes a numbered copy and opens its rename field.
    ToolKeyboardShortcut *selection = toolShortcut(*controller, QStringLiteral("Selection"));
    QKeySequenceEdit *recorder = window.beginRecording(window.itemForShortcut(selection));
    ASSERT_TRUE(recorder);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(recorder, &press);
    emit recorder->editingFinished();
    QCoreApplication::processEvents();
    // The plain name and number 2 are both taken by now, which leaves 3 for the copy.
    const QString copy = usersDefault + QStringLiteral(" 3");
    EXPECT_EQ(controller->activeSetName(), copy);
    EXPECT_EQ(controller->userSets().dictionaryValue(usersDefault), setWithSelectionKey(QStringLiteral("Y")))
        << "the own set of the copy's name is left as it was";
    EXPECT_EQ(controller->userSets().dictionaryValue(moved), setWithSelectionKey(QStringLiteral("X")));
    ASSERT_TRUE(window.isRenaming());
    EXPECT_TRUE(window.renameField()->isVisible());
    EXPECT_EQ(window.renameField()->text(), copy);
    EXPECT_EQ(window.renameField()->selectedText(), copy) << "the name is selected, ready to be typed over";

    // Typing a name and Return renames the copy; a taken name is dropped.
    QTest::keyClicks(window.renameField(), QStringLiteral("Mine"));
    QTest::keyClick(window.renameField(), Qt::Key_Return);
    EXPECT_FALSE(window.isRenaming());
    EXPECT_EQ(controller->activeSetName(), QStringLiteral("Mine"));
    EXPECT_EQ(ownNames(), sorted({QStringLiteral("Mine"), usersDefault, moved}));
    // Renaming keeps the contents: the key recorded under the old name still applies.
    EXPECT_EQ(tools.toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'k');
    // The three refusals: the name of another own set, a name that is blank once its spaces are
    // removed, and the built-in name. Each time the set stays "Mine".
    for (const QString &refused : {usersDefault, QStringLiteral("   "), KeyboardShortcutsController::DefaultSetName}) {
        SCOPED_TRACE(refused.toStdString());
        window.startRenaming();
        window.renameField()->setText(refused);
        window.stopRenaming();
        EXPECT_EQ(controller->activeSetName(), QStringLiteral("Mine")) << "a taken, blank or built-in name is refused";
    }
    window.startRenaming();
    window.renameField()->setText(QStringLiteral("  Ours "));
    window.stopRenaming();
    EXPECT_EQ(controller->activeSetName(), QStringLiteral("Ours")) << "spaces around the name go";
}

// Runs the way a set file takes through the application: the document controller is asked to open
// it, and the shared shortcuts controller and editor take it over. It then opens the same editor
// from the preferences page.
TEST(KeyboardShortcutsApplicationTest, AnOpenedSetFileIsInstalledAndThePreferencesButtonShowsTheEditor)
{
    AppTestSupport::ensureApplication();
    Sandbox sandbox;
    VTDocumentController documents;
    // Has to come before the file is opened, since this connects the document controller with the
    // shortcuts editor.
    KeyboardShortcutsWindow::installApplicationHooks(documents);
    KeyboardShortcutsController &shortcuts = KeyboardShortcutsController::sharedController();
    KeyboardShortcutsWindow &editor = KeyboardShortcutsWindow::sharedWindow();
    // The shared controller and window outlive this test. The guard puts them back on each way
    // out, including a failed assertion, so later tests do not start with this set.
    const auto backToDefault = qScopeGuard([&] {
        shortcuts.activateSet(KeyboardShortcutsController::DefaultSetName);
        editor.close();
    });

    PlistDictionary tools;
    tools.insert(QStringLiteral("Selection"), QStringLiteral("Q"));
    PlistDictionary set;
    set.insert(QStringLiteral("tools"), tools);
    set.insert(QStringLiteral("menu"), PlistDictionary());
    const QString path = sandbox.path(QStringLiteral("Mine.tavlo-shortcuts"));
    {
        // The inner block closes the file before it is opened below, so all its bytes are on disk
        // by then.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PlistIO::write(Plist(set), PlistIO::Format::XML));
    }
    int completions = 0;
    documents.openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true,
                                            [&](const auto &document, bool, const Error &problem) {
                                                ++completions;
                                                // A set file is not a document: the completion is
                                                // called with no document and no error, which
                                                // together mean it was handled elsewhere.
                                                EXPECT_FALSE(document);
                                                EXPECT_TRUE(problem.isNull()) << problem.toString().toStdString();
                                            });
    // Checked directly after the call, without a turn of the event loop, so the completion has to
    // run within the call and exactly once.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(editor.isVisible()) << "opening a set file shows the editor";
    EXPECT_EQ(shortcuts.activeSetName(), QStringLiteral("Mine")) << "and installs the set";
    EXPECT_EQ(VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTSelectionTool"))->hotKey(), u'q');
    EXPECT_EQ(editor.undoManager().undoActionName(), QStringLiteral("Import Shortcuts"));

    // Closed first, so that its being visible at the end is due to the button.
    editor.close();
    VTModePreferences page;
    QPushButton *button = nullptr;
    for (QPushButton *candidate : page.findChildren<QPushButton *>())
        if (candidate->text() == QStringLiteral("Keyboard Shortcuts..."))
            button = candidate;
    ASSERT_TRUE(button);
    // click() does nothing on a disabled button, so this separates a disabled button from one that
    // opens nothing.
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(editor.isVisible()) << "the tools preferences' button opens the editor";
}

// The editor lists what the menus of a document window offer now: an item the window hides
// (Upgrade Document Format, for a document in the current format) is shown as unavailable,
// an item it shows as available.
TEST(KeyboardShortcutsApplicationTest, TheEditorShowsTheItemsAWindowHidesAsUnavailable)
{
    AppTestSupport::ensureApplication();
    Sandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate(documents);
    DocumentWindows windows(documents, delegate.router());
    std::shared_ptr<VTTavloDocument> document;
    // Fills in `document` and returns the window's controller; the File and Edit menus examined
    // below belong to that window.
    TavloWindowController *controller = AppTestSupport::showNewDocument(documents, windows, document, 1);
    ASSERT_TRUE(controller && controller->window());
    KeyboardShortcutsController &shortcuts = KeyboardShortcutsController::sharedController();
    KeyboardShortcutsWindow &editor = KeyboardShortcutsWindow::sharedWindow();
    const auto closeEditor = qScopeGuard([&] { editor.close(); });
    const auto shortcutFor = [&](const QString &identifier) -> MenuKeyboardShortcut * {
        for (const auto &shortcut : shortcuts.menuShortcuts())
            if (shortcut->archiveIdentifier() == identifier)
                return shortcut.get();
        return nullptr;
    };
    const QString upgradeTitle = QStringLiteral("Upgrade Document Format\u2026");
    // The path runs through the submenu, and the title includes its ellipsis as one character.
    // Both are part of the identifier, so retitling a menu or item makes this lookup return null.
    MenuKeyboardShortcut *upgrade = shortcutFor(MenuKeyboardShortcut::identifierForPath(
        {QStringLiteral("File"), QStringLiteral("Document Format"), upgradeTitle}));
    MenuKeyboardShortcut *copy = shortcutFor(MenuKeyboardShortcut::identifierForPath({QStringLiteral("Edit"), QStringLiteral("Copy")}));
    ASSERT_TRUE(upgrade && copy);

    // The editor is shown while the document window is open, and availability is read after that.
    KeyboardShortcutsWindow::showSharedWindow();
    const QAction *upgradeItem = nullptr;
    // Walks the window's own menu bar to find the real action. Its visibility is compared with
    // what the shortcut reports.
    forEachMenuItem(*controller->window()->menuBar(), [&](QAction &action, const QStringList &path) {
        if (path.constLast() == upgradeTitle)
            upgradeItem = &action;
    });
    ASSERT_TRUE(upgradeItem);
    ASSERT_FALSE(upgradeItem->isVisible()) << "the window hides the item for a document in the current format";
    EXPECT_FALSE(upgrade->isAvailable());
    EXPECT_TRUE(copy->isAvailable());

    auto *outline = editor.findChild<QTreeWidget *>();
    ASSERT_TRUE(outline);
    // Unavailable rows are recognised by their colour, the palette's brush for disabled text.
    const QBrush disabled = editor.palette().brush(QPalette::Disabled, QPalette::Text);
    int rows = 0;
    for (QTreeWidgetItemIterator it(outline); *it; ++it) {
        if ((*it)->text(0) == upgradeTitle) {
            ++rows;
            EXPECT_EQ((*it)->foreground(0), disabled) << "listed as unavailable";
        } else if ((*it)->text(0) == QStringLiteral("Copy") && (*it)->parent()
                   && (*it)->parent()->text(0) == QStringLiteral("Edit")) {
            EXPECT_NE((*it)->foreground(0), disabled);
        }
    }
    // Makes sure the loop really met the hidden item, and met it once; a missing row would
    // otherwise go unnoticed.
    EXPECT_EQ(rows, 1);
}

} // namespace
