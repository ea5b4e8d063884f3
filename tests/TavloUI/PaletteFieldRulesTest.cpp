// What the palette number and unit fields show, read and step to, without widgets.

#include <TavloUI/PaletteControls/NumberFormatter.h>
#include <TavloUI/PaletteControls/NumberStepRules.h>
#include <TavloUI/PaletteControls/UnitFieldRules.h>

#include <TavloShapes/Scale/VTScale.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Gives the unit tests a one-to-one scale, with the same unit and count on both sides, so a step
// of one unit comes out as that unit's own length in points, 72 for inches. A new scale is created
// on every call, so a test may change its scale without touching another's.
std::shared_ptr<VTScale> scaleIn(DistanceUnit unit)
{
    auto scale = VTScale::create();
    scale->setDisplay(1, unit, 1, unit);
    return scale;
}

/// A scale whose step is one point.
UnitFieldOptions pointOptions()
{
    UnitFieldOptions options;
    options.currentScale = scaleIn(DistanceUnit::Points);
    options.allowZero = true;
    options.allowNegatives = true;
    return options;
}

TEST(UnitFieldRules, StepsToMultiplesAndThroughTheLadderNearZero)
{
    struct Row
    {
        bool partial;
        bool allowZero;
        bool allowNegatives;
        double from;
        bool up;
        double expected;
    };
    // Without the partial option a step lands on the next whole multiple, so 2.3 goes up to 3 and
    // down to 2, while 3, already a multiple, moves on to 4. With it, the values between 1 and -1
    // are 0.5, 0.25, 0, -0.25 and -0.5, and from -1 downwards the whole step returns, giving -2.
    const Row rows[] = {
        {false, true, true, 2.3, true, 3},   {false, true, true, 3, true, 4},     {false, true, true, 2.3, false, 2},
        {false, true, true, 2, false, 1},    {true, true, true, 0, true, 0.25},   {true, true, true, 0.25, true, 0.5},
        {true, true, true, 0.5, true, 1},    {true, true, true, -1, true, -0.5},  {true, true, true, -0.5, true, -0.25},
        {true, true, true, -0.25, true, 0},  {true, true, true, 1, false, 0.5},   {true, true, true, 0.5, false, 0.25},
        {true, true, true, 0.25, false, 0},  {true, true, true, 0, false, -0.25}, {true, true, true, -0.25, false, -0.5},
        {true, true, true, -0.5, false, -1}, {true, true, true, -1, false, -2},
        // A forbidden zero becomes a quarter step with the ladder, a whole step without it.
        {true, false, false, 0.25, false, 0.25}, {false, false, false, 1, false, 1},
        // Stepping up applies no limits; stepping down clamps negatives.
        {false, true, false, 0, false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "partial " << row.partial << " zero " << row.allowZero << " negatives "
                                        << row.allowNegatives << " from " << row.from << (row.up ? " up" : " down"));
        UnitFieldOptions options = pointOptions();
        options.usePartialDecrements = row.partial;
        options.allowZero = row.allowZero;
        options.allowNegatives = row.allowNegatives;
        // The rules are built after the row's three flags are set, so they see this row's options
        // and not the defaults from pointOptions.
        const UnitFieldRules rules(options);
        const auto current = UnitValue::length(row.from);
        const auto next = row.up ? rules.incremented(current, false) : rules.decremented(current, false);
        // The step result is optional and is dereferenced below, so an empty one must stop the
        // test here.
        ASSERT_TRUE(next);
        EXPECT_DOUBLE_EQ(next->value, row.expected);
        EXPECT_FALSE(next->isPercentage);
    }
}

TEST(UnitFieldRules, StepSizeFollowsTheUnitsAndTheDrawingScale)
{
    UnitFieldOptions options;
    options.currentScale = scaleIn(DistanceUnit::Inches);
    EXPECT_DOUBLE_EQ(UnitFieldRules(options).stepSize(false), 72);
    options.incrementByTinyUnits = true;
    // The tiny option cuts the one inch step to an eighth, 72 / 8 = 9 points.
    EXPECT_DOUBLE_EQ(UnitFieldRules(options).stepSize(false), 9);
    // Passing true multiplies the step by ten, and it does so after the tiny cut: 9 * 10 = 90.
    EXPECT_DOUBLE_EQ(UnitFieldRules(options).stepSize(true), 90);
    // One inch on paper for one foot: a step of one foot is one inch on paper.
    options.incrementByTinyUnits = false;
    // The first pair is the drawing length and the second the paper length. The change goes
    // through the shared pointer, so the options need no new scale.
    options.currentScale->setDisplay(1, DistanceUnit::Feet, 1, DistanceUnit::Inches);
    EXPECT_DOUBLE_EQ(UnitFieldRules(options).stepSize(false), 72);
}

TEST(UnitFieldRules, ReadsLengthsPercentagesAndRefusesTheRest)
{
    struct Row
    {
        const char *text;
        std::optional<double> current;
        bool allowPercentages;
        bool allowZero;
        UnitFieldParse::Outcome outcome;
        // Compared for Write rows alone; the refused rows leave it at its default.
        UnitValue written;
    };
    using O = UnitFieldParse::Outcome;
    // A bare number is in the scale's unit, here points, while a written unit wins over it, so "1
    // in" gives 72. A percentage is taken of the current length, 50% of 20 being 10, and stays a
    // fraction of 0.5 when there is no current value. The zero rule looks at the result, so "0%"
    // is refused just like "0". 1e400 is too large for a double, and is refused with or without
    // the percent sign.
    const Row rows[] = {
        {"12", 5, false, true, O::Write, UnitValue::length(12)},
        {"1 in", 5, false, true, O::Write, UnitValue::length(72)},
        {"50%", 20, true, true, O::Write, UnitValue::length(10)},
        {"50%", std::nullopt, true, true, O::Write, UnitValue::percentage(0.5)},
        {"50%", 20, false, true, O::Refuse, {}},
        {"0", 5, false, false, O::Refuse, {}},
        {"0%", 20, true, false, O::Refuse, {}},
        {"-3", 5, false, true, O::Refuse, {}}, // negatives not allowed below
        {"abc", 5, false, true, O::Refuse, {}},
        {"", 5, false, true, O::Refuse, {}},
        {"nan", 5, false, true, O::Refuse, {}},
        {"1e400", 5, false, true, O::Refuse, {}},
        {"1e400%", 5, true, true, O::Refuse, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        UnitFieldOptions options = pointOptions();
        options.allowNegatives = false;
        options.allowPercentages = row.allowPercentages;
        options.allowZero = row.allowZero;
        const UnitFieldRules rules(options);
        // The explicit optional gives both branches a common type, since a plain UnitValue and
        // nullopt have none.
        const auto current = row.current ? std::optional(UnitValue::length(*row.current)) : std::nullopt;
        const UnitFieldParse parse = rules.parse(QString::fromUtf8(row.text), current);
        EXPECT_EQ(parse.outcome, row.outcome);
        if (row.outcome == O::Write) {
            EXPECT_EQ(parse.value, row.written);
        }
    }
}

TEST(UnitFieldRules, ShowsLengthsInTheScaleUnits)
{
    UnitFieldOptions options;
    options.currentScale = scaleIn(DistanceUnit::DecimalInches);
    const UnitFieldRules rules(options);
    // The expected text comes from the scale itself, so this holds the field to the scale's own
    // format instead of a fixed spelling. 108 points is 1.5 inches, which makes the text carry a
    // fraction.
    EXPECT_EQ(rules.text(UnitValue::length(108), false), options.currentScale->unitStringForValue(108, 0.0001, true));
    EXPECT_TRUE(rules.text(std::nullopt, false).isEmpty());
    // True as the second argument blanks the field even though a value is given.
    EXPECT_TRUE(rules.text(UnitValue::length(108), true).isEmpty());
    // The text reads back as the same length.
    EXPECT_EQ(rules.parse(rules.text(UnitValue::length(108), false), std::nullopt).value, UnitValue::length(108));
}

TEST(UnitFieldRules, WithoutAScaleChangesNothing)
{
    UnitFieldOptions options;
    options.allowZero = true;
    const UnitFieldRules rules(options);
    EXPECT_EQ(rules.text(UnitValue::length(3), false), UnitFieldRules::noScaleText());
    // Valid input is answered with Ignore, not Refuse, because without a scale the number has no
    // length to stand for.
    EXPECT_EQ(rules.parse(QStringLiteral("12"), UnitValue::length(3)).outcome, UnitFieldParse::Outcome::Ignore);
    EXPECT_FALSE(rules.incremented(UnitValue::length(3), false));
    EXPECT_FALSE(rules.decremented(UnitValue::length(3), false));
    // Page counts do not pass through a scale, so this mode gives normal text where lengths could
    // not be shown.
    options.usePages = true;
    EXPECT_EQ(UnitFieldRules(options).text(UnitValue::length(2), false), QStringLiteral("2.0 pages"));
}

TEST(UnitFieldRules, CountsPages)
{
    UnitFieldOptions options = pointOptions();
    options.usePages = true;
    options.allowNegatives = false;
    // In page mode the value held by UnitValue::length is the page count itself, not points. The
    // text has one decimal, and the singular word is used for exactly one page.
    const UnitFieldRules rules(options);
    EXPECT_EQ(rules.text(UnitValue::length(1), false), QStringLiteral("1.0 page"));
    EXPECT_EQ(rules.text(UnitValue::length(2), false), QStringLiteral("2.0 pages"));
    EXPECT_EQ(rules.text(UnitValue::length(2.5), false), QStringLiteral("2.5 pages"));
    // Counts of whole tens and hundreds read as numbers, never with an exponent.
    EXPECT_EQ(rules.text(UnitValue::length(10), false), QStringLiteral("10.0 pages"));
    EXPECT_EQ(rules.text(UnitValue::length(150), false), QStringLiteral("150.0 pages"));
    EXPECT_EQ(rules.text(UnitValue::length(10000), false), QStringLiteral("10000.0 pages"));
    EXPECT_EQ(rules.parse(QStringLiteral("3 pages"), std::nullopt).value, UnitValue::length(3));
    EXPECT_EQ(rules.parse(QStringLiteral("1 page"), std::nullopt).value, UnitValue::length(1));
    // A bare number is a page count too, not a length through the scale.
    EXPECT_EQ(rules.parse(QStringLiteral("4"), std::nullopt).value, UnitValue::length(4));
    EXPECT_EQ(rules.incremented(UnitValue::length(2), false)->value, 3);
    // True makes the step ten pages: 2 + 10 = 12.
    EXPECT_EQ(rules.incremented(UnitValue::length(2), true)->value, 12);
    // Down from one page reaches zero whatever the zero option, never a negative count.
    EXPECT_EQ(rules.decremented(UnitValue::length(1), false)->value, 0);
    // One page down from zero would be -1, and with negatives off it is held at 0.
    EXPECT_EQ(rules.decremented(UnitValue::length(0), false)->value, 0);
}

TEST(NumberStepRules, StepsAndLimits)
{
    struct Row
    {
        NumberStepRules rules;
        double from;
        bool up;
        double expected;
    };
    // The four values are the step, the partial flag, whether negatives are allowed and whether
    // zero is allowed, in that order. The last two are easy to swap without a compile error.
    const NumberStepRules whole{1, false, true, true};
    const NumberStepRules partial{1, true, true, true};
    // 2.99995 counts as already being 3, so a step up gives 4 and rounding noise does not waste a
    // click. The last three rows turn a permission off: 0 down would be -1 and is held at 0, while
    // 1 and 0.25 would reach a forbidden zero and stop at the whole or quarter step.
    const Row rows[] = {
        {whole, 2, true, 3},         {whole, 2.3, true, 3},       {whole, 2, false, 1},
        {whole, 2.7, false, 2},      {whole, 2.99995, true, 4},   {partial, 0, true, 0.25},
        {partial, 0.25, true, 0.5},  {partial, 0.5, true, 1},     {partial, 1, true, 2},
        {partial, 1, false, 0.5},    {partial, 0.5, false, 0.25}, {partial, 0.25, false, 0},
        {partial, 0, false, -0.25},  {partial, -0.25, false, -0.5}, {partial, -0.5, false, -1},
        {partial, -1, false, -2},    {{1, false, false, true}, 0, false, 0},
        {{1, false, true, false}, 1, false, 1}, {{1, true, true, false}, 0.25, false, 0.25},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "from " << row.from << (row.up ? " up" : " down") << " partial "
                                        << row.rules.usePartialDecrements);
        EXPECT_DOUBLE_EQ(row.up ? row.rules.up(row.from) : row.rules.down(row.from), row.expected);
    }

    NumberFormatter bounded;
    bounded.setMinimum(0);
    bounded.setMaximum(100);
    EXPECT_EQ(whole.limited(150, &bounded), 100);
    // These rules allow negatives, so it is the formatter's minimum that lifts -3 to 0.
    EXPECT_EQ(whole.limited(-3, &bounded), 0);
    // Stepping knows nothing of the formatter's bounds: up(100) gives 101, and limited must follow
    // to bring it back to 100.
    EXPECT_EQ(whole.limited(whole.up(100), &bounded), 100);
    const NumberStepRules noNegativeNoZero{2, false, false, false};
    // With no formatter the flags still apply. -5 is not allowed, and neither is the zero it would
    // be raised to, so the result is one step, 2.
    EXPECT_EQ(noNegativeNoZero.limited(-5, nullptr), 2);
    EXPECT_EQ(noNegativeNoZero.limited(0, nullptr), 2);
}

TEST(NumberFormatter, FormatsAndReadsNumbers)
{
    NumberFormatter plain;
    EXPECT_EQ(plain.stringFromNumber(3), QStringLiteral("3"));
    // Rounding to no decimals must not leave a minus sign on the zero.
    EXPECT_EQ(plain.stringFromNumber(-0.2), QStringLiteral("0"));
    EXPECT_TRUE(plain.stringFromNumber(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    NumberFormatter twoDigits;
    // This is a maximum and not a fixed width: 1.234 is cut to 1.23, but 1.5 and 2 get no padding
    // zeros.
    twoDigits.setMaximumFractionDigits(2);
    EXPECT_EQ(twoDigits.stringFromNumber(1.234), QStringLiteral("1.23"));
    EXPECT_EQ(twoDigits.stringFromNumber(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(twoDigits.stringFromNumber(2), QStringLiteral("2"));

    // The digit limit governs display alone, so a formatter that shows whole numbers still reads
    // 2.5. Spaces around the number are ignored.
    EXPECT_EQ(plain.numberFromString(QStringLiteral(" 2.5 ")), 2.5);
    for (const char *bad : {"", "abc", "nan", "inf", "-inf", "1e400", "2 in", "1,000"}) {
        SCOPED_TRACE(bad);
        // Declared inside the loop so that a message from an earlier string cannot satisfy the
        // check for this one.
        QString error;
        EXPECT_FALSE(plain.numberFromString(QString::fromUtf8(bad), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Two thousand ones make a number near 1.1e1999, far beyond the range of a double. The error
    // argument may be left out.
    EXPECT_FALSE(plain.numberFromString(QString(2000, QLatin1Char('1'))));
}

TEST(AngleFormatter, WritesWholeDegreesAndReadsArithmetic)
{
    const AngleFormatter angle;
    EXPECT_EQ(angle.stringFromNumber(45), QStringLiteral("45\u00B0"));
    EXPECT_EQ(angle.stringFromNumber(45.6), QStringLiteral("46\u00B0"));
    EXPECT_EQ(angle.stringFromNumber(-30), QStringLiteral("-30\u00B0"));
    // Angles are not wrapped into one turn, so 370 stays 370.
    EXPECT_EQ(angle.stringFromNumber(370), QStringLiteral("370\u00B0"));
    EXPECT_EQ(angle.numberFromString(QStringLiteral("90\u00B0")), 90);
    EXPECT_EQ(angle.numberFromString(QStringLiteral("90")), 90);
    // The degree sign may close a whole sum, which is worked out as 30 + 15 = 45.
    EXPECT_EQ(angle.numberFromString(QStringLiteral("30+15\u00B0")), 45);
    EXPECT_FALSE(angle.numberFromString(QStringLiteral("north")));
    // This parses as arithmetic but has no finite result, so it is refused like plain words.
    EXPECT_FALSE(angle.numberFromString(QStringLiteral("1/0")));
}

} // namespace
