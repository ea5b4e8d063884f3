#include "BezierShape.h"

#include <TavloShapes/Graphics/Graphic.h>

BezierShape::BezierShape(QPainterPath unitPath)
    : Shape(bezierShapeName(), unitPath, unitPath)
{
}

std::shared_ptr<Shape> BezierShape::copy() const
{
    return std::shared_ptr<Shape>(new BezierShape(*this));
}

std::shared_ptr<BezierShape> BezierShape::bezierShapeWithPolygonPoints(const std::vector<QPointF> &points,
                                                                       const Graphic *graphic, QRectF *resultingBounds)
{
    QPainterPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveTo(points[i]);
        else
            path.lineTo(points[i]);
    }
    if (!points.empty())
        path.closeSubpath();
    return bezierShapeWithPath(path, graphic, resultingBounds);
}

std::shared_ptr<BezierShape> BezierShape::bezierShapeWithScaledPoints(const std::vector<QPointF> &points,
                                                                      const Graphic *graphic, QRectF *resultingBounds)
{
    QPainterPath path;
    if (!points.empty()) {
        path.moveTo(points[0]);
        size_t i = 1;
        for (; i + 2 < points.size(); i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
        // Two controls left over curve the closing segment back to the start.
        if (i + 2 == points.size())
            path.cubicTo(points[i], points[i + 1], points[0]);
        path.closeSubpath();
    }
    return bezierShapeWithPath(path, graphic, resultingBounds);
}

std::shared_ptr<BezierShape> BezierShape::bezierShapeWithPath(const QPainterPath &path, const Graphic *graphic,
                                                              QRectF *resultingBounds)
{
    // Work in the graphic's own frame (its rotation and flips undone), then place the new
    // bounds so that turning about their centre puts the shape back on the points.
    const QTransform toCanvas = graphic ? graphic->transform() : QTransform();
    const QPainterPath local = toCanvas.inverted().map(path);
    QRectF frame = local.boundingRect();
    const QPointF centreOnCanvas = toCanvas.map(frame.center());
    const QPointF shift = centreOnCanvas - frame.center();

    QTransform toUnit;
    const double w = frame.width() > 0 ? frame.width() : 1.0;
    const double h = frame.height() > 0 ? frame.height() : 1.0;
    toUnit.scale(1.0 / w, 1.0 / h);
    toUnit.translate(-frame.center().x(), -frame.center().y());
    auto shape = std::make_shared<BezierShape>(toUnit.map(local));
    frame.translate(shift);
    if (resultingBounds)
        *resultingBounds = frame;
    return shape;
}
