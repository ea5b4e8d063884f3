#pragma once
// How a colour is shown in a swatch, filling whatever rectangle it is given: no colour is a red
// slash (bottom-left to top-right) on white; a translucent colour lies over a black upper-left
// and a white lower-right half, split along that diagonal; an opaque colour fills alone. A
// pattern colour tiles its pattern. The swatch control adds the mixed look: white with a grey
// ellipsis. The control border frames colour controls: soft shadows in the light appearance, a
// shadow and a hairline fading downwards in the dark one.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Color/VTColor.h>

#include <QtCore/QRectF>

#include <optional>

class QPainter;
class QPalette;

namespace ColorSwatch {
/// The diagonal of the no-colour mark, from the bottom-left to the top-right corner.
TAVLOUI_EXPORT QLineF slash(const QRectF &r);
/// Draws `color` (none: the no-colour mark) into `r`.
TAVLOUI_EXPORT void paint(QPainter &painter, const QRectF &r, const std::optional<VTColor> &color);
} // namespace ColorSwatch

namespace ColorSwatchControl {
/// Draws an inspected colour: a single pattern colour as its tiled pattern, a mixed value as a
/// white swatch with a grey ellipsis, one colour or none as a swatch.
TAVLOUI_EXPORT void paint(QPainter &painter, const QRectF &r, const MultipleValues<VTColor> &color);
} // namespace ColorSwatchControl

namespace ControlBorder {
/// Draws the border around a control occupying `r` (called after the control's content).
TAVLOUI_EXPORT void paint(QPainter &painter, const QRectF &r, double cornerRadius, bool enabled, const QPalette &palette);
} // namespace ControlBorder
