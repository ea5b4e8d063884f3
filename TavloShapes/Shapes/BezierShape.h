#pragma once
// A free-form shape: one path of its own rather than a registered name. Graphics with such
// a shape are written with the class name "Bezier" and carry the path inline.

#include "Shape.h"

#include <vector>

class Graphic;

class TAVLOSHAPES_EXPORT BezierShape : public Shape
{
public:
    /// The name the shape goes by (it is not registered).
    static QString bezierShapeName() { return QStringLiteral("Bezier"); }

    explicit BezierShape(QPainterPath unitPath);

    /// A shape through `points` (canvas coordinates) as a closed polygon. `graphic` (may be
    /// null) gives the rotation and flips the points are seen through; `resultingBounds`
    /// receives the bounds the graphic must take for the shape to pass through the points.
    static std::shared_ptr<BezierShape> bezierShapeWithPolygonPoints(const std::vector<QPointF> &points,
                                                                     const Graphic *graphic, QRectF *resultingBounds);
    /// The same for cubic curves: start point, then (control, control, end) for each segment;
    /// the path is closed, along a curve through the last two controls when two are left over.
    static std::shared_ptr<BezierShape> bezierShapeWithScaledPoints(const std::vector<QPointF> &points,
                                                                    const Graphic *graphic, QRectF *resultingBounds);
    /// The same for any path in canvas coordinates.
    static std::shared_ptr<BezierShape> bezierShapeWithPath(const QPainterPath &path, const Graphic *graphic,
                                                            QRectF *resultingBounds);

    /// The shape of `canvasPath` (a graphic's outline in canvas coordinates) with the anchors
    /// `knobIndexes` of its first outline moved by `delta`, their control points along; the
    /// other outlines stay. `graphic` and `resultingBounds` as for bezierShapeWithPath().
    static std::shared_ptr<BezierShape> bezierShapeByMovingKnobs(const QPainterPath &canvasPath,
                                                                 const std::vector<int> &knobIndexes,
                                                                 const QPointF &delta, const Graphic *graphic,
                                                                 QRectF *resultingBounds);

    /// The outlines of `path` after its first one (the holes and islands an edit of the first
    /// outline keeps).
    static QPainterPath outlinesAfterFirst(const QPainterPath &path);

    std::shared_ptr<Shape> copy() const override;

protected:
    BezierShape(const BezierShape &) = default;
};
