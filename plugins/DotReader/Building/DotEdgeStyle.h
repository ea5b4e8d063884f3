#pragma once
// What an edge's attributes do to its line: link, stroke pattern and width, labels, colour,
// line ends and their scale.

#include <DotReader/Parser/DotAttributes.h>

#include <TavloShapes/Graphics/Graphic.h>

class LineGraphic;

namespace DotEdgeStyle {

/// Positions along the line (0 tail, 1 head) of the three labels.
inline constexpr double LabelPosition = 0.5;
inline constexpr double TailLabelPosition = 0.2;
inline constexpr double HeadLabelPosition = 0.8;

/// Applies `attributes` to `line`, starting from its current stroke and line ends.
void applyAttributes(const DotAttributes &attributes, LineGraphic &line);

/// Puts a label showing `text` on `line` at `position`: no fill, no outline, sized to its text.
GraphicPtr addLabelToLine(LineGraphic &line, double position, const AttributedString &text);

} // namespace DotEdgeStyle
