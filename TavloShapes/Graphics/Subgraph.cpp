/*
 * Keeps a background graphic framed around a group's members, or reduced to a small box while
 * collapsed. The background is itself a member, held last in the list and also in m_background.
 * Changes to the members, the margins or the collapsed state lead to fitBackground(), which works
 * out the frame and then resets the group's bounds. Collapsing leaves the members where they are;
 * bounds, hit testing and drawing just switch to the background alone.
 */
#include "Subgraph.h"

#include <TavloShapes/UndoStrings.h>

#include <QtGui/QPainter>

namespace {

// No graphics, or only ones of zero width and height, give a null rectangle, which fitBackground()
// takes as nothing to frame.
QRectF unionOf(const GraphicList &graphics)
{
    QRectF united;
    for (const GraphicPtr &g : graphics)
        united = united.isNull() ? g->geometricBounds() : united.united(g->geometricBounds());
    return united;
}

} // namespace

std::shared_ptr<Subgraph> Subgraph::groupGraphics(const GraphicList &graphics, const GraphicPtr &background)
{
    // A background that is also among the graphics is refused, as it would end up in the member
    // list twice.
    if (!background || std::find(graphics.begin(), graphics.end(), background) != graphics.end())
        return nullptr;
    std::shared_ptr<Subgraph> subgraph(new Subgraph);
    subgraph->m_background = background;
    GraphicList members = graphics;
    members.push_back(background);
    subgraph->setGraphicsRaw(members);
    subgraph->fitBackground();
    // fitBackground() returns before its own reset when there are no members or the frame already
    // matches, so the bounds are reset here too.
    subgraph->resetBoundsIfNeeded();
    return subgraph;
}

std::shared_ptr<Subgraph> Subgraph::subgraphWithName(const QString &name, const GraphicPtr &background)
{
    auto subgraph = groupGraphics({}, background);
    if (subgraph)
        subgraph->setGraphicName(name);
    return subgraph;
}

// m_background is not taken from `other`, because it must point at this copy's own background and
// not at the original's.
Subgraph::Subgraph(const Subgraph &other)
    : Group(other)
    , m_margins(other.m_margins)
    , m_collapsedSize(other.m_collapsedSize)
    , m_collapsedOrigin(other.m_collapsedOrigin)
    , m_collapsed(other.m_collapsed)
{
    // Group's copy copied every member; the background is the last.
    if (!graphics().empty())
        m_background = graphics().back();
}

GraphicPtr Subgraph::copy() const
{
    return GraphicPtr(new Subgraph(*this));
}

GraphicList Subgraph::subGraphics() const
{
    GraphicList result = graphics();
    std::erase(result, m_background);
    return result;
}

void Subgraph::setSubGraphics(const GraphicList &members)
{
    GraphicList all = members;
    // The list passed in may contain the background; removing and appending it keeps it there once
    // and last, where the copy constructor looks for it.
    std::erase(all, m_background);
    all.push_back(m_background);
    setGraphics(all);
    fitBackground();
}

void Subgraph::setMargins(const QMarginsF &margins)
{
    if (margins == m_margins)
        return;
    const QMarginsF old = m_margins;
    m_margins = margins;
    registerUndo([old](Graphic &g) { static_cast<Subgraph &>(g).setMargins(old); }, UndoStrings::tr("Change Margins"));
    fitBackground();
}

void Subgraph::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    willChange();
    const QPointF previousOrigin = m_collapsedOrigin;
    // Must be read before fitBackground() below changes the frame: a background at (10, 20) sized
    // 200 x 100 collapses to 72 x 36 at (10, 20).
    if (collapsed)
        m_collapsedOrigin = m_background->bounds().topLeft();
    m_collapsed = collapsed;
    registerUndo(
        [old = !collapsed, previousOrigin](Graphic &g) {
            auto &subgraph = static_cast<Subgraph &>(g);
            subgraph.setCollapsed(old);
            if (!old)
                subgraph.m_collapsedOrigin = previousOrigin; // undone collapse: as it was before
        },
        collapsed ? UndoStrings::tr("Collapse") : UndoStrings::tr("Expand"));
    fitBackground();
    resetBoundsIfNeeded();
    didChange(GraphicChangeKind::Structure | GraphicChangeKind::Geometry);
}

void Subgraph::collapse()
{
    setCollapsed(true);
}

void Subgraph::expand()
{
    setCollapsed(false);
}

void Subgraph::fitBackground()
{
    // m_fitting turns away nested calls while the background's bounds are being set.
    if (!m_background || m_fitting)
        return;
    QRectF frame;
    if (m_collapsed) {
        frame = QRectF(m_collapsedOrigin, m_collapsedSize);
    } else {
        const QRectF members = unionOf(subGraphics());
        if (members.isNull())
            return;
        // Members covering (0, 0, 100, 50) with margins of 18 give the frame (-18, -18, 136, 86).
        frame = members.marginsAdded(m_margins);
    }
    if (frame == m_background->bounds())
        return;
    m_fitting = true;
    m_background->setBounds(frame);
    m_fitting = false;
    resetBoundsIfNeeded();
}

void Subgraph::resetBoundsIfNeeded()
{
    // Hidden members must not widen the bounds of a collapsed group.
    if (m_collapsed && m_background)
        setBoundsRaw(m_background->geometricBounds());
    else
        Group::resetBoundsIfNeeded();
}

void Subgraph::childDidChange(Graphic *child, GraphicChangeKind kind)
{
    // Members moving or resizing take the background along (the background itself does not).
    if (child != m_background.get() && (kind & GraphicChangeKind::Geometry))
        fitBackground();
    Group::childDidChange(child, kind);
}

bool Subgraph::isHitByPoint(const QPointF &point, double padding, bool clickThrough) const
{
    // The background lies in the group's own coordinates, so the point goes through the inverse of
    // the transform that draw() applies.
    if (m_collapsed)
        return m_background && m_background->isHitByPoint(transform().inverted().map(point), padding, clickThrough);
    return Group::isHitByPoint(point, padding, clickThrough);
}

void Subgraph::draw(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    if (!m_collapsed) {
        Group::draw(painter, properties);
        return;
    }
    if (!m_background)
        return;
    painter.save();
    painter.setTransform(transform(), true);
    m_background->draw(painter, properties);
    painter.restore();
}
