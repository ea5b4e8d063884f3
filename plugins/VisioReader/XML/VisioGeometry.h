#pragma once
// The "Geom" sections of a shape turned into a stroke path and a fill path in the shape's
// local coordinates (points, y upward). Every section keeps its own spline state, so a
// knot without a start never continues another shape's curve.

#include <QtGui/QPainterPath>

#include <libxml/tree.h>

struct VisioGeometry
{
    QPainterPath strokePath;
    QPainterPath fillPath;
    /// Whether any section was read at all (both paths stay absent otherwise).
    bool hasPaths = false;
    int geometryCount = 0;
    bool lineIsCurvy = false;
    bool cannotBeRepresentedAsLine = false;

    /// Reads the sections of `shapeElement`; `width` and `height` (points) scale the
    /// relative coordinates of polyline and NURBS formulas.
    static VisioGeometry read(const xmlNode *shapeElement, double width, double height);
};

namespace VisioArcs {
/// Appends the circular arc from the path's current point `p0` through `through` to `p1`
/// (a straight line when the three points are collinear).
void appendThreePointArc(QPainterPath &path, const QPointF &p0, const QPointF &through, const QPointF &p1);
} // namespace VisioArcs
