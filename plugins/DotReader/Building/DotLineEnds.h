#pragma once
// DOT arrow names as the model's line ends, and port compass points as magnet locations.

#include <TavloShapes/Shapes/LineEnd.h>

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <memory>

namespace DotLineEnds {

/// A fresh line end for a DOT arrow name, or null for "none" and unknown names (which clear
/// the end).
std::shared_ptr<LineEnd> lineEndForArrowStyle(const QString &arrow);

/// The magnet location of a compass point in the shape's unit square (centre (0, 0), y down);
/// (0, 0) for anything that is not one of the eight points.
QPointF magnetPointForCompassIndicator(const QString &indicator);

} // namespace DotLineEnds
