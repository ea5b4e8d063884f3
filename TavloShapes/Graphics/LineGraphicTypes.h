#pragma once
// Enumerations of lines: how a line runs between its points, what it does where it crosses
// other lines, and how a label on a line is turned. Raw values are stored in files.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Styles/StyleEnums.h>

#include <QtCore/QString>

#include <vector>

// VTLineType and VTHopType are the line style's enumerations (Styles/StyleEnums.h).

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
