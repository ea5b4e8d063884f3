/*
 * Checks how a drawing scale is parsed, printed, stored and applied to lengths, along with the
 * table of distance units behind it. Most cases build a scale, set its display units first and its
 * scale text second, then compare the representative fraction, the printed text or a converted
 * length. Canvas lengths are in points, 72 to the inch. Refused input must leave the previous
 * scale in place, and observers are told only about real changes. The default units and the Qt
 * locale are process-wide state, so the fixture resets both before each of its tests.
 */
#include <TavloShapes/Scale/ScaleErrors.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/Error.h>

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

class ScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Number text depends on the locale: US English gives the decimal point and the comma in
        // "12,345 pt" that the expected strings contain.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The default is static and DefaultUnitsComeFromThePreference changes it, so without this
        // reset the outcome of other tests would depend on run order.
        VTScale::setDefaultUnits(DistanceUnit::Inches);
    }

    /// A scale with the given display units and scale text.
    static std::shared_ptr<VTScale> scale(DistanceUnit units, const char *scaleText = "1:1")
    {
        auto result = VTScale::create();
        // Units go in before the text, since changing them afterwards re-expresses a scale with
        // units: feet to metres turns "1 in = 12 ft" into "1 cm = 1.44 m".
        result->setRepresentativeFractionUnits(units);
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void.
        EXPECT_TRUE(result->setScaleString(QString::fromUtf8(scaleText)));
        return result;
    }
};

TEST_F(ScaleTest, ReadsValidScaleStrings)
{
    struct Case
    {
        const char *name;
        const char *text;
        DistanceUnit displayUnits;
        // Display length over paper length, both in the same unit: "1 in = 12 ft" is 144 in over 1
        // in, and "2:1" is 1 over 2.
        double fraction;
        const char *printed;
    };
    // Fractions are read but decimals are printed: 1/4" = 1' is 12 / 0.25 = 48 and comes back as
    // 0.25". A side without a unit borrows the other side's, so "1 in = 12" stays in inches even
    // under centimetre display units; with no unit on either side the display units fill in both.
    const std::vector<Case> cases = {
        {"ratio", "1:100", DistanceUnit::Inches, 100, "1:100"},
        {"ratio with spaces", "  1 : 50 ", DistanceUnit::Centimeters, 50, "1:50"},
        {"enlargement", "2:1", DistanceUnit::Inches, 0.5, "2:1"},
        {"fractional ratio", "1/2:1", DistanceUnit::Inches, 2, "0.5:1"},
        {"inches to feet", "1 in = 12 ft", DistanceUnit::Inches, 144, "1 in = 12 ft"},
        {"points", "1pt=1pt", DistanceUnit::Inches, 1, "1 pt = 1 pt"},
        {"centimetre to metre", "1 cm = 1 m", DistanceUnit::Centimeters, 100, "1 cm = 1 m"},
        {"architect's scale", "1/4\" = 1'", DistanceUnit::Inches, 48, "0.25\" = 1'"},
        {"unit on one side", "1 in = 12", DistanceUnit::Centimeters, 12, "1 in = 12 in"},
        {"no units at all", "1 = 20", DistanceUnit::Millimeters, 20, "1 mm = 20 mm"},
        {"no scale", "no scale", DistanceUnit::Inches, 1, "No Scale"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = VTScale::create();
        s->setRepresentativeFractionUnits(c.displayUnits);
        Error error;
        EXPECT_TRUE(VTScale::validateScaleString(QString::fromUtf8(c.text)));
        ASSERT_TRUE(s->setScaleString(QString::fromUtf8(c.text), false, &error)) << error.toString().toStdString();
        EXPECT_NEAR(s->representativeFraction(), c.fraction, 1e-9);
        EXPECT_EQ(s->scaleString(), QString::fromUtf8(c.printed));
        // What a scale prints reads back as the same scale.
        auto again = VTScale::create();
        // The second scale keeps the default inch units, so the printed text alone has to carry
        // enough to restore the fraction.
        ASSERT_TRUE(again->setScaleString(s->scaleString()));
        EXPECT_NEAR(again->representativeFraction(), c.fraction, 1e-9);
    }
}

TEST_F(ScaleTest, RefusesInvalidScaleStringsAndKeepsTheScale)
{
    // Besides malformed text, this covers values that parse but cannot serve as a scale: zero or
    // negative sides, a zero divisor, and ratios around 1e11 in either direction.
    const std::vector<std::pair<const char *, QString>> cases = {
        {"empty", QString()},
        {"zero display", QStringLiteral("1:0")},
        {"zero paper", QStringLiteral("0:1")},
        {"negative", QStringLiteral("-1:5")},
        {"zero length", QStringLiteral("1 in = 0 ft")},
        {"three parts", QStringLiteral("1:2:3")},
        {"two equals", QStringLiteral("1 in = 2 in = 3 in")},
        {"missing side", QStringLiteral("1 in = ")},
        {"words", QStringLiteral("abc")},
        {"unknown unit", QStringLiteral("1 in = 12 furlongs")},
        {"units in a ratio", QStringLiteral("1 in:12 ft")},
        {"absurd ratio", QStringLiteral("1:99999999999")},
        {"absurdly small", QStringLiteral("99999999999:1")},
        {"too long", QStringLiteral("1:") + QString(300, u'1')},
        {"division by zero", QStringLiteral("1/0:1")},
    };
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        // Starts from a scale other than the 1:1 a new object has, so a refused text that reset
        // the scale would show up.
        auto s = scale(DistanceUnit::Feet, "1 in = 8 ft");
        int notices = 0;
        // The counter catches a setter that alters the scale and then restores it, which the text
        // comparison alone would miss.
        s->addChangeObserver([&](const VTScale &) { ++notices; });
        Error error;
        EXPECT_FALSE(VTScale::validateScaleString(text));
        EXPECT_FALSE(s->setScaleString(text, true, &error));
        EXPECT_EQ(error.domain(), QLatin1String(TavloScaleErrors::Domain));
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        EXPECT_EQ(s->scaleString(), QStringLiteral("1 in = 8 ft"));
        EXPECT_EQ(notices, 0);
    }
}

TEST_F(ScaleTest, FormatsLengthsInDisplayUnitsAtTheScale)
{
    struct Case
    {
        const char *name;
        DistanceUnit units;
        const char *scaleText;
        double points;
        const char *text;
    };
    // Points in one centimetre, about 28.35.
    const double cm = 72 / 2.54;
    // Points are divided by 72 for inches, then multiplied by the scale. With 1" = 1', 450 points
    // are 6.25 paper inches, hence 6.25 ft or 6' 3"; 37.5 points are 0.5208 ft, below one foot, so
    // only 6.25" is printed.
    const std::vector<Case> cases = {
        {"inch fractions", DistanceUnit::Inches, "1:1", 108, "1 1/2 in"},
        {"negative fraction", DistanceUnit::Inches, "1:1", -36, "-1/2 in"},
        {"zero", DistanceUnit::Inches, "1:1", 0, "0 in"},
        {"decimal inches", DistanceUnit::DecimalInches, "1:1", 108, "1.5 in"},
        {"inch mark", DistanceUnit::InchesShort, "1:1", 108, "1.5\""},
        {"feet at scale", DistanceUnit::Feet, "1 in = 12 ft", 72, "12 ft"},
        {"feet and inches", DistanceUnit::FeetAndInches, "1\" = 1'", 450, "6' 3\""},
        {"whole feet", DistanceUnit::FeetAndInches, "1\" = 1'", 72, "1'"},
        {"inches at scale", DistanceUnit::FeetAndInches, "1\" = 1'", 37.5, "6.25\""},
        {"inches under a foot", DistanceUnit::FeetAndInches, "1:1", 36, "0.5\""},
        {"centimetres", DistanceUnit::Centimeters, "1:1", 3 * cm, "3 cm"},
        {"metres at 1:100", DistanceUnit::Meters, "1:100", cm, "1 m"},
        {"three decimals", DistanceUnit::Centimeters, "1:1", 1, "0.035 cm"},
        {"grouping when not editing", DistanceUnit::Points, "1:1", 12345, "12,345 pt"},
        {"no scale shows 1:1", DistanceUnit::Points, "No Scale", 10, "10 pt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = scale(c.units, c.scaleText);
        // The last argument selects the editing form; false allows group separators, as in "12,345
        // pt".
        EXPECT_EQ(s->unitStringForValue(c.points, false), QString::fromUtf8(c.text));
        // The editing form reads back to the same length.
        double points = 0;
        Error error;
        ASSERT_TRUE(s->pointsForUnitString(s->unitStringForValue(c.points, true), &points, &error))
            << error.toString().toStdString();
        // Printed text is rounded, so the way back is inexact: 1 point prints as 0.035 cm, which
        // is about 0.992 points. The fixed 0.3 keeps a tolerance for lengths at or near zero,
        // where the relative part vanishes.
        EXPECT_NEAR(points, c.points, std::abs(c.points) * 1e-3 + 0.3);
    }
    EXPECT_EQ(scale(DistanceUnit::Points)->unitStringForValue(12345, true), QStringLiteral("12345 pt"));
    // Not-a-number yields a null string, so a caller can tell it from any real length.
    EXPECT_TRUE(scale(DistanceUnit::Points)->unitStringForValue(qQNaN(), true).isNull());
}

TEST_F(ScaleTest, SmallestPossibleSetsTheRounding)
{
    auto inches = scale(DistanceUnit::Inches);
    // 0.28125 points is exactly 1/256 inch, so the excess over 72 points survives as 1/256. With 9
    // points, or 1/8 inch, as the smallest step in the next check, the same excess rounds away.
    EXPECT_EQ(inches->unitStringForValue(72.28125, 0.28125, true), QStringLiteral("1 1/256 in"));
    EXPECT_EQ(inches->unitStringForValue(72.28125, 9, true), QStringLiteral("1 in"));
    auto cm = scale(DistanceUnit::Centimeters);
    // A finer step also unlocks more decimals: five here, against the three that the default form
    // gives for centimetres.
    EXPECT_EQ(cm->unitStringForValue(72 / 2.54 * 1.23456, 0.0001, true), QStringLiteral("1.23456 cm"));
    auto feet = scale(DistanceUnit::Feet, "1 in = 10 ft");
    // Paper units ignore the scale: the canvas inch is one inch on paper.
    EXPECT_EQ(feet->paperUnitStringForValue(90, 0.0001, true), QStringLiteral("1 1/4 in"));
    // The same 90 points through the scale: 1.25 inches times 10 ft per inch.
    EXPECT_EQ(feet->unitStringForValue(90, false), QStringLiteral("12.5 ft"));
}

TEST_F(ScaleTest, PaperUnitsFollowTheDisplayUnits)
{
    // Larger units pair with the next smaller one for paper, such as miles with yards, while
    // inches, points and millimetres pair with themselves. FeetAndInches maps to InchesShort, the
    // form printed with an inch mark.
    const std::vector<std::pair<DistanceUnit, DistanceUnit>> cases = {
        {DistanceUnit::Inches, DistanceUnit::Inches},     {DistanceUnit::Feet, DistanceUnit::Inches},
        {DistanceUnit::FeetAndInches, DistanceUnit::InchesShort}, {DistanceUnit::Yards, DistanceUnit::Feet},
        {DistanceUnit::Miles, DistanceUnit::Yards},       {DistanceUnit::Points, DistanceUnit::Points},
        {DistanceUnit::Meters, DistanceUnit::Centimeters}, {DistanceUnit::Kilometers, DistanceUnit::Meters},
        {DistanceUnit::Millimeters, DistanceUnit::Millimeters},
    };
    for (const auto &[display, paper] : cases) {
        SCOPED_TRACE(DistanceUnits::name(display).toStdString());
        auto s = VTScale::create();
        s->setRepresentativeFractionUnits(display);
        EXPECT_EQ(s->displayUnits(), display);
        EXPECT_EQ(s->paperUnits(), paper);
        EXPECT_EQ(VTScale::paperUnitForDisplayUnit(display), paper);
    }
}

TEST_F(ScaleTest, ChangingUnitsKeepsTheRepresentativeFraction)
{
    auto s = scale(DistanceUnit::Feet, "1 in = 12 ft");
    s->setRepresentativeFractionUnits(DistanceUnit::Meters);
    EXPECT_NEAR(s->representativeFraction(), 144, 1e-9);
    // The fraction 144 is re-expressed in the new pair of units: 1 cm on paper stands for 144 cm,
    // or 1.44 m.
    EXPECT_EQ(s->scaleString(), QStringLiteral("1 cm = 1.44 m"));
    auto ratio = scale(DistanceUnit::Inches, "1:50");
    ratio->setRepresentativeFractionUnits(DistanceUnit::Millimeters);
    // A plain ratio has no units to convert, so its text stays as it was.
    EXPECT_EQ(ratio->scaleString(), QStringLiteral("1:50"));
}

TEST_F(ScaleTest, SetDisplayAndPaper)
{
    auto s = VTScale::create();
    // The display length comes first in the arguments, while the printed text puts paper first.
    EXPECT_TRUE(s->setDisplay(72, DistanceUnit::Points, 1, DistanceUnit::Points));
    EXPECT_EQ(s->scaleString(), QStringLiteral("1 pt = 72 pt"));
    EXPECT_DOUBLE_EQ(s->representativeFraction(), 72);
    EXPECT_DOUBLE_EQ(s->displayNumber(), 72);
    EXPECT_DOUBLE_EQ(s->paperNumber(), 1);
    // Zero and infinity are refused on either side of the pair tested here, and the scale set
    // above must survive both calls.
    EXPECT_FALSE(s->setDisplay(0, DistanceUnit::Points, 1, DistanceUnit::Points));
    EXPECT_FALSE(s->setDisplay(1, DistanceUnit::Points, qInf(), DistanceUnit::Points));
    EXPECT_EQ(s->scaleString(), QStringLiteral("1 pt = 72 pt"));
    // Typed lengths come back in canvas points: 72 display points are one canvas point.
    double points = 0;
    ASSERT_TRUE(s->pointsForUnitString(QStringLiteral("1 in"), &points));
    EXPECT_DOUBLE_EQ(points, 1);
}

TEST_F(ScaleTest, ObserversHearEachRealChangeOnce)
{
    auto s = VTScale::create();
    int notices = 0;
    const VTScale *sender = nullptr;
    const int id = s->addChangeObserver([&](const VTScale &changed) {
        ++notices;
        sender = &changed;
    });
    s->setScaleEnabled(true);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(sender, s.get());
    // Setting the value it already has is no change, so nobody is told.
    s->setScaleEnabled(true);
    EXPECT_EQ(notices, 1);
    s->setScaleString(QStringLiteral("1:2"));
    EXPECT_EQ(notices, 2);
    EXPECT_TRUE(s->scaleEnabled()) << "a scale text leaves the rescale setting alone";
    // Differs only in spacing and parses to the same 1:2, so the comparison rests on the parsed
    // scale and not on the typed text.
    s->setScaleString(QStringLiteral(" 1 : 2 "));
    EXPECT_EQ(notices, 2);
    // New display units count as a change even though a ratio keeps its text and fraction.
    s->setRepresentativeFractionUnits(DistanceUnit::Centimeters);
    EXPECT_EQ(notices, 3);
    s->removeChangeObserver(id);
    s->setScaleString(QStringLiteral("1:3"));
    EXPECT_EQ(notices, 3);
}

TEST_F(ScaleTest, ObserversMayRemoveEachOtherWhileBeingTold)
{
    auto s = VTScale::create();
    std::vector<int> calls;
    // Captured by reference, as the second id exists only after the first observer is registered;
    // it is filled in before the first notification goes out.
    int second = 0;
    s->addChangeObserver([&](const VTScale &) {
        // Observers run in the order they were added, so this one removes the second before its
        // turn. An observer added during a round must not join that round.
        calls.push_back(1);
        s->removeChangeObserver(second);
        s->addChangeObserver([&](const VTScale &) { calls.push_back(3); });
    });
    second = s->addChangeObserver([&](const VTScale &) { calls.push_back(2); });
    s->setScaleEnabled(true);
    EXPECT_EQ(calls, std::vector<int>{1}) << "removed before its turn; the new one waits for the next change";
}

TEST_F(ScaleTest, NoScaleAndThePointScale)
{
    auto none = VTScale::disabled();
    EXPECT_TRUE(none->isDisabled());
    EXPECT_EQ(none->scaleString(), QStringLiteral("No Scale"));
    // Null here but "1:1" for a new scale below, although both have a fraction of 1: this is how
    // callers can tell no scale from full size.
    EXPECT_TRUE(none->enabledScaleString().isNull());
    EXPECT_DOUBLE_EQ(none->representativeFraction(), 1);
    auto points = VTScale::unitPointScale();
    // Repeated calls hand out the same shared object.
    EXPECT_EQ(points, VTScale::unitPointScale());
    EXPECT_EQ(points->displayUnits(), DistanceUnit::Points);
    EXPECT_EQ(points->unitStringForValue(2.5, true), QStringLiteral("2.5 pt"));
    EXPECT_EQ(VTScale::create()->enabledScaleString(), QStringLiteral("1:1"));
}

TEST_F(ScaleTest, DefaultUnitsComeFromThePreference)
{
    EXPECT_TRUE(VTScale::setDefaultUnitsFromPreference(QStringLiteral("Centimeters")));
    EXPECT_EQ(VTScale::create()->displayUnits(), DistanceUnit::Centimeters);
    // An unknown name reports failure and leaves the earlier default, centimetres, in force.
    EXPECT_FALSE(VTScale::setDefaultUnitsFromPreference(QStringLiteral("Furlongs")));
    EXPECT_EQ(VTScale::defaultUnits(), DistanceUnit::Centimeters);
    EXPECT_TRUE(VTScale::setDefaultUnitsFromPreference(QStringLiteral("Inches")));
    EXPECT_EQ(VTScale::create()->displayUnits(), DistanceUnit::Inches);
}

TEST_F(ScaleTest, StepsAndSmallestDistances)
{
    auto feet = scale(DistanceUnit::Feet);
    // For feet the tiny step is an inch, 72 points, and the normal step a foot, 12 * 72 = 864. The
    // paper step below is 72 because feet use inches on paper.
    EXPECT_DOUBLE_EQ(feet->stepperIncrementIncrementingByTinyUnits(true), 72);
    EXPECT_DOUBLE_EQ(feet->stepperIncrementIncrementingByTinyUnits(false), 864);
    EXPECT_DOUBLE_EQ(feet->paperStepperIncrementIncrementingByTinyUnits(false), 72);
    EXPECT_DOUBLE_EQ(scale(DistanceUnit::Points)->stepperIncrementIncrementingByTinyUnits(true), 1);

    // The argument is the zoom in pixels per point. At 2 pixels per point the step halves to 0.5
    // points, still one pixel on screen.
    EXPECT_DOUBLE_EQ(scale(DistanceUnit::Points)->smallestInterestingDistance(1), 1);
    EXPECT_DOUBLE_EQ(scale(DistanceUnit::Points)->smallestInterestingDistance(2), 0.5);
    // 1/64 inch is 1.125 points, just over a pixel at this zoom; 1/128 inch would fall below one.
    EXPECT_DOUBLE_EQ(scale(DistanceUnit::Inches)->smallestInterestingDistance(1), 72.0 / 64);
    EXPECT_NEAR(scale(DistanceUnit::Centimeters)->smallestInterestingDistance(1), 0.05 * 72 / 2.54, 1e-12);
    // At 1:100 a canvas point is a metre's worth of centimetres: the step grows with the scale.
    EXPECT_NEAR(scale(DistanceUnit::Centimeters, "1:100")->smallestInterestingDistance(1), 5 * 72 / 2.54 / 100,
                1e-12);
    // A zoom of zero would make a division blow up; the result matches that for a zoom of 1.
    EXPECT_DOUBLE_EQ(scale(DistanceUnit::Points)->smallestInterestingDistance(0), 1);
    // Extreme zoom factors and scales still give a finite step.
    for (const char *scaleText : {"1:1000000000", "1000000:1"}) {
        SCOPED_TRACE(scaleText);
        for (DistanceUnit unit : {DistanceUnit::Miles, DistanceUnit::Kilometers}) {
            for (double pixelsPerPoint : {1e-300, 1e300, qInf()}) {
                const double step = scale(unit, scaleText)->smallestInterestingDistance(pixelsPerPoint);
                // Finite alone is not enough: a step of zero would never advance.
                EXPECT_TRUE(std::isfinite(step) && step > 0) << step;
            }
        }
    }
}

TEST_F(ScaleTest, StoredFormRoundTripsAndRejectsBadValues)
{
    auto s = scale(DistanceUnit::Feet, "1 in = 12 ft");
    s->setScaleEnabled(true);
    auto copy = VTScale::fromVariantMap(s->toVariantMap());
    // Fatal, because the next line dereferences the copy.
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqualToScale(*s));

    struct Case
    {
        const char *name;
        const char *key;
        // An invalid QVariant means the key is removed instead of overwritten.
        QVariant value;
    };
    // Qt would readily convert the text "4" or the flag true to a number, so these rows require a
    // check of the stored type, not just of convertibility. 1e300 is finite and positive, and is
    // refused for the fraction it produces.
    const std::vector<Case> cases = {
        {"unknown unit", "DisplayUnits", 16},
        {"separator tag", "PaperUnits", 17},
        {"unit as text", "DisplayUnits", QStringLiteral("4")},
        {"unit as a flag", "DisplayUnits", true},
        {"number as a flag", "PaperNumber", true},
        {"missing number", "DisplayNumber", QVariant()},
        {"negative number", "PaperNumber", -1.0},
        {"infinite number", "PaperNumber", qInf()},
        {"flag of wrong type", "Ratio", QStringLiteral("yes")},
        {"absurd fraction", "DisplayNumber", 1e300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh valid map each time, so exactly one entry is wrong and the refusal can be put
        // down to it.
        QVariantMap map = s->toVariantMap();
        if (c.value.isValid())
            map.insert(QString::fromLatin1(c.key), c.value);
        else
            map.remove(QString::fromLatin1(c.key));
        Error error;
        EXPECT_EQ(VTScale::fromVariantMap(map, &error), nullptr);
        EXPECT_EQ(error.code(), TavloScaleErrors::InvalidPropertyList);
    }
}

// Plain TEST, so the fixture's reset of locale and default units does not run; the checks here
// must not rely on either.
TEST(DistanceUnits, MenuGroupsAndUnitFacts)
{
    std::set<int> seen;
    for (const auto *group :
         {&DistanceUnits::screenAndPrintCases(), &DistanceUnits::metricCases(), &DistanceUnits::imperialCases()}) {
        for (DistanceUnit unit : *group) {
            // insert reports false for a value already present, so a unit listed twice, in one
            // group or across two, fails here.
            EXPECT_TRUE(seen.insert(DistanceUnits::rawValue(unit)).second) << DistanceUnits::rawValue(unit);
            EXPECT_FALSE(DistanceUnits::menuName(unit).isEmpty());
        }
    }
    // Raw values that stand for no unit must not turn up among the menu entries.
    EXPECT_EQ(seen.count(16), 0u);
    EXPECT_EQ(seen.count(DistanceUnitFootnoteTag), 0u);
    EXPECT_FALSE(DistanceUnits::fromRawValue(0));
    EXPECT_FALSE(DistanceUnits::fromRawValue(16));
    EXPECT_FALSE(DistanceUnits::fromRawValue(17));
    EXPECT_EQ(DistanceUnits::fromRawValue(7), DistanceUnit::Miles);
    EXPECT_EQ(DistanceUnits::menuName(DistanceUnit::Feet), QStringLiteral("Feet *"));
    EXPECT_EQ(DistanceUnits::menuName(DistanceUnit::Inches), QStringLiteral("Inches"));
    // Lookup by name accepts lower case.
    EXPECT_EQ(DistanceUnits::fromName(QStringLiteral("centimeters")), DistanceUnit::Centimeters);

    // The factor is points per unit; FeetAndInches counts as a whole foot, 12 * 72.
    EXPECT_DOUBLE_EQ(VTScale::scaleFactorForUnits(DistanceUnit::FeetAndInches), 864);
    EXPECT_DOUBLE_EQ(VTScale::scaleFactorForUnits(DistanceUnit::Picas), 12);
    EXPECT_DOUBLE_EQ(VTScale::scaleFactorForUnits(DistanceUnit::Millimeters), 72 / 25.4);
    EXPECT_DOUBLE_EQ(VTScale::scaleFactorForUnits(DistanceUnit::Pixels), 1);
    EXPECT_EQ(VTScale::largerUnitsForUnits(DistanceUnit::Inches), DistanceUnit::Feet);
    EXPECT_EQ(VTScale::largerUnitsForUnits(DistanceUnit::Centimeters), DistanceUnit::Meters);
    // Miles and kilometres top their systems, so the result is empty and must be tested before
    // use.
    EXPECT_FALSE(VTScale::largerUnitsForUnits(DistanceUnit::Miles));
    EXPECT_FALSE(VTScale::largerUnitsForUnits(DistanceUnit::Kilometers));
    EXPECT_EQ(VTScale::screenDPI(nullptr), 0.0) << "no screen without a GUI application";
}

} // namespace
