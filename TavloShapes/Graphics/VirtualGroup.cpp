/*
 * Passes each move, resize and turn on to the member graphics, then unites their frames again, so
 * the stored bounds that hit tests and the next manipulation start from follow the members. Null
 * members are dropped on construction, which lets the loops call members unchecked.
 */
#include "VirtualGroup.h"

#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <algorithm>

VirtualGroup::VirtualGroup(GraphicList members)
    : m_members(std::move(members))
{
    std::erase(m_members, nullptr);
    recompute();
}

GraphicPtr VirtualGroup::copy() const
{
    // The copy constructor is private, so std::make_shared cannot be used here. The new group
    // points at the same member graphics; they are not duplicated.
    return GraphicPtr(new VirtualGroup(*this));
}

void VirtualGroup::recompute()
{
    QRectF united;
    for (const GraphicPtr &member : m_members)
        united = united.isNull() ? member->geometricBounds() : united.united(member->geometricBounds());
    setBoundsRaw(united);
}

bool VirtualGroup::geometryLocked() const
{
    // An empty group counts as locked, since there is nothing to edit.
    return m_members.empty()
        || std::any_of(m_members.begin(), m_members.end(), [](const GraphicPtr &m) { return m->geometryLocked(); });
}

QRectF VirtualGroup::geometricBounds() const
{
    return bounds();
}

QRectF VirtualGroup::drawingBounds() const
{
    QRectF united;
    for (const GraphicPtr &member : m_members)
        united = united.isNull() ? member->drawingBounds() : united.united(member->drawingBounds());
    return united;
}

void VirtualGroup::moveBy(const QPointF &delta)
{
    if (delta.isNull())
        return;
    for (const GraphicPtr &member : m_members)
        member->moveBy(delta);
    recompute();
}

void VirtualGroup::setBounds(const QRectF &newBounds)
{
    const QRectF old = bounds();
    if (old == newBounds)
        return;
    // A frame with no width or height gives no scale factor (it would divide by zero), so only the
    // move of the top left corner is applied.
    if (old.width() <= 0 || old.height() <= 0) {
        moveBy(newBounds.topLeft() - old.topLeft());
        return;
    }
    const double sx = newBounds.width() / old.width();
    const double sy = newBounds.height() / old.height();
    for (const GraphicPtr &member : m_members) {
        const QRectF f = member->bounds();
        // The member's place is scaled by its visual centre, which may differ from the centre of
        // its own bounds; that offset is added back unscaled. With old left 0, width 100 and new
        // width 200, a centre at x 25 goes to 50.
        const QPointF c = member->geometricBounds().center();
        const QPointF mapped(newBounds.left() + (c.x() - old.left()) * sx, newBounds.top() + (c.y() - old.top()) * sy);
        if (member->canSetBounds())
            member->setCenterSize(mapped + (f.center() - c), QSizeF(f.width() * sx, f.height() * sy));
        else
            member->moveBy(mapped - c);
    }
    recompute();
}

void VirtualGroup::setRotation(double degrees)
{
    // Angles are absolute, members turn by the difference: 30 and then 45 turns them by 30 and
    // then 15.
    const double change = degrees - m_turn;
    if (change == 0.0)
        return;
    if (m_turn == 0.0)
        m_pivot = bounds().center(); // one pivot for the whole turn, however many steps it takes
    m_turn = degrees;
    const QPointF pivot = m_pivot;
    QTransform turn;
    turn.translate(pivot.x(), pivot.y());
    turn.rotate(change);
    turn.translate(-pivot.x(), -pivot.y());
    for (const GraphicPtr &member : m_members) {
        // Read before the member turns, so that the move below carries the original centre around
        // the pivot. A member that cannot rotate still travels along.
        const QPointF c = member->center();
        if (member->canRotate())
            member->setRotation(std::fmod(member->rotation() + change, 360.0));
        member->moveBy(turn.map(c) - c);
    }
    // The stand-in keeps no turn of its own: its frame is the members' frame after the turn.
    recompute();
}

QPainterPath VirtualGroup::outlinePath() const
{
    QPainterPath path;
    for (const GraphicPtr &member : m_members)
        path.addPath(member->outlinePath());
    return path;
}

bool VirtualGroup::isHitByPoint(const QPointF &point, double padding, bool clickThrough) const
{
    // Without click-through, the empty space between members counts as a hit too.
    return firstLevelHitGraphic(point, padding) != nullptr || (!clickThrough && bounds().contains(point));
}

GraphicPtr VirtualGroup::firstLevelHitGraphic(const QPointF &point, double padding) const
{
    for (const GraphicPtr &member : m_members)
        if (member->isHitByPoint(point, padding, false))
            return member;
    return nullptr;
}

void VirtualGroup::draw(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    (void)painter;
    (void)properties;
}
