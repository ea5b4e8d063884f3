// Quitting with edited documents, and recovering what a crashed process autosaved, as the
// application wires them: the Quit command, the document windows' save questions, and the
// recovery question of the next start, and the documents a quit leaves open coming back.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/LaunchOffers.h>
#include <VantaTavlo/Shell/StartupSequence.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/SessionDocuments.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowRestoration.h>

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <memory>

using namespace AppTestSupport;

namespace {

// The fixture joins one document controller, one delegate and one set of document windows as the
// application does, but answers the save question from `answer` and collects questions and errors
// in lists. A test drives commands through the delegate's router, then checks the documents, the
// windows and those lists. A later start is played by a second controller on the same autosave
// folder, so what passes between the two starts goes through the disk.
class QuitAndRecoveryTest : public ::testing::Test
{
protected:
    QuitAndRecoveryTest() : windows(documents, delegate.router())
    {
        documents.setAutosaveFolder(sandbox.autosaveFolder());
        // The hook reads `answer` when the question is asked, not when the hook is set, so a test
        // can change its answer between two quits.
        windows.hooks().askToSave = [this](VTAbstractDocument &document, QWidget *) {
            asked << document.displayName();
            return answer;
        };
        windows.hooks().presentError = [this](const Error &error, QWidget *) {
            errors << error.localizedDescription() + QLatin1Char(' ') + error.localizedFailureReason();
        };
        // As the start-up wires them.
        delegate.hooks().reviewDocumentsBeforeQuitting = [this] { return windows.reviewDocumentsBeforeQuitting(); };
        delegate.hooks().windowsWillTerminate = [this] {
            // Each controller is told that its window is closing, since no window is closed by
            // hand when the application ends.
            for (TavloWindowController *controller : windows.allControllers())
                controller->windowIsClosing();
        };
    }

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can count on a
        // usable folder and on a file with one canvas.
        ASSERT_TRUE(sandbox.isValid());
        ASSERT_TRUE(writeDocument(original, 1));
    }

    /// Works in the document's window as a person does: adds a canvas with the command.
    void addCanvasIn(const std::shared_ptr<VTAbstractDocument> &document)
    {
        // `value(0)` gives null for a document without a window, which the assertion then catches.
        // A failed assertion leaves only this helper, not the test that called it.
        TavloWindowController *controller = windows.controllersFor(document.get()).value(0);
        ASSERT_TRUE(controller);
        // The command is performed without naming a document, so the window is made active and its
        // view focused first. The last assertion confirms that the edit landed in this document.
        controller->window()->activateWindow();
        controller->tavloView()->setFocus();
        QApplication::setActiveWindow(controller->window());
        ASSERT_TRUE(delegate.router().perform(CommandIds::NewCanvas));
        ASSERT_TRUE(document->isDocumentEdited());
    }

    /// Starts up with the recovery question, answered with `key` as soon as it is up.
    void startAndAnswerWith(Qt::Key key)
    {
        LaunchOffers::install(delegate);
        // The timer runs before the launch calls because the question is modal: should it come up
        // in an event loop of its own inside one of them, only a timer can still press the key.
        // Being local, the timer stops when the helper returns.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                question = box->text() + QLatin1Char(' ') + box->informativeText();
                QTest::keyClick(box, key);
            }
        });
        answerer.start(20);
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        // Waits until the question was seen and no modal widget is left, for ten seconds at most.
        // `question` has to be empty beforehand, so a second call in one test would need it
        // cleared first.
        ASSERT_TRUE(waitUntil([&] { return !question.isEmpty() && !QApplication::activeModalWidget(); }, 10000));
        settleEvents();
    }

    Sandbox sandbox;
    // Members are built in the order they stand here: the path needs the sandbox, the delegate
    // needs the documents, and the windows need both the documents and the delegate's router.
    // Reordering them would hand out objects not yet built.
    QString original = sandbox.path(QStringLiteral("Plan.tavlo"));
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows;
    // Cancel is the default, so a save question a test did not expect stops the quit and leaves
    // the documents open, which the test then notices.
    DocumentWindows::SaveAnswer answer = DocumentWindows::SaveAnswer::Cancel;
    QStringList asked;
    QStringList errors;
    QString question;
};

TEST_F(QuitAndRecoveryTest, QuitSavesDocumentsWithAFileAndAsksAboutTheOthers)
{
    Error error;
    auto saved = documents.openDocument(original, true, &error);
    ASSERT_TRUE(saved) << error.toString().toStdString();
    addCanvasIn(saved);
    auto untitled = std::make_shared<VTTavloDocument>();
    // The first canvas is set up through VFWithoutUndo, so that the edit the test is about is the
    // one addCanvasIn makes afterwards.
    VFWithoutUndo(untitled->undoManager(), [&] { untitled->portfolio()->addModel()->setSheetTitle(u"Canvas 1"_qs); });
    documents.addDocument(untitled);
    windows.showDocument(*untitled);
    addCanvasIn(untitled);

    // Cancelling the question about the untitled document keeps the application running.
    answer = DocumentWindows::SaveAnswer::Cancel;
    // Performing the command succeeds even when the quit is cancelled, so the result says only
    // that the command ran. Whether the application would end shows in the documents that stay
    // open.
    ASSERT_TRUE(delegate.router().perform(CommandIds::Quit));
    EXPECT_EQ(asked, QStringList {untitled->displayName()}) << "a document with a file is not asked about";
    EXPECT_FALSE(saved->isDocumentEdited()) << "it was saved in place";
    // The file was written with one canvas and the command added one, which makes two.
    EXPECT_EQ(canvasTitles(*documents.documentForURL(original)).size(), 2);
    EXPECT_EQ(documents.documents().size(), 2u);
    EXPECT_TRUE(untitled->isDocumentEdited());

    answer = DocumentWindows::SaveAnswer::DontSave;
    ASSERT_TRUE(delegate.router().perform(CommandIds::Quit));
    settleEvents();
    EXPECT_TRUE(documents.documents().empty());
    EXPECT_TRUE(windows.allControllers().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // The test process goes on after Quit, so the last step of an application's end is called by
    // hand.
    delegate.applicationWillTerminate();

    // The file holds the change, and the next start has nothing to recover: a quit is no crash.
    VTDocumentController next;
    // The new controller stands for the next process. It has to know the autosave folder before it
    // is asked for recoveries, as that folder is all it shares with the first one.
    next.setAutosaveFolder(sandbox.autosaveFolder());
    EXPECT_TRUE(next.pendingRecoveries().isEmpty());
    auto reread = next.openDocument(original, false, &error);
    ASSERT_TRUE(reread) << error.toString().toStdString();
    EXPECT_EQ(canvasTitles(*reread).size(), 2);
}

TEST_F(QuitAndRecoveryTest, RecoveryReplacesTheOpenDocumentsContentInItsOneWindow)
{
    ASSERT_TRUE(crashAfterAnEdit(sandbox.autosaveFolder(), original));
    // The document is open already (the start opened it) when the question comes.
    Error error;
    auto open = documents.openDocument(original, true, &error);
    ASSERT_TRUE(open) << error.toString().toStdString();
    ASSERT_EQ(canvasTitles(*open).size(), 1);
    // The window is remembered so that the checks below can tell the same window from a new one
    // showing the same document.
    TavloWindowController *window = windows.controllersFor(open.get()).value(0);
    ASSERT_TRUE(window);

    startAndAnswerWith(Qt::Key_Return); // Return chooses Recover
    EXPECT_TRUE(question.contains(QStringLiteral("ended before the changes were saved"))) << question.toStdString();
    ASSERT_EQ(documents.documents().size(), 1u) << "one document for the file";
    // The recovered content goes into the document object that was open, so pointers to it held
    // elsewhere stay good. The canvas count goes from one to two while the document, its window
    // and its file path stay the same.
    EXPECT_EQ(documents.documents().front(), open);
    EXPECT_EQ(windows.controllersFor(open.get()), QList<TavloWindowController *> {window});
    EXPECT_EQ(canvasTitles(*open).size(), 2) << "the recovered content";
    EXPECT_TRUE(open->isDocumentEdited());
    EXPECT_EQ(open->fileURL(), QFileInfo(original).absoluteFilePath());
    // Recovery brings in other models, so the view has to show the first canvas the portfolio
    // holds now and not the one it showed before.
    EXPECT_EQ(window->tavloView()->graphModel(), open->portfolio()->models().front().get());
    EXPECT_TRUE(window->window()->windowTitle().startsWith(QStringLiteral("Plan"))) << window->window()->windowTitle().toStdString();

    // Saving it settles the matter.
    ASSERT_TRUE(documents.saveDocument(*open, &error)) << error.toString().toStdString();
    VTDocumentController next;
    next.setAutosaveFolder(sandbox.autosaveFolder());
    EXPECT_TRUE(next.pendingRecoveries().isEmpty());
}

TEST_F(QuitAndRecoveryTest, RecoveryOpensOneWindowWithTheRecoveredContent)
{
    ASSERT_TRUE(crashAfterAnEdit(sandbox.autosaveFolder(), original));
    // Nothing is open this time, so the recovery itself has to open the document and its window.
    // The keypad's Enter is used here, where the test above uses Return.
    startAndAnswerWith(Qt::Key_Enter);
    ASSERT_EQ(documents.documents().size(), 1u);
    const auto recovered = documents.documents().front();
    EXPECT_EQ(canvasTitles(*recovered).size(), 2);
    EXPECT_TRUE(recovered->isDocumentEdited());
    EXPECT_EQ(windows.controllersFor(recovered.get()).size(), 1);
}

/// A later start of the application in the same home: its own documents, windows and
/// delegate, wired as the start-up wires them, with the Open panel counted.
struct NextStart
{
    explicit NextStart(const QString &autosaveFolder)
    {
        documents.setAutosaveFolder(autosaveFolder);
        delegate.hooks().showOpenPanel = [this] { ++openPanels; };
    }
    void launch(const QStringList &arguments = {})
    {
        LaunchOptions options;
        options.arguments = arguments;
        StartupSequence::handleLaunch(delegate, options, false);
        settleEvents();
    }
    // Lists the files of the documents that have a window, in the controller's order. A document
    // opened without a window is left out, so comparing the result checks both the windows and
    // their order.
    QStringList shown() const
    {
        QStringList paths;
        for (const auto &document : documents.documents())
            if (!windows.controllersFor(document.get()).isEmpty())
                paths << document->fileURL();
        return paths;
    }

    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows {documents, delegate.router()};
    int openPanels = 0;
};

TEST_F(QuitAndRecoveryTest, TheDocumentsOpenAtQuitOpenAgainAtTheNextStart)
{
    // Storage file and switch are set through static functions and so outlast this fixture. The
    // last two lines of the test put them back for the tests that follow.
    WindowRestoration::setStorageFile(sandbox.path(QStringLiteral("WindowStates.plist")));
    WindowRestoration::setEnabled(true);
    const QString second = sandbox.path(QStringLiteral("Second.tavlo"));
    ASSERT_TRUE(writeDocument(second, 2));
    Error error;
    for (const QString &path : {original, second})
        ASSERT_TRUE(documents.openDocument(path, true, &error)) << error.toString().toStdString();
    // An untitled document has no file to open again.
    auto untitled = std::make_shared<VTTavloDocument>();
    documents.addDocument(untitled);
    windows.showDocument(*untitled);
    const QStringList expected {QFileInfo(original).absoluteFilePath(), QFileInfo(second).absoluteFilePath()};
    ASSERT_EQ(windows.documentsToReopenAtNextLaunch(), expected);

    // `answer` is still Cancel, so a save question at this quit would keep the documents open and
    // fail the assertion below.
    ASSERT_TRUE(delegate.router().perform(CommandIds::Quit));
    settleEvents();
    ASSERT_TRUE(documents.documents().empty());
    delegate.applicationWillTerminate();

    {
        // Each start lives in its own block, so its windows and documents are gone before the next
        // one begins.
        NextStart next(sandbox.autosaveFolder());
        next.launch();
        EXPECT_EQ(next.shown(), expected) << "both documents come back, each in a window";
        EXPECT_EQ(next.openPanels, 0);
    }
    {
        // Files given on the command line are what opens.
        NextStart next(sandbox.autosaveFolder());
        next.launch({second});
        EXPECT_EQ(next.shown(), QStringList {expected[1]});
    }
    {
        // A document gone since is left out.
        ASSERT_TRUE(QFile::remove(second));
        // The original comes back although the start before showed only the second file, so what
        // is read here is still the list recorded at the quit.
        NextStart next(sandbox.autosaveFolder());
        next.launch();
        EXPECT_EQ(next.shown(), QStringList {expected[0]});
    }
    {
        // With the General preference off, the start asks what to open.
        VFPreference::preferenceForKey(SessionDocuments::ReopenDocumentsKey, true)->setBoolValue(false);
        NextStart next(sandbox.autosaveFolder());
        next.launch();
        EXPECT_TRUE(next.shown().isEmpty());
        EXPECT_EQ(next.openPanels, 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    WindowRestoration::setEnabled(false);
    WindowRestoration::setStorageFile({});
}

} // namespace
