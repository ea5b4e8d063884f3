#pragma once
// Property-list form of lines and magnets.
//
// A line ("Class" "LineGraphic") keeps:
//   "Points"   array of point strings "{x, y}" from tail to head (readers also take [x, y]
//              arrays of numbers);
//   "Head", "Tail"  {"ID": target's unique ID, "Magnet": target info} for glued ends; resolved
//              once every graphic of the canvas exists; a missing target leaves the end free
//              with a warning;
//   (the line type, hops and line ends are the line style's, under "Style");
//   "Labels"   array of {"Label": the label graphic, "Position", "Offset", "RotationType"};
//   "LabelsClipDrawing"  boolean, written when true;
//   "AllowConnections"   true when ends of other lines may glue to the line's points.
// A magnetic graphic keeps "Magnets": array of point strings in unit coordinates, or
// {"Location": point string, "AtEdge": true} for magnets at the edge; and
// "AllowConnections" false when lines may not glue to it.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <functional>
#include <optional>

class Error;
class Graphic;
class LineGraphic;
class VTConnection;
class PropertyListExportContext;
class PropertyListImportContext;
class VTMagneticGraphic;

struct TAVLOSHAPES_EXPORT LineGraphicCoding
{
    static constexpr int maximumPoints = 100000;
    static constexpr int maximumLabels = 10000;

    static void encode(const LineGraphic &line, PlistDictionary &plist, PropertyListExportContext &context);
    /// Fails only for a line that cannot be read at all (too many points or labels).
    static bool decode(LineGraphic &line, const PlistDictionary &plist, PropertyListImportContext &context,
                       Error *error);

    /// "{x, y}" with the shortest digits that read back to the same numbers.
    static QString stringForPoint(const QPointF &point);
    /// A point from a "{x, y}" string or an [x, y] array; none for anything else or non-finite values.
    static std::optional<QPointF> pointFromPlist(const Plist &value);
};

/// The glued ends "Head" and "Tail" of lines and of shapes that behave as lines.
struct TAVLOSHAPES_EXPORT ConnectionEndCoding
{
    static void encode(const VTConnection &head, const VTConnection &tail, PlistDictionary &plist);
    /// Reads the ends once every graphic of the canvas exists and hands each target found to
    /// `connect` (which glues the end without undo); a missing target leaves the end free
    /// with a warning.
    static void decode(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context,
                       std::function<void(Graphic &graphic, bool head, const VTConnection &end)> connect);
};

struct TAVLOSHAPES_EXPORT MagnetCoding
{
    static constexpr int maximumMagnets = 10000;

    static void encode(const VTMagneticGraphic &graphic, PlistDictionary &plist);
    static void decode(VTMagneticGraphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context);
};
