#pragma once
// The stroke, fill and shadow side of DOT attributes, on any graphic. Kept apart from the
// shaped-graphic side (DotNodeStyle) because the style elements and the solid graphics
// are declared in headers that cannot be included together.

#include <DotReader/Parser/DotAttributes.h>

#include <TavloShapes/Graphics/Graphic.h>

namespace DotGraphicStyle {

void turnShadowOff(Graphic &graphic);

/// No outline, no fill (its colour white), no shadow: a label's look.
void makeFrameless(Graphic &graphic);

/// The outline and fill of a node that is no record: those of its DOT shape `shape` (the
/// last "shape" of its dictionaries), then "color", "fillcolor", "style" and "peripheries"
/// of `attributes`. Answers whether the style hides the node's text ("invis").
bool applyNodeStyles(const DotAttributes &attributes, const QString &shape, Graphic &graphic);

/// A cluster background's outline and fill from the cluster's "color" and "style".
void applyClusterStyles(const DotAttributes &attributes, Graphic &background);

} // namespace DotGraphicStyle
