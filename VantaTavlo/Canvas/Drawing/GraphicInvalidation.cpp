/*
 * Works out in canvas points how much to repaint for a graphic, and which open groups remain after
 * a deletion. rectForGraphic starts from the caller's base rectangle and only ever enlarges it:
 * first by spilled text, then, for a sole selection, by the selection marks, using withKnobSquares
 * for the knobs. The functions keep no state, so the caller passes the zoom and selection each
 * time.
 */
#include "GraphicInvalidation.h"

#include <TavloShapes/Graphics/Group.h>

#include "Canvas/SelectionKnobs.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>

#include <cmath>

namespace GraphicInvalidation {

QRectF withKnobSquares(const QRectF &rect, const std::vector<QPointF> &points, double pixelsPerPoint)
{
    const double ppp = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0;
    // Dividing by the zoom keeps the square constant on screen: at zoom 2 half is 3, so 6 canvas
    // points cover 12 window units.
    const double half = KnobSquare / 2 / ppp;
    QRectF r = rect;
    for (const QPointF &p : points) {
        const QRectF square(p.x() - half, p.y() - half, 2 * half, 2 * half);
        r = r.isNull() ? square : r.united(square);
    }
    return r;
}

QRectF rectForGraphic(const Graphic &graphic, const QRectF &base, bool soleSelection, double pixelsPerPoint)
{
    QRectF r = base;
    // Asked of each of thousands of moved graphics: a line is told by its own answer, not by a
    // failing cast.
    const auto *solid = graphic.isConsideredALine() ? nullptr : dynamic_cast<const SolidGraphic *>(&graphic);
    // Clipped text cannot leave the shape, so its bounds are not asked for.
    if (solid && solid->textFlow() != VTTextFlow::ClipOverflow) {
        const QRectF text = solid->textDrawingBounds();
        if (!text.isEmpty())
            r = r.united(text);
    }
    if (!soleSelection)
        return r;
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic)) {
        if (line->lineType() == VTLineType::Bezier) {
            QRectF controls;
            for (const QPointF &p : line->points())
                controls = controls.isNull() ? QRectF(p, QSizeF(0, 0)) : controls.united(QRectF(p, QSizeF(0, 0)));
            if (!line->points().empty())
                r = r.united(controls.adjusted(-ControlPointMargin, -ControlPointMargin, ControlPointMargin,
                                               ControlPointMargin));
        }
        return r;
    }
    // Null for a line, so knob squares are added to solid graphics only.
    if (solid) {
        const auto frame = SelectionKnobs::Frame::ofGraphic(graphic);
        std::vector<QPointF> knobs;
        for (int n = 1; n <= 8; ++n)
            knobs.push_back(frame.knobPoint(n));
        r = withKnobSquares(r, knobs, pixelsPerPoint);
    }
    return r;
}

QRectF rotatingRect(const QRectF &rect)
{
    // The diagonal is the widest extent at any angle. For 30 × 40 it is 50, so dx is 48 + 10 and
    // dy 48 + 5, giving a square of side 146 about the same centre.
    const double d = float(std::hypot(rect.width(), rect.height()));
    const double dx = RotationMargin + (d - rect.width()) / 2;
    const double dy = RotationMargin + (d - rect.height()) / 2;
    return rect.adjusted(-dx, -dy, dx, dy);
}

std::vector<Group *> survivingOpenGroups(const std::vector<Group *> &openGroups)
{
    std::vector<Group *> kept;
    // The order is kept, so the first survivor is the innermost; the result may be empty.
    for (Group *group : openGroups)
        if (group && group->layer())
            kept.push_back(group);
    return kept;
}

} // namespace GraphicInvalidation
