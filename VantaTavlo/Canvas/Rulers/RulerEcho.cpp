/*
 * Works out the ruler lines that a moving frame and dragged points call for, and passes the mover
 * only the differences from the lines kept since the last call.
 */
#include "RulerEcho.h"

#include <cmath>

RulerEcho::Lines RulerEcho::spanLines(double min, double length)
{
    // A span from 10.2 of length 20 gives 10, 20 and 31. From 10, length 1 gives 10 and 11 with
    // the max dropped, and length 0 gives 10 alone.
    Lines lines {std::floor(min), std::round(min + length / 2), std::ceil(min + length)};
    if (lines[1] == lines[2]) {
        lines[2] = -1;
        if (lines[0] == lines[1])
            lines[1] = -1;
    }
    return lines;
}

void RulerEcho::update(const QRectF &frame, const std::array<QPointF, 3> &points, bool hasPoints, const Mover &mover)
{
    std::array<double, 6> rect {-1, -1, -1, -1, -1, -1};
    if (!frame.isEmpty()) {
        const Lines h = spanLines(frame.x(), frame.width());
        const Lines v = spanLines(frame.y(), frame.height());
        rect = {h[0], h[1], h[2], v[0], v[1], v[2]};
    }
    std::array<double, 6> point {-1, -1, -1, -1, -1, -1};
    if (hasPoints) {
        for (size_t i = 0; i < 3; ++i) {
            // Null means both coordinates are zero; such a point keeps its -1 entries.
            if (points[i].isNull())
                continue;
            point[i] = std::floor(points[i].x());
            point[i + 3] = std::floor(points[i].y());
        }
    }
    const auto moveChanged = [&mover](std::array<double, 6> &kept, const std::array<double, 6> &wanted) {
        for (size_t i = 0; i < 6; ++i) {
            if (kept[i] == wanted[i])
                continue;
            if (mover)
                mover(i < 3 ? Qt::Horizontal : Qt::Vertical, kept[i], wanted[i]);
            kept[i] = wanted[i];
        }
    };
    moveChanged(m_rectLines, rect);
    moveChanged(m_pointLines, point);
}
