// Damaged, hostile and foreign files: every one fails with an Error or loads with warnings.
#include "support/DocumentTestSupport.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Document/TavloPlistReader.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace DocumentTestSupport;

namespace {

// Feeds broken, odd and mutated input to the document reader and checks that it ends either in an
// Error or in a document that can be used. Small builders nest dictionaries into a property list,
// which is serialised, written to a scratch file and loaded through GraphDocument; the mutation
// test skips the file and passes bytes straight to readFromData. The fixture registers the test
// graphic coder before each test, so a graphic that goes missing was dropped for the reason its
// row names. Table tests write each row over the same file name.
QByteArray xml(const Plist &value)
{
    return PlistIO::write(value, PlistIO::Format::XML);
}

PlistDictionary canvasWith(const PlistArray &graphics)
{
    return {{QStringLiteral("SheetTitle"), QStringLiteral("C")}, {QStringLiteral("GraphicsList"), graphics}};
}

PlistDictionary documentWith(const PlistArray &sheets)
{
    return {{QStringLiteral("DocumentVersion"), 18}, {QStringLiteral("Sheets"), sheets}};
}

Plist graphic(int id)
{
    return PlistDictionary {{QStringLiteral("Class"), QStringLiteral("TestGraphic")}, {QStringLiteral("ID"), id}};
}

// gtest builds a new fixture object for each test, so each one starts with its own empty folder,
// which QTemporaryDir removes again when the object is destroyed.
class DocumentBadInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This has to come before the first load: the graphics built above name their class
        // "TestGraphic", and the counts expected below rely on that class being known.
        registerTestGraphicCoder();
        ASSERT_TRUE(folder.isValid());
    }
    QTemporaryDir folder;
};

TEST_F(DocumentBadInputTest, DamagedFilesFailWithAnError)
{
    auto good = makeSampleDocument();
    ASSERT_TRUE(good->writeSafelyToURL(folder.filePath(QStringLiteral("good.tavlo")), {}, SaveOperation::Save, nullptr));
    const QByteArray goodBytes = readAll(folder.filePath(QStringLiteral("good.tavlo")));
    const QByteArray gzipped = *VFDataCreateCompressedGzipData(goodBytes, nullptr);

    // Parentheses select the count-and-value constructor, giving 10001 empty dictionaries; braces
    // could be read as a list of two entries.
    PlistArray tooManyCanvases(10001, Plist(PlistDictionary()));
    struct Row
    {
        const char *name;
        QByteArray bytes;
        // The code tells which stage gave up. Bytes that cannot be unpacked give
        // ReadOrConvertFailed, as with the halved gzip; bytes that unpack but hold no usable
        // document give ParseFailed, as with the gzip of "garbage".
        int code;
    };
    // The random bytes need their explicit length of 5, since they begin with a zero byte and
    // would otherwise make an empty array, repeating the first row. The last row opens 5000 arrays
    // and closes none, and must still come back as an ordinary error.
    const std::vector<Row> rows {
        {"empty file", QByteArray(), TavloErrors::ParseFailed},
        {"truncated XML", goodBytes.left(goodBytes.size() / 2), TavloErrors::ParseFailed},
        {"truncated gzip", gzipped.left(gzipped.size() / 2), TavloErrors::ReadOrConvertFailed},
        {"gzip of garbage", *VFDataCreateCompressedGzipData("garbage", nullptr), TavloErrors::ParseFailed},
        {"bzip2 magic only", QByteArray("BZh9"), TavloErrors::ReadOrConvertFailed},
        {"random bytes", QByteArray("\x00\x01\x02\xff\xfe", 5), TavloErrors::ParseFailed},
        {"array at the top", xml(PlistArray {Plist(1)}), TavloErrors::ParseFailed},
        {"no canvas in Sheets", xml(documentWith({})), TavloErrors::ParseFailed},
        {"Sheets of wrong entries", xml(documentWith({Plist(1), Plist("x")})), TavloErrors::ParseFailed},
        {"too many canvases", xml(documentWith(tooManyCanvases)), TavloErrors::ParseFailed},
        {"containers nested too deep", QByteArray("<plist>") + QByteArray("<array>").repeated(5000), TavloErrors::ParseFailed},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = folder.filePath(QStringLiteral("bad.tavlo"));
        // Stopping here matters: if the write failed, the load below would test the bytes of the
        // row before.
        ASSERT_TRUE(writeAll(file, row.bytes));
        Error error;
        auto document = GraphDocument::documentWithContentsOfURL(file, {}, &error);
        EXPECT_FALSE(document);
        // A code is only a number within its domain, so both are checked.
        EXPECT_EQ(error.domain(), TavloErrors::Domain);
        EXPECT_EQ(error.code(), row.code) << error.toString().toStdString();
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
}

TEST_F(DocumentBadInputTest, MissingFilesAndBrokenPackagesFail)
{
    // A directory with nothing in it, so there is no data.plist to read.
    const QString package = folder.filePath(QStringLiteral("empty.tavlo"));
    ASSERT_TRUE(QDir().mkpath(package));
    // Here data.plist exists but is itself a directory; mkpath creates both levels at once.
    const QString loop = folder.filePath(QStringLiteral("loop.tavlo"));
    ASSERT_TRUE(QDir().mkpath(QDir(loop).filePath(QStringLiteral("data.plist"))));
    // A package whose data is a link to a file elsewhere (here a valid document) is refused.
    auto good = makeSampleDocument();
    // The link's target is a valid document, so a refusal can only come from the link and not from
    // the content.
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere.tavlo"));
    ASSERT_TRUE(good->writeSafelyToURL(elsewhere, {}, SaveOperation::Save, nullptr));
    const QString linked = folder.filePath(QStringLiteral("linked.tavlo"));
    ASSERT_TRUE(QDir().mkpath(linked));
    ASSERT_TRUE(QFile::link(elsewhere, QDir(linked).filePath(QStringLiteral("data.plist"))));
    for (const QString &path : {folder.filePath(QStringLiteral("missing.tavlo")), package, loop, linked}) {
        SCOPED_TRACE(path.toStdString());
        Error error;
        bool isPackage = false;
        // Each path goes through the low-level reader first and then the full document load,
        // because both have to refuse it.
        EXPECT_FALSE(readTavloPlistFromPath({}, path, &isPackage, nullptr, &error));
        EXPECT_EQ(error.code(), TavloErrors::ReadOrConvertFailed);
        EXPECT_FALSE(GraphDocument::documentWithContentsOfURL(path, {}, &error));
    }
}

TEST_F(DocumentBadInputTest, SurvivableProblemsLoadWithWarningsInOrder)
{
    // The expected counts describe what is left after the bad part is dropped; graphics refers to
    // the first canvas alone.
    struct Row
    {
        const char *name;
        PlistDictionary plist;
        int canvases;
        qsizetype graphics;
    };
    // documentWith sets version 18 and the insert replaces it with 99, so the version is the only
    // unusual thing about this row.
    PlistDictionary newer = documentWith({Plist(canvasWith({graphic(1)}))});
    newer.insert(QStringLiteral("DocumentVersion"), 99);
    // Each row pairs something good with something bad. In the first, two graphics go in and the
    // one of class "Alien" is dropped, leaving 1. In the layers row two canvases go in and the one
    // with 10001 layers is dropped, leaving the empty one, hence 1 canvas and 0 graphics.
    const std::vector<Row> rows {
        {"unknown graphic class",
         documentWith({Plist(canvasWith({graphic(1), Plist(PlistDictionary {{QStringLiteral("Class"), QStringLiteral("Alien")}})}))}),
         1, 1},
        {"one canvas entry of wrong type", documentWith({Plist(canvasWith({graphic(1)})), Plist(3)}), 1, 1},
        {"canvas with too many layers",
         documentWith({Plist(canvasWith({})),
                       Plist(PlistDictionary {{QStringLiteral("Layers"), PlistArray(10001, Plist(PlistDictionary()))}})}),
         1, 0},
        {"written by a newer version", newer, 1, 1},
        {"image list without an image coder",
         [] {
             PlistDictionary d = documentWith({Plist(canvasWith({}))});
             d.insert(QStringLiteral("ImageList"), PlistArray {Plist(PlistDictionary {{QStringLiteral("ImageID"), 1}})});
             return d;
         }(),
         1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = folder.filePath(QStringLiteral("odd.tavlo"));
        ASSERT_TRUE(writeAll(file, xml(row.plist)));
        Error error;
        auto document = GraphDocument::documentWithContentsOfURL(file, {}, &error);
        // An assertion, not an expectation, because the lines below dereference the document.
        ASSERT_TRUE(document) << error.toString().toStdString();
        EXPECT_EQ(int(document->portfolio()->models().size()), row.canvases);
        EXPECT_EQ(document->portfolio()->models().front()->graphicCount(), row.graphics);
        EXPECT_FALSE(document->loadWarnings().isEmpty());
        // popNextDialog takes the dialog off the queue, so the second call finding nothing proves
        // that the warnings arrive together in one dialog, in the order they were recorded.
        auto dialog = document->popNextDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->messages, document->loadWarnings());
        EXPECT_FALSE(document->popNextDialog());
    }
}

TEST_F(DocumentBadInputTest, OldSingleCanvasFormAndOtherPlistFormsAreRead)
{
    // A document without "Sheets" is itself the canvas; binary and text property lists are read too.
    const PlistDictionary single {{QStringLiteral("SheetTitle"), QStringLiteral("Only")},
                                  {QStringLiteral("GraphicsList"), PlistArray {graphic(3), graphic(4)}}};
    // Each form is also wrapped in bzip2, so unpacking and recognising the form are tested
    // together.
    for (PlistIO::Format format : {PlistIO::Format::XML, PlistIO::Format::Binary, PlistIO::Format::ASCII}) {
        SCOPED_TRACE(int(format));
        PlistIO::WriteOptions options;
        // The classic text form has strings but no numbers, while the graphic IDs here are
        // integers, so the writer is asked for typed values.
        options.typedASCIIValues = true;
        const QString file = folder.filePath(QStringLiteral("single.tavlo"));
        ASSERT_TRUE(writeAll(file, *VFDataCreateCompressedBzip2Data(PlistIO::write(single, format, options), nullptr)));
        // Starts at None so that the Bzip2 seen below must have been reported by the reader.
        VFCompression compression = VFCompression::None;
        ASSERT_TRUE(readTavloPlistFromPath({}, file, nullptr, &compression, nullptr));
        EXPECT_EQ(compression, VFCompression::Bzip2);
        Error error;
        auto document = GraphDocument::documentWithContentsOfURL(file, {}, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        ASSERT_EQ(document->portfolio()->models().size(), 1u);
        EXPECT_EQ(document->portfolio()->models().front()->sheetTitle(), QStringLiteral("Only"));
        EXPECT_EQ(document->portfolio()->models().front()->graphicCount(), 2);
        // The dictionary above carries no "DocumentVersion", so the loader has to fall back on the
        // default.
        EXPECT_EQ(document->loadedFromDocumentVersion(), GraphDocument::defaultDocumentVersion);
    }
}

TEST_F(DocumentBadInputTest, MutatedDocumentsNeverCrash)
{
    // Flip, drop and duplicate bytes of a real document, compressed and not: each mutant
    // ends in a document or an error.
    auto good = makeSampleDocument(3);
    const QByteArray plain = *good->dataOfType({}, nullptr);
    const QByteArray packed = *VFDataCreateCompressedGzipData(plain, nullptr);
    // The seed is fixed and the output of mt19937 is set by the C++ standard, so a failing mutant
    // comes back on the next run.
    std::mt19937 random(1234);
    int loaded = 0;
    for (const QByteArray &original : {plain, packed}) {
        for (int round = 0; round < 150; ++round) {
            QByteArray mutant = original;
            // Between 1 and 4 edits, applied one after another to the same copy.
            const int edits = 1 + int(random() % 4);
            // Removals can use up the whole array, and the modulo by its size below must not
            // divide by zero.
            for (int e = 0; e < edits && !mutant.isEmpty(); ++e) {
                // The result lies between 0 and size - 1, so it always names an existing byte.
                const qsizetype at = qsizetype(random() % quint32(mutant.size()));
                switch (random() % 3) {
                case 0: mutant[at] = char(random()); break;
                // Takes out 0 to 63 bytes; QByteArray stops at the end when fewer remain.
                case 1: mutant.remove(at, qsizetype(random() % 64)); break;
                // Repeats 0 to 63 bytes in place: with "abcdef", position 2 and length 3, "cde"
                // goes in at 2 and gives "abcdecdef". A length of 0 changes nothing.
                default: mutant.insert(at, mutant.mid(at, qsizetype(random() % 64))); break;
                }
            }
            // A new document for each mutant, so nothing carries over from the one before.
            GraphDocument document;
            Error error;
            if (document.readFromData(mutant, {}, &error)) {
                ++loaded;
                EXPECT_FALSE(document.portfolio()->models().empty());
                // Writing the loaded document out again walks its content, which would expose a
                // half-built model that loading alone might not.
                EXPECT_TRUE(document.dataOfType({}, nullptr));
            } else {
                EXPECT_EQ(error.domain(), TavloErrors::Domain);
            }
        }
    }
    // If all 300 mutants were refused, the checks on loaded documents would never have run and the
    // test would pass without them.
    EXPECT_GT(loaded, 0);
}

} // namespace
