// The outliner XML reader on small files written from the format's description: both
// layouts, compressed data, columns of every type, notes, rich text, and hostile input.

#include <OutlineReader/Format/OutlineKeys.h>
#include <OutlineReader/Format/VTOutlinerXMLConverter.h>

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/VFCompression.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(VT_SOURCE_DIR) + QStringLiteral("/tests/plugins/fixtures/outline/")
        + QString::fromLatin1(name);
}

QByteArray fixtureBytes(const char *name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reference leads into `outline`, which must outlive it, so the callers keep the loaded
// outline in a variable.
const PlistArray &topItems(const PlistDictionary &outline)
{
    return outline.dictionaryValue(u"Root Item").arrayValue(u"Children");
}

QStringList cols(const Plist &item)
{
    QStringList result;
    for (const Plist &value : item.toDictionary().arrayValue(u"Cols"))
        result << value.toString();
    return result;
}

// A column without the key gives "-", so the list keeps one entry per column and the positions
// stay comparable.
QStringList columnField(const PlistDictionary &outline, QStringView key)
{
    QStringList result;
    for (const Plist &column : outline.arrayValue(u"Columns"))
        result << column.toDictionary().value(key).toString(QStringLiteral("-"));
    return result;
}

class OutlineReaderTest : public ::testing::Test
{
protected:
    // The default locale is process-wide and formats the dates, so the expected texts would
    // otherwise depend on the machine running the tests.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(OutlineReaderTest, NestedLayoutWithNoteColumnAndEveryColumnType)
{
    VTOutlinerXMLConverter converter;
    Error error;
    const std::optional<PlistDictionary> outline = converter.loadXMLRepresentation(fixtureBytes("nested.xmlvoutline"), &error);
    ASSERT_TRUE(outline) << error.toString().toStdString();
    EXPECT_EQ(outline->integerValue(u"Version"), 5);
    // Identifiers are the columns' positions from 0, written as text; OutlineColumn and NoteColumn
    // below name their columns by them, so "4" is the fifth column, the one without a title.
    EXPECT_EQ(columnField(*outline, u"Identifier"), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(columnField(*outline, u"Type"), (QStringList{"text", "number", "duration", "checkbox", "text"}));
    EXPECT_EQ(columnField(*outline, u"Title"), (QStringList{"Topic", "Cost", "Effort", "Done", "-"}));
    EXPECT_EQ(outline->stringValue(u"OutlineColumn"), u"0");
    EXPECT_EQ(outline->stringValue(u"NoteColumn"), u"4");
    const PlistArray &columns = outline->arrayValue(u"Columns");
    EXPECT_EQ(columns[1].toDictionary().stringValue(u"summary"), u"sum");
    EXPECT_EQ(columns[1].toDictionary().dictionaryValue(u"Formatter").stringValue(u"Format"), u"0");
    const PlistDictionary &duration = columns[2].toDictionary().dictionaryValue(u"Formatter");
    EXPECT_EQ(duration.stringValue(u"Class"), u"VFTimeSpanFormatter");
    EXPECT_EQ(duration.stringValue(u"hoursPerDay"), u"8");
    // Missing altogether, not present with an empty or default value.
    EXPECT_FALSE(duration.contains(u"hoursPerWeek"));
    EXPECT_EQ(duration.stringValue(u"verbose"), u"NO");

    const PlistArray &items = topItems(*outline);
    ASSERT_EQ(items.size(), 1u);
    // The note's two paragraphs run together; an empty value element is an empty text.
    EXPECT_EQ(cols(items[0]), (QStringList{"Project", "", "3600", "checked", "First linesecond"}));
    const PlistArray &children = items[0].toDictionary().arrayValue(u"Children");
    ASSERT_EQ(children.size(), 2u);
    // Character references are the parser's; a text reading "amp" stays as written.
    EXPECT_EQ(cols(children[0]), (QStringList{"A & B", "2", ""}));
    // Three values although the outline has five columns: the list is not padded for columns an
    // item gives no value.
    EXPECT_EQ(cols(children[1]), (QStringList{"amp", "3", ""}));
    EXPECT_TRUE(children[0].toDictionary().arrayValue(u"Children").empty());
}

TEST_F(OutlineReaderTest, FlatLayoutPlacesByRankAndDropsOrphansAndCycles)
{
    VTOutlinerXMLConverter converter;
    const std::optional<PlistDictionary> outline = converter.loadXMLRepresentation(fixtureBytes("flat.xmlvoutline"));
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->stringValue(u"OutlineColumn"), u"0");
    EXPECT_EQ(outline->stringValue(u"NoteColumn"), u"1");
    const PlistArray &items = topItems(*outline);
    ASSERT_EQ(items.size(), 1u) << "orphans, cycles and self-parents are dropped";
    EXPECT_EQ(cols(items[0]), QStringList{"Root"});
    // The list grows as "two", then "one, two", then "one, zero, two": zero goes before the last
    // entry, not to the front, so the result is not sorted by rank.
    QStringList order;
    for (const Plist &child : items[0].toDictionary().arrayValue(u"Children"))
        order << cols(child).value(0);
    // Ranks 2, 1, 0 placed in that order: each lower rank goes before the last entry.
    EXPECT_EQ(order, (QStringList{"one", "zero", "two"}));
    // The dropped items do not fail the load; they are reported as warnings, which is why the
    // converter is kept in a variable.
    EXPECT_EQ(converter.warnings().size(), 3) << converter.warnings().join(u'\n').toStdString();
}

TEST_F(OutlineReaderTest, DateColumnsUseTheirFormattersInOrderAndOddColumnsAreHandled)
{
    VTOutlinerXMLConverter converter;
    const std::optional<PlistDictionary> outline = converter.loadXMLRepresentation(fixtureBytes("dates.xmlvoutline"));
    ASSERT_TRUE(outline);
    // The column without a type takes no index; the unknown type keeps none.
    EXPECT_EQ(columnField(*outline, u"Identifier"), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(columnField(*outline, u"Type"), (QStringList{"text", "-", "text"}));
    // Asserted before the indexing below. The order of this list matters, as the values use the
    // formatters up one after another.
    ASSERT_EQ(converter.dateFormatters().size(), 2u);
    EXPECT_EQ(converter.dateFormatters()[0].dateStyle, 1);
    EXPECT_EQ(converter.dateFormatters()[0].timeStyle, 0);
    EXPECT_EQ(converter.dateFormatters()[1].dateStyle, 3);
    const QStringList values = cols(topItems(*outline).at(0));
    ASSERT_EQ(values.size(), 3);
    // Formatted through the same default locale as the reader's text, so SetUp's choice applies to
    // both sides.
    EXPECT_EQ(values[0], QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(values[1], u"x");
    EXPECT_EQ(values[2], u"") << "a date no fixed form parses becomes empty while a formatter is left";
}

// Each value's look: the item's own style over its level's, the topic column's and the base
// style (it then becomes its level's), else its level's (listed after the root's own style),
// else the topic column's; the value's column's style stands behind.
TEST_F(OutlineReaderTest, ValuesTakeTheirLookFromItemLevelColumnAndBaseStyles)
{
    // The root's three styles are told apart by place: 99 is the root's own and reaches no item,
    // 11 belongs to the first level, 14 to the second. Size 9 in the base style and 30 in the
    // second column are there to lose, so a wrong order of the cascade shows as a wrong number.
    const QByteArray document =
        "<outline><settings><base-style><style><value key='font-size'>9</value>"
        "<value key='underline-style'>single</value></style></base-style></settings>"
        "<columns><column id='a' type='text' is-outline-column='yes'><title><text><p><run><lit>Topic</lit></run></p></text></title>"
        "<style><value key='font-family'>Topic Face</value></style></column>"
        "<column id='b' type='text'><title><text><p><run><lit>Owner</lit></run></p></text></title>"
        "<style><value key='font-italic'>yes</value><value key='font-size'>30</value></style></column></columns>"
        "<root><style><value key='font-size'>99</value></style><style><value key='font-size'>11</value></style>"
        "<style><value key='font-size'>14</value></style>"
        "<item><values><text><p><run><lit>plain</lit></run></p></text><text><p><run><lit>who</lit></run></p></text></values>"
        "<children><item><style><value key='font-fill'><color r='1' g='0' b='0'/></value><value key='font-weight'>9</value>"
        "</style><values><text><p><run><lit>red</lit></run></p></text></values></item>"
        "<item><values><text><p><run><lit>same level</lit></run></p></text></values></item></children></item>"
        "</root></outline>";
    VTOutlinerXMLConverter converter;
    Error error;
    const std::optional<PlistDictionary> outline = converter.loadXMLRepresentation(document, &error);
    ASSERT_TRUE(outline) << error.toString().toStdString();
    // An index past the end gives an empty dictionary, so a missing style shows as a failed
    // comparison of text, not as a crash.
    const auto styleOf = [](const Plist &item, size_t value) {
        const PlistArray &styles = item.toDictionary().arrayValue(u"ColStyles");
        return value < styles.size() ? styles[value].toDictionary() : PlistDictionary();
    };
    const PlistArray &top = topItems(*outline);
    ASSERT_EQ(top.size(), 1u);
    const PlistArray &children = top[0].toDictionary().arrayValue(u"Children");
    ASSERT_EQ(children.size(), 2u);
    struct Row
    {
        const char *name;
        PlistDictionary style;
        const char *key;
        const char *expected; // nullptr: not set
    };
    // Traced for the second level: the item "red" puts its fill and weight over size 14, then
    // takes the face from the topic column and the underline from the base style. The result
    // becomes the style of its level, so the next item, which has none of its own, gets weight 9
    // too. The top item has no style either and takes its level's, so the base underline does not
    // reach it.
    const std::vector<Row> rows = {
        {"the level's style, not the root's own", styleOf(top[0], 0), "font-size", "11"},
        {"the value's column behind", styleOf(top[0], 0), "font-family", "Topic Face"},
        {"level styles fall back on nothing more", styleOf(top[0], 0), "underline-style", nullptr},
        {"the item's look before its value's column", styleOf(top[0], 1), "font-size", "11"},
        {"and that column after it", styleOf(top[0], 1), "font-italic", "yes"},
        {"the item's own style", styleOf(children[0], 0), "font-fill", "1 0 0 1"},
        {"over its level's", styleOf(children[0], 0), "font-size", "14"},
        {"the topic column's", styleOf(children[0], 0), "font-family", "Topic Face"},
        {"and the base style", styleOf(children[0], 0), "underline-style", "single"},
        {"a later item of the level", styleOf(children[1], 0), "font-weight", "9"},
    };
    for (const Row &row : rows) {
        // Without the trace a failure inside the loop would not say which row it belongs to.
        SCOPED_TRACE(row.name);
        const QString key = QLatin1String(row.key);
        if (row.expected)
            EXPECT_EQ(row.style.stringValue(key), QLatin1String(row.expected));
        else
            EXPECT_FALSE(row.style.contains(key));
    }
    // The column's own style is listed unchanged with the column, though size 11 won over it in
    // the value.
    EXPECT_EQ(outline->arrayValue(u"Columns")[1].toDictionary().dictionaryValue(u"Style").stringValue(u"font-size"),
              QStringLiteral("30"));
}

// Named styles: listed once, each may inherit others (listed before or after it, even in a
// loop); a style inheriting one takes its values before those of the cascade the reader gives.
TEST_F(OutlineReaderTest, StylesInheritTheDocumentsNamedStyles)
{
    // Style a inherits b and b inherits a, so following them must stop at a style already visited.
    // The item names a: the fill comes from a and size 24 from b, which beats the column's 10,
    // while italic, set in neither, still comes from the column. The unknown id adds nothing and
    // does not fail the load.
    const QByteArray document =
        "<outline><named-styles>"
        "<named-style id='a' name='Loud'><inherited-style id='b'/><value key='font-fill'><color r='1' g='0' b='0'/></value>"
        "</named-style>"
        "<named-style id='b' name='Big'><inherited-style id='a'/><value key='font-size'>24</value></named-style>"
        "</named-styles>"
        "<columns><column id='t' type='text' is-outline-column='yes'><title><text><p><run><lit>Topic</lit></run></p></text>"
        "</title><style><value key='font-size'>10</value><value key='font-italic'>yes</value></style></column></columns>"
        "<root><item><style><inherited-style id='a'/><inherited-style id='unknown'/></style>"
        "<values><text><p><run><lit>loud</lit></run></p></text></values></item></root></outline>";
    VTOutlinerXMLConverter converter;
    Error error;
    const std::optional<PlistDictionary> outline = converter.loadXMLRepresentation(document, &error);
    ASSERT_TRUE(outline) << error.toString().toStdString();
    const PlistArray &top = topItems(*outline);
    ASSERT_EQ(top.size(), 1u);
    const PlistDictionary look = top[0].toDictionary().arrayValue(u"ColStyles").at(0).toDictionary();
    // The colour is written as red, green, blue and alpha; the document gives no alpha, which
    // becomes 1.
    EXPECT_EQ(look.stringValue(u"font-fill"), QStringLiteral("1 0 0 1"));
    EXPECT_EQ(look.stringValue(u"font-size"), QStringLiteral("24")) << "the named style before the column's";
    EXPECT_EQ(look.stringValue(u"font-italic"), QStringLiteral("yes"));
}

TEST_F(OutlineReaderTest, CompressedDataReadsLikeThePlainXML)
{
    const QByteArray plain = fixtureBytes("nested.xmlvoutline");
    const std::optional<QByteArray> gzip = VFDataCreateCompressedGzipData(plain, nullptr);
    const std::optional<QByteArray> bzip2 = VFDataCreateCompressedBzip2Data(plain, nullptr);
    ASSERT_TRUE(gzip && bzip2);
    const auto expected = VTOutlinerXMLConverter().loadXMLRepresentation(plain);
    // Asserted first, since two failed loads would compare equal as empty optionals.
    ASSERT_TRUE(expected);
    // The converter gets bytes without a name or a type, so it must tell the compression from the
    // data.
    EXPECT_EQ(VTOutlinerXMLConverter().loadXMLRepresentation(*gzip), expected);
    EXPECT_EQ(VTOutlinerXMLConverter().loadXMLRepresentation(*bzip2), expected);
    // convertFile() takes a path, here a package directory; its contents must read like the flat
    // fixture.
    EXPECT_EQ(VTOutlinerXMLConverter::convertFile(fixture("package.xmlvoutline")),
              VTOutlinerXMLConverter().loadXMLRepresentation(fixtureBytes("flat.xmlvoutline")));
}

TEST_F(OutlineReaderTest, EntityNames)
{
    // The names are what stands between the ampersand and the semicolon. Hexadecimal 41 is 4 x 16
    // + 1 = 65, so both spellings give A. Numbers that are no character give U+FFFD: zero, the
    // surrogate D800, 110000 hexadecimal, which is one past the last code point, and digits that
    // do not parse. An unknown name, or a bare "#", comes back as it is.
    const struct
    {
        const char *name;
        QString expected;
    } cases[] = {
        {"lt", "<"},       {"amp", "&"},   {"gt", ">"},           {"quot", "\""},
        {"apos", "'"},     {"#x41", "A"},  {"#65", "A"},          {"#x1F600", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"#x", QChar(0xFFFD)}, {"#", "#"},     {"#x0", QChar(0xFFFD)}, {"#xD800", QChar(0xFFFD)},
        {"#x110000", QChar(0xFFFD)}, {"#12z", QChar(0xFFFD)}, {"nbsp", "nbsp"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VTOutlinerXMLConverter::stringForEntityName(QString::fromLatin1(c.name)), c.expected) << c.name;
}

TEST_F(OutlineReaderTest, BadInputEndsInAnError)
{
    const QByteArray deepNesting = [] {
        QByteArray xml = "<outline><root>";
        for (int i = 0; i < 5000; ++i)
            xml += "<item><children>";
        return xml + "</children></item></root></outline>";
    }();
    // Items 0 to 399, each the child of the one before: 400 levels deep as an outline, though the
    // XML itself nests three elements. A limit on XML depth would not catch it; the depth has to
    // be checked when the items are put into their tree.
    const QByteArray flatChain = [] {
        QByteArray xml = "<outline><items><item id=\"0\"/>";
        for (int i = 1; i < 400; ++i)
            xml += "<item id=\"" + QByteArray::number(i) + "\" parent-id=\"" + QByteArray::number(i - 1) + "\"/>";
        return xml + "</items></outline>";
    }();
    const QByteArray manyItems = [] {
        QByteArray xml = "<outline><root>";
        // The `<=` writes MaximumItems + 1 items, one more than the limit.
        for (qsizetype i = 0; i <= VTOutlinerXMLConverter::MaximumItems; ++i)
            xml += "<item/>";
        return xml + "</root></outline>";
    }();
    const QByteArray bomb = [] {
        // Spaces, in spite of the name: 300 x 1024 x 1024 = 314572800 bytes that gzip shrinks to a
        // small fraction, so the size has to be limited while decompressing, not by looking at the
        // input.
        const QByteArray zeros(300 * 1024 * 1024, ' ');
        return *VFDataCreateCompressedGzipData("<outline>" + zeros, nullptr);
    }();
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"not XML", "PK\x03\x04 nothing"},
        {"truncated", "<outline><root><item>"},
        {"truncated gzip", VFDataCreateCompressedGzipData(fixtureBytes("nested.xmlvoutline"), nullptr)->left(40)},
        {"number column without formatter", fixtureBytes("number-without-formatter.xmlvoutline")},
        {"date column without date formatter", fixtureBytes("date-without-formatter.xmlvoutline")},
        {"deep nesting", deepNesting},
        {"long parent chain", flatChain},
        {"too many items", manyItems},
        {"gzip bomb", bomb},
        {"billion laughs", fixtureBytes("billion-laughs.xmlvoutline")},
    };
    // Apart from the one exception below, an input must end with no outline and a filled error, so
    // the failure is reported and not just survived.
    for (const auto &c : cases) {
        QElapsedTimer timer;
        timer.start();
        VTOutlinerXMLConverter converter;
        Error error;
        const std::optional<PlistDictionary> outline = converter.loadXMLRepresentation(c.data, &error);
        // The one input allowed to load. QByteArrayView compares the characters, where comparing
        // the `const char *` itself would compare addresses.
        if (QByteArrayView(c.what) == "billion laughs" && outline) {
            // libxml2 leaves the references unexpanded; nothing may have grown.
            EXPECT_LT(cols(topItems(*outline).at(0)).join(QString()).size(), 100000) << c.what;
        } else {
            EXPECT_FALSE(outline) << c.what;
            EXPECT_FALSE(error.isNull()) << c.what;
        }
        // elapsed() is in milliseconds, so each input has 20 seconds, decompression and parsing
        // included.
        EXPECT_LT(timer.elapsed(), 20000) << c.what;
    }
}

TEST_F(OutlineReaderTest, ExternalEntitiesAreNeverLoaded)
{
    const std::optional<PlistDictionary> outline =
        VTOutlinerXMLConverter().loadXMLRepresentation(fixtureBytes("external-entity.xmlvoutline"));
    if (!outline)
        return; // refusing the file is as good
    // The values are joined so that the check covers every column of the item, wherever the entity
    // was referenced.
    const QString text = cols(topItems(*outline).at(0)).join(QString());
    EXPECT_FALSE(text.contains(u"root:")) << text.toStdString();
}

} // namespace
