#pragma once
// What an imported graphic shows, for callers that cannot include the solid graphic and
// line headers in one translation unit (their style enums clash): text, image, labels.

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace VisioGraphicQueries {

/// The graphic's plain text; empty for graphics without a text area.
QString text(const Graphic &graphic);
bool hasImage(const Graphic &graphic);
/// Where the text's container sits, moved from the graphic's centre in halves of its size
/// (y down); the origin for graphics without a text area.
QPointF textOffset(const Graphic &graphic);
/// The labels riding on a line; empty for other graphics.
GraphicList labels(const Graphic &graphic);
/// The font families of the text's character runs, each once, in the order they appear.
QStringList fontFamilies(const Graphic &graphic);
/// The text area's horizontal and vertical padding; none for graphics without a text area.
QSizeF textPadding(const Graphic &graphic);
/// The attributes of the text's first character; defaults for graphics without text.
TextAttributes textAttributesAtStart(const Graphic &graphic);

} // namespace VisioGraphicQueries
