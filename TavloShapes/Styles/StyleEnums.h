#pragma once
// The enumerations of the style elements. Raw values are stored in files and style property
// lists and bound by the inspectors, so they never change. Each enumeration has an ordered
// list of its cases (allCases<E>()) and a display name; enumFromRaw<E>() turns a stored
// number back into a case, answering nothing for numbers that are not one.

#include "StyleType.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

#include <algorithm>
#include <optional>
#include <vector>

enum class VTFillType : int {
    None = 0,
    Solid = 1,
    LinearGradient = 2, ///< two colours (color to lastSwatchColor); older documents
    RadialGradient = 3, ///< two colours from the centre outwards; older documents
    Stipple = 4,        ///< dots of firstSwatchColor
    Squiggle = 5,       ///< wavy strokes of firstSwatchColor
    Plastic = 6,        ///< color shaded towards plasticHighlightColor
    Marker = 7,         ///< hatched strokes of firstSwatchColor, as drawn with a marker pen
    Gradient = 8,       ///< gradientColorStops, linear or radial (linearGradientType)
    SolidLike = 9,      ///< a solid kind shown and drawn like Solid
};

enum class VTFillFilterType : int { None = 0, Blur = 1, Pixelate = 2, Magnify = 3 };

/// Blend modes with the platform's stored raw values.
enum class VTBlendMode : int {
    Normal = 0,
    Multiply = 1,
    Screen = 2,
    Overlay = 3,
    Darken = 4,
    Lighten = 5,
    ColorDodge = 6,
    ColorBurn = 7,
    SoftLight = 8,
    HardLight = 9,
    Difference = 10,
    Exclusion = 11,
    Hue = 12,
    Saturation = 13,
    Color = 14,
    Luminosity = 15,
    Clear = 16,
    Copy = 17,
    SourceIn = 18,
    SourceOut = 19,
    SourceAtop = 20,
    DestinationOver = 21,
    DestinationIn = 22,
    DestinationOut = 23,
    DestinationAtop = 24,
    XOR = 25,
    PlusDarker = 26,
    PlusLighter = 27,
};
using CGBlendMode = VTBlendMode;

enum class VTStrokeType : int {
    None = 0,
    Single = 1, ///< one line centred on the outline
    Double = 2, ///< two lines with gapColor between them
    Freehand = 3,
    Plastic = 4,
    Inside = 5,  ///< one line inside the outline
    Outside = 6, ///< one line outside the outline
};

/// Line patterns 0 (solid) to 24.
enum class VTStrokeDashType : int {
    Solid = 0,
    LongDash, Dot, LongDashDotDot, Dash, FineDot, DashDot, DashDotDot, DashDashDot, LongDashShortDash,
    LongDashShortShort, ShortDashDot, ShortDashDotDot, ShortDashDashDot, FineLongDashShortDash,
    FineLongDashShortShort, HalfDash, HalfDot, HalfDashDot, HalfDashDotDot, HalfDashDashDot,
    HalfLongDashShortDash, HalfLongDashShortShort, SparseDot, SparseDash,
};

enum class VTLineJoinStyle : int { Miter = 0, Round = 1, Bevel = 2 };
enum class VTLineCapStyle : int { Butt = 0, Round = 1, Square = 2 };

enum class VTShadowType : int {
    None = 0,
    BelowEverything = 1, ///< casts on everything below the graphic
    LowerLayers = 2,     ///< casts only on lower layers
    Inner = 3,           ///< drawn inside the graphic
};

/// Scripting codes are 'VTL1' plus the raw value.
enum class VTLineType : int { Straight = 0, Curved = 1, Orthogonal = 2, Bezier = 3 };

/// 0 and 100 draw no hops; 1...4 hop over crossed lines, 101...106 pass under them.
enum class VTHopType : int {
    None = 0,
    RoundOver = 1,
    SquareOver = 2,
    TwoHopOver = 3,
    ThreeHopOver = 4,
    NoneUnder = 100,
    GapsUnder = 101,
    BridgesUnder = 102,
    RoundUnder = 103,
    SquareUnder = 104,
    TwoUnder = 105,
    ThreeUnder = 106,
};

/// What text does that does not fit its graphic.
enum class VTTextFlow : int { ShowOverflow = 0, ClipOverflow = 1, ResizeToFit = 2, FollowPath = 3, FillShape = 4 };
/// Vertical placement of a graphic's text in its container (stored values).
enum class VTTextVerticalPlacement { Top = 0, Middle = 1, Bottom = 2 };

/// The cases of an enumeration in their display order (every case, including those whose
/// display name is empty and which a picker does not offer).
template<typename E>
const std::vector<E> &allCases();
template<> TAVLOSHAPES_EXPORT const std::vector<VTFillType> &allCases<VTFillType>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTFillFilterType> &allCases<VTFillFilterType>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTBlendMode> &allCases<VTBlendMode>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTStrokeType> &allCases<VTStrokeType>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTStrokeDashType> &allCases<VTStrokeDashType>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTLineJoinStyle> &allCases<VTLineJoinStyle>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTLineCapStyle> &allCases<VTLineCapStyle>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTShadowType> &allCases<VTShadowType>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTLineType> &allCases<VTLineType>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTHopType> &allCases<VTHopType>();
template<> TAVLOSHAPES_EXPORT const std::vector<VTTextFlow> &allCases<VTTextFlow>();

/// The case with raw value `raw`, or nothing.
template<typename E>
std::optional<E> enumFromRaw(qint64 raw)
{
    const auto &cases = allCases<E>();
    const auto it = std::find_if(cases.begin(), cases.end(), [raw](E value) { return qint64(value) == raw; });
    if (it == cases.end())
        return std::nullopt;
    return *it;
}

// Display names.
TAVLOSHAPES_EXPORT QString fillName(VTFillType type);
TAVLOSHAPES_EXPORT QString filterName(VTFillFilterType type);
/// Empty for the modes that are not offered (no painter equivalent).
TAVLOSHAPES_EXPORT QString blendName(VTBlendMode mode);
TAVLOSHAPES_EXPORT QString strokeName(VTStrokeType type);
TAVLOSHAPES_EXPORT QString name(VTLineType type);
TAVLOSHAPES_EXPORT QString label(VTShadowType type);
TAVLOSHAPES_EXPORT QString label(VTHopType type);
/// A shorter title for narrow menus, or nothing.
TAVLOSHAPES_EXPORT std::optional<QString> shortLabel(VTHopType type);
TAVLOSHAPES_EXPORT QString title(VTTextFlow flow);

/// The stroke positions offered by the position picker: inside, centred, outside.
TAVLOSHAPES_EXPORT const std::vector<VTStrokeType> &positionTypes();
/// Hops over crossed lines (1...4) and passes under them (101...106), in menu order.
TAVLOSHAPES_EXPORT const std::vector<VTHopType> &hopOvers();
TAVLOSHAPES_EXPORT const std::vector<VTHopType> &hopUnders();
TAVLOSHAPES_EXPORT QString overHopLabel();
TAVLOSHAPES_EXPORT QString underHopLabel();

/// The dash pattern of a line pattern, alternately dash and gap lengths in units of the line
/// width (as QPen takes them); empty for solid lines.
TAVLOSHAPES_EXPORT const std::vector<double> &dashPattern(VTStrokeDashType type);
