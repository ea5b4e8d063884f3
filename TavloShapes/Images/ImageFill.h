#pragma once
// The image inside a solid graphic and how it sits there: at its own size (scaled and
// moved by the user), stretched to the graphic's bounds, or tiled. A value: graphics store
// it whole and a change makes a new one.

#include "ImageReference.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

class QPainter;
class QPainterPath;
class VFPreference;

/// How an image fills a graphic (stored values).
enum class VTImageSizingType { Manual = 0, ResizeWithShape = 1, Tile = 2 };

class TAVLOSHAPES_EXPORT ImageFill
{
public:
    ImageFill() = default;
    explicit ImageFill(ImageReferencePtr image, VTImageSizingType sizing = VTImageSizingType::Manual);

    const ImageReferencePtr &imageReference() const { return m_image; }
    ImageFill withImageReference(ImageReferencePtr image) const;
    VTImageSizingType imageSizing() const { return m_sizing; }
    ImageFill withImageSizing(VTImageSizingType sizing) const;
    /// Scale of the image's natural size, per axis (manual sizing and tiles); positive.
    QSizeF computedScale() const { return m_scale; }
    ImageFill withComputedScale(const QSizeF &scale) const;
    bool lockScale() const { return m_lockScale; }
    ImageFill withLockScale(bool lock) const;
    /// Where the image's centre sits, y up, in units of half the sum of the graphic's and the
    /// (scaled) image's size: (0, 0) centred; x = -1 puts the image's right edge on the
    /// graphic's left edge, y = 1 its bottom edge on the graphic's top edge. For tiles it
    /// fixes one tile of the grid: (-1, 1) starts the grid at the graphic's top left.
    QPointF imageOffset() const { return m_offset; }
    ImageFill withImageOffset(const QPointF &offset) const;
    /// 0...1.
    double imageOpacity() const { return m_opacity; }
    ImageFill withImageOpacity(double opacity) const;

    /// The rectangle the image takes for a graphic with these unrotated bounds; for tiles, the
    /// tile of the grid that covers the graphic's top left corner.
    QRectF imageBounds(const QRectF &graphicBounds) const;
    /// Paints the image into `clip` (the graphic's fill area, unrotated coordinates). With
    /// `reducedPixelsPerPoint` above 0 the image may come from a copy reduced to about that
    /// many pixels per point of the area it takes (quick drawings: icons, chits).
    void draw(QPainter &painter, const QRectF &graphicBounds, const QPainterPath &clip,
              double reducedPixelsPerPoint = 0.0) const;

    // Switches for looking into how tiles are drawn (the application's debugging commands) --
    /// When on, tiles are painted as one pattern instead of image by image ("ImageFillDisableTiling").
    static VFPreference &disableImageTilingPreference();
    /// When on, each tiled fill logs how many tiles it drew ("ImageFillTilingLogs").
    static VFPreference &imageTilingLogsPreference();
    /// Outlines every tile drawn; for this run only.
    static bool imageTileBordersAreVisible();
    static void toggleImageTileBorders();
    /// Smooth scaling of tiles (on by default); for this run only.
    static bool imageTileInterpolation();
    static void toggleImageTileInterpolation();

    friend TAVLOSHAPES_EXPORT bool operator==(const ImageFill &a, const ImageFill &b);

private:
    ImageReferencePtr m_image;
    VTImageSizingType m_sizing = VTImageSizingType::Manual;
    QSizeF m_scale = QSizeF(1.0, 1.0);
    bool m_lockScale = false;
    QPointF m_offset;
    double m_opacity = 1.0;
};
