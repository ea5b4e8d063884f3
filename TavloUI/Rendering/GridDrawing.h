#pragma once
// Grid lines over a rectangle of a canvas, laid out from an origin.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QColor>

class QPainter;

namespace GridDrawing {

/// More lines than this in one direction are not drawn (the grid would be a solid fill).
inline constexpr int MaximumLinesPerDirection = 100000;

/// Draws vertical and horizontal lines `spacing` apart through `origin`, clipped to `rect`.
/// Returns false, drawing nothing, when the spacing is not positive or gives too many lines.
TAVLOUI_EXPORT bool drawGridWithSettingsInRect(QPainter &painter, const QColor &color, double spacing, const QRectF &rect,
                                               const QPointF &origin, double lineWidth);

} // namespace GridDrawing
