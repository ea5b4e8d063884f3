/*
 * Stateless zoom arithmetic; inputs that cannot be divided by yield a fallback of 1 or 0 instead.
 */
#include "CanvasZoom.h"

#include <algorithm>

namespace CanvasZoom {

double scaleFactorForBaseZoomSetting(int setting, double screenDpi, double backingScale)
{
    if (setting == 1)
        return screenDpi > 0 ? 1.0 / screenDpi : 1.0;
    if (setting == 2)
        return backingScale > 0 ? backingScale : 1.0;
    return 1.0;
}

double zoomLevelToFit(const QSizeF &content, const QRectF &canvas, double factor, double canvasScale)
{
    if (!(canvas.width() > 0) || !(canvas.height() > 0) || !(canvasScale > 0))
        return 0.0;
    // The smaller ratio makes both sides fit: content 800 by 600 over canvas 1000 by 1200 gives
    // min(0.8, 0.5) = 0.5 with the default factors.
    return std::min(content.width() / canvas.width(), content.height() / canvas.height()) * factor / canvasScale;
}

QRectF rectToKeepVisible(const QRectF &oldVisible, const QSizeF &newVisibleSize, const QRectF &anchor, double oldZoom,
                         double newZoom)
{
    const QRectF centred(oldVisible.center() - QPointF(newVisibleSize.width() / 2, newVisibleSize.height() / 2),
                         newVisibleSize);
    // The anchor comes back in its own size, not newVisibleSize.
    if (newZoom > oldZoom && !anchor.isEmpty() && !centred.contains(anchor))
        return anchor;
    return centred;
}

} // namespace CanvasZoom
