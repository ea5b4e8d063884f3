#pragma once
// Geometry shared by line ends and magnets: where a segment meets an outline, and lengths
// and positions along paths.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtGui/QPainterPath>

#include <optional>

namespace VTConnectionGeometry {

/// The crossing of segment `from`-`to` with `outline` nearest to `from`, or none.
TAVLOSHAPES_EXPORT std::optional<QPointF> intersectionWithOutline(const QPointF &from, const QPointF &to,
                                                                  const QPainterPath &outline);

/// The point of `path` at `fraction` (0..1) of its length, and the direction there (degrees,
/// clockwise from the positive x axis as y grows downwards).
struct PointOnPath
{
    QPointF point;
    double angle = 0.0;
};
TAVLOSHAPES_EXPORT PointOnPath pointAtFraction(const QPainterPath &path, double fraction);
/// The fraction (0..1) of the length of `path` nearest to `point`, and the distance to it.
struct NearestOnPath
{
    double fraction = 0.0;
    double distance = 0.0;
    QPointF point;
};
TAVLOSHAPES_EXPORT NearestOnPath nearestFraction(const QPainterPath &path, const QPointF &point);

} // namespace VTConnectionGeometry
