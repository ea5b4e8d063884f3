#pragma once
// A short name for a graphic in lists and inspectors where it has no name of its own.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

class Graphic;

namespace GraphicDescription {

/// The shape's name for shaped graphics ("Rectangle"), else the kind: "Line", "Group",
/// "Table", "Graphic".
TAVLOSHAPES_EXPORT QString shortHumanReadableDescription(const Graphic &graphic);

} // namespace GraphicDescription
