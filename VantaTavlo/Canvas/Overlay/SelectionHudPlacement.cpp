/*
 * Picks a side for the bar from the room around the selection, centres it there and keeps it off
 * the visible area's left and right edges.
 */
#include "SelectionHudPlacement.h"

SelectionHudPlacement SelectionHudPlacement::place(const QRectF &s, const QRectF &v, const QSizeF &bar, bool editing)
{
    SelectionHudPlacement result;
    if (!v.contains(s) && !v.intersects(s)) {
        result.hidden = true;
        return result;
    }
    const double w = bar.width();
    const bool roomBelow = s.top() - Room >= 0 && v.bottom() > s.top();
    const bool roomAbove = s.bottom() + Room < v.bottom();
    // QRectF's top() is the smaller y: in these upward coordinates it is the lower edge.
    if (editing)
        result.side = roomAbove ? Side::Above : roomBelow ? Side::Below : Side::Fallback;
    else
        result.side = roomBelow ? Side::Below : roomAbove ? Side::Above : Side::Fallback;

    double x = s.center().x() - w / 2;
    double y = 0;
    switch (result.side) {
    case Side::Below:
        y = s.top() - (BarHeight + Gap);
        break;
    case Side::Above:
        y = s.bottom() + Gap;
        break;
    case Side::Fallback:
        x = (v.width() - w) / 2;
        y = v.top() + BarHeight + Gap;
        break;
    }
    // With a visible area from 0 to 400 and a bar 200 wide centred on 380, x starts at 280 and
    // becomes 192. The left margin is tested first, so it wins when the bar is too wide for both.
    if (x < v.left() + Margin)
        x = v.left() + Margin;
    else if (x + w + Margin > v.right())
        x = v.right() - w - Margin;
    result.frame = QRectF(x, y, w, bar.height());
    return result;
}
