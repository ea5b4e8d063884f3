#pragma once
// A solid graphic whose area is a shape (from the shape registry, a library, or a free-form
// Bézier shape) stretched over its bounds.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Shapes/Shape.h>

class TAVLOSHAPES_EXPORT ShapedGraphic : public SolidGraphic
{
public:
    /// A "Rectangle" with empty bounds.
    ShapedGraphic();
    explicit ShapedGraphic(const QRectF &bounds, ShapePtr shape = nullptr);
    static std::shared_ptr<ShapedGraphic> make(const QRectF &bounds, const QString &shapeName = QStringLiteral("Rectangle"));

    /// "Bezier" for free-form shapes, "ShapedGraphic" otherwise.
    QString className() const override;
    GraphicPtr copy() const override;

    /// Never null.
    const ShapePtr &shape() const { return m_shape; }
    /// Takes a copy of `shape` (null: "Rectangle") and the bounds together, as one change. W
    void setShape(const ShapePtr &shape, const QRectF &bounds);
    void setShape(const ShapePtr &shape) { setShape(shape, this->bounds()); }
    bool canDrawStroke() const { return true; }
    bool isBezierShaped() const;

    QPainterPath solidPath() const override;
    QPainterPath unrotatedStrokePath() const override;
    /// The stroke path in canvas coordinates (rotation and flips applied).
    QPainterPath bezierPath() const;
    QPainterPath pathForStroke() const { return bezierPath(); }
    /// Replaces the shape by a free-form shape of the same outline. W
    void convertToBezierShape();
    /// A shape's outline becomes editable points (a free-form shape); free-form shapes stay. W
    void contextMakeEditable() { convertToBezierShape(); }
    /// A free-form outline becomes a shape of its own, drawn from its outline as a library
    /// shape is and no longer edited point by point; the document carries it. W
    void contextMakeCustom();
    /// Bends the skew (and the flips) into a free-form outline, keeping the rotation and every
    /// point where it shows. W
    void convertSkewToBezierShape();

protected:
    ShapedGraphic(const ShapedGraphic &other) = default;
    /// The shape's outline, for magnet sets that follow the outline's segments.
    QPolygonF unitMagnetOutline() const override;

private:
    void setShapeAndBounds(const ShapePtr &shape, const QRectF &bounds);

    ShapePtr m_shape;
};

using ShapedGraphicPtr = std::shared_ptr<ShapedGraphic>;
