#include "VTSubpathPoints.h"

#include <QtCore/QLineF>

#include <algorithm>
#include <cmath>

VTSubpathPoints VTSubpathPoints::fromPath(const QPainterPath &path)
{
    VTSubpathPoints points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (points.count() > 0)
                break; // the first outline only
            points.insertPoint(QPointF(e), 0);
        } else if (e.isLineTo()) {
            points.insertPoint(QPointF(e), points.count());
        } else if (e.isCurveTo() && i + 2 < path.elementCount() && points.count() > 0) {
            points.m_points.back().controlOut = QPointF(e);
            const QPointF in = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            points.m_points.push_back({end, in, end});
            i += 2;
        }
    }
    // A closing segment back to the start ends the outline.
    if (points.count() > 2 && points.m_points.front().anchor == points.m_points.back().anchor) {
        points.m_points.front().controlIn = points.m_points.back().controlIn;
        points.m_points.pop_back();
        points.m_closed = true;
    }
    return points;
}

VTSubpathPoints::Point VTSubpathPoints::pointAtIndex(int index) const
{
    return index >= 0 && index < count() ? m_points[size_t(index)] : Point {};
}

void VTSubpathPoints::insertPoint(const Point &point, int index)
{
    m_points.insert(m_points.begin() + std::clamp(index, 0, count()), point);
}

void VTSubpathPoints::setPoint(const Point &point, int index)
{
    if (index >= 0 && index < count())
        m_points[size_t(index)] = point;
}

void VTSubpathPoints::removePointAtIndex(int index)
{
    if (index >= 0 && index < count())
        m_points.erase(m_points.begin() + index);
}

QPointF VTSubpathPoints::constrainPoint(const QPointF &point, const QPointF &reference)
{
    QLineF line(reference, point);
    line.setAngle(std::round(line.angle() / 45.0) * 45.0);
    return line.p2();
}

QPainterPath VTSubpathPoints::path() const
{
    QPainterPath path;
    if (m_points.empty())
        return path;
    path.moveTo(m_points.front().anchor);
    auto segment = [&](const Point &from, const Point &to) {
        if (from.controlOut == from.anchor && to.controlIn == to.anchor)
            path.lineTo(to.anchor);
        else
            path.cubicTo(from.controlOut, to.controlIn, to.anchor);
    };
    for (size_t i = 1; i < m_points.size(); ++i)
        segment(m_points[i - 1], m_points[i]);
    if (m_closed && m_points.size() > 2) {
        segment(m_points.back(), m_points.front());
        path.closeSubpath();
    }
    return path;
}
