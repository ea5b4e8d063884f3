/*
 * Turns a pointer position into the increment a drag still has to apply. step subtracts the
 * running total from the pointer's travel, snaps the bounds displaced by the rest, then advances
 * total and bounds by the result, so each call builds on the one before. The two have to change
 * together, or the next snap would start from a stale place.
 */
#include "MoveOffset.h"

#include <cmath>

MoveOffset::MoveOffset(const QPointF &start, const QRectF &bounds, bool several, GridSnap snap)
    : m_start(start), m_bounds(bounds), m_several(several), m_snap(std::move(snap))
{
    if (!m_snap)
        m_snap = [](const QPointF &p) { return p; };
}

QPointF MoveOffset::snapped(const QPointF &raw) const
{
    const QPointF origin = m_bounds.topLeft() + raw;
    QPointF snappedOrigin;
    if (m_several || m_bounds.width() == 1.0 || m_bounds.height() == 1.0) {
        snappedOrigin = m_snap(origin);
    } else {
        // The edge nearer a grid line wins; the far edge only when strictly nearer.
        const QPointF size(m_bounds.width(), m_bounds.height());
        // On a 10-point grid, with a width of 15 and edges moved to 3 and 18, near is 0 (a move of
        // -3) and far is 20 - 15 = 5 (a move of 2), so the far edge wins.
        const QPointF near = m_snap(origin);
        const QPointF far = m_snap(origin + size) - size;
        const QPointF nearMove = near - origin;
        const QPointF farMove = far - origin;
        snappedOrigin = {std::abs(farMove.x()) < std::abs(nearMove.x()) ? far.x() : near.x(),
                         std::abs(farMove.y()) < std::abs(nearMove.y()) ? far.y() : near.y()};
    }
    return snappedOrigin - m_bounds.topLeft();
}

QPointF MoveOffset::step(const QPointF &current, bool shift)
{
    QPointF d = snapped((current - m_start) - m_total);
    if (shift) {
        const double ax = std::abs(current.x() - m_start.x()) + m_xBias;
        const double ay = std::abs(current.y() - m_start.y()) + m_yBias;
        if (ax <= ay) {
            // Takes back the sideways travel applied so far, bringing that part of the total to 0.
            // With Vertical taken and 20 points of vertical travel, Horizontal needs more than 70
            // to win.
            d.setX(-m_total.x());
            m_axis = Axis::Vertical;
            m_yBias = AxisBias;
            m_xBias = 0.0;
        } else {
            d.setY(-m_total.y());
            m_axis = Axis::Horizontal;
            m_xBias = AxisBias;
            m_yBias = 0.0;
        }
    } else {
        m_axis = Axis::Free;
    }
    m_total += d;
    m_bounds.translate(d);
    return d;
}
