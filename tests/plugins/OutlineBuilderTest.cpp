// The outline builder (shapes, lines, texts, notes and column summaries) and the outliner
// filter's mapping of template texts to outline columns.

#include "common/TestPictures.h"
#include "support/ImportTestSupport.h"

#include <OutlineReader/Format/OutlineFormatters.h>
#include <OutlineReader/Format/TPOutlinerImport.h>
#include <OutlineReader/Format/VTTreelaneFilter.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/VFCompression.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTModel.h>

#include <TavloShapes/Import/VTImportFilter.h>

#include <gtest/gtest.h>

#include <functional>

using namespace ImportTestSupport;

namespace {

// Builds one column dictionary for the loader. An empty title leaves the "Title" key out
// altogether, so an untitled column differs from one whose title is blank. Keys that only some
// tests need, such as "Formatter" and "summary", come in through `extra`.
PlistDictionary column(const QString &id, const QString &type, const QString &title = {},
                       const PlistDictionary &extra = {})
{
    PlistDictionary c{{QStringLiteral("Identifier"), id}, {QStringLiteral("Type"), type}};
    if (!title.isEmpty())
        c.insert(QStringLiteral("Title"), title);
    for (const auto &[k, v] : extra)
        c.insert(k, v);
    return c;
}

// Builds one row. `values` match the outline's columns by position, so values[1] is the cell of
// the second column. Siblings that all keep the default rank 0 are expected to stay in array
// order, which the summary test relies on when it indexes its shapes.
PlistDictionary item(const QStringList &values, const PlistArray &children = {}, int rank = 0)
{
    PlistArray cols;
    for (const QString &value : values)
        cols.push_back(value);
    return PlistDictionary{{QStringLiteral("Cols"), cols}, {QStringLiteral("Children"), children},
                           {QStringLiteral("rank"), Plist(rank)}};
}

// Wraps rows and columns in a version 5 dictionary. The "Root Item" is only a holder: its children
// are the top rows, and it gives no shape itself. "NoteColumn" is left out when no column is
// named, because its presence alone changes what text the shapes get.
PlistDictionary outline(const PlistArray &columns, const PlistArray &items, const QString &noteColumn = {})
{
    PlistDictionary result{{QStringLiteral("Version"), Plist(5)},
                           {QStringLiteral("Columns"), columns},
                           {QStringLiteral("Root Item"), PlistDictionary{{QStringLiteral("Children"), items}}}};
    if (!noteColumn.isEmpty())
        result.insert(QStringLiteral("NoteColumn"), noteColumn);
    return result;
}

QString textOf(const GraphicPtr &graphic)
{
    const auto texts = TPOutlinerImport::textObjects(graphic.get());
    return texts.empty() ? QStringLiteral("<none>") : texts.front()->textContents().plainText();
}

// Holds the document and canvas of one builder run and what the run gave. The document must live
// as long as the struct, because `canvas` is a plain pointer into it. `run` appends to both lists,
// so each run whose counts are checked needs a fresh Build.
struct Build
{
    std::shared_ptr<GraphDocument> document = std::make_shared<GraphDocument>();
    VTModel *canvas = nullptr;
    GraphicList shapes;
    // Borrowed pointers: the graphics themselves are owned elsewhere, and the first test checks
    // that they all end up in the canvas.
    std::vector<LineGraphic *> lines;

    Build() { canvas = document->portfolio()->addModel(); }
    // The canvas is handed over before loading because the builder places graphics in it while it
    // reads. The result is then split into lines and everything else, each keeping the order in
    // which the builder returned it.
    void run(TPOutlinerImport &builder, const PlistDictionary &dictionary)
    {
        builder.setModel(canvas);
        for (const GraphicPtr &graphic : builder.loadOutlineDictionary(dictionary)) {
            if (auto *line = dynamic_cast<LineGraphic *>(graphic.get()))
                lines.push_back(line);
            else
                shapes.push_back(graphic);
        }
    }
};

class OutlineBuilderTest : public ::testing::Test
{
protected:
    // The default locale belongs to the whole process. Pinning it to the C locale keeps
    // conversions that use it from depending on the machine's regional settings.
    void SetUp() override
    {
        application();
        QLocale::setDefault(QLocale::c());
    }
};

// Checks the order, placement and connections of a root with three children when no template and
// no mapping are given.
TEST_F(OutlineBuilderTest, PasteWithoutTemplateGivesThemeShapesAndLinesInRankOrder)
{
    const PlistArray columns{column("0", "text", "Topic"), column("1", "text")};
    // The children are listed with ranks 3, 1, 2, so array order and rank order differ: a builder
    // that ignored the rank would give "three" first instead of "one".
    const PlistArray children{item({"three", ""}, {}, 3), item({"one", ""}, {}, 1), item({"two", "n"}, {}, 2)};
    // The same rows are built twice, with and without a named note column. With it, the row's
    // values are joined by line breaks and an empty value adds no line, so {"one", ""} gives
    // "one". Without it, the shapes stay empty.
    for (const bool withNotes : {true, false}) {
        TPOutlinerImport builder;
        Build build;
        build.run(builder, outline(columns, {item({"Root", "remark"}, children)}, withNotes ? "1" : QString()));
        // One root and three children make four shapes, and each child has one line to its parent.
        // These are assertions rather than expectations because the code below indexes both lists.
        ASSERT_EQ(build.shapes.size(), 4u);
        ASSERT_EQ(build.lines.size(), 3u);
        EXPECT_EQ(build.canvas->graphics().size(), 7u) << "everything is placed in the canvas";
        QStringList texts;
        for (const GraphicPtr &shape : build.shapes) {
            texts << textOf(shape);
            EXPECT_TRUE(shape->followTheme());
            EXPECT_DOUBLE_EQ(shape->bounds().width(), 100);
        }
        if (withNotes)
            EXPECT_EQ(texts, (QStringList{"Root\nremark", "one", "two\nn", "three"}));
        else
            EXPECT_EQ(texts, (QStringList{"", "", "", ""}));
        // A line's tail is the parent and its head the child. The root is shapes[0], so line i
        // must lead to shapes[i + 1], which also shows that lines come in the same rank order as
        // the children.
        for (size_t i = 0; i < build.lines.size(); ++i) {
            EXPECT_EQ(build.lines[i]->tailGraphic(), build.shapes[0]);
            EXPECT_EQ(build.lines[i]->headGraphic(), build.shapes[i + 1]);
            EXPECT_TRUE(build.lines[i]->followTheme());
        }
    }
}

// Without a mapping, each value of the row keeps the look its styles give it.
TEST_F(OutlineBuilderTest, RowTextsKeepTheLookOfTheirValues)
{
    // "ColStyles" runs parallel to "Cols": the first dictionary styles "Root" and the second
    // styles "remark". Each sets attributes the other lacks, so a style that leaks across the line
    // break shows up.
    const PlistArray columns{column("0", "text", "Topic"), column("1", "text")};
    PlistDictionary root = item({"Root", "remark"});
    root.insert(QStringLiteral("ColStyles"),
                PlistArray{PlistDictionary{{QStringLiteral("font-family"), Plist("DejaVu Serif")},
                                           {QStringLiteral("font-weight"), Plist("9")},
                                           {QStringLiteral("font-fill"), Plist("1 0 0 1")}},
                           PlistDictionary{{QStringLiteral("font-italic"), Plist("yes")}}});
    TPOutlinerImport builder;
    Build build;
    build.run(builder, outline(columns, {root}, "1"));
    ASSERT_EQ(build.shapes.size(), 1u);
    const auto *shape = dynamic_cast<const SolidGraphic *>(build.shapes.front().get());
    ASSERT_TRUE(shape);
    const AttributedString &text = shape->textContents();
    EXPECT_EQ(text.plainText(), QStringLiteral("Root\nremark"));
    // Position 0 lies in "Root". Its four characters take positions 0 to 3 and the line break
    // takes 4, so position 5 below is the first character of "remark".
    const CharacterAttributes topic = text.characterAttributesAt(0);
    EXPECT_EQ(topic.fontFamily, QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(topic.isBold());
    EXPECT_EQ(topic.foregroundColor, QColor(Qt::red));
    // Italic belongs to the second value only; the checks on the remark below test the opposite
    // direction, that bold and the font family don't carry over from the first.
    EXPECT_FALSE(topic.italic);
    const CharacterAttributes remark = text.characterAttributesAt(5);
    EXPECT_TRUE(remark.italic);
    EXPECT_FALSE(remark.isBold());
    EXPECT_NE(remark.fontFamily, QStringLiteral("DejaVu Serif"));
}

// A parent whose own cell is empty shows the summary of its children's cells. For example,
// "average" over 2 and 4 gives (2 + 4) / 2 = 3, while "maximum" over 7 and 9 gives 9.
TEST_F(OutlineBuilderTest, MappedNumberColumnsShowChildSummaries)
{
    const struct
    {
        const char *summary;
        QStringList children;
        // Text expected on the parent's shape. For "hidden" no summary is shown and the row text
        // "P" appears instead.
        QString parent;
    } cases[] = {
        {"sum", {"2", "3"}, "5"},
        {"average", {"2", "4"}, "3"},
        {"minimum", {"7", "4"}, "4"},
        {"maximum", {"7", "9"}, "9"},
        {"hidden", {"2", "3"}, "P"},
    };
    // Each case gets its own builder and canvas, so neither the mapping nor the shapes of one
    // summary kind can reach the next.
    for (const auto &c : cases) {
        // The pattern "0" has no decimals, which is why the summaries are compared as whole
        // numbers such as "5".
        const PlistDictionary formatter{{QStringLiteral("Format"), Plist("0")}};
        const PlistArray columns{column("0", "text", "Topic"),
                                 column("1", "number", "Cost",
                                        {{QStringLiteral("Formatter"), formatter},
                                         {QStringLiteral("summary"), QString::fromLatin1(c.summary)}}),
                                 column("2", "text")};
        TPOutlinerImport builder;
        // The key is a text found in the shape and the value is a column identifier. Every shape
        // made here therefore takes its text from column "1", the number column.
        builder.mappingDictionary.insert(QString(), QStringLiteral("1")); // the default shape's empty text
        Build build;
        // The parent's cost cell is empty so that its text has to come from the summary. The third
        // column is named as the note column although its cells are empty; without a note column
        // the unmapped shapes of the first test show no row text.
        build.run(builder, outline(columns,
                                   {item({"P", "", ""}, {item({"a", c.children[0], ""}), item({"b", c.children[1], ""})})},
                                   "2"));
        ASSERT_EQ(build.shapes.size(), 3u) << c.summary;
        EXPECT_EQ(textOf(build.shapes[1]), c.children[0]) << c.summary;
        EXPECT_EQ(textOf(build.shapes[2]), c.children[1]) << c.summary;
        // An empty cell without a summary shows the row text instead.
        EXPECT_EQ(textOf(build.shapes[0]), c.parent) << c.summary;
    }
}

// Two ways for a shape to keep its own text, each run with a note to show that notes are sent to
// the shape separately from its text.
TEST_F(OutlineBuilderTest, UnmappedAndAsIsTextsStayAndNotesGoToTheShape)
{
    const PlistArray columns{column("0", "text", "Topic"), column("1", "text")};
    // The default shape's text is empty: mapped to "<as is>", or not mapped at all.
    for (const QString &mapped : {QString(), QStringLiteral("some other text")}) {
        // "Leave this text alone" is stored as an ordinary mapping value equal to this localized
        // string, so the test asks the importer for it instead of spelling it out.
        const QString target = TPOutlinerImport::localizedAsIsString();
        TPOutlinerImport builder;
        // The first pass maps the shape's empty text to the "as is" value. The second maps a text
        // no shape has to column "0", so the lookup finds nothing for the empty text. In both,
        // "Topic" must not appear in the shape.
        builder.mappingDictionary.insert(mapped, mapped.isEmpty() ? target : QStringLiteral("0"));
        // Notes have a reserved key of their own. Mapping it to column "1" puts "a note" in the
        // shape's notes and not in its text.
        builder.mappingDictionary.insert(TPOutlinerImport::localizedNotesString(), QStringLiteral("1"));
        Build build;
        build.run(builder, outline(columns, {item({"Topic", "a note"})}, "1"));
        ASSERT_EQ(build.shapes.size(), 1u);
        EXPECT_EQ(textOf(build.shapes[0]), QString()) << mapped.toStdString();
        EXPECT_EQ(build.shapes[0]->notes().plainText(), u"a note");
    }
}

// Early dictionaries have no columns: an item carries a single "Name". Version 0 keeps its items
// directly under "Children", while version 3 nests them in a "Root Item" and writes the name as
// RTF.
TEST_F(OutlineBuilderTest, OlderDictionariesReadTheirNames)
{
    TPOutlinerImport builder;
    Build build;
    build.run(builder, PlistDictionary{{QStringLiteral("Version"), Plist(0)},
                                       {QStringLiteral("Children"), PlistArray{PlistDictionary{{QStringLiteral("Name"), Plist("plain")}}}}});
    TPOutlinerImport rtfBuilder;
    Build rtf;
    rtf.run(rtfBuilder,
            PlistDictionary{{QStringLiteral("Version"), Plist(3)},
                            {QStringLiteral("Root Item"),
                             PlistDictionary{{QStringLiteral("Children"),
                                              PlistArray{PlistDictionary{{QStringLiteral("Name"), Plist("{\\rtf1 \\b bold\\b0}")}}}}}}});
    ASSERT_EQ(build.shapes.size(), 1u);
    ASSERT_EQ(rtf.shapes.size(), 1u);
    // The plain name is taken as it stands. From the RTF name only the readable word may remain,
    // without its control words and braces.
    EXPECT_EQ(textOf(build.shapes[0]), u"plain");
    EXPECT_EQ(textOf(rtf.shapes[0]), u"bold");
}

// Number patterns first, then time spans with their default and changed settings.
TEST_F(OutlineBuilderTest, Formatters)
{
    // The cases cover rounding (2.6 gives "3"), grouping, and required against optional digits. In
    // "$#,##0.##" the decimals are optional, so 12 gives "$12" with no trailing point; "0.0#"
    // keeps at most two, so 1.256 gives "1.26". The percent pattern multiplies by 100.
    const struct
    {
        const char *pattern;
        double value;
        const char *expected;
    } numbers[] = {{"0", 5, "5"},         {"0", 2.6, "3"},          {"#,##0.00", 1234.5, "1,234.50"},
                   {"$#,##0.##", 12, "$12"}, {"0.0#", 1.256, "1.26"}, {"0%", 0.25, "25%"}, {"0", -4, "-4"}};
    for (const auto &n : numbers)
        EXPECT_EQ(OutlineNumberFormatter(QString::fromLatin1(n.pattern)).format(n.value), QLatin1String(n.expected))
            << n.pattern;
    OutlineTimeSpanFormatter spans;
    EXPECT_EQ(spans.format(0), u"0h");
    // The default working day is 8 hours. 9 * 3600 + 90 is 32490 seconds; one day takes 28800 and
    // leaves 3690, which is 1 hour, 1 minute and 30 seconds.
    EXPECT_EQ(spans.format(9 * 3600 + 90), u"1d 1h 1m 30s");
    // Numbers and switches arrive as strings here, so the formatter has to convert them. With a 6
    // hour day, 7 hours become one day and one hour, and the verbose form spells out the units in
    // the singular.
    spans.applySettings({{QStringLiteral("Class"), Plist("VFTimeSpanFormatter")},
                         {QStringLiteral("hoursPerDay"), Plist("6")},
                         {QStringLiteral("verbose"), Plist("YES")}});
    EXPECT_EQ(spans.format(7 * 3600), u"1 day 1 hour");
}

/// A zip archive of `entries` (name, raw deflate data or stored bytes, uncompressed size).
struct ZipEntry
{
    QByteArray name;
    QByteArray data;
    // The uncompressed size the headers will claim. It is written as given and never compared with
    // `data`, so the caller must pass the true length for an entry that is meant to be read.
    quint32 size = 0;
    // True when `data` already holds raw deflate output. The archive writer doesn't compress
    // anything; it only records the method.
    bool deflated = false;
};

// Computes the CRC-32 that zip headers carry, bit by bit with the reflected polynomial, starting
// from all ones and inverting the result. Empty input therefore gives 0, which is what the empty
// entries need.
quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // The expression 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise,
        // so it applies the polynomial only for a set bit without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Assembles a zip archive in memory. Each entry's local header and data go to `archive` while its
// central record is collected in `directory`; the directory follows the last entry, and the end
// record, which says where the directory starts, closes the file.
QByteArray zipArchive(const std::vector<ZipEntry> &entries)
{
    // Appends the low `bytes` bytes of `value`, least significant first, as zip fields require.
    // For example, 20 in two bytes becomes 14 00 in hex.
    const auto le = [](QByteArray &out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xFF));
    };
    QByteArray archive;
    QByteArray directory;
    for (const ZipEntry &entry : entries) {
        // Must be taken before the local header is appended. The central record is written second,
        // when `archive` has already grown by this entry, and it has to point at the header's
        // start.
        const quint32 offset = quint32(archive.size());
        // Both headers share most fields in the same order, so one body writes them and `central`
        // adds the few that differ. Every field's width and position counts, since readers find
        // them by offset.
        for (QByteArray *out : {&archive, &directory}) {
            const bool central = out == &directory;
            le(*out, central ? 0x02014b50 : 0x04034b50, 4);
            // Only the central record starts with the version that made the archive; the version
            // needed to extract follows in both.
            if (central)
                le(*out, 20, 2);
            le(*out, 20, 2);
            le(*out, 0, 2);
            // Method 8 is deflate and 0 is stored.
            le(*out, entry.deflated ? 8 : 0, 2);
            le(*out, 0, 4); // time and date
            // A deflated entry's check value is never reached by a reader that stops at its limit.
            le(*out, entry.deflated ? 0 : crc32Of(entry.data), 4);
            // The size as held in the archive comes before the uncompressed one. For a stored
            // entry the two should be equal; for a deflated entry only the second says how much it
            // unpacks to.
            le(*out, quint32(entry.data.size()), 4);
            le(*out, entry.size, 4);
            le(*out, quint32(entry.name.size()), 2);
            le(*out, 0, 2);
            // Fields of the central record alone: comment length, disk number, internal and
            // external attributes, then the offset of the local header. They must come before the
            // name.
            if (central) {
                le(*out, 0, 2);
                le(*out, 0, 2);
                le(*out, 0, 2);
                le(*out, 0, 4);
                le(*out, offset, 4);
            }
            out->append(entry.name);
            // The contents follow the local header only; the central directory repeats the name
            // but not the data.
            if (!central)
                out->append(entry.data);
        }
    }
    // Read before the directory is appended, so it is the position where the directory begins.
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    le(archive, 0x06054b50, 4);
    le(archive, 0, 4);
    // The entry count is written twice, for this disk and for the whole archive. Both fields have
    // 16 bits, so the 10001 entries used below still fit.
    le(archive, quint32(entries.size()), 2);
    le(archive, quint32(entries.size()), 2);
    le(archive, quint32(directory.size()), 4);
    le(archive, directoryOffset, 4);
    le(archive, 0, 2);
    return archive;
}

// Each unreadable file must make loading return false, give a reason that names the cause, and
// leave no dictionary behind. A well-formed archive at the end shows that the same path still
// accepts ordinary input.
TEST_F(OutlineBuilderTest, HostileArchivesAndUnsupportedTypesFailCleanly)
{
    QTemporaryDir folder;
    // One mebibyte above the importer's limit, so the unpacked contents exceed it although the
    // zeros compress to a far smaller file.
    const quint32 bombSize = quint32(TPOutlinerImport::MaximumFileBytes + 1024 * 1024);
    const QByteArray zeros(qsizetype(bombSize), '\0');
    // Zip entries hold raw deflate data, so the gzip header is left out.
    const QByteArray deflated = *VFDataCreateCompressedGzipData(zeros, VFGzipHeader::Omit, 9, nullptr);
    std::vector<ZipEntry> many;
    // The entries are empty, so only their number can be the cause of the refusal.
    for (int i = 0; i < 10001; ++i)
        many.push_back({"f" + QByteArray::number(i), {}, 0, false});
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString type;
        // Only a fragment of the expected failure reason. Matching a part ties each case to its
        // cause without fixing the whole sentence.
        const char *reason;
    } cases[] = {
        {"zip bomb", zipArchive({{"contents.xml", deflated, bombSize, true}}), "com.vantaworks.treelane.voutline", "larger than"},
        {"too many entries", zipArchive(many), "com.vantaworks.treelane.voutline", "entries"},
        {"no outline inside", zipArchive({{"a.txt", "x", 1, false}, {"b.txt", "y", 1, false}}),
         "com.vantaworks.treelane.voutline", "no outline"},
        {"unsupported type", "<outline/>", "com.vantaworks.treelane.tlv3", "type"},
        {"encrypted", QByteArray::fromHex("308006092a864886f70d010703a080"), "com.vantaworks.treelane.tl3", "Unable to open document."},
    };
    for (const auto &c : cases) {
        // The same extensionless file is rewritten for each case, so its name gives no hint of the
        // format and the type passed to the loader has to decide.
        writeFile(folder.path(), QStringLiteral("file"), c.bytes);
        TPOutlinerImport builder;
        Error error;
        EXPECT_FALSE(builder.loadOutline(QUrl::fromLocalFile(folder.filePath(QStringLiteral("file"))), c.type, &error))
            << c.what;
        EXPECT_TRUE(error.localizedFailureReason().contains(QLatin1String(c.reason))) << c.what << ": " << error.toString().toStdString();
        EXPECT_FALSE(builder.outlineDictionary()) << c.what;
    }
    // A zipped outline whose "contents.xml" sits in the package folder reads.
    const QByteArray xml = "<outline><root><item/></root></outline>";
    // A stored entry with its true size and check value, inside a folder rather than at the top of
    // the archive. The loader has to find "contents.xml" by the end of its path.
    writeFile(folder.path(), QStringLiteral("good"), zipArchive({{"Outline.xmlvoutline/contents.xml", xml, quint32(xml.size()), false}}));
    TPOutlinerImport builder;
    Error error;
    EXPECT_TRUE(builder.loadOutline(QUrl::fromLocalFile(folder.filePath(QStringLiteral("good"))),
                                    QStringLiteral("com.vantaworks.treelane.voutline"), &error))
        << error.toString().toStdString();
}

// The filter's mapping, on a template document written to disk.
class OutlineMappingTest : public OutlineBuilderTest
{
protected:
    // Holds the outline and the templates of one test. The directory goes away with the fixture,
    // so no test sees another's files.
    QTemporaryDir folder;

    // Writes a template and returns its URL. Each inner list is one top-level graphic: a single
    // text gives a plain shape, several give a group. Thus {{"Cost", "Owner"}, {"x"}} makes a
    // group of two and one shape.
    QUrl writeTemplate(const std::vector<QStringList> &shapeTexts, const std::function<void(VTModel &)> &adjust = {})
    {
        GraphDocument document;
        VTModel *canvas = document.portfolio()->addModel();
        // Runs on the empty canvas before shapes are added and before this method returns, so
        // callers may capture their locals by reference.
        if (adjust)
            adjust(*canvas);
        double y = 0;
        for (const QStringList &texts : shapeTexts) {
            GraphicList members;
            for (const QString &text : texts) {
                auto shape = ShapedGraphic::make(QRectF(0, y, 100, 20));
                shape->setTextContents(AttributedString(text));
                members.push_back(shape);
                // Shapes are 20 high and start 30 apart, across groups as well, so none of them
                // overlap.
                y += 30;
            }
            if (members.size() == 1)
                canvas->addGraphic(members.front());
            else
                canvas->addGraphic(std::make_shared<Group>(members));
        }
        // The counter gives each template its own file, so a test can write several without
        // replacing an earlier one.
        const QString path = folder.filePath(QStringLiteral("template%1.tavlo").arg(++m_templates));
        // A gtest assertion can't be used in a function that returns a value, so a failed write is
        // recorded and the URL is returned all the same.
        EXPECT_TRUE(document.writeSafelyToURL(path, {}, SaveOperation::Save, nullptr));
        return QUrl::fromLocalFile(path);
    }

    /// Sets the filter up on an outline of columns Topic (outline), Cost, Owner, Notes.
    void setUp(VTTreelaneFilter &filter, const QUrl &templateURL, const PlistDictionary &settings = {})
    {
        const QString path = folder.filePath(QStringLiteral("outline.xmlvoutline"));
        // Mappings name columns by position, not by these XML ids: "a" becomes "0", "b" becomes
        // "1", the checkbox "2", "d" becomes "3" and the note column "4". The single item "x" is
        // what the import tests look for in their shapes.
        writeFile(folder.path(), QStringLiteral("outline.xmlvoutline"),
                  "<outline><columns>"
                  "<column id='a' type='text' is-outline-column='yes'><title><text><p><run><lit>Topic</lit></run></p></text></title></column>"
                  "<column id='b' type='number'><title><text><p><run><lit>Cost</lit></run></p></text></title><formatter>0</formatter></column>"
                  "<column id='c' type='checkbox'><title><text><p><run><lit>Done</lit></run></p></text></title></column>"
                  "<column id='d' type='text'><title><text><p><run><lit>Owner</lit></run></p></text></title></column>"
                  "<column id='e' type='text' is-note-column='yes'/>"
                  "</columns><root><item><values><text><p><run><lit>x</lit></run></p></text></values></item></root></outline>");
        // The source is set on the class, not on `filter`, so filters created later in the test
        // find the template too. The URL is captured by value because the source outlives this
        // call. Only the title "T" leads to a template.
        VTTreelaneFilter::setTemplateSource({[] { return QStringList{QStringLiteral("T")}; },
                                             [templateURL](const QString &title) {
                                                 return title == u"T" ? templateURL : QUrl();
                                             },
                                             {}});
        filter.setFileType(QStringLiteral("com.vantaworks.treelane.xmlvoutline"));
        PlistDictionary given = settings;
        given.insert(QStringLiteral("template"), Plist("T"));
        Error error;
        // A failed assertion leaves only this helper, not the test that called it, so tests that
        // depend on the setup check the template again themselves.
        ASSERT_TRUE(filter.setupForURL(QUrl::fromLocalFile(path), given, &error)) << error.toString().toStdString();
    }

private:
    int m_templates = 0;
};

// Checks the rows and the mapping proposed when the user has chosen nothing. Each distinct
// template text gives one row, and the notes row comes last, mapped to the note column.
TEST_F(OutlineMappingTest, DefaultMappingFromTemplateTexts)
{
    const struct
    {
        const char *what;
        std::vector<QStringList> shapes;
        QStringList rows;
        QHash<QString, QString> mapping;
    } cases[] = {
        {"one text goes to the topic column", {{"anything"}}, {"anything", "<Notes>"},
         {{"anything", "0"}, {"<Notes>", "4"}}},
        {"titles match and repeat once", {{"Cost", "Owner"}, {"Cost", "Owner"}}, {"Cost", "Owner", "<Notes>"},
         {{"Cost", "1"}, {"Owner", "3"}, {"<Notes>", "4"}}},
        {"three texts take the offered columns in order", {{"x", "y", "z"}}, {"x", "y", "z", "<Notes>"},
         {{"x", "0"}, {"y", "1"}, {"z", "3"}, {"<Notes>", "4"}}},
    };
    for (const auto &c : cases) {
        VTTreelaneFilter filter;
        setUp(filter, writeTemplate(c.shapes));
        ASSERT_TRUE(filter.currentTemplate()) << c.what;
        // The checkbox column ("2") is never offered.
        EXPECT_EQ(filter.importer()->validColumns, (QStringList{"0", "1", "3", "4"})) << c.what;
        // Gathers the template's distinct texts and fills in their default columns. In the third
        // case "z" goes to "3" because the checkbox column is passed over.
        filter.findUniqueArraysOfText();
        EXPECT_EQ(filter.importer()->styleFields, c.rows) << c.what;
        EXPECT_EQ(filter.importer()->mappingDictionary, c.mapping) << c.what;
    }
}

// A mapping from settings is a flat list read in pairs of template text and column title. "detail"
// with "Owner" gives column "3"; "dangling" has no partner and gives no entry.
TEST_F(OutlineMappingTest, ScriptMappingCompletesTheSettingsAndAsIsRemovesARow)
{
    VTTreelaneFilter filter;
    setUp(filter, writeTemplate({{"label", "detail"}}),
          {{QStringLiteral("mapping"), PlistArray{Plist("detail"), Plist("Owner"), Plist("dangling")}}});
    EXPECT_TRUE(filter.settingsAreComplete());
    EXPECT_EQ(filter.importer()->mappingDictionary.value(QStringLiteral("detail")), u"3");
    // Hints keep what the settings asked for, separately from the mapping in use. One complete
    // pair gives one hint.
    EXPECT_EQ(filter.importer()->mappingDictionaryHints.size(), 1);

    const qsizetype row = filter.importer()->styleFields.indexOf(QStringLiteral("detail"));
    // Choices 0 to size - 1 are the offered columns, so the index equal to the size, here 4, is
    // the "as is" entry after them. Choosing it must clear the hint as well as the mapping.
    filter.chooseColumnForRow(int(row), int(filter.importer()->validColumns.size()));
    EXPECT_FALSE(filter.importer()->mappingDictionary.contains(QStringLiteral("detail")));
    EXPECT_FALSE(filter.importer()->mappingDictionaryHints.contains(QStringLiteral("detail")));
}

// Runs a real import with a second filter that has only a file type and settings, so nothing
// prepared in the first filter can help it.
TEST_F(OutlineMappingTest, ImportBuildsFromTheTemplatesPrototypes)
{
    VTTreelaneFilter filter;
    const QUrl templateURL = writeTemplate({{"Topic"}});
    setUp(filter, templateURL); // writes the outline and installs the template source
    VTTreelaneFilter importing;
    importing.setFileType(QStringLiteral("com.vantaworks.treelane.xmlvoutline"));
    importing.setSettings({{QStringLiteral("template"), Plist("T")}});
    const ImportRun run = runImport(importing, folder.filePath(QStringLiteral("outline.xmlvoutline")));
    ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
    const GraphicList graphics = run.graphics();
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(textOf(graphics[0]), u"x") << "the template's text is replaced by the item's topic";
    // The canvas must hold an object of its own and not the template document's graphic.
    EXPECT_NE(graphics[0].get(), filter.currentTemplate()->portfolio()->models().front()->graphics().front().get());
    ASSERT_TRUE(run.canvas()->layoutInfo());
    EXPECT_TRUE(run.canvas()->layoutInfo()->layoutAfterImport());
}

// Without a template the source knows, the import uses the template the application ships,
// its texts mapped to their default columns.
TEST_F(OutlineMappingTest, ShippedTemplateStandsInForAnUnknownOne)
{
    VTTreelaneFilter setUpFilter;
    setUp(setUpFilter, writeTemplate({{"Topic"}})); // writes the outline
    // Has to come after `setUp`, which installs a source of its own. With an empty source no title
    // can be found, which leads to the shipped template.
    VTTreelaneFilter::setTemplateSource({});
    ASSERT_FALSE(TPOutlinerImport::defaultOutlinerImportTemplateURL().isEmpty()) << "the template is installed";
    EXPECT_EQ(VTTreelaneFilter::templateTitles(), QStringList {TPOutlinerImport::DefaultImportTemplateTitle});
    const QString path = folder.filePath(QStringLiteral("outline.xmlvoutline"));
    // No title at all and a title nobody knows must end the same way.
    for (const char *title : {"", "No such template"}) {
        SCOPED_TRACE(title);
        VTTreelaneFilter importing;
        importing.setFileType(QStringLiteral("com.vantaworks.treelane.xmlvoutline"));
        importing.setSettings({{QStringLiteral("template"), Plist(title)}});
        const ImportRun run = runImport(importing, path);
        ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
        ASSERT_TRUE(importing.currentTemplate());
        QStringList texts;
        for (const GraphicPtr &graphic : run.graphics()) {
            if (!textOf(graphic).isEmpty()) {
                texts << textOf(graphic);
                // The size tells the templates apart: shapes written by this fixture are 100 by
                // 20, so 144 by 36 can only come from the shipped one.
                EXPECT_EQ(graphic->bounds().size(), QSizeF(144, 36)) << "the template's shape";
            }
        }
        EXPECT_EQ(texts, QStringList {QStringLiteral("x")}) << "the template's text is replaced by the item's topic";
    }
}

// A whole document content from a file: the shipped template's shapes with the items' rows;
// a file that holds no outline gives none and says why.
TEST_F(OutlineMappingTest, AWholeDocumentIsBuiltWithTheShippedTemplate)
{
    // This filter serves only to write the outline file. The call under test takes just a URL and
    // is given no filter or settings.
    VTTreelaneFilter setUpFilter;
    setUp(setUpFilter, writeTemplate({{"Topic"}})); // writes the outline
    ASSERT_FALSE(TPOutlinerImport::defaultOutlinerImportTemplateURL().isEmpty()) << "the template is installed";
    Error error;
    const std::shared_ptr<VTPortfolio> portfolio = TPOutlinerImport::portfolioFromOutlinerDocument(
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("outline.xmlvoutline"))), &error);
    ASSERT_TRUE(portfolio) << error.toString().toStdString();
    ASSERT_EQ(portfolio->models().size(), 1u);
    QStringList texts;
    for (const GraphicPtr &graphic : portfolio->models().front()->allGraphics()) {
        if (!textOf(graphic).isEmpty()) {
            texts << textOf(graphic);
            EXPECT_EQ(graphic->bounds().size(), QSizeF(144, 36)) << "the template's shape";
        }
    }
    EXPECT_EQ(texts, QStringList {QStringLiteral("x")});

    writeFile(folder.path(), QStringLiteral("not-an-outline.xmlvoutline"), "plain words");
    // A file that doesn't exist and one with unusable contents both give a null portfolio and a
    // filled error.
    for (const char *name : {"missing.xmlvoutline", "not-an-outline.xmlvoutline"}) {
        SCOPED_TRACE(name);
        Error failure;
        EXPECT_FALSE(TPOutlinerImport::portfolioFromOutlinerDocument(QUrl::fromLocalFile(folder.filePath(QLatin1String(name))), &failure));
        EXPECT_FALSE(failure.isNull());
    }
}

// The imported canvas takes over the template's page settings and derives its alignments from the
// hierarchy's direction. For orientations 0 and 2 the row alignment is 1 and the column alignment
// is 0 or 2; for 1 and 3 the two swap roles.
TEST_F(OutlineMappingTest, CanvasTakesTheTemplateCanvasAndLinesUpWithItsHierarchy)
{
    const struct
    {
        int orientation;
        int rowAlignment, columnAlignment;
        double minorGrid;
    } cases[] = {
        {0, 1, 0, 30},
        {1, 0, 1, 20},
        {2, 1, 2, 30},
        {3, 2, 1, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.orientation);
        const QUrl templateURL = writeTemplate({{"Topic"}}, [&](VTModel &canvas) {
            canvas.setPageOrientation(1);
            canvas.setLeftMargin(15);
            // Both spacings get the same value, which must come back as the minor grid spacing: 30
            // in one case, 20 in another, so a fixed default can't satisfy them all.
            canvas.setSpaceBetweenObjectsInRow(c.minorGrid);
            canvas.setSpaceBetweenObjectsInColumn(c.minorGrid);
            auto layout = LayoutInfo::make();
            layout->setLayoutType(1);
            layout->setHierarchicalOrientation(c.orientation);
            canvas.setLayoutInfo(layout);
        });
        // Used only to write the outline and install the template; the import below has its own
        // filter.
        VTTreelaneFilter filter;
        setUp(filter, templateURL);
        VTTreelaneFilter importing;
        importing.setFileType(QStringLiteral("com.vantaworks.treelane.xmlvoutline"));
        importing.setSettings({{QStringLiteral("template"), Plist("T")}});
        const ImportRun run = runImport(importing, folder.filePath(QStringLiteral("outline.xmlvoutline")));
        ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
        VTModel *canvas = run.canvas();
        EXPECT_EQ(canvas->pageOrientation(), 1);
        EXPECT_EQ(canvas->leftMargin(), 15.0);
        EXPECT_EQ(canvas->rowAlignment(), c.rowAlignment);
        EXPECT_EQ(canvas->columnAlignment(), c.columnAlignment);
        ASSERT_TRUE(canvas->gridInfo());
        EXPECT_DOUBLE_EQ(canvas->gridInfo()->minorGridSpacing(), c.minorGrid);
        ASSERT_TRUE(canvas->layoutInfo());
        EXPECT_EQ(canvas->layoutInfo()->hierarchicalOrientation(), c.orientation);
        EXPECT_EQ(canvas->layoutInfo()->layoutTarget(), 0);
    }
}

// Makes the base class's panel methods callable from the tests without changing what they do.
class PanelFilter : public VTTreelaneFilter
{
public:
    using VTTreelaneFilter::loadNib;
    using VTTreelaneFilter::settingsPanel;
    using VTTreelaneFilter::updateUI;
};

// Follows one template text from the table's row to the mapping and back out through the combo
// box.
TEST_F(OutlineMappingTest, PanelListsTheRowsWithTheirColumnsAndPreviewsTheTemplate)
{
    PanelFilter filter;
    setUp(filter, writeTemplate({{"", "Cost"}}));
    ASSERT_TRUE(filter.loadNib());
    filter.updateUI();
    auto *panel = qobject_cast<QWidget *>(filter.settingsPanel());
    ASSERT_TRUE(panel);
    panel->resize(400, 400);
    // Updated once more because the panel's size has changed since the first update.
    filter.updateUI();
    auto *table = panel->findChild<QTableWidget *>();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 3); // "", "Cost", "<Notes>"
    // An empty template text is a row like any other, but it is shown with a placeholder so that
    // the cell isn't blank.
    EXPECT_EQ(table->item(0, 0)->text(), u"<blank>");
    auto *choice = qobject_cast<QComboBox *>(table->cellWidget(1, 1));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->count(), 5); // four offered columns and "<as is>"
    EXPECT_EQ(choice->currentText(), u"Cost");
    // Emits the signal that a user's choice gives; setting the current index from code wouldn't
    // send it. Index 4 is "<as is>", behind columns 0 to 3, so the mapping entry has to go.
    choice->activated(4);
    EXPECT_FALSE(filter.importer()->mappingDictionary.contains(QStringLiteral("Cost")));
}

// The preview is the application's image of the template's first canvas, asked for the
// preview's size less 8 points on each side, never enlarged and on the canvas background.
TEST_F(OutlineMappingTest, ThePreviewIsTheCanvasImageOfTheTemplate)
{
    // One recorded request to the imager, so the arguments can be checked after the panel has been
    // updated.
    struct Asked
    {
        VTModel *canvas;
        QSizeF size;
        bool capScale;
        bool background;
    };
    std::vector<Asked> asked;
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    // The imager is shared by all filters and holds references to this test's locals, so it must
    // be removed again before they go out of scope.
    VTImportFilter::setCanvasImager([&](VTModel &canvas, const QSizeF &size, bool capScale, bool background) {
        asked.push_back({&canvas, size, capScale, background});
        return picture;
    });
    PanelFilter filter;
    setUp(filter, writeTemplate({{"", "Cost"}}));
    ASSERT_TRUE(filter.loadNib());
    auto *panel = qobject_cast<QWidget *>(filter.settingsPanel());
    ASSERT_TRUE(panel);
    panel->resize(400, 400);
    // Drops requests made before the panel had its final size; the last one recorded then belongs
    // to the update that follows.
    asked.clear();
    filter.updateUI();
    VTImportFilter::setCanvasImager({});
    QLabel *preview = nullptr;
    // The preview is recognized as the label that shows a picture, not by name.
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (!label->pixmap().isNull())
            preview = label;
    ASSERT_TRUE(preview);
    // A trip through a pixmap may change the pixel format, so the image is converted back before
    // comparing.
    EXPECT_EQ(preview->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), picture);
    ASSERT_FALSE(asked.empty());
    ASSERT_TRUE(filter.currentTemplate());
    EXPECT_EQ(asked.back().canvas, filter.currentTemplate()->portfolio()->models().front().get());
    // Eight points on each side take 16 off both dimensions: a label of 200 by 150 would ask for
    // 184 by 134.
    EXPECT_EQ(asked.back().size, QSizeF(preview->size()) - QSizeF(16, 16));
    EXPECT_TRUE(asked.back().capScale);
    EXPECT_TRUE(asked.back().background);

    // Without an image to show, the template's title stands in.
    filter.updateUI();
    for (QLabel *label : panel->findChildren<QLabel *>())
        EXPECT_TRUE(label->pixmap().isNull());
}

// Covers the style menu from building it to choosing an item, and what the choice changes: the
// template, the button's text, the stored preference and the table's rows.
TEST_F(OutlineMappingTest, ThePanelOffersTheLayoutStylesByGroupAndTakesTheOneChosen)
{
    PanelFilter filter;
    setUp(filter, writeTemplate({{"Topic"}}));
    // Templates in their groups' folders; only those that lay themselves out are styles.
    const auto style = [&](const QString &relative, bool automatic, const char *text) {
        const QUrl written = writeTemplate({{QString::fromUtf8(text)}}, [automatic](VTModel &canvas) {
            auto layout = LayoutInfo::make();
            layout->setAutoLayout(automatic ? 2 : 0);
            canvas.setLayoutInfo(layout);
        });
        const QString path = folder.filePath(relative);
        // Renaming doesn't create folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFile::rename(written.toLocalFile(), path));
        return QUrl::fromLocalFile(path);
    };
    // "Blank" is alone in its group and doesn't lay itself out, so the whole group must vanish.
    // "Plain" drops out of a group that stays. "Tree" has the text "Owner" so that its rows can be
    // told from those of "T".
    const QUrl blank = style(QStringLiteral("Templates/UX and UI/Blank.ttemplate"), false, "Topic");
    const QUrl plain = style(QStringLiteral("Templates/Flow/Plain.ttemplate"), false, "Topic");
    const QUrl tree = style(QStringLiteral("Templates/Flow/Tree.ttemplate"), true, "Owner");
    // The title lookup returns no URL, so a chosen style can only be opened through the URL listed
    // in its group.
    VTImportTemplates::setSource({[] { return QStringList {QStringLiteral("T")}; }, [](const QString &) { return QUrl(); },
                                  [&] {
                                      return QList<VTImportTemplates::Group> {{QStringLiteral("UX and UI"), {blank}},
                                                                              {QStringLiteral("Flow"), {plain, tree}}};
                                  }});
    ASSERT_TRUE(filter.loadNib());
    filter.updateUI();
    filter.updateUI(); // built again: only the second build's items stay
    auto *panel = qobject_cast<QWidget *>(filter.settingsPanel());
    ASSERT_TRUE(panel);
    auto *popUp = panel->findChild<QPushButton *>(QStringLiteral("stylePopUp"));
    ASSERT_TRUE(popUp && popUp->menu());
    const QList<QAction *> groups = popUp->menu()->actions();
    ASSERT_EQ(groups.size(), 1) << "a group without a layout style has no item";
    EXPECT_EQ(groups[0]->text(), QStringLiteral("Flow"));
    ASSERT_TRUE(groups[0]->menu());
    const QList<QAction *> styles = groups[0]->menu()->actions();
    ASSERT_EQ(styles.size(), 1);
    EXPECT_EQ(styles[0]->text(), QStringLiteral("Tree"));

    // Triggers the action as a click would; everything checked below follows from this one call.
    styles[0]->trigger();
    ASSERT_TRUE(filter.currentTemplate());
    const VTModel *canvas = filter.currentTemplate()->portfolio()->models().front().get();
    ASSERT_TRUE(canvas->layoutInfo());
    EXPECT_EQ(canvas->layoutInfo()->autoLayout(), 2);
    EXPECT_EQ(popUp->text(), QStringLiteral("Flow/Tree")) << "the category and name";
    // The choice is also kept in the shared preferences, in the same "group/name" form that the
    // button shows.
    EXPECT_EQ(VFPreferenceWrapper::sharedPreferenceWrapper().stringForKey(QString::fromLatin1(LastOutlineImportStylePreferenceKey)),
              QStringLiteral("Flow/Tree"));
    auto *table = panel->findChild<QTableWidget *>();
    ASSERT_TRUE(table && table->rowCount() > 0);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Owner")) << "the rows come from the chosen style";
    panel->resize(400, 420);
    // Saves a picture of the panel for viewing; nothing is compared with it.
    TestPictures::save(panel->grab(), QStringLiteral("OutlineBuilderTest-style-panel.png"));
}

// Script arguments have their own names: "importTemplate" becomes "template" and "templateMapping"
// becomes "mapping". The mapping stays a flat list, so one pair of text and title counts as two
// elements.
TEST_F(OutlineMappingTest, ScriptCommandArgumentsBecomeSettings)
{
    const PlistDictionary settings = VTTreelaneFilter::copySettings(
        {}, {{QStringLiteral("importTemplate"), QStringLiteral("T")},
             {QStringLiteral("templateMapping"), QVariantList{QStringLiteral("a"), QStringLiteral("Cost")}}});
    EXPECT_EQ(settings.stringValue(u"template"), u"T");
    EXPECT_EQ(settings.arrayValue(u"mapping").size(), 2u);
}

} // namespace
