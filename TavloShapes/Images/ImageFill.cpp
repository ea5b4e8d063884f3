#include "ImageFill.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QLoggingCategory>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
/// Tiles beyond this many per graphic are not drawn one by one (a pattern brush paints them).
constexpr qint64 maximumDrawnTiles = 4096;

Q_LOGGING_CATEGORY(lcImageTiling, "vantatavlo.imagefill.tiling", QtInfoMsg)

std::atomic<bool> tileBordersVisible {false};
std::atomic<bool> tileInterpolation {true};
}

VFPreference &ImageFill::disableImageTilingPreference()
{
    static VFPreference *preference = VFPreference::preferenceForKey(QStringLiteral("ImageFillDisableTiling"), false);
    return *preference;
}

VFPreference &ImageFill::imageTilingLogsPreference()
{
    static VFPreference *preference = VFPreference::preferenceForKey(QStringLiteral("ImageFillTilingLogs"), false);
    return *preference;
}

bool ImageFill::imageTileBordersAreVisible()
{
    return tileBordersVisible;
}

void ImageFill::toggleImageTileBorders()
{
    tileBordersVisible = !tileBordersVisible;
}

bool ImageFill::imageTileInterpolation()
{
    return tileInterpolation;
}

void ImageFill::toggleImageTileInterpolation()
{
    tileInterpolation = !tileInterpolation;
}

ImageFill::ImageFill(ImageReferencePtr image, VTImageSizingType sizing)
    : m_image(std::move(image))
    , m_sizing(sizing)
{
}

ImageFill ImageFill::withImageReference(ImageReferencePtr image) const
{
    ImageFill f = *this;
    f.m_image = std::move(image);
    return f;
}

ImageFill ImageFill::withImageSizing(VTImageSizingType sizing) const
{
    ImageFill f = *this;
    f.m_sizing = (int(sizing) >= 0 && int(sizing) <= 2) ? sizing : VTImageSizingType::Manual;
    return f;
}

ImageFill ImageFill::withComputedScale(const QSizeF &scale) const
{
    ImageFill f = *this;
    auto usable = [](double v) { return std::isfinite(v) && v > 0; };
    if (usable(scale.width()) && usable(scale.height()))
        f.m_scale = QSizeF(std::clamp(scale.width(), 1e-4, 1e4), std::clamp(scale.height(), 1e-4, 1e4));
    return f;
}

ImageFill ImageFill::withLockScale(bool lock) const
{
    ImageFill f = *this;
    f.m_lockScale = lock;
    return f;
}

ImageFill ImageFill::withImageOffset(const QPointF &offset) const
{
    ImageFill f = *this;
    if (std::isfinite(offset.x()) && std::isfinite(offset.y()))
        f.m_offset = QPointF(std::clamp(offset.x(), -1e4, 1e4), std::clamp(offset.y(), -1e4, 1e4));
    return f;
}

ImageFill ImageFill::withImageOpacity(double opacity) const
{
    ImageFill f = *this;
    if (std::isfinite(opacity))
        f.m_opacity = std::clamp(opacity, 0.0, 1.0);
    return f;
}

QRectF ImageFill::imageBounds(const QRectF &graphicBounds) const
{
    if (!m_image)
        return {};
    if (m_sizing == VTImageSizingType::ResizeWithShape)
        return graphicBounds;
    const QSizeF natural = m_image->naturalSize();
    const QSizeF size(natural.width() * m_scale.width(), natural.height() * m_scale.height());
    const QPointF unit((graphicBounds.width() + size.width()) / 2, (graphicBounds.height() + size.height()) / 2);
    QRectF r(QPointF(), size);
    r.moveCenter(graphicBounds.center() + QPointF(m_offset.x() * unit.x(), -m_offset.y() * unit.y()));
    if (m_sizing == VTImageSizingType::Tile && !size.isEmpty()) {
        // The grid's tile over the top left corner.
        const double dx = std::floor((graphicBounds.left() - r.left()) / size.width() + 1e-9);
        const double dy = std::floor((graphicBounds.top() - r.top()) / size.height() + 1e-9);
        r.translate(dx * size.width(), dy * size.height());
    }
    return r;
}

void ImageFill::draw(QPainter &painter, const QRectF &graphicBounds, const QPainterPath &clip,
                     double reducedPixelsPerPoint) const
{
    if (!m_image || m_opacity <= 0)
        return;
    const QRectF first = imageBounds(graphicBounds);
    if (first.isEmpty())
        return;
    const QImage image = reducedPixelsPerPoint > 0 ? m_image->reducedImage(first.size() * reducedPixelsPerPoint)
                                                   : m_image->image();
    if (image.isNull())
        return;
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setOpacity(painter.opacity() * m_opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_sizing != VTImageSizingType::Tile) {
        painter.drawImage(first, image);
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, tileInterpolation);
    const QRectF area = clip.boundingRect();
    const double x0 = first.left() - std::ceil((first.left() - area.left()) / first.width()) * first.width();
    const double y0 = first.top() - std::ceil((first.top() - area.top()) / first.height()) * first.height();
    const qint64 across = qint64(std::ceil((area.right() - x0) / first.width()));
    const qint64 down = qint64(std::ceil((area.bottom() - y0) / first.height()));
    const bool oneByOne = across * down <= maximumDrawnTiles && !disableImageTilingPreference().boolValue();
    if (imageTilingLogsPreference().boolValue())
        qCInfo(lcImageTiling, "%lld x %lld tiles of %g x %g points, %s", qlonglong(across), qlonglong(down),
               first.width(), first.height(), oneByOne ? "drawn one by one" : "painted as a pattern");
    if (!oneByOne) {
        QBrush brush(image);
        QTransform t;
        t.translate(first.left(), first.top());
        t.scale(first.width() / image.width(), first.height() / image.height());
        brush.setTransform(t);
        painter.fillPath(clip, brush);
    } else {
        for (qint64 j = 0; j < down; ++j)
            for (qint64 i = 0; i < across; ++i)
                painter.drawImage(QRectF(QPointF(x0 + i * first.width(), y0 + j * first.height()), first.size()), image);
    }
    if (tileBordersVisible && across * down <= maximumDrawnTiles) {
        painter.setOpacity(1.0);
        painter.setPen(QPen(Qt::red, 0));
        painter.setBrush(Qt::NoBrush);
        for (qint64 j = 0; j < down; ++j)
            for (qint64 i = 0; i < across; ++i)
                painter.drawRect(QRectF(QPointF(x0 + i * first.width(), y0 + j * first.height()), first.size()));
    }
    painter.restore();
}

bool operator==(const ImageFill &a, const ImageFill &b)
{
    const bool sameImage = a.m_image == b.m_image || (a.m_image && b.m_image && a.m_image->isEqual(*b.m_image));
    return sameImage && a.m_sizing == b.m_sizing && a.m_scale == b.m_scale && a.m_lockScale == b.m_lockScale
           && a.m_offset == b.m_offset && a.m_opacity == b.m_opacity;
}
