/*
 * Relates lengths on the canvas to the real lengths they stand for. A scale is a display number
 * and a paper number with their units, from which fractionOf derives one factor: canvas points
 * times the factor give display points, and typed text is divided by it on the way back. Scale
 * texts and stored maps are checked in full before their values are used. Changes to an existing
 * scale go through applyValues, which compares, stores and then announces, while the factory
 * functions write the fields of a new scale directly. The enabled flag is stored and compared but
 * does not enter the conversions.
 */
#include "VTScale.h"

#include "ScaleErrors.h"
#include "VTDistanceParse.h"

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype MaximumScaleStringLength = 200;
constexpr double SmallestRepresentativeFraction = 1e-6;
constexpr double LargestRepresentativeFraction = 1e9;
constexpr int MaximumDecimals = 6;
// Also the first step tried in smallestInterestingDistance, so the finest step found there is one
// that formatFraction can write.
constexpr int FinestInchDenominator = 256;

// Kept untranslated because parseScaleString accepts the English text beside the translated one;
// the macro only marks it for extraction.
const char *const NoScaleText = QT_TRANSLATE_NOOP("TavloScale", "No Scale");

// One value for the whole process. It applies to scales constructed afterwards; existing ones keep
// their units.
DistanceUnit &defaultUnitsStorage()
{
    static DistanceUnit unit = DistanceUnit::Inches;
    return unit;
}

Error scaleError(int code, const QString &reason)
{
    return Error(QString::fromLatin1(TavloScaleErrors::Domain), code,
                 QCoreApplication::translate("TavloScale", "The scale is not valid."), reason);
}

/// Plain number text for scale strings: "1", "12", "0.25", never grouped or localized.
QString plainNumber(double value)
{
    return QLocale::c().toString(value, 'g', 12);
}

// Zero is refused too, because the paper number and the resulting fraction are both used as
// divisors.
bool isPositiveFinite(double value)
{
    return std::isfinite(value) && value > 0;
}

// Both ends are allowed, and NaN fails both comparisons.
bool isReasonableFraction(double fraction)
{
    return fraction >= SmallestRepresentativeFraction && fraction <= LargestRepresentativeFraction;
}

// VTDistanceParse hands back the default unit for a bare number, so its result cannot tell whether
// a unit was typed. This is asked about sides that have already parsed, where a letter can only
// belong to a unit word, so finding one letter or mark is enough.
bool namesUnit(QStringView side)
{
    for (QChar c : side) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'"' || c == u'\'' || c == QChar(0x2032)
            || c == QChar(0x2033) || c == QChar(0x2019) || c == QChar(0x201D))
            return true;
    }
    return false;
}

/// Rounding step of a unit when the caller gives none, in the unit's own measure.
double defaultSmallestUnits(DistanceUnit unit)
{
    switch (unit) {
    case DistanceUnit::Inches:
        return 1.0 / 64;
    // A hundredth of an inch, written in feet because that is this unit's own measure.
    case DistanceUnit::FeetAndInches:
        return 0.01 / 12;
    default:
        return 0.001;
    }
}

// Counts the decimals needed to show a step: 0.001 gives 3, and 1/64 = 0.015625 gives 2, since its
// -log10 of 1.81 is rounded up. The 1e-9 keeps rounding noise from turning an exact 3 into 4. A
// step that is zero, negative, NaN or at least 1 gives no decimals.
int decimalsFor(double smallest)
{
    if (!(smallest > 0) || smallest >= 1)
        return 0;
    return std::min(MaximumDecimals, int(std::ceil(-std::log10(smallest) - 1e-9)));
}

QString formatDecimal(double value, int decimals, bool forEditing)
{
    QLocale locale;
    // The length parser does not accept group separators, so text meant for editing must not
    // contain them or it could not be read back.
    if (forEditing)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double factor = std::pow(10.0, decimals);
    double rounded = std::round(value * factor) / factor;
    if (rounded == 0)
        rounded = 0; // no "-0"
    QString text = locale.toString(rounded, 'f', decimals);
    const QString point = locale.decimalPoint();
    // Trims 2.500 to 2.5 and 3.000 to 3. Whole numbers have to be kept out of this, since
    // stripping zeros would turn 100 into 1.
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

/// "1 1/2", "3/4", "-2", with the fraction reduced; `denominator` is a power of two.
QString formatFraction(double value, int denominator, bool forEditing)
{
    // Counts whole steps of the magnitude and adds the sign later. With a denominator of 64, 1.5
    // is 96 steps: whole 1 and numerator 32, which halves down to 1/2.
    const double steps = std::round(std::fabs(value) * denominator);
    if (steps == 0)
        return QStringLiteral("0");
    // A fraction no longer matters at this size, and the conversion to qint64 below has to stay in
    // range.
    if (steps > 1e15)
        return formatDecimal(value, 0, forEditing);
    qint64 whole = qint64(steps) / denominator;
    qint64 numerator = qint64(steps) % denominator;
    qint64 reduced = denominator;
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        reduced /= 2;
    }
    QString text = value < 0 ? QStringLiteral("-") : QString();
    if (whole != 0 || numerator == 0)
        text += formatDecimal(double(whole), 0, forEditing);
    if (numerator != 0) {
        if (whole != 0)
            text += u' ';
        text += QString::number(numerator) + u'/' + QString::number(reduced);
    }
    return text;
}

// Finds the largest power of two, up to 256, whose fraction is not finer than the step: 1/64 gives
// 64, and 0.1 gives 8 because 1/16 is below it. A step above half an inch gives 1, that is whole
// inches. The 1e-12 absorbs rounding in the step.
int inchDenominatorFor(double smallestInches)
{
    int denominator = 1;
    while (denominator < FinestInchDenominator && 1.0 / (denominator * 2) >= smallestInches - 1e-12)
        denominator *= 2;
    return denominator;
}

/// A step in display units for the field steppers: {tiny, normal}.
std::pair<double, double> incrementsFor(DistanceUnit unit)
{
    // For feet, yards and picas the tiny step is the next smaller unit: an inch, a foot, a point.
    // The switch has no default case, so a compiler can warn when a new unit is not handled.
    switch (unit) {
    case DistanceUnit::Inches:
    case DistanceUnit::DecimalInches:
    case DistanceUnit::InchesShort:
        return {0.125, 1};
    case DistanceUnit::Feet:
    case DistanceUnit::FeetAndInches:
        return {1.0 / 12, 1};
    case DistanceUnit::Yards:
        return {1.0 / 3, 1};
    case DistanceUnit::Miles:
        return {0.1, 1};
    case DistanceUnit::Pixels:
    case DistanceUnit::Points:
        return {1, 1};
    case DistanceUnit::Picas:
        return {1.0 / 12, 1};
    case DistanceUnit::Decimeters:
    case DistanceUnit::Centimeters:
    case DistanceUnit::Kilometers:
    case DistanceUnit::Meters:
        return {0.1, 1};
    case DistanceUnit::Millimeters:
        return {0.5, 1};
    }
    return {1, 1};
}

} // namespace

VTScale::VTScale()
{
    // Set first, because the paper unit is derived from it.
    m_values.displayUnits = defaultUnits();
    m_values.paperUnits = DistanceUnits::paperUnitForDisplayUnit(m_values.displayUnits);
}

std::shared_ptr<VTScale> VTScale::create()
{
    return std::make_shared<VTScale>();
}

// Observers stay with the original. The fields are written directly, since nobody can be watching
// the new object yet.
std::shared_ptr<VTScale> VTScale::clone() const
{
    auto copy = create();
    copy->m_values = m_values;
    copy->m_scaleEnabled = m_scaleEnabled;
    return copy;
}

// Takes over the values and the enabled flag in one step, so observers are told once, or not at
// all when nothing differs.
void VTScale::setValuesFromScale(const VTScale &other)
{
    applyValues(other.m_values, other.m_scaleEnabled);
}

// Built once and shared by all callers, so a change made through one pointer shows in the others;
// clone() gives a private copy.
std::shared_ptr<VTScale> VTScale::unitPointScale()
{
    static const std::shared_ptr<VTScale> scale = [] {
        auto points = create();
        // The order is display number and unit, paper number and unit, then the ratio and No Scale
        // flags.
        points->m_values = Values{1, DistanceUnit::Points, 1, DistanceUnit::Points, true, false};
        return points;
    }();
    return scale;
}

// Makes a new object on each call, unlike unitPointScale(), so a caller can change it without
// affecting others.
std::shared_ptr<VTScale> VTScale::disabled()
{
    auto scale = create();
    scale->m_values = Values{1, DistanceUnit::Points, 1, DistanceUnit::Points, true, true};
    return scale;
}

DistanceUnit VTScale::defaultUnits()
{
    return defaultUnitsStorage();
}

void VTScale::setDefaultUnits(DistanceUnit unit)
{
    defaultUnitsStorage() = unit;
}

// Matches two names exactly, case included; other text answers false and leaves the default as it
// was.
bool VTScale::setDefaultUnitsFromPreference(const QString &value)
{
    if (value == QLatin1String("Inches"))
        setDefaultUnits(DistanceUnit::Inches);
    else if (value == QLatin1String("Centimeters"))
        setDefaultUnits(DistanceUnit::Centimeters);
    else
        return false;
    return true;
}

void VTScale::setScaleEnabled(bool enabled)
{
    applyValues(m_values, enabled);
}

QString VTScale::scaleString() const
{
    if (m_values.disabled)
        return QCoreApplication::translate("TavloScale", NoScaleText);
    // Paper comes first, so in 1:100 the 100 is the display number. parseScaleString reads the
    // same order.
    if (m_values.ratio)
        return plainNumber(m_values.paperNumber) + u':' + plainNumber(m_values.displayNumber);
    auto side = [](double number, DistanceUnit unit) {
        const QString abbreviation = DistanceUnits::abbreviation(unit);
        // A mark follows its number directly, as in 1" = 12', while an abbreviation gets a space,
        // as in 1 in = 12 ft.
        const bool mark = abbreviation == QLatin1String("\"") || abbreviation == QLatin1String("'");
        return plainNumber(number) + (mark ? QString() : QStringLiteral(" ")) + abbreviation;
    };
    return side(m_values.paperNumber, m_values.paperUnits) + QStringLiteral(" = ")
           + side(m_values.displayNumber, m_values.displayUnits);
}

// Empty for No Scale. m_scaleEnabled is a separate setting and is not looked at here.
QString VTScale::enabledScaleString() const
{
    return m_values.disabled ? QString() : scaleString();
}

// Turns text into values without touching a scale, trying No Scale, then a ratio, then two
// lengths. displayUnits, and the paper unit derived from it, serve wherever the text itself names
// no unit.
std::optional<VTScale::Values> VTScale::parseScaleString(const QString &text, DistanceUnit displayUnits,
                                                         bool localized, Error *error)
{
    if (text.size() > MaximumScaleStringLength) {
        setError(error, scaleError(TavloScaleErrors::InputTooLong,
                                   QCoreApplication::translate("TavloScale", "The scale text is too long.")));
        return std::nullopt;
    }
    const QString trimmed = text.trimmed();
    const DistanceUnit paperUnits = DistanceUnits::paperUnitForDisplayUnit(displayUnits);
    // The English text is accepted in any language, the translated one only when localized is set.
    // The result keeps the caller's display unit, so lengths go on being shown in it without a
    // scale.
    if (trimmed.compare(QLatin1String(NoScaleText), Qt::CaseInsensitive) == 0
        || (localized
            && trimmed.compare(QCoreApplication::translate("TavloScale", NoScaleText), Qt::CaseInsensitive) == 0))
        return Values{1, displayUnits, 1, paperUnits, true, true};

    auto invalid = [&](const QString &reason) -> std::optional<Values> {
        setError(error, scaleError(TavloScaleErrors::InvalidScale, reason));
        return std::nullopt;
    };
    // Runs on finished values, because the fraction of a length scale depends on the units settled
    // further down.
    auto checkRange = [&](Values values) -> std::optional<Values> {
        if (!isReasonableFraction(fractionOf(values)))
            return invalid(QCoreApplication::translate("TavloScale", "The scale is too large or too small."));
        return values;
    };

    const QStringList ratio = trimmed.split(u':');
    if (ratio.size() == 2) {
        double paper = 0, display = 0;
        // The sides go through the arithmetic parser, so 1:4*12 reads as 1:48. Units are refused
        // there, and the parser's own error is replaced by one that shows what a ratio looks like.
        if (!VTExpressionParse(&paper, ratio[0]) || !VTExpressionParse(&display, ratio[1]))
            return invalid(QCoreApplication::translate("TavloScale", "A ratio needs two numbers, as in 1:100."));
        if (!isPositiveFinite(paper) || !isPositiveFinite(display))
            return invalid(QCoreApplication::translate("TavloScale", "Both numbers of a ratio must be above zero."));
        return checkRange(Values{display, displayUnits, paper, paperUnits, true, false});
    }
    const QStringList sides = trimmed.split(u'=');
    if (ratio.size() > 2 || sides.size() != 2)
        return invalid(QCoreApplication::translate("TavloScale",
                                                   "Write a scale as a ratio (1:100) or as lengths (1 in = 12 ft)."));
    double paper = 0, display = 0;
    // Preset because VTDistanceParse takes the incoming unit as the default for a bare number.
    DistanceUnit paperUnit = paperUnits, displayUnit = displayUnits;
    Error sideError;
    if (!VTDistanceParse(&paper, &paperUnit, sides[0], &sideError)
        || !VTDistanceParse(&display, &displayUnit, sides[1], &sideError))
        return invalid(sideError.localizedFailureReason());
    // A side without a unit takes the other side's, so 1 in = 12 means 12 inches; with no unit on
    // either side both use the display unit. The number is not converted, since it was typed
    // without a unit.
    const bool paperNamed = namesUnit(sides[0]), displayNamed = namesUnit(sides[1]);
    if (paperNamed && !displayNamed)
        displayUnit = paperUnit;
    else if (!paperNamed && displayNamed)
        paperUnit = displayUnit;
    else if (!paperNamed && !displayNamed)
        paperUnit = displayUnit;
    // Zero and negative lengths parse without error, so they have to be refused here, before
    // fractionOf divides by the paper number.
    if (!isPositiveFinite(paper) || !isPositiveFinite(display))
        return invalid(QCoreApplication::translate("TavloScale", "Both lengths of a scale must be above zero."));
    return checkRange(Values{display, displayUnit, paper, paperUnit, false, false});
}

// Bare numbers are read in the scale's current display unit. On failure the scale stays as it was
// and no observer is called.
bool VTScale::setScaleString(const QString &text, bool localized, Error *error)
{
    const std::optional<Values> values = parseScaleString(text, m_values.displayUnits, localized, error);
    if (!values)
        return false;
    applyValues(*values, m_scaleEnabled);
    return true;
}

// Runs the full parser and drops its result, with the default unit standing in for that of a
// particular scale.
bool VTScale::validateScaleString(const QString &text, Error *error)
{
    return parseScaleString(text, defaultUnits(), true, error).has_value();
}

// The number of real points one canvas point stands for. 1 in = 12 ft gives 12 * 864 / (1 * 72) =
// 144, and 1:100 gives 100 whatever the units. No Scale gives 1 and ignores the stored numbers.
double VTScale::fractionOf(const Values &values)
{
    if (values.disabled)
        return 1.0;
    if (values.ratio)
        return values.displayNumber / values.paperNumber;
    return values.displayNumber * DistanceUnits::pointsPerUnit(values.displayUnits)
           / (values.paperNumber * DistanceUnits::pointsPerUnit(values.paperUnits));
}

double VTScale::representativeFraction() const
{
    return fractionOf(m_values);
}

// Makes a scale of two lengths, so it also clears the ratio and No Scale flags. Numbers that are
// not positive and finite are refused and change nothing.
bool VTScale::setDisplay(double displayNumber, DistanceUnit displayUnits, double paperNumber, DistanceUnit paperUnits)
{
    if (!isPositiveFinite(displayNumber) || !isPositiveFinite(paperNumber))
        return false;
    applyValues(Values{displayNumber, displayUnits, paperNumber, paperUnits, false, false}, m_scaleEnabled);
    return true;
}

void VTScale::setRepresentativeFractionUnits(DistanceUnit unit)
{
    Values values = m_values;
    const double fraction = representativeFraction();
    values.displayUnits = unit;
    values.paperUnits = DistanceUnits::paperUnitForDisplayUnit(unit);
    // A length scale has to be restated to keep its fraction: the paper number becomes 1 and the
    // display number is solved for. Switching 1 in = 12 ft, fraction 144, to metres gives 144 *
    // 28.35 / 2834.6 = 1.44, so 1 cm = 1.44 m. The fractions of a ratio and of No Scale do not
    // depend on units, so their numbers stay.
    if (!values.ratio && !values.disabled) {
        values.paperNumber = 1;
        values.displayNumber = fraction * DistanceUnits::pointsPerUnit(values.paperUnits)
                               / DistanceUnits::pointsPerUnit(unit);
    }
    applyValues(values, m_scaleEnabled);
}

// The canvas points that one display unit takes up: at 1 in = 12 ft a foot is 864 / 144 = 6
// points.
double VTScale::rulerPointsPerUnit() const
{
    return DistanceUnits::pointsPerUnit(m_values.displayUnits) / representativeFraction();
}

QString VTScale::formatLength(double points, DistanceUnit unit, double pointsPerCanvasPoint, double smallestPossible,
                              bool forEditing) const
{
    if (!std::isfinite(points))
        return QString();
    const double perUnit = DistanceUnits::pointsPerUnit(unit);
    const double value = points * pointsPerCanvasPoint / perUnit;
    double smallest = defaultSmallestUnits(unit);
    // smallestPossible comes in canvas points and is converted like the length itself. Zero, a
    // negative or a non-finite value selects the unit's default step.
    if (std::isfinite(smallestPossible) && smallestPossible > 0)
        smallest = smallestPossible * pointsPerCanvasPoint / perUnit;
    const QString abbreviation = DistanceUnits::abbreviation(unit);

    switch (unit) {
    case DistanceUnit::Inches:
        return formatFraction(value, inchDenominatorFor(smallest), forEditing) + u' ' + abbreviation;
    case DistanceUnit::InchesShort:
        return formatDecimal(value, decimalsFor(smallest), forEditing) + abbreviation;
    case DistanceUnit::FeetAndInches: {
        // The step is in feet, but the decimals are for the inches, hence the factor 12.
        const int decimals = decimalsFor(smallest * 12);
        const double factor = std::pow(10.0, decimals);
        // Rounds the total before splitting it, so that a carry reaches the feet: 1.9999 ft is
        // 23.9988 in, which rounds to 24 at two decimals and shows as 2' instead of 1' 12".
        const double totalInches = std::round(std::fabs(value) * 12 * factor) / factor;
        const double feet = std::floor(totalInches / 12 + 1e-9);
        const double inches = std::max(0.0, totalInches - feet * 12);
        // A small negative length that rounds to zero gets no sign.
        const QString sign = value < 0 && totalInches > 0 ? QStringLiteral("-") : QString();
        if (feet == 0)
            return sign + formatDecimal(inches, decimals, forEditing) + u'"';
        QString text = sign + formatDecimal(feet, 0, forEditing) + u'\'';
        // Inches that would show as zero are left out after feet, giving 2'. Without feet the
        // branch above still writes 0".
        if (std::round(inches * factor) != 0)
            text += u' ' + formatDecimal(inches, decimals, forEditing) + u'"';
        return text;
    }
    default:
        return formatDecimal(value, decimalsFor(smallest), forEditing) + u' ' + abbreviation;
    }
}

QString VTScale::unitStringForValue(double points, bool forEditing) const
{
    // Passing 0 asks formatLength for the unit's default step.
    return unitStringForValue(points, 0, forEditing);
}

QString VTScale::unitStringForValue(double points, double smallestPossible, bool forEditing) const
{
    // The fraction turns canvas points into display points: 72 points at 1 in = 12 ft show as 12
    // ft.
    return formatLength(points, m_values.displayUnits, representativeFraction(), smallestPossible, forEditing);
}

QString VTScale::paperUnitStringForValue(double points, bool forEditing) const
{
    return paperUnitStringForValue(points, 0, forEditing);
}

QString VTScale::paperUnitStringForValue(double points, double smallestPossible, bool forEditing) const
{
    // Paper lengths are the canvas lengths themselves, so the factor is 1 and the scale plays no
    // part.
    return formatLength(points, m_values.paperUnits, 1.0, smallestPossible, forEditing);
}

// The inverse of unitStringForValue(): typing 12 ft at 1 in = 12 ft gives 12 * 864 / 144 = 72
// points. A bare number is taken in the display unit, another unit is converted, and the output is
// left alone on failure.
bool VTScale::pointsForUnitString(const QString &text, double *points, Error *error) const
{
    double value = 0;
    DistanceUnit unit = m_values.displayUnits;
    if (!VTDistanceParse(&value, &unit, text, error))
        return false;
    if (points)
        *points = value * DistanceUnits::pointsPerUnit(unit) / representativeFraction();
    return true;
}

double VTScale::stepperIncrementIncrementingByTinyUnits(bool tinyUnits) const
{
    const auto [tiny, normal] = incrementsFor(m_values.displayUnits);
    // The step is in points of display length and the fraction is not applied. A tiny step for
    // feet is 864 / 12 = 72.
    return (tinyUnits ? tiny : normal) * DistanceUnits::pointsPerUnit(m_values.displayUnits);
}

double VTScale::paperStepperIncrementIncrementingByTinyUnits(bool tinyUnits) const
{
    const auto [tiny, normal] = incrementsFor(m_values.paperUnits);
    return (tinyUnits ? tiny : normal) * DistanceUnits::pointsPerUnit(m_values.paperUnits);
}

// Finds a round display distance that covers at least one device pixel, apart from a tiny rounding
// tolerance, and returns it in canvas points, the same measure that smallestPossible is given in.
double VTScale::smallestInterestingDistance(double pixelsPerPoint) const
{
    // Zoom factors outside this range do not occur; clamping keeps the search below bounded.
    if (!std::isfinite(pixelsPerPoint) || pixelsPerPoint <= 0)
        pixelsPerPoint = 1;
    pixelsPerPoint = std::clamp(pixelsPerPoint, 1e-4, 1e4);
    const double fraction = representativeFraction();
    const DistanceUnit unit = m_values.displayUnits;
    // One device pixel, as a display length in points.
    const double pixel = fraction / pixelsPerPoint;
    double step = 0;
    if (DistanceUnits::isInchKind(unit) || DistanceUnits::isFootKind(unit) || unit == DistanceUnit::Yards
        || unit == DistanceUnit::Miles) {
        // Doubles from 1/256 inch, or 0.28125 points, so each step is an inch fraction or a whole
        // number of inches. With a fraction of 1 and 2 pixels per point, a pixel is 0.5 points and
        // one doubling to 0.5625 is enough.
        step = 72.0 / FinestInchDenominator;
        while (step < pixel)
            step *= 2;
    } else {
        const double perUnit = DistanceUnits::pointsPerUnit(unit);
        const double inUnits = pixel / perUnit;
        // The power of ten at or below the pixel size. For centimetres and a pixel of 0.5 points,
        // inUnits is about 0.0176 and the magnitude 0.01, so the multiple 2 is chosen and the step
        // is 0.02 cm.
        const double magnitude = std::pow(10.0, std::floor(std::log10(inUnits)));
        double nice = magnitude;
        // The 10 covers sizes between 5 and 10 times the magnitude. The tolerance keeps a pixel
        // that equals a step, apart from rounding, from moving on to the next one.
        for (double multiple : {1.0, 2.0, 5.0, 10.0}) {
            nice = multiple * magnitude;
            if (nice >= inUnits * (1 - 1e-9))
                break;
        }
        step = nice * perUnit;
    }
    // The step was chosen in display length so that it is round in the shown unit; dividing by the
    // fraction takes it back to the canvas.
    return step / fraction;
}

double VTScale::screenDPI(const QScreen *screen)
{
    // The primary screen is asked for only when a QGuiApplication exists. With a plain
    // QCoreApplication, or none, and no screen given, the answer is 0.
    if (!screen && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->physicalDotsPerInch() : 0.0;
}

// Units are written as raw values. fromVariantMap reads the same keys, so the two have to change
// together.
QVariantMap VTScale::toVariantMap() const
{
    return {
        {QStringLiteral("DisplayUnits"), DistanceUnits::rawValue(m_values.displayUnits)},
        {QStringLiteral("PaperUnits"), DistanceUnits::rawValue(m_values.paperUnits)},
        {QStringLiteral("DisplayNumber"), m_values.displayNumber},
        {QStringLiteral("PaperNumber"), m_values.paperNumber},
        {QStringLiteral("Ratio"), m_values.ratio},
        {QStringLiteral("NoScale"), m_values.disabled},
        {QStringLiteral("ScaleEnabled"), m_scaleEnabled},
    };
}

// Checks the entries before a scale is built, so the caller gets either a complete scale or null
// with an error naming a key.
std::shared_ptr<VTScale> VTScale::fromVariantMap(const QVariantMap &map, Error *error)
{
    auto fail = [&](const QString &key) -> std::shared_ptr<VTScale> {
        setError(error, Error(QString::fromLatin1(TavloScaleErrors::Domain), TavloScaleErrors::InvalidPropertyList,
                              QCoreApplication::translate("TavloScale", "The stored scale cannot be read."),
                              QCoreApplication::translate("TavloScale", "The value of \"%1\" is missing or wrong.")
                                  .arg(key)));
        return nullptr;
    };
    auto unit = [&](const QString &key) -> std::optional<DistanceUnit> {
        const QVariant value = map.value(key);
        bool ok = false;
        const qint64 raw = value.toLongLong(&ok);
        // QVariant converts numeric text and booleans to numbers, so those types are refused
        // explicitly. A missing key gives an invalid QVariant and fails through ok.
        if (!ok || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
            return std::nullopt;
        return DistanceUnits::fromRawValue(raw);
    };
    auto number = [&](const QString &key) -> std::optional<double> {
        const QVariant value = map.value(key);
        bool ok = false;
        const double result = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool
            || !isPositiveFinite(result))
            return std::nullopt;
        return result;
    };
    auto flag = [&](const QString &key, bool fallback) -> std::optional<bool> {
        // A missing flag takes the fallback, but one stored with another type is an error.
        if (!map.contains(key))
            return fallback;
        const QVariant value = map.value(key);
        if (value.typeId() != QMetaType::Bool)
            return std::nullopt;
        return value.toBool();
    };

    const auto displayUnits = unit(QStringLiteral("DisplayUnits"));
    const auto paperUnits = unit(QStringLiteral("PaperUnits"));
    const auto displayNumber = number(QStringLiteral("DisplayNumber"));
    const auto paperNumber = number(QStringLiteral("PaperNumber"));
    const auto ratio = flag(QStringLiteral("Ratio"), false);
    const auto noScale = flag(QStringLiteral("NoScale"), false);
    const auto enabled = flag(QStringLiteral("ScaleEnabled"), false);
    const std::pair<bool, const char *> checks[] = {
        {displayUnits.has_value(), "DisplayUnits"}, {paperUnits.has_value(), "PaperUnits"},
        {displayNumber.has_value(), "DisplayNumber"}, {paperNumber.has_value(), "PaperNumber"},
        {ratio.has_value(), "Ratio"}, {noScale.has_value(), "NoScale"}, {enabled.has_value(), "ScaleEnabled"},
    };
    // Has to run before the optionals are dereferenced below. The order of the table decides which
    // key is reported when several are bad.
    for (const auto &[present, key] : checks) {
        if (!present)
            return fail(QString::fromLatin1(key));
    }
    const Values values{*displayNumber, *displayUnits, *paperNumber, *paperUnits, *ratio, *noScale};

    // The numbers can each be valid while their quotient is out of range; DisplayNumber is then
    // named for the pair. No Scale has a fraction of 1 and passes.
    if (!isReasonableFraction(fractionOf(values)))
        return fail(QStringLiteral("DisplayNumber"));
    auto scale = create();
    scale->m_values = values;
    scale->m_scaleEnabled = *enabled;
    return scale;
}

// Observers are left out of the comparison.
bool VTScale::isEqualToScale(const VTScale &other) const
{
    return m_values == other.m_values && m_scaleEnabled == other.m_scaleEnabled;
}

// The returned id is what removeChangeObserver() takes to end the observation.
int VTScale::addChangeObserver(ChangeObserver observer)
{
    return m_observers.add(std::move(observer));
}

void VTScale::removeChangeObserver(int id)
{
    m_observers.remove(id);
}

void VTScale::applyValues(const Values &values, bool scaleEnabled)
{
    // Setting equal values stays silent, which also keeps an observer that writes the same scale
    // back from starting an endless round of calls.
    if (values == m_values && scaleEnabled == m_scaleEnabled)
        return;
    // Both fields are stored before changed() runs, so observers see the complete new state.
    m_values = values;
    m_scaleEnabled = scaleEnabled;
    changed();
}

void VTScale::changed()
{
    // Observers run on the calling thread, worker threads included, and before the notification is
    // posted.
    m_observers.notify(*this);
    // Worker threads use private copies of canvases, which nobody on the main thread watches.
    const QCoreApplication *application = QCoreApplication::instance();
    // Without an application object there is no main thread to compare with, and the notification
    // is posted.
    if (application && QThread::currentThread() != application->thread())
        return;
    NotificationCenter::defaultCenter().post(QString::fromLatin1(UnitChangeNotification), this,
                                             {{QString::fromLatin1(UnitsKey), int(m_values.displayUnits)}});
}
