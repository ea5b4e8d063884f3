// The outliner items of the clipboard as the outline plug-in reads them for a paste: which
// data counts as an outliner document, the outline read from it (a file, compressed or not,
// or a zipped package), the shapes and lines built from it, and hostile data that builds
// nothing.

#include "support/ImportTestSupport.h"

#include <OutlineReader/Format/OutlinerPasteboardServices.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/VFCompression.h>

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace {

using OutlinerPasteboard::FileWrapper;

QByteArray fixtureBytes(const char *name)
{
    QFile file(QStringLiteral(VT_SOURCE_DIR "/tests/plugins/fixtures/outline/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Pasted
{
    std::shared_ptr<GraphDocument> document = std::make_shared<GraphDocument>();
    VTModel *canvas = document->portfolio()->addModel();
    size_t shapes = 0;
    size_t lines = 0;

    /// What the application does with the clipboard's items: read, then build.
    bool paste(const QByteArray &items)
    {
        const std::optional<FileWrapper> wrapper = FileWrapper::fromSerializedRepresentation(items);
        if (!wrapper)
            return false;
        OutlinerPasteboardConverter converter;
        OutlinerPasteboardImporter importer;
        importer.setModel(canvas);
        for (const GraphicPtr &graphic : importer.loadOutlineDictionary(converter.loadXMLFromFileWrapper(*wrapper)))
            ++(dynamic_cast<LineGraphic *>(graphic.get()) ? lines : shapes);
        return true;
    }
};

class OutlinerPasteTest : public ::testing::Test
{
protected:
    void SetUp() override { ImportTestSupport::application(); }
};

TEST_F(OutlinerPasteTest, AnOutlinerDocumentBecomesOneShapePerItemJoinedByLines)
{
    const QByteArray xml = fixtureBytes("nested.xmlvoutline");
    ASSERT_FALSE(xml.isEmpty());
    const struct
    {
        const char *what;
        QByteArray items;
        bool zipped;
    } cases[] = {
        {"XML", xml, false},
        {"gzip-compressed XML", *VFDataCreateCompressedGzipData(xml, nullptr), false},
        {"a zipped package", fixtureBytes("nested-zipped.voutline"), true},
    };
    for (const auto &c : cases) {
        const std::optional<FileWrapper> wrapper = FileWrapper::fromSerializedRepresentation(c.items);
        ASSERT_TRUE(wrapper) << c.what;
        EXPECT_EQ(wrapper->isZippedPackage, c.zipped) << c.what;
        Pasted pasted;
        ASSERT_TRUE(pasted.paste(c.items)) << c.what;
        EXPECT_EQ(pasted.shapes, 3u) << c.what << ": the project and its two parts";
        EXPECT_EQ(pasted.lines, 2u) << c.what;
        EXPECT_EQ(pasted.canvas->graphicCount(), 5) << c.what;
    }
}

// Data that is no outliner document leaves the paste to the text; an outliner document that
// does not read builds nothing.
TEST_F(OutlinerPasteTest, HostileItemsBuildNothing)
{
    for (const QByteArray &notADocument :
         {QByteArray(), QByteArray("Project\n\tA & B\n"), QByteArray("\x00\x01\x02", 3),
          QByteArray(OutlinerPasteboard::MaximumItemsBytes + 1, '<')})
        EXPECT_FALSE(FileWrapper::fromSerializedRepresentation(notADocument)) << notADocument.left(20).toStdString();

    const struct
    {
        const char *what;
        QByteArray items;
    } cases[] = {
        {"truncated XML", "<outline><root><item>"},
        {"XML of something else", "<html><body>Project</body></html>"},
        {"a zip archive without an outline", QByteArray("PK\x03\x04garbage", 11)},
        {"truncated gzip", VFDataCreateCompressedGzipData(fixtureBytes("nested.xmlvoutline"), nullptr)->left(40)},
    };
    for (const auto &c : cases) {
        Pasted pasted;
        EXPECT_TRUE(pasted.paste(c.items)) << c.what << ": taken for an outliner document";
        EXPECT_EQ(pasted.canvas->graphicCount(), 0) << c.what;
    }

    // Entities are never expanded, nor files read through them.
    for (const char *name : {"billion-laughs.xmlvoutline", "external-entity.xmlvoutline"}) {
        Pasted pasted;
        ASSERT_TRUE(pasted.paste(fixtureBytes(name))) << name;
        qsizetype length = 0;
        for (const GraphicPtr &graphic : pasted.canvas->allGraphics())
            for (SolidGraphic *text : TPOutlinerImport::textObjects(graphic.get())) {
                const QString plain = text->textContents().plainText();
                length += plain.size();
                EXPECT_FALSE(plain.contains(u"root:")) << name;
            }
        EXPECT_LT(length, 100000) << name;
    }
}

} // namespace
