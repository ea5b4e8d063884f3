#pragma once
// The lines the rulers show while graphics move: the left, middle and right (top, middle and
// bottom) of the moving frame, and the ticks of a point being dragged with its two control
// points. Only lines whose place changed are moved; -1 stands for no line.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <array>
#include <functional>

class VANTATAVLOAPP_EXPORT RulerEcho
{
public:
    using Lines = std::array<double, 3>;
    /// Moves one ruler's line from a location to another (ruler coordinates; -1: none).
    using Mover = std::function<void(Qt::Orientation ruler, double from, double to)>;

    /// The min, middle and max lines of a span on a ruler: floor, the middle rounded (halves
    /// away from zero) and ceil; a max equal to the middle is dropped, and then a middle equal
    /// to the min. An empty span has no lines.
    static Lines spanLines(double min, double length);

    /// The moving frame (ruler coordinates along each ruler: x and width for the horizontal
    /// one, y and height for the vertical one) and the dragged points; an empty frame and
    /// null points draw nothing.
    void update(const QRectF &frame, const std::array<QPointF, 3> &points, bool hasPoints, const Mover &mover);
    /// Removes every line drawn.
    void stop(const Mover &mover) { update({}, {}, false, mover); }

private:
    std::array<double, 6> m_rectLines {-1, -1, -1, -1, -1, -1};
    std::array<double, 6> m_pointLines {-1, -1, -1, -1, -1, -1};
};
