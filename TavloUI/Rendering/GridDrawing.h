#pragma once
// Grid lines over a rectangle of a canvas, laid out from an origin, and which of a grid's two
// families of lines show at a resolution: one home for the rule every view that draws a grid
// follows.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QColor>

class GridInfo;
class QPainter;

namespace GridDrawing {

/// More lines than this in one direction are not drawn (the grid would be a solid fill).
inline constexpr int MaximumLinesPerDirection = 100000;

/// Draws vertical and horizontal lines `spacing` apart through `origin`, clipped to `rect`.
/// Returns false, drawing nothing, when the spacing is not positive or gives too many lines.
TAVLOUI_EXPORT bool drawGridWithSettingsInRect(QPainter &painter, const QColor &color, double spacing, const QRectF &rect,
                                               const QPointF &origin, double lineWidth);

/// A family of lines closer than this many device pixels would only tint the canvas.
inline constexpr double MinimumDeviceSpacing = 4.0;

struct Families
{
    bool minor = false;
    bool major = false;
};

/// The families of `grid` that show at `devicePixelsPerPoint`: each whose lines lie at least
/// MinimumDeviceSpacing apart, the two tested apart (the major lines may stay when the minor
/// ones thin out), the major lines only while the grid draws them.
TAVLOUI_EXPORT Families visibleFamilies(const GridInfo &grid, double devicePixelsPerPoint);

/// Draws those families of `grid` over `rect` through `origin`, in their colours, the major
/// lines over the minor ones.
TAVLOUI_EXPORT void drawGrid(QPainter &painter, const GridInfo &grid, const QRectF &rect, const QPointF &origin,
                             double devicePixelsPerPoint, double lineWidth);

} // namespace GridDrawing
