#pragma once
// The image inside a solid graphic and how it sits there: at its own size (scaled and
// moved by the user), stretched to the graphic's bounds, or tiled. A value: graphics store
// it whole and a change makes a new one.

#include "ImageReference.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>

class QPainter;
class QPainterPath;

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
    /// Scale of the image's natural size (manual sizing and tiles); positive.
    double computedScale() const { return m_scale; }
    ImageFill withComputedScale(double scale) const;
    bool lockScale() const { return m_lockScale; }
    ImageFill withLockScale(bool lock) const;
    /// Where the image sits, normalised to the graphic's half size: (0, 0) centred, (-1, -1)
    /// against the top left. For tiles, where the first tile starts.
    QPointF imageOffset() const { return m_offset; }
    ImageFill withImageOffset(const QPointF &offset) const;
    /// 0...1.
    double imageOpacity() const { return m_opacity; }
    ImageFill withImageOpacity(double opacity) const;

    /// The rectangle the (first) image takes for a graphic with these unrotated bounds.
    QRectF imageBounds(const QRectF &graphicBounds) const;
    /// Paints the image into `clip` (the graphic's fill area, unrotated coordinates).
    void draw(QPainter &painter, const QRectF &graphicBounds, const QPainterPath &clip) const;

    friend TAVLOSHAPES_EXPORT bool operator==(const ImageFill &a, const ImageFill &b);

private:
    ImageReferencePtr m_image;
    VTImageSizingType m_sizing = VTImageSizingType::Manual;
    double m_scale = 1.0;
    bool m_lockScale = false;
    QPointF m_offset;
    double m_opacity = 1.0;
};
