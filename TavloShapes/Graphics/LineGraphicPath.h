#pragma once
// Paths of lines from their points: straight, curved (a smooth curve through the points),
// Bézier (anchors and control points), orthogonal (an axis-aligned route between two ends
// that leaves and enters the end graphics perpendicular to their sides), and hops.

#include "LineGraphicTypes.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <vector>

namespace LineGraphicPath {

TAVLOSHAPES_EXPORT QPainterPath straightPath(const std::vector<QPointF> &points);
TAVLOSHAPES_EXPORT QPainterPath curvedPath(const std::vector<QPointF> &points);
TAVLOSHAPES_EXPORT QPainterPath bezierPath(const std::vector<QPointF> &points);

/// One end of an orthogonal route: where it is, the direction it leaves in (a unit vector
/// along an axis; null = free to choose) and the graphic it leaves (null rect = none).
struct RouteEnd
{
    QPointF point;
    QPointF direction;
    QRectF obstacle;
};
/// Distance a route runs straight out of an end graphic before it turns.
inline constexpr double routeMargin = 12.0;
/// The corner points of an axis-aligned route from `tail` to `head`, both ends included.
/// Deterministic; prefers routes that stay out of both end graphics, then fewer bends,
/// then shorter ones.
TAVLOSHAPES_EXPORT std::vector<QPointF> orthogonalRoute(const RouteEnd &tail, const RouteEnd &head);
/// The axis direction pointing out of `bounds` through its side nearest to `point`.
TAVLOSHAPES_EXPORT QPointF outwardDirection(const QRectF &bounds, const QPointF &point);

/// `path` flattened into one polyline.
TAVLOSHAPES_EXPORT QPolygonF flatten(const QPainterPath &path);
/// Distances along `line` where it crosses `other`.
TAVLOSHAPES_EXPORT std::vector<double> crossings(const QPolygonF &line, const QPolygonF &other);
/// `line` with a hop of `type` cut in at each distance of `hops` (sorted), each `radius` wide
/// on either side. Over hops bulge to the left of the line's direction, under hops to the right;
/// gaps and bridges leave the line open there.
TAVLOSHAPES_EXPORT QPainterPath hoppedPath(const QPolygonF &line, const std::vector<double> &hops, double radius,
                                           VTHopType type);

} // namespace LineGraphicPath
