/*
 * Checks the conversion of RTF into attributed text: the characters, their character and paragraph
 * attributes, and the errors for input that is cut off, nested too deep or too large. Tests read a
 * sample file or RTF written inline, then find a word in the result and look at the attributes at
 * its first character. Input without the RTF signature takes a second path and is read as plain
 * text. The reader can fill the text even when it fails, so some tests check both the error and
 * the text read so far.
 */
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/RTFWriter.h>
#include <TavloShapes/Text/TextErrors.h>

#include "TavloShapes/support/TextTestSupport.h"

#include <Vanta/Error.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Loads a sample from the source tree, whose root comes from the macro VT_SOURCE_DIR at compile
// time, so the tests do not depend on the working directory.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VT_SOURCE_DIR "/tests/TavloShapes/data/rtf/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Reads RTF that is meant to be valid. A failure is recorded with the reader's message, and
// whatever text was read is still returned.
AttributedString readOrFail(const QByteArray &rtf)
{
    AttributedString text;
    Error error;
    EXPECT_TRUE(RTFReader::read(rtf, &text, &error)) << error.toString().toStdString();
    return text;
}

/// The attributes of the first character of `needle` in `text`.
CharacterAttributes characterAt(const AttributedString &text, const QString &needle)
{
    // The first match is used, so a needle must not occur earlier in the text. A leading space in
    // a needle picks the character right after the previous word, which shows where a run ends.
    const qsizetype index = text.text().indexOf(needle);
    EXPECT_GE(index, 0) << needle.toStdString();
    return text.characterAttributesAt(int(index));
}

// Works like characterAt, but any word of the paragraph will do, since the attributes belong to
// the paragraph as a whole.
ParagraphAttributes paragraphAt(const AttributedString &text, const QString &needle)
{
    const qsizetype index = text.text().indexOf(needle);
    EXPECT_GE(index, 0) << needle.toStdString();
    return text.paragraphAttributesAt(int(index));
}

} // namespace

TEST(RTFReader, ReadsAWordProcessorDocument)
{
    const AttributedString text = readOrFail(fixture("word-processor.rtf"));
    EXPECT_EQ(text.text(), QStringLiteral("Quarterly report\n"
                                          "Caf\u00E9 cr\u00E8me \u2013 na\u00EFve and \u041F\u0440\u0438\u0432\u0435\u0442.\n"
                                          "See the report online.\n"
                                          "Alpha\nBeta\n"
                                          "old 2 done.\n"));

    const CharacterAttributes title = characterAt(text, QStringLiteral("Quarterly"));
    EXPECT_TRUE(title.isBold());
    EXPECT_EQ(title.fontFamily, QStringLiteral("Arial"));
    EXPECT_EQ(title.fontSize, 16.0);
    const ParagraphAttributes titleParagraph = paragraphAt(text, QStringLiteral("Quarterly"));
    EXPECT_EQ(titleParagraph.alignment, TextAlignment::Centered);
    EXPECT_EQ(titleParagraph.paragraphSpacingBefore, 12.0);
    EXPECT_EQ(titleParagraph.paragraphSpacingAfter, 6.0);

    const CharacterAttributes body = characterAt(text, QStringLiteral("Caf"));
    EXPECT_EQ(body.fontFamily, QStringLiteral("Times New Roman"));
    EXPECT_FALSE(body.isBold());
    EXPECT_EQ(body.fontSize, 12.0);
    const ParagraphAttributes bodyParagraph = paragraphAt(text, QStringLiteral("Caf"));
    EXPECT_EQ(bodyParagraph.alignment, TextAlignment::Left);
    EXPECT_EQ(bodyParagraph.headIndent, 36.0);
    EXPECT_EQ(bodyParagraph.firstLineHeadIndent, 18.0);
    EXPECT_EQ(bodyParagraph.lineSpacing, 1.5);

    EXPECT_TRUE(characterAt(text, QStringLiteral("na")).italic);
    EXPECT_EQ(characterAt(text, QStringLiteral("\u041F")).fontFamily, QStringLiteral("Arial Cyr"));

    const CharacterAttributes link = characterAt(text, QStringLiteral("the report"));
    EXPECT_EQ(link.link, QStringLiteral("https://example.com/report"));
    EXPECT_TRUE(link.underline);
    EXPECT_EQ(link.foregroundColor, QColor(0, 0, 255));
    // The needle begins with the space straight after the linked words, so the link has to stop
    // exactly there.
    EXPECT_TRUE(characterAt(text, QStringLiteral(" online")).link.isEmpty());

    const CharacterAttributes old = characterAt(text, QStringLiteral("old"));
    EXPECT_TRUE(old.strikethrough);
    EXPECT_EQ(old.foregroundColor, QColor(255, 0, 0));
    EXPECT_EQ(characterAt(text, QStringLiteral("2")).superscript, 1);
    EXPECT_FALSE(characterAt(text, QStringLiteral("done")).strikethrough);
}

TEST(RTFReader, ReadsAnOldStyleDocumentInTheMacCodePage)
{
    const AttributedString text = readOrFail(fixture("reference-style.rtf"));
    EXPECT_EQ(text.text(), QStringLiteral("This is plain text.\nbold and italic, caf\u00E9, blue, deep geneva end.\n"));
    const CharacterAttributes plain = characterAt(text, QStringLiteral("This"));
    EXPECT_EQ(plain.fontFamily, QStringLiteral("New York")); // the default font, set before the table
    EXPECT_EQ(plain.fontSize, 10.0);
    EXPECT_EQ(paragraphAt(text, QStringLiteral("This")).alignment, TextAlignment::Natural);
    EXPECT_EQ(paragraphAt(text, QStringLiteral("bold")).alignment, TextAlignment::Justified);
    EXPECT_TRUE(characterAt(text, QStringLiteral("bold")).isBold());
    // The space after the bold word is already outside the bold run, so an attribute that ends one
    // character late would fail here.
    EXPECT_FALSE(characterAt(text, QStringLiteral(" and")).isBold());
    EXPECT_EQ(characterAt(text, QStringLiteral("blue")).foregroundColor, QColor(0, 0, 255));
    EXPECT_TRUE(characterAt(text, QStringLiteral("deep")).isBold());
    const CharacterAttributes geneva = characterAt(text, QStringLiteral(" geneva"));
    EXPECT_FALSE(geneva.isBold());
    EXPECT_EQ(geneva.fontFamily, QStringLiteral("Geneva"));
    EXPECT_EQ(characterAt(text, QStringLiteral(" end")).fontFamily, QStringLiteral("New York"));
}

TEST(RTFReader, ReadsUnicodeEscapesAndMultiByteCodePages)
{
    const AttributedString text = readOrFail(fixture("rich-edit.rtf"));
    // Some expected characters are easy to miss: U+2028 is a line separator within a paragraph,
    // U+00A0 a no-break space, U+00AD a soft hyphen and U+2011 a non-breaking hyphen. U+1F600
    // takes two UTF-16 units, so it has to come through as a joined pair.
    EXPECT_EQ(text.text(), QStringLiteral("Euro \u20AC and smile \U0001F600 done and \u201Cquoted\u201D.\n"
                                          "\u3042\u3044 ok\u2028next\tcol\n"
                                          "\u201Cright\u201D\u2014end\u00A0x\u00ADy\u2011z\n"));
    EXPECT_EQ(characterAt(text, QStringLiteral("Euro")).fontFamily, QStringLiteral("Calibri"));
    EXPECT_EQ(characterAt(text, QStringLiteral("Euro")).fontSize, 11.0);
    EXPECT_EQ(characterAt(text, QStringLiteral("\u3042")).fontFamily, QStringLiteral("MS Gothic"));
    EXPECT_EQ(paragraphAt(text, QStringLiteral("Euro")).paragraphSpacingAfter, 10.0);
    EXPECT_EQ(paragraphAt(text, QStringLiteral("right")).alignment, TextAlignment::Right);
    // \pard of the third paragraph reset the spacing the first two had.
    EXPECT_EQ(paragraphAt(text, QStringLiteral("right")).paragraphSpacingAfter, 0.0);
}

TEST(RTFReader, ReadsTheCommonSubset)
{
    struct Case
    {
        const char *name;
        const char *rtf;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"document code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", QStringLiteral("\u041F\u0440\u0438")},
        {"unknown code page is latin-1", "{\\rtf1\\ansi\\ansicpg99999 \\'e9\\'80}", QStringLiteral("\u00E9\u0080")},
        {"symbol font is latin-1", "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 \\'e9}", QStringLiteral("\u00E9")},
        {"unknown words and destinations", "{\\rtf1 a\\foo12 b{\\*\\unknown c}{\\*\\ud{d}}e}", QStringLiteral("abe")},
        {"escaped markup", "{\\rtf1 \\{\\}\\\\}", QStringLiteral("{}\\")},
        {"backslash newline ends a paragraph", "{\\rtf1 a\\\nb\\\r\nc}", QStringLiteral("a\nb\nc")},
        {"raw line ends are not text", "{\\rtf1 a\r\nb\nc}", QStringLiteral("abc")},
        {"uc0 has no fallback", "{\\rtf1\\uc0 \\u233 x}", QStringLiteral("\u00E9x")},
        {"fallback ends with the group", "{\\rtf1\\uc3 {\\u233 a}bc}", QStringLiteral("\u00E9bc")},
        {"fallback counts escapes as one", "{\\rtf1\\uc2 \\u233\\'e9\\'e9xy}", QStringLiteral("\u00E9xy")},
        {"negative unicode", "{\\rtf1 \\u-4064?}", QStringLiteral("\uF020")},
        {"binary data is skipped", "{\\rtf1 a{\\pict\\bin3 }{\\}b}", QStringLiteral("ab")},
        {"object group skipped", "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}{\\result r}}b}", QStringLiteral("ab")},
        {"cells and rows", "{\\rtf1 \\trowd\\cellx100 a\\cell b\\cell\\row c\\row}", QStringLiteral("a\nb\nc\n")},
        {"named characters", "{\\rtf1 \\lquote x\\rquote\\endash\\bullet}", QStringLiteral("\u2018x\u2019\u2013\u2022")},
        {"field shows its result", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \\\\l \"top\"}{\\fldrslt go}}}", QStringLiteral("go")},
        {"text after the document", "{\\rtf1 a}b{c}", QStringLiteral("a")},
        {"leading white space", "  \r\n{\\rtf1 a}", QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readOrFail(QByteArray(c.rtf)).text(), c.expected);
    }
}

TEST(RTFReader, GroupsRestoreAttributesAndResetWordsClearThem)
{
    // The letters are markers: each occurs once in the resulting text and sits right after the
    // words whose effect it shows. The colour table begins with an empty entry, so \cf1 means the
    // colour 10, 20, 30 and index 0 the default.
    const AttributedString text = readOrFail(
        "{\\rtf1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}{\\colortbl;\\red10\\green20\\blue30;}"
        "\\f1\\fs40\\qc {\\b a{\\i b\\cf1\\highlight1 c}d}e\\plain f\\up g\\dn4 h\\expnd-2 i\\caps j\\par\\pard k"
        "{\\field{\\*\\fldinst{HYPERLINK \\\\l \"top\"}}{\\fldrslt l}}}");
    EXPECT_EQ(text.text(), QStringLiteral("abcdefghij\nkl"));
    EXPECT_TRUE(characterAt(text, QStringLiteral("a")).isBold());
    EXPECT_TRUE(characterAt(text, QStringLiteral("b")).italic);
    const CharacterAttributes c = characterAt(text, QStringLiteral("c"));
    EXPECT_EQ(c.foregroundColor, QColor(10, 20, 30));
    EXPECT_EQ(c.backgroundColor, QColor(10, 20, 30));
    // This letter follows the inner group but is still in the outer one, so italic and both
    // colours are gone while bold remains.
    const CharacterAttributes d = characterAt(text, QStringLiteral("d"));
    EXPECT_TRUE(d.isBold());
    EXPECT_FALSE(d.italic);
    EXPECT_EQ(d.foregroundColor, QColor(0, 0, 0));
    EXPECT_FALSE(d.backgroundColor.has_value());
    const CharacterAttributes e = characterAt(text, QStringLiteral("e"));
    EXPECT_FALSE(e.isBold());
    EXPECT_EQ(e.fontFamily, QStringLiteral("Beta"));
    // Font sizes are given in half points, so \fs40 is 20 points. Closing the bold group does not
    // touch it, as it was set outside that group.
    EXPECT_EQ(e.fontSize, 20.0);
    const CharacterAttributes f = characterAt(text, QStringLiteral("f"));
    EXPECT_EQ(f.fontFamily, QStringLiteral("Alpha")); // \plain returns to the default font
    EXPECT_EQ(f.fontSize, 12.0);
    EXPECT_EQ(characterAt(text, QStringLiteral("g")).baselineOffset, 3.0);
    EXPECT_EQ(characterAt(text, QStringLiteral("h")).baselineOffset, -2.0);
    EXPECT_EQ(characterAt(text, QStringLiteral("i")).kerning, -0.5);
    EXPECT_EQ(characterAt(text, QStringLiteral("j")).forcedCase, ForcedCase::Uppercase);
    // The centring was set before the bold group and lasts until \pard, which is why the paragraph
    // of k is back to natural alignment.
    EXPECT_EQ(paragraphAt(text, QStringLiteral("a")).alignment, TextAlignment::Centered);
    EXPECT_EQ(paragraphAt(text, QStringLiteral("k")).alignment, TextAlignment::Natural);
    // A field with the \l switch names a place inside the document, which is stored as a link
    // starting with a number sign.
    EXPECT_EQ(characterAt(text, QStringLiteral("l")).link, QStringLiteral("#top"));
}

TEST(RTFReader, PlainTextIsNotRTF)
{
    struct Case
    {
        const char *name;
        QByteArray input;
        QString expected;
    };
    // The byte E9 followed by a space is not valid UTF-8, so that whole input is read as
    // windows-1252, where 80 is the euro sign. A carriage return with or without a line feed
    // becomes one newline.
    const std::vector<Case> cases = {
        {"utf-8", QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80"), QStringLiteral("caf\u00E9 \U0001F600")},
        {"not utf-8 falls back to windows-1252", QByteArray("caf\xE9 \x80"), QStringLiteral("caf\u00E9 \u20AC")},
        {"line ends", QByteArray("a\r\nb\rc\n"), QStringLiteral("a\nb\nc\n")},
        {"looks a bit like rtf", QByteArray("{\\rt not rtf}"), QStringLiteral("{\\rt not rtf}")},
        {"empty", QByteArray(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Plain text is not an error: the signature check says no, yet the read succeeds.
        EXPECT_FALSE(RTFReader::isRTF(c.input));
        AttributedString text;
        EXPECT_TRUE(RTFReader::read(c.input, &text));
        EXPECT_EQ(text.text(), c.expected);
    }
    // A string keeps its characters as they are: they are not bytes of a code page.
    AttributedString fromString;
    EXPECT_TRUE(RTFReader::read(QStringLiteral("{\\rtf1 \u00E9\u4E2D}"), &fromString));
    EXPECT_EQ(fromString.text(), QStringLiteral("\u00E9\u4E2D"));
    AttributedString fromBytes;
    // Here the same letter is a single byte, E9, which has to go through the code page to become a
    // character.
    EXPECT_TRUE(RTFReader::read(QByteArray("{\\rtf1 \xE9}"), &fromBytes));
    EXPECT_EQ(fromBytes.text(), QStringLiteral("\u00E9"));
}

TEST(RTFReader, TruncatedInputKeepsTheTextReadSoFar)
{
    // The sample mixes what is costly to cut: an accented letter, a character outside the 16-bit
    // range, literal braces, a paragraph break and a link.
    AttributedString sample(QStringLiteral("Caf\u00E9 \U0001F600 {x}\nsecond"), defaultTextAttributes());
    TextAttributes linked = defaultTextAttributes();
    linked.character.link = QStringLiteral("https://example.com");
    sample.append(QStringLiteral(" linked"), linked);
    const QByteArray rtf = RTFWriter::write(sample);
    // Tries every proper prefix of the written RTF, from empty up to one byte short, so each
    // possible place of a cut is covered once.
    for (qsizetype cut = 0; cut < rtf.size(); ++cut) {
        SCOPED_TRACE(cut);
        AttributedString text;
        Error error;
        const QByteArray prefix = rtf.left(cut);
        const bool ok = RTFReader::read(prefix, &text, &error);
        if (!RTFReader::isRTF(prefix))
            continue; // too short to be recognised: read as plain text
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.domain(), QString::fromLatin1(TextErrors::Domain));
        EXPECT_EQ(error.code(), TextErrors::RTFTruncated);
        // The text may be shorter than the sample but must not differ from it, so a half-read
        // escape or link field may not leave stray characters behind.
        EXPECT_TRUE(sample.text().startsWith(text.text())) << text.text().toStdString();
    }
    // The complete bytes have to give back the sample with its attributes, which shows that the
    // failures above come from the cuts alone.
    AttributedString whole;
    EXPECT_TRUE(RTFReader::read(rtf, &whole));
    EXPECT_EQ(whole, sample);
}

TEST(RTFReader, HostileInputIsBounded)
{
    // One timer covers the whole test, and the limit at the end catches input that makes the
    // reader's time grow out of proportion.
    QElapsedTimer timer;
    timer.start();

    // The 100000 nested groups go past the depth limit before b is reached, so the read fails and
    // keeps just the text ahead of them.
    const QByteArray deep = "{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "}";
    AttributedString text;
    Error error;
    EXPECT_FALSE(RTFReader::read(deep, &text, &error));
    EXPECT_EQ(error.code(), TextErrors::RTFTooDeep);
    EXPECT_EQ(text.text(), QStringLiteral("a"));

    // Surplus closing braces come after the document has ended, so they are ignored and the read
    // succeeds.
    EXPECT_TRUE(RTFReader::read("{\\rtf1 a}" + QByteArray(100000, '}'), &text));
    EXPECT_EQ(text.text(), QStringLiteral("a"));

    // These rows hold huge or negative parameters, bad hex digits, very long names and tables, a
    // code page character missing its second byte, and zero bytes. The last row gives its length,
    // 13, because the array would otherwise end at the first zero.
    const std::vector<QByteArray> odd = {
        "{\\rtf1 \\bin999999999 abc}",
        "{\\rtf1 \\u99999999999999999999 \\uc999999 \\fs99999999999 x}",
        "{\\rtf1 \\f-5 \\cf-1 \\cb99 \\'zz\\'4}",
        "{\\rtf1 {\\fonttbl{\\f0" + QByteArray(5000, 'x') + "}}" + QByteArray(2000, '\\') + "}",
        "{\\rtf1 \\" + QByteArray(100000, 'a') + "1234567890123456789 x}",
        "{\\rtf1 " + QByteArray(20000, ';') + "{\\colortbl" + QByteArray(20000, ';') + "}\\cf19999 x}",
        "{\\rtf1 \\ansicpg932 \\'82}",
        QByteArray("{\\rtf1 \0\0\0 x}", 13),
    };
    for (const QByteArray &input : odd) {
        SCOPED_TRACE(input.left(40).toStdString());
        // The result is ignored on purpose, as some of these inputs may be accepted. What counts
        // is that the read returns and yields no more characters than there were bytes.
        RTFReader::read(input, &text, &error);
        EXPECT_LE(text.length(), input.size());
    }

    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    QRandomGenerator random(20241221);
    for (int round = 0; round < 200; ++round) {
        QByteArray garbage(4096, Qt::Uninitialized);
        for (char &byte : garbage)
            byte = char(random.bounded(256));
        // Odd rounds begin with an RTF signature to reach the RTF parser; even rounds are left as
        // pure noise.
        if (round % 2)
            garbage.prepend("{\\rtf1 ");
        RTFReader::read(garbage, &text, &error);
        EXPECT_LE(text.length(), garbage.size());
    }

    // One byte over the limit and without an RTF signature, so the limit has to hold for plain
    // text as well. The text still holds the last round's result, and the refused read has to
    // empty it.
    const QByteArray tooLarge(RTFReader::MaximumInputSize + 1, 'a');
    EXPECT_FALSE(RTFReader::read(tooLarge, &text, &error));
    EXPECT_EQ(error.code(), TextErrors::RTFTooLarge);
    EXPECT_TRUE(text.isEmpty());

    EXPECT_LT(timer.elapsed(), 20000);
}

// A table's cells become paragraphs, and each knows whether its row goes on after it, so that
// text written from it can keep a row on one line.
TEST(RTFReader, MarksTheCellsTheirRowGoesOnAfter)
{
    struct Case
    {
        const char *name;
        const char *rtf;
        QString text;
        std::vector<bool> goesOn; // per paragraph
    };
    // A paragraph is marked when a cell ends with it and another cell of the same row follows. In
    // the cell of two paragraphs, a ends with \par and stays false, b ends the cell and is true,
    // and c is last in its row. With a table in a cell, x is marked within the inner row and y is
    // not, and the copy for readers without nested tables is dropped, so x and y appear once.
    const std::vector<Case> cases = {
        {"two rows of two cells",
         "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl Name\\cell Value\\cell\\row "
         "\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par}",
         QStringLiteral("Name\nValue\nA\nB\nafter\n"), {true, false, true, false, false}},
        {"row properties repeated before the row ends",
         "{\\rtf1 \\pard\\intbl a\\cell b\\cell \\cell\\trowd\\cellx1\\cellx2\\cellx3\\row}",
         QStringLiteral("a\nb\n\n"), {true, true, false}},
        {"a cell of two paragraphs", "{\\rtf1 \\intbl a\\par b\\cell c\\cell\\row}", QStringLiteral("a\nb\nc\n"),
         {false, true, false}},
        {"a table in a cell",
         "{\\rtf1 \\intbl outer\\cell \\intbl\\itap2 x\\nestcell y\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1\\cellx2 z\\nestrow}{\\nonesttables x\\tab y\\par}\\intbl\\itap1 \\cell\\row}",
         QStringLiteral("outer\nx\ny\n\n"), {true, true, false, false}},
        {"no table", "{\\rtf1 a\\par b\\par}", QStringLiteral("a\nb\n"), {false, false}},
        {"our own word", "{\\rtf1 \\pard\\vtcell a\\par\\pard b}", QStringLiteral("a\nb"), {true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedString text = readOrFail(QByteArray(c.rtf));
        ASSERT_EQ(text.text(), c.text);
        std::vector<bool> goesOn;
        // Walks the text paragraph by paragraph. Each range includes its newline, so for the text
        // of the row without a table the position goes 0, 2, 4 and stops there; a final newline
        // adds no empty paragraph.
        for (int at = 0; at < text.length();) {
            int start = 0;
            int length = 0;
            text.paragraphRangeAt(at, &start, &length);
            goesOn.push_back(text.paragraphAttributesAt(start).endsCellBeforeRowEnd);
            at = start + length;
        }
        EXPECT_EQ(goesOn, c.goesOn);
    }
}

// Spacing and baseline offsets are bounded as font sizes are: a huge parameter is not a run
// 250 million points wide.
TEST(RTFReader, BoundsSpacingAndBaselineOffsets)
{
    struct Case
    {
        const char *words;
        qreal kerning;
        qreal baselineOffset;
    };
    const Case cases[] = {
        {"\\expnd8", 2, 0},
        {"\\expndtw-30", -1.5, 0},
        {"\\up6", 0, 3},
        {"\\dn4", 0, -2},
        {"\\expnd999999999", 1000, 0},
        {"\\expnd-999999999", -1000, 0},
        {"\\expndtw999999999", 1000, 0},
        {"\\up999999999", 0, 1000},
        {"\\dn999999999", 0, -1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        // Kerning is optional, so the rows that set none are read as 0, while the baseline offset
        // always has a value.
        const CharacterAttributes a = characterAt(readOrFail(QByteArray("{\\rtf1 ") + c.words + " word}"), QStringLiteral("word"));
        EXPECT_DOUBLE_EQ(a.kerning.value_or(0), c.kerning);
        EXPECT_DOUBLE_EQ(a.baselineOffset, c.baselineOffset);
    }
}

TEST(RTFReader, KeepsTheStyleColourAndShadowOfLines)
{
    struct Case
    {
        const char *words;
        int underline;
        int strikethrough;
    };
    const Case cases[] = {
        {"\\ul", TextLineStyle::Single, 0},
        {"\\uldb", TextLineStyle::Double, 0},
        {"\\ulth", TextLineStyle::Thick, 0},
        {"\\ulw", TextLineStyle::Single | TextLineStyle::ByWord, 0},
        {"\\uldashd", TextLineStyle::Single | TextLineStyle::PatternDashDot, 0},
        {"\\ulthdashdd", TextLineStyle::Thick | TextLineStyle::PatternDashDotDot, 0},
        {"\\ululdbwave", TextLineStyle::Double, 0},
        {"\\uldb\\ul0", 0, 0},
        {"\\uldb\\ulnone", 0, 0},
        {"\\strike", 0, TextLineStyle::Single},
        {"\\striked1", 0, TextLineStyle::Double},
        {"\\striked1\\striked0", 0, 0},
        // An exact style of ours needs the standard word before it.
        {"\\vtul770", 0, 0},
        {"\\strike\\vtstrike514", 0, TextLineStyle::Thick | TextLineStyle::PatternDash},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        const QByteArray rtf = QByteArray("{\\rtf1\\ansi ") + c.words + " word}";
        const CharacterAttributes a = characterAt(readOrFail(rtf), QStringLiteral("word"));
        EXPECT_EQ(a.underline, c.underline);
        EXPECT_EQ(a.strikethrough, c.strikethrough);
    }

    // Shadow distances are in twentieths of a point: 40 and -20 give the offset (2, -1), and 60
    // gives a blur of 3. Colour 2 is blue, and \shada128 supplies its alpha. The word \shad is
    // what turns the shadow on, so the lone \shadx40 before the last word has no effect.
    const AttributedString text = readOrFail("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                             "\\ul\\ulc1\\strike\\strikec2\\shad\\shadx40\\shady-20\\shadr60\\shadc2\\shada128 "
                                             "lines\\plain  plain\\shadx40  after}");
    const CharacterAttributes lines = characterAt(text, QStringLiteral("lines"));
    EXPECT_EQ(lines.underlineColor, QColor(255, 0, 0));
    EXPECT_EQ(lines.strikethroughColor, QColor(0, 0, 255));
    // Asserted because the lines below look inside the optional shadow.
    ASSERT_TRUE(lines.shadow);
    EXPECT_EQ(lines.shadow->offset, QPointF(2, -1));
    EXPECT_EQ(lines.shadow->blurRadius, 3.0);
    EXPECT_EQ(lines.shadow->color, QColor(0, 0, 255, 128));
    const CharacterAttributes plain = characterAt(text, QStringLiteral("plain"));
    EXPECT_FALSE(plain.underlineColor);
    EXPECT_FALSE(plain.shadow) << "\\plain ends the shadow";
    EXPECT_FALSE(characterAt(text, QStringLiteral("after")).shadow) << "a shadow's values alone start none";
}
