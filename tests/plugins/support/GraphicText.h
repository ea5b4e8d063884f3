#pragma once
// What a shaped graphic shows, for tests that also need the style headers (the two sets of
// headers cannot be included in one file).

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

/// The plain text of a solid graphic; empty for other graphics.
QString graphicText(const Graphic &graphic);
/// The shape name of a shaped graphic; empty for other graphics.
QString graphicShapeName(const Graphic &graphic);
/// Whether a solid graphic's text sizes the graphic.
bool graphicTextSizesGraphic(const Graphic &graphic);
