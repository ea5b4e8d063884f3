#pragma once
// Size reporting, rounded-corner clipping and the conversion of element lists to painter
// paths for palette views.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QPainterPath>

#include <functional>
#include <vector>

class QObject;
class QWidget;

/// Calls `action` with the widget's laid-out size each time it changes (not for an equal
/// size). The returned object belongs to the widget.
TAVLOUI_EXPORT QObject *reportSize(QWidget *widget, std::function<void(const QSizeF &)> action);

/// The first of several reported sizes wins.
inline QSizeF combinedReportedSize(const QSizeF &first, const QSizeF &) { return first; }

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
/// Clips `widget` and its children to its rect rounded at `corners`.
TAVLOUI_EXPORT void clipCorners(QWidget *widget, double radius, unsigned corners);

/// One element of a Bézier path as path builders describe them.
struct BezierElement
{
    enum class Kind : int { MoveTo = 0, LineTo = 1, CurveTo = 2, ClosePath = 3, QuadraticCurveTo = 4 };
    Kind kind = Kind::MoveTo;
    /// Up to three points: the end point last for curves (control points first).
    std::vector<QPointF> points;
};

/// The painter path of `elements`. A quadratic curve becomes the cubic that draws the same
/// curve; elements of unknown kind, and elements short of points, are left out.
TAVLOUI_EXPORT QPainterPath painterPathFromElements(const std::vector<BezierElement> &elements);
