#pragma once
// The small pictures of stencil graphics in the grid and list: one graphic drawn to fit a box
// (shrunk keeping its proportions, never enlarged), kept in its collection's preview cache
// while the graphic stays as it was (until the collection empties the cache when the theme
// changes), and a lock picture when nothing can be drawn (tried again on the next request).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QSizeF>
#include <QtGui/QImage>

class StencilGraphicPreviewCache;

namespace StencilThumbnails {

/// The scale that fits `bounds` into `box`: at most 1; 1 for empty bounds.
VANTATAVLOAPP_EXPORT double fittingScale(const QSizeF &bounds, const QSizeF &box);
/// The thumbnail of `graphic` no larger than `box`: the cached one while the graphic is as it
/// was made of (whatever box it was made for), else rendered now and cached; the lock picture
/// when nothing draws.
VANTATAVLOAPP_EXPORT QImage stencilImage(const GraphicPtr &graphic, StencilGraphicPreviewCache &imageCache,
                                         const QSizeF &box, double devicePixelRatio = 1);
/// The picture shown for a graphic that cannot be drawn.
VANTATAVLOAPP_EXPORT const QImage &lockedImage();

} // namespace StencilThumbnails
