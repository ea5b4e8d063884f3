#pragma once
// A compact text form of paths, as shape libraries and documents store them: commands as in
// SVG path data, absolute coordinates only, separated by spaces or commas:
//   "M x y" move, "L x y" line, "C x1 y1 x2 y2 x y" cubic curve, "Q x1 y1 x y" quadratic
//   curve, "Z" close. A number may follow a command's arguments to repeat it ("L 0 0 1 1").

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtGui/QPainterPath>

class Error;

namespace ShapePathString {

/// Longest text and most path elements accepted.
inline constexpr qsizetype MaximumLength = 1024 * 1024;
inline constexpr int MaximumElements = 100000;
/// Coordinates beyond this magnitude are refused.
inline constexpr double MaximumCoordinate = 1.0e6;

TAVLOSHAPES_EXPORT QString write(const QPainterPath &path);
/// The path, or false with `error` set (the path is left empty).
TAVLOSHAPES_EXPORT bool read(const QString &text, QPainterPath *path, Error *error);

} // namespace ShapePathString
