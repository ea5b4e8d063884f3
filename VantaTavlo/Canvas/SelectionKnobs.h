#pragma once
// The knobs of the frame that stands for a multiple selection, and what dragging one does to
// the frame (a single graphic's knobs are the graphic's own). Knob numbers follow the
// graphics' numbering: 1 to 8 counter-clockwise from the top-left corner (1 top-left, 2 left
// middle, 3 bottom-left, 4 bottom middle, 5 bottom-right, 6 right middle, 7 top-right, 8 top
// middle).
//
// Positions are canvas points; knob sizes are window units, turned into canvas points by
// the view's knob scale (1 / zoom), so knobs keep their size on the screen.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Interaction/HandleSize.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QTransform>

namespace SelectionKnobs {

/// Side of a knob square, in window units.
inline double knobSize()
{
    return HandleSize::preferredSide();
}
/// Distance of the rotation knob above the top edge, in window units.
constexpr double RotationKnobDistance = Graphic::rotationKnobDistance;

/// A frame as a graphic draws it: `rect` turned by `rotation` degrees about its centre.
struct VANTATAVLOAPP_EXPORT Frame
{
    QRectF rect;
    double rotation = 0.0;

    static Frame ofGraphic(const Graphic &graphic) { return {graphic.bounds(), graphic.rotation()}; }
    QTransform transform() const;
    /// The point of knob `number` (1 to 8), on the canvas.
    QPointF knobPoint(int number) const;
};

/// The frame knob (1 to 8) whose square holds `point`, else 0. Later knobs win, so the corner
/// knobs of a tiny frame stay reachable.
VANTATAVLOAPP_EXPORT int frameKnobUnderPoint(const Frame &frame, const QPointF &point, double knobScale);

/// The frame after knob `number` was dragged to `point`: the opposite knob keeps its place on
/// the canvas; side knobs change one dimension. `keepAspect` keeps the start's proportions
/// (corner knobs). A frame dragged past its opposite side is turned the right way round.
VANTATAVLOAPP_EXPORT QRectF resizedRect(const Frame &start, int number, const QPointF &point, bool keepAspect);

/// `rect` of a member of a frame resized from `from` to `to`: scaled with the frame.
VANTATAVLOAPP_EXPORT QRectF scaledMemberRect(const QRectF &rect, const QRectF &from, const QRectF &to);

} // namespace SelectionKnobs
