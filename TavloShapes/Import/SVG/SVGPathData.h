#pragma once
// Parsing of the small languages inside SVG attributes: path data ("M 0 0 L 10 10 A ..."),
// point lists of polylines and polygons, transform lists and lengths. Elliptical arcs become
// cubic curves. Nothing here throws: bad data ends the parse where it went wrong, keeping
// what came before, as SVG renderers do.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <vector>

namespace SVGPathData {

/// The most commands one path may hold; the rest of a longer path is dropped.
constexpr int MaximumCommands = 200000;

/// The outline `d` describes, every command (absolute and relative) included.
TAVLOSHAPES_EXPORT QPainterPath parsePath(QStringView d);
/// The numbers of a "points" attribute, in pairs; a trailing odd number is dropped.
TAVLOSHAPES_EXPORT std::vector<QPointF> parsePoints(QStringView points);
/// The transform of a "transform" attribute (matrix, translate, scale, rotate, skewX, skewY),
/// applied right to left as SVG lists them. `ok` turns false on a malformed list, which
/// answers the identity.
TAVLOSHAPES_EXPORT QTransform parseTransform(QStringView list, bool *ok = nullptr);
/// A length in user units ("12", "12px", "1in", "2.5mm", "3pt", "1em"); `percentOf` is the
/// reference for "%". Answers `fallback` for an empty or malformed value.
TAVLOSHAPES_EXPORT double parseLength(QStringView value, double fallback, double percentOf = 0.0);
/// The numbers of a comma or space separated list (viewBox, stroke-dasharray).
TAVLOSHAPES_EXPORT std::vector<double> parseNumberList(QStringView list);

/// Appends to `path` the elliptical arc from its current point to `end`, as cubic curves.
TAVLOSHAPES_EXPORT void appendArc(QPainterPath &path, double rx, double ry, double xAxisRotation, bool largeArc,
                                  bool sweep, const QPointF &end);

} // namespace SVGPathData
