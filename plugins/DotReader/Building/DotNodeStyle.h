#pragma once
// Shaped graphics for DOT nodes and labels: shape, size, label text, rotation and link from
// a node's attribute dictionaries (outline and fill through DotGraphicStyle).

#include <DotReader/Parser/DotAttributes.h>

#include <TavloShapes/Graphics/Graphic.h>

class AttributedString;
class ShapedGraphic;

namespace DotNodeStyle {

/// The least width and height of a node without "width" and "height", points.
inline constexpr double DefaultMinimumWidth = 54.0;
inline constexpr double DefaultMinimumHeight = 36.0;
/// The largest node side a file may ask for, points; larger values count as this.
inline constexpr double MaximumSide = 1.0e5;

/// A new node that is no record: a circle without shadow, showing `name` (may be empty)
/// unless the list gives a "label", with the dictionaries of `list` applied.
GraphicPtr makeNode(const QString &name, const DotAttributeList &list);

/// Applies the dictionaries of `list` (merged in order, later entries winning) to `graphic`,
/// a node that is no record. `name` is its text when the list gives no "label".
void applyAttributes(const DotAttributeList &list, const QString &name, ShapedGraphic &graphic);

/// A frameless graphic showing `text`, sized to it: a line label.
GraphicPtr makeTextGraphic(const AttributedString &text);

/// A rectangle showing `text`: the background of a cluster.
GraphicPtr makeClusterBackground(const AttributedString &text);

} // namespace DotNodeStyle
