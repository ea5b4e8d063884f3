#pragma once
// Turning style elements into what QPainter draws with. Everything is in canvas coordinates
// (points, y down). Blend modes and fill filters are applied by the drawing code around the
// fill (see compositionMode()).

#include "StyleEnums.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QGradient>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <optional>

/// The painter mode of a blend mode; nothing for modes the painter cannot draw.
TAVLOSHAPES_EXPORT std::optional<QPainter::CompositionMode> compositionMode(VTBlendMode mode);
TAVLOSHAPES_EXPORT Qt::PenJoinStyle penJoinStyle(VTLineJoinStyle join);
TAVLOSHAPES_EXPORT Qt::PenCapStyle penCapStyle(VTLineCapStyle cap);

class FillStyleElement;
class QPainter;
class QPainterPath;
class ShadowStyleElement;
class StrokeStyleElement;

namespace StylePainting {

/// Pattern tiles are at most this many pixels on a side, whatever the style asks for.
inline constexpr int MaximumTileSize = 512;
/// Offscreen shadow images cover only what can reach the painter's device and are at most
/// this many pixels on a side; larger shadows are drawn at a lower resolution.
inline constexpr int MaximumShadowImageSize = 2048;

/// The pen of a stroke: width (at least `thinnestWidth`, and at least one point when the
/// stroke never draws thinner), colour, join, cap and dash pattern. Dashes are in line widths
/// but never shorter than for a one-point line. Inside and outside strokes get twice the
/// width: the caller clips to the inside or outside of the outline. A stroke that does not
/// draw gives Qt::NoPen. Width 0 gives a cosmetic hairline.
TAVLOSHAPES_EXPORT QPen penForStroke(const StrokeStyleElement &stroke, double thinnestWidth = 0.0);
/// The pen of the gap of a double stroke (drawn over penForStroke), or Qt::NoPen.
TAVLOSHAPES_EXPORT QPen gapPenForStroke(const StrokeStyleElement &stroke, double thinnestWidth = 0.0);

/// The brush of a fill over `bounds` (the graphic's unrotated bounds): solid colours,
/// gradients with their stops, angle and centre, and tiled patterns for stipple, squiggle and
/// marker fills; plastic fills are a shaded gradient. A fill that does not draw gives Qt::NoBrush.
TAVLOSHAPES_EXPORT QBrush brushForFill(const FillStyleElement &fill, const QRectF &bounds);
/// The stops of a gradient fill for QGradient, sorted by location, with midpoints other than
/// 0.5 approximated by extra stops. Without stops: color() to lastSwatchColor().
TAVLOSHAPES_EXPORT QGradientStops gradientStopsForFill(const FillStyleElement &fill);

struct ShadowParameters
{
    bool draws = false;
    bool inner = false;
    QPointF offset;
    double blurRadius = 0.0;
    QColor color;
};
TAVLOSHAPES_EXPORT ShadowParameters shadowParameters(const ShadowStyleElement &shadow);
/// The area a shadow of `silhouetteBounds` covers (empty when it does not draw).
TAVLOSHAPES_EXPORT QRectF shadowBounds(const QRectF &silhouetteBounds, const ShadowStyleElement &shadow);

/// Draws the shadow of `silhouette` (what the graphic covers: its filled outline, widened by
/// its stroke) before the graphic draws. Blur is three box-blur passes over an offscreen
/// image made at `pixelsPerPoint` (the device pixels per canvas point of the painter).
/// Inner shadows are drawn inside the silhouette and should be drawn after the fill.
TAVLOSHAPES_EXPORT void drawShadow(QPainter &painter, const QPainterPath &silhouette, const ShadowStyleElement &shadow,
                                   double pixelsPerPoint = 1.0);

/// A copy of `path` with elements of its own, to draw in place of an outline a graphic keeps.
/// The painter converts each path it draws and hangs the converted copy on the path's shared
/// data, where it stays as long as the path does: drawn from a kept outline, every graphic
/// drawn once would hold its outline twice, and each first drawing would take fresh memory.
TAVLOSHAPES_EXPORT QPainterPath drawingCopy(const QPainterPath &path);

/// Three passes of a box blur of `radius` pixels over a premultiplied ARGB image.
TAVLOSHAPES_EXPORT QImage boxBlurred(const QImage &image, int radius);

} // namespace StylePainting
