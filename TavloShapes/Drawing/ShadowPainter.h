#pragma once
// Soft drop shadows: a silhouette filled with the shadow colour, moved by the shadow's
// offset and blurred by its radius.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>

class QImage;
class QPainter;
struct VTDrawingViewProperties;

namespace ShadowPainter {

/// Largest side, in device pixels, of the bitmap a blurred shadow is made in; larger
/// shadows are drawn sharp.
inline constexpr int MaximumBlurredSide = 4096;

/// Draws the shadow of `silhouette` (canvas coordinates). Vector output and zero blur get a
/// sharp shadow; otherwise it is blurred in a bitmap at the painter's device resolution.
TAVLOSHAPES_EXPORT void drawShadow(QPainter &painter, const QPainterPath &silhouette, const QColor &color,
                                   const QPointF &offset, double blur, const VTDrawingViewProperties &properties);

/// Blurs an ARGB32 (premultiplied) image in place with three box passes of `radius` pixels.
TAVLOSHAPES_EXPORT void blurImage(QImage &image, int radius);

} // namespace ShadowPainter
