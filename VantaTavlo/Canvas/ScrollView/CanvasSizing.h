#pragma once
// The geometry of the canvas inside its scroll view: how far the user may scroll past the
// canvas (a fraction of the visible area, from the canvas preferences), the rectangle the
// canvas view covers (the canvas grown by that margin, and widened to fill the window,
// centred unless the canvas autosizes towards that side), the canvas size as kept (whole
// points), and the points worth snapping to at the current zoom.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

class VTModel;

namespace CanvasSizing {

/// The fraction of a margin setting: 0, 0.05, 0.4, 0.85, 1.0; 0 for any other value.
VANTATAVLOAPP_EXPORT double canvasScroll(int value);
/// The margin in force: the canvas setting, or the larger of it and the infinite-canvas one.
VANTATAVLOAPP_EXPORT double scrollMarginFraction(int canvasMargin, int infiniteMargin, bool infiniteCanvas);
/// The same from the canvas preferences.
VANTATAVLOAPP_EXPORT double infiniteCanvasMarginPercent(const VTModel *model);

struct Layout
{
    /// The canvas drawing rectangle (canvas points).
    QRectF canvas;
    /// Fraction of the visible area the user may scroll past each edge.
    double margin = 0.0;
    /// The scroll view's content size and the part of it the rulers leave, in canvas points.
    QSizeF contentSize;
    QSizeF visibleSize;
    bool fitInWindow = false;
    /// The canvas's autosizing sides (1 top, 2 right, 4 bottom, 8 left).
    int autosizing = 0;
};

/// The rectangle the canvas view covers, in canvas points.
VANTATAVLOAPP_EXPORT QRectF viewRect(const Layout &layout);

/// The size kept for the canvas: each side rounded up to whole points; the zero size and
/// sizes that are not finite leave `current` as it is.
VANTATAVLOAPP_EXPORT QSizeF roundedCanvasSize(const QSizeF &size, const QSizeF &current);

/// `point` moved to the nearest multiple of `distance` on each axis (halves to the even one).
VANTATAVLOAPP_EXPORT QPointF nearestMultiple(const QPointF &point, double distance);

/// The point nearest to `point` worth placing at: the grid point when the grid snaps,
/// else the nearest multiple of the smallest distance the display units show at
/// `devicePixelsPerPoint`; pixels and points optionally rounded to whole ones.
VANTATAVLOAPP_EXPORT QPointF nearestInterestingPoint(const VTModel *model, const QPointF &point,
                                                    double devicePixelsPerPoint, bool roundPixelsAndPoints = false);

} // namespace CanvasSizing
