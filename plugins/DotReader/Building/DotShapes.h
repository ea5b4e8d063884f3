#pragma once
// DOT node shapes as the model's named shapes.

#include <QtCore/QString>

namespace DotShapes {

/// The model shape name for a DOT shape of the shape table, or empty for every other name
/// ("plaintext", "none", "record", "Mrecord" and unknown shapes such as "ellipse").
QString modelShapeForDotShape(const QString &shape);

/// "plaintext" and "none": a rectangle drawn without stroke and fill.
bool isPlainText(const QString &shape);
/// "record" and "Mrecord": a table of cells.
bool isRecord(const QString &shape);
/// Shapes made their natural size after sizing: "circle", "doublecircle", "Mcircle", "square".
bool takesNaturalSize(const QString &shape);
/// "doublecircle" and "doubleoctagon": a double outline.
bool hasDoubleOutline(const QString &shape);
/// "invhouse", "invtriangle" and "invtrapezium": the shape upside down.
bool isInverted(const QString &shape);

} // namespace DotShapes
