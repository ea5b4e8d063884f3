/*
 * Places the eight knobs of a possibly rotated frame, finds the knob under a point and works out
 * the rectangle a knob drag leaves. A resize happens in the frame's unrotated coordinates; the
 * result is then shifted, because a new size also means a new centre to rotate about. No state is
 * kept between calls.
 */
#include "SelectionKnobs.h"

#include <cmath>

namespace SelectionKnobs {

namespace {

// Knob positions as fractions of the frame, by knob number.
constexpr QPointF knobFractions[9] = {{0.5, 0.5}, {0.0, 0.0}, {0.0, 0.5}, {0.0, 1.0}, {0.5, 1.0},
                                      {1.0, 1.0}, {1.0, 0.5}, {1.0, 0.0}, {0.5, 0.0}};

// Knob 1 faces 5, 2 faces 6, and so on round the frame.
int oppositeKnob(int number)
{
    // Knob 1 gives 4 % 8 + 1 = 5 and knob 8 gives 11 % 8 + 1 = 4; adding 1 after the remainder
    // keeps the result in 1 to 8.
    return (number + 3) % 8 + 1;
}

QPointF pointAt(const QRectF &rect, int number)
{
    const QPointF f = knobFractions[number];
    return {rect.left() + f.x() * rect.width(), rect.top() + f.y() * rect.height()};
}

bool isCornerKnob(int number)
{
    return number % 2 == 1;
}

} // namespace

QTransform Frame::transform() const
{
    if (rotation == 0.0)
        return {};
    const QPointF c = rect.center();
    QTransform t;
    // QTransform applies the last call first: the centre moves to the origin, the turn happens
    // there, then the centre moves back.
    t.translate(c.x(), c.y());
    t.rotate(rotation);
    t.translate(-c.x(), -c.y());
    return t;
}

QPointF Frame::knobPoint(int number) const
{
    return transform().map(pointAt(rect, number));
}

static bool inKnobSquare(const QPointF &knob, const QPointF &point, double knobScale)
{
    const double half = knobSize() * knobScale / 2.0;
    return std::abs(point.x() - knob.x()) <= half && std::abs(point.y() - knob.y()) <= half;
}

int frameKnobUnderPoint(const Frame &frame, const QPointF &point, double knobScale)
{
    int found = 0;
    for (int number = 1; number <= 8; ++number) {
        if (inKnobSquare(frame.knobPoint(number), point, knobScale))
            found = number;
    }
    return found;
}

QRectF resizedRect(const Frame &start, int number, const QPointF &point, bool keepAspect)
{
    if (number < 1 || number > 8 || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return start.rect;
    const QRectF r = start.rect;
    const QTransform toCanvas = start.transform();
    const QPointF local = toCanvas.inverted().map(point);
    const int opposite = oppositeKnob(number);
    const QPointF fixed = pointAt(r, opposite);
    const QPointF f = knobFractions[number];

    double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    if (f.x() == 0.0)
        left = local.x();
    else if (f.x() == 1.0)
        right = local.x();
    if (f.y() == 0.0)
        top = local.y();
    else if (f.y() == 1.0)
        bottom = local.y();
    // Dragging the right edge of a frame spanning 0 to 100 to x = -40 gives a width of -40, which
    // normalized() turns into left -40, width 40.
    QRectF sized = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();

    if (keepAspect && isCornerKnob(number) && r.width() > 0 && r.height() > 0) {
        // The larger factor wins: a 100 x 50 frame pulled to 200 x 60 gives max(2, 1.2) = 2 and
        // becomes 200 x 100.
        const double scale = std::max(sized.width() / r.width(), sized.height() / r.height());
        const QSizeF size(r.width() * scale, r.height() * scale);
        // Grow away from the fixed corner, on the side the pointer is.
        const double x = local.x() < fixed.x() ? fixed.x() - size.width() : fixed.x();
        const double y = local.y() < fixed.y() ? fixed.y() - size.height() : fixed.y();
        sized = QRectF(QPointF(x, y), size);
    }

    // Keep the fixed knob where it was on the canvas: the frame turns about its own centre.
    const QPointF fixedOnCanvas = toCanvas.map(fixed);
    const Frame moved {sized, start.rotation};
    const int newOpposite = [&] {
        // After flipping through the fixed side, the fixed point is another knob of the new frame.
        for (int candidate = 1; candidate <= 8; ++candidate) {
            // qFuzzyCompare is relative and hardly ever matches against 0, hence the 1.0 added to
            // both sides.
            if (qFuzzyCompare(pointAt(sized, candidate).x() + 1.0, fixed.x() + 1.0)
                && qFuzzyCompare(pointAt(sized, candidate).y() + 1.0, fixed.y() + 1.0))
                return candidate;
        }
        return 0;
    }();
    if (newOpposite == 0 || start.rotation == 0.0)
        return sized;
    // A 100 x 100 frame at the origin, turned 90 degrees, with knob 6 dragged to (50, 200) becomes
    // 200 x 100. Its knob 2 would land at (100, -50) instead of (50, 0), so the rectangle moves by
    // (-50, 50).
    return sized.translated(fixedOnCanvas - moved.knobPoint(newOpposite));
}

QRectF scaledMemberRect(const QRectF &rect, const QRectF &from, const QRectF &to)
{
    // A start frame without width or height has no ratio on that axis, so members keep their size
    // there and are just shifted.
    const double sx = from.width() > 0 ? to.width() / from.width() : 1.0;
    const double sy = from.height() > 0 ? to.height() / from.height() : 1.0;
    return {to.left() + (rect.left() - from.left()) * sx, to.top() + (rect.top() - from.top()) * sy, rect.width() * sx,
            rect.height() * sy};
}

} // namespace SelectionKnobs
