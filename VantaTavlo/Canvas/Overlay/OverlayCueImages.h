#pragma once
// The small pictures the overlay's cues show at a point: the coloured handle where a line end
// will glue, the marks of a graphic's magnets and the large ring of the magnet a line is about
// to glue to, and the picture of a graphic flying to its new place. Handles and magnets keep
// their size on screen; they are drawn for the overlay's device pixel ratio.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtGui/QColor>
#include <QtGui/QImage>

class VTModel;

namespace OverlayCueImages {

/// Side of a handle picture, in screen points.
inline constexpr double HandleSize = 11.0;
/// Side of the ring of the magnet a line is about to glue to, in screen points.
inline constexpr double GiantMagnetSize = 25.0;

/// A round handle of `color` with a white rim.
VANTATAVLOAPP_EXPORT QImage handle(const QColor &color, double devicePixelRatio);
/// The colours of the line-end handles: the first point, the last point, a point in between
/// and a point along the line.
VANTATAVLOAPP_EXPORT QColor firstPointColor();
VANTATAVLOAPP_EXPORT QColor lastPointColor();
VANTATAVLOAPP_EXPORT QColor middlePointColor();
VANTATAVLOAPP_EXPORT QColor alongLineColor();
/// The mark of one magnet, as the canvas draws magnets.
VANTATAVLOAPP_EXPORT QImage magnet(double devicePixelRatio);
/// The large ring of the magnet a connection aims at.
VANTATAVLOAPP_EXPORT QImage giantMagnet(double devicePixelRatio);
/// `graphic` alone, without background, at `scale` device pixels per canvas point; a null
/// image when it has nothing to draw.
VANTATAVLOAPP_EXPORT QImage graphicPicture(const GraphicPtr &graphic, const VTModel *model, double scale);

} // namespace OverlayCueImages
