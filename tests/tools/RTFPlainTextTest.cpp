// Plain text from RTF without the text system: destinations, characters, code pages, limits.

#include <DocumentWalker/RTFPlainText.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One input and the text it must give.
struct RTFCase
{
    const char *name;
    QString rtf;
    // No value means that the input is refused as RTF, which differs from accepted RTF that holds
    // no text.
    std::optional<QString> expected;
};

TEST(RTFPlainText, Extracts)
{
    const std::vector<RTFCase> cases = {
        {"plain", QStringLiteral("{\\rtf1 Hello}"), QStringLiteral("Hello")},
        {"paragraphs, lines and tabs", QStringLiteral("{\\rtf1 a\\par b\\line c\\tab d}"), QStringLiteral("a\nb\nc\td")},
        {"a backslash before a newline is a paragraph", QStringLiteral("{\\rtf1 a\\\nb}"), QStringLiteral("a\nb")},
        {"source line breaks are not text", QStringLiteral("{\\rtf1 a\r\nb}"), QStringLiteral("ab")},
        {"the delimiter space belongs to the word", QStringLiteral("{\\rtf1\\b bold\\b0  x}"), QStringLiteral("bold x")},
        {"tables and info are skipped",
         QStringLiteral("{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red0\\green0\\blue0;}"
                        "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}\\f0 body}"),
         QStringLiteral("body")},
        {"starred destinations are skipped", QStringLiteral("{\\rtf1{\\*\\expandedcolortbl;;}{\\*\\unknown x}text}"),
         QStringLiteral("text")},
        {"pictures and headers are skipped",
         QStringLiteral("{\\rtf1{\\pict\\pngblip 89504e47}{\\header head}{\\footer foot}x}"), QStringLiteral("x")},
        {"field results stay, instructions go",
         QStringLiteral("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}"), QStringLiteral("link")},
        {"escaped characters", QStringLiteral("{\\rtf1 \\\\ \\{ \\} a\\~b}"), QStringLiteral("\\ { } a\u00a0b")},
        {"special characters", QStringLiteral("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}"),
         QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201c\u201d")},
        {"hex bytes in Windows-1252 by default", QStringLiteral("{\\rtf1 caf\\'e9 \\'93q\\'94}"),
         QStringLiteral("caf\u00e9 \u201cq\u201d")},
        {"hex bytes in the declared code page", QStringLiteral("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}"),
         QStringLiteral("\u041f\u0440")},
        {"multi-byte code page", QStringLiteral("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}"), QStringLiteral("\u3042")},
        {"Mac Roman", QStringLiteral("{\\rtf1\\mac \\'8e}"), QStringLiteral("\u00e9")},
        {"unicode with one fallback", QStringLiteral("{\\rtf1 a\\u8212?b}"), QStringLiteral("a\u2014b")},
        {"unicode with a hex fallback", QStringLiteral("{\\rtf1 \\u233\\'e9x}"), QStringLiteral("\u00e9x")},
        {"uc2 skips two", QStringLiteral("{\\rtf1\\uc2 \\u8212ab c}"), QStringLiteral("\u2014 c")},
        {"uc0 skips none", QStringLiteral("{\\rtf1\\uc0 \\u8212?}"), QStringLiteral("\u2014?")},
        {"uc is scoped to its group", QStringLiteral("{\\rtf1{\\uc0 x}\\u8212?}"), QStringLiteral("x\u2014")},
        {"negative unicode", QStringLiteral("{\\rtf1 \\u-3?}"), QStringLiteral("\ufffd")},
        {"surrogate pair", QStringLiteral("{\\rtf1 \\u-10179?\\u-8704?}"), QStringLiteral("\U0001f600")},
        {"binary data is skipped", QStringLiteral("{\\rtf1 a\\bin3 }}}b}"), QStringLiteral("ab")},
        {"literal non-ASCII characters stay", QStringLiteral("{\\rtf1 caf\u00e9 \u65e5\u672c}"),
         QStringLiteral("caf\u00e9 \u65e5\u672c")},
        {"text after the outer group is ignored", QStringLiteral("{\\rtf1 in} out"), QStringLiteral("in")},
        {"a truncated string gives what was read", QStringLiteral("{\\rtf1 abc\\par de"), QStringLiteral("abc\nde")},
        {"an over-long control word is dropped", QStringLiteral("{\\rtf1 \\") + QString(40, u'a') + QStringLiteral(" x}"),
         QStringLiteral("x")},
        {"a huge parameter is clamped", QStringLiteral("{\\rtf1 \\u99999999999999999999? x}"), QStringLiteral("? x")},
        {"not RTF", QStringLiteral("Hello"), std::nullopt},
        {"leading space is not RTF", QStringLiteral(" {\\rtf1 x}"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const RTFCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the optional itself lets one check cover both accepted and refused input.
        EXPECT_EQ(RTFPlainText::extract(c.rtf), c.expected);
    }
}

// Tries the deepest nesting that is accepted and the first one that is not, so a limit that is off
// by one shows up on one of the two sides.
TEST(RTFPlainText, NestingLimit)
{
    const auto nested = [](int depth) {
        // The opening group counts as the first level, hence depth - 1 further braces and depth
        // closing ones: nested(3) is "{\rtf1 {{x}}}".
        return QStringLiteral("{\\rtf1 ") + QString(depth - 1, u'{') + QStringLiteral("x") + QString(depth, u'}');
    };
    EXPECT_EQ(RTFPlainText::extract(nested(RTFPlainText::MaximumGroupDepth)), QStringLiteral("x"));
    // One level too many refuses the whole input; the text inside is not returned in part.
    EXPECT_EQ(RTFPlainText::extract(nested(RTFPlainText::MaximumGroupDepth + 1)), std::nullopt);
}

} // namespace
