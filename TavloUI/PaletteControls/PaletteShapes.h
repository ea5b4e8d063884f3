#pragma once
// Rectangles rounded at chosen corners, for palette views (a colour well's swatch and button are
// rounded on one side each).

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRectF>
#include <QtGui/QPainterPath>

/// Corners of a rectangle, one bit each.
enum class RectCorner : unsigned {
    TopLeft = 1,
    TopRight = 2,
    BottomLeft = 4,
    BottomRight = 8,
    All = 15,
};

/// A rectangle rounded at the corners whose bits are set in `corners`, with `radius` (kept to
/// half the shorter side).
TAVLOUI_EXPORT QPainterPath roundedCornerPath(const QRectF &rect, double radius, unsigned corners);
