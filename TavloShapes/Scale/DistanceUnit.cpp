/*
 * Describes the distance units through one fixed table that gives each unit's size in points, its
 * names, the unit used for it on paper and the next larger one. Most questions go through a lookup
 * that uses the enum's raw value as the row number, so table order and enum values must stay in
 * step. Raw numbers and names from outside are turned into units by functions that answer nothing
 * when there is no match.
 */
#include "DistanceUnit.h"

#include <QtCore/QCoreApplication>

#include <array>

namespace {

// `name` is the untranslated text, used both for matching and as the key for translation.
struct UnitInfo
{
    DistanceUnit unit;
    double pointsPerUnit;
    const char *name;
    const char *abbreviation;
    DistanceUnit paperUnit;
    int largerUnit; // raw value, 0 for none
};

constexpr double PointsPerInch = 72.0;
constexpr double PointsPerCentimeter = PointsPerInch / 2.54;

// One row per unit, in raw-value order.
const std::array<UnitInfo, 15> &unitTable()
{
    // The lookup does not compare a row's `unit` with the one asked for, so a row out of place
    // would silently answer for another unit. The last column holds raw values too: Millimeters
    // leads to 13 (Centimeters), then 14 (Meters), then 15 (Kilometers), then 0.
    static const std::array<UnitInfo, 15> table{{
        {DistanceUnit::Inches, PointsPerInch, QT_TRANSLATE_NOOP("TavloScale", "Inches"), "in", DistanceUnit::Inches, 4},
        {DistanceUnit::DecimalInches, PointsPerInch, QT_TRANSLATE_NOOP("TavloScale", "Decimal Inches"), "in",
         DistanceUnit::DecimalInches, 4},
        {DistanceUnit::InchesShort, PointsPerInch, QT_TRANSLATE_NOOP("TavloScale", "Inches (\")"), "\"",
         DistanceUnit::InchesShort, 5},
        {DistanceUnit::Feet, PointsPerInch * 12, QT_TRANSLATE_NOOP("TavloScale", "Feet"), "ft", DistanceUnit::Inches, 6},
        {DistanceUnit::FeetAndInches, PointsPerInch * 12, QT_TRANSLATE_NOOP("TavloScale", "Feet & Inches"), "'",
         DistanceUnit::InchesShort, 6},
        {DistanceUnit::Yards, PointsPerInch * 36, QT_TRANSLATE_NOOP("TavloScale", "Yards"), "yd", DistanceUnit::Feet, 7},
        {DistanceUnit::Miles, PointsPerInch * 63360, QT_TRANSLATE_NOOP("TavloScale", "Miles"), "mi", DistanceUnit::Yards, 0},
        {DistanceUnit::Pixels, 1.0, QT_TRANSLATE_NOOP("TavloScale", "Pixels"), "px", DistanceUnit::Pixels, 0},
        {DistanceUnit::Points, 1.0, QT_TRANSLATE_NOOP("TavloScale", "Points"), "pt", DistanceUnit::Points, 10},
        {DistanceUnit::Picas, 12.0, QT_TRANSLATE_NOOP("TavloScale", "Picas"), "pc", DistanceUnit::Picas, 1},
        {DistanceUnit::Decimeters, PointsPerCentimeter * 10, QT_TRANSLATE_NOOP("TavloScale", "Decimeters"), "dm",
         DistanceUnit::Centimeters, 14},
        {DistanceUnit::Millimeters, PointsPerCentimeter / 10, QT_TRANSLATE_NOOP("TavloScale", "Millimeters"), "mm",
         DistanceUnit::Millimeters, 13},
        {DistanceUnit::Centimeters, PointsPerCentimeter, QT_TRANSLATE_NOOP("TavloScale", "Centimeters"), "cm",
         DistanceUnit::Centimeters, 14},
        {DistanceUnit::Meters, PointsPerCentimeter * 100, QT_TRANSLATE_NOOP("TavloScale", "Meters"), "m",
         DistanceUnit::Centimeters, 15},
        {DistanceUnit::Kilometers, PointsPerCentimeter * 100000, QT_TRANSLATE_NOOP("TavloScale", "Kilometers"), "km",
         DistanceUnit::Meters, 0},
    }};
    return table;
}

const UnitInfo &info(DistanceUnit unit)
{
    const int raw = static_cast<int>(unit);
    const auto &table = unitTable();
    // Raw values start at 1 and rows at 0, so Feet (4) reads row 3. A value outside the table
    // falls back to the Points row instead of reading past the end.
    if (raw >= 1 && raw <= int(table.size()))
        return table[size_t(raw - 1)];
    return table[size_t(int(DistanceUnit::Points) - 1)];
}

} // namespace

namespace DistanceUnits {

std::optional<DistanceUnit> fromRawValue(qint64 raw)
{
    // The range is checked at 64 bits before narrowing, so a huge number cannot wrap round into a
    // valid unit.
    if (raw < 1 || raw > qint64(unitTable().size()))
        return std::nullopt;
    return static_cast<DistanceUnit>(int(raw));
}

double pointsPerUnit(DistanceUnit unit)
{
    return info(unit).pointsPerUnit;
}

QString name(DistanceUnit unit)
{
    return QString::fromUtf8(info(unit).name);
}

// Matches the whole untranslated name, ignoring case: "feet" finds Feet, while "ft" or a
// translated name finds nothing. Spaces around the text are not trimmed.
std::optional<DistanceUnit> fromName(const QString &text)
{
    for (const UnitInfo &row : unitTable()) {
        if (text.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.unit;
    }
    return std::nullopt;
}

QString menuName(DistanceUnit unit)
{
    // The context string must equal the one in the table's QT_TRANSLATE_NOOP entries, or the
    // translation is not found.
    QString title = QCoreApplication::translate("TavloScale", info(unit).name);
    // The star marks units measured in another unit on paper: Feet, with Inches as its paper unit,
    // becomes "Feet *" when untranslated.
    if (paperUnitForDisplayUnit(unit) != unit)
        title += QStringLiteral(" *");
    return title;
}

// Not unique, so it cannot be turned back into a unit: Inches and Decimal Inches both give "in".
QString abbreviation(DistanceUnit unit)
{
    return QString::fromUtf8(info(unit).abbreviation);
}

const std::vector<DistanceUnit> &screenAndPrintCases()
{
    static const std::vector<DistanceUnit> cases{DistanceUnit::Pixels, DistanceUnit::Points, DistanceUnit::Picas};
    return cases;
}

const std::vector<DistanceUnit> &metricCases()
{
    // Decimeters is in the table but in none of the three lists, so code offering only these lists
    // leaves it out, though names and raw values still resolve to it.
    static const std::vector<DistanceUnit> cases{DistanceUnit::Millimeters, DistanceUnit::Centimeters,
                                                 DistanceUnit::Meters, DistanceUnit::Kilometers};
    return cases;
}

const std::vector<DistanceUnit> &imperialCases()
{
    static const std::vector<DistanceUnit> cases{DistanceUnit::Inches, DistanceUnit::DecimalInches,
                                                 DistanceUnit::InchesShort, DistanceUnit::Feet,
                                                 DistanceUnit::FeetAndInches, DistanceUnit::Yards,
                                                 DistanceUnit::Miles};
    return cases;
}

// Takes one step only, and the answer may have a different paper unit of its own: Yards gives
// Feet, and Feet gives Inches.
DistanceUnit paperUnitForDisplayUnit(DistanceUnit unit)
{
    return info(unit).paperUnit;
}

std::optional<DistanceUnit> largerUnit(DistanceUnit unit)
{
    // A stored 0 lies outside the valid raw values, so Miles, Pixels and Kilometers answer nothing
    // here. Following the steps from any unit therefore ends.
    return fromRawValue(info(unit).largerUnit);
}

// Compares the unit itself rather than its table row, so a value outside the enum is simply false.
bool isInchKind(DistanceUnit unit)
{
    return unit == DistanceUnit::Inches || unit == DistanceUnit::DecimalInches || unit == DistanceUnit::InchesShort;
}

bool isFootKind(DistanceUnit unit)
{
    return unit == DistanceUnit::Feet || unit == DistanceUnit::FeetAndInches;
}

} // namespace DistanceUnits
