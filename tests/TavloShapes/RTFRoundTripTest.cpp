/*
 * Checks that styled text survives being written as RTF and read back. A table of named cases
 * supplies factories that build a text. The first test writes every case both as bytes and as a
 * string, reads both forms back and compares them with the original. Since a writer and reader
 * sharing one mistake would still agree, the second test pins literal fragments of the output. The
 * third feeds the reader written and hand-made documents and checks which style names it reports.
 */
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/RTFWriter.h>

#include "TavloShapes/support/TextTestSupport.h"

#include <Vanta/Error.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A text to send through RTF and back, held as a factory so that it is built inside the loop,
// after the case's trace is in place.
struct RoundTripCase
{
    // Shown by SCOPED_TRACE when a check fails. Only the pointer is kept, so it has to point at
    // something lasting, such as the string literals used below.
    const char *name;
    std::function<AttributedString()> make;
};

/// "plain " + a styled "word" + " tail", the styled part changed by `edit`.
AttributedString styledWord(const std::function<void(CharacterAttributes *)> &edit)
{
    // Default text stands on both sides of the styled word, so formatting that starts too early or
    // is not switched off again shows up as a difference in "plain " or " tail".
    AttributedString text(QStringLiteral("plain "), defaultTextAttributes());
    TextAttributes styled = defaultTextAttributes();
    // The edit starts from the defaults, so the word differs from its neighbours only in what the
    // edit sets.
    edit(&styled.character);
    text.append(QStringLiteral("word"), styled);
    text.append(QStringLiteral(" tail"), defaultTextAttributes());
    return text;
}

// Builds three paragraphs and applies `edit` to the middle one, so both entering and leaving the
// paragraph format are exercised.
AttributedString styledParagraph(const std::function<void(ParagraphAttributes *)> &edit)
{
    AttributedString text(QStringLiteral("first paragraph\n"), defaultTextAttributes());
    TextAttributes styled = defaultTextAttributes();
    edit(&styled.paragraph);
    // The newline belongs to the styled run, so the paragraph's terminator carries the same
    // attributes as its words. The last paragraph has no newline and so covers text that stops
    // without one.
    text.append(QStringLiteral("second paragraph\n"), styled);
    text.append(QStringLiteral("third"), defaultTextAttributes());
    return text;
}

std::vector<RoundTripCase> roundTripCases()
{
    // Fractional values in the table are halves and quarters. Binary floating point holds these
    // exactly, and they are whole numbers in RTF's twentieths of a point, such as 12.25 * 20 =
    // 245. A value like 0.33 could come back rounded and fail the exact comparison.
    return {
        {"empty", [] { return AttributedString(); }},
        {"plain default style", [] { return AttributedString(QStringLiteral("Hello"), defaultTextAttributes()); }},
        {"model defaults", [] { return AttributedString(QStringLiteral("Hello"), TextAttributes()); }},
        {"only newlines", [] { return AttributedString(QStringLiteral("\n\n\n"), defaultTextAttributes()); }},
        {"trailing newline", [] { return AttributedString(QStringLiteral("end\n"), defaultTextAttributes()); }},
        {"line break tab and specials",
         [] { return AttributedString(QStringLiteral("a\u2028b\tc\u00A0d\u00ADe\u2011f"), defaultTextAttributes()); }},
        {"markup characters", [] { return AttributedString(QStringLiteral("{braces} \\back\\slash; semi"), {}); }},
        {"spaces after control words", [] { return styledWord([](CharacterAttributes *a) { a->setBold(true); }); }},
        {"windows-1252 and latin-1", [] { return AttributedString(QStringLiteral("caf\u00E9 \u20AC \u2014 \u00FF"), {}); }},
        {"unicode bmp", [] { return AttributedString(QStringLiteral("\u0416\u05D0\u4E2D\uFFFD"), {}); }},
        {"astral plane", [] { return AttributedString(QStringLiteral("emoji \U0001F600 and \U00010348"), {}); }},
        {"combining marks", [] { return AttributedString(QStringLiteral("e\u0301 n\u0303 \u0915\u094D\u0937"), {}); }},
        {"control characters", [] { return AttributedString(QStringLiteral("a\u0001b\u007Fc"), {}); }},
        {"bold", [] { return styledWord([](CharacterAttributes *a) { a->setBold(true); }); }},
        {"italic", [] { return styledWord([](CharacterAttributes *a) { a->italic = true; }); }},
        {"underline", [] { return styledWord([](CharacterAttributes *a) { a->underline = true; }); }},
        {"strikethrough", [] { return styledWord([](CharacterAttributes *a) { a->strikethrough = true; }); }},
        {"double coloured underline",
         [] {
             return styledWord([](CharacterAttributes *a) {
                 // The line style and its colour are separate attributes, and both have to return.
                 // Green differs from the text colour's own attribute, which this case leaves at
                 // the default.
                 a->underline = TextLineStyle::Double;
                 a->underlineColor = QColor(0, 128, 0);
             });
         }},
        {"thick dashed underline", [] { return styledWord([](CharacterAttributes *a) { a->underline = TextLineStyle::Thick | TextLineStyle::PatternDash; }); }},
        {"dotted underline by word",
         [] {
             return styledWord([](CharacterAttributes *a) {
                 // Weight, dash pattern and the by-word flag are combined in one value, so losing
                 // any one part makes the runs unequal.
                 a->underline = TextLineStyle::Single | TextLineStyle::PatternDot | TextLineStyle::ByWord;
             });
         }},
        {"double dash-dot underline", [] { return styledWord([](CharacterAttributes *a) { a->underline = TextLineStyle::Double | TextLineStyle::PatternDashDot; }); }},
        {"double coloured strikethrough",
         [] {
             return styledWord([](CharacterAttributes *a) {
                 a->strikethrough = TextLineStyle::Double;
                 a->strikethroughColor = QColor(255, 0, 0);
             });
         }},
        {"thick dotted strikethrough", [] { return styledWord([](CharacterAttributes *a) { a->strikethrough = TextLineStyle::Thick | TextLineStyle::PatternDot; }); }},
        {"shadow",
         [] {
             // Covers a translucent colour, a fractional offset and a negative one. Entries in a
             // standard RTF colour table hold red, green and blue only, so the alpha of 100 needs
             // to be carried some other way.
             return styledWord([](CharacterAttributes *a) { a->shadow = TextShadow {QColor(10, 20, 30, 100), QPointF(2.5, -1), 4}; });
         }},
        {"font size", [] { return styledWord([](CharacterAttributes *a) { a->fontSize = 9.5; }); }},
        {"other family",
         [] {
             return styledWord([](CharacterAttributes *a) {
                 // Family and font name are stored separately and both must return. The name here
                 // also mentions bold while the bold attribute is left alone.
                 a->fontFamily = QStringLiteral("Times New Roman");
                 a->fontName = QStringLiteral("TimesNewRomanPS-BoldMT");
             });
         }},
        {"family with markup characters",
         [] { return styledWord([](CharacterAttributes *a) { a->fontFamily = QStringLiteral("Odd; {Font} \u00C9"); }); }},
        {"family without font name",
         [] {
             return styledWord([](CharacterAttributes *a) {
                 a->fontFamily = QStringLiteral("Courier");
                 // The default attributes come with a font name, HelveticaNeue in the output test
                 // below. Without this clear, the Courier family would be paired with that name
                 // and the case of an absent name would go untested.
                 a->fontName.clear();
             });
         }},
        {"foreground colour", [] { return styledWord([](CharacterAttributes *a) { a->foregroundColor = QColor(200, 10, 30); }); }},
        {"background colour", [] { return styledWord([](CharacterAttributes *a) { a->backgroundColor = QColor(255, 255, 0); }); }},
        {"same colour twice",
         [] {
             return styledWord([](CharacterAttributes *a) {
                 // Text and background use an equal colour, so both must come back even when they
                 // refer to the same entry of the colour table.
                 a->foregroundColor = QColor(1, 2, 3);
                 a->backgroundColor = QColor(1, 2, 3);
             });
         }},
        {"baseline raised", [] { return styledWord([](CharacterAttributes *a) { a->baselineOffset = 3.5; }); }},
        {"baseline lowered", [] { return styledWord([](CharacterAttributes *a) { a->baselineOffset = -2; }); }},
        {"superscript", [] { return styledWord([](CharacterAttributes *a) { a->superscript = 1; }); }},
        {"subscript", [] { return styledWord([](CharacterAttributes *a) { a->superscript = -1; }); }},
        {"kerning off", [] { return styledWord([](CharacterAttributes *a) { a->kerning = 0.0; }); }},
        {"kerning loosened", [] { return styledWord([](CharacterAttributes *a) { a->kerning = 1.5; }); }},
        {"kerning tightened", [] { return styledWord([](CharacterAttributes *a) { a->kerning = -0.25; }); }},
        {"upper case", [] { return styledWord([](CharacterAttributes *a) { a->forcedCase = ForcedCase::Uppercase; }); }},
        {"small caps", [] { return styledWord([](CharacterAttributes *a) { a->forcedCase = ForcedCase::SmallCaps; }); }},
        {"link", [] { return styledWord([](CharacterAttributes *a) { a->link = QStringLiteral("https://example.com/a?b=c&d"); }); }},
        {"link with quote and backslash",
         [] { return styledWord([](CharacterAttributes *a) { a->link = QStringLiteral("file:///x/\"y\"\\z"); }); }},
        {"everything at once",
         [] {
             return styledWord([](CharacterAttributes *a) {
                 a->setBold(true);
                 a->italic = true;
                 // Sets both lines from one value; the assignments run right to left,
                 // strikethrough first.
                 a->underline = a->strikethrough = TextLineStyle::Single;
                 a->fontSize = 30;
                 a->foregroundColor = QColor(0, 0, 255);
                 a->backgroundColor = QColor(0, 255, 0);
                 // Superscript and baseline offset both move the text vertically. Setting them
                 // together shows that neither is folded into the other.
                 a->superscript = 1;
                 a->baselineOffset = 1;
                 a->kerning = 2;
                 a->forcedCase = ForcedCase::Uppercase;
                 a->link = QStringLiteral("https://example.org");
             });
         }},
        {"alignment left", [] { return styledParagraph([](ParagraphAttributes *p) { p->alignment = TextAlignment::Left; }); }},
        {"alignment right", [] { return styledParagraph([](ParagraphAttributes *p) { p->alignment = TextAlignment::Right; }); }},
        {"alignment justified",
         [] { return styledParagraph([](ParagraphAttributes *p) { p->alignment = TextAlignment::Justified; }); }},
        {"alignment natural", [] { return styledParagraph([](ParagraphAttributes *p) { p->alignment = TextAlignment::Natural; }); }},
        {"indents",
         [] {
             return styledParagraph([](ParagraphAttributes *p) {
                 // The two indents get different values, so swapping them or adding one to the
                 // other would be noticed.
                 p->firstLineHeadIndent = 10;
                 p->headIndent = 36.5;
             });
         }},
        {"hanging indent only", [] { return styledParagraph([](ParagraphAttributes *p) { p->firstLineHeadIndent = -12; }); }},
        {"line spacing", [] { return styledParagraph([](ParagraphAttributes *p) { p->lineSpacing = 1.5; }); }},
        {"paragraph spacing",
         [] {
             return styledParagraph([](ParagraphAttributes *p) {
                 // Unequal spacing before and after, so that an exchange of the two cannot pass.
                 p->paragraphSpacingBefore = 6;
                 p->paragraphSpacingAfter = 12.25;
             });
         }},
        {"tab stops", [] { return styledParagraph([](ParagraphAttributes *p) { p->tabStops = {28, 56.5, 100}; }); }},
        {"typed tab stops",
         [] {
             return styledParagraph([](ParagraphAttributes *p) {
                 // Typed stops surround one added without a type. The second stop must not inherit
                 // Center from the first, since in RTF a tab kind applies just to the next
                 // position.
                 p->appendTabStop(20, TabStopType::Center);
                 p->appendTabStop(40);
                 p->appendTabStop(60, TabStopType::Right);
                 p->appendTabStop(80, TabStopType::Decimal);
             });
         }},
        {"default tab interval (one for the whole text)",
         [] {
             TextAttributes attributes = defaultTextAttributes();
             // Applied to the whole text instead of through styledParagraph, because RTF has a
             // single default tab width per document and could not give the middle paragraph its
             // own.
             attributes.paragraph.defaultTabInterval = 36;
             return AttributedString(QStringLiteral("a\tb\nc\td"), attributes);
         }},
        {"tail indent and extra line spacing",
         [] {
             return styledParagraph([](ParagraphAttributes *p) {
                 // Negative here, while a later case uses the positive 80.5, so both signs of the
                 // tail indent are covered.
                 p->tailIndent = -18.5;
                 p->extraLineSpacing = 5;
             });
         }},
        {"cells a row goes on after",
         [] {
             // Read from a table: "Name" and "A" end cells of rows with a cell after them.
             TextAttributes cell = defaultTextAttributes();
             cell.paragraph.endsCellBeforeRowEnd = true;
             // Forms two rows of two cells, Name and Value, then A and B. Only the first cell of a
             // row carries the flag; Value ends its row without it, and B is closed by the end of
             // the text.
             AttributedString text(QStringLiteral("Name\n"), cell);
             text.append(QStringLiteral("Value\n"), defaultTextAttributes());
             text.append(QStringLiteral("A\n"), cell);
             text.append(QStringLiteral("B"), defaultTextAttributes());
             return text;
         }},
        {"line end from the leading edge",
         [] { return styledParagraph([](ParagraphAttributes *p) { p->tailIndent = 80.5; }); }},
        {"styled empty paragraphs",
         [] {
             // Starts from the model's own defaults, not the test's, so the two empty paragraphs
             // differ in more than alignment.
             TextAttributes right;
             right.paragraph.alignment = TextAlignment::Right;
             // The newline is the only character of this paragraph, so its attributes have nowhere
             // else to live. A writer that emits formatting only for visible text would lose them.
             AttributedString text(QStringLiteral("\n"), right);
             text.append(QStringLiteral("\n"), defaultTextAttributes());
             return text;
         }},
        {"run ending a paragraph",
         [] {
             AttributedString text(QStringLiteral("plain "), defaultTextAttributes());
             TextAttributes bold = defaultTextAttributes();
             bold.character.setBold(true);
             // One bold run covers the newline and the words after it. Resetting character
             // formatting at the paragraph boundary would drop the bold from "still bold".
             text.append(QStringLiteral("bold\nstill bold"), bold);
             return text;
         }},
    };
}

} // namespace

// The ASSERT checks leave the whole test at the first failure, so later cases do not run after
// one. A mere difference in the text read is an EXPECT, and the loop goes on.
TEST(RTFRoundTrip, WriteThenReadGivesTheSameText)
{
    for (const RoundTripCase &c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        const AttributedString original = c.make();
        const QByteArray rtf = RTFWriter::write(original);
        // The cast matters where char is signed: byte 0xE9 would compare as -23 and pass as less
        // than 0x80. As uchar it is 233 and fails.
        for (char byte : rtf)
            ASSERT_LT(uchar(byte), 0x80) << "written RTF is 7-bit";
        AttributedString fromBytes;
        Error error;
        // The error text and the RTF itself are printed on failure, since the case name alone does
        // not show which control word was rejected.
        ASSERT_TRUE(RTFReader::read(rtf, &fromBytes, &error)) << error.toString().toStdString() << "\n" << rtf.constData();
        EXPECT_EQ(fromBytes, original) << rtf.constData();
        AttributedString fromString;
        // Takes the string form of writer and reader, which has to give the same result as the
        // byte form above.
        ASSERT_TRUE(RTFReader::read(RTFWriter::writeString(original), &fromString, &error));
        EXPECT_EQ(fromString, original);
    }
}

// Pins the spelling of the output, which the round trip cannot see. A deliberate change to the
// writer's format has to be matched here.
TEST(RTFRoundTrip, WriterUsesTheCompactSubset)
{
    // U+00E9 is byte E9 in Windows-1252 and so is expected as a hex escape. U+1F600 lies outside
    // it and becomes the surrogates D83D and DE00, 55357 and 56832, which as signed 16-bit numbers
    // are -10179 and -8704.
    AttributedString text(QStringLiteral("Caf\u00E9 \U0001F600"), defaultTextAttributes());
    TextAttributes big = defaultTextAttributes();
    // RTF counts font sizes in half points, so 24 appears as \fs48. The \fs32 expected below is
    // the default size of 16.
    big.character.fontSize = 24;
    big.character.setBold(true);
    text.append(QStringLiteral("\nBig"), big);
    const QByteArray rtf = RTFWriter::write(text);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << rtf.constData();
    // The table closes right after its first entry: the larger bold run shares the family and adds
    // no second font. The font name sits in a \* group, which readers that do not know it may
    // skip.
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Helvetica Neue{\\*\\fname HelveticaNeue;};}}")) << rtf.constData();
    // \qc is centred alignment, which comes from the default attributes; nothing in this test sets
    // it.
    EXPECT_TRUE(rtf.contains("\\qc")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\fs32")) << rtf.constData();
    // Matches the two control words side by side, so their order is fixed as well as their
    // presence.
    EXPECT_TRUE(rtf.contains("\\fs48\\b")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("Caf\\'e9")) << rtf.constData();
    // An astral character is two \u escapes (UTF-16, signed), each with a '?' fallback.
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("}"));
}

// The reader's optional last argument receives style names, from the paragraph's own style down
// through the styles it is based on.
TEST(RTFRoundTrip, TheNamedStylesOfTheTextGoThroughAStyleSheet)
{
    const AttributedString text = styledParagraph([](ParagraphAttributes *p) { p->alignment = TextAlignment::Right; });
    struct Case
    {
        const char *what;
        QByteArray rtf;
        // Expected names, nearest style first. An empty list means that the text has no style the
        // sheet can name.
        QStringList names;
    };
    // The semicolon in "Heading; main" must be escaped, as a bare one ends a style's name. Normal
    // has no number and so is style 0, the one heading 1 is based on; the character style is not
    // reported. In the loop, \s2 gives B, then A, whose base is B again, and the walk has to stop
    // there. Style 7 is not in its sheet, so no name results.
    const Case cases[] = {
        {"ours, a cascade of two", RTFWriter::write(text, {QStringLiteral("Heading; main"), QStringLiteral("Body")}),
         {QStringLiteral("Heading; main"), QStringLiteral("Body")}},
        {"ours, without styles", RTFWriter::write(text), {}},
        {"a word processor's, based on Normal",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\stylesheet{\\ql \\f0\\fs24 Normal;}{\\*\\cs10 Default Paragraph Font;}"
         "{\\s1\\sbasedon0\\snext0\\b\\fs32 heading 1;}}\\pard\\plain\\s1\\b\\fs32 Title\\par\\pard\\plain body}",
         {QStringLiteral("heading 1"), QStringLiteral("Normal")}},
        {"a loop of based-on styles",
         "{\\rtf1{\\stylesheet{\\s1\\sbasedon2 A;}{\\s2\\sbasedon1 B;}}\\pard\\s2 x}", {QStringLiteral("B"), QStringLiteral("A")}},
        {"a paragraph style the sheet lacks", "{\\rtf1{\\stylesheet{\\s1 A;}}\\pard\\s7 x}", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AttributedString read;
        // Filled beforehand so the reader must replace the list. For the cases that expect no
        // names, leaving the argument untouched would otherwise look correct.
        QStringList names {QStringLiteral("stale")};
        // Passes null for the error, which callers may do when they only need success or failure.
        ASSERT_TRUE(RTFReader::read(c.rtf, &read, nullptr, &names)) << c.rtf.constData();
        EXPECT_EQ(names, c.names) << c.rtf.constData();
        // Only the word processor's sheet contains this name, so that is the case in which sheet
        // content could leak into the text.
        EXPECT_FALSE(read.text().contains(QStringLiteral("Normal"))) << "the sheet is no text";
    }
    // The text reads back unchanged beside its style sheet, as a string too.
    AttributedString read;
    QStringList names;
    // The style sheet must not disturb the text: the right-aligned middle paragraph is compared in
    // full, along with the single style name.
    ASSERT_TRUE(RTFReader::read(RTFWriter::writeString(text, {QStringLiteral("Body")}), &read, nullptr, &names));
    EXPECT_EQ(read, text);
    EXPECT_EQ(names, QStringList {QStringLiteral("Body")});
}
