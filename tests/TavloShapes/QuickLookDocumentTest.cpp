// The light read-only document: stored pictures found at the head of a flat file without
// reading the rest, every other form read whole, the model built only when asked, and
// hostile or damaged content refused without a crash.

#include "support/DocumentTestSupport.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Document/VTQLDocument.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {

// The explicit length keeps the zero byte near the end, where a plain C string would stop. The 33
// bytes written here and the terminator make 34.
const QByteArray thumbnailBytes = QByteArray("\x89PNG stand-in for a thumbnail \x00\x01\xfe", 34);
const QByteArray previewBytes = QByteArray("%PDF-1.4 stand-in");

/// A sample document that stores the two stand-in pictures.
class DocumentWithPictures : public GraphDocument
{
protected:
    // Saving takes its pictures from this hook, so fixed bytes let the tests compare what was
    // stored exactly, without drawing anything.
    DocumentQuickLookData quickLookData() override { return {thumbnailBytes, previewBytes}; }
};

// Failed compression gives an empty array, which the rows that expect a successful scan would then
// report.
QByteArray gzip(const QByteArray &bytes)
{
    return VFDataCreateCompressedGzipData(bytes, nullptr).value_or(QByteArray());
}

// Leaves the plist and dict elements open after the given pairs. Callers add the closing tags
// themselves, or leave them out to make a file that is cut off.
QByteArray plistHead(const QByteArray &pairs)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"x\" \"y\">\n"
                      "<plist version=\"1.0\">\n<dict>\n")
           + pairs;
}

// Writes one key with its base64 data set on a line of its own, so a reader has to skip the tabs
// and line ends around it.
QByteArray pictureKey(const char *key, const QByteArray &bytes)
{
    return QByteArray("\t<key>") + key + "</key>\n\t<data>\n\t" + bytes.toBase64() + "\n\t</data>\n";
}

} // namespace

TEST(QuickLookDocument, SavedFlatFilesLeadWithTheirPicturesInEveryForm)
{
    registerTestGraphicCoder();
    struct Row
    {
        const char *name;
        bool compressed;
    };
    // Both forms go through the same checks, so the pictures have to be found at the head of a
    // compressed file as well.
    for (const Row &row : {Row{"plain", false}, Row{"compressed", true}}) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("stored.tavlo"));
        DocumentWithPictures document;
        document.portfolio()->addModel();
        document.setPreferredFileType(PreferredFileType::Flat);
        document.setSaveCompressed(row.compressed);
        Error error;
        ASSERT_TRUE(document.writeSafelyToURL(path, QString(), SaveOperation::SaveTo, &error))
            << error.toString().toStdString();

        QByteArray thumbnail, preview;
        // The same stored bytes are checked along three routes: the scan of the raw content, the
        // static lookup by path, and the light document opened from that path.
        ASSERT_TRUE(VTQLDocumentReading::readLeadingPictures(readAll(path), &thumbnail, &preview));
        EXPECT_EQ(thumbnail, thumbnailBytes);
        EXPECT_EQ(preview, previewBytes);
        EXPECT_EQ(VTQLDocument::storedThumbnailAtURL(path), thumbnailBytes);

        std::unique_ptr<VTQLDocument> light = VTQLDocument::initWithURL(path, &error);
        ASSERT_TRUE(light) << error.toString().toStdString();
        EXPECT_EQ(light->thumbnailPNG(), thumbnailBytes);
        EXPECT_EQ(light->previewPDF(), previewBytes);
        GraphDocument *model = light->document(&error);
        ASSERT_TRUE(model) << error.toString().toStdString();
        EXPECT_EQ(model->portfolio()->models().size(), 1u);
        // A second call has to return the same pointer, so the model is kept after the first
        // request and not read again.
        EXPECT_EQ(light->document(&error), model) << "built once";
    }
}

TEST(QuickLookDocument, TheHeadScanTakesOnlyTheNarrowFormAndLeavesTheRestToTheWholeRead)
{
    // The field scanned is the expected return value. True means the scan could settle the
    // question, even if the answer is that there are no pictures; false leaves the file to the
    // whole read. The expected thumbnail counts only when scanned is true.
    struct Row
    {
        const char *name;
        QByteArray content;
        bool scanned;
        QByteArray thumbnail;
    };
    const QByteArray both = pictureKey("QuickLookThumbnail", thumbnailBytes) + pictureKey("QuickLookPreview", previewBytes);
    const std::vector<Row> rows = {
        {"pictures then other keys", plistHead(both + "\t<key>DocumentVersion</key>\n\t<integer>18</integer>\n</dict>\n</plist>\n"),
         true, thumbnailBytes},
        {"compressed", gzip(plistHead(both + "\t<key>Sheets</key>\n\t<array/>\n</dict>\n</plist>\n")), true,
         thumbnailBytes},
        {"bzip2 compressed", VFDataCreateCompressedBzip2Data(plistHead(both + "</dict></plist>"), nullptr).value_or(""),
         true, thumbnailBytes},
        {"no pictures first", plistHead("\t<key>DocumentVersion</key>\n\t<integer>18</integer>\n</dict>\n</plist>\n"),
         true, {}},
        {"only pictures, cut off after them", plistHead(both), false, {}},
        {"cut off inside the data", plistHead(pictureKey("QuickLookThumbnail", thumbnailBytes).left(40)), false, {}},
        {"markup inside the data", plistHead("<key>QuickLookThumbnail</key><data>AAAA<b/>AAAA</data></dict></plist>"),
         false, {}},
        {"entity in a key", plistHead("<key>Quick&#76;ookThumbnail</key><data>AAAA</data></dict></plist>"), false, {}},
        {"a string where data belongs", plistHead("<key>QuickLookThumbnail</key><string>x</string></dict></plist>"),
         false, {}},
        {"binary property list", PlistIO::write(PlistDictionary{{PlistKeys::QuickLookThumbnail, thumbnailBytes}},
                                                PlistIO::Format::Binary),
         false, {}},
        {"not a property list", QByteArray("<html><body>hello</body></html>"), false, {}},
        {"empty", QByteArray(), false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The thumbnail starts with other content so that the row with no pictures first proves
        // something: its scan succeeds and has to clear the old value, not just leave it alone.
        QByteArray thumbnail = "untouched", preview;
        EXPECT_EQ(VTQLDocumentReading::readLeadingPictures(row.content, &thumbnail, &preview), row.scanned);
        if (row.scanned) {
            EXPECT_EQ(thumbnail, row.thumbnail);
        }
    }
}

TEST(QuickLookDocument, PicturesElsewhereAndDocumentsWithoutThemAreReadWhole)
{
    registerTestGraphicCoder();
    QTemporaryDir folder;
    std::unique_ptr<GraphDocument> sample = makeSampleDocument();
    PlistDictionary plist = propertyList(*sample);
    plist.insert(PlistKeys::QuickLookThumbnail, thumbnailBytes); // last, as older writers put it
    const QString late = folder.filePath(QStringLiteral("late.tavlo"));
    // The picture is in the document, but the head scan does not take the binary form, so the
    // direct lookup finds nothing while opening the file whole does.
    ASSERT_TRUE(writeAll(late, PlistIO::write(plist, PlistIO::Format::Binary)));
    Error error;
    EXPECT_TRUE(VTQLDocument::storedThumbnailAtURL(late).isEmpty()) << "not found without reading the document";
    std::unique_ptr<VTQLDocument> light = VTQLDocument::initWithURL(late, &error);
    ASSERT_TRUE(light) << error.toString().toStdString();
    EXPECT_EQ(light->thumbnailPNG(), thumbnailBytes);
    ASSERT_TRUE(light->document(&error));
    EXPECT_EQ(light->document(&error)->portfolio()->models().size(), sample->portfolio()->models().size());

    // Without a stored thumbnail the document is read at once, so a bad file fails at once.
    const QString damaged = folder.filePath(QStringLiteral("damaged.tavlo"));
    // The array and dictionary are never closed, so the file decompresses well and then fails as a
    // property list.
    ASSERT_TRUE(writeAll(damaged, gzip(plistHead("<key>Sheets</key><array><dict>"))));
    // Reset before each failing call, so that a non-null error afterwards comes from that call and
    // not from an earlier one.
    error = Error();
    EXPECT_FALSE(VTQLDocument::initWithURL(damaged, &error));
    EXPECT_FALSE(error.isNull());
    error = Error();
    EXPECT_FALSE(VTQLDocument::initWithURL(folder.filePath(QStringLiteral("missing.tavlo")), &error));
    EXPECT_FALSE(error.isNull());
}
