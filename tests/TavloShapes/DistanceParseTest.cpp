/*
 * Checks three text parsers with tables of input and expected result: one reads a single distance,
 * one evaluates plain arithmetic, and one evaluates arithmetic over lengths and gives points. Each
 * table row runs under its own trace name, so a failure says which row broke. Success rows compare
 * the outputs, while failure rows compare the error code, and two of the tests also check that
 * outputs seeded beforehand are unchanged. The default QLocale is state shared by the whole
 * process, so the tests that depend on the decimal separator set it themselves.
 */
#include <TavloShapes/Scale/ScaleErrors.h>
#include <TavloShapes/Scale/VTDistanceParse.h>

#include <Vanta/Error.h>

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct DistanceCase
{
    const char *name;
    const char *text;
    // The unit argument works in both directions: this value goes in as the default, and the
    // parser replaces it with the unit it read. A bare "12" leaves it as it was.
    DistanceUnit defaultUnit;
    // Counted in the unit of the next field, not in points: "12' 6\"" gives 12.5 because 6 inches
    // are half a foot.
    double value;
    DistanceUnit unit;
};

TEST(DistanceParse, ReadsNumbersWithUnits)
{
    const std::vector<DistanceCase> cases = {
        {"bare number keeps default", "12", DistanceUnit::Centimeters, 12, DistanceUnit::Centimeters},
        {"decimal", "1.5 in", DistanceUnit::Points, 1.5, DistanceUnit::Inches},
        {"leading point", ".25cm", DistanceUnit::Points, 0.25, DistanceUnit::Centimeters},
        {"negative", "-3 mm", DistanceUnit::Points, -3, DistanceUnit::Millimeters},
        {"unicode minus", "\u22123 mm", DistanceUnit::Points, -3, DistanceUnit::Millimeters},
        {"spelled out", "2 Kilometres", DistanceUnit::Points, 2, DistanceUnit::Kilometers},
        {"fraction", "3/4\"", DistanceUnit::Points, 0.75, DistanceUnit::InchesShort},
        {"mixed fraction", "1 1/2 in", DistanceUnit::Points, 1.5, DistanceUnit::Inches},
        {"feet and inches marks", "12' 6\"", DistanceUnit::Points, 12.5, DistanceUnit::FeetAndInches},
        {"feet and inches words", "12 ft 6 in", DistanceUnit::Points, 12.5, DistanceUnit::Feet},
        {"feet then bare inches", "3'6", DistanceUnit::Points, 3.5, DistanceUnit::FeetAndInches},
        {"inch word keeps inch kind", "2 in", DistanceUnit::InchesShort, 2, DistanceUnit::InchesShort},
        {"foot word keeps foot kind", "2 ft", DistanceUnit::FeetAndInches, 2, DistanceUnit::FeetAndInches},
        {"foot mark picks the marked kind", "2'", DistanceUnit::Feet, 2, DistanceUnit::FeetAndInches},
        {"metre", "1m", DistanceUnit::Points, 1, DistanceUnit::Meters},
        {"miles", "0.5 mi", DistanceUnit::Points, 0.5, DistanceUnit::Miles},
        {"picas", "6pc", DistanceUnit::Points, 6, DistanceUnit::Picas},
        {"pixels", "10 px", DistanceUnit::Points, 10, DistanceUnit::Pixels},
        {"surrounding space", "  7 pt  ", DistanceUnit::Inches, 7, DistanceUnit::Points},
        {"expression in first unit", "2 in + 3 cm", DistanceUnit::Points, 2 + 3 / 2.54, DistanceUnit::Inches},
        {"expression of bare numbers", "(10 - 2) * 3", DistanceUnit::Millimeters, 24, DistanceUnit::Millimeters},
    };
    for (const DistanceCase &c : cases) {
        SCOPED_TRACE(c.name);
        double value = -999;
        DistanceUnit unit = c.defaultUnit;
        Error error;
        // ASSERT stops the whole test at the first row that fails to parse, since the comparisons
        // below would then only see the seeded values.
        ASSERT_TRUE(VTDistanceParse(&value, &unit, QString::fromUtf8(c.text), &error)) << error.toString().toStdString();
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_EQ(unit, c.unit);
    }
}

TEST(DistanceParse, RefusesBadTextAndLeavesOutputsAlone)
{
    struct BadCase
    {
        const char *name;
        QString text;
        int code;
    };
    // Sixty nines would fit in a double, so NumberOutOfRange reflects a tighter limit in the
    // parser. The 5000 spaces before a lone 1 show that padding counts towards the length limit.
    // Inches times inches would be an area, which no distance unit can express.
    const std::vector<BadCase> cases = {
        {"empty", QString(), TavloScaleErrors::InvalidDistance},
        {"letters only", QStringLiteral("abc"), TavloScaleErrors::InvalidDistance},
        {"unknown unit", QStringLiteral("3 furlongs"), TavloScaleErrors::InvalidDistance},
        {"trailing garbage", QStringLiteral("3 cm x"), TavloScaleErrors::InvalidDistance},
        {"two points", QStringLiteral("1.2.3"), TavloScaleErrors::InvalidDistance},
        {"grouping separator", QStringLiteral("1,000 pt"), TavloScaleErrors::InvalidDistance},
        {"zero denominator", QStringLiteral("1/0 in"), TavloScaleErrors::DivisionByZero},
        {"too many digits", QString(60, u'9'), TavloScaleErrors::NumberOutOfRange},
        {"too long", QString(5000, u' ') + u'1', TavloScaleErrors::InputTooLong},
        {"length times length", QStringLiteral("2 in * 3 in"), TavloScaleErrors::UnitMismatch},
    };
    // In this locale the comma groups digits, which the "1,000 pt" row needs in order to be
    // refused and not read as 1.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Seeds that no row could produce by accident: a failed parse must leave both outputs
        // untouched, so callers can keep their previous distance.
        double value = 42;
        DistanceUnit unit = DistanceUnit::Yards;
        Error error;
        EXPECT_FALSE(VTDistanceParse(&value, &unit, c.text, &error));
        EXPECT_EQ(error.domain(), QLatin1String(TavloScaleErrors::Domain));
        EXPECT_EQ(error.code(), c.code);
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        EXPECT_EQ(value, 42);
        EXPECT_EQ(unit, DistanceUnit::Yards);
    }
}

TEST(DistanceParse, AcceptsTheLocaleDecimalSeparatorBesidesThePoint)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    double value = 0;
    DistanceUnit unit = DistanceUnit::Centimeters;
    EXPECT_TRUE(VTDistanceParse(&value, &unit, QStringLiteral("2,5 cm")));
    EXPECT_DOUBLE_EQ(value, 2.5);
    // The point groups digits in German, yet it must still read as a decimal point here. With no
    // unit in the text, the centimetres from the call above serve as the default.
    EXPECT_TRUE(VTDistanceParse(&value, &unit, QStringLiteral("1.25")));
    EXPECT_DOUBLE_EQ(value, 1.25);
    // Restores the US default for later tests, and then shows that the same "2,5 cm" is refused
    // once the comma is no longer the decimal separator. The checks above are EXPECT, not ASSERT,
    // so a failure there still reaches this line.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(VTDistanceParse(&value, &unit, QStringLiteral("2,5 cm")));
}

TEST(ExpressionParse, EvaluatesArithmetic)
{
    struct Case
    {
        const char *name;
        const char *text;
        double result;
    };
    // "20 - 5 - 5" tells the grouping apart: from the left it is 10, from the right it would be
    // 20.
    const std::vector<Case> cases = {
        {"sum", "30+15", 45},
        {"precedence", "2 + 3 * 4", 14},
        {"parentheses", "(2 + 3) * 4", 20},
        {"left associative", "20 - 5 - 5", 10},
        {"division", "7 / 2", 3.5},
        {"unary signs", "-(-3) + +2", 5},
        {"times and divide signs", "6 \u00D7 2 \u00F7 4", 3},
        {"decimal", "0.5 * .5", 0.25},
        {"plain number", "90", 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double result = 0;
        Error error;
        ASSERT_TRUE(VTExpressionParse(&result, QString::fromUtf8(c.text), &error)) << error.toString().toStdString();
        EXPECT_DOUBLE_EQ(result, c.result);
    }
}

TEST(ExpressionParse, FailsCleanlyOnBadInput)
{
    struct Case
    {
        const char *name;
        QString text;
        int code;
    };
    // The product is about 1e27 and the literal is 1e30, both far below the largest double, so the
    // range limit is the parser's own. The 3000 signs count as nesting just as parentheses do,
    // whereas the 6001-character sum is refused for its length.
    const std::vector<Case> cases = {
        {"division by zero", QStringLiteral("1 / 0"), TavloScaleErrors::DivisionByZero},
        {"division by computed zero", QStringLiteral("4 / (2 - 2)"), TavloScaleErrors::DivisionByZero},
        {"garbage", QStringLiteral("two plus two"), TavloScaleErrors::InvalidExpression},
        {"dangling operator", QStringLiteral("3 +"), TavloScaleErrors::InvalidExpression},
        {"unclosed parenthesis", QStringLiteral("(3 + 4"), TavloScaleErrors::InvalidExpression},
        {"stray parenthesis", QStringLiteral("3 + 4)"), TavloScaleErrors::InvalidExpression},
        {"units not allowed", QStringLiteral("3 cm"), TavloScaleErrors::InvalidExpression},
        {"empty", QString(), TavloScaleErrors::InvalidExpression},
        {"overflowing product", QStringLiteral("999999999 * 999999999 * 999999999"), TavloScaleErrors::NumberOutOfRange},
        {"huge literal", QStringLiteral("1") + QString(30, u'0'), TavloScaleErrors::NumberOutOfRange},
        {"deep parentheses", QString(500, u'(') + u'1' + QString(500, u')'), TavloScaleErrors::NestingTooDeep},
        {"long sign chain", QString(3000, u'-') + u'1', TavloScaleErrors::NestingTooDeep},
        {"very long input", QStringLiteral("1+").repeated(3000) + u'1', TavloScaleErrors::InputTooLong},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double result = 42;
        Error error;
        EXPECT_FALSE(VTExpressionParse(&result, c.text, &error));
        EXPECT_EQ(error.code(), c.code) << error.toString().toStdString();
        EXPECT_EQ(result, 42);
    }
}

// Guards the limits from the other side: 2001 characters and 50 nested parentheses must pass,
// where 6001 characters and 500 parentheses are refused above. A flat chain of 1000 additions must
// not count as nesting.
TEST(ExpressionParse, LongButReasonableInputStillEvaluates)
{
    double result = 0;
    EXPECT_TRUE(VTExpressionParse(&result, QStringLiteral("1+").repeated(1000) + u'1'));
    EXPECT_DOUBLE_EQ(result, 1001);
    EXPECT_TRUE(VTExpressionParse(&result, QString(50, u'(') + u'2' + QString(50, u')')));
    EXPECT_DOUBLE_EQ(result, 2);
}

TEST(DistanceExpressionParse, MixesUnitsIntoPoints)
{
    struct Case
    {
        const char *name;
        const char *text;
        DistanceUnit defaultUnit;
        double points;
    };
    // At 72 points to the inch, "2 in + 2.54 cm" is 144 + 72 = 216. A bare number takes the
    // default unit when added to a length, and so does a bare final result: "2 * 3" in inches is 6
    // * 72 = 432. As a factor it stays a pure number, so "3 * 2 pt" is 6 even with inches as the
    // default.
    const std::vector<Case> cases = {
        {"inch plus centimetres", "2 in + 2.54 cm", DistanceUnit::Points, 216},
        {"bare number in default unit", "1 in + 1", DistanceUnit::Centimeters, 72 + 72 / 2.54},
        {"bare result in default unit", "2 * 3", DistanceUnit::Inches, 432},
        {"length times number", "3 * 2 pt", DistanceUnit::Inches, 6},
        {"length over length is a number", "(1 ft / 1 in) * 1 pt", DistanceUnit::Points, 12},
        {"parenthesised with unit", "(1 + 2) in", DistanceUnit::Points, 216},
        {"plain length literal", "1 1/2 in", DistanceUnit::Points, 108},
        {"feet and inches literal", "1' 6\"", DistanceUnit::Points, 1296},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double points = 0;
        Error error;
        ASSERT_TRUE(VTDistanceExpressionParse(&points, c.defaultUnit, QString::fromUtf8(c.text), &error))
            << error.toString().toStdString();
        EXPECT_NEAR(points, c.points, 1e-9);
    }
    double points = 0;
    Error error;
    // A number divided by a length is neither a number nor a length. The 2 is not promoted to 2
    // points here, as that would turn the quotient into a plain ratio and hide the mismatch.
    EXPECT_FALSE(VTDistanceExpressionParse(&points, DistanceUnit::Points, QStringLiteral("2 / (1 in)"), &error));
    EXPECT_EQ(error.code(), TavloScaleErrors::UnitMismatch);
}

} // namespace
