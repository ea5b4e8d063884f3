// Documents headless, end to end: open, change through a command, save in every format,
// close and reopen; failing saves that leave the original alone; autosave and recovery after
// a process that did not shut down cleanly; the drawing document's own file content.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Documents/DocumentErrors.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// Gives an empty array for a file that cannot be opened, just as for an empty one. Two missing
// files would therefore compare equal, so a test that relies on unchanged bytes has to know that
// the file is there.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test its own sandbox with a one-canvas original, a controller that autosaves into
// that sandbox and a delegate whose menu commands act through the controller. Further controllers
// made in the tests play another process or the next start on the same autosave folder.
class DocumentEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs and restores the
        // environment.
        ASSERT_TRUE(sandbox.isValid());
        // Changes of format put copies in the trash: the sandbox's own.
        qputenv("XDG_DATA_HOME", sandbox.path(QStringLiteral("data")).toUtf8());
        // Set before a document is opened, so that autosaves land in the sandbox.
        controller.setAutosaveFolder(sandbox.autosaveFolder());
        ASSERT_TRUE(writeDocument(original, 1));
    }
    void TearDown() override
    {
        // A null array means the variable was not set at all, which differs from being set to an
        // empty value, so it is removed again instead of being set.
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    }
    // Files in the trash lie under Trash/files in the data home, which SetUp has pointed into the
    // sandbox.
    QString trashed(const QString &name) const { return sandbox.path(QStringLiteral("data/Trash/files/") + name); }

    /// Opens the original and adds a canvas through the application's command.
    VTDocumentController::DocumentPtr openAndChange()
    {
        // Returns null when opening fails, so callers assert the result. On success the document
        // has two canvases, one from the file and one unsaved.
        Error error;
        auto document = controller.openDocument(original, false, &error);
        EXPECT_TRUE(document) << error.toString().toStdString();
        if (!document)
            return nullptr;
        // Checked before the command runs, so the edited state seen afterwards can come only from
        // the new canvas.
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_TRUE(delegate.router().perform(CommandIds::NewCanvas));
        EXPECT_TRUE(document->isDocumentEdited());
        return document;
    }

    // Read while the fixture is constructed, which is before SetUp replaces the variable.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    Sandbox sandbox;
    // Built from the sandbox, so it must be declared after it. In the same way the delegate
    // follows the controller it refers to, and is destroyed before it.
    QString original = sandbox.path(QStringLiteral("original.tavlo"));
    VTDocumentController controller;
    TavloAppDelegate delegate {controller};
};

// Each round converts the document that the round before reopened. The first turns the original
// into flat.tavlo, the second converts flat.tavlo into flat-compressed.tavlo, and so on, so the
// canvases must survive the whole chain and not just one save.
TEST_F(DocumentEndToEndTest, ACommandChangeSurvivesSavingInEveryFormat)
{
    auto document = openAndChange();
    ASSERT_TRUE(document);
    const QStringList titles = canvasTitles(*document);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(delegate.router().validate(CommandIds::Undo).title, QStringLiteral("Undo New Canvas"));

    // The position in this list is the format number. Formats 2 and 4 are packages and are saved
    // as folders; the others give a single file here.
    const char *names[] = {"flat", "flat-compressed", "package", "automatic", "package-compressed"};
    for (int format = 0; format < 5; ++format) {
        SCOPED_TRACE(names[format]);
        const QString path = sandbox.path(QString::fromLatin1(names[format]) + QStringLiteral(".tavlo"));
        // Comes before the save, while the document still belongs to the previous file, so it is
        // that file which gets a copy in the trash.
        controller.changeDocumentFormat(*document, format);
        Error error;
        ASSERT_TRUE(controller.saveDocumentAs(*document, path, DocumentTypes::Tavlo, &error))
            << error.toString().toStdString();
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_EQ(document->fileURL(), path);
        EXPECT_EQ(QFileInfo(path).isDir(), format == 2 || format == 4);

        // Without closing, the open call would answer the document already in memory and the file
        // would not be read back.
        controller.closeDocument(document);
        document = controller.openDocument(path, false, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        EXPECT_EQ(canvasTitles(*document), titles);
        EXPECT_EQ(document->documentFormat(), format);
        EXPECT_FALSE(document->isDocumentEdited());
        // The newest entry comes first. Asking for value(0) gives an empty string on an empty
        // list, so a missing entry fails the comparison without a crash.
        EXPECT_EQ(controller.recentDocumentURLs().value(0), QFileInfo(path).absoluteFilePath());
    }
    // The original file never saw the change; the Trash holds a copy of each file converted.
    auto reread = controller.openDocument(original, false, nullptr);
    ASSERT_TRUE(reread);
    EXPECT_EQ(canvasTitles(*reread).size(), 1);
    EXPECT_EQ(contents(trashed(QStringLiteral("original.tavlo"))), contents(original));
    // The compressed package is not in this list because it was saved last and no later round
    // converted it.
    for (const char *name : {"flat", "flat-compressed", "package", "automatic"})
        EXPECT_TRUE(QFileInfo::exists(trashed(QString::fromLatin1(name) + QStringLiteral(".tavlo")))) << name;
}

TEST_F(DocumentEndToEndTest, AFormatChangeWhoseFileCannotGoToTheTrashChangesNothing)
{
    auto document = openAndChange();
    ASSERT_TRUE(document);
    const int format = document->documentFormat();
    // Picks a format sure to differ from the present one: 0 if the document is already in format
    // 2, otherwise 2.
    const int other = format == 2 ? 0 : 2;
    // With its file gone there is nothing to put in the trash, which makes the change fail.
    ASSERT_TRUE(QFile::remove(original));
    Error error;
    EXPECT_FALSE(controller.changeDocumentFormat(*document, other, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(document->documentFormat(), format);
    // Without a file the format changes at once.
    document->setFileURL({});
    // The same call as above now succeeds, so the refusal came from the file and not from the
    // format asked for.
    EXPECT_TRUE(controller.changeDocumentFormat(*document, other, &error));
    EXPECT_EQ(document->documentFormat(), other);
}

TEST_F(DocumentEndToEndTest, FailedSavesLeaveTheOriginalAndTheDocumentAlone)
{
    auto document = openAndChange();
    ASSERT_TRUE(document);
    const QByteArray before = contents(original);
    // Without this, a missing file would read as empty both before and after, and the comparisons
    // below would prove nothing.
    ASSERT_FALSE(before.isEmpty());

    // A folder that cannot exist: its parent is a file (root is not stopped by permissions).
    const QString blocker = sandbox.path(QStringLiteral("not-a-folder"));
    {
        // The inner scope closes the file, so its content is on disk before a path below it is
        // tried.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    struct Row
    {
        const char *name;
        QString path;
        QString type;
        int code;
    };
    // The first row fails because the target cannot be written, the other two because a picture
    // type does not go with a native extension, hence the two codes. The last row aims at the
    // document's own file, so the refusal has to come before anything is written.
    const std::vector<Row> rows {
        {"save-as-below-a-file", blocker + QStringLiteral("/copy.tavlo"), DocumentTypes::Tavlo,
         TavloErrors::WriteFailed},
        {"export-type-to-native-extension", sandbox.path(QStringLiteral("picture.tavlo")),
         QStringLiteral("public.png"), TavloErrors::WrongTypeOrExportFailed},
        {"export-type-over-own-file", original, QStringLiteral("public.png"), TavloErrors::WrongTypeOrExportFailed},
    };
    // All rows use the same document, so a failure that left a trace would also upset the rows
    // after it.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Error error;
        EXPECT_FALSE(controller.saveDocumentAs(*document, row.path, row.type, &error));
        EXPECT_EQ(error.domain(), TavloErrors::Domain);
        EXPECT_EQ(error.code(), row.code);
        EXPECT_FALSE(error.localizedDescription().isEmpty());
        EXPECT_EQ(contents(original), before);
        // A failed save under a new name must not leave the document pointing at that name. The
        // operation checked below must be back to a plain save as well.
        EXPECT_EQ(document->fileURL(), QFileInfo(original).absoluteFilePath());
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_EQ(document->saveOperation(), SaveOperation::Save);
    }
    // The refused export has not left a partial file either.
    EXPECT_FALSE(QFileInfo::exists(sandbox.path(QStringLiteral("picture.tavlo"))));

    // A native document under a stencil's extension is fine: both are native kinds.
    Error error;
    EXPECT_TRUE(controller.saveDocumentTo(*document, sandbox.path(QStringLiteral("copy.tstencil")),
                                          DocumentTypes::Tavlo, &error))
        << error.toString().toStdString();
    // Writing a copy elsewhere succeeds but does not save the document's own file, so its changes
    // still count as unsaved.
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(DocumentEndToEndTest, AnAutosaveLeftByACrashIsOfferedAtTheNextStart)
{
    // The first process: a change, an autosave, and then it dies without shutting down; its
    // own autosaves are not offered to itself.
    ASSERT_TRUE(crashAfterAnEdit(sandbox.autosaveFolder(), original));

    QList<AutosaveEntry> offered;
    // The hook takes the place of a recovery window and is set before launching, since the offer
    // is made during the launch calls.
    delegate.hooks().offerRecovery = [&](const QList<AutosaveEntry> &entries) { offered = entries; };
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(delegate.offeredRecoveries().size(), 1);
    EXPECT_EQ(offered[0].originalPath, QFileInfo(original).absoluteFilePath());

    Error error;
    auto recovered = controller.recoverAutosave(offered[0], &error);
    ASSERT_TRUE(recovered) << error.toString().toStdString();
    EXPECT_EQ(canvasTitles(*recovered).size(), 2);
    // The recovered change exists only in the autosave so far, so the document counts as edited
    // although it already has the original's path.
    EXPECT_TRUE(recovered->isDocumentEdited());
    EXPECT_EQ(recovered->fileURL(), QFileInfo(original).absoluteFilePath());
    // The file on disk still has one canvas. Getting two shows that the open, recovered document
    // was answered and the file not read again.
    EXPECT_EQ(canvasTitles(*controller.openDocument(original, false, nullptr)).size(), 2)
        << "the recovered document stands for the original file";

    // Saving it settles the matter: nothing is offered any more, and the file has the change.
    ASSERT_TRUE(controller.saveDocument(*recovered, &error)) << error.toString().toStdString();
    EXPECT_TRUE(controller.pendingRecoveries().isEmpty());
    // A second controller on the same folder sees what is really left on disk, independent of what
    // the first one remembers.
    VTDocumentController later;
    later.setAutosaveFolder(sandbox.autosaveFolder());
    EXPECT_TRUE(later.pendingRecoveries().isEmpty());
    // This controller has no document open, so the two canvases here come from the saved file.
    auto reread = later.openDocument(original, false, nullptr);
    ASSERT_TRUE(reread);
    EXPECT_EQ(canvasTitles(*reread).size(), 2);
}

TEST_F(DocumentEndToEndTest, TwoRunningProcessesNeverOfferEachOthersAutosaves)
{
    // Held by pointer so that it can be ended in the middle of the test while the fixture's
    // controller lives on.
    auto running = std::make_unique<VTDocumentController>();
    running->setAutosaveFolder(sandbox.autosaveFolder());
    TavloAppDelegate runningDelegate(*running);
    ASSERT_TRUE(running->openDocument(original, false, nullptr));
    ASSERT_TRUE(runningDelegate.router().perform(CommandIds::NewCanvas));
    running->autosaveAllDocuments();

    EXPECT_TRUE(controller.pendingRecoveries().isEmpty()) << "the other process is alive";
    running.reset(); // its lock goes with it, as with a process that ended
    // The same question now finds one entry, which shows that the empty answer before was due to
    // the living process and not to a missing autosave.
    EXPECT_EQ(controller.pendingRecoveries().size(), 1);
}

// Ends the session with one edited and one untouched document open, then looks at the folder as
// the next start would.
TEST_F(DocumentEndToEndTest, ACleanShutdownKeepsOnlyUnsavedWork)
{
    auto edited = openAndChange();
    const QString second = sandbox.path(QStringLiteral("second.tavlo"));
    ASSERT_TRUE(writeDocument(second, 3));
    auto clean = controller.openDocument(second, false, nullptr);
    ASSERT_TRUE(edited && clean);

    delegate.applicationWillTerminate();
    VTDocumentController next;
    next.setAutosaveFolder(sandbox.autosaveFolder());
    const QList<AutosaveEntry> pending = next.pendingRecoveries();
    // Just the edited original is pending; the second document had nothing unsaved, so no entry
    // remains for it.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].originalPath, QFileInfo(original).absoluteFilePath());
    // Discarding removes the entry for good, so asking again finds nothing.
    next.discardAutosave(pending[0]);
    EXPECT_TRUE(next.pendingRecoveries().isEmpty());
}

TEST_F(DocumentEndToEndTest, AQuitRightAfterAnAutosaveOfTheLastChangeKeepsThatChange)
{
    // Autosaves are written off the main thread: the quit that follows at once waits for the
    // last of them, which holds the last change.
    auto document = openAndChange();
    ASSERT_TRUE(document);
    // This first autosave holds two canvases. The command adds a third, and the next autosave is
    // followed by the end of the session with no wait in between. Recovering two canvases would
    // mean that the older autosave had won.
    controller.autosaveAllDocuments();
    ASSERT_TRUE(delegate.router().perform(CommandIds::NewCanvas));
    ASSERT_TRUE(controller.autosaver().autosave(*document));
    controller.autosaver().endSession();

    VTDocumentController next;
    next.setAutosaveFolder(sandbox.autosaveFolder());
    const QList<AutosaveEntry> pending = next.pendingRecoveries();
    ASSERT_EQ(pending.size(), 1);
    Error error;
    auto recovered = next.recoverAutosave(pending[0], &error);
    ASSERT_TRUE(recovered) << error.toString().toStdString();
    EXPECT_EQ(canvasTitles(*recovered).size(), 3) << "the change made just before the quit";
}

TEST_F(DocumentEndToEndTest, ADocumentClosedRightAfterItsAutosaveLeavesNothingBehind)
{
    // The removal follows the write still waiting or running, never the other way round.
    for (int round = 0; round < 3; ++round) {
        // The order of writing and removing depends on timing, so it is tried several times. The
        // change is not saved, so each round finds the original with one canvas again.
        SCOPED_TRACE(round);
        auto document = openAndChange();
        ASSERT_TRUE(document);
        controller.autosaveAllDocuments();
        controller.closeDocument(document);
        // Waits for the work in the background; looking at the folder earlier could miss a file
        // that is still to be written.
        controller.autosaver().flush();
        EXPECT_TRUE(QDir(sandbox.autosaveFolder()).entryList({QStringLiteral("*.tavlo"), QStringLiteral("*.json")}).isEmpty());
    }
}

TEST_F(DocumentEndToEndTest, RevertGoesBackToTheFileAndForgetsTheAutosave)
{
    auto document = openAndChange();
    ASSERT_TRUE(document);
    // Puts an autosave in the folder, so that the revert has something to remove.
    controller.autosaveAllDocuments();
    Error error;
    ASSERT_TRUE(delegate.router().validate(CommandIds::RevertDocument).enabled);
    ASSERT_TRUE(controller.revertDocumentToSaved(*document, &error)) << error.toString().toStdString();
    // The same document object is reloaded in place and loses the canvas that was added.
    EXPECT_EQ(canvasTitles(*document).size(), 1);
    VTDocumentController next;
    next.setAutosaveFolder(sandbox.autosaveFolder());
    EXPECT_TRUE(next.pendingRecoveries().isEmpty());
}

TEST_F(DocumentEndToEndTest, DuplicateAndSaveAsGoThroughTheFileMenu)
{
    auto document = openAndChange();
    ASSERT_TRUE(document);
    const QStringList titles = canvasTitles(*document);
    ASSERT_TRUE(delegate.router().perform(CommandIds::DuplicateDocument));
    // The duplicate has become the topmost document, so the save commands below act on it and not
    // on the original.
    auto copy = controller.topmostDocument();
    ASSERT_TRUE(copy && copy != document);
    EXPECT_TRUE(copy->fileURL().isEmpty()) << "the copy is untitled";
    EXPECT_EQ(canvasTitles(*copy), titles) << "with the unsaved edit";
    EXPECT_TRUE(document->isDocumentEdited()) << "the original is untouched";

    // Save of the untitled copy asks where (here through the panel hook), then writes there.
    const QString chosen = sandbox.path(QStringLiteral("copy.tavlo"));
    QStringList asked;
    // Notes what the panel would show and answers with a fixed path, so no window is needed.
    controller.hooks().chooseSavePath = [&](VTAbstractDocument &, QWidget *, const QString &proposed, const QString &title) {
        asked << title << QFileInfo(proposed).fileName();
        return chosen;
    };
    ASSERT_TRUE(delegate.router().validate(CommandIds::SaveDocument).enabled) << "untitled documents can be saved";
    ASSERT_TRUE(delegate.router().perform(CommandIds::SaveDocument));
    // Exactly two strings mean that the panel was asked for once. A plain Save of an untitled
    // document asks under the title of Save As.
    EXPECT_EQ(asked, (QStringList {QStringLiteral("Save As"), QStringLiteral("Untitled.tavlo")}));
    EXPECT_EQ(copy->fileURL(), chosen);
    EXPECT_FALSE(copy->isDocumentEdited());
    EXPECT_TRUE(controller.recentDocumentURLs().contains(chosen));

    // A cancelled panel writes nothing and keeps the document as it was.
    controller.hooks().chooseSavePath = [](VTAbstractDocument &, QWidget *, const QString &, const QString &) {
        // An empty path stands for a cancelled panel.
        return QString();
    };
    const QByteArray before = contents(chosen);
    // The command counts as performed even though the panel was cancelled, so success has to be
    // judged by the path and the file.
    ASSERT_TRUE(delegate.router().perform(CommandIds::SaveDocumentAs));
    EXPECT_EQ(copy->fileURL(), chosen);
    EXPECT_EQ(contents(chosen), before);
}

TEST_F(DocumentEndToEndTest, OpeningTheSameFileTwiceAnswersTheOpenDocument)
{
    bool alreadyOpen = false;
    VTDocumentController::DocumentPtr first;
    // The callback receives the document, whether it was already open, and an error. The checks
    // below rely on it having run by the time the call returns.
    controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(original), false,
                                             [&](const auto &document, bool, const Error &) { first = document; });
    controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(original), false,
                                             [&](const auto &document, bool open, const Error &) {
                                                 EXPECT_EQ(document, first);
                                                 alreadyOpen = open;
                                             });
    EXPECT_TRUE(alreadyOpen);
    // The second request has not added another document to the controller's list.
    EXPECT_EQ(controller.documents().size(), 1u);
}

TEST_F(DocumentEndToEndTest, FilesThatAreNoDocumentsFailWithTheirNameOrGoToTheirImporter)
{
    const QString garbage = sandbox.path(QStringLiteral("broken.tavlo"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no document");
    }
    // Counts the callbacks: a request that fails must still be answered, and only once.
    int calls = 0;
    Error error;
    controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(garbage), true,
                                             [&](const auto &document, bool, const Error &problem) {
                                                 ++calls;
                                                 EXPECT_FALSE(document);
                                                 error = problem;
                                             });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(error.localizedDescription().contains(QLatin1String("\"broken.tavlo\" could not be opened")))
        << error.toString().toStdString();

    // Themes go to the theme importer, and the request still completes.
    const QString theme = sandbox.path(QStringLiteral("colours.ttheme"));
    QString imported;
    controller.hooks().importTheme = [&](const QString &path) { imported = path; };
    // An empty file is enough, since the import itself is replaced by the hook. The temporary
    // object closes the file at the end of the statement.
    QFile(theme).open(QIODevice::WriteOnly);
    const QString themeType = controller.typeForContentsOfURL(theme, nullptr);
    ASSERT_EQ(themeType, QStringLiteral("com.vantaworks.vantatavlo.theme"));
    {
        calls = 0;
        controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(theme), true,
                                                 [&](const auto &document, bool, const Error &problem) {
                                                     ++calls;
                                                     // Neither a document nor an error: that is how a
                                                     // request looks when the file was handed to an
                                                     // importer.
                                                     EXPECT_FALSE(document);
                                                     EXPECT_TRUE(problem.isNull());
                                                 });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(imported, QFileInfo(theme).absoluteFilePath());
    }
    // With nothing to take them, such files are refused with a word, never silently.
    controller.hooks().importTheme = nullptr;
    Error refusal;
    controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(theme), true,
                                             [&](const auto &, bool, const Error &problem) { refusal = problem; });
    // The same file now gives an error, because the hook that would have taken it was cleared.
    EXPECT_EQ(refusal.code(), DocumentErrors::NotInstallable);
    EXPECT_EQ(refusal.localizedDescription(), QStringLiteral("\u201ccolours.ttheme\u201d is a theme."));
}

TEST(VTTavloDocumentTest, LoadWarningsComeFirstAsOneDialog)
{
    VTTavloDocument document;
    // Two separate errors go in, but a single dialog holding both messages comes out, in the order
    // given.
    document.possiblyCreateLoadWarning({Error(TavloErrors::Domain, 4, QStringLiteral("First problem")),
                                        Error(TavloErrors::Domain, 4, QStringLiteral("Second problem"))});
    std::optional<VTDocumentLoadDialog> dialog = document.popNextDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->messages, (QStringList {QStringLiteral("First problem"), QStringLiteral("Second problem")}));
    EXPECT_EQ(dialog->title, QStringLiteral("There was a problem while loading \"Untitled\"."));
    // Taking the dialog removed it, so the same warning is not shown twice.
    EXPECT_FALSE(document.popNextDialog());
}

TEST(VTTavloDocumentTest, ColorProfilesAreWrittenOnlyWhenThereAreSome)
{
    Sandbox sandbox;
    const QString without = sandbox.path(QStringLiteral("without.tavlo"));
    const QString with = sandbox.path(QStringLiteral("with.tavlo"));
    PlistDictionary profile;
    profile.insert(QStringLiteral("Name"), Plist(QStringLiteral("sRGB")));
    profile.insert(QStringLiteral("Data"), Plist(QByteArray("icc-bytes")));
    // Each pass uses a fresh document, and the two differ only in their list of profiles: one is
    // empty, the other has a single entry.
    for (const auto &[path, profiles] : {std::pair {without, PlistArray {}}, std::pair {with, PlistArray {Plist(profile)}}}) {
        VTTavloDocument document;
        VFWithoutUndo(document.undoManager(), [&] { document.portfolio()->addModel(); });
        // Format 0 is a single uncompressed file, so the key can be found by searching its bytes.
        // A package would be a folder, which contents() cannot read.
        document.setDocumentFormat(0);
        document.setColorProfiles(profiles);
        Error error;
        ASSERT_TRUE(document.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    }
    // An empty list leaves the key out altogether. The write was asserted above, so this does not
    // pass merely because the file is missing.
    EXPECT_FALSE(contents(without).contains("ColorProfiles"));
    EXPECT_TRUE(contents(with).contains("ColorProfiles"));

    // Finding the key in the bytes does not prove that it can be read, so the file is loaded into
    // a new document as well.
    VTTavloDocument reread;
    Error error;
    ASSERT_TRUE(reread.readFromURL(with, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    ASSERT_EQ(reread.colorProfiles().size(), 1u);
    EXPECT_EQ(reread.colorProfiles()[0].toDictionary().stringValue(QStringLiteral("Name")), QStringLiteral("sRGB"));
}

TEST(VTTavloDocumentTest, AnImportedCanvasIsStaggeredOnceWhenItsWindowFirstShows)
{
    VTTavloDocument document;
    // Keeps hold of the same graphics the canvas has, so that one of them can be moved and
    // inspected later.
    GraphicList shapes;
    VFWithoutUndo(document.undoManager(), [&] {
        VTModel *canvas = document.portfolio()->addModel();
        for (int i = 0; i < 3; ++i) {
            // All three shapes start on the same spot, as an import without positions would leave
            // them.
            shapes.push_back(ShapedGraphic::make(QRectF(50, 50, 20, 10)));
            canvas->addGraphic(shapes.back());
        }
    });
    document.setShouldScrambleAndLayout(true);
    int shown = 0;
    document.showWindows([&] { ++shown; });
    EXPECT_EQ(shown, 1);
    // The request is used up by the first showing, which is what keeps a later one from
    // rearranging again.
    EXPECT_FALSE(document.shouldScrambleAndLayout());
    std::vector<QPointF> corners;
    for (const GraphicPtr &shape : document.portfolio()->models().front()->graphics()) {
        corners.push_back(shape->bounds().topLeft());
        EXPECT_EQ(shape->bounds().size(), QSizeF(20, 10));
    }
    // Shape number i lands at (i, 2i), so the third is at (2, 4). The sizes stay as they were.
    EXPECT_EQ(corners, (std::vector<QPointF> {QPointF(0, 0), QPointF(1, 2), QPointF(2, 4)}));
    // The rearranging must not become a step that the user could undo.
    EXPECT_FALSE(document.undoManager()->canUndo());

    // Only the first showing rearranges.
    VFWithoutUndo(document.undoManager(), [&] { shapes.front()->setBounds(QRectF(300, 300, 20, 10)); });
    document.showWindows([&] { ++shown; });
    EXPECT_EQ(shown, 2);
    // The window was shown again, as the count of 2 proves, but the position set by hand is kept.
    EXPECT_EQ(shapes.front()->bounds().topLeft(), QPointF(300, 300));
}

TEST(DocumentControllerTest, FormatMenuItemsFollowTheTopmostDocumentsFormat)
{
    using State = VTDocumentController::FormatItemState;
    // Compares the three flags one by one, so the test does not depend on the state type having a
    // comparison of its own.
    auto same = [](const State &a, const State &b) {
        return a.visible == b.visible && a.checked == b.checked && a.enabled == b.enabled;
    };
    const State hidden {false, false, false};
    const State shown {true, false, true};
    const State marked {true, true, true};
    // Format 3: older items hidden, item 3 marked, item 4 offered, no upgrade.
    const State format3[] = {hidden, hidden, hidden, marked, shown};
    for (int tag = 0; tag < 5; ++tag)
        EXPECT_TRUE(same(VTDocumentController::formatItemState(3, tag), format3[tag])) << tag;
    EXPECT_TRUE(same(VTDocumentController::upgradeItemState(3), hidden));
    // An older format shows its own item marked and can be upgraded.
    EXPECT_TRUE(same(VTDocumentController::formatItemState(1, 1), marked));
    // Formats older than the document's own are hidden, so for format 1 the item for 0 does not
    // appear.
    EXPECT_TRUE(same(VTDocumentController::formatItemState(1, 0), hidden));
    EXPECT_TRUE(same(VTDocumentController::upgradeItemState(1), shown));
    // No document, or no format of that number: nothing to choose.
    EXPECT_FALSE(VTDocumentController::formatItemState(std::nullopt, 4).enabled);
    // A number with no format behind it is handled like a missing document: the item cannot be
    // chosen.
    EXPECT_FALSE(VTDocumentController::formatItemState(3, 7).enabled);
    EXPECT_FALSE(VTDocumentController::upgradeItemState(std::nullopt).enabled);
}

TEST(DocumentControllerTest, MovingToTheTrashClosesTheDocumentOnlyWhenTheFileMoved)
{
    Sandbox sandbox;
    // This test runs without the fixture, so it keeps the variable's old value itself and restores
    // it at the end.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", sandbox.path(QStringLiteral("data")).toUtf8());
    VTDocumentController controller;
    controller.setAutosaveFolder(sandbox.autosaveFolder());
    const QString path = sandbox.path(QStringLiteral("doomed.tavlo"));
    ASSERT_TRUE(writeDocument(path, 1));
    Error error;
    auto document = controller.openDocument(path, false, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();

    // The box is returned without waiting for an answer, which lets the test press its button.
    QMessageBox *box = controller.moveTopDocumentToTrash(nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Close \"doomed\" and move it to the trash?"));
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("Move to Trash"))
            button->click();
    // The click alone has moved the file and closed the document; no further call is needed.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(controller.documents().empty());

    // A file that cannot be moved: an error, and the document stays open.
    auto untitled = controller.newDiagramStyle(&error);
    ASSERT_TRUE(untitled);
    EXPECT_TRUE(untitled->isDiagramStyle());
    // Gives the new document a path where no file exists, so the move has to fail.
    untitled->setFileURL(sandbox.path(QStringLiteral("missing.tavlo")));
    EXPECT_FALSE(controller.moveDocumentToTrash(untitled, &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    // The first document was closed together with its file, so the one left is the document whose
    // move failed.
    EXPECT_EQ(controller.documents().size(), 1u);
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}

} // namespace

namespace {

TEST_F(DocumentEndToEndTest, TheFileMenusMoveToTrashAsksThenMovesTheDocumentsFile)
{
    CommandRouter &router = delegate.router();
    EXPECT_FALSE(router.validate(CommandIds::MoveDocumentToTrash).enabled) << "no document";
    Error error;
    auto document = controller.openDocument(original, false, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    ASSERT_TRUE(router.validate(CommandIds::MoveDocumentToTrash).enabled);
    ASSERT_TRUE(router.perform(CommandIds::MoveDocumentToTrash));
    QMessageBox *box = nullptr;
    // The menu command does not hand back its box, so it is looked up among the top-level windows.
    // Hidden boxes are skipped, as a dismissed one may still exist.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<QMessageBox *>(top); candidate && candidate->isVisible())
            box = candidate;
    ASSERT_TRUE(box);
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("Move to Trash"))
            button->click();
    EXPECT_FALSE(QFileInfo::exists(original));
    EXPECT_TRUE(QFileInfo::exists(trashed(QStringLiteral("original.tavlo"))));
    EXPECT_TRUE(controller.documents().empty());
    // With the document closed the command has nothing to act on and is disabled again, as at the
    // start.
    EXPECT_FALSE(router.validate(CommandIds::MoveDocumentToTrash).enabled);
}

} // namespace

namespace {

TEST_F(DocumentEndToEndTest, TheUpgradeItemOffersAnOlderFormatDocumentTheCurrentFormat)
{
    CommandRouter &router = delegate.router();
    EXPECT_FALSE(router.validate(CommandIds::UpgradeDocumentFormat).enabled) << "no document";
    Error error;
    auto document = controller.openDocument(original, false, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_FALSE(router.validate(CommandIds::UpgradeDocumentFormat).visible) << "already in a current format";
    const QByteArray before = contents(original);

    // Sets the format directly on the document and not through the controller, so the file stays
    // as it is and nothing goes to the trash yet.
    VFWithoutUndo(document->undoManager(), [&] { document->setDocumentFormat(1); });
    const CommandState state = router.validate(CommandIds::UpgradeDocumentFormat);
    EXPECT_TRUE(state.visible);
    ASSERT_TRUE(state.enabled);
    // Used once for each time the question is asked. It returns null when no message box is
    // visible, which the callers assert against.
    auto findQuestion = [] {
        QMessageBox *box = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<QMessageBox *>(top); candidate && candidate->isVisible())
                box = candidate;
        return box;
    };
    // Cancel keeps the older format; Return chooses Upgrade.
    ASSERT_TRUE(router.perform(CommandIds::UpgradeDocumentFormat));
    QMessageBox *box = findQuestion();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("\"original\" is stored in an older document format."));
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    EXPECT_EQ(document->documentFormat(), 1);
    // Cancelling must come before the trash is touched, not just before the format is changed.
    EXPECT_FALSE(QFileInfo::exists(trashed(QStringLiteral("original.tavlo"))));

    ASSERT_TRUE(router.perform(CommandIds::UpgradeDocumentFormat));
    box = findQuestion();
    ASSERT_TRUE(box);
    // The key goes to the box itself, not to a button, so this also checks that Upgrade is the
    // default choice.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(document->documentFormat(), VTDocumentController::UpgradedDocumentFormat);
    EXPECT_EQ(contents(trashed(QStringLiteral("original.tavlo"))), before) << "the file as it was is in the trash";
    // Now that the document is in the current format, the item disappears again.
    EXPECT_FALSE(router.validate(CommandIds::UpgradeDocumentFormat).visible);
}

} // namespace
