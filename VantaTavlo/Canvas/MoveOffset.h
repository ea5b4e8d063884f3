#pragma once
// The offset of one step of a drag that moves graphics: the pointer's travel since the start,
// less what was applied already, snapped to the canvas grid and, with Shift, held to one axis.
// The axis choice has hysteresis: once an axis is taken, the other wins only when its travel
// is longer by more than AxisBias points.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <functional>

class VANTATAVLOAPP_EXPORT MoveOffset
{
public:
    static constexpr double AxisBias = 50.0;
    enum class Axis { Free = 0, Vertical = 1, Horizontal = 2 };
    /// Snaps a canvas point to the grid (identity when the canvas does not snap).
    using GridSnap = std::function<QPointF(const QPointF &)>;

    /// `bounds` are the moved graphics' bounds at the start; `several`: more than one graphic
    /// moves (their common origin is snapped, not their edges).
    MoveOffset(const QPointF &start, const QRectF &bounds, bool several, GridSnap snap);

    /// The offset to apply for pointer position `current`; the caller applies it and the
    /// offset adds to the total.
    QPointF step(const QPointF &current, bool shift);
    /// Adds a correction made after the step (a smart guide's pull) to what was applied.
    void adjust(const QPointF &correction)
    {
        m_total += correction;
        m_bounds.translate(correction);
    }
    QPointF totalMove() const { return m_total; }
    QRectF movedBounds() const { return m_bounds; }
    Axis axis() const { return m_axis; }

private:
    QPointF snapped(const QPointF &raw) const;

    QPointF m_start;
    QRectF m_bounds;
    bool m_several;
    GridSnap m_snap;
    QPointF m_total;
    double m_xBias = 0.0;
    double m_yBias = 0.0;
    Axis m_axis = Axis::Free;
};
