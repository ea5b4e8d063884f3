#pragma once
// The points of one outline a pen or the point editor is building or changing: anchor points
// in order, each with the control points of the curve in and out of it (equal to the anchor
// for a corner). Turns into a path for a BezierShape.

#include <TavloShapes/Interaction/VTKnob.h>
#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtGui/QPainterPath>

#include <optional>
#include <vector>

class TAVLOSHAPES_EXPORT VTSubpathPoints
{
public:
    struct Point
    {
        QPointF anchor;
        QPointF controlIn;
        QPointF controlOut;
        bool operator==(const Point &) const = default;
    };

    VTSubpathPoints() = default;
    /// The points of the first outline of `path` (curves kept, their controls assigned to the
    /// anchors on either side).
    static VTSubpathPoints fromPath(const QPainterPath &path);

    int count() const { return int(m_points.size()); }
    /// Out-of-range indexes answer a point at the origin.
    Point pointAtIndex(int index) const;
    /// `index` is clamped to 0 ... count().
    void insertPoint(const Point &point, int index);
    void insertPoint(const QPointF &anchor, int index) { insertPoint(Point {anchor, anchor, anchor}, index); }
    /// Moves an anchor with its controls; out-of-range indexes change nothing.
    void setPoint(const Point &point, int index);
    void removePointAtIndex(int index);
    void removeAllPoints() { m_points.clear(); }
    bool isClosed() const { return m_closed; }
    void setClosed(bool closed) { m_closed = closed; }

    /// `point` moved onto the nearest direction from `reference` that is a multiple of 45
    /// degrees (as Shift does while drawing).
    static QPointF constrainPoint(const QPointF &point, const QPointF &reference);

    QPainterPath path() const;

    // Editing by knobs: anchors are knobs of type 1, their incoming and outgoing handles
    // types 2 and 3, all numbered by the anchor's index.
    /// The knob within `reach` (in both coordinates) of `point`: a handle standing off its
    /// anchor wins over the anchor, the first anchor in order over later ones.
    std::optional<VTKnob> knobUnderPoint(const QPointF &point, double reach) const;
    /// Where a knob is; the origin for a knob the outline lacks.
    QPointF pointForKnob(const VTKnob &knob) const;
    /// Drags `knob` to `point`: an anchor carries its handles along; with `pullHandles` the
    /// anchor stays and its outgoing handle goes to `point`, the incoming one to the mirror
    /// place; a handle moves alone.
    void moveKnob(const VTKnob &knob, const QPointF &point, bool pullHandles);
    /// Splits the segment passing within `reach` of `point` at its nearest place there, the
    /// curve unchanged; answers the new anchor's index, or -1 when no segment is that close.
    int insertPointOnOutline(const QPointF &point, double reach);

private:
    std::vector<Point> m_points;
    bool m_closed = false;
};
