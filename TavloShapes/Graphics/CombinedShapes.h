#pragma once
// The outlines a shape was combined from: a shape whose outline has two or more closed parts
// (the result of uniting, subtracting or intersecting shapes) can be split back into them.

#include <TavloShapes/TavloShapesExport.h>

#include <QtGui/QPainterPath>

#include <vector>

class ShapedGraphic;

namespace CombinedShapes {

/// The closed parts of `path`, one path each, in order; parts without area are left out.
TAVLOSHAPES_EXPORT std::vector<QPainterPath> parts(const QPainterPath &path);
/// The parts of the shape's outline (canvas coordinates) when there are two or more; none for
/// a plain shape.
TAVLOSHAPES_EXPORT std::vector<QPainterPath> combinedShapes(const ShapedGraphic &shape);

} // namespace CombinedShapes
