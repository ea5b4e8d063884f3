// The URL and number formatters of the forms.

#include <TavloUI/Controls/Formatters.h>

#include <gtest/gtest.h>

namespace {

TEST(URLFormatter, ShowsTypedAddressesAsAbsoluteURLs)
{
    struct Row
    {
        const char *typed;
        const char *shown; // nullptr: nothing is shown
    };
    const Row rows[] = {
        {"www", "www"},                               // too short to be a web address
        {"www.", "http://www."},                      // four characters starting with www
        {"www.example.org", "http://www.example.org"},
        {"example.com", "http://example.com"},        // ends with com
        {"https://www.example.com", "https://www.example.com"}, // a scheme is kept
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"notes/readme.txt", "notes/readme.txt"},     // no scheme, not a web address: unchanged
        {"www.example.org/a b", "http://www.example.org/a%20b"},
        {"www.ex\xC3\xA4mple.org", "http://www.xn--exmple-cua.org"}, // the host in its ASCII form
        {"", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        const QString shown = VTURLFormatter::stringForObjectValue(QString::fromUtf8(row.typed));
        if (row.shown)
            EXPECT_EQ(shown, QString::fromUtf8(row.shown));
        else
            EXPECT_TRUE(shown.isNull());
    }
}

TEST(URLFormatter, OnlyStringsHaveAText)
{
    EXPECT_TRUE(VTURLFormatter::stringForObjectValue(QVariant(42)).isNull());
    EXPECT_TRUE(VTURLFormatter::stringForObjectValue(QVariant()).isNull());
    EXPECT_EQ(VTURLFormatter::objectValueForString(QStringLiteral("www")).toString(), QStringLiteral("www"));
    EXPECT_TRUE(VTURLFormatter::isPartialStringValid(QStringLiteral("anything at all")));
}

TEST(URLFormatter, DetectsWebAddresses)
{
    using Type = VTURLFormatter::AddressType;
    EXPECT_EQ(VTURLFormatter::detectType(QStringLiteral("com")), Type::Other);
    EXPECT_EQ(VTURLFormatter::detectType(QStringLiteral("acom")), Type::WebAddress);
    EXPECT_EQ(VTURLFormatter::detectType(QStringLiteral("wwwx")), Type::WebAddress);
    EXPECT_EQ(VTURLFormatter::detectType(QStringLiteral("example.org")), Type::Other);
}

TEST(UnitFormatter, AcceptsPartialInputWithANumberCharacter)
{
    struct Row
    {
        const char *partial;
        bool accepted;
    };
    const Row rows[] = {
        {"", true},  {"12a", true}, {"a", false},  {"-", true},  {"%", true},
        {".", true}, {",", true},   {"in", false}, {" ", false}, {"ft 3", true},
    };
    UnitFormatter formatter;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.partial);
        QString text = QString::fromUtf8(row.partial);
        int pos = 0;
        EXPECT_EQ(UnitFormatter::isPartialStringValid(text), row.accepted);
        EXPECT_EQ(formatter.validate(text, pos) != QValidator::Invalid, row.accepted);
    }
}

} // namespace
