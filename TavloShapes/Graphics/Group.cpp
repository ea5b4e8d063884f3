#include "Group.h"

#include <algorithm>
#include <cmath>

#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Graphics/LineGraphic.h>

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StylePainting.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {
int membersLaidOutByCaller = 0;
} // namespace

Group::MembersLaidOutByCaller::MembersLaidOutByCaller()
{
    ++membersLaidOutByCaller;
}

Group::MembersLaidOutByCaller::~MembersLaidOutByCaller()
{
    --membersLaidOutByCaller;
}

Group::Group() = default;

Group::Group(const GraphicList &graphics)
{
    setGraphicsRaw(graphics);
}

void Group::setDrawMerged(bool merged, int type)
{
    m_drawMerged = merged;
    m_drawMergedType = merged ? std::clamp(type, 0, 2) : 0;
}

Group::Group(const Group &other)
    : Graphic(other)
    , m_onlyConnectToTheGroup(other.m_onlyConnectToTheGroup)
    , m_drawMerged(other.m_drawMerged)
    , m_drawMergedType(other.m_drawMergedType)
{
    GraphicList copies;
    copies.reserve(other.m_graphics.size());
    for (const GraphicPtr &member : other.m_graphics)
        copies.push_back(member->copy());
    setGraphicsRaw(copies);
}

Group::~Group()
{
    for (const GraphicPtr &member : m_graphics)
        if (member->group() == this)
            member->setGroup(nullptr);
}

GraphicPtr Group::copy() const
{
    return GraphicPtr(new Group(*this));
}

void Group::setGraphicsRaw(const GraphicList &graphics)
{
    for (const GraphicPtr &member : m_graphics)
        if (member->group() == this) {
            member->setGroup(nullptr);
            member->setLayer(nullptr);
        }
    m_graphics = graphics;
    for (const GraphicPtr &member : m_graphics) {
        member->setGroup(this);
        member->setLayer(layer());
    }
    resetBoundsIfNeeded();
}

void Group::setGraphics(const GraphicList &graphics)
{
    if (graphics == m_graphics)
        return;
    GraphicList old = m_graphics;
    willChange();
    VTModel *canvas = model();
    setGraphicsRaw(graphics);
    if (canvas) {
        // Members that left are no longer found by identifier: only the undo steps keep them,
        // and once those go, so do they.
        for (const GraphicPtr &member : old)
            if (member->group() != this)
                canvas->forgetUniqueIDs(member.get());
        for (const GraphicPtr &member : allGraphics())
            canvas->noteUniqueID(member.get());
    }
    registerUndo([old](Graphic &g) { static_cast<Group &>(g).setGraphics(old); }, UndoStrings::tr("Change Group"));
    didChange(GraphicChangeKind::Structure);
    if (canvas && canvas->allowsNotifications() && allowsNotifications())
        canvas->post(ModelNotifications::GroupDidSetGraphicsNotification);
}

GraphicList Group::flattenedGraphics() const
{
    GraphicList result;
    for (const GraphicPtr &member : m_graphics) {
        if (auto group = std::dynamic_pointer_cast<Group>(member)) {
            GraphicList inner = group->flattenedGraphics();
            result.insert(result.end(), inner.begin(), inner.end());
        } else {
            result.push_back(member);
        }
    }
    return result;
}

GraphicList Group::allGraphics() const
{
    GraphicList result;
    for (const GraphicPtr &member : m_graphics) {
        result.push_back(member);
        if (auto group = std::dynamic_pointer_cast<Group>(member)) {
            GraphicList inner = group->allGraphics();
            result.insert(result.end(), inner.begin(), inner.end());
        }
    }
    return result;
}

void Group::resetBoundsIfNeeded()
{
    QRectF united;
    for (const GraphicPtr &member : m_graphics)
        united = united.isNull() ? member->geometricBounds() : united.united(member->geometricBounds());
    // Bounds of a group follow its members; they carry no undo of their own.
    setBoundsRaw(united);
}

void Group::setOnlyConnectToTheGroup(bool only)
{
    changeValue(m_onlyConnectToTheGroup, only, [](Graphic &g, bool v) { static_cast<Group &>(g).setOnlyConnectToTheGroup(v); },
                GraphicChangeKind::Data, UndoStrings::tr("Change Connections"));
}

void Group::childDidChange(Graphic *, GraphicChangeKind kind)
{
    if (!(kind & GraphicChangeKind::Geometry) || m_settingMembers)
        return;
    const QRectF old = bounds();
    resetBoundsIfNeeded();
    if (bounds() == old)
        return;
    if (!m_turning)
        m_turnPivot.reset();
    keepMembersInPlace(old.center());
    // Whatever stays turned about a new centre moved on the canvas.
    frameDidChange();
    if (group())
        group()->childDidChange(this, GraphicChangeKind::Geometry);
}

bool Group::keepsMembersInPlace() const
{
    // Groups still being built are laid out by their builder, as lines off a canvas do not
    // follow their targets; undo and redo restore the members' places themselves.
    if (!model() || membersLaidOutByCaller > 0)
        return false;
    const UndoManager *undo = undoManager();
    return !undo || (!undo->isUndoing() && !undo->isRedoing());
}

void Group::shiftMembers(const QPointF &delta)
{
    if (std::abs(delta.x()) < 1e-9 && std::abs(delta.y()) < 1e-9)
        return;
    // The bounds go first, so that lines moved below find outside targets through the
    // final turn.
    setBoundsRaw(bounds().translated(delta));
    m_settingMembers = true;
    {
        // Lines go last and find their moved targets as they move; they are not to follow
        // them a second time.
        const LineGraphic::DeferredEndUpdates deferred;
        for (const bool lines : {false, true})
            for (const GraphicPtr &member : m_graphics)
                if ((dynamic_cast<const LineGraphic *>(member.get()) != nullptr) == lines)
                    member->moveBy(delta);
    }
    m_settingMembers = false;
    resetBoundsIfNeeded();
}

void Group::keepMembersInPlace(const QPointF &oldCentre)
{
    if (!keepsMembersInPlace())
        return;
    // Turned about the new centre, every member would move on the canvas by (1 - L)(c' - c),
    // where L is the turn without its translation; moving them all by (L - 1)(c' - c) inside
    // the group takes that back.
    const QTransform turn = transform();
    const QPointF shift = bounds().center() - oldCentre;
    shiftMembers(turn.map(shift) - turn.map(QPointF()) - shift);
}

void Group::setRotation(double degrees)
{
    const bool keep = keepsMembersInPlace();
    const QTransform before = transform();
    // While the group turns, lines following outside targets move its centre: the turn stays
    // about the point it started from.
    const QPointF pivot = keep && m_turnPivot ? *m_turnPivot : bounds().center();
    m_turning = true;
    Graphic::setRotation(degrees);
    bool invertible = false;
    const QTransform back = QTransform(before.m11(), before.m12(), before.m21(), before.m22(), 0, 0).inverted(&invertible);
    if (keep && invertible) {
        const QTransform after = transform();
        const QTransform step = back * QTransform(after.m11(), after.m12(), after.m21(), after.m22(), 0, 0);
        const QPointF off = pivot - bounds().center();
        shiftMembers(off - step.map(off));
    }
    followOutsideTargets();
    m_turning = false;
    m_turnPivot = keep ? std::optional<QPointF>(pivot) : std::nullopt;
    frameDidChange();
}

void Group::followOutsideTargets()
{
    for (const GraphicPtr &member : allGraphics()) {
        const auto *line = dynamic_cast<const LineGraphic *>(member.get());
        const auto *connecting = dynamic_cast<const LinelikeConnectingGraphic *>(member.get());
        if (!line && !connecting)
            continue;
        for (const VTConnection *end : {line ? &line->tail() : &connecting->tail(), line ? &line->head() : &connecting->head()}) {
            const GraphicPtr target = end->target();
            const Graphic *holder = target ? target->group() : nullptr;
            while (holder && holder != this)
                holder = holder->group();
            if (target && !holder) {
                member->connectedTargetDidChange(target.get());
                break;
            }
        }
    }
}

void Group::frameDidChange()
{
    const bool turned = !transform().isIdentity();
    if (!turned && !m_wasTurned)
        return;
    m_wasTurned = turned;
    for (const GraphicPtr &member : allGraphics())
        for (const GraphicPtr &line : member->connectedLinelikeGraphics()) {
            // Lines inside the group turn with their targets.
            const Graphic *holder = line->group();
            while (holder && holder != this)
                holder = holder->group();
            if (!holder)
                line->connectedTargetDidChange(member.get());
        }
}

void Group::setLayer(VTLayer *layer)
{
    Graphic::setLayer(layer);
    for (const GraphicPtr &member : m_graphics)
        member->setLayer(layer);
}

void Group::setBounds(const QRectF &newBounds)
{
    const QRectF old = bounds();
    m_turnPivot.reset();
    if (old == newBounds)
        return;
    // A side of no length has nothing to stretch: along it the members only move, as a line's
    // points do. Every other side scales.
    const bool flatX = old.width() <= 0;
    const bool flatY = old.height() <= 0;
    if (old.size() == newBounds.size() || (flatX && flatY)) {
        moveBy(newBounds.topLeft() - old.topLeft());
        return;
    }
    // Scale every member's frame from the old bounds into the new ones; each member
    // registers its own undo, so the whole resize undoes as one group.
    const double sx = flatX ? 1.0 : newBounds.width() / old.width();
    const double sy = flatY ? 1.0 : newBounds.height() / old.height();
    willChange();
    m_settingMembers = true;
    for (const GraphicPtr &member : m_graphics) {
        if (member->autoresizingMask() != 0) {
            member->setBounds(member->autoresizedFrame(old, newBounds));
            continue;
        }
        const QRectF r = member->bounds();
        member->setBounds(QRectF(newBounds.left() + (r.left() - old.left()) * sx,
                                 newBounds.top() + (r.top() - old.top()) * sy, r.width() * sx, r.height() * sy));
    }
    m_settingMembers = false;
    resetBoundsIfNeeded();
    didChange(GraphicChangeKind::Geometry);
    frameDidChange();
}

void Group::moveBy(const QPointF &delta)
{
    if (delta.isNull())
        return;
    m_turnPivot.reset();
    willChange();
    m_settingMembers = true;
    for (const GraphicPtr &member : m_graphics)
        member->moveBy(delta);
    m_settingMembers = false;
    resetBoundsIfNeeded();
    didChange(GraphicChangeKind::Geometry);
    frameDidChange();
}

QRectF Group::geometricBounds() const
{
    return transform().mapRect(bounds());
}

QRectF Group::drawingBounds() const
{
    QRectF united;
    for (const GraphicPtr &member : m_graphics)
        united = united.isNull() ? member->drawingBounds() : united.united(member->drawingBounds());
    united = transform().mapRect(united);
    if (m_drawMerged && shadowType() != 0)
        united = united.united(StylePainting::shadowBounds(mergedOutline().boundingRect(), *shadowStyle()));
    return united;
}

QPainterPath Group::mergedOutline() const
{
    if (!m_drawMerged || m_graphics.empty())
        return {};
    QPainterPath result = m_graphics.back()->outlinePath();
    for (size_t i = 0; i + 1 < m_graphics.size(); ++i) {
        const QPainterPath other = m_graphics[i]->outlinePath();
        switch (m_drawMergedType) {
        case 1: result = result.subtracted(other); break;
        case 2: result = result.intersected(other); break;
        default: result = result.united(other); break;
        }
    }
    return transform().map(result);
}

int Group::shadowType() const
{
    if (!m_drawMerged)
        return 0;
    const auto shadow = shadowStyle();
    return shadow && shadow->drawsShadow() ? int(shadow->shadowType()) : 0;
}

void Group::drawShadow(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    if (shadowType() == 0)
        return;
    StylePainting::drawShadow(painter, mergedOutline(), *shadowStyle(), properties.pixelsPerPoint);
}

QPainterPath Group::outlinePath() const
{
    QPainterPath path;
    for (const GraphicPtr &member : m_graphics)
        path.addPath(member->outlinePath());
    return transform().map(path);
}

bool Group::isHitByPoint(const QPointF &point, double padding, bool clickThrough) const
{
    const QPointF local = transform().inverted().map(point);
    for (const GraphicPtr &member : m_graphics)
        if (member->isVisible() && member->isHitByPoint(local, padding, clickThrough))
            return true;
    return false;
}

void Group::draw(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    painter.save();
    painter.setTransform(transform(), true);
    // Back to front: the list is front-most first.
    for (auto it = m_graphics.rbegin(); it != m_graphics.rend(); ++it)
        if ((*it)->isVisible())
            (*it)->draw(painter, properties);
    painter.restore();
}
