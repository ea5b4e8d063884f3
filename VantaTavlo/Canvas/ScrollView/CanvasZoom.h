#pragma once
// The arithmetic of zooming the canvas: what 100 % means for a canvas's base zoom setting,
// the zoom at which the canvas fits the window, and which part of the canvas stays in sight
// when the zoom changes (the old centre, or the part of the selection that was in sight when
// zooming in would push it out).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

namespace CanvasZoom {

/// The factor between the zoom level shown and the view's pixels per point for a canvas's
/// base zoom setting: 1 / the screen's resolution (setting 1), the screen's backing scale
/// (setting 2, so that 100 % puts one canvas point on one device pixel), else 1. A
/// resolution or scale that is not positive gives 1.
VANTATAVLOAPP_EXPORT double scaleFactorForBaseZoomSetting(int setting, double screenDpi, double backingScale);

/// The zoom at which `canvas` (canvas points) fits `content` (window units); 0 for an empty canvas.
VANTATAVLOAPP_EXPORT double zoomLevelToFit(const QSizeF &content, const QRectF &canvas, double factor = 1.0,
                                          double canvasScale = 1.0);

/// The canvas rectangle to bring into view after the zoom changed from `oldZoom` to `newZoom`:
/// a rectangle of the new visible size centred on the old visible area, or, when zooming in
/// would leave part of `anchor` out of it, `anchor` itself.
VANTATAVLOAPP_EXPORT QRectF rectToKeepVisible(const QRectF &oldVisible, const QSizeF &newVisibleSize,
                                             const QRectF &anchor, double oldZoom, double newZoom);

} // namespace CanvasZoom
