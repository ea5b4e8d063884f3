/*
 * Converts between lengths in points and the text of a unit field, and works out the next value
 * for its arrows. Each call depends only on its arguments and the stored options; results are
 * returned for the caller to write. Typed text goes through parse(), which tries a percentage
 * first, then a page count or a length with units. The arrows move along multiples of stepSize(),
 * or through quarter and half steps near zero. Reading and stepping need a usable scale, even for
 * page counts.
 */
#include "UnitFieldRules.h"

#include "ShortestDecimal.h"

#include <TavloShapes/Scale/VTDistanceParse.h>
#include <TavloShapes/Scale/VTScale.h>
#include <Vanta/VFLocalization.h>

#include <cmath>

namespace {

constexpr double tolerance = 0.0001;

// The margin is absolute, in the unit of the values compared, and doesn't grow with the step size.
bool near(double a, double b) { return std::abs(a - b) <= tolerance; }

} // namespace

QString UnitFieldRules::pageWord() { return VFLocalizedString("Localizable", "page", "single page unit"); }
QString UnitFieldRules::pagesWord() { return VFLocalizedString("Localizable", "pages", "plural page unit"); }
QString UnitFieldRules::noScaleText() { return VFLocalizedString("Localizable", "No Scale Set"); }

const VTScale *UnitFieldRules::usableScale() const
{
    const VTScale *scale = m_options.currentScale.get();
    if (!scale)
        return nullptr;
    // Other methods divide by this fraction, so zero, negative and non-finite scales are turned
    // away here once for all of them. The returned pointer is borrowed from the options.
    const double fraction = scale->representativeFraction();
    return std::isfinite(fraction) && fraction > 0 ? scale : nullptr;
}

QString UnitFieldRules::text(const std::optional<UnitValue> &value, bool showsPlaceholder) const
{
    if (!value || showsPlaceholder)
        return QString();
    const double v = value->value;
    // Page counts are written before the scale is looked at, so they show without one: 1 gives
    // "1.0" with the singular word, 2 gives "2.0" with the plural.
    if (m_options.usePages)
        return shortestDecimal(v) + QLatin1Char(' ') + (v == 1.0 ? pageWord() : pagesWord());
    const VTScale *scale = usableScale();
    if (!scale)
        return noScaleText();
    if (m_options.paperUnits)
        return scale->paperUnitStringForValue(v, 0.0001, true);
    const bool fractionalInches = VTScale::paperUnitForDisplayUnit(scale->displayUnits()) == DistanceUnit::Inches;
    return scale->unitStringForValue(v, fractionalInches ? 0.28125 : 0.0001, true);
}

bool UnitFieldRules::breaksLimits(double value) const
{
    return (value == 0 && !m_options.allowZero) || (value < 0 && !m_options.allowNegatives);
}

UnitFieldParse UnitFieldRules::parse(const QString &text, const std::optional<UnitValue> &current) const
{
    const VTScale *scale = usableScale();
    if (!scale)
        return {};
    const auto refuse = UnitFieldParse{UnitFieldParse::Outcome::Refuse, {}};

    if (m_options.allowPercentages && text.endsWith(QLatin1Char('%'))) {
        bool isNumber = false;
        const double d = text.chopped(1).trimmed().toDouble(&isNumber);
        if (isNumber) {
            const double p = d / 100;
            // With a current value of 200, "50%" becomes a length of 100; with no current value it
            // stays a percentage of 0.5. Text such as "abc%" isn't refused here but falls through
            // to the unit parser.
            const UnitValue result = current ? UnitValue::length(p * current->value) : UnitValue::percentage(p);
            if (!std::isfinite(result.value) || breaksLimits(result.value))
                return refuse;
            return {UnitFieldParse::Outcome::Write, result};
        }
    }

    DistanceUnit unit = m_options.paperUnits ? scale->paperUnits() : scale->displayUnits();
    double number = 0;
    double v = 0;
    if (m_options.usePages) {
        // A page count is the bare number, with or without the page words.
        QString count = text;
        // The plural goes first: in English, taking "page" out of "3 pages" first would leave "3
        // s".
        count.remove(pagesWord());
        count.remove(pageWord());
        if (!VTDistanceParse(&number, &unit, count))
            return refuse;
        v = number;
    } else {
        if (!VTDistanceParse(&number, &unit, text))
            return refuse;
        // The factor is looked up after the parse, for the unit then held in `unit`. With a factor
        // of 1 and a drawing scale of 0.5, a typed 10 becomes 20, or stays 10 in paper units.
        v = number * VTScale::scaleFactorForUnits(unit);
        if (!m_options.paperUnits)
            v /= scale->representativeFraction();
    }
    if (!std::isfinite(v) || breaksLimits(v))
        return refuse;
    return {UnitFieldParse::Outcome::Write, UnitValue::length(v)};
}

double UnitFieldRules::stepSize(bool tenfold) const
{
    const VTScale *scale = usableScale();
    if (!scale)
        return 0;
    const double increment = m_options.paperUnits
                                 ? scale->paperStepperIncrementIncrementingByTinyUnits(m_options.incrementByTinyUnits)
                                 : scale->stepperIncrementIncrementingByTinyUnits(m_options.incrementByTinyUnits);
    const double s = increment / scale->representativeFraction();
    return tenfold ? s * 10 : s;
}

std::optional<UnitValue> UnitFieldRules::incremented(const std::optional<UnitValue> &current, bool tenfold) const
{
    if (!usableScale() || !current)
        return std::nullopt;
    const double v = current->value;
    if (m_options.usePages)
        return UnitValue::length(v + (tenfold ? 10 : 1));
    const double s = stepSize(tenfold);
    // Written as a negated comparison so that NaN is caught as well as zero; the code below
    // divides by s.
    if (!(s > 0) || !std::isfinite(v))
        return std::nullopt;
    double next;
    // With a step of 8, repeated presses go -8, -4, -2, 0, 2, 4, 8. A value in between moves to
    // the next of these, so 3 gives 4.
    if (m_options.usePartialDecrements && ((v >= 0 && v < s && !near(v, s)) || (v < 0 && std::abs(v) <= s))) {
        if (v < 0)
            next = std::abs(v) <= s / 4 ? 0 : std::abs(v) <= s / 2 ? -s / 4 : -s / 2;
        else if (v < s / 4 && !near(v, s / 4))
            next = s / 4;
        else if (v < s / 2 && !near(v, s / 2))
            next = s / 2;
        else
            next = s;
    } else {
        // With a step of 8, 10 goes up to 16. A value already on a multiple, or within the
        // tolerance of one, would hardly move, so 16 gets a further step and becomes 24.
        next = s * std::ceil(v / s);
        if (near(next, v))
            next += s;
    }
    return UnitValue::length(next);
}

std::optional<UnitValue> UnitFieldRules::decremented(const std::optional<UnitValue> &current, bool tenfold) const
{
    if (!usableScale() || !current)
        return std::nullopt;
    const double v = current->value;
    if (m_options.usePages) {
        double next = v - (tenfold ? 10 : 1);
        // A page count never goes below zero unless the field allows negative values.
        if (!m_options.allowNegatives && next < 0)
            next = 0;
        return UnitValue::length(next);
    }
    const double s = stepSize(tenfold);
    if (!(s > 0) || !std::isfinite(v))
        return std::nullopt;
    double next;
    // With a step of 8 this runs 8, 4, 2, 0, -2, -4, -8, and from -8 a whole step on to -16.
    if (m_options.usePartialDecrements && std::abs(v) <= s) {
        const double magnitude = std::abs(v);
        if (v > 0)
            next = v <= s / 4 ? 0 : v <= s / 2 ? s / 4 : s / 2;
        else if (v == 0 || magnitude < s / 4)
            next = -s / 4;
        else if (magnitude < s / 2)
            next = -s / 2;
        else if (magnitude == s)
            next = v - s;
        else
            next = -s;
    } else {
        next = s * std::floor(v / s);
        if (near(next, v))
            next -= s;
    }
    if (!m_options.allowNegatives && next < 0)
        next = 0;
    // This has to follow the clamp above, which can itself produce zero. With a step of 8 and
    // neither zero nor negatives allowed, the value comes to rest at 8, or at 2 with partial
    // steps.
    if (!m_options.allowZero && next == 0)
        next = m_options.usePartialDecrements ? s / 4 : s;
    return UnitValue::length(next);
}
