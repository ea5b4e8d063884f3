// The stencil presenter against real files: the first read, changes by another program (saved
// in place or replaced by a rename), renames, deletion, and its own saves.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Preferences/VTIStencilPresenter.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;
using AppTestSupport::canvasTitles;

namespace {

bool writeStencil(const QString &path, const QStringList &titles)
{
    VTTavloDocument document;
    VFWithoutUndo(document.undoManager(), [&] {
        for (const QString &title : titles)
            document.portfolio()->addModel()->setSheetTitle(title);
    });
    Error error;
    return document.writeSafelyToURL(path, DocumentTypes::Stencil, SaveOperation::Save, &error);
}

/// Gives the file a modification date clearly later than any it had.
void touchLater(const QString &path, int seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

/// Runs the event loop until `done` or two seconds passed; answers `done()`.
template<class Condition>
bool waitFor(Condition done, int milliseconds = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

void settle()
{
    waitFor([] { return false; }, 300);
}

class StencilPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = sandbox.path(QStringLiteral("Shapes.tstencil"));
        ASSERT_TRUE(writeStencil(path, {QStringLiteral("One")}));
    }

    std::unique_ptr<VTIStencilPresenter> makePresenter()
    {
        return std::make_unique<VTIStencilPresenter>(
            path, [this](VTIStencilPresenter &) { ++updates; }, [this](VTIStencilPresenter &) { ++moves; });
    }

    Sandbox sandbox;
    QString path;
    int updates = 0;
    int moves = 0;
};

TEST_F(StencilPresenterTest, ReadsTheFileAtOnceWithoutTellingTheOwner)
{
    auto presenter = makePresenter();
    ASSERT_NE(presenter->document(), nullptr);
    EXPECT_TRUE(presenter->document()->isThemeless());
    EXPECT_EQ(canvasTitles(*presenter->document()), QStringList {QStringLiteral("One")});
    EXPECT_EQ(presenter->fileURL(), path);
    EXPECT_EQ(presenter->warning(), nullptr);
    EXPECT_TRUE(presenter->isRegisteredAsFilePresenter());
    EXPECT_EQ(updates, 0);

    presenter->invalidate();
    EXPECT_FALSE(presenter->isRegisteredAsFilePresenter());
    EXPECT_EQ(presenter->document(), nullptr);
    ASSERT_TRUE(writeStencil(path, {QStringLiteral("Two")}));
    touchLater(path, 5);
    settle();
    EXPECT_EQ(updates, 0);
}

TEST_F(StencilPresenterTest, AChangeByAnotherProgramRevertsInPlaceOnce)
{
    auto presenter = makePresenter();
    GraphDocument *document = presenter->document();

    // Replaced by a rename, as careful programs save.
    ASSERT_TRUE(writeStencil(path, {QStringLiteral("A"), QStringLiteral("B")}));
    touchLater(path, 10);
    ASSERT_TRUE(waitFor([&] { return updates == 1; }));
    EXPECT_EQ(presenter->document(), document);
    EXPECT_EQ(canvasTitles(*document), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));

    // A further notice without a newer date is no change.
    presenter->presentedItemDidChange();
    settle();
    EXPECT_EQ(updates, 1);

    // Written in place.
    const QString copy = sandbox.path(QStringLiteral("copy.tstencil"));
    ASSERT_TRUE(writeStencil(copy, {QStringLiteral("C")}));
    QFile source(copy);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    {
        QFile target(path);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(bytes);
    }
    touchLater(path, 20);
    ASSERT_TRUE(waitFor([&] { return updates >= 2 && canvasTitles(*document) == QStringList {QStringLiteral("C")}; }));
    EXPECT_EQ(moves, 0);
}

TEST_F(StencilPresenterTest, UnsavedEditsAreNotThrownAwayForAChangeOnDisk)
{
    auto presenter = makePresenter();
    GraphDocument *document = presenter->document();
    VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->addModel()->setSheetTitle(QStringLiteral("Mine")); });
    document->updateChangeCount(true);

    ASSERT_TRUE(writeStencil(path, {QStringLiteral("Theirs")}));
    touchLater(path, 10);
    ASSERT_TRUE(waitFor([&] { return presenter->hasConflictingChange(); }));
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(canvasTitles(*document), (QStringList {QStringLiteral("One"), QStringLiteral("Mine")}));
}

TEST_F(StencilPresenterTest, ARenameIsFollowedAndADeletionClosesTheDocument)
{
    auto presenter = makePresenter();
    GraphDocument *document = presenter->document();
    const QString renamed = sandbox.path(QStringLiteral("Renamed.tstencil"));
    ASSERT_TRUE(QFile::rename(path, renamed));
    ASSERT_TRUE(waitFor([&] { return moves == 1; }));
    EXPECT_EQ(presenter->document(), document);
    EXPECT_EQ(presenter->fileURL(), renamed);
    EXPECT_EQ(presenter->presentedItemURL(), renamed);

    ASSERT_TRUE(QFile::remove(renamed));
    ASSERT_TRUE(waitFor([&] { return moves == 2; }));
    EXPECT_EQ(presenter->document(), nullptr);
    EXPECT_EQ(presenter->fileURL(), renamed);
    // Gone is reported once, whatever else happens in the folder.
    ASSERT_TRUE(writeStencil(sandbox.path(QStringLiteral("Other.tstencil")), {QStringLiteral("X")}));
    settle();
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(updates, 0);
}

TEST_F(StencilPresenterTest, ItsOwnSaveIsNoChange)
{
    auto presenter = makePresenter();
    GraphDocument *document = presenter->document();
    VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->addModel()->setSheetTitle(QStringLiteral("Two")); });
    document->updateChangeCount(true);
    Error error;
    ASSERT_TRUE(presenter->forceSave(&error)) << error.toString().toStdString();
    settle();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(presenter->document(), document);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(canvasTitles(*GraphDocument::documentWithContentsOfURL(path, DocumentTypes::Stencil, &error)),
              (QStringList {QStringLiteral("One"), QStringLiteral("Two")}));

    // A later change by someone else still counts.
    ASSERT_TRUE(writeStencil(path, {QStringLiteral("Three")}));
    touchLater(path, 30);
    ASSERT_TRUE(waitFor([&] { return updates == 1; }));
}

TEST_F(StencilPresenterTest, AnUnreadableFileGivesNoDocumentUntilItCanBeRead)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a stencil");
    }
    auto presenter = makePresenter();
    EXPECT_EQ(presenter->document(), nullptr);
    EXPECT_EQ(presenter->warning(), nullptr);
    EXPECT_TRUE(presenter->isRegisteredAsFilePresenter());
    Error error;
    EXPECT_FALSE(presenter->forceSave(&error));
    EXPECT_FALSE(error.isNull());

    ASSERT_TRUE(writeStencil(path, {QStringLiteral("Fixed")}));
    touchLater(path, 10);
    ASSERT_TRUE(waitFor([&] { return updates == 1; }));
    ASSERT_NE(presenter->document(), nullptr);
    EXPECT_EQ(canvasTitles(*presenter->document()), QStringList {QStringLiteral("Fixed")});
}

TEST_F(StencilPresenterTest, UnacceptedScriptActionsGiveAWarning)
{
    bool accepted = false;
    VTIStencilPresenter::setScriptActionsPolicy(
        {[&](const QString &) { return accepted; }, [](const GraphDocument &) { return true; }});
    auto presenter = makePresenter();
    ASSERT_NE(presenter->warning(), nullptr);
    EXPECT_EQ(presenter->warning()->stencilURL, path);
    EXPECT_EQ(presenter->warning()->document, presenter->document());
    EXPECT_FALSE(presenter->appleScriptActionsAllowed());

    // While a document is open only the date is compared; acceptance counts on a full read.
    accepted = true;
    presenter->presentedItemDidChange();
    EXPECT_NE(presenter->warning(), nullptr);
    VTIStencilPresenter::setScriptActionsPolicy({});
}

} // namespace
