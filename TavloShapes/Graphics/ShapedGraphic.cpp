/*
 * Keeps a shape and fits its paths to the graphic's bounds each time they are asked for. After
 * construction, changes of shape go through setShapeAndBounds(), which stores what keptShape()
 * picks and registers one undo step for shape and bounds together. The conversions to and from
 * free-form outlines build a new shape and hand it over the same way.
 */
#include "ShapedGraphic.h"

#include <cmath>

#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Shapes/ShapePathString.h>
#include <TavloShapes/UndoStrings.h>

#include <QtCore/QCryptographicHash>

#include <typeinfo>

namespace {

/// The shape a graphic keeps of `shape`: the registry's shapes never change and are shared,
/// others are copied, as whoever made them may still change them.
ShapePtr keptShape(const ShapePtr &shape)
{
    if (!shape)
        return Shape::defaultShape();
    // Compares pointers, not contents: an unregistered shape that merely bears a registered name
    // is still copied.
    if (Shape::shapeWithShapeName(shape->shapeName()) == shape)
        return shape;
    return shape->copy();
}

} // namespace

ShapedGraphic::ShapedGraphic()
    : m_shape(Shape::defaultShape())
{
}

ShapedGraphic::ShapedGraphic(const QRectF &bounds, ShapePtr shape)
    : m_shape(keptShape(shape))
{
    setBoundsRaw(bounds);
}

std::shared_ptr<ShapedGraphic> ShapedGraphic::make(const QRectF &bounds, const QString &shapeName)
{
    return std::make_shared<ShapedGraphic>(bounds, Shape::shapeWithShapeName(shapeName));
}

QString ShapedGraphic::className() const
{
    return isBezierShaped() ? QStringLiteral("Bezier") : QStringLiteral("ShapedGraphic");
}

// Uses new because the copy constructor is protected, where std::make_shared could not reach it.
GraphicPtr ShapedGraphic::copy() const
{
    return GraphicPtr(new ShapedGraphic(*this));
}

bool ShapedGraphic::isBezierShaped() const
{
    return dynamic_cast<const BezierShape *>(m_shape.get()) != nullptr;
}

void ShapedGraphic::setShapeAndBounds(const ShapePtr &shape, const QRectF &bounds)
{
    const ShapePtr newShape = keptShape(shape);
    // Shapes are compared by value, so setting an equal shape with equal bounds registers nothing,
    // and equal shapes with new bounds count as a resize.
    const bool sameShape = *newShape == *m_shape;
    if (sameShape && bounds == this->bounds())
        return;
    const ShapePtr oldShape = m_shape;
    const QRectF oldBounds = this->bounds();
    willChange();
    m_shape = newShape;
    setBoundsRaw(bounds);
    // Undoing calls this same method with the old pair, which registers the step back in turn.
    registerUndo([oldShape, oldBounds](Graphic &g) { static_cast<ShapedGraphic &>(g).setShapeAndBounds(oldShape, oldBounds); },
                 sameShape ? UndoStrings::tr("Resize") : UndoStrings::tr("Change Shape"));
    didChange(GraphicChangeKind::Geometry | GraphicChangeKind::Style);
}

void ShapedGraphic::setShape(const ShapePtr &shape, const QRectF &bounds)
{
    setShapeAndBounds(shape, bounds);
}

QPainterPath ShapedGraphic::solidPath() const
{
    return m_shape->fillPathInRect(bounds());
}

QPainterPath ShapedGraphic::unrotatedStrokePath() const
{
    return m_shape->strokePathInRect(bounds());
}

QPainterPath ShapedGraphic::bezierPath() const
{
    return transform().map(unrotatedStrokePath());
}

void ShapedGraphic::convertToBezierShape()
{
    if (isBezierShaped())
        return;
    setShape(std::make_shared<BezierShape>(m_shape->unitFillPath()));
}

void ShapedGraphic::contextMakeCustom()
{
    if (!isBezierShaped())
        return;
    // Named after its outline: the same outline is the same shape, in any document.
    const QPainterPath outline = m_shape->unitFillPath();
    // The first 12 of the digest's 40 hex digits make the name. It is looked up before anything is
    // registered, so a second graphic with this outline shares the first one's shape.
    const QByteArray digest = QCryptographicHash::hash(ShapePathString::write(outline).toUtf8(), QCryptographicHash::Sha1);
    const QString name = QStringLiteral("Custom Shape %1").arg(QString::fromLatin1(digest.toHex().left(12)));
    ShapePtr shape = Shape::shapeWithShapeName(name);
    if (!shape) {
        shape = std::make_shared<LoadableShape>(name, outline);
        Shape::registerShape(shape);
    }
    setShape(shape);
}

void ShapedGraphic::convertSkewToBezierShape()
{
    if (skewX() == 0.0 && !isFlippedHorizontally() && !isFlippedVertically())
        return;
    const QPointF centre = bounds().center();
    // QTransform applies the last call first: centre to origin, flips, skew, then back. At a skew
    // of 45 degrees a point 10 below the centre moves 10 to the right.
    QTransform skewAndFlips;
    skewAndFlips.translate(centre.x(), centre.y());
    skewAndFlips.shear(std::tan(qDegreesToRadians(skewX())), 0.0);
    skewAndFlips.scale(isFlippedHorizontally() ? -1 : 1, isFlippedVertically() ? -1 : 1);
    skewAndFlips.translate(-centre.x(), -centre.y());
    QRectF outlineBounds;
    auto outline = BezierShape::bezierShapeWithPath(skewAndFlips.map(unrotatedStrokePath()), nullptr, &outlineBounds);
    // Nothing has been changed yet, so a failed conversion leaves the graphic as it was.
    if (!outline)
        return;
    // The outline already contains the skew and the flips; left set, they would be applied twice.
    setSkewX(0.0);
    if (isFlippedHorizontally())
        flipHorizontally();
    if (isFlippedVertically())
        flipVertically();
    setShape(outline, outlineBounds);
    // The rotation now turns about the outline's own centre: move it back where it showed.
    const QPointF shift = outlineBounds.center() - centre;
    // With a rotation of 90 degrees and a shift of (10, 0), the turned shift is (0, 10) and the
    // graphic moves by (-10, 10). Without rotation the move is zero.
    moveBy(QTransform().rotate(rotation()).map(shift) - shift);
}

QPolygonF ShapedGraphic::unitMagnetOutline() const
{
    const QList<QPolygonF> outlines = m_shape->unitFillPath().toFillPolygons();
    if (outlines.isEmpty() || outlines.front().size() < 3)
        return VTMagneticGraphic::unitMagnetOutline();
    QPolygonF outline = outlines.front();
    // The closing point repeats the first and would add a side of no length; a closed outline of
    // five points becomes four corners.
    if (outline.size() > 3 && outline.isClosed())
        outline.removeLast();
    return outline;
}
