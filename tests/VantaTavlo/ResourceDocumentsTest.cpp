// Resources and new documents: resource folders and names, importing a stencil into the
// user's folder, where stencils and templates may be saved, and the default template.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/SaveLocation.h>
#include <TavloUI/Templates/TemplateSource.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// Runs the resource folder, save location and document controller code on real files and checks
// the answers. Each test that touches the disk holds a Sandbox and builds its paths from it or
// from the folders that ResourceFolders reports. This helper creates the parent folders and writes
// a single byte, which is enough where only a path's existence matters; it answers false if the
// file can't be opened or written. Tests that load a document use writeDocument instead, and one
// of them uses the single byte on purpose as a template that can't be read.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

TEST(ResourceFoldersTest, UniqueNamesAndSafeFileNames)
{
    Sandbox sandbox;
    const QString folder = sandbox.path(QStringLiteral("folder"));
    // The plain name and "(1)" are both taken, so the search has to go past the first number it
    // tries and end at "(2)".
    ASSERT_TRUE(touch(folder + QStringLiteral("/Shapes.tstencil")));
    ASSERT_TRUE(touch(folder + QStringLiteral("/Shapes (1).tstencil")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Flow")));
    EXPECT_EQ(QFileInfo(ResourceFolders::uniqueURLInResourceFolder(folder, QStringLiteral("/x/Shapes.tstencil"), false))
                  .fileName(),
              QStringLiteral("Shapes (2).tstencil"));
    // For a folder the number goes at the end of the whole name; for a file it goes before the
    // extension. Only the last part of the given path counts, as /x doesn't have to exist.
    EXPECT_EQ(QFileInfo(ResourceFolders::uniqueURLInResourceFolder(folder, QStringLiteral("/x/Flow"), true)).fileName(),
              QStringLiteral("Flow (1)"));
    // A name that is still free comes back unchanged, without a number.
    EXPECT_EQ(QFileInfo(ResourceFolders::uniqueURLInResourceFolder(folder, QStringLiteral("/x/New.tstencil"), false))
                  .fileName(),
              QStringLiteral("New.tstencil"));

    struct Row
    {
        const char *name;
        const char *expected;
    };
    // What follows the last slash or backslash is kept, so "../../etc/passwd" can't climb out of a
    // folder and becomes "passwd". Names with nothing usable left, such as "..", "." and "dir/",
    // become empty, and a caller has to be ready for that.
    for (const Row &row : {Row {"plain.tstencil", "plain.tstencil"}, Row {"../../etc/passwd", "passwd"},
                           Row {"..", ""}, Row {".", ""}, Row {"a\\b.tstencil", "b.tstencil"}, Row {"dir/", ""}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ResourceFolders::sanitizedFileName(QString::fromLatin1(row.name)), QString::fromLatin1(row.expected));
    }
}

TEST(ResourceFoldersTest, AStencilIsCopiedIntoTheUsersFolderUnderAFreeName)
{
    Sandbox sandbox;
    const QString stencil = sandbox.path(QStringLiteral("download/Network.tstencil"));
    ASSERT_TRUE(touch(stencil));
    Error error;
    const QString first = ResourceFolders::moveStencilToContainer(stencil, &error);
    // The second call works on the same source because the first one copies and leaves the
    // download where it was. The name is taken by now, so this copy gets "(1)".
    const QString second = ResourceFolders::moveStencilToContainer(stencil, &error);
    EXPECT_EQ(first, QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Network.tstencil")));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Network (1).tstencil"));
    EXPECT_TRUE(QFileInfo::exists(first) && QFileInfo::exists(second));
    // The copy counts as a resource in a known place, while the source in the download folder
    // doesn't, though the content is the same.
    EXPECT_TRUE(ResourceFolders::isResourceInKnownResourceLocation(first));
    EXPECT_FALSE(ResourceFolders::isResourceInKnownResourceLocation(stencil));

    // A failed copy answers nothing, with the error, instead of a path that is not there.
    error = Error();
    EXPECT_TRUE(ResourceFolders::moveStencilToContainer(sandbox.path(QStringLiteral("missing.tstencil")), &error)
                    .isEmpty());
    EXPECT_FALSE(error.isNull());
}

TEST(ResourceFoldersTest, TypesOfEachResourceType)
{
    // The numbers are resource types: 2 gives the two stencil types, flat file and package.
    EXPECT_EQ(ResourceFolders::nativeUTIsForResourceType(2),
              (QStringList {DocumentTypes::Stencil, DocumentTypes::StencilPackage}));
    EXPECT_EQ(ResourceFolders::UTIsForResourceType(1).size(), 6);
    // A number with nothing to offer gives an empty list or an empty path, so callers have to test
    // for empty.
    EXPECT_TRUE(ResourceFolders::UTIsForResourceType(3).isEmpty());
    EXPECT_TRUE(ResourceFolders::URLForResourceType(0).isEmpty());
    EXPECT_TRUE(ResourceFolders::utiConformsToTemplateUTI(DocumentTypes::TemplatePackage));
    EXPECT_FALSE(ResourceFolders::utiConformsToTemplateUTI(DocumentTypes::Stencil));
}

class SaveLocationTest : public ::testing::Test
{
protected:
    // Builds a stencil in memory only. No file is written at the path, so the answers below depend
    // on the document's type and URL, not on what is on disk. Without a path the stencil is
    // untitled.
    std::shared_ptr<VTAbstractDocument> stencil(const QString &path = {})
    {
        auto document = std::make_shared<VTTavloDocument>();
        document->setFileType(DocumentTypes::Stencil);
        document->setFileURL(path);
        return document;
    }

    // The framework makes a new fixture for each test, so every test starts with its own sandbox,
    // already set up before the body runs.
    Sandbox sandbox;
};

TEST_F(SaveLocationTest, LabelsSayWhetherTheDocumentIsSavedOrMoved)
{
    const SaveLocation::Labels untitled = SaveLocation::labelsFor(*stencil(), false);
    EXPECT_EQ(untitled.title, QStringLiteral("Save as: "));
    EXPECT_EQ(untitled.saveButton, QStringLiteral("Save"));
    EXPECT_EQ(untitled.abortButton, QStringLiteral("Don't Save"));
    EXPECT_TRUE(untitled.showsAbortButton);
    EXPECT_FALSE(untitled.isMove);

    // The same kind of document, but with a file on the desktop: the panel now speaks of moving,
    // and its cancel button means editing the file where it is.
    const SaveLocation::Labels outside =
        SaveLocation::labelsFor(*stencil(sandbox.path(QStringLiteral("Desktop/Net.vss"))), true);
    EXPECT_EQ(outside.title, QStringLiteral("Move as: "));
    EXPECT_EQ(outside.saveButton, QStringLiteral("Move and Edit"));
    EXPECT_EQ(outside.cancelButton, QStringLiteral("Edit in Place"));
    EXPECT_FALSE(outside.showsAbortButton);
    EXPECT_TRUE(outside.showsPaneLabel);

    const QList<SaveLocation::Folder> folders = SaveLocation::foldersFor(*stencil());
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders[0].path, ResourceFolders::stencilsURL());
    // No stencil type is set on this one, and it gets no save directory, unlike the stencil in the
    // next test.
    auto drawing = std::make_shared<VTTavloDocument>();
    EXPECT_TRUE(SaveLocation::saveDirectory(*drawing, nullptr).isEmpty());
}

TEST_F(SaveLocationTest, SavingNeverLosesTheExistingFileAndEditInPlaceUntitlesForeignFiles)
{
    auto document = stencil();
    const QString folder = SaveLocation::saveDirectory(*document, nullptr);
    ASSERT_FALSE(folder.isEmpty());
    Error error;
    // The name is given without an extension and the file is written as Mine.tstencil. The false
    // means that an existing file must not be replaced.
    ASSERT_TRUE(SaveLocation::save(*document, folder, QStringLiteral("Mine"), false, &error))
        << error.toString().toStdString();
    const QString target = QDir(folder).filePath(QStringLiteral("Mine.tstencil"));
    EXPECT_EQ(document->fileURL(), target);

    // A second document under the same name is refused with FileExists, and the message shows the
    // name as typed, without the extension. Passing true, as after the user agrees, lets the same
    // save through.
    auto other = stencil();
    EXPECT_FALSE(SaveLocation::save(*other, folder, QStringLiteral("Mine"), false, &error));
    EXPECT_EQ(error.code(), int(VantaErrors::FileExists));
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("\"Mine\" already exists. Do you want to replace it?"));
    EXPECT_TRUE(SaveLocation::save(*other, folder, QStringLiteral("Mine"), true, &error));
    EXPECT_FALSE(SaveLocation::save(*other, QString(), QStringLiteral("Mine"), true, &error)) << "no folder chosen";

    // Cancelling takes the URL away from a .vss stencil, which leaves it untitled. A .tstencil
    // keeps its URL and so stays tied to its file.
    auto foreign = stencil(sandbox.path(QStringLiteral("Desktop/Net.vss")));
    SaveLocation::cancel(*foreign);
    EXPECT_TRUE(foreign->fileURL().isEmpty());
    auto native = stencil(sandbox.path(QStringLiteral("Desktop/Net.tstencil")));
    SaveLocation::cancel(*native);
    EXPECT_FALSE(native->fileURL().isEmpty());
}

TEST(NewDocumentsTest, TheDefaultTemplateOrTheChooser)
{
    Sandbox sandbox;
    VTDocumentController controller;
    controller.setAutosaveFolder(sandbox.autosaveFolder());
    int choosers = 0;
    // Counts the calls instead of showing a window, so the test can tell a chooser from a created
    // document.
    controller.hooks().showTemplateChooser = [&] { ++choosers; };

    // The preference is off by default: New shows the chooser.
    Error error;
    EXPECT_FALSE(controller.newDocument(&error));
    EXPECT_EQ(choosers, 1);

    // On, but with no template anywhere: the chooser again.
    VFPreference::preferenceForKey(TemplateSource::UseDefaultTemplateKey)->setBoolValue(true);
    EXPECT_TRUE(TemplateSource::builtInDefaultTemplate().isEmpty());
    EXPECT_FALSE(controller.newDocument(&error));
    EXPECT_EQ(choosers, 2);

    // A built-in default template makes the document, untitled and unedited.
    const QString builtIn = sandbox.path(QStringLiteral("installed/Templates/") + TemplateSource::DefaultTemplateName);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(builtIn).absolutePath()));
    // Three canvases mark the template, so the count of three below shows that the content came
    // from it and not from a blank document.
    ASSERT_TRUE(writeDocument(builtIn, 3));
    EXPECT_EQ(TemplateSource::defaultDocumentTemplateURL(), builtIn);
    auto document = controller.newDocument(&error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_EQ(canvasTitles(*document).size(), 3);
    // With no URL, the new document isn't tied to the template's file. Its type is the ordinary
    // document type too.
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_EQ(document->fileType(), DocumentTypes::Tavlo);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(choosers, 2);

    // An untitled document from a template that cannot be read still comes, with a warning.
    ASSERT_TRUE(QFile::remove(builtIn) && touch(builtIn));
    // The template now holds one byte that is no document. The result has one canvas instead of
    // three, and one warning is kept for later display.
    auto fallback = controller.makeUntitledDocumentOfType(QStringLiteral("VantaTavlo Format"), &error);
    ASSERT_TRUE(fallback);
    auto *drawing = dynamic_cast<VTTavloDocument *>(fallback.get());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->pendingLoadWarnings().size(), 1);
    EXPECT_EQ(canvasTitles(*fallback).size(), 1);
}

} // namespace

namespace {

TEST(ResourceDocumentsOpenTest, AStencilFromOutsideTheResourceFoldersIsOfferedAMove)
{
    Sandbox sandbox;
    VTDocumentController controller;
    controller.setAutosaveFolder(sandbox.autosaveFolder());
    QStringList offered;
    // Records the file names offered, in order, in place of asking the user.
    controller.hooks().offerMoveToResourceFolder = [&](VTAbstractDocument &document) {
        offered << QFileInfo(document.fileURL()).fileName();
    };
    const QString outside = sandbox.path(QStringLiteral("Desktop/Outside.tstencil"));
    const QString inside = QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Inside.tstencil"));
    for (const QString &path : {outside, inside}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(writeDocument(path, 1));
    }

    Error error;
    // The false opens the document without displaying it, which must not raise the offer.
    auto hidden = controller.openDocument(outside, false, &error);
    ASSERT_TRUE(hidden) << error.toString().toStdString();
    EXPECT_TRUE(offered.isEmpty()) << "only a displayed document is offered the move";
    EXPECT_TRUE(hidden->isPalette());
    EXPECT_TRUE(hidden->shouldEditPalette());
    // Closed so that the displayed open below begins with no document open for this path.
    controller.closeDocument(hidden);

    ASSERT_TRUE(controller.openDocument(outside, true, &error));
    ASSERT_TRUE(controller.openDocument(inside, true, &error));
    // Comparing the whole list proves two things: the outside stencil was offered once, and the
    // inside one not at all.
    EXPECT_EQ(offered, QStringList {QStringLiteral("Outside.tstencil")});
}

} // namespace
