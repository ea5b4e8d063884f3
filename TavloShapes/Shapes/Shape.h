#pragma once
// The outline of a shaped graphic, as paths in the unit square centred on the origin
// (-0.5...0.5 on both axes, y down), and the process-wide registry of shapes by name.
//
// A shape has a fill path (the area that is painted and hit) and a stroke path (what the
// outline draws; for most shapes the same path, for a cylinder the rim's extra arc too).
// Shapes are values once registered: graphics keep their own copy and a change makes a new
// shape. The registry is filled on the main thread at start and only read afterwards.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPainterPath>

#include <memory>

class Shape;
using ShapePtr = std::shared_ptr<const Shape>;

class TAVLOSHAPES_EXPORT Shape
{
public:
    /// Inspector positions: up to 10 common shapes, (10, 10.4) adjustable ones, from 10.4
    /// uncommon ones, -1 custom shapes (not offered in the shape picker's fixed part).
    static constexpr double CustomInspectorPosition = -1.0;

    Shape(QString name, QPainterPath unitStrokePath, QPainterPath unitFillPath);
    virtual ~Shape();

    QString shapeName() const { return m_name; }
    QString shortHumanReadableDescription() const;
    const QPainterPath &unitStrokePath() const { return m_strokePath; }
    const QPainterPath &unitFillPath() const { return m_fillPath; }

    double inspectorPosition() const { return m_inspectorPosition; }
    void setInspectorPosition(double position) { m_inspectorPosition = position; }

    /// Whether documents carry the shape's paths (shapes that are not built in do).
    virtual bool canExport() const { return false; }
    bool shouldExport() const { return canExport() && m_shouldExport; }
    void setShouldExport(bool shouldExport) { m_shouldExport = shouldExport; }

    /// The paths mapped onto `rect` (unit square -> rect), before the graphic's rotation.
    QPainterPath fillPathInRect(const QRectF &rect) const;
    QPainterPath strokePathInRect(const QRectF &rect) const;
    /// The unit-to-rect transform fillPathInRect() uses.
    static QTransform unitTransformForRect(const QRectF &rect);

    virtual std::shared_ptr<Shape> copy() const;
    /// Same kind, name and geometry (and parameters, for adjustable shapes).
    virtual bool isEqual(const Shape &other) const;
    /// Same geometry whatever the name.
    bool isSimilarToShape(const Shape &other) const;
    friend bool operator==(const Shape &a, const Shape &b) { return a.isEqual(b); }

    /// The parameters of adjustable shapes (empty for fixed ones), as stored in files.
    virtual PlistDictionary shapeData() const { return {}; }
    /// A copy of the shape with the parameters of `data` (missing or wrong-typed values keep
    /// the current ones); fixed shapes answer a plain copy.
    virtual std::shared_ptr<Shape> shapeWithShapeData(const PlistDictionary &data) const;

    // Registry ----------------------------------------------------------------------------
    /// Built-in names in picker order, then names registered later in registration order.
    static QStringList allShapeNames();
    /// The registered shape of that name (aliases resolved), or null.
    static ShapePtr shapeWithShapeName(const QString &name);
    /// Adds a shape under its name. A name already taken keeps its first shape (answers false),
    /// so a library cannot replace a built-in shape or one loaded earlier.
    static bool registerShape(ShapePtr shape);
    static QString shortHumanReadableDescriptionForShapeName(const QString &name);
    /// "Rectangle", the shape of graphics that name none.
    static ShapePtr defaultShape();

protected:
    Shape(const Shape &) = default;
    void setPaths(QPainterPath stroke, QPainterPath fill);

private:
    QString m_name;
    QPainterPath m_strokePath;
    QPainterPath m_fillPath;
    double m_inspectorPosition = CustomInspectorPosition;
    bool m_shouldExport = true;
};
