#pragma once
// The area to repaint for a changed graphic on the canvas: what the graphic covers, grown by
// what the canvas draws around it - the text that spills out of its shape, a knob square of
// 12 × 12 window units at each knob of a graphic selected alone (whatever the zoom), and the
// control points of a Bézier line selected alone - and the square that holds a graphic
// under any turn while it rotates.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QRectF>

#include <vector>

class Group;

namespace GraphicInvalidation {

/// Side of the square repainted around each knob, in window units.
inline constexpr double KnobSquare = 12.0;
/// Room kept around a Bézier line's control points, in canvas points.
inline constexpr double ControlPointMargin = 6.0;
/// Room kept around a rotating graphic's diagonal square, in canvas points.
inline constexpr double RotationMargin = 48.0;

/// `base` grown for `graphic`: `soleSelection` says it is the only graphic selected (or the
/// one being created), `pixelsPerPoint` is the zoom.
VANTATAVLOAPP_EXPORT QRectF rectForGraphic(const Graphic &graphic, const QRectF &base, bool soleSelection,
                                          double pixelsPerPoint);

/// `rect` united with a square of KnobSquare window units around each point.
VANTATAVLOAPP_EXPORT QRectF withKnobSquares(const QRectF &rect, const std::vector<QPointF> &points,
                                           double pixelsPerPoint);

/// The open groups (innermost first) that are still on a layer: the deepest survivor becomes
/// the innermost open group.
VANTATAVLOAPP_EXPORT std::vector<Group *> survivingOpenGroups(const std::vector<Group *> &openGroups);

/// The square of side hypot(w, h) + 96 centred on `rect`.
VANTATAVLOAPP_EXPORT QRectF rotatingRect(const QRectF &rect);

} // namespace GraphicInvalidation
