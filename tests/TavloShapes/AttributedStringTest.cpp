/*
 * Checks a styled text value whose character and paragraph attributes are kept as runs. The tests
 * build a short string, edit it and look at the attributes on both sides of the edit; several then
 * call expectCanonical, which checks the rules the run lists must keep. Later tests compare the
 * addresses of run lists to see that strings share them, then change one string and check that the
 * others stay as they were.
 */
#include <TavloShapes/Text/AttributedString.h>

#include "TavloShapes/support/TextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Everything but the weight keeps its default-constructed value, so the results of two calls are
// equal and neighbouring runs made from them can merge.
CharacterAttributes boldAttributes()
{
    CharacterAttributes bold;
    bold.setBold(true);
    return bold;
}

ParagraphAttributes centredParagraph()
{
    ParagraphAttributes centred;
    centred.alignment = TextAlignment::Centered;
    return centred;
}

/// Runs cover the text in order without gaps and neighbours differ; paragraphs are uniform.
void expectCanonical(const AttributedString &text)
{
    // Where the next run must start. It ends at the text's length, which also holds for an empty
    // text without runs.
    int end = 0;
    for (qsizetype i = 0; i < text.characterRuns().size(); ++i) {
        const CharacterRun &run = text.characterRuns()[i];
        EXPECT_EQ(run.start, end);
        EXPECT_GT(run.length, 0);
        if (i > 0) {
            EXPECT_NE(text.characterRuns()[i - 1].value, run.value);
        }
        end = run.end();
    }
    EXPECT_EQ(end, text.length());
    for (const ParagraphRun &run : text.paragraphRuns()) {
        int start = 0;
        // A run may span several paragraphs, but only whole ones: it starts where a paragraph does
        // and ends at the end of the text or just behind a newline. In "one\ntwo" a run may end at
        // 4, as character 3 is the newline.
        text.paragraphRangeAt(run.start, &start, nullptr);
        EXPECT_EQ(run.start, start);
        EXPECT_TRUE(run.end() == text.length() || text.text().at(run.end() - 1) == QLatin1Char('\n'));
    }
}

} // namespace

TEST(AttributedString, SetCharacterAttributesSplitsAndMergesRuns)
{
    AttributedString text(QStringLiteral("Hello world"));
    // Bold covers "world", characters 6 to 10 of 11, so the plain run ends at 5; both sides of the
    // border are checked.
    text.setCharacterAttributes(6, 5, boldAttributes());
    ASSERT_EQ(text.characterRuns().size(), 2);
    EXPECT_EQ(text.characterRuns()[1].start, 6);
    EXPECT_TRUE(text.characterAttributesAt(6).isBold());
    EXPECT_FALSE(text.characterAttributesAt(5).isBold());

    // Bold on "ll" cuts the plain run in two: plain 0-1, bold 2-3, plain 4-5, bold 6-10.
    text.setCharacterAttributes(2, 2, boldAttributes());
    EXPECT_EQ(text.characterRuns().size(), 4);
    // Making the gap bold too leaves runs that must merge again.
    text.setCharacterAttributes(0, 2, boldAttributes());
    // Fills the last plain gap, 4-5, between bold 0-3 and bold 6-10, so a single run of 11 must
    // remain.
    text.setCharacterAttributes(4, 2, boldAttributes());
    ASSERT_EQ(text.characterRuns().size(), 1);
    EXPECT_TRUE(text.characterRuns()[0].value.isBold());
    expectCanonical(text);

    // Starting from -1, which is no valid result, shows that attributesAt really fills in both
    // values.
    int start = -1;
    int length = -1;
    text.attributesAt(3, &start, &length);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 11);
    // Ranges outside the text are clipped, never a crash.
    text.setCharacterAttributes(-5, 100, CharacterAttributes());
    // The range -5 to 94 is cut to the whole text, so the plain attributes replace the one bold
    // run by one plain run.
    EXPECT_EQ(text.characterRuns().size(), 1);
    EXPECT_FALSE(text.characterAttributesAt(0).isBold());
    // A position past the end answers with default attributes.
    EXPECT_EQ(text.attributesAt(500), TextAttributes());
}

// A replacement takes the attributes of the first character it replaces, an insertion those of the
// character before it. So "xy" over "bC" is plain because "b" is, and "x" inserted at 4 is bold
// because "D" is.
TEST(AttributedString, ReplaceKeepsTheAttributesAtTheEdit)
{
    struct Case
    {
        const char *name;
        int start;
        int length;
        const char *replacement;
        const char *expected;
        bool insertedBold;
    };
    // "ab" plain + "CD" bold + "ef" plain
    const std::vector<Case> cases = {
        {"replace inside bold", 2, 1, "x", "abxDef", true},
        {"insert after bold", 4, 0, "x", "abCDxef", true},
        {"insert before bold", 2, 0, "x", "abxCDef", false},
        {"insert at start", 0, 0, "x", "xabCDef", false},
        {"replace across runs", 1, 2, "xy", "axyDef", false},
        {"append", 6, 0, "x", "abCDefx", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text(QStringLiteral("abCDef"));
        text.setCharacterAttributes(2, 2, boldAttributes());
        text.replace(c.start, c.length, QString::fromLatin1(c.replacement));
        EXPECT_EQ(text.text(), QString::fromLatin1(c.expected));
        // No replacement is empty, so c.start is the position of the first inserted character,
        // even when appending at 6.
        EXPECT_EQ(text.characterAttributesAt(c.start).isBold(), c.insertedBold);
        expectCanonical(text);
    }
}

TEST(AttributedString, ParagraphsTakeTheAttributesOfTheirFirstCharacter)
{
    AttributedString text(QStringLiteral("one\ntwo"));
    // An empty range at 5 still sets its whole paragraph, "two" at 4 to 6. The newline at 3
    // belongs to the first paragraph, which stays natural.
    text.setParagraphAttributes(5, 0, centredParagraph());
    EXPECT_EQ(text.paragraphAttributesAt(4).alignment, TextAlignment::Centered);
    EXPECT_EQ(text.paragraphAttributesAt(3).alignment, TextAlignment::Natural);
    ASSERT_EQ(text.paragraphRuns().size(), 2);

    // Removing the break joins the paragraphs; the first one's attributes win.
    AttributedString joined = text;
    joined.replace(3, 1, QString());
    EXPECT_EQ(joined.text(), QStringLiteral("onetwo"));
    ASSERT_EQ(joined.paragraphRuns().size(), 1);
    EXPECT_EQ(joined.paragraphAttributesAt(5).alignment, TextAlignment::Natural);

    // Appending text without a break continues the last paragraph.
    AttributedString appended = text;
    // The text becomes "one\ntwo more\nlast". Position 8, in "more", lies in the centred paragraph
    // that began at 4 and stays centred, although the appended text is natural; 13 starts "last",
    // a new paragraph with the appended attributes. The bold is kept in both cases, as it belongs
    // to characters.
    appended.append(QStringLiteral(" more\nlast"), TextAttributes{boldAttributes(), ParagraphAttributes()});
    EXPECT_EQ(appended.paragraphAttributesAt(8).alignment, TextAlignment::Centered);
    EXPECT_EQ(appended.paragraphAttributesAt(13).alignment, TextAlignment::Natural);
    EXPECT_TRUE(appended.characterAttributesAt(8).isBold());
    expectCanonical(appended);

    // Styled text inserted at the start of a paragraph brings its own paragraph attributes.
    AttributedString inserted = text;
    // Gives "Xone\ntwo". Position 3 is the old "e", natural until now, so the inserted paragraph
    // attributes reach the rest of the paragraph.
    inserted.replace(0, 0, AttributedString(QStringLiteral("X"), TextAttributes{{}, centredParagraph()}));
    EXPECT_EQ(inserted.paragraphAttributesAt(3).alignment, TextAlignment::Centered);
}

TEST(AttributedString, CopiesAreIndependentValues)
{
    AttributedString original(QStringLiteral("shared"), defaultTextAttributes());
    AttributedString copy = original;
    EXPECT_EQ(copy, original);
    copy.setCharacterAttributes(0, 1, boldAttributes());
    EXPECT_NE(copy, original);
    EXPECT_FALSE(original.characterAttributesAt(0).isBold());

    // An empty string made with the default attributes equals one made without any.
    EXPECT_EQ(AttributedString(), AttributedString(QString(), defaultTextAttributes()));
    EXPECT_TRUE(AttributedString().isEmpty());
    // Empty strings change alone.
    AttributedString typed, untouched;
    // Both strings start out empty. Typing into one must change neither the other nor an empty
    // string made afterwards.
    typed.append(QStringLiteral("x"), defaultTextAttributes());
    typed.setCharacterAttributes(0, 1, boldAttributes());
    EXPECT_EQ(typed.plainText(), QStringLiteral("x"));
    EXPECT_TRUE(untouched.isEmpty());
    EXPECT_EQ(untouched, AttributedString());
    EXPECT_TRUE(AttributedString().isEmpty());
    // plainText turns the line separator U+2028 into an ordinary newline.
    EXPECT_EQ(AttributedString(QStringLiteral("a\u2028b")).plainText(), QStringLiteral("a\nb"));
    // The arguments are a start and a length: three characters from 1 of "shared" are "har".
    EXPECT_EQ(original.substring(1, 3), AttributedString(QStringLiteral("har"), defaultTextAttributes()));
}

TEST(AttributedString, FromRunsRepairsRunsThatDoNotCoverTheText)
{
    // Character 2 is in neither run. The repair does not fill the gap but drops the list: the
    // result equals plain "hello", without the bold of 0-1.
    const QList<CharacterRun> gap = {{0, 2, boldAttributes()}, {3, 2, CharacterAttributes()}};
    const AttributedString repaired = AttributedString::fromRuns(QStringLiteral("hello"), gap, {});
    EXPECT_EQ(repaired, AttributedString(QStringLiteral("hello")));
    // These runs touch at 2 and have equal attributes, so they cover the text but must still be
    // merged into one.
    const QList<CharacterRun> split = {{0, 2, boldAttributes()}, {2, 3, boldAttributes()}};
    const AttributedString merged = AttributedString::fromRuns(QStringLiteral("hello"), split, {{0, 5, centredParagraph()}});
    EXPECT_EQ(merged, AttributedString(QStringLiteral("hello"), TextAttributes{boldAttributes(), centredParagraph()}));
}

TEST(AttributedString, FromRunsSharesRunsThatNeedNoRepair)
{
    const QList<CharacterRun> characters = {{0, 2, boldAttributes()}, {2, 3, CharacterAttributes()}};
    const QList<ParagraphRun> paragraphs = {{0, 5, centredParagraph()}};
    const AttributedString first = AttributedString::fromRuns(QStringLiteral("hello"), characters, paragraphs);
    const AttributedString second = AttributedString::fromRuns(QStringLiteral("world"), characters, paragraphs);
    // Equal addresses mean that the list is shared and not copied; constData() does not itself
    // detach a list.
    EXPECT_EQ(first.characterRuns().constData(), characters.constData());
    EXPECT_EQ(second.paragraphRuns().constData(), first.paragraphRuns().constData());
    EXPECT_EQ(second.text(), QStringLiteral("world"));
    // A repaired list is the string's own; changing a string that shares leaves the others.
    const AttributedString repaired = AttributedString::fromRuns(QStringLiteral("hello\nthere"), characters, paragraphs);
    EXPECT_NE(repaired.characterRuns().constData(), characters.constData());
    AttributedString changed = first;
    // Making everything bold merges the two runs of `changed`, while `first` must still have both.
    changed.setCharacterAttributes(0, 5, boldAttributes());
    EXPECT_EQ(first.characterRuns(), characters);
    EXPECT_EQ(changed.characterRuns().size(), 1);
}

// Texts of one run with equal attributes share their run lists however they were made; an
// edit of one, through any of the ways runs change, leaves the others as they were.
TEST(AttributedString, TextsSharingRunsChangeAlone)
{
    const TextAttributes style = defaultTextAttributes();
    struct Edit
    {
        const char *name;
        std::function<void(AttributedString &)> apply;
    };
    // The edits change runs in different ways. Appending with the attributes already there only
    // lengthens the run from 5 to 6, which would show in the other strings if it were written into
    // the shared list.
    const std::vector<Edit> edits = {
        {"character attributes", [](AttributedString &t) { t.setCharacterAttributes(0, 2, boldAttributes()); }},
        {"paragraph attributes",
         [](AttributedString &t) {
             // Starts from the present attributes and moves the indent by 12, so the edit is sure
             // to make a difference.
             ParagraphAttributes indented = t.paragraphAttributesAt(0);
             indented.headIndent += 12;
             t.setParagraphAttributes(0, 0, indented);
         }},
        {"append", [](AttributedString &t) { t.append(QStringLiteral("!"), t.attributesAt(0)); }},
        {"append styled", [](AttributedString &t) { t.append(QStringLiteral("!"), boldAttributes(), centredParagraph()); }},
        {"replace", [](AttributedString &t) { t.replace(1, 2, QStringLiteral("xyz")); }},
        {"replace styled",
         [](AttributedString &t) { t.replace(0, 1, AttributedString(QStringLiteral("q"), {boldAttributes(), {}})); }},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        // The three texts have five characters each, so their runs are equal, 0 to 5 in one style,
        // whether made by the constructor or by fromRuns.
        AttributedString made(QStringLiteral("label"), style);
        const AttributedString read = AttributedString::fromRuns(QStringLiteral("other"), {{0, 5, style.character}},
                                                                 {{0, 5, style.paragraph}});
        const AttributedString typed(QStringLiteral("typed"), style);
        // Asserted, not just expected: if nothing is shared to begin with, the checks after the
        // edit prove nothing.
        ASSERT_EQ(made.characterRuns().constData(), read.characterRuns().constData());
        ASSERT_EQ(made.paragraphRuns().constData(), typed.paragraphRuns().constData());
        const QString madeBefore = describeAttributedString(made);
        const QString readBefore = describeAttributedString(read);
        const QString typedBefore = describeAttributedString(typed);
        edit.apply(made);
        // An edit without effect would leave the other strings unchanged too, so `made` has to
        // differ first.
        EXPECT_NE(describeAttributedString(made), madeBefore);
        EXPECT_EQ(describeAttributedString(read), readBefore);
        EXPECT_EQ(describeAttributedString(typed), typedBefore);
        expectCanonical(made);
    }
}

// Fixes the values behind defaultTextAttributes(), on which other tests here rely without naming
// them; a changed default shows up in this test by field.
TEST(AttributedString, DefaultTextStyle)
{
    const TextAttributes style = defaultTextAttributes();
    EXPECT_EQ(style.paragraph.alignment, TextAlignment::Centered);
    EXPECT_EQ(style.character.fontFamily, QStringLiteral("Helvetica Neue"));
    EXPECT_EQ(style.character.fontName, QStringLiteral("HelveticaNeue"));
    EXPECT_EQ(style.character.fontSize, 16.0);
}
