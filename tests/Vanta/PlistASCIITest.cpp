/*
 * Covers the ASCII property list format in both directions. Samples are written and read back, the
 * exact text of the untyped form is pinned down, and hand-written input tries comments, quoting,
 * escapes, typed values, brace-less strings files and malformed text. Calls through readASCII name
 * the format, while calls to PlistIO::read without one also test its detection. A failed read
 * gives a null Plist and fills in the Error.
 */
#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include "support/PlistSamples.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace {

Plist readASCII(const QByteArray &text, Error *error = nullptr)
{
    return PlistIO::read(text, PlistIO::Format::ASCII, error);
}

} // namespace

TEST(PlistASCII, RoundTripsEveryTypeWithTypedValues)
{
    const Plist sample = everyTypeSample();
    for (bool indent : {true, false}) {
        SCOPED_TRACE(indent);
        PlistIO::WriteOptions options;
        // The classic form turns numbers, booleans and dates into plain strings, so only the typed
        // form can compare equal to a sample that holds them.
        options.typedASCIIValues = true;
        options.indent = indent;
        const QByteArray text = PlistIO::write(sample, PlistIO::Format::ASCII, options);
        Error error;
        // Set to another format beforehand, so that finding ASCII afterwards proves read() stored
        // it.
        PlistIO::Format detected = PlistIO::Format::XML;
        EXPECT_EQ(PlistIO::read(text, &error, &detected), sample) << text.toStdString();
        EXPECT_EQ(detected, PlistIO::Format::ASCII);
        EXPECT_TRUE(PlistIO::looksLikePropertyList(text));
    }
}

TEST(PlistASCII, ClassicFormWritesScalarsAsStrings)
{
    const Plist value(PlistDictionary{{QStringLiteral("n"), Plist(12)},
                                      {QStringLiteral("r"), Plist(1.5)},
                                      {QStringLiteral("b"), Plist(true)},
                                      {QStringLiteral("d"), Plist(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()))},
                                      {QStringLiteral("needs quotes"), Plist(QStringLiteral("a \"b\"\n//"))},
                                      {QStringLiteral("data"), Plist(QByteArray("\x01\x02\x03\x04\x05", 5))}});
    PlistIO::WriteOptions options;
    options.indent = false;
    const QByteArray text = PlistIO::write(value, PlistIO::Format::ASCII, options);
    // Keys come out in the order they were given, not sorted. The date is quoted because it
    // contains spaces, and data is grouped by four bytes, so five bytes become 01020304 05.
    EXPECT_EQ(text.toStdString(), "{ n = 12; r = 1.5; b = YES; d = \"2026-01-02 03:04:05 +0000\"; "
                                  "\"needs quotes\" = \"a \\\"b\\\"\\n//\"; data = <01020304 05>; }\n");
    // The types of scalars are lost on the way: the integer 12 returns as the string 12. Strings
    // and data have their own syntax and come back equal.
    const Plist back = readASCII(text);
    EXPECT_EQ(back[u"n"].toString(), QStringLiteral("12"));
    EXPECT_EQ(back[u"needs quotes"], value[u"needs quotes"]);
    EXPECT_EQ(back[u"data"], value[u"data"]);
}

TEST(PlistASCII, ReadsModelFilesAsToolsWriteThem)
{
    // The last pair of a dictionary may omit its semicolon, as after ACCOUNT and after x, and an
    // array may end in a comma. The lone byte E9 in latin1 is not valid UTF-8, so the text has to
    // be read as Latin-1; the other accented and special characters are spelled as escapes and do
    // not depend on the encoding.
    const QByteArray text = "// Written by a modelling tool\n"
                            "{\n"
                            "    EOModelVersion = 2.1;\n"
                            "    /* block\n comment */\n"
                            "    entities = (\n"
                            "        {className = Person; name = PERSON; },\n"
                            "        {className = \"Account\"; 'name' = 'ACCOUNT'}, \n"
                            "    );\n"
                            "    escapes = \"tab\\tnl\\n quote\\\" back\\\\ \\U00e9 \\101 \\u263a\";\n"
                            "    hex = <0fBD 7a>;\n"
                            "    empty = <>;\n"
                            "    typed = (<*I-12>, <*R1.5>, <*BY>, <*BN>, <*D2026-01-02 05:04:05 +0200>);\n"
                            "    emptyDict = {};\n"
                            "    emptyArray = ();\n"
                            "    path = /usr/lib/x.dylib;\n"
                            "    latin1 = \"caf\xE9\";\n"
                            "    last = x\n"
                            "}\n";
    Error error;
    const Plist p = readASCII(text, &error);
    ASSERT_TRUE(p.isDictionary()) << error.toString().toStdString();
    EXPECT_EQ(p[u"EOModelVersion"].toString(), QStringLiteral("2.1"));
    // The comma after the second entity adds no empty third element.
    ASSERT_EQ(p[u"entities"].count(), 2);
    EXPECT_EQ(p[u"entities"].at(1)[u"name"].toString(), QStringLiteral("ACCOUNT"));
    // Three digits after a backslash are octal: 101 is 65, the letter A. Both U and u introduce
    // four hexadecimal digits.
    EXPECT_EQ(p[u"escapes"].toString(), QStringLiteral("tab\tnl\n quote\" back\\ \u00e9 A \u263a"));
    // Spaces between digits and the case of letters do not matter, so 0fBD 7a is three bytes.
    EXPECT_EQ(p[u"hex"].toData(), QByteArray("\x0f\xbd\x7a"));
    EXPECT_TRUE(p[u"empty"].isData());
    const Plist &typed = p[u"typed"];
    EXPECT_EQ(typed.at(0), Plist(-12));
    EXPECT_EQ(typed.at(1), Plist(1.5));
    EXPECT_EQ(typed.at(2), Plist(true));
    EXPECT_EQ(typed.at(3), Plist(false));
    // 05:04:05 at two hours ahead of UTC is 03:04:05 UTC, the same instant.
    EXPECT_EQ(typed.at(4).toDate(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    EXPECT_TRUE(p[u"emptyDict"].isDictionary());
    EXPECT_TRUE(p[u"emptyArray"].isArray());
    EXPECT_EQ(p[u"path"].toString(), QStringLiteral("/usr/lib/x.dylib"));
    EXPECT_EQ(p[u"latin1"].toString(), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(p[u"last"].toString(), QStringLiteral("x"));
}

TEST(PlistASCII, ReadsStringsFiles)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const QString utf16Text = QStringLiteral("\"greeting\" = \"h\u00e9llo\";\n\"bare\";");
    QByteArray utf16 = "\xFF\xFE";
    // utf16() gives code units in the byte order of the machine, and the mark FF FE announces
    // little endian, so the two agree on a little-endian host. Each unit takes two bytes, hence
    // the doubled size.
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    const std::vector<Case> cases = {
        {"utf8", "/* comment */\n\"greeting\" = \"h\xC3\xA9llo\";\n\"bare\";\n"},
        {"utf8WithMark", "\xEF\xBB\xBF\"greeting\" = \"h\xC3\xA9llo\"; bare;"},
        {"utf16", utf16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        // No format is named, so detection has to accept pairs without enclosing braces, with or
        // without a byte order mark.
        const Plist p = PlistIO::read(c.bytes, &error);
        ASSERT_TRUE(p.isDictionary()) << error.toString().toStdString();
        EXPECT_EQ(p[u"greeting"].toString(), QStringLiteral("h\u00e9llo"));
        // A key with no equals sign stands for itself: its value is its own text.
        EXPECT_EQ(p[u"bare"].toString(), QStringLiteral("bare"));
    }
    // Text holding nothing but a comment is an empty strings file, which reads as an empty
    // dictionary and not as a failure.
    EXPECT_EQ(readASCII("  // nothing\n"), Plist(PlistDictionary()));
}

TEST(PlistASCII, RejectsMalformedInput)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int code;
    };
    // In missingSemicolon the reader meets c where only a semicolon or the closing brace may
    // follow b. In oddHex three digits leave half a byte over, and in trailing the array is
    // complete but a bracket remains. The 600 nested openings are never closed either, so getting
    // PropertyListTooDeep shows that the depth limit stops the reader before the end of the input
    // does.
    const std::vector<Case> cases = {
        {"unterminatedDict", "{ a = b;", VantaErrors::PropertyListMalformed},
        {"missingEquals", "{ a b; }", VantaErrors::PropertyListMalformed},
        {"missingSemicolon", "{ a = b c = d; }", VantaErrors::PropertyListMalformed},
        {"missingValue", "{ a = ; }", VantaErrors::PropertyListMalformed},
        {"containerKey", "{ (a) = b; }", VantaErrors::PropertyListMalformed},
        {"unterminatedArray", "( a, b", VantaErrors::PropertyListMalformed},
        {"missingComma", "( a b )", VantaErrors::PropertyListMalformed},
        {"unterminatedString", "{ a = \"abc; }", VantaErrors::PropertyListMalformed},
        {"danglingEscape", "\"abc\\", VantaErrors::PropertyListMalformed},
        {"oddHex", "<abc>", VantaErrors::PropertyListMalformed},
        {"badHex", "<zz>", VantaErrors::PropertyListMalformed},
        {"unterminatedData", "<ab", VantaErrors::PropertyListMalformed},
        {"badTypedInteger", "<*Ix>", VantaErrors::PropertyListMalformed},
        {"badTypedBool", "<*BX>", VantaErrors::PropertyListMalformed},
        {"badTypedDate", "<*D2026-13-01 00:00:00 +0000>", VantaErrors::PropertyListMalformed},
        {"unknownTyped", "<*Q1>", VantaErrors::PropertyListMalformed},
        {"unterminatedComment", "{ /* a = b; }", VantaErrors::PropertyListMalformed},
        {"trailing", "( a ) )", VantaErrors::PropertyListMalformed},
        {"strayCharacter", "{ a = #; }", VantaErrors::PropertyListMalformed},
        {"tooDeep", QByteArray(600, '('), VantaErrors::PropertyListTooDeep},
        {"tooDeepDict", QByteArray("{a=").repeated(600), VantaErrors::PropertyListTooDeep},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        // Null is distinct from an empty dictionary, which is a valid result.
        EXPECT_TRUE(readASCII(c.bytes, &error).isNull());
        EXPECT_EQ(error.code(), c.code);
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    }
}
