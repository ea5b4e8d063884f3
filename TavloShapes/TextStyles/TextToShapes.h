#pragma once
// Turning the text of graphics into shapes: each text's glyph outlines, where the graphic
// draws them, become a filled shape in the text's colour in front of the graphic. The
// graphic loses its text; a graphic that showed nothing but its text goes. One undo step.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtGui/QPainterPath>

class SolidGraphic;
class VTModel;
class VTSelection;

namespace TextToShapes {

/// Whether any of `graphics` (on `canvas`, editable, top level) has text to convert.
TAVLOSHAPES_EXPORT bool graphicsHaveConvertibleText(const VTModel &canvas, const GraphicList &graphics);
/// Converts the text of the selection's graphics; the new shapes become the selection.
/// False when no graphic had text (nothing changed).
TAVLOSHAPES_EXPORT bool convertTextInSelectedGraphicsToShapes(VTModel &canvas, VTSelection &selection);
/// The outlines of the graphic's text as drawn (tokens resolved), in canvas coordinates.
TAVLOSHAPES_EXPORT QPainterPath textOutlineOfGraphic(const SolidGraphic &graphic);

} // namespace TextToShapes
