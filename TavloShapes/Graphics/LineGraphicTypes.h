#pragma once
// Enumerations of lines: how a line runs between its points, what it does where it crosses
// other lines, and how a label on a line is turned. Raw values are stored in files.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

#include <vector>

/// How a line's path runs through its points.
enum class VTLineType { Straight = 0, Curved = 1, Orthogonal = 2, Bezier = 3 };

/// What a line draws where it crosses other lines. "Over" kinds bump over the lines below;
/// "under" kinds leave room where lines above cross. 0 and 100 draw nothing special.
enum class VTHopType {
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
    TwoHopUnder = 105,
    ThreeHopUnder = 106,
};

/// How a line label is turned.
enum class VTRotationType {
    Horizontal = 0,      ///< never turned
    UprightParallel = 1, ///< along the line, turned so the text never reads upside down
    Parallel = 2,        ///< along the line's direction
    Perpendicular = 3,   ///< across the line
    Custom = 4,          ///< the label graphic's own rotation
    FollowPath = 10,     ///< the text runs along the line's path (the line redraws with it)
};

namespace LineGraphicTypes {

TAVLOSHAPES_EXPORT const std::vector<VTLineType> &allLineTypes();
TAVLOSHAPES_EXPORT QString name(VTLineType type);
/// A line type from its raw value; unknown values answer `fallback`.
TAVLOSHAPES_EXPORT VTLineType lineTypeFromRaw(qint64 raw, VTLineType fallback = VTLineType::Straight);

TAVLOSHAPES_EXPORT const std::vector<VTHopType> &hopOvers();
TAVLOSHAPES_EXPORT const std::vector<VTHopType> &hopUnders();
TAVLOSHAPES_EXPORT QString label(VTHopType type);
TAVLOSHAPES_EXPORT QString overHopLabel();
TAVLOSHAPES_EXPORT QString underHopLabel();
TAVLOSHAPES_EXPORT bool isOverHop(VTHopType type);
TAVLOSHAPES_EXPORT bool isUnderHop(VTHopType type);
TAVLOSHAPES_EXPORT VTHopType hopTypeFromRaw(qint64 raw, VTHopType fallback = VTHopType::None);

TAVLOSHAPES_EXPORT const std::vector<VTRotationType> &allRotationTypes();
TAVLOSHAPES_EXPORT QString name(VTRotationType type);
TAVLOSHAPES_EXPORT VTRotationType rotationTypeFromRaw(qint64 raw, VTRotationType fallback = VTRotationType::Horizontal);

} // namespace LineGraphicTypes
