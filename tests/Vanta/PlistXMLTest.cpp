/*
 * Checks how PlistIO writes property lists as XML, reads them back, and tells them from other
 * text. Most tests build a value, write it and compare what the reader returns, while the
 * hand-written samples pin down syntax and errors that the writer would not produce itself. Those
 * samples serve twice: once read whole with the format given, and once cut into pieces with the
 * format detected, where the whole read is the reference. The later tests turn to the writer:
 * output in blocks, arrays supplied by callbacks, and containers that occur many times. The tests
 * share helpers but no changing state, so they can run in any order.
 */
#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/PlistPieces.h>

#include "support/PlistSamples.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

// Puts `body` directly inside the root element, with no white space added. Since `body` is a C
// string, it ends at its first zero byte, so samples with embedded zeros cannot pass through here.
QByteArray wrap(const char *body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") + body + "</plist>";
}

// One input the reader must refuse, with the error code it must give. `name` labels the case in
// failure messages and is a plain pointer, so it has to be a string literal or outlive the case.
struct MalformedCase
{
    const char *name;
    QByteArray bytes;
    int code;
};

/// The syntax other writers produce: declaration, comments, DOCTYPE, entities, CDATA, empty forms.
QByteArray otherWritersText()
{
    // The text opens with the three bytes of a UTF-8 byte order mark, so the declaration is not at
    // byte 0. The dictionary below has 18 key entries but 17 different keys, because "dup" comes
    // twice; a key added here changes the count that ReadsTheSyntaxOtherWritersProduce expects.
    return "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
           "<!-- leading comment -->\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\" [ <!ENTITY e \"v\"> ]>\n"
           "<plist version='1.0'>\n<dict>\n"
           "  <key>entities</key><string>&amp;&lt;&gt;&quot;&apos;&#65;&#x1F600;</string>\n"
           "  <key>cdata</key><string>a<![CDATA[<b>&amp;]]>c<!-- gone -->d</string>\n"
           "  <key>empty</key><string/>\n"
           "  <key/><string>empty key</string>\n"
           "  <key>emptyDict</key><dict/>\n"
           "  <key>emptyArray</key><array></array>\n"
           "  <key>int</key><integer> -12 </integer>\n"
           "  <key>hex</key><integer>0x1F</integer>\n"
           "  <key>big</key><integer>18446744073709551615</integer>\n"
           "  <key>nan</key><real>nan</real>\n"
           "  <key>ninf</key><real>-infinity</real>\n"
           "  <key>exp</key><real>1e3</real>\n"
           "  <key>data</key><data>\n  aGVs\n  bG8=\n  </data>\n"
           "  <key>date</key><date>2026-01-02T03:04:05Z</date>\n"
           "  <key>t</key><true/><key>f</key><false></false>\n"
           "  <key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>\n"
           "</dict>\n</plist>\n<!-- trailing -->\n";
}

// These cases are also read in pieces with the format detected, and there any input that is not
// empty must be recognised as XML. A new case therefore has to look like an XML property list from
// its start, however broken it is later.
std::vector<MalformedCase> malformedCases()
{
    // The 600 arrays are never closed, so this input is both too deep and truncated. Expecting
    // PropertyListTooDeep means that the default limit must stop the reader before it meets the
    // end of the input.
    QByteArray deep = "<plist>";
    for (int i = 0; i < 600; ++i)
        deep += "<array>";
    // Several numbers sit just past a limit: 18446744073709551616 is 2^64, one more than the
    // largest quint64, and -9223372036854775809 is one less than the smallest qint64. &#xD800; is
    // a lone surrogate and &#99999999; lies beyond the last Unicode code point, 0x10FFFF, so
    // neither names a character.
    return {
        {"empty", "", VantaErrors::PropertyListMalformed},
        {"onlyDeclaration", "<?xml version=\"1.0\"?>", VantaErrors::PropertyListMalformed},
        {"emptyPlist", wrap(""), VantaErrors::PropertyListMalformed},
        {"truncatedDict", "<plist><dict><key>a</key>", VantaErrors::PropertyListMalformed},
        {"truncatedString", "<plist><string>abc", VantaErrors::PropertyListMalformed},
        {"mismatchedEnd", wrap("<string>a</strong>"), VantaErrors::PropertyListMalformed},
        {"unknownElement", wrap("<number>1</number>"), VantaErrors::PropertyListMalformed},
        {"keyWithoutValue", wrap("<dict><key>a</key></dict>"), VantaErrors::PropertyListMalformed},
        {"valueWithoutKey", wrap("<dict><string>a</string></dict>"), VantaErrors::PropertyListMalformed},
        {"unknownEntity", wrap("<string>&nbsp;</string>"), VantaErrors::PropertyListMalformed},
        {"badCharRef", wrap("<string>&#xD800;</string>"), VantaErrors::PropertyListMalformed},
        {"hugeCharRef", wrap("<string>&#99999999;</string>"), VantaErrors::PropertyListMalformed},
        {"elementInString", wrap("<string>a<b/></string>"), VantaErrors::PropertyListMalformed},
        {"integerText", wrap("<integer>12abc</integer>"), VantaErrors::PropertyListMalformed},
        {"integerTooBig", wrap("<integer>18446744073709551616</integer>"), VantaErrors::PropertyListMalformed},
        {"integerTooSmall", wrap("<integer>-9223372036854775809</integer>"), VantaErrors::PropertyListMalformed},
        {"emptyInteger", wrap("<integer/>"), VantaErrors::PropertyListMalformed},
        {"realText", wrap("<real>1.5x</real>"), VantaErrors::PropertyListMalformed},
        {"badBase64", wrap("<data>ab$c</data>"), VantaErrors::PropertyListMalformed},
        {"badDate", wrap("<date>2026-02-30T00:00:00Z</date>"), VantaErrors::PropertyListMalformed},
        {"shortYearDate", wrap("<date>1-01-01T00:00:00Z</date>"), VantaErrors::PropertyListMalformed},
        {"truncatedDate", wrap("<date>2026-01-02T03:04</date>"), VantaErrors::PropertyListMalformed},
        {"boolWithText", wrap("<true>yes</true>"), VantaErrors::PropertyListMalformed},
        {"trailingContent", wrap("<true/>") + "<true/>", VantaErrors::PropertyListMalformed},
        {"unterminatedComment", "<plist><!-- ", VantaErrors::PropertyListMalformed},
        {"unterminatedCDATA", wrap("<string><![CDATA[abc</string>"), VantaErrors::PropertyListMalformed},
        {"tooDeep", deep, VantaErrors::PropertyListTooDeep},
    };
}

} // namespace

TEST(PlistXML, RoundTripsEveryType)
{
    const Plist sample = everyTypeSample();
    for (bool indent : {true, false}) {
        SCOPED_TRACE(indent);
        PlistIO::WriteOptions options;
        options.indent = indent;
        const QByteArray bytes = PlistIO::write(sample, PlistIO::Format::XML, options);
        Error error;
        // Starts as the wrong format, so that finding XML afterwards proves that the read has set
        // it.
        PlistIO::Format detected = PlistIO::Format::ASCII;
        const Plist back = PlistIO::read(bytes, &error, &detected);
        EXPECT_TRUE(error.isNull()) << error.toString().toStdString();
        EXPECT_EQ(detected, PlistIO::Format::XML);
        EXPECT_EQ(back, sample);
        EXPECT_TRUE(PlistIO::looksLikePropertyList(bytes));
    }
}

// Keys go in as b, a, skipped, c and must come out as a, b, c. A null value is left out together
// with its key, and an empty array takes the short form.
TEST(PlistXML, WritesStableFormWithSortedKeysAndShortestReals)
{
    PlistDictionary dictionary;
    // 0.1 has no exact binary form; the text must be the shortest one that reads back as the same
    // double, not a long run of digits.
    dictionary.append(QStringLiteral("b"), Plist(0.1));
    dictionary.append(QStringLiteral("a"), Plist(PlistArray()));
    dictionary.append(QStringLiteral("skipped"), Plist());
    dictionary.append(QStringLiteral("c"), Plist(std::numeric_limits<double>::infinity()));
    PlistIO::WriteOptions options;
    options.sortKeys = true;
    const QByteArray bytes = PlistIO::write(Plist(dictionary), PlistIO::Format::XML, options);
    EXPECT_TRUE(bytes.contains("<dict>\n\t<key>a</key>\n\t<array/>\n\t<key>b</key>\n\t<real>0.1</real>\n"
                               "\t<key>c</key>\n\t<real>inf</real>\n</dict>\n"))
        << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("skipped"));
    // A null value at the top still has to give a document with a root value, and an empty
    // dictionary stands in for it.
    EXPECT_TRUE(PlistIO::write(Plist(), PlistIO::Format::XML).contains("<dict/>"));
}

TEST(PlistXML, ReadsTheSyntaxOtherWritersProduce)
{
    const QByteArray text = otherWritersText();
    Error error;
    const Plist p = PlistIO::read(text, PlistIO::Format::XML, &error);
    // Stops here if the read failed, since the lookups below would then only repeat that one
    // failure; the message carries the reader's reason.
    ASSERT_TRUE(p.isDictionary()) << error.toString().toStdString();
    // The decimal reference 65 gives "A". The hexadecimal one lies above 0xFFFF, so it takes two
    // UTF-16 units in the QString.
    EXPECT_EQ(p[u"entities"].toString(), QStringLiteral("&<>\"'A\U0001F600"));
    // Inside CDATA, "&amp;" stays as five plain characters. The comment vanishes without splitting
    // the string, so "a", the CDATA text, "c" and "d" join into one value.
    EXPECT_EQ(p[u"cdata"].toString(), QStringLiteral("a<b>&amp;cd"));
    // The type is checked, not the text: an empty element must give an empty string and not a
    // missing value.
    EXPECT_TRUE(p[u"empty"].isString());
    EXPECT_EQ(p[u""].toString(), QStringLiteral("empty key"));
    EXPECT_TRUE(p[u"emptyDict"].isDictionary());
    EXPECT_TRUE(p[u"emptyArray"].isArray());
    EXPECT_EQ(p[u"int"].toInteger(), -12);
    EXPECT_EQ(p[u"hex"].toInteger(), 31);
    EXPECT_EQ(p[u"big"].toUnsigned(), std::numeric_limits<quint64>::max());
    EXPECT_TRUE(std::isnan(p[u"nan"].toReal()));
    EXPECT_EQ(p[u"ninf"].toReal(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(p[u"exp"].toReal(), 1000.0);
    // The base64 is spread over two indented lines: "aGVs" decodes to "hel" and "bG8=" to "lo",
    // with the white space around them ignored.
    EXPECT_EQ(p[u"data"].toData(), QByteArray("hello"));
    EXPECT_EQ(p[u"date"].toDate(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    EXPECT_TRUE(p[u"t"].toBool());
    EXPECT_TRUE(p[u"f"].isBoolean());
    // When a key is repeated the later value wins, and the entry is not counted twice.
    EXPECT_EQ(p[u"dup"].toInteger(), 2);
    EXPECT_EQ(p.count(), 17);
}

TEST(PlistXML, RejectsMalformedInput)
{
    const std::vector<MalformedCase> cases = malformedCases();
    for (const MalformedCase &c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        // The format is given, so nothing is sniffed and even the empty input is judged by the XML
        // reader.
        const Plist p = PlistIO::read(c.bytes, PlistIO::Format::XML, &error);
        // A failed read returns null and not the part it had read, as with "truncatedDict", where
        // the dictionary had already begun.
        EXPECT_TRUE(p.isNull());
        EXPECT_EQ(error.domain(), QString::fromLatin1(VantaErrors::Domain));
        EXPECT_EQ(error.code(), c.code);
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    }
}

// Year 1 has to come back although the malformed cases refuse "1-01-01T00:00:00Z", so the writer
// must not write it with a single digit. Years before 1 and above 9999 need more than the plain
// four digits.
TEST(PlistXML, RoundTripsDatesOutsideFourDigitYears)
{
    for (int year : {-500, 1, 9999, 20000}) {
        SCOPED_TRACE(year);
        const Plist date(QDateTime(QDate(year, 6, 7), QTime(8, 9, 10), QTimeZone::utc()));
        Error error;
        EXPECT_EQ(PlistIO::read(PlistIO::write(date, PlistIO::Format::XML), &error), date)
            << error.toString().toStdString();
    }
}

// White space may come before the XML declaration, but the declaration alone is not enough: the
// same one followed by an svg root is refused.
TEST(PlistIO, SniffsOnlyPropertyLists)
{
    EXPECT_TRUE(PlistIO::looksLikePropertyList("  <?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict/></plist>"));
    EXPECT_TRUE(PlistIO::looksLikePropertyList("{ a = b; }"));
    EXPECT_FALSE(PlistIO::looksLikePropertyList("<?xml version=\"1.0\"?><svg/>"));
    EXPECT_FALSE(PlistIO::looksLikePropertyList("hello"));
    EXPECT_FALSE(PlistIO::looksLikePropertyList(""));
    PlistIO::Format detected = PlistIO::Format::XML;
    Error error;
    // This begins with "<" as XML does, yet it is data in the text form: the hex digits 0f and bd
    // make two bytes. `detected` starts as XML, so the check below fails if the read leaves it
    // alone.
    EXPECT_EQ(PlistIO::read("<0fbd>", &error, &detected).toData(), QByteArray("\x0f\xbd"));
    EXPECT_EQ(detected, PlistIO::Format::ASCII);
}

TEST(PlistXML, DepthLimitIsConfigurable)
{
    PlistIO::ReadOptions options;
    // Arrays and dictionaries both count as levels. An array in an array makes two and is
    // accepted; array, dictionary, array makes three and is refused.
    options.maximumDepth = 2;
    Error error;
    EXPECT_TRUE(PlistIO::read(wrap("<array><array/></array>"), PlistIO::Format::XML, &error, options).isArray());
    EXPECT_TRUE(PlistIO::read(wrap("<array><dict><key>a</key><array/></dict></array>"), PlistIO::Format::XML, &error,
                              options)
                    .isNull());
    EXPECT_EQ(error.code(), VantaErrors::PropertyListTooDeep);
}

TEST(PlistXML, EveryTruncationFailsCleanly)
{
    const QByteArray bytes = PlistIO::write(everyTypeSample(), PlistIO::Format::XML);
    // "</plist>\n" is the last 9 bytes; any shorter prefix lacks the closing tag.
    for (qsizetype n = 0; n < bytes.size() - 9; ++n) {
        Error error;
        // An assertion that ends the test, so one broken prefix reports its length `n` and not a
        // failure for each of the thousands after it.
        ASSERT_TRUE(PlistIO::read(bytes.left(n), PlistIO::Format::XML, &error).isNull()) << n;
        ASSERT_FALSE(error.isNull()) << n;
    }
}

// Hands `bytes` over in pieces of `size`, as a file read in blocks would.
static std::function<bool(QByteArray &)> piecesOf(const QByteArray &bytes, qsizetype size)
{
    // The function owns a copy of the bytes and its own offset, so it can outlive the caller's
    // array but serves one read only; a second read needs a new one. Five bytes in pieces of two
    // come as 2, 2 and 1 bytes, and the next call returns false.
    return [bytes, size, offset = qsizetype(0)](QByteArray &piece) mutable {
        if (offset >= bytes.size())
            return false;
        // Adds to `piece` without clearing it, so whatever the reader still holds there stays in
        // front. mid() stops at the end of the bytes, which makes the last piece shorter.
        piece.append(bytes.mid(offset, size));
        offset += size;
        return true;
    };
}

// Input that arrives in pieces (a file read in blocks, a decompressor's output) reads exactly as
// the same bytes given whole, wherever the pieces break it: values, errors and their lines.
TEST(PlistXML, InputInPiecesReadsAsTheWholeDoes)
{
    // The long runs are bigger than the largest piece of 4096 bytes, so one string, data or CDATA
    // section spans several pieces even there. The 9000 base64 characters are a multiple of four
    // and need no padding.
    std::vector<std::pair<const char *, QByteArray>> inputs = {
        {"every type", PlistIO::write(everyTypeSample(), PlistIO::Format::XML)},
        {"every type, not indented", PlistIO::write(everyTypeSample(), PlistIO::Format::XML, {false, false, false})},
        {"other writers", otherWritersText()},
        {"long text and data", wrap("<array><string>" + QByteArray(70000, 'x') + "&amp;</string><data>"
                                    + QByteArray(9000, 'A') + "</data><string><![CDATA[" + QByteArray(5000, '<')
                                    + "]]></string></array>")},
        {"truncated in a long string", "<plist><string>" + QByteArray(5000, 'y')},
    };
    for (const MalformedCase &c : malformedCases())
        inputs.emplace_back(c.name, c.bytes);
    for (const auto &[name, bytes] : inputs) {
        Error wholeError;
        const Plist whole = PlistIO::read(bytes, &wholeError);
        // The smallest sizes cut through the middle of tags, entities, comment marks and the byte
        // order mark; 64 and 4096 leave most of them whole.
        for (qsizetype pieceSize : {1, 2, 3, 7, 64, 4096}) {
            SCOPED_TRACE(std::string(name) + ", pieces of " + std::to_string(pieceSize));
            // Made anew for each size, because the read before has used up its source.
            const auto next = piecesOf(bytes, pieceSize);
            Error error;
            PlistIO::Format detected = PlistIO::Format::ASCII;
            const Plist pieces = PlistIO::read(next, &error, &detected);
            if (!bytes.isEmpty()) {
                EXPECT_EQ(detected, PlistIO::Format::XML); // "empty" reads as the text form does
            }
            // The "other writers" text contains a nan, so this comparison needs Plist equality to
            // treat two nans as equal, unlike the == of doubles.
            EXPECT_EQ(pieces, whole);
            EXPECT_EQ(error.code(), wholeError.code());
            // The reason text ends with the line number, so comparing it also compares the lines
            // found.
            EXPECT_EQ(error.localizedFailureReason(), wholeError.localizedFailureReason());
        }
    }
}

// A failure names the line it is on, however many lines went before and however the pieces cut
// them (lines are counted eight bytes at a time, then byte by byte).
TEST(PlistXML, FailureNamesItsLine)
{
    // The counts lie around eight, where counting eight bytes at a time hands over to single
    // bytes, and 1000 makes the text long enough for many such steps.
    for (int lines : {0, 1, 7, 8, 9, 1000}) {
        QByteArray text = "<plist><array>";
        for (int i = 0; i < lines; ++i)
            text += (i % 3 == 0 ? "\n" : "<string>x</string>\n");
        text += "<bogus/></array></plist>";
        for (qsizetype pieceSize : {qsizetype(5), qsizetype(13), text.size()}) {
            SCOPED_TRACE("lines " + std::to_string(lines) + ", pieces of " + std::to_string(pieceSize));
            Error error;
            EXPECT_TRUE(PlistIO::read(piecesOf(text, pieceSize), &error).isNull());
            EXPECT_TRUE(error.localizedFailureReason().endsWith(QStringLiteral("(line %1)").arg(lines + 1)))
                << qPrintable(error.localizedFailureReason());
        }
    }
}

// Equal containers read from one input are one shared value, and stay apart once changed.
TEST(PlistXML, RepeatedContainersAreSharedUntilChanged)
{
    PlistArray list;
    // The "n" differs in each entry, so only the inner "fill" dictionaries are equal and can be
    // shared, not the entries around them.
    for (int i = 0; i < 3; ++i)
        list.push_back(PlistDictionary {{QStringLiteral("fill"), PlistDictionary {{QStringLiteral("a"), 0.5}}},
                                        {QStringLiteral("n"), i}});
    list.push_back(PlistDictionary {{QStringLiteral("fill"), PlistDictionary {{QStringLiteral("a"), -0.0}}}});
    Error error;
    Plist back = PlistIO::read(PlistIO::write(Plist(list), PlistIO::Format::XML), PlistIO::Format::XML, &error);
    ASSERT_EQ(back, Plist(list));
    // Returns the address of the dictionary, so the checks below ask whether it is the same object
    // and not just an equal one. The addresses are compared before anything in `back` is changed,
    // since a change may move the containers.
    const auto fill = [&](size_t i) { return &back.toArray()[i][u"fill"].toDictionary(); };
    EXPECT_EQ(fill(0), fill(1));
    EXPECT_EQ(fill(1), fill(2));
    EXPECT_NE(fill(0), fill(3)) << "-0 and 0 are written apart, so they are kept apart";
    // signbit() is needed because -0.0 == 0.0 is true, so an ordinary comparison would not notice
    // a lost sign.
    EXPECT_TRUE(std::signbit(back.toArray()[3][u"fill"][u"a"].toReal()));
    // Changes the innermost dictionary of the first entry through the modifying accessors. Each
    // level on the way has to separate from its shared copy, or the second entry would change to
    // 1.0 as well.
    back.array()[0].dictionary().find(u"fill")->dictionary().insert(QStringLiteral("a"), 1.0);
    EXPECT_EQ(back.toArray()[0][u"fill"][u"a"].toReal(), 1.0);
    EXPECT_EQ(back.toArray()[1][u"fill"][u"a"].toReal(), 0.5);
}

// Text written in pieces joins to the text written whole, and the pieces fall the same way
// every time (whole megabytes, the rest last), wherever the shared containers happen to lie in
// memory: a compressor fed the same pieces makes the same file.
TEST(PlistXML, TextWrittenInPiecesIsTheWholeTextInWholeMegabytes)
{
    PlistArray list;
    const PlistDictionary shared {{QStringLiteral("fill"), PlistDictionary {{QStringLiteral("a"), 0.5}}},
                                  {QStringLiteral("space"), QStringLiteral("srgb")}};
    for (int i = 0; i < 60000; ++i)
        list.push_back(PlistDictionary {{QStringLiteral("Style"), shared},
                                        {QStringLiteral("Text"), QStringLiteral("Step %1").arg(i)}});
    const QByteArray whole = PlistIO::write(Plist(list), PlistIO::Format::XML);
    // Guards the test itself: with less text there might be too few full pieces to check their
    // sizes.
    ASSERT_GT(whole.size(), 3 << 20);
    QByteArray joined;
    std::vector<qsizetype> pieces;
    // The bytes are copied during the call, so the test does not depend on the pointer staying
    // valid afterwards.
    PlistIO::writeXML(Plist(list), [&](const char *bytes, qsizetype length) {
        joined.append(bytes, length);
        pieces.push_back(length);
    });
    EXPECT_EQ(joined, whole);
    ASSERT_GE(pieces.size(), 2u);
    // The last piece is left out, as it holds whatever remains; every one before it must be
    // exactly 1048576 bytes.
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_EQ(pieces[i], qsizetype(1) << 20) << "piece " << i;
    EXPECT_GT(pieces.back(), 0);
}

// Arrays whose elements their own writers hand over (the value holding them empty) give the
// text of the whole value: at every depth, in a container met again (whose text is kept and
// copied), with and without indentation and sorted keys. A writer that fails stops the write.
TEST(PlistXML, ArraysWrittenByTheirOwnWritersGiveTheTextOfTheWholeValue)
{
    // The "<" and ">" in each text have to be escaped, and each "Bounds" holds a null, so the
    // elements written separately must treat both just as a whole write does.
    const auto entries = [](int count, const char *name) {
        PlistArray list;
        for (int i = 0; i < count; ++i)
            list.push_back(PlistDictionary {{QStringLiteral("Text"), QStringLiteral("%1 <%2>").arg(QLatin1String(name)).arg(i)},
                                            {QStringLiteral("Bounds"), PlistArray {0.5, i, Plist()}}});
        return list;
    };
    const PlistArray first = entries(40, "first"), shared = entries(3, "shared"), last = entries(5, "last");
    // `lists` stands in for each list: itself, or an empty array with its writer.
    const auto document = [&](const std::function<Plist(const PlistArray &)> &lists) {
        // Built once and placed three times below, so `lists` runs once for it and its writer
        // belongs to a container that is met again. The first list lies inside three containers
        // and the last inside two, which gives the writers different depths.
        const Plist sharedSheet = PlistDictionary {{QStringLiteral("Sheet"), QStringLiteral("shared")},
                                                   {QStringLiteral("GraphicsList"), lists(shared)}};
        return Plist(PlistDictionary {
            {QStringLiteral("Version"), 3},
            {QStringLiteral("Sheets"),
             PlistArray {PlistDictionary {{QStringLiteral("GraphicsList"), lists(first)}, {QStringLiteral("Sheet"), 1}},
                         sharedSheet, sharedSheet, sharedSheet}},
            {QStringLiteral("Reference"), PlistDictionary {{QStringLiteral("GraphicsList"), lists(last)}}},
            {QStringLiteral("End"), true},
        });
    };
    const struct
    {
        const char *name;
        PlistIO::WriteOptions options;
    } cases[] = {
        {"indented", {}},
        {"sorted keys", {.sortKeys = true}},
        {"not indented", {.indent = false}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const QByteArray whole = PlistIO::write(document([](const PlistArray &list) { return Plist(list); }),
                                                PlistIO::Format::XML, row.options);
        for (const bool failing : {false, true}) {
            PlistIO::DeferredXMLArrays deferred;
            const Plist value = document([&](const PlistArray &list) {
                Plist empty = PlistArray();
                // The writer is found by the address of the empty array, so that address has to
                // stay the same while `empty` is returned and copied into the document. The lambda
                // keeps references to the lists, which outlive the write.
                deferred.emplace(&empty.toArray(), [&list, &row, failing, &last](int depth, const PlistIO::PlistWriteSink &sink) {
                    // The list is recognised by its address, not its content. `last` comes after
                    // the sheets in the document, so the failure happens once other text has
                    // already been produced.
                    if (failing && &list == &last)
                        return false;
                    std::string text;
                    // Appends only the elements, without the enclosing array tags. The depth comes
                    // from the outer write and the options must be the same as its own, or the
                    // indentation and key order would not match the whole text.
                    PlistIO::appendXMLElements(text, list, depth, row.options);
                    sink(text.data(), qsizetype(text.size()));
                    return true;
                });
                return empty;
            });
            // Three writers, not five: the shared sheet counts once, and no two empty arrays may
            // have the same address, or one entry would be lost.
            ASSERT_EQ(deferred.size(), 3u);
            QByteArray joined;
            const bool written = PlistIO::writeXML(value, [&](const char *bytes, qsizetype length) { joined.append(bytes, length); },
                                                   deferred, row.options);
            EXPECT_EQ(written, !failing);
            // A stopped write may already have handed over text, so the test accepts any true
            // beginning of the whole text but not all of it.
            if (failing)
                EXPECT_TRUE(whole.startsWith(joined) && joined.size() < whole.size());
            else
                EXPECT_EQ(joined, whole);
        }
    }
}

// Containers met again are written once and their text copied; which of them share a place in
// the writer's memory of them depends on where they lie in memory. Many shared containers
// nested four deep, in many arrangements, come back exactly as they were written: a container
// inside one whose text is being kept must not leave that text to itself.
TEST(PlistXML, ManySharedNestedContainersComeBackAsTheyWere)
{
    for (unsigned trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        // The engine is seeded with the trial number and its output is used directly with %, not
        // through a standard distribution, whose results differ between libraries. A failing trial
        // therefore picks the same containers when run again.
        std::mt19937 random(trial);
        std::vector<PlistDictionary> colors, fills, styles;
        for (int i = 0; i < 600; ++i)
            colors.push_back(PlistDictionary {{QStringLiteral("c"), PlistArray {QString::number(i)}},
                                              {QStringLiteral("space"), QStringLiteral("srgb")}});
        // Each fill takes 12 of the 600 colours, each style two of the 300 fills, and each of the
        // 3000 entries one style and one more colour. A colour thus turns up both inside
        // containers that repeat and directly in the list.
        for (int i = 0; i < 300; ++i) {
            PlistDictionary fill {{QStringLiteral("n"), i}};
            for (int k = 0; k < 12; ++k)
                fill.insert(QStringLiteral("c%1").arg(k), colors[random() % colors.size()]);
            fills.push_back(fill);
        }
        for (int i = 0; i < 600; ++i)
            styles.push_back(PlistDictionary {{QStringLiteral("fill"), fills[random() % fills.size()]},
                                              {QStringLiteral("stroke"), fills[random() % fills.size()]},
                                              {QStringLiteral("n"), i}});
        PlistArray list;
        for (int i = 0; i < 3000; ++i)
            list.push_back(PlistDictionary {{QStringLiteral("Style"), styles[random() % styles.size()]},
                                            {QStringLiteral("Color"), colors[random() % colors.size()]}});
        Error error;
        const Plist back = PlistIO::read(PlistIO::write(Plist(list), PlistIO::Format::XML), PlistIO::Format::XML, &error);
        ASSERT_TRUE(error.isNull()) << error.toString().toStdString();
        // Compares inside ASSERT_TRUE because ASSERT_EQ would try to print both values on a
        // failure, and they are very large.
        ASSERT_TRUE(back == Plist(list));
    }
}
