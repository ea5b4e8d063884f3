/*
 * Keeps a shape's two unit paths, maps them onto rectangles, and holds the registry that finds
 * shapes by name. The registry is built from the built-in shapes and aliases on first access, and
 * later registrations add to it. A lookup tries the shape names first and the aliases second.
 * Nothing here locks the registry, so no thread may register a shape while another looks one up.
 */
#include "Shape.h"

#include "BuiltinShapes_p.h"
#include "SettledPath.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>

#include <typeinfo>

namespace {

struct ShapeRegistry
{
    // Keeps the order of registration, which the hash below does not.
    QStringList names;
    QHash<QString, ShapePtr> shapes;
    QHash<QString, QString> aliases;

    ShapeRegistry()
    {
        for (ShapePtr &shape : BuiltinShapes::make()) {
            names.push_back(shape->shapeName());
            shapes.insert(shape->shapeName(), std::move(shape));
        }
        for (const auto &[alias, name] : BuiltinShapes::aliases())
            aliases.insert(alias, name);
    }
};

ShapeRegistry &registry()
{
    static ShapeRegistry instance;
    return instance;
}

} // namespace

Shape::Shape(QString name, QPainterPath unitStrokePath, QPainterPath unitFillPath)
    : m_name(std::move(name))
    , m_strokePath(std::move(unitStrokePath))
    , m_fillPath(std::move(unitFillPath))
{
    settlePathBounds(m_strokePath);
    settlePathBounds(m_fillPath);
}

Shape::~Shape() = default;

void Shape::setPaths(QPainterPath stroke, QPainterPath fill)
{
    m_strokePath = std::move(stroke);
    m_fillPath = std::move(fill);
    settlePathBounds(m_strokePath);
    settlePathBounds(m_fillPath);
}

QString Shape::shortHumanReadableDescription() const
{
    return shortHumanReadableDescriptionForShapeName(m_name);
}

QTransform Shape::unitTransformForRect(const QRectF &rect)
{
    // A point is scaled first and then moved, since QTransform applies the last call first. For a
    // rect at (10, 20) of 100 x 50, the unit corner (-0.5, -0.5) becomes (-50, -25) and, with the
    // centre (60, 45) added, (10, 20).
    QTransform t;
    t.translate(rect.center().x(), rect.center().y());
    t.scale(rect.width(), rect.height());
    return t;
}

QPainterPath Shape::fillPathInRect(const QRectF &rect) const
{
    return unitTransformForRect(rect).map(m_fillPath);
}

QPainterPath Shape::strokePathInRect(const QRectF &rect) const
{
    return unitTransformForRect(rect).map(m_strokePath);
}

std::shared_ptr<Shape> Shape::copy() const
{
    return std::shared_ptr<Shape>(new Shape(*this));
}

bool Shape::isEqual(const Shape &other) const
{
    // The type check keeps a subclass from equalling a plain Shape with the same name and paths.
    // Inspector position and export flag do not count.
    return typeid(*this) == typeid(other) && m_name == other.m_name && isSimilarToShape(other);
}

bool Shape::isSimilarToShape(const Shape &other) const
{
    return m_fillPath == other.m_fillPath && m_strokePath == other.m_strokePath;
}

std::shared_ptr<Shape> Shape::shapeWithShapeData(const PlistDictionary &) const
{
    return copy();
}

QStringList Shape::allShapeNames()
{
    return registry().names;
}

ShapePtr Shape::shapeWithShapeName(const QString &name)
{
    ShapeRegistry &r = registry();
    ShapePtr found = r.shapes.value(name);
    // Takes one alias step only: an alias that names another alias finds nothing.
    if (!found && r.aliases.contains(name))
        found = r.shapes.value(r.aliases.value(name));
    return found;
}

bool Shape::registerShape(ShapePtr shape)
{
    ShapeRegistry &r = registry();
    // Aliases count as taken, because a shape registered under one would be found first and hide
    // the shape the alias leads to.
    if (!shape || shape->shapeName().isEmpty() || r.shapes.contains(shape->shapeName())
        || r.aliases.contains(shape->shapeName()))
        return false;
    r.names.push_back(shape->shapeName());
    r.shapes.insert(shape->shapeName(), std::move(shape));
    return true;
}

QString Shape::shortHumanReadableDescriptionForShapeName(const QString &name)
{
    // A name that is no alias passes through unchanged, and one without a built-in title is shown
    // as it is.
    const QString canonical = registry().aliases.value(name, name);
    const QString builtin = BuiltinShapes::displayName(canonical);
    return builtin.isEmpty() ? canonical : builtin;
}

ShapePtr Shape::defaultShape()
{
    return shapeWithShapeName(QStringLiteral("Rectangle"));
}
