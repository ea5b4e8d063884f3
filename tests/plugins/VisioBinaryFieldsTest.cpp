// Text fields of binary drawings as the import shows them: the pictures their format cells
// name, and the shapes and formats instances take from their masters, in hand-made drawings
// and in the real drawings that showed the faults (where those are at hand).
#include "support/BinaryDrawing.h"
#include "support/ImportTestSupport.h"
#include "support/VisioTestSupport.h"

#include <XML/VTVisioBinaryFilter.h>
#include <XML/VisioGraphicQueries.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace VisioTest;

namespace {

constexpr quint32 TextChunk = 0x0e, NameChunk = 0x2d, TextFieldChunk = 0xa1, PageSheetChunk = 0x46, GroupChunk = 0x47,
                  ShapeChunk = 0x48, ShapeListChunk = 0x65, ShapeIdChunk = 0x83, XFormChunk = 0x9b;
/// Unit codes of a field's value: a plain number, a date, centimetres.
constexpr quint8 PlainNumber = 0x20, Date = 0x28, Centimetres = 0x45;
constexpr quint32 MastersFormat = 0xfffffffe;
const QChar FieldMarker(0xFFFC);

QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    writeU32(bytes, 0, value);
    return bytes;
}

/// A shape list naming `shapes` (by their IDs), back to front: its chunk and one entry each.
QByteArray shapeList(const BinaryDrawing &drawing, quint16 level, const std::vector<quint32> &shapes)
{
    QByteArray list = drawing.chunkBytes(ShapeListChunk, 0, level, u32(0) + u32(0));
    for (size_t i = 0; i < shapes.size(); ++i)
        list += drawing.chunkBytes(ShapeIdChunk, quint32(i), level + 1, u32(shapes[i]));
    return list;
}

class VisioBinaryFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImportTestSupport::application();
        ASSERT_TRUE(m_dir.isValid());
    }

    /// The texts of the first canvas's graphics (group members included), read from `path` as
    /// a person opens the file.
    QStringList textsOf(const QString &path)
    {
        VTVisioBinaryFilter filter;
        filter.setFileType(VFTypeRegistry::shared().identifierForExtension(QStringLiteral("vsd"), VFItemKind::File));
        Error error;
        m_document = filter.makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &error);
        EXPECT_TRUE(m_document) << error.toString().toStdString();
        QStringList texts;
        if (!m_document)
            return texts;
        std::vector<GraphicPtr> pending(m_document->portfolio()->models().front()->graphics());
        while (!pending.empty()) {
            const GraphicPtr graphic = pending.back();
            pending.pop_back();
            if (auto *group = dynamic_cast<Group *>(graphic.get())) {
                const GraphicList members = group->flattenedGraphics();
                pending.insert(pending.end(), members.begin(), members.end());
            }
            if (const QString text = VisioGraphicQueries::text(*graphic); !text.trimmed().isEmpty())
                texts << text;
        }
        return texts;
    }

    QStringList textsOf(const BinaryDrawing &drawing)
    {
        ImportTestSupport::writeFile(m_dir.path(), QStringLiteral("fields.vsd"), drawing.file());
        return textsOf(m_dir.filePath(QStringLiteral("fields.vsd")));
    }

    QTemporaryDir m_dir;
    std::shared_ptr<GraphDocument> m_document;
};

} // namespace

// A field's format cell names the shape's name that holds its picture: a date or time picture
// in "{{...}}" (which shows a plain number as a date too), a format number in "{<N>}" or
// "esc(N)", or a picture as it is. A format formula's number comes first; a name the shape
// does not have leaves the field as its type shows by default.
TEST_F(VisioBinaryFieldsTest, FormatCellsNameTheirPictures)
{
    struct Case
    {
        const char *name;
        quint8 unit;
        double value;
        QString picture;
        int formatNumber;
        quint32 formatName;
        const char *shown;
    };
    const Case cases[] = {
        {"a date picture of a plain number", PlainNumber, 38670.333333, QStringLiteral("{{dd/MM/yyyy}}"), -1, 0, "14/11/2005"},
        {"a date picture naming weekday and month", PlainNumber, 37773.3333333, QStringLiteral("{{dddd, d. MMMM yyyy}}"), -1, 0,
         "Sunday, 1. June 2003"},
        {"a format number in braces", Date, 43650.4750925926, QStringLiteral("{<201>}"), -1, 0, "Thursday, July 04, 2019"},
        {"a format number as escaped", Centimetres, 0.3937007874, QStringLiteral("esc(5)"), -1, 0, "1.0 cm"},
        {"the general date of a whole day", Date, 43650, QStringLiteral("c"), -1, 0, "7/4/2019"},
        {"a picture as it is", Centimetres, 0.3937007874, QStringLiteral("0.00 u"), -1, 0, "1.00 cm"},
        {"the format formula first", Centimetres, 0.3937007874, QStringLiteral("{{dd/MM/yyyy}}"), 7, 0, "1.00 cm"},
        {"a name the shape lacks", PlainNumber, 2.5, QStringLiteral("{{dd/MM/yyyy}}"), -1, 3, "2.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinaryDrawing drawing;
        drawing.box(1, {2, 2}, {2, 1})
            .chunk(TextChunk, 0, 2, BinaryDrawing::text(FieldMarker))
            .chunk(TextFieldChunk, 0, 3, BinaryDrawing::numberField(c.unit, c.value, c.formatName, c.formatNumber))
            .chunk(NameChunk, 0, 3, BinaryDrawing::name(c.picture));
        EXPECT_EQ(textsOf(drawing), QStringList {QLatin1String(c.shown)});
    }
}

// A master's shapes are parts of their own, each named by its place in the master's list of
// parts (other parts count too), however its shape lists order them: an instance of the
// shape at place 2, which the master lists inside the group at place 3, takes that shape's
// text. Its own fields show their own values, in their own picture or, where their format is
// their master's, in the picture of the master's field.
TEST_F(VisioBinaryFieldsTest, InstancesTakeTheShapeAtTheirMastersPlaceAndItsFieldsFormats)
{
    struct Case
    {
        const char *name;
        quint32 formatName;
        int formatNumber;
        const char *shown;
    };
    const Case cases[] = {
        {"fields of their own format", 0, 3, "412 cm x 394 cm"},
        {"fields of their master's format", MastersFormat, -1, "412.0 cm x 394.0 cm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinaryDrawing drawing;
        const QByteArray pageSheet = drawing.chunkBytes(PageSheetChunk, 0, 0, QByteArray(4, '\0')) + shapeList(drawing, 1, {3});
        const QByteArray sizes = drawing.chunkBytes(ShapeChunk, 0, 0, BinaryDrawing::shapeHeader())
            + drawing.chunkBytes(TextChunk, 0, 1, BinaryDrawing::text(FieldMarker + QStringLiteral(" x ") + FieldMarker))
            + drawing.chunkBytes(TextFieldChunk, 0, 2, BinaryDrawing::numberField(0x46, 1, 0, 5))
            + drawing.chunkBytes(TextFieldChunk, 1, 2, BinaryDrawing::numberField(0x46, 1, 0, 5))
            + drawing.chunkBytes(NameChunk, 0, 2, BinaryDrawing::name(QStringLiteral("esc(5)")));
        const QByteArray group = drawing.chunkBytes(GroupChunk, 0, 0, BinaryDrawing::shapeHeader()) + shapeList(drawing, 1, {2});
        drawing.master({{PageSheetChunk, pageSheet}, {0x23, {}}, {ShapeChunk, sizes}, {GroupChunk, group}});
        drawing.instance(1, {3, 3}, {4, 4}, 0, 2)
            .chunk(TextFieldChunk, 0, 3, BinaryDrawing::numberField(Centimetres, 162.2047244, c.formatName, c.formatNumber))
            .chunk(TextFieldChunk, 1, 3, BinaryDrawing::numberField(Centimetres, 155.1181102, c.formatName, c.formatNumber));
        EXPECT_EQ(textsOf(drawing), QStringList {QLatin1String(c.shown)});
    }
}

// The milestones and intervals of a binary timeline: every date field shows in the picture
// its format cell names, where the peer (vsd2text) shows them all in its masters' short date
// and before showed their day numbers.
TEST_F(VisioBinaryFieldsTest, TimelineDatesShowInThePicturesTheirFieldsName)
{
    const QString path = testDataFile(QStringLiteral("tdf76829-datetime-format.vsd"));
    if (path.isEmpty())
        GTEST_SKIP() << "the test drawings are not at hand";
    const QStringList texts = textsOf(path);
    // The peer's text, then ours.
    const std::pair<const char *, const char *> dates[] = {
        {"11/14/2005", "14/11/2005"},
        {"10/20/2003 - 10/20/2005", "20. Oct. 2003 - 20. Oct. 2005"},
        {"06/02/2003 - 10/01/2003", "02. Jun. 2003 - 01. Oct. 2003"},
        {"10/15/2003", "15/10/2003"},
        {"06/01/2003", "Sunday, 1. June 2003"},
        {"11/30/2005", "Wednesday, 30. November 2005"},
        {"03/01/2004", "01/03/2004"},
    };
    for (const auto &[peer, ours] : dates)
        EXPECT_TRUE(texts.contains(QLatin1String(ours))) << peer << " should read " << ours;
    const QRegularExpression dayNumber(QStringLiteral("\\b3\\d{4}(\\.\\d+)?\\b"));
    for (const QString &text : texts)
        EXPECT_FALSE(dayNumber.match(text).hasMatch()) << text.toStdString();
}

// The rooms of a binary floor plan, whose labels come from their master, show their sizes: in
// centimetres where the fields hold centimetres, and where they hold lengths in drawing units,
// in the centimetres the page's drawing scale names (the peer, vsd2text, shows these as the
// inches they are stored in, without a unit: "70.9 x 394.0 cm").
TEST_F(VisioBinaryFieldsTest, FloorPlanRoomsShowTheirSizes)
{
    const QString path = testDataFile(QStringLiteral("tdf154379-DrawingUnits-type.vsd"));
    if (path.isEmpty())
        GTEST_SKIP() << "the test drawings are not at hand";
    const QStringList texts = textsOf(path);
    for (const char *label : {"412.0 cm x 394.0 cm", "180.0 cm x 394.0 cm", "320.0 cm x 394.0 cm", "213.0 cm x 160.0 cm",
                              "339.0 cm x 160.0 cm", "166.0 cm x 121.0 cm", "80.0 cm x 121.0 cm"})
        EXPECT_TRUE(texts.contains(QLatin1String(label))) << label;
}
