/*
 * Holds one outline as editable points, each an anchor with an incoming and an outgoing handle,
 * and converts between these points and a painter path. A segment is shaped by the outgoing handle
 * of one point and the incoming handle of the next, and is straight when both rest on their
 * anchors. A knob found by knobUnderPoint() can be passed to pointForKnob() and moveKnob(). Its
 * number is a point index, so a knob kept across an insertion or removal may name a different
 * point.
 */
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
            // The first control point belongs to the point already stored and the second to the
            // new one, whose outgoing handle rests on its anchor unless another curve follows.
            points.m_points.back().controlOut = QPointF(e);
            const QPointF in = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            points.m_points.push_back({end, in, end});
            i += 2;
        }
    }
    // A closing segment back to the start ends the outline.
    if (points.count() > 2 && points.m_points.front().anchor == points.m_points.back().anchor) {
        // The last point repeats the start and is dropped, so its incoming handle has to move to
        // the first point or it would be lost.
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
    // With the clamp, an index of count() or more appends and a negative one inserts at the front.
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
    // Turns the line about `reference` and keeps its length. From (0, 0), the point (10, 1) lies
    // at about 354.3 degrees; divided by 45 that is 7.87, which rounds to 8 and gives 360 degrees,
    // so the result is about (10.05, 0).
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

std::optional<VTKnob> VTSubpathPoints::knobUnderPoint(const QPointF &point, double reach) const
{
    const auto within = [&](const QPointF &p) {
        // Tests a square, not a circle: with a reach of 4, a point 4 off on both axes still hits.
        return std::abs(p.x() - point.x()) <= reach && std::abs(p.y() - point.y()) <= reach;
    };
    // Handles are tried before anchors, so one lying close to an anchor can still be picked. A
    // handle resting on its anchor is passed over, which leaves that spot to the anchor in the
    // second loop.
    for (int i = 0; i < count(); ++i) {
        const Point &p = m_points[size_t(i)];
        if (p.controlIn != p.anchor && within(p.controlIn))
            return VTKnob::knobWithNumber(i, VTKnob::ControlIn);
        if (p.controlOut != p.anchor && within(p.controlOut))
            return VTKnob::knobWithNumber(i, VTKnob::ControlOut);
    }
    for (int i = 0; i < count(); ++i) {
        if (within(m_points[size_t(i)].anchor))
            return VTKnob::knobWithNumber(i, VTKnob::PathPoint);
    }
    return std::nullopt;
}

QPointF VTSubpathPoints::pointForKnob(const VTKnob &knob) const
{
    const Point p = pointAtIndex(knob.knobNumber);
    switch (knob.knobType) {
    case VTKnob::ControlIn: return p.controlIn;
    case VTKnob::ControlOut: return p.controlOut;
    default: return p.anchor;
    }
}

void VTSubpathPoints::moveKnob(const VTKnob &knob, const QPointF &point, bool pullHandles)
{
    if (knob.knobNumber < 0 || knob.knobNumber >= count())
        return;
    Point &p = m_points[size_t(knob.knobNumber)];
    switch (knob.knobType) {
    case VTKnob::ControlIn: p.controlIn = point; break;
    case VTKnob::ControlOut: p.controlOut = point; break;
    default:
        if (pullHandles) {
            // The anchor stays and the handles mirror each other: with the anchor (10, 10) and the
            // point (14, 12), the incoming handle goes to (6, 8).
            p.controlOut = point;
            p.controlIn = 2 * p.anchor - point;
        } else {
            // Moves the handles along with the anchor, so they keep their offsets from it.
            const QPointF delta = point - p.anchor;
            p.anchor += delta;
            p.controlIn += delta;
            p.controlOut += delta;
        }
        break;
    }
}

namespace {

QPointF lerp(const QPointF &a, const QPointF &b, double t)
{
    return a + (b - a) * t;
}

QPointF cubicPoint(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

} // namespace

int VTSubpathPoints::insertPointOnOutline(const QPointF &point, double reach)
{
    // A closed outline has one more segment, from the last point back to the first. An empty open
    // one gives -1, and the loop does not run.
    const int segments = m_closed ? count() : count() - 1;
    int bestSegment = -1;
    double bestT = 0;
    // Starting at `reach` makes it the limit: a sample farther away is not taken.
    double bestDistance = reach;
    constexpr int Steps = 200;
    for (int s = 0; s < segments; ++s) {
        const Point &from = m_points[size_t(s)];
        const Point &to = m_points[size_t((s + 1) % count())];
        // Leaves out t = 0 and t = 1, so the ends of a segment are not sampled.
        for (int k = 1; k < Steps; ++k) {
            const double t = double(k) / Steps;
            const QPointF on = cubicPoint(from.anchor, from.controlOut, to.controlIn, to.anchor, t);
            const double distance = QLineF(on, point).length();
            if (distance <= bestDistance) {
                bestDistance = distance;
                bestSegment = s;
                bestT = t;
            }
        }
    }
    if (bestSegment < 0)
        return -1;
    Point &from = m_points[size_t(bestSegment)];
    Point &to = m_points[size_t((bestSegment + 1) % count())];
    const int index = bestSegment + 1;
    if (from.controlOut == from.anchor && to.controlIn == to.anchor) {
        // A straight segment gets a corner on it.
        insertPoint(lerp(from.anchor, to.anchor, bestT), index);
        return index;
    }
    // De Casteljau: the two halves of the curve meet at the new anchor.
    const QPointF p01 = lerp(from.anchor, from.controlOut, bestT);
    const QPointF p12 = lerp(from.controlOut, to.controlIn, bestT);
    const QPointF p23 = lerp(to.controlIn, to.anchor, bestT);
    const QPointF p012 = lerp(p01, p12, bestT);
    const QPointF p123 = lerp(p12, p23, bestT);
    // At t = 0.5, with anchors (0, 0) and (8, 0) and handles (0, 8) and (8, 8), p012 is (2, 6) and
    // p123 is (6, 6), so the new anchor is (4, 6).
    const Point split {lerp(p012, p123, bestT), p012, p123};
    // The neighbours' handles must be set before insertPoint(), which can reallocate the points
    // and leave `from` and `to` dangling.
    from.controlOut = p01;
    to.controlIn = p23;
    insertPoint(split, index);
    return index;
}
