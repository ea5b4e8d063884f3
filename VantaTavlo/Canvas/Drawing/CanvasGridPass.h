#pragma once
// The grid and the page breaks of a canvas, drawn behind the graphics and, when the grid is
// set in front, a second time above them. A family of grid lines closer than 4 device pixels
// is left out rather than drawn as a tint; lines are one device pixel wide, at most one point.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QLineF>
#include <QtCore/QRectF>

#include <vector>

class GridInfo;
class QPainter;
class VTModel;

namespace CanvasGridPass {

struct Layout
{
    bool minor = false;
    bool major = false;
    /// In canvas points.
    double lineWidth = 1.0;
};

/// What the grid draws at `devicePixelsPerPoint` (zoom × screen scale).
VANTATAVLOAPP_EXPORT Layout layoutFor(const GridInfo &grid, double devicePixelsPerPoint);

/// The page-break lines of the canvas that meet `dirty`, each clipped to it.
VANTATAVLOAPP_EXPORT std::vector<QLineF> pageBreakLines(const VTModel &model, const QRectF &dirty);

/// One pass: `inFront` false behind the graphics, true in front of them.
VANTATAVLOAPP_EXPORT void draw(QPainter &painter, const VTModel &model, bool inFront, const QRectF &dirty,
                               double devicePixelsPerPoint, bool presentation);

} // namespace CanvasGridPass
