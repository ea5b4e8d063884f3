#pragma once
// The units lengths are shown and typed in. The raw values are stored in documents and used
// as menu tags, so they never change; 16 is unused and 17 is the tag of the units menu's
// footnote item, which no unit uses.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

#include <optional>
#include <vector>

enum class DistanceUnit : int {
    Inches = 1,          ///< fractions of an inch: "1 1/2 in"
    DecimalInches = 2,   ///< "1.5 in"
    InchesShort = 3,     ///< with the inch mark: 1.5"
    Feet = 4,            ///< "12.5 ft"
    FeetAndInches = 5,   ///< with the foot and inch marks: 12' 6"
    Yards = 6,
    Miles = 7,
    Pixels = 8,          ///< one document pixel is one point
    Points = 9,
    Picas = 10,
    Decimeters = 11,
    Millimeters = 12,
    Centimeters = 13,
    Meters = 14,
    Kilometers = 15,
};

/// Tag of the units menu's disabled footnote item; no unit has it.
inline constexpr int DistanceUnitFootnoteTag = 17;

namespace DistanceUnits {

/// The unit with the raw value, or nothing for a value no unit has (0, 16, 17, ...).
TAVLOSHAPES_EXPORT std::optional<DistanceUnit> fromRawValue(qint64 raw);
inline int rawValue(DistanceUnit unit) { return static_cast<int>(unit); }

/// Points per unit: 72 for the inch kinds, 864 for the foot kinds, 72 / 2.54 for a centimetre,
/// 12 for a pica, 1 for a point and for a (document) pixel.
TAVLOSHAPES_EXPORT double pointsPerUnit(DistanceUnit unit);

/// Plural English name ("Inches", "Feet & Inches", "Centimeters"); the units preference
/// stores these names.
TAVLOSHAPES_EXPORT QString name(DistanceUnit unit);
/// The unit whose name() is `name` (case-insensitive), or nothing.
TAVLOSHAPES_EXPORT std::optional<DistanceUnit> fromName(const QString &name);

/// The title of the unit in the units menu: its localized name, followed by " *" for units
/// whose canvas size and scale presets are measured in a smaller paper unit (see the menu's
/// footnote "* Used for canvas size and unit scales").
TAVLOSHAPES_EXPORT QString menuName(DistanceUnit unit);

/// The abbreviation written after numbers: "in", "ft", "pt", "cm"...; for the kinds shown
/// with marks, the inch mark (") or the foot mark (').
TAVLOSHAPES_EXPORT QString abbreviation(DistanceUnit unit);

/// The units menu's groups, in menu order.
TAVLOSHAPES_EXPORT const std::vector<DistanceUnit> &screenAndPrintCases();
TAVLOSHAPES_EXPORT const std::vector<DistanceUnit> &metricCases();
TAVLOSHAPES_EXPORT const std::vector<DistanceUnit> &imperialCases();

/// The unit that lengths on paper are measured in when `unit` is shown: inches for feet,
/// feet for yards, yards for miles, centimetres for metres, metres for kilometres; small
/// units are their own paper unit.
TAVLOSHAPES_EXPORT DistanceUnit paperUnitForDisplayUnit(DistanceUnit unit);

/// The next larger unit of the same system, or nothing for the largest ones and for pixels.
TAVLOSHAPES_EXPORT std::optional<DistanceUnit> largerUnit(DistanceUnit unit);

/// Whether the unit belongs to the inch family (1, 2, 3) or the foot family (4, 5).
TAVLOSHAPES_EXPORT bool isInchKind(DistanceUnit unit);
TAVLOSHAPES_EXPORT bool isFootKind(DistanceUnit unit);

} // namespace DistanceUnits
