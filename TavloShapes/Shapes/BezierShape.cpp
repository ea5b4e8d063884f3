/*
 * Turns outlines in canvas coordinates into free-form shapes. The point-list and knob-moving
 * builders assemble a QPainterPath and hand it to bezierShapeWithPath(), which splits it in two: a
 * path scaled into a unit square centred on the origin, and the bounds the graphic has to take.
 * The two belong together, so a caller that keeps the shape but not the bounds loses size and
 * position.
 */
#include "BezierShape.h"

#include "VTSubpathPoints.h"

#include <TavloShapes/Graphics/Graphic.h>

BezierShape::BezierShape(QPainterPath unitPath)
    : Shape(bezierShapeName(), unitPath, unitPath)
{
}

std::shared_ptr<Shape> BezierShape::copy() const
{
    // Uses new because the copy constructor is protected, which std::make_shared could not reach.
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
        // Each step needs a whole triple. Seven points give two segments (1-3 and 4-6); with six,
        // the loop stops at i = 4 and points 4 and 5 become the closing curve's controls. A single
        // point left over is ignored.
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
    // The old transform turns about the old centre, the graphic will turn about the new one.
    // Moving the frame by the difference cancels that: under a quarter turn about the origin, a
    // local centre of (10, 0) lands on (0, 10), so the shift is (-10, 10).
    const QPointF centreOnCanvas = toCanvas.map(frame.center());
    const QPointF shift = centreOnCanvas - frame.center();

    QTransform toUnit;
    // A straight horizontal or vertical path has no extent one way; dividing by 1 keeps the scale
    // finite, and the reported bounds still say zero.
    const double w = frame.width() > 0 ? frame.width() : 1.0;
    const double h = frame.height() > 0 ? frame.height() : 1.0;
    // QTransform applies the last call first, so points are centred and then scaled: with x from
    // 100 to 300, 100 becomes -100 and then -0.5.
    toUnit.scale(1.0 / w, 1.0 / h);
    toUnit.translate(-frame.center().x(), -frame.center().y());
    auto shape = std::make_shared<BezierShape>(toUnit.map(local));
    frame.translate(shift);
    if (resultingBounds)
        *resultingBounds = frame;
    return shape;
}

QPainterPath BezierShape::outlinesAfterFirst(const QPainterPath &path)
{
    QPainterPath rest;
    int i = 0;
    // Leaves i on the second moveTo, or at the end when there is only one outline, in which case
    // the result is empty.
    for (bool seenFirst = false; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isMoveTo()) {
            if (seenFirst)
                break;
            seenFirst = true;
        }
    }
    for (; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            rest.moveTo(e);
        else if (e.isLineTo())
            rest.lineTo(e);
        else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            // A curve takes up three elements, the first control and two data elements, so the two
            // extra ones are skipped.
            rest.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    return rest;
}

std::shared_ptr<BezierShape> BezierShape::bezierShapeByMovingKnobs(const QPainterPath &canvasPath,
                                                                  const std::vector<int> &knobIndexes,
                                                                  const QPointF &delta, const Graphic *graphic,
                                                                  QRectF *resultingBounds)
{
    VTSubpathPoints outline = VTSubpathPoints::fromPath(canvasPath);
    for (const int index : knobIndexes) {
        // Indexes outside the first outline are passed over, so a stale selection does no harm.
        if (index < 0 || index >= outline.count())
            continue;
        VTSubpathPoints::Point point = outline.pointAtIndex(index);
        point.anchor += delta;
        point.controlIn += delta;
        point.controlOut += delta;
        outline.setPoint(point, index);
    }
    QPainterPath path = outline.path();
    // Taken from the untouched canvasPath, so the later outlines keep their canvas positions.
    path.addPath(outlinesAfterFirst(canvasPath));
    return bezierShapeWithPath(path, graphic, resultingBounds);
}
