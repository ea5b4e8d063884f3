/*
 * Adds two gluable ends to a shaped graphic and leaves the gluing itself to GluedEnd. Both public
 * setters pass through setEnd, which hands GluedEnd::change one function that stores the
 * connection and another that undoes it. The raw setter underneath can also be used alone.
 */
#include "ConnectedGraphic.h"

#include "GluedEnd.h"

#include <QtGui/QPainterPath>

ConnectedGraphic::ConnectedGraphic(const ShapedGraphic &shaped)
    : ShapedGraphic(shaped)
{
}

// Passes on only the shaped part, so m_head and m_tail start out unconnected; copy() gets its free
// ends from this.
ConnectedGraphic::ConnectedGraphic(const ConnectedGraphic &other)
    : ShapedGraphic(other)
{
}

ConnectedGraphic::~ConnectedGraphic()
{
    // The glued graphics hold this graphic weakly; they drop expired entries themselves.
}

std::shared_ptr<ConnectedGraphic> ConnectedGraphic::connectedGraphicFromShapedGraphic(const ShapedGraphic &shaped)
{
    return std::shared_ptr<ConnectedGraphic>(new ConnectedGraphic(shaped));
}

QString ConnectedGraphic::className() const
{
    return QStringLiteral("ConnectedGraphic");
}

GraphicPtr ConnectedGraphic::copy() const
{
    return GraphicPtr(new ConnectedGraphic(*this));
}

// GluedEnd receives the opposite end as well as the one being set.
void ConnectedGraphic::setEndRaw(bool head, const VTConnection &connection)
{
    GluedEnd::setRaw(*this, head ? m_head : m_tail, head ? m_tail : m_head, connection);
}

void ConnectedGraphic::setEnd(bool head, const VTConnection &connection)
{
    const auto setRaw = [this, head](const VTConnection &c) { setEndRaw(head, c); };
    // Works on the graphic it is handed and captures nothing; undoing goes through setEnd again,
    // not through the raw setter.
    const auto undo = [](Graphic &g, bool h, const VTConnection &c) { static_cast<ConnectedGraphic &>(g).setEnd(h, c); };
    GluedEnd::change(*this, head, head ? m_head : m_tail, connection, setRaw, undo);
}

void ConnectedGraphic::setHead(const VTConnection &head)
{
    setEnd(true, head);
}

void ConnectedGraphic::setTail(const VTConnection &tail)
{
    setEnd(false, tail);
}

// Control points are left out. A move, a line and a curve make 1 + 1 + 3 = 5 elements but give 3
// points, so the reserve is an upper bound.
std::vector<QPointF> ConnectedGraphic::pathPoints() const
{
    const QPainterPath path = bezierPath();
    std::vector<QPointF> points;
    points.reserve(size_t(path.elementCount()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isCurveTo()) {
            // A curve's two control points follow it; its end point is the second.
            if (i + 2 < path.elementCount())
                points.emplace_back(path.elementAt(i + 2));
            // Steps over the curve's two data elements, which would otherwise be visited on their
            // own.
            i += 2;
        } else if (element.type != QPainterPath::CurveToDataElement) {
            points.emplace_back(element);
        }
    }
    return points;
}

// The ends are tested separately because both may be glued to the same target.
void ConnectedGraphic::connectedTargetWillBeRemoved(Graphic *target)
{
    if (m_tail.target().get() == target)
        setTail(VTConnection());
    if (m_head.target().get() == target)
        setHead(VTConnection());
}
