#pragma once
// The pictures of graphic badges, drawn in the accent colour: a link badge shows what a click
// will do (open a web page, run a script, jump, open a file, show or hide layers, run a
// plug-in's action), and the notes, reference and instance badges have one picture each.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QRectF>
#include <QtGui/QColor>

class QPainter;

namespace BadgeImages {

/// Draws the picture of a badge of `kind` into `rect` (canvas units of the painter); a link
/// badge's picture is that of `linkType`, and a link that does nothing has none.
VANTATAVLOAPP_EXPORT void draw(QPainter &painter, Graphic::GraphicBadge kind, VTLinkType linkType, const QRectF &rect,
                               const QColor &tint);

} // namespace BadgeImages
