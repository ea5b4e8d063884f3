/*
 * Holds a canvas object's geometry, flags and place, and runs its undoable changes through one
 * sequence: willChange() notes the old area, the field is set, registerUndo() records the way
 * back, and didChange() tells the containers, glued lines, instances, canvas and portfolio. That
 * order matters, because the old area must be read before the field changes and the undo may run
 * at once. Canvas, portfolio and undo manager are reached through the layer, so a graphic without
 * one mostly changes silently. Drawing bounds are kept between changes and dropped by the
 * graphic's own changes or by a counter shared by the whole process.
 */
#include "Graphic.h"

#include "GraphicCopies.h"
#include "Group.h"
#include "LineGraphic.h"
#include "VTLabelConnection.h"

#include <TavloShapes/Model/CanvasBackgrounds.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/HeldInvalidations.h>
#include <TavloShapes/Themes/StyleGraphicMemo.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QPainterPath>
#include <QtGui/QPainterPathStroker>

#include <QtCore/QtMath>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <span>

namespace {

// Counted per thread, so copies made on other threads do not show in this number and no lock is
// needed.
thread_local std::uint64_t copiesMade = 0;

} // namespace

std::uint64_t GraphicCopies::madeOnThisThread()
{
    return copiesMade;
}

Graphic::Graphic() = default;

// Identifier, layer, group, glued lines and kept bounds stay at their defaults, so the copy starts
// outside any canvas. The style elements are shared with the original, which works because they
// are immutable.
Graphic::Graphic(const Graphic &other)
    : std::enable_shared_from_this<Graphic>()
    , m_rotation(other.m_rotation)
    , m_bounds(other.m_bounds)
    , m_fillStyle(other.m_fillStyle)
    , m_strokeStyle(other.m_strokeStyle)
    , m_shadowStyle(other.m_shadowStyle)
    , m_lineStyle(other.m_lineStyle)
    , m_textPositionStyle(other.m_textPositionStyle)
    , m_styleOverrides(other.m_styleOverrides)
    , m_locked(other.m_locked)
    , m_visible(other.m_visible)
    , m_flippedHorizontally(other.m_flippedHorizontally)
    , m_flippedVertically(other.m_flippedVertically)
    , m_followTheme(other.m_followTheme)
{
    if (other.m_rare) {
        // A copy has no place: it is no line's label, and no graphic is its instance yet.
        m_rare = std::make_unique<RareValues>(*other.m_rare);
        m_rare->labelConnection.reset();
        m_rare->referenceInstances.clear();
    }
    // The reference came along with the rare values, so the copy has to be listed with it as one
    // more instance.
    registerWithReference();
    ++copiesMade;
}

const Graphic::RareValues &Graphic::defaultRareValues()
{
    // One set of defaults serves all graphics without rare values, so reading such a value
    // allocates nothing.
    static const RareValues defaults;
    return defaults;
}

// Writers come through here. A reference that a getter such as userData() returned before the
// first call still points at the shared defaults afterwards.
Graphic::RareValues &Graphic::ownRare()
{
    if (!m_rare)
        m_rare = std::make_unique<RareValues>();
    return *m_rare;
}

Graphic::~Graphic()
{
    // The reference lists its instances as raw pointers, so this entry must go before the object
    // does.
    unregisterFromReference();
    // Instances that took their styles from this graphic now draw with their own.
    if (hasReferenceInstances())
        invalidateAllCachedBounds();
}

void Graphic::setUniqueID(int uniqueID)
{
    m_uniqueID = uniqueID;
    if (VTModel *canvas = model())
        canvas->noteUniqueID(this);
}

// Without a canvas there is no number to draw from, so the answer stays 0 and a later call tries
// again.
int Graphic::getUID()
{
    if (m_uniqueID == 0) {
        if (VTModel *canvas = model())
            setUniqueID(canvas->nextUniqueID());
    }
    return m_uniqueID;
}

void Graphic::setGraphicName(const QString &name)
{
    changeRareValue(&RareValues::graphicName, name, [](Graphic &g, const QString &v) { g.setGraphicName(v); },
                GraphicChangeKind::Data, UndoStrings::tr("Change Name"));
}

Graphic *Graphic::greatestAncestor()
{
    Graphic *top = this;
    while (top->m_group)
        top = top->m_group;
    return top;
}

VTModel *Graphic::model() const
{
    return m_layer ? m_layer->model() : nullptr;
}

VTPortfolio *Graphic::portfolio() const
{
    VTModel *canvas = model();
    return canvas ? canvas->portfolio() : nullptr;
}

namespace {
// The document a graphic belongs to: its canvas's, also for a canvas background (on no layer).
const VTPortfolio *documentOf(const Graphic &graphic)
{
    if (const VTPortfolio *owner = graphic.portfolio())
        return owner;
    if (!graphic.layer() && graphic.isMarkedAsCanvasBackground())
        if (const VTModel *canvas = CanvasBackgrounds::canvasOf(graphic))
            return canvas->portfolio();
    return nullptr;
}
} // namespace

UndoManager *Graphic::undoManager() const
{
    if (VTPortfolio *owner = portfolio())
        return owner->undoManager();
    // A canvas background lies on no layer: its changes are its canvas's.
    if (!m_layer && m_canvasBackground)
        if (const VTModel *canvas = CanvasBackgrounds::canvasOf(*this))
            return canvas->undoManager();
    return nullptr;
}

namespace {
// One counter for every graphic of the process, also read by renderings on other threads.
std::atomic<quint64> &cachedBoundsGeneration()
{
    // Starts at 1 while a graphic's kept generation starts at 0, so a new graphic's slots count as
    // out of date.
    static std::atomic<quint64> generation {1};
    return generation;
}
} // namespace

quint64 Graphic::boundsGeneration()
{
    return cachedBoundsGeneration().load(std::memory_order_relaxed);
}

void Graphic::invalidateAllCachedBounds()
{
    // Stepping the counter makes cachedBounds() drop each graphic's slots at its next read and
    // alters every change stamp, without visiting a single graphic.
    cachedBoundsGeneration().fetch_add(1, std::memory_order_relaxed);
}

void Graphic::setLayer(VTLayer *layer)
{
    // Another canvas may give the graphic another theme, and so another look.
    if (layer != m_layer)
        forgetCachedBounds();
    m_layer = layer;
}

void Graphic::setIsLocked(bool locked)
{
    // The undo step calls this public setter again, which registers the opposite step; that is how
    // redo comes about. The other setters built on changeValue() work the same way.
    changeValue(m_locked, locked, [](Graphic &g, bool v) { g.setIsLocked(v); }, GraphicChangeKind::Data,
                locked ? UndoStrings::tr("Lock") : UndoStrings::tr("Unlock"));
}

bool Graphic::ancestorIsLocked() const
{
    for (const Graphic *g = m_group; g; g = g->m_group)
        if (g->m_locked)
            return true;
    return false;
}

void Graphic::setIsVisible(bool visible)
{
    changeValue(m_visible, visible, [](Graphic &g, bool v) { g.setIsVisible(v); }, GraphicChangeKind::Data,
                visible ? UndoStrings::tr("Show") : UndoStrings::tr("Hide"));
}

bool Graphic::isEditable() const
{
    if (m_locked || ancestorIsLocked())
        return false;
    if (m_layer && m_layer->isLocked())
        return false;
    // A graphic in no portfolio counts as writable.
    if (VTPortfolio *owner = portfolio(); owner && owner->readOnly())
        return false;
    return true;
}

// Undo and redo come back through this setter, so they drop the memo as well.
void Graphic::setUserData(const PlistDictionary &userData)
{
    changeRareValue(&RareValues::userData, userData, [](Graphic &g, const PlistDictionary &v) { g.setUserData(v); },
                GraphicChangeKind::Data, UndoStrings::tr("Change Data"));
    // A style graphic is known by its user data.
    StyleGraphicMemo::forget(model());
}

void Graphic::setLink(std::shared_ptr<const Link> link)
{
    // Links are compared by pointer: an equal link in a new object still counts as a change and
    // gets its own undo step.
    if (rare().link == link)
        return;
    auto old = rare().link;
    willChange();
    ownRare().link = std::move(link);
    registerUndo([old](Graphic &g) { g.setLink(old); }, UndoStrings::tr("Change Action"));
    didChange(GraphicChangeKind::Data);
}

void Graphic::setBounds(const QRectF &bounds)
{
    changeValue(m_bounds, bounds, [](Graphic &g, const QRectF &v) { g.setBounds(v); }, GraphicChangeKind::Geometry,
                UndoStrings::tr("Resize"));
}

void Graphic::setCenterPoint(const QPointF &center)
{
    QRectF moved = m_bounds;
    moved.moveCenter(center);
    // Goes through the virtual setBounds(), so a subclass's override takes part.
    setBounds(moved);
}

void Graphic::moveBy(const QPointF &delta)
{
    if (delta.isNull())
        return;
    // Undo moves by the opposite delta through the virtual moveBy(), so a subclass that moves what
    // it holds also moves it back.
    translateBoundsTo(m_bounds.translated(delta), delta,
                      [&] { registerUndo([delta](Graphic &g) { g.moveBy(-delta); }, UndoStrings::tr("Move")); });
}

// Saves the kept drawing bounds, lets the change forget them, then puts them back shifted. A slot
// whose rectangle starts at x 10 starts at x 15 after a delta of (5, 0), with no style or outline
// worked out again.
void Graphic::translateBoundsTo(const QRectF &frame, const QPointF &delta, const std::function<void()> &moved)
{
    // Must be read before willChange(), which clears the valid bits.
    const std::array<QRectF, BoundsSlotCount> before = m_cachedBounds;
    const quint64 generation = boundsGeneration();
    // Slots kept for an older generation are out of date, so none of them is carried over.
    const quint8 beforeValid = m_cachedBoundsGeneration == generation ? m_cachedBoundsValid : 0;
    willChange();
    m_bounds = frame;
    // Read after willChange(), so that only changes made inside moved() raise the count. If it
    // rises, the graphic may no longer be where `delta` put it, and the shifted bounds cannot be
    // used.
    const quint64 changes = m_changeCount;
    if (moved)
        moved();
    // What the graphic covers moves with it (unless the move was taken back at once, as in a
    // read-only document).
    const bool stays = m_changeCount == changes;
    // Also raises the change count, so a stamp taken before the move no longer matches even when
    // the slots are restored.
    forgetCachedBounds();
    if (stays && boundsGeneration() == generation && beforeValid) {
        // Bit n stands for slot n: a mask of 5 restores slots 0 and 2 and leaves slot 1 to be
        // worked out when asked for.
        for (size_t slot = 0; slot < before.size(); ++slot)
            if (beforeValid & (1u << slot))
                m_cachedBounds[slot] = before[slot].translated(delta);
        m_cachedBoundsValid = beforeValid;
        m_cachedBoundsGeneration = generation;
    }
    // Not didChange(), which would forget the slots just restored.
    announceChange(GraphicChangeKind::Geometry);
}

void Graphic::setRotation(double degrees)
{
    changeValue(m_rotation, degrees, [](Graphic &g, double v) { g.setRotation(v); }, GraphicChangeKind::Geometry,
                UndoStrings::tr("Rotate"));
}

void Graphic::flipHorizontally()
{
    // The new value is the opposite of the field, so changeValue() always sees a change. The undo
    // ignores the stored old value and flips again.
    changeValue(m_flippedHorizontally, !m_flippedHorizontally, [](Graphic &g, bool) { g.flipHorizontally(); },
                GraphicChangeKind::Geometry, UndoStrings::tr("Flip Horizontally"));
}

void Graphic::flipVertically()
{
    changeValue(m_flippedVertically, !m_flippedVertically, [](Graphic &g, bool) { g.flipVertically(); },
                GraphicChangeKind::Geometry, UndoStrings::tr("Flip Vertically"));
}

QTransform Graphic::transform() const
{
    if (m_rotation == 0.0 && !m_flippedHorizontally && !m_flippedVertically && skewX() == 0.0)
        return {};
    // QTransform applies the last added step first: a point is taken relative to the centre,
    // flipped, skewed, rotated and moved back. With bounds (0, 0, 100, 50) and a rotation of 90,
    // the corner (0, 0) becomes (-50, -25), then (25, -50), and lands at (75, -25).
    const QPointF c = m_bounds.center();
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(m_rotation);
    // Shifts x by the tangent of the angle times the distance below the centre: at 45 degrees, a
    // point 10 below moves 10 to the right.
    if (const double skew = skewX(); skew != 0.0)
        t.shear(std::tan(qDegreesToRadians(skew)), 0.0);
    t.scale(m_flippedHorizontally ? -1 : 1, m_flippedVertically ? -1 : 1);
    t.translate(-c.x(), -c.y());
    return t;
}

QPointF Graphic::knobPoint(AnchorPoint anchor) const
{
    // Anchors name places on the untransformed frame: with a rotation of 180, TopLeft is found at
    // the lower right on the canvas.
    const QRectF r = m_bounds;
    QPointF p;
    switch (anchor) {
    case AnchorPoint::Center: p = r.center(); break;
    case AnchorPoint::TopLeft: p = r.topLeft(); break;
    case AnchorPoint::TopRight: p = r.topRight(); break;
    case AnchorPoint::BottomLeft: p = r.bottomLeft(); break;
    case AnchorPoint::BottomRight: p = r.bottomRight(); break;
    case AnchorPoint::LeftMid: p = QPointF(r.left(), r.center().y()); break;
    case AnchorPoint::RightMid: p = QPointF(r.right(), r.center().y()); break;
    case AnchorPoint::TopMid: p = QPointF(r.center().x(), r.top()); break;
    case AnchorPoint::BottomMid: p = QPointF(r.center().x(), r.bottom()); break;
    }
    return transform().map(p);
}

QRectF Graphic::geometricBounds() const
{
    // The upright box around the turned frame: 100 by 50 turned by 90 degrees gives 50 by 100
    // about the same centre.
    return transform().mapRect(m_bounds);
}

// The base counts neither stroke nor shadow, so a subclass that paints them has to override this.
QRectF Graphic::drawingBounds() const
{
    return drawingBoundsWithoutShadow();
}

QRectF Graphic::drawingBoundsWithoutShadow() const
{
    return geometricBounds();
}

QRectF Graphic::invalidationBounds() const
{
    // Room for selection handles and antialiasing around what is drawn.
    constexpr double margin = 4.0;
    return drawingBounds().adjusted(-margin, -margin, margin, margin);
}

bool Graphic::intersectsRect(const QRectF &rect) const
{
    // Compares boxes only, so a turned graphic can answer true where just an empty corner of its
    // box is met.
    return drawingBounds().intersects(rect);
}

QPainterPath Graphic::outlinePath() const
{
    QPainterPath path;
    path.addRect(m_bounds);
    return transform().map(path);
}

bool Graphic::isHitByPoint(const QPointF &point, double padding, bool clickThrough) const
{
    // A cheap test that spares most misses the building of the outline path.
    if (!geometricBounds().adjusted(-padding, -padding, padding, padding).contains(point))
        return false;
    const QPainterPath outline = outlinePath();
    if (!clickThrough && outline.contains(point))
        return true;
    // Without padding there is no band around the outline to hit, so a click-through test fails
    // here.
    if (padding <= 0)
        return clickThrough ? false : outline.contains(point);
    // The stroke is centred on the outline, so a padding of 3 gives a band 6 wide reaching 3 to
    // each side. With clickThrough this band is all that counts.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * padding);
    return stroker.createStroke(outline).contains(point);
}

void Graphic::willChange()
{
    // While notices are held nobody repaints, so the old area is only worked out when the
    // change will be posted.
    if (postsInvalidations()) {
        const QRectF area = invalidationBounds();
        // Several willChange() calls before one announcement join their areas, so each place the
        // graphic covered is repainted.
        m_pendingInvalidation = m_pendingInvalidation.isNull() ? area : m_pendingInvalidation.united(area);
    } else {
        m_pendingAreaUnknown = true;
    }
    // Working out the area above may just have filled the slots with the old bounds, which must
    // not outlive the change.
    forgetCachedBounds();
    if (hasReferenceInstances())
        referenceWillChange();
}

bool Graphic::allowsNotifications() const
{
    if (!m_notifications.isAllowed())
        return false;
    // One silenced group silences everything inside it, at any depth.
    for (const Graphic *g = m_group; g; g = g->m_group)
        if (!g->m_notifications.isAllowed())
            return false;
    return true;
}

bool Graphic::postsInvalidations() const
{
    if (!allowsNotifications())
        return false;
    const VTModel *canvas = model();
    return canvas && canvas->allowsNotifications() && HeldInvalidations::isHeard(*canvas);
}

void Graphic::didChange(GraphicChangeKind kind)
{
    forgetCachedBounds();
    announceChange(kind);
}

void Graphic::announceChange(GraphicChangeKind kind)
{
    // The pending state is taken and cleared before anyone is told, because a listener may change
    // this graphic again and start a new pending area.
    QRectF before = m_pendingInvalidation;
    const bool beforeUnknown = m_pendingAreaUnknown;
    m_pendingInvalidation = QRectF();
    m_pendingAreaUnknown = false;
    // Group, glued lines and instances hear of the change even while notifications are off, since
    // their own state depends on it; the silence covers only what follows.
    if (m_group)
        m_group->childDidChange(this, kind);
    if ((kind & GraphicChangeKind::Geometry) && !m_connectedLines.empty())
        for (const GraphicPtr &line : connectedLinelikeGraphics())
            line->connectedTargetDidChange(this);
    if (hasReferenceInstances())
        referenceDidChange(kind);
    if (!allowsNotifications())
        return;
    VTModel *canvas = model();
    if (!canvas) {
        // Tool prototypes and free-standing graphics have no canvas to repaint.
        if (!m_layer)
            NotificationCenter::defaultCenter().post(QString::fromLatin1(ModelNotifications::ToolGraphicDidChangeNotification),
                                                      this, {});
        return;
    }
    if (!canvas->allowsNotifications())
        return;
    if (HeldInvalidations::isHeard(*canvas)) {
        // At most three areas: the old one, the whole canvas and the new one. The first two can
        // both be present when one willChange() ran while notices were posted and another while
        // they were held.
        std::array<QRectF, 3> areas;
        size_t count = 0;
        if (!before.isNull())
            areas[count++] = before;
        // Notices were let go in the middle of the change: where it drew before is not known,
        // so the whole canvas is repainted.
        if (beforeUnknown)
            areas[count++] = QRectF(QPointF(), canvas->canvasSize());
        areas[count++] = invalidationBounds();
        const std::span<const QRectF> covered(areas.data(), count);
        // The repaint is posted directly only when hold() declines it. shared_from_this() requires
        // that a graphic on a canvas is owned by a shared pointer.
        if (!HeldInvalidations::hold(*canvas, *this, covered))
            canvas->invalidateGraphics({shared_from_this()}, std::vector<QRectF>(covered.begin(), covered.end()));
    }
    // The portfolio is told even when nobody hears the canvas's repaint notices.
    if (VTPortfolio *owner = canvas->portfolio())
        owner->graphicDidChange(this, kind);
}

GraphicList Graphic::connectedLinelikeGraphics() const
{
    // The strong pointers keep the lines alive while a caller walks the list, even if a line
    // unglues itself from m_connectedLines meanwhile.
    GraphicList lines;
    lines.reserve(m_connectedLines.size());
    for (const std::weak_ptr<Graphic> &weak : m_connectedLines)
        if (GraphicPtr line = weak.lock())
            lines.push_back(std::move(line));
    return lines;
}

void Graphic::addConnectedLinesToSet(GraphicList &lines, bool outgoing) const
{
    for (const GraphicPtr &line : connectedLinelikeGraphics()) {
        // Other graphics that behave as lines are passed over, as head and tail are asked of a
        // LineGraphic here.
        auto *glued = dynamic_cast<LineGraphic *>(line.get());
        if (!glued)
            continue;
        const GraphicPtr end = outgoing ? glued->tailGraphic() : glued->headGraphic();
        // A line with both ends on this graphic is added by the outgoing call and by the arriving
        // one.
        if (end.get() == this && std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    }
}

void Graphic::addConnectedLine(Graphic *line)
{
    if (!line)
        return;
    // A line is listed once even when both its ends are glued here.
    for (const std::weak_ptr<Graphic> &weak : m_connectedLines)
        if (weak.lock().get() == line)
            return;
    // Drop lines that no longer exist while we are here, so the list stays short.
    std::erase_if(m_connectedLines, [](const std::weak_ptr<Graphic> &weak) { return weak.expired(); });
    // The line must already be owned by a shared pointer; otherwise an empty entry is stored and
    // no notice reaches it.
    m_connectedLines.push_back(line->weak_from_this());
}

void Graphic::removeConnectedLine(Graphic *line)
{
    // A line being destroyed can no longer be locked, so its entry goes as an expired one.
    std::erase_if(m_connectedLines, [line](const std::weak_ptr<Graphic> &weak) {
        GraphicPtr held = weak.lock();
        return !held || held.get() == line;
    });
}

void Graphic::willBeRemovedFromModel(const GraphicList &leavingToo)
{
    // Looks up through the groups as well: a line inside a group listed in `leavingToo` leaves
    // with that group and stays glued.
    auto leaves = [&leavingToo](const Graphic *g) {
        for (const Graphic *top = g; top; top = top->m_group)
            for (const GraphicPtr &other : leavingToo)
                if (other.get() == top)
                    return true;
        return false;
    };
    for (const GraphicPtr &line : connectedLinelikeGraphics())
        if (!leaves(line.get()))
            line->connectedTargetWillBeRemoved(this);
    // Lines may be glued to a member instead of the group, so each member tells its own, with the
    // same list.
    if (auto *container = dynamic_cast<Group *>(this))
        for (const GraphicPtr &member : container->graphics())
            member->willBeRemovedFromModel(leavingToo);
}

Graphic *Graphic::labelConnectionLine() const
{
    const std::shared_ptr<VTLabelConnection> &connection = labelConnection();
    return connection ? connection->line() : nullptr;
}

void Graphic::registerUndo(std::function<void(Graphic &)> undo, const QString &actionName)
{
    // Call this after the value is set and before didChange(), as changeValue() does, because
    // `undo` may run right here.
    UndoManager *manager = undoManager();
    if (!manager)
        return;
    std::weak_ptr<Graphic> weak = weak_from_this();
    GraphicPtr self = weak.lock();
    if (!self)
        return; // not owned by a shared pointer: nothing can be undone safely
    // Every change of a graphic passes here right after it was made, a live preview's too
    // (made while registration is off): a read-only document has it taken back at once.
    if (ReadOnlyRule::takeBack(documentOf(*this), [&] { undo(*self); }) || !manager->isUndoRegistrationEnabled())
        return;
    // The step holds a strong pointer, so a graphic removed from its canvas lives on as long as
    // the undo history can still change it.
    manager->registerUndo(this, [self, undo = std::move(undo)] { undo(*self); });
    // Undoing "Lock" calls setIsLocked(false), which passes "Unlock"; without this test the step
    // would be renamed while it is undone.
    if (!actionName.isEmpty() && !manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(actionName);
}
