// Summary property sets: values by kind, the set's own code page, and damaged sections.
#include "support/VisioTestSupport.h"

#include <Formats/PropertySet.h>
#include <Formats/SSLRoot.h>
#include <Formats/SSLStream.h>
#include <Formats/SSLWriter.h>

#include <gtest/gtest.h>

using namespace VisioTest;

namespace {

// The number fills the first two of four bytes and the rest stay zero, because values in a
// property set are padded to multiples of four bytes. -1 gives FF FF 00 00.
QByteArray int16Value(qint16 v)
{
    QByteArray b(4, '\0');
    writeU16(b, 0, quint16(v));
    return b;
}
QByteArray int32Value(quint32 v)
{
    QByteArray b(4, '\0');
    writeU32(b, 0, v);
    return b;
}

/// A compound file holding the given SummaryInformation (and optional DocumentSummary) streams.
std::unique_ptr<SSLRoot> fileWith(const QByteArray &summary, const QByteArray &documentSummary = {})
{
    SSLWriter writer;
    // The test is for null, not for empty: a defaulted argument creates no stream at all, while an
    // empty but non-null array would still create one with nothing in it.
    if (!summary.isNull())
        writer.streamWrite(*writer.createStream(0, QChar(5) + QStringLiteral("SummaryInformation"), nullptr), summary, nullptr);
    if (!documentSummary.isNull())
        writer.streamWrite(*writer.createStream(0, QChar(5) + QStringLiteral("DocumentSummaryInformation"), nullptr),
                           documentSummary, nullptr);
    return SSLRoot::fromData(writer.closeCompoundFile(), nullptr);
}

// A file time is one 64-bit tick count stored low half first, so the two 32-bit halves are joined
// in that order. Swapping them would give a wildly different date.
QByteArray fileTimeValue(qint64 seconds)
{
    const quint64 ticks = unixSecondsToFileTime(seconds);
    return int32Value(quint32(ticks)) + int32Value(quint32(ticks >> 32));
}

const QByteArray SummaryId = propertySetFormatId(PropertyStreamType::SummaryInformation);

} // namespace

TEST(PropertySet, ValuesByKind)
{
    // Each entry is a property's ID, its type number and its raw value bytes; ID 1 holds the code
    // page. The text is built with an explicit length of 8, since a plain literal would end at the
    // embedded zero and leave nothing after "abcd" to be cut off.
    const std::unique_ptr<SSLRoot> root = fileWith(propertyStream(
        SummaryId, {{1, 2, int16Value(1252)},
                    {2, 30, countedText(QByteArray("abcd\0xyz", 8), 8)},
                    {14, 3, int32Value(7)},
                    {17, 71, int32Value(0)},
                    {19, 11, int16Value(-1)},
                    {20, 5, QByteArray("\0\0\0\0\0\0\xf8\x3f", 8)},
                    {21, 64, fileTimeValue(946684800)},
                    {22, 22, int32Value(5)}}));
    ASSERT_TRUE(root);
    DocumentPropertyReader reader(*root);
    PropertyValue value;
    // All the reads share one value, so a failed read ends the test here instead of letting the
    // checks below judge something that read did not deliver.
    ASSERT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 2, &value), SSLResult::Success);
    EXPECT_EQ(value.kind, PropertyValueKind::Text);
    EXPECT_EQ(value.value.toString(), QStringLiteral("abcd"));
    ASSERT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 14, &value), SSLResult::Success);
    EXPECT_EQ(value.kind, PropertyValueKind::Int32);
    EXPECT_EQ(value.value.toInt(), 7);
    ASSERT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 19, &value), SSLResult::Success);
    // True is written as -1 in a property set, that is as FF FF, and not as 1.
    EXPECT_EQ(value.kind, PropertyValueKind::Boolean);
    ASSERT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 20, &value), SSLResult::Success);
    EXPECT_EQ(value.value.toDouble(), 1.5);
    ASSERT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 21, &value), SSLResult::Success);
    EXPECT_EQ(value.kind, PropertyValueKind::FileTime);
    // The value goes in as ticks and has to come back as Unix seconds, so this covers the
    // conversion in both directions.
    EXPECT_EQ(value.value.toLongLong(), 946684800) << "2000-01-01";
    // The thumbnail is in the set, yet it is reported just like the absent ID 99 and the absent
    // second stream. ID 22 below differs: its type is refused as unreadable, although its bytes
    // are a plain number.
    EXPECT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 17, &value), SSLResult::PropertyMissing) << "thumbnail";
    EXPECT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 22, &value), SSLResult::UnreadableProperty);
    EXPECT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 99, &value), SSLResult::PropertyMissing);
    EXPECT_EQ(reader.readDocumentProperty(PropertyStreamType::DocumentSummaryInformation, 2, &value), SSLResult::PropertyMissing);
    EXPECT_EQ(reader.readDocumentProperty(PropertyStreamType::UserDefined, 2, &value), SSLResult::PropertyMissing);
}

TEST(PropertySet, TextUsesTheSetsCodePage)
{
    struct Case
    {
        const char *name;
        // 65001 does not fit a signed 16-bit number and becomes -535 here; the cast to quint16 in
        // int16Value restores the same bits, so the stream still holds 65001.
        qint16 codePage;
        // The count written with the text is in bytes, not characters: the UTF-16 "hi" counts 6,
        // its two-byte terminator included. The other cases count no terminator, so the reader has
        // to cope with both forms.
        QByteArray bytes;
        QString expected;
    };
    const std::vector<Case> cases {
        {"windows-1252", 1252, QByteArray("caf\xe9"), QStringLiteral("café")},
        {"windows-1251", 1251, QByteArray("\xcf\xf0\xe8"), QStringLiteral("При")},
        {"utf-8", qint16(65001), QByteArray("\xc5\x91\xc5\xb1"), QStringLiteral("őű")},
        {"utf-16", 1200, QByteArray("h\0i\0\0\0", 6), QStringLiteral("hi")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<SSLRoot> root = fileWith(propertyStream(
            SummaryId, {{1, 2, int16Value(c.codePage)}, {2, 30, countedText(c.bytes, quint32(c.bytes.size()))}}));
        DocumentPropertyReader reader(*root);
        PropertyValue value;
        ASSERT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, 2, &value), SSLResult::Success);
        EXPECT_EQ(value.value.toString(), c.expected);
    }
}

TEST(PropertySet, DamagedSections)
{
    std::vector<RawProperty> many;
    // IDs 2 to 42 make 41 entries, each a well-formed number, so what is refused is their quantity
    // and not the value asked for.
    for (quint32 id = 2; id < 43; ++id)
        many.push_back({id, 3, int32Value(id)});
    QByteArray bigDictionary = int32Value(1000);
    // An entry takes 12 bytes: ID, name length 2 (the terminating zero counts), the name "a", and
    // two bytes of padding to a multiple of four. With the leading count the dictionary has 4 +
    // 1000 * 12 = 12004 bytes.
    for (quint32 i = 0; i < 1000; ++i)
        bigDictionary += int32Value(i + 2) + int32Value(2) + QByteArray("a\0", 2) + QByteArray(2, '\0');
    struct Case
    {
        const char *name;
        QByteArray stream;
        quint32 id;
        // The results of asking the same reader the same question twice. They differ for the
        // overfull set, which is reported as unreadable once and as missing from then on.
        SSLResult first;
        SSLResult second;
    };
    // The count FFFFFFFF also tests the arithmetic: rounding it up to a multiple of four wraps
    // around in 32 bits, so a size check made after that would pass. The large dictionary is the
    // one case that must not hinder reading another property.
    const std::vector<Case> cases {
        {"41 properties", propertyStream(SummaryId, many), 2, SSLResult::UnreadableProperty, SSLResult::PropertyMissing},
        {"text count FFFFFFFF", propertyStream(SummaryId, {{2, 30, countedText("abc", 0xFFFFFFFF)}}), 2, SSLResult::PropertyMissing, SSLResult::PropertyMissing},
        {"text count 0", propertyStream(SummaryId, {{2, 30, countedText("", 0)}}), 2, SSLResult::PropertyMissing, SSLResult::PropertyMissing},
        {"blob beyond the stream", propertyStream(SummaryId, {{2, 65, countedText("abc", 64)}}), 2, SSLResult::PropertyMissing, SSLResult::PropertyMissing},
        {"dictionary of 1000 entries", propertyStream(SummaryId, {{0, 0, bigDictionary}, {3, 3, int32Value(1)}}), 3, SSLResult::Success, SSLResult::Success},
        {"truncated header", QByteArray("\xfe\xff\0\0", 4), 2, SSLResult::PropertyMissing, SSLResult::PropertyMissing},
        {"other format ID", propertyStream(QByteArray(16, 'x'), {{2, 3, int32Value(1)}}), 2, SSLResult::PropertyMissing, SSLResult::PropertyMissing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<SSLRoot> root = fileWith(c.stream);
        ASSERT_TRUE(root);
        DocumentPropertyReader reader(*root);
        PropertyValue value;
        // Both calls must go to one reader, because a new one would not remember the first
        // failure.
        EXPECT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, c.id, &value), c.first);
        EXPECT_EQ(reader.readDocumentProperty(PropertyStreamType::SummaryInformation, c.id, &value), c.second);
    }
}

TEST(PropertySet, BothSetsKeepTheirOwnMeanings)
{
    // The second set's ID 2 is the category and must not replace the title.
    const QByteArray documentSummaryId = propertySetFormatId(PropertyStreamType::DocumentSummaryInformation);
    // ID 14 clashes as well, and with different types: the number 3 in the first set, the
    // manager's name in the second. Merging the sets by ID alone would mix them up.
    const std::unique_ptr<SSLRoot> root = fileWith(
        propertyStream(SummaryId, {{2, 30, countedText("title", 5)}, {14, 3, int32Value(3)}}),
        propertyStream(documentSummaryId, {{2, 30, countedText("category", 8)}, {14, 30, countedText("manager", 7)}}));
    const SummaryProperties record = extractSummaryProperties(*root);
    EXPECT_EQ(record.title, QStringLiteral("title"));
    EXPECT_EQ(record.category, QStringLiteral("category"));
    EXPECT_EQ(record.manager, QStringLiteral("manager"));
}

TEST(PropertySet, RealDrawingsMatchThePeer)
{
    // What the peer converter reports (it shows the template's file name only) as the documents' metadata.
    struct Case
    {
        const char *file;
        QString title;
        QString author;
        QString templateName;
    };
    const std::vector<Case> cases {
        {"fdo86729-utf8.vsd", QStringLiteral("mytitleéáőű"), QStringLiteral("Miklos"), QStringLiteral("BASICD_U.VSTX")},
        {"bitmaps.vsd", QString(), QStringLiteral("fstrba"), QString()},
        {"no-bgcolor.vsd", QString(), QStringLiteral("Jurukov, Anton"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Error error;
        const std::unique_ptr<SSLRoot> root = SSLRoot::openCompoundFile(testDataDir() + QLatin1Char('/') + QLatin1String(c.file), &error);
        ASSERT_TRUE(root) << error.toString().toStdString();
        const SummaryProperties record = extractSummaryProperties(*root);
        // Qt treats a null and an empty string as equal, so QString() accepts a blank title as
        // well as an absent one.
        EXPECT_EQ(record.title, c.title);
        EXPECT_EQ(record.author, c.author);
        // Only the end is compared, since the record may hold a whole path before the file name.
        // An empty expected name matches any template.
        EXPECT_TRUE(record.templateName.endsWith(c.templateName)) << record.templateName.toStdString();
    }
}
