#include <Vanta/VFVersionNumber.h>

#include <gtest/gtest.h>

TEST(VersionNumber, ParsesDottedDecimalsAndRejectsTheRest)
{
    struct Case
    {
        const char *text;
        QList<quint32> components; // empty: invalid
    };
    const std::vector<Case> cases = {
        {"7.2.1", {7, 2, 1}},
        {" 10.0 ", {10, 0}},
        {"4294967295", {4294967295u}},
        {"007.01", {7, 1}},
        {"", {}},
        {"7.", {}},
        {".7", {}},
        {"7..2", {}},
        {"7.2b", {}},
        {"-1.0", {}},
        {"4294967296", {}},
        {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const VFVersionNumber version(QString::fromLatin1(c.text));
        EXPECT_EQ(version.components(), c.components);
        EXPECT_EQ(version.isValid(), !c.components.isEmpty());
        EXPECT_EQ(version.originalVersionString(), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(VFVersionNumber(u"007.01").cleanVersionString(), QStringLiteral("7.1"));
    EXPECT_EQ(VFVersionNumber(QList<quint32>{1, 2}).originalVersionString(), QStringLiteral("1.2"));
}

TEST(VersionNumber, OrdersComponentWiseWithImplicitZeros)
{
    struct Case
    {
        const char *a;
        const char *b;
        int expected; // sign of a <=> b
    };
    const std::vector<Case> cases = {
        {"7.2.1", "7.2.1", 0},  {"7.2", "7.2.0.0", 0}, {"7.10", "7.9", 1}, {"7.2.1", "7.3", -1},
        {"8", "7.99.99", 1},    {"1.0.1", "1", 1},     {"x", "0", -1},     {"x", "y", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const VFVersionNumber a(QString::fromLatin1(c.a)), b(QString::fromLatin1(c.b));
        const auto order = a <=> b;
        EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, c.expected);
        EXPECT_EQ(a == b, c.expected == 0);
        const auto reverse = b <=> a;
        EXPECT_EQ(reverse < 0 ? -1 : reverse > 0 ? 1 : 0, -c.expected);
    }
}
