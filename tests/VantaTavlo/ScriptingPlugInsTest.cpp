// Automation plug-ins as a person meets them: scripts put in the scripts folder are listed by
// the action palette's pickers and under Automation in the menus, run from there (on what the
// window has selected) and from a graphic's automation action (on that graphic), can be given
// a key in the shortcut editor; one that does not load shows its error and the others load.
#include "support/ScriptingShellFixture.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Shortcuts/CommandShortcuts.h>
#include <VantaTavlo/Shortcuts/KeyboardShortcutsController.h>
#include <VantaTavlo/Window/WindowToolbar.h>

#include <TavloUI/Inspectors/Action/ActionPickers.h>
#include <TavloUI/Inspectors/Action/ActionViewModel.h>

#include <TavloShapes/Actions/Link.h>

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace {

const char *const Tidy = R"(// Moves graphics about.
function leftOf(graphic) { return graphic.origin[0]; }
({
    name: "Tidy",
    actions: {
        "rotate": function (selection) { selection.graphics.forEach(function (g) { g.rotation = 90; }); },
        "Zoom": function () {},
        "Align": function (selection) {
            var graphics = selection.graphics, left = Infinity, i;
            for (i = 0; i < graphics.length; i++)
                left = Math.min(left, leftOf(graphics[i]));
            for (i = 0; i < graphics.length; i++)
                graphics[i].origin = [left, graphics[i].origin[1]];
        },
        "Fail": function () { throw new Error("nothing to tidy"); },
        "Mark": function (selection) { selection.graphics.forEach(function (g) { g.name = "marked by " + selection.document.name; }); },
        notAnAction: 3
    }
}))";

/// Takes the file manager's place.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }
};

class ScriptingPlugInsTest : public ScriptingShellFixture
{
protected:
    std::map<QString, QByteArray> scripts() const override
    {
        return {
            {QStringLiteral("Tidy.js"), Tidy},
            {QStringLiteral("Beta.js"), "({actions: {Go: function () {}}})"},
            {QStringLiteral("Broken.js"), "({name: \"Broken\", actions: {Go: function () { }})"},
            {QStringLiteral("NoRecord.js"), "var x = 1;"},
            {QStringLiteral("Shouting.JS"), "({actions: {Go: function () {}}})"},
            {QStringLiteral("notes.txt"), "({actions: {Go: function () {}}})"},
        };
    }

    QStringList titles(QMenu *menu) const
    {
        QStringList shown;
        for (QAction *item : menu->actions())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text() + (item->isEnabled() ? "" : " (off)"));
        return shown;
    }
};

TEST_F(ScriptingPlugInsTest, TheScriptsFolderIsReadOnceAndABrokenFileShowsItsErrorWhileTheOthersLoad)
{
    std::vector<std::pair<QString, QString>> read;
    for (const ScriptPlugIn &plugIn : ScriptPlugIns::shared().plugIns())
        read.emplace_back(plugIn.identifier, plugIn.isLoaded() ? plugIn.displayName + ": " + plugIn.actions.join(", ")
                                                                : plugIn.error.left(10));
    // Only the top level's ".js" files, in name order; actions in code-point order, functions only.
    const std::vector<std::pair<QString, QString>> expected = {
        {"Beta.js", "Beta: Go"},
        {"Broken.js", "error -270"},
        {"NoRecord.js", "error 6: T"},
        {"Tidy.js", "Tidy: Align, Fail, Mark, Zoom, rotate"},
    };
    EXPECT_EQ(read, expected);

    // The Automation menu: each plug-in with its actions, the broken ones with their error.
    QAction *automation = menuBarItem({QStringLiteral("Automation")});
    ASSERT_TRUE(automation && automation->menu());
    EXPECT_EQ(titles(automation->menu()),
              (QStringList {"Beta", "Broken.js", "NoRecord.js", "Tidy", "-", "Open Scripts Folder"}));
    QAction *broken = menuBarItem({QStringLiteral("Automation"), QStringLiteral("Broken.js")});
    ASSERT_TRUE(broken && broken->menu());
    ASSERT_EQ(broken->menu()->actions().size(), 1);
    EXPECT_FALSE(broken->menu()->actions().front()->isEnabled());
    EXPECT_TRUE(broken->menu()->actions().front()->text().startsWith(QStringLiteral("error -2700: SyntaxError")))
        << broken->menu()->actions().front()->text().toStdString();
    EXPECT_EQ(titles(menuBarItem({QStringLiteral("Automation"), QStringLiteral("Tidy")})->menu()),
              (QStringList {"Align", "Fail", "Mark", "Zoom", "rotate"}));
}

TEST_F(ScriptingPlugInsTest, TheActionPalettesPickersListTheLoadedPlugInsAndTheChosenOnesActions)
{
    VFWithoutUndo(undo(), [&] { wide->setLink(std::make_shared<const Link>(Link::withJavascriptPlugin(QStringLiteral("Tidy.js"), {}))); });
    select({wide});
    auto content = palette(PaletteType::action, DisplayMode::full);
    const auto itemTitles = [&](const char *name) {
        QStringList shown;
        auto *picker = content->findChild<ActionPickers::PluginPicker *>(QString::fromLatin1(name));
        if (!picker)
            return QStringList {QStringLiteral("no picker")};
        for (QAction *item : picker->itemActions())
            shown << item->text();
        return shown;
    };
    EXPECT_EQ(itemTitles("actionPluginPicker"), (QStringList {"Beta", "Tidy"})) << "not the files that did not load";
    EXPECT_EQ(itemTitles("actionPluginActionPicker"), (QStringList {"Align", "Fail", "Mark", "Zoom", "rotate"}));
    // Choosing an action from the palette completes the graphic's automation action.
    pick(*content, "actionPluginActionPicker", 2);
    EXPECT_EQ(wide->link()->javascriptPluginReference().stringValue(QString::fromLatin1(Link::javascriptPluginActionKey)),
              QStringLiteral("Mark"));
}

TEST_F(ScriptingPlugInsTest, AMenuOrToolbarActionRunsOnTheWindowsSelectionAndItsChangesUndo)
{
    select({wide, narrow});
    QAction *align = menuBarItem({QStringLiteral("Automation"), QStringLiteral("Tidy"), QStringLiteral("Align")});
    ASSERT_TRUE(align);
    const PlistDictionary saved = savedCanvas();
    align->trigger();
    settle();
    EXPECT_EQ(narrow->geometricBounds().topLeft(), QPointF(100, 120)) << "moved to the left of the selection";
    EXPECT_EQ(wide->geometricBounds().topLeft(), QPointF(100, 100));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    undo()->undo();
    EXPECT_EQ(savedCanvas(), saved);

    // The toolbar's Automation pull-down offers the same actions.
    QAction *pullDown = controller->toolbar()->itemAction(QStringLiteral("Automation"));
    ASSERT_TRUE(pullDown && pullDown->menu());
    QAction *mark = nullptr;
    for (QAction *plugIn : pullDown->menu()->actions())
        if (plugIn->menu() && plugIn->text() == QStringLiteral("Tidy"))
            for (QAction *item : plugIn->menu()->actions())
                if (item->text() == QStringLiteral("Mark"))
                    mark = item;
    ASSERT_TRUE(mark);
    mark->trigger();
    settle();
    EXPECT_EQ(narrow->graphicName(), QStringLiteral("marked by ") + document->displayName());
    EXPECT_EQ(wide->graphicName(), narrow->graphicName());
    // Each change is a step of its own.
    undo()->undo();
    undo()->undo();
    EXPECT_EQ(savedCanvas(), saved);

    // A failing action says what failed; nothing changed.
    menuBarItem({QStringLiteral("Automation"), QStringLiteral("Tidy"), QStringLiteral("Fail")})->trigger();
    settle();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("nothing to tidy"))) << messages().front().toStdString();
    EXPECT_TRUE(messages().front().contains(QStringLiteral("Fail")));
    closeMessages();
    EXPECT_EQ(savedCanvas(), saved);
}

TEST_F(ScriptingPlugInsTest, AGraphicsAutomationActionRunsOnTheClickedGraphic)
{
    VFWithoutUndo(undo(), [&] {
        narrow->setLink(std::make_shared<const Link>(Link::withJavascriptPlugin(QStringLiteral("Tidy.js"), QStringLiteral("Mark"))));
        wide->setLink(std::make_shared<const Link>(Link::withJavascriptPlugin(QStringLiteral("Gone.js"), QStringLiteral("Mark"))));
    });
    select({wide});
    ASSERT_TRUE(controller->followLinkAtPoint(narrow->geometricBounds().center()));
    settle();
    EXPECT_EQ(narrow->graphicName(), QStringLiteral("marked by ") + document->displayName());
    EXPECT_TRUE(wide->graphicName().isEmpty()) << "the clicked graphic, not the selection";

    // An action naming a plug-in that is not in the folder says so.
    controller->followLinkAtPoint(wide->geometricBounds().center());
    settle();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("Gone.js"))) << messages().front().toStdString();
    closeMessages();
}

TEST_F(ScriptingPlugInsTest, TheShortcutEditorGivesAPlugInActionAKeyThatRunsIt)
{
    KeyboardShortcutsController &shortcuts = KeyboardShortcutsController::sharedController();
    MenuKeyboardShortcut *found = nullptr;
    for (const auto &shortcut : shortcuts.menuShortcuts())
        if (shortcut->archiveIdentifier() == QStringLiteral("Automation \u25B8 Tidy \u25B8 Align"))
            found = shortcut.get();
    ASSERT_TRUE(found) << "the editor lists the plug-in's actions";
    for (const auto &shortcut : shortcuts.menuShortcuts())
        EXPECT_FALSE(shortcut->archiveIdentifier().contains(QStringLiteral("error"))) << "an error is no command";
    found->setArchiveString(QStringLiteral("\u2318\u2325J"));
    found->save();
    QAction *align = menuBarItem({QStringLiteral("Automation"), QStringLiteral("Tidy"), QStringLiteral("Align")});
    ASSERT_TRUE(align);
    EXPECT_EQ(align->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+J")));

    select({wide, narrow});
    controller->window()->activateWindow();
    view->setFocus();
    settle();
    QTest::keyClick(view, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    settle();
    EXPECT_EQ(narrow->geometricBounds().topLeft(), QPointF(100, 120)) << "the key ran the action";
    found->setArchiveString(QString());
    found->save();
}

TEST_F(ScriptingPlugInsTest, OpenScriptsFolderMakesTheFolderAndShowsItInTheFileManager)
{
    QDir(ScriptPlugIns::folder()).removeRecursively();
    UrlCatcher opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    QAction *item = menuBarItem({QStringLiteral("Automation"), QStringLiteral("Open Scripts Folder")});
    ASSERT_TRUE(item);
    delegate.router().validateAllActions();
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    settle();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(QFileInfo(ScriptPlugIns::folder()).isDir());
    EXPECT_EQ(opener.opened, QList<QUrl> {QUrl::fromLocalFile(ScriptPlugIns::folder())});
}

// The action palette's gear menu reaches the plug-ins where they are configured: the scripts folder.
TEST_F(ScriptingPlugInsTest, ConfigureVantaAutomationOpensTheScriptsFolder)
{
    VFWithoutUndo(undo(), [&] { wide->setLink(std::make_shared<const Link>(Link::withJavascriptPlugin(QStringLiteral("Tidy.js"), {}))); });
    select({wide});
    auto content = palette(PaletteType::action, DisplayMode::full);
    QAction *configure = menuItem(*content, "actionGearMenu", QStringLiteral("Configure Vanta Automation"));
    ASSERT_TRUE(configure);
    ASSERT_TRUE(configure->isEnabled());
    UrlCatcher opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    configure->trigger();
    settle();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(opener.opened, QList<QUrl> {QUrl::fromLocalFile(ScriptPlugIns::folder())});
    EXPECT_EQ(messages(), QStringList()) << "no word of automation being unavailable";
}

// A script of the scripts folder found in the pickers, given a key and run, on a real X server.
TEST(ScriptingPlugInsOnAnXServer, APlugInIsListedGivenAKeyAndRun)
{
    AppTestSupport::ensureApplication();
    for (const char *test : {"TheActionPalettesPickersListTheLoadedPlugInsAndTheChosenOnesActions",
                             "TheShortcutEditorGivesAPlugInActionAKeyThatRunsIt"}) {
        SCOPED_TRACE(test);
        AppTestSupport::expectPassesOnAnXServer(QStringLiteral("ScriptingPlugInsTest.") + QString::fromLatin1(test));
    }
}

} // namespace

#include "ScriptingPlugInsTest.moc"
