// Saving and reopening documents in every format, byte-stable re-saves, atomic replacement
// of files and packages, and the light reader.
#include "support/DocumentTestSupport.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Document/TavloPlistReader.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace DocumentTestSupport;

namespace {

// Saves sample documents in the various formats, reopens them and compares content, stored bytes
// and folder listings. Most tests run writeSafelyToURL and then documentWithContentsOfURL, and
// look at the disk in between through readTavloPlistFromPath or readAll, so the stored form is
// judged apart from the model. A package is a folder whose text lives in data.plist, so byte
// comparisons first work out which file to read. Other tests make a write or load fail and check
// that the earlier file or content is still there.
class DocumentIOTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The fault is set through a static call and is not tied to a document. Clearing it here
    // covers a test that leaves early on a failed assertion, which would otherwise make later
    // saves fail.
    void TearDown() override { GraphDocumentTesting::setFault(GraphDocumentTesting::Fault::None); }
    QString path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

// Returns null after recording a failure, so callers assert on the result before using it. The
// check inside is an expectation because gtest's ASSERT macros cannot be used in a function that
// returns a value.
std::unique_ptr<GraphDocument> reopen(const QString &path)
{
    Error error;
    auto document = GraphDocument::documentWithContentsOfURL(path, {}, &error);
    EXPECT_TRUE(document) << error.toString().toStdString();
    return document;
}

TEST_F(DocumentIOTest, EveryFormatSavesAndReopensWithTheSameContent)
{
    // Everything after the format number is the expected form on disk, not an input.
    struct Row
    {
        const char *name;
        int format;
        bool package;
        VFCompression compression;
    };
    const std::vector<Row> rows {
        {"flat", 0, false, VFCompression::None},
        {"flat-compressed", 1, false, VFCompression::Gzip},
        {"package", 2, true, VFCompression::None},
        {"automatic", 3, false, VFCompression::None},
        {"package-compressed", 4, true, VFCompression::Gzip},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto document = makeSampleDocument(20);
        document->setDocumentFormat(row.format);
        const QString file = path(QString::fromLatin1(row.name) + QStringLiteral(".tavlo"));
        Error error;
        ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        EXPECT_FALSE(document->isDocumentEdited());

        bool isPackage = false;
        VFCompression compression = VFCompression::None;
        // Reads the stored property list without building a document, so form and compression are
        // known before the model is involved.
        auto top = readTavloPlistFromPath({}, file, &isPackage, &compression, &error);
        ASSERT_TRUE(top) << error.toString().toStdString();
        EXPECT_EQ(isPackage, row.package);
        EXPECT_EQ(compression, row.compression);
        EXPECT_EQ(QFileInfo(file).isDir(), row.package);
        // Two entries for the two canvases; the master canvas checked further down does not add a
        // third.
        EXPECT_EQ(top->arrayValue(QStringLiteral("Sheets")).size(), 2u);

        auto reread = reopen(file);
        ASSERT_TRUE(reread);
        // Formats 0 and 3 both end up here as a flat, uncompressed file, yet each must come back
        // as itself. The number therefore cannot be worked out from the file's form and has to be
        // stored in it.
        EXPECT_EQ(reread->documentFormat(), row.format);
        EXPECT_EQ(comparableContent(*reread), comparableContent(*document));
        EXPECT_EQ(reread->portfolio()->models().size(), 2u);
        EXPECT_EQ(reread->portfolio()->masterModels().size(), 1u);
        EXPECT_EQ(reread->creator(), document->creator());
        EXPECT_TRUE(reread->loadWarnings().isEmpty()) << reread->loadWarnings().join(QLatin1Char('\n')).toStdString();
    }
}

// A document's text is read as it comes, never held whole, so the limit on what one
// decompression may make in memory does not stop a large compressed document from reopening.
TEST_F(DocumentIOTest, ACompressedDocumentLargerThanTheDecompressionLimitReopens)
{
    auto document = makeSampleDocument(200);
    document->setDocumentFormat(1);
    const QString file = path(QStringLiteral("large.tavlo"));
    Error error;
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    // The whole text is unpacked once before the limit is lowered, since its size is needed to
    // choose a limit that is surely too small. The 1 << 30 caps the bytes read from the file at 1
    // GiB.
    const std::optional<QByteArray> text = VFDataDecompressIfNeeded(*TavloPlistReader::readFile(file, 1 << 30, &error),
                                                                    &error);
    ASSERT_TRUE(text);
    // A quarter of the real size: a text of 400000 bytes would get a limit of 100000.
    VFSetDecompressionLimit(text->size() / 4);
    // The limit applies to the whole process, so the guard resets it even when an assertion below
    // returns early.
    const auto restore = qScopeGuard([] { VFSetDecompressionLimit(0); });
    // Shows that the limit really bites. Without this check, the reopening below could succeed
    // simply because no limit was in force.
    EXPECT_FALSE(VFDataDecompressIfNeeded(*TavloPlistReader::readFile(file, 1 << 30, &error), &error))
        << "the file expands past the limit";
    auto reread = reopen(file);
    ASSERT_TRUE(reread);
    EXPECT_EQ(comparableContent(*reread), comparableContent(*document));
}

// A plain document's text goes into the file a piece at a time as it is made; the file holds
// the same bytes as the text made whole, however many pieces it took.
TEST_F(DocumentIOTest, APlainDocumentWrittenInPiecesHoldsTheWholeText)
{
    auto document = makeSampleDocument(9000);
    document->setDocumentFormat(0);
    const QString file = path(QStringLiteral("plain.tavlo"));
    Error error;
    // Saving first settles the metadata, so that the copy and the text made whole below describe
    // the same state of the document.
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    const QString copy = path(QStringLiteral("copy.tavlo"));
    ASSERT_TRUE(document->writeSafelyToURL(copy, {}, SaveOperation::SaveTo, &error)) << error.toString().toStdString();
    const std::optional<QByteArray> whole = document->dataOfType({}, &error);
    ASSERT_TRUE(whole);
    // 2 << 20 is 2097152 bytes. The check keeps the test meaningful if the sample ever shrinks, as
    // a short text might be written in one go.
    EXPECT_GT(whole->size(), 2 << 20) << "the text takes several pieces";
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(readAll(copy) == *whole);
    EXPECT_TRUE(readAll(file) == *whole);
    auto reread = reopen(file);
    ASSERT_TRUE(reread);
    EXPECT_EQ(comparableContent(*reread), comparableContent(*document));
}

TEST_F(DocumentIOTest, ReopenedDocumentKeepsModelDetails)
{
    auto document = makeSampleDocument();
    const QString file = path(QStringLiteral("a.tavlo"));
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    auto reread = reopen(file);
    ASSERT_TRUE(reread);
    // Borrowed from the portfolio, so reread must outlive this pointer and the ones taken from it
    // below.
    VTModel *first = reread->portfolio()->models().front().get();
    EXPECT_EQ(first->sheetTitle(), QStringLiteral("Ground floor"));
    ASSERT_EQ(first->layers().size(), 3u);
    EXPECT_EQ(first->activeLayer()->name(), QStringLiteral("Furniture"));
    EXPECT_FALSE(first->layers()[2]->isVisible());
    EXPECT_TRUE(first->layers()[2]->isLocked());
    EXPECT_EQ(first->horizontalPages(), 3);
    EXPECT_EQ(first->verticalPages(), 2);
    // The half unit shows that fractions are kept and not rounded to whole numbers.
    EXPECT_EQ(first->canvasSize(), QSizeF(1000, 800.5));
    Graphic *wall = first->layers()[0]->graphics().front().get();
    EXPECT_EQ(wall->graphicName(), QStringLiteral("North wall"));
    EXPECT_EQ(wall->notes().plainText(), QStringLiteral("Load-bearing — check with the engineer"));
    // The lookup must return the very same object, which shows that loading also fills the index
    // by ID and not just the layers.
    EXPECT_EQ(first->getGraphicForUniqueID(wall->uniqueID()), wall);
    EXPECT_EQ(first->allGraphics().size(), 7u); // wall, two groups, chair, table, lamp, secret
    EXPECT_EQ(reread->windowInfo().boolValue(QStringLiteral("ShowRuler")), true);
}

TEST_F(DocumentIOTest, UnchangedDocumentResavesToTheSameBytes)
{
    // Format 3 is left out; the format test above shows it storing a flat, uncompressed file just
    // as format 0 does.
    for (int format : {0, 1, 2, 4}) {
        SCOPED_TRACE(format);
        auto document = makeSampleDocument(5);
        document->setDocumentFormat(format);
        const QString file = path(QStringLiteral("same%1.tavlo").arg(format));
        ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
        const QString data = QFileInfo(file).isDir() ? QDir(file).filePath(QStringLiteral("data.plist")) : file;
        // For formats 1 and 4 these are the compressed bytes. A gzip header has a field for a
        // time, so equality below also requires that no changing time is written there.
        const QByteArray first = readAll(data);

        auto reread = reopen(file);
        ASSERT_TRUE(reread);
        // Nothing was edited since loading, so this save must not renew dates or other metadata;
        // any such change would show in the next comparison.
        ASSERT_TRUE(reread->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
        EXPECT_EQ(readAll(data), first);

        // An edit renews the modification date's owner and makes the bytes differ.
        reread->portfolio()->models().front()->setSheetTitle(QStringLiteral("Renamed"));
        EXPECT_TRUE(reread->isDocumentEdited());
        ASSERT_TRUE(reread->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
        EXPECT_NE(readAll(data), first);
        EXPECT_FALSE(reread->isDocumentEdited());
    }
}

TEST_F(DocumentIOTest, SaveToWritesACopyAndLeavesTheDocumentAlone)
{
    auto document = makeSampleDocument();
    const QString file = path(QStringLiteral("own.tavlo"));
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    // The edit comes between the two saves, so there is a pending change whose flag save-to could
    // wrongly clear.
    document->portfolio()->models().front()->setSheetTitle(QStringLiteral("Edited"));
    ASSERT_TRUE(document->writeSafelyToURL(path(QStringLiteral("copy.tavlo")), {}, SaveOperation::SaveTo, nullptr));
    // Unlike Save, save-to neither moves the document to the new path nor marks the edit as saved.
    EXPECT_EQ(document->fileURL(), file);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("copy.tavlo"))));
}

// A copy taken for a writer on another thread (autosave) has each run of its graphics lists
// written by a helper thread, each with a style memo of its own, however short the list: what
// the writer writes is still what save-to writes, byte for byte, for graphics made one by one
// in looks that repeat, lines with ends and without, and lists of one run and of several.
TEST_F(DocumentIOTest, ACopysWriterWritesWhatSaveToWrites)
{
    // The shapes count is half of what is added: each round of the loop below makes one shape and
    // one line, so 2000 stands for 4000 graphics.
    struct Row
    {
        const char *name;
        int format;
        int shapes;
    };
    const std::vector<Row> rows {
        {"flat, one run", 0, 300},
        {"flat, four runs", 0, 2000},
        {"package, three runs", 2, 1200},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto document = makeSampleDocument(20);
        document->setDocumentFormat(row.format);
        VTModel *canvas = document->portfolio()->models().back().get();
        const auto head = LineEnd::lineEndWithName(QStringLiteral("FilledArrow"));
        GraphicList graphics;
        for (int i = 0; i < row.shapes; ++i) {
            // Lays the shapes out in rows of 50. The division is done on integers before the
            // multiplication, so i = 73 gives x = 23 * 20.5 = 471.5 and y = 1 * 20.25 = 20.25.
            auto shape = ShapedGraphic::make(QRectF(i % 50 * 20.5, i / 50 * 20.25, 15, 15.5));
            // Hues repeat every 40 shapes and the line widths below every 3, so a full combination
            // returns after 120: shapes 0 and 120 look alike though each was styled on its own.
            shape->setFillStyle(shape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::fromHSB((i % 40) / 40.0, 0.5, 0.9)));
            shape->setStrokeStyle(shape->strokeStyle()->styleWithLineWidth(1 + i % 3));
            graphics.push_back(shape);
            // The factor -0.1 yields awkward numbers on purpose for a byte comparison: i = 0 gives
            // negative zero, and i = 3 gives a value that is not exactly -0.3.
            auto line = LineGraphic::make({QPointF(i, 0.5 * i), QPointF(i + 10, -0.1 * i)});
            line->setStrokeStyle(line->strokeStyle()->styleWithColor(VTColor::gray(0.2)));
            if (i % 3 == 0)
                line->setLineStyle(line->lineStyle()->styleWithHeadArrow(head));
            graphics.push_back(line);
        }
        // Added without undo, so filling the canvas leaves no undo steps behind.
        VFWithoutUndo(document->undoManager(), [&] { canvas->addGraphics(graphics); });
        // Saved once, the document is clean: its metadata stays as it is for what follows.
        Error error;
        ASSERT_TRUE(document->writeSafelyToURL(path(QStringLiteral("saved.tavlo")), {}, SaveOperation::Save, &error))
            << error.toString().toStdString();
        // The writer is taken on this thread, where the document lives; only the writing itself
        // moves to the other one.
        std::optional<GraphDocument::CopyWriter> writer = document->copyWriter({}, &error);
        ASSERT_TRUE(writer) << error.toString().toStdString();
        const QString copy = path(QStringLiteral("copy %1.tavlo").arg(row.format));
        bool copied = false;
        // The lambda captures locals by reference, so the join has to finish before copied and
        // error are read or go out of scope.
        std::thread([&] { copied = (*writer)(copy, &error); }).join();
        ASSERT_TRUE(copied) << error.toString().toStdString();
        const QString savedTo = path(QStringLiteral("saved to %1.tavlo").arg(row.format));
        ASSERT_TRUE(document->writeSafelyToURL(savedTo, {}, SaveOperation::SaveTo, &error)) << error.toString().toStdString();

        // Picks the file that holds the text: data.plist inside a package, otherwise the file
        // itself.
        const auto data = [](const QString &file) {
            return readAll(QFileInfo(file).isDir() ? QDir(file).filePath(QStringLiteral("data.plist")) : file);
        };
        // Two files that both failed to read would compare as equal, so an empty result is ruled
        // out first.
        ASSERT_FALSE(data(savedTo).isEmpty());
        EXPECT_TRUE(data(copy) == data(savedTo));
        // For a package, equal text is not enough; both folders must also list the same entries.
        EXPECT_EQ(listTree(copy), listTree(savedTo));
    }
}

TEST_F(DocumentIOTest, WrongTypeIsRefusedAndNothingIsWritten)
{
    auto document = makeSampleDocument();
    Error error;
    const QString file = path(QStringLiteral("picture.tavlo"));
    // An image type is not one the document can save as, and the check at the end of this group
    // shows that the refusal leaves no file at the path.
    EXPECT_FALSE(document->writeSafelyToURL(file, QStringLiteral("public.png"), SaveOperation::Save, &error));
    EXPECT_EQ(error.domain(), TavloErrors::Domain);
    EXPECT_EQ(error.code(), TavloErrors::WrongTypeOrExportFailed);
    EXPECT_TRUE(error.localizedDescription().startsWith(QStringLiteral("Error saving to ")));
    EXPECT_FALSE(QFileInfo::exists(file));
    // Every native kind is accepted, flat or package.
    EXPECT_TRUE(document->writeSafelyToURL(path(QStringLiteral("s.tstencil")),
                                           QStringLiteral("com.vantaworks.vantatavlo.tstencil-package"),
                                           SaveOperation::SaveAs, nullptr));
    // Saving under the stencil type also changes the document itself, which from then on reports
    // being a palette.
    EXPECT_TRUE(document->isPalette());
}

TEST_F(DocumentIOTest, FlatAndPackageReplaceEachOtherAndKeepVersionControlFolders)
{
    auto document = makeSampleDocument();
    const QString file = path(QStringLiteral("switch.tavlo"));
    document->setDocumentFormat(0);
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    ASSERT_TRUE(QFileInfo(file).isFile());

    // Same path, other form: the file has to give way to a folder of the same name.
    document->setDocumentFormat(2);
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    ASSERT_TRUE(QFileInfo(file).isDir());
    // The folder gets an entry from version control, both nested and as a file, and one stray file
    // that belongs to neither it nor the document.
    ASSERT_TRUE(QDir(file).mkpath(QStringLiteral(".git/objects")));
    ASSERT_TRUE(writeAll(QDir(file).filePath(QStringLiteral(".git/HEAD")), "ref: refs/heads/main\n"));
    ASSERT_TRUE(writeAll(QDir(file).filePath(QStringLiteral("stray.txt")), "not ours"));

    document->portfolio()->models().front()->setSheetTitle(QStringLiteral("Changed"));
    // Saving replaces the package as a whole. What survives from the old folder is carried over by
    // choice, which is why .git is still there and stray.txt is not.
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    EXPECT_EQ(readAll(QDir(file).filePath(QStringLiteral(".git/HEAD"))), QByteArray("ref: refs/heads/main\n"));
    EXPECT_TRUE(QFileInfo(QDir(file).filePath(QStringLiteral(".git/objects"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(QDir(file).filePath(QStringLiteral("stray.txt"))));
    EXPECT_TRUE(document->hasSourceControlFileWrappers());

    // A flat file has no room for extra entries, so this switch takes the .git folder with it.
    document->setDocumentFormat(1);
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(VFDataIsGzipCompressed(readAll(file)));
    // The listing covers the whole parent folder, so it also shows that none of the four saves
    // left a temporary file or a set-aside old version next to the document.
    EXPECT_EQ(listTree(folder.path()), QStringList {QStringLiteral("switch.tavlo")});
}

TEST_F(DocumentIOTest, FailedWriteLeavesThePreviousFileAndNoTemporaries)
{
    // The old format is on disk when the save in the new format fails at the point named by fault.
    struct Row
    {
        const char *name;
        int oldFormat;
        int newFormat;
        GraphDocumentTesting::Fault fault;
    };
    // The rows cover each pairing of flat and package, because replacing a file and replacing a
    // folder take different steps. FailAfterPackageData stops once the data is written, so a
    // finished data.plist alone must not be enough to displace the old document.
    const std::vector<Row> rows {
        {"flat over flat, half written", 0, 1, GraphDocumentTesting::Fault::FailHalfwayThroughData},
        {"package over flat, half written", 0, 2, GraphDocumentTesting::Fault::FailHalfwayThroughData},
        {"package over flat, after data", 0, 4, GraphDocumentTesting::Fault::FailAfterPackageData},
        {"flat over package, half written", 2, 0, GraphDocumentTesting::Fault::FailHalfwayThroughData},
        {"package over package, after data", 2, 2, GraphDocumentTesting::Fault::FailAfterPackageData},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A folder of its own for each row, so the listings hold nothing from other rows.
        QTemporaryDir place;
        const QString file = QDir(place.path()).filePath(QStringLiteral("doc.tavlo"));
        auto document = makeSampleDocument();
        document->setDocumentFormat(row.oldFormat);
        ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
        const QStringList before = listTree(place.path());
        // Worked out while the old form is on disk. After the failed save the same path must still
        // lead to the same bytes, which it would not if file and folder had been swapped.
        const QString data = QFileInfo(file).isDir() ? QDir(file).filePath(QStringLiteral("data.plist")) : file;
        const QByteArray oldBytes = readAll(data);

        // Without an edit the new text could equal the old one, and the edited flag checked below
        // would have nothing to report.
        document->portfolio()->models().front()->setSheetTitle(QStringLiteral("Lost edit"));
        document->setDocumentFormat(row.newFormat);
        GraphDocumentTesting::setFault(row.fault);
        Error error;
        EXPECT_FALSE(document->writeSafelyToURL(file, {}, SaveOperation::Save, &error));
        // Cleared straight after the save under test so that it affects nothing else in the loop.
        GraphDocumentTesting::setFault(GraphDocumentTesting::Fault::None);
        EXPECT_EQ(error.domain(), TavloErrors::Domain);
        // An equal listing means both that the old form is still in place and that no temporaries
        // remain.
        EXPECT_EQ(listTree(place.path()), before);
        EXPECT_EQ(readAll(data), oldBytes);
        // A failed save must not mark the edit as saved, or the user could close the document and
        // lose it.
        EXPECT_TRUE(document->isDocumentEdited());
        ASSERT_TRUE(reopen(file));
    }
}

TEST_F(DocumentIOTest, WriteIntoAMissingFolderFailsCleanly)
{
    auto document = makeSampleDocument();
    Error error;
    // Saving creates no parent folders: the empty listing below shows that not even "no" was made.
    EXPECT_FALSE(document->writeSafelyToURL(path(QStringLiteral("no/such/folder/doc.tavlo")), {}, SaveOperation::Save,
                                            &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_TRUE(listTree(folder.path()).isEmpty());
}

TEST_F(DocumentIOTest, LoadingClearsUndoAndKeepsTheOldContentOnFailure)
{
    auto document = makeSampleDocument();
    const QString file = path(QStringLiteral("u.tavlo"));
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));

    auto other = makeSampleDocument();
    // Gives the document an edit and an undo step, so there is something to lose when the load
    // fails.
    other->portfolio()->models().front()->setSheetTitle(QStringLiteral("Pending"));
    ASSERT_TRUE(other->undoManager()->canUndo());
    // The text stops inside a key, after a valid beginning, so the reader has already started when
    // it meets the error.
    ASSERT_TRUE(writeAll(path(QStringLiteral("bad.tavlo")), "<?xml version=\"1.0\"?><plist><dict><key>Sheets"));
    Error error;
    EXPECT_FALSE(other->readFromURL(path(QStringLiteral("bad.tavlo")), {}, &error));
    // The pending title is still there, so the old content may be replaced only after the new one
    // has been read in full.
    EXPECT_EQ(other->portfolio()->models().front()->sheetTitle(), QStringLiteral("Pending"));

    // The same document now loads a good file. Its old undo steps refer to content that is gone,
    // so they must be dropped, and the new content counts as unedited.
    ASSERT_TRUE(other->revertToContentsOfURL(file, {}, &error)) << error.toString().toStdString();
    EXPECT_FALSE(other->undoManager()->canUndo());
    EXPECT_FALSE(other->isDocumentEdited());
    EXPECT_EQ(other->portfolio()->models().front()->sheetTitle(), QStringLiteral("Ground floor"));
    // Edits after loading register undo with the document's own manager.
    other->portfolio()->models().front()->setSheetTitle(QStringLiteral("After"));
    EXPECT_TRUE(other->undoManager()->canUndo());
}

TEST_F(DocumentIOTest, StoredSaveOptionsAndMetadataAreKept)
{
    auto document = makeSampleDocument();
    document->setSaveQuickLookFiles(false);
    document->setReadOnly(true);
    // Set before the save because Creator and Modifier are expected to take the user name from it.
    // It stays set for the rest of the process.
    qputenv("USER", "ada");
    const QString file = path(QStringLiteral("m.tavlo"));
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    auto top = readTavloPlistFromPath({}, file, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top);
    // Stored as the text "NO" and not as a boolean, so reading the flag back has to understand
    // that spelling.
    EXPECT_EQ(top->stringValue(QStringLiteral("saveQuickLookFiles")), QStringLiteral("NO"));
    EXPECT_EQ(top->stringValue(QStringLiteral("Creator")), QStringLiteral("ada"));
    EXPECT_EQ(top->stringValue(QStringLiteral("Modifier")), QStringLiteral("ada"));
    // Checks the stored type, as a date written as text would not pass.
    EXPECT_TRUE(top->value(QStringLiteral("CreationDate")).isDate());
    EXPECT_EQ(top->integerValue(QStringLiteral("DocumentVersion")), GraphDocument::currentDocumentVersion);
    auto reread = reopen(file);
    ASSERT_TRUE(reread);
    EXPECT_FALSE(reread->saveQuickLookFiles());
    EXPECT_TRUE(reread->readOnly());
    // The two dates must be equal, so the date in memory may hold no finer fraction of a second
    // than the file keeps.
    EXPECT_EQ(reread->creationDate(), document->creationDate());
    EXPECT_EQ(reread->loadedFromDocumentVersion(), GraphDocument::currentDocumentVersion);
}

TEST(DocumentFormatTest, FormatsMapToFileTypeAndCompression)
{
    // Needs no files, which is why this test does without the fixture: it checks how one format
    // number splits into a file type and a compression flag.
    struct Row
    {
        int format;
        PreferredFileType type;
        bool compressed;
    };
    const std::vector<Row> rows {{0, PreferredFileType::Flat, false},
                                 {1, PreferredFileType::Flat, true},
                                 {2, PreferredFileType::Package, false},
                                 {3, PreferredFileType::Automatic, false},
                                 {4, PreferredFileType::Package, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.format);
        GraphDocument document;
        document.setDocumentFormat(row.format);
        EXPECT_EQ(document.preferredFileType(), row.type);
        EXPECT_EQ(document.saveCompressed(), row.compressed);
        EXPECT_EQ(document.documentFormat(), row.format);
        // Numbers and codes outside the table change nothing.
        document.setDocumentFormat(5);
        // The table runs from 0 to 4, so 5 and -1 lie just outside it on either side. The format
        // compared afterwards must be the one set before, neither clamped nor reset.
        document.setDocumentFormat(-1);
        document.setPreferredFileType(3);
        EXPECT_EQ(document.documentFormat(), row.format);
    }
    // A new document leaves the choice of form open, and with nothing in it the choice falls on a
    // flat file.
    GraphDocument fresh;
    EXPECT_EQ(fresh.preferredFileType(), PreferredFileType::Automatic);
    EXPECT_TRUE(fresh.useFlatFile());
}

} // namespace
