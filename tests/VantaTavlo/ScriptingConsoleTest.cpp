// The script console as a person uses it: Window > Script Console opens the front document's
// console, each entry shows its value or its error, earlier entries come back with Up and Down,
// and a console open when its document's window closes comes back with that window.
#include "support/ScriptingShellFixture.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Window/WindowRestoration.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

namespace {

class ScriptingConsoleTest : public ScriptingShellFixture
{
protected:
    ScriptConsole *openFromWindowMenu()
    {
        QAction *item = menuBarItem({QStringLiteral("Window"), QStringLiteral("Script Console")});
        if (!item) {
            ADD_FAILURE() << "no Window > Script Console";
            return nullptr;
        }
        controller->window()->activateWindow();
        delegate.router().validateAllActions();
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        settle();
        return commands.console(document);
    }
    /// Types `entry` into the console and presses Return; answers the transcript's last line.
    static QString enter(ScriptConsole &console, const QString &entry)
    {
        console.input()->setFocus();
        QTest::keyClicks(console.input(), entry);
        QTest::keyClick(console.input(), Qt::Key_Return);
        settle();
        return console.transcript()->toPlainText().split(QLatin1Char('\n')).constLast();
    }
};

TEST_F(ScriptingConsoleTest, EntriesShowTheirValueOrErrorInTheFrontDocumentsContext)
{
    ScriptConsole *console = openFromWindowMenu();
    ASSERT_TRUE(console);
    EXPECT_TRUE(console->isVisible());
    EXPECT_EQ(console->document(), document);
    EXPECT_TRUE(console->windowTitle().contains(document->displayName()));

    struct Case
    {
        const char *entry;
        const char *shown;
    };
    const Case cases[] = {
        {"document.canvases[0].graphics.length", "2"},
        {"var kept = 20", "null"}, // no value shows as JSON does
        {"kept + 1", "21"}, // the context's globals stay from one entry to the next
        {"document.canvases[0].graphics.map(function (g) { return g.size[0]; })", "[50,200]"}, // front first,
        {"nothing.here", "error -2700: ReferenceError: nothing is not defined"},
        {"document.canvases[5].name", "error -2700: TypeError: Cannot read property 'name' of undefined"},
        {"app.make(\"canvas\", {at: 3})", "error 6:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        const QString shown = enter(*console, QString::fromUtf8(c.entry));
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.shown))) << shown.toStdString();
    }
    EXPECT_TRUE(console->transcript()->toPlainText().startsWith(QStringLiteral("> document.canvases[0].graphics.length\n2\n")))
        << "each entry as typed, then its value";
    // The menu brings the same console back to the front.
    EXPECT_EQ(openFromWindowMenu(), console);
}

TEST_F(ScriptingConsoleTest, UpAndDownRecallEarlierEntriesAndThenWhatWasBeingTyped)
{
    ScriptConsole *console = openFromWindowMenu();
    ASSERT_TRUE(console);
    for (const char *entry : {"1 + 1", "\"two\"", "3 * 3"})
        enter(*console, QString::fromUtf8(entry));
    QLineEdit *input = console->input();
    QTest::keyClicks(input, QStringLiteral("draft"));
    QStringList shown;
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
        QTest::keyClick(input, key);
        shown << input->text();
    }
    EXPECT_EQ(shown, (QStringList {"3 * 3", "\"two\"", "1 + 1", "1 + 1", "\"two\"", "3 * 3", "draft"}));
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Return);
    settle();
    EXPECT_TRUE(console->transcript()->toPlainText().endsWith(QStringLiteral("> \"two\"\n\"two\"")))
        << "a recalled entry runs again";
    EXPECT_EQ(console->history(), (QStringList {"1 + 1", "\"two\"", "3 * 3", "\"two\""}));
}

TEST_F(ScriptingConsoleTest, WithoutADocumentTheConsoleRunsInTheApplicationsContext)
{
    ScriptConsole *console = commands.showConsole(nullptr);
    ASSERT_TRUE(console);
    EXPECT_FALSE(console->isForDocument());
    EXPECT_EQ(enter(*console, QStringLiteral("[typeof document, app.name, app.documents.length]")),
              QStringLiteral("[\"undefined\",\"VantaTavlo\",1]"));
    EXPECT_NE(commands.console(document), console) << "the document has a console of its own";
}

TEST_F(ScriptingConsoleTest, AConsoleOpenWhenItsWindowClosesComesBackWithTheWindowAndItsFrame)
{
    WindowRestoration::setStorageFile(sandbox.path(QStringLiteral("WindowStates.plist")));
    WindowRestoration::setEnabled(true);
    const QString path = sandbox.path(QStringLiteral("Window.tavlo"));
    ScriptConsole *console = openFromWindowMenu();
    ASSERT_TRUE(console);
    const QRect frame(140, 160, 520, 300);
    console->setGeometry(frame);
    settle();
    const QPointer<ScriptConsole> first(console);
    const auto reopen = [&] {
        controller->window()->close();
        settle();
        document.reset();
        settle();
        Error error;
        document = documents.openDocument(path, true, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        controller = windows.controllersFor(document.get()).front();
        settle();
    };
    reopen();
    EXPECT_TRUE(first.isNull()) << "the console went with its document's last window";
    ScriptConsole *restored = commands.console(document);
    ASSERT_TRUE(restored) << "open when the window closed, open when it comes back";
    EXPECT_TRUE(restored->isVisible());
    EXPECT_EQ(restored->geometry(), frame);

    // Closed before the window closes, it stays closed.
    restored->close();
    settle();
    reopen();
    EXPECT_FALSE(commands.console(document));
    WindowRestoration::setEnabled(false);
    WindowRestoration::setStorageFile({});
}

// The console is a window of the application like any other: the application's shortcuts work
// there, except the keys its text field takes for itself; Close closes the console.
TEST_F(ScriptingConsoleTest, TheApplicationsShortcutsWorkWithTheConsoleInFront)
{
    if (QKeySequence(QKeySequence::Quit).isEmpty())
        GTEST_SKIP() << "this platform has no Quit key; the run on the X server below types it";
    ScriptConsole *console = openFromWindowMenu();
    ASSERT_TRUE(console);
    int quitAsked = 0;
    delegate.hooks().reviewDocumentsBeforeQuitting = [&quitAsked] {
        ++quitAsked;
        return false; // the person cancelled: the test goes on
    };
    const QPointer<ScriptConsole> shown = console;
    console->activateWindow();
    console->input()->setFocus();
    settle();
    // On an X server the window comes to the front when the server says so, later on a busy machine.
    (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == console->input(); }, 5000);
    ASSERT_EQ(QApplication::focusWidget(), console->input());

    // The keys the menus show (Ctrl+Q, Ctrl+S, Ctrl+W where the desktop has them).
    const auto typeShortcutOf = [&](const QString &menu, const QString &item) {
        QAction *bound = menuBarItem({menu, item});
        ASSERT_TRUE(bound && !bound->shortcut().isEmpty()) << item.toStdString();
        QTest::keySequence(console->input(), bound->shortcut());
    };
    typeShortcutOf(QStringLiteral("File"), QStringLiteral("Quit"));
    EXPECT_EQ(quitAsked, 1) << "Quit's key quits from the console too";

    VFWithoutUndo(undo(), [&] { canvas->addGraphic(ShapedGraphic::make(QRectF(10, 10, 20, 20)), canvas->layerAtIndex(0)); });
    document->updateChangeCount(true);
    ASSERT_TRUE(document->isDocumentEdited());
    typeShortcutOf(QStringLiteral("File"), QStringLiteral("Save"));
    EXPECT_FALSE(document->isDocumentEdited()) << "Save's key saves the front document";

    // The field's own keys stay the field's: Select All selects the text typed.
    QTest::keyClicks(console->input(), QStringLiteral("1 + 1"));
    QTest::keyClick(console->input(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(console->input()->selectedText(), QStringLiteral("1 + 1"));
    EXPECT_TRUE(view->selection()->selectedGraphics().empty()) << "nothing was selected on the canvas";

    typeShortcutOf(QStringLiteral("File"), QStringLiteral("Close"));
    settle();
    EXPECT_TRUE(!shown || !shown->isVisible()) << "Close's key closes the console";
    EXPECT_TRUE(controller->window()->isVisible()) << "and leaves the document's window open";
    EXPECT_EQ(documents.documents().size(), 1u);
}

// The same entries typed on a real X server, with its focus and keyboard.
TEST(ScriptingConsoleOnAnXServer, EntriesShowTheirValueOrError)
{
    AppTestSupport::ensureApplication();
    AppTestSupport::expectPassesOnAnXServer(
        QStringLiteral("ScriptingConsoleTest.EntriesShowTheirValueOrErrorInTheFrontDocumentsContext"));
}

TEST(ScriptingConsoleOnAnXServer, TheApplicationsShortcutsWork)
{
    AppTestSupport::ensureApplication();
    AppTestSupport::expectPassesOnAnXServer(QStringLiteral("ScriptingConsoleTest.TheApplicationsShortcutsWorkWithTheConsoleInFront"));
}

} // namespace
