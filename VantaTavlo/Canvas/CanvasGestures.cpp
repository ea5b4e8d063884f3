#include "CanvasGestures.h"

#include <TavloUI/DrawingViews/CanvasInterface.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Guides/VTGuideCache.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/SpatialIndex.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

CanvasGesture::~CanvasGesture() = default;

// SilentEdit ---------------------------------------------------------------------------------------

SilentEdit::SilentEdit(UndoManager *undo) : m_undo(undo)
{
    if (m_undo) {
        ReadOnlyRule::beginPreview(m_undo);
        m_suspended = true;
    }
}

SilentEdit::~SilentEdit()
{
    resume();
}

void SilentEdit::resume()
{
    if (m_suspended) {
        m_suspended = false;
        ReadOnlyRule::endPreview(m_undo);
    }
}

void SilentEdit::commit(const std::function<void()> &revert, const std::function<void()> &apply, const QString &name)
{
    revert();
    resume();
    if (!m_undo) {
        apply();
        return;
    }
    m_undo->beginUndoGrouping();
    apply();
    if (!name.isEmpty())
        m_undo->setActionName(name);
    m_undo->endUndoGrouping();
}

void SilentEdit::cancel(const std::function<void()> &revert)
{
    revert();
    resume();
}

// MoveGesture --------------------------------------------------------------------------------------

namespace {

QRectF unitedBounds(const GraphicList &graphics)
{
    QRectF bounds;
    for (const GraphicPtr &g : graphics)
        bounds = bounds.isNull() ? g->bounds() : bounds.united(g->bounds());
    return bounds;
}

} // namespace

MoveGesture::MoveGesture(CanvasInterface &canvas, VTModel &model, GraphicList graphics, const QPointF &start)
    : m_canvas(canvas), m_model(model), m_graphics(std::move(graphics)),
      m_offset(start, unitedBounds(m_graphics), m_graphics.size() > 1,
               [&model](const QPointF &p) { return model.gridPoint(p); }),
      m_edit(model.undoManager())
{
    m_last = start;
    m_scrollTimer.setInterval(AutoScrollMilliseconds);
    connect(&m_scrollTimer, &QTimer::timeout, this, &MoveGesture::autoScroll);
    m_scrollTimer.start();
    m_artboards = ArtboardMoves::start(model, m_graphics);
    if (m_artboards && !m_artboards->hasArtboards())
        m_artboards.reset();
    // Artboard contents do not move with the rest at every step: the model hears of each.
    m_direct = !m_artboards && model.portfolio() && canMoveDirectly(m_graphics);
    if (m_direct) {
        const double padding = 7.0 / std::max(canvas.pixelsPerPoint(), 1e-6);
        for (const GraphicPtr &g : m_graphics)
            m_trackedArea = m_trackedArea.isNull() ? g->invalidationBounds() : m_trackedArea.united(g->invalidationBounds());
        m_trackedArea.adjust(-padding, -padding, padding, padding);
        model.portfolio()->disallowNotifications();
    }
    if (m_graphics.size() == 1) {
        GraphicList others = model.graphics();
        others.erase(std::remove(others.begin(), others.end(), m_graphics.front()), others.end());
        m_guides = std::make_unique<VTGuideCache>(others, &model);
    } else if (!m_artboards && !m_graphics.empty()) {
        // Several graphics line up by their common frame, which a stand-in graphic carries.
        std::unordered_set<const Graphic *> moving;
        for (const GraphicPtr &g : m_graphics)
            moving.insert(g.get());
        GraphicList others = model.graphics();
        std::erase_if(others, [&](const GraphicPtr &g) { return moving.count(g.get()) > 0; });
        m_guides = std::make_unique<VTGuideCache>(others, &model);
        m_guideFrame = ShapedGraphic::make(unitedBounds(m_graphics));
    }
    if (m_graphics.size() == 1 && !m_artboards && dynamic_cast<SolidGraphic *>(m_graphics.front().get())
        && !m_graphics.front()->isLineLabel() && !m_graphics.front()->group())
        m_possibleLabel = m_graphics.front();
}

void MoveGesture::setGuideGraphics(const GraphicList &graphics)
{
    if (m_guides)
        m_guides = std::make_unique<VTGuideCache>(graphics, &m_model);
}

MoveGesture::~MoveGesture()
{
    if (!m_done)
        cancel();
}

bool MoveGesture::canMoveDirectly(const GraphicList &graphics)
{
    if (graphics.size() == 1 && graphics.front()->isConsideredALine())
        return false;
    std::unordered_set<const Graphic *> moved;
    for (const GraphicPtr &g : graphics)
        moved.insert(g.get());
    for (const GraphicPtr &g : graphics) {
        GraphicList lines;
        g->addConnectedLinesToSet(lines, true);
        g->addConnectedLinesToSet(lines, false);
        for (const GraphicPtr &line : lines) {
            if (!moved.count(line.get()))
                return false; // the line must follow the graphic through the model
        }
    }
    return true;
}

bool MoveGesture::scrollsToVisibleAfterMove()
{
    return VFPreference::preferenceForKey(ScrollToVisibleAfterMoveKey, false)->boolValue();
}

void MoveGesture::endDirectMove()
{
    if (!m_direct)
        return;
    m_direct = false;
    m_model.portfolio()->allowNotifications();
    // Nothing heard of the steps: the index and every view learn of the moved graphics now.
    m_model.spatialIndex().invalidateAll();
    std::vector<QRectF> areas {m_trackedArea};
    m_model.invalidateGraphics(m_graphics, areas);
}

void MoveGesture::apply(const QPointF &delta)
{
    if (delta.isNull())
        return;
    if (m_guideFrame)
        m_guideFrame->moveBy(delta);
    for (const GraphicPtr &g : m_graphics)
        g->moveBy(delta);
    if (m_direct) {
        const QRectF moved = m_trackedArea.translated(delta);
        m_canvas.repaintDocumentRect(m_trackedArea.united(moved));
        m_trackedArea = moved;
        if (SpatialIndex *index = m_canvas.spatialIndex()) {
            for (const GraphicPtr &g : m_graphics)
                index->markDirty(g.get());
        }
    }
}

void MoveGesture::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    m_last = point;
    m_modifiers = modifiers;
    if (m_artboards) {
        const bool alone = modifiers & Qt::MetaModifier;
        const bool switched = alone != m_artboardsAlone;
        m_artboardsAlone = alone;
        m_graphics = m_artboards->pass(alone, switched);
    }
    QPointF delta = m_offset.step(point, modifiers & Qt::ShiftModifier);
    m_activeGuides.clear();
    m_measuring = false;
    if (m_guides) {
        m_guides->setAxisConstraint(int(m_offset.axis()));
        m_guides->setReverseModifier(modifiers & Qt::ControlModifier);
        if (m_guides->useSmartGuides()) {
            QPointF pull;
            // Below 100 % the reach stays that many canvas points.
            const double reach = GuideTripDistance / std::max(m_canvas.pixelsPerPoint(), 1.0);
            const Graphic &lining = m_guideFrame ? *m_guideFrame : *m_graphics.front();
            for (const VTGuidePtr &guide : m_guides->guidesWithDelta(delta, lining, reach)) {
                pull += guide->delta();
                m_activeGuides.push_back(guide->segment());
                m_measuring |= guide->kind() == VTGuide::Kind::Measurement;
            }
            delta += pull;
            m_offset.adjust(pull);
        }
    }
    if (m_possibleLabel) {
        const QPointF onLine = snapOntoLine(delta, modifiers);
        if (!onLine.isNull()) {
            delta += onLine;
            m_offset.adjust(onLine);
            m_activeGuides.clear();
            m_measuring = false;
        }
    }
    apply(delta);
}

QPointF MoveGesture::snapOntoLine(const QPointF &delta, Qt::KeyboardModifiers modifiers)
{
    m_labelTarget.reset();
    const bool labelRole = m_possibleLabel->role() == GraphicRole::Label;
    if (labelRole == bool(modifiers & Qt::MetaModifier))
        return {};
    const QPointF centre = m_possibleLabel->center() + delta;
    auto line = std::dynamic_pointer_cast<LineGraphic>(m_canvas.graphicUnderPoint(centre, CanvasQuery::OnlyLines));
    const GraphicList glued = m_possibleLabel->connectedLinelikeGraphics();
    if (!line || line->isLocked() || std::find(glued.begin(), glued.end(), line) != glued.end())
        return {};
    m_labelTarget = line;
    return line->getPointForPosition(line->getPositionForPoint(centre)) - centre;
}

void MoveGesture::attachToLabelTarget()
{
    const GraphicPtr label = m_possibleLabel;
    const std::shared_ptr<LineGraphic> line = std::exchange(m_labelTarget, nullptr);
    if (!line || !label->layer())
        return;
    const bool turned = label->rotation() != 0.0;
    m_model.removeGraphic(label);
    if (const auto connection = line->labelConnectionAtPoint(label->center(), label); connection && turned)
        connection->setRotationType(VTRotationType::Custom);
}

void MoveGesture::autoScroll()
{
    const QPointF pointer = m_pointer ? m_pointer() : m_last;
    const double margin = AutoScrollMargin / std::max(m_canvas.pixelsPerPoint(), 1e-6);
    m_canvas.ensureDocumentRectVisible(QRectF(pointer, QSizeF()).adjusted(-margin, -margin, margin, margin));
    bool moved = false;
    if (m_pointer) {
        const QPointF after = m_pointer();
        if (after != m_last) {
            move(after, m_modifiers);
            moved = true;
        }
    }
    m_stillTicks = moved ? 0 : m_stillTicks + 1;
    const bool resting = m_stillTicks == 4;
    if (resting)
        m_stillTicks = 0;
    if (m_ticked)
        m_ticked(resting);
}

std::vector<std::pair<GraphicPtr, QPointF>> MoveGesture::artboardDragOrigins(bool atStart) const
{
    std::vector<std::pair<GraphicPtr, QPointF>> origins;
    for (const GraphicPtr &g : m_artboards->allGraphics())
        origins.emplace_back(g, atStart ? m_artboards->startOf(*g) : g->geometricBounds().topLeft());
    return origins;
}

void MoveGesture::moveTo(const std::vector<std::pair<GraphicPtr, QPointF>> &origins)
{
    for (const auto &[graphic, origin] : origins) {
        const QPointF by = origin - graphic->geometricBounds().topLeft();
        if (!by.isNull())
            graphic->moveBy(by);
    }
}

bool MoveGesture::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    move(point, modifiers);
    m_scrollTimer.stop();
    m_done = true;
    if (m_artboards) {
        const auto start = artboardDragOrigins(true);
        const auto end = artboardDragOrigins(false);
        if (start == end) {
            m_edit.cancel([] {});
            return false;
        }
        m_edit.commit([start] { moveTo(start); }, [end] { moveTo(end); }, UndoStrings::tr("Move"));
        return true;
    }
    const QPointF total = m_offset.totalMove();
    if (total.isNull() && !m_labelTarget) {
        endDirectMove();
        m_edit.cancel([] {});
        return false;
    }
    // The final move goes through the model with its notices, recorded as one entry with the
    // label it may make.
    m_edit.commit(
        [this, total] {
            apply(-total);
            endDirectMove();
        },
        [this, total] {
            apply(total);
            attachToLabelTarget();
        },
        UndoStrings::tr("Move"));
    return true;
}

void MoveGesture::cancel()
{
    m_scrollTimer.stop();
    m_done = true;
    if (m_artboards) {
        m_edit.cancel([start = artboardDragOrigins(true)] { moveTo(start); });
        return;
    }
    const QPointF total = m_offset.totalMove();
    m_edit.cancel([this, total] {
        apply(-total);
        endDirectMove();
    });
}

// ResizeGesture ------------------------------------------------------------------------------------

ResizeGesture::ResizeGesture(VTModel &model, GraphicList graphics, const SelectionKnobs::Frame &frame, int knob)
    : m_graphics(std::move(graphics)), m_frame(frame), m_current(frame.rect), m_knob(knob), m_edit(model.undoManager())
{
    for (const GraphicPtr &g : m_graphics)
        m_startBounds.push_back(g->bounds());
    m_last = frame.knobPoint(knob);
}

ResizeGesture::~ResizeGesture() = default;

void ResizeGesture::place(const QRectF &frame)
{
    if (m_graphics.size() == 1) {
        m_graphics.front()->setBounds(frame);
        return;
    }
    // Each member scales within the frame's own (turned) axes and keeps its own rotation.
    const QTransform fromCanvas = m_frame.transform().inverted();
    const QTransform toCanvas = SelectionKnobs::Frame {frame, m_frame.rotation}.transform();
    for (size_t i = 0; i < m_graphics.size(); ++i) {
        const QRectF start = m_startBounds[i];
        QRectF inFrame(QPointF(), start.size());
        inFrame.moveCenter(fromCanvas.map(start.center()));
        const QRectF scaled = SelectionKnobs::scaledMemberRect(inFrame, m_frame.rect, frame);
        QRectF target(QPointF(), scaled.size());
        target.moveCenter(toCanvas.map(scaled.center()));
        m_graphics[i]->setBounds(target);
    }
}

void ResizeGesture::restore()
{
    for (size_t i = 0; i < m_graphics.size(); ++i)
        m_graphics[i]->setBounds(m_startBounds[i]);
}

void ResizeGesture::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    m_last = point;
    const bool keepAspect = (modifiers & Qt::ShiftModifier)
                            || (m_graphics.size() == 1 && m_graphics.front()->maintainAspectRatio());
    m_current = SelectionKnobs::resizedRect(m_frame, m_knob, point, keepAspect);
    place(m_current);
}

bool ResizeGesture::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    move(point, modifiers);
    if (m_current == m_frame.rect) {
        m_edit.cancel([] {});
        return false;
    }
    const QRectF final = m_current;
    m_edit.commit([this] { restore(); }, [this, final] { place(final); }, UndoStrings::tr("Resize"));
    return true;
}

void ResizeGesture::cancel()
{
    m_edit.cancel([this] { restore(); });
}

// TrackerGesture -----------------------------------------------------------------------------------

TrackerGesture::TrackerGesture(std::unique_ptr<GraphicTracker> tracker, const QPointF &start)
    : m_tracker(std::move(tracker))
{
    m_last = start;
}

TrackerGesture::~TrackerGesture()
{
    if (!m_done)
        cancel();
}

TrackingEvent TrackerGesture::event(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    TrackingEvent e;
    e.point = point;
    e.constrain = modifiers & Qt::ShiftModifier;
    e.fromCenter = modifiers & Qt::AltModifier;
    return e;
}

void TrackerGesture::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    m_last = point;
    if (!m_done)
        m_tracker->update(event(point, modifiers));
}

bool TrackerGesture::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (m_done)
        return false;
    m_done = true;
    return m_tracker->end(event(point, modifiers));
}

void TrackerGesture::cancel()
{
    if (m_done)
        return;
    m_done = true;
    m_tracker->cancel();
}

// GuideGesture -------------------------------------------------------------------------------------

GuideGesture::GuideGesture(VTModel &model, std::shared_ptr<VTManualGuide> guide, const QPointF &start, QRectF visibleBand,
                           std::vector<std::shared_ptr<VTManualGuide>> movingWith)
    : m_model(model), m_guide(std::move(guide)), m_start(start), m_band(visibleBand), m_edit(model.undoManager())
{
    m_last = start;
    for (const auto &other : movingWith) {
        if (other != m_guide && other->isVertical() == m_guide->isVertical())
            m_others.push_back(other);
    }
    m_startPositions.push_back(m_guide->position());
    for (const auto &other : m_others)
        m_startPositions.push_back(other->position());
}

GuideGesture::~GuideGesture() = default;

bool GuideGesture::isOutside() const
{
    const double p = m_guide->position();
    return m_guide->isVertical() ? (p < m_band.left() || p > m_band.right()) : (p < m_band.top() || p > m_band.bottom());
}

void GuideGesture::placeAll(double position)
{
    const double delta = position - m_startPositions.front();
    m_model.setGuidePosition(m_guide, position);
    for (size_t i = 0; i < m_others.size(); ++i)
        m_model.setGuidePosition(m_others[i], m_startPositions[i + 1] + delta);
}

void GuideGesture::copyGuides()
{
    m_copied = true;
    m_copies.push_back(m_guide->copy());
    for (const auto &other : m_others)
        m_copies.push_back(other->copy());
}

void GuideGesture::addCopies()
{
    const auto guides = m_model.allGuides();
    for (const auto &copy : m_copies)
        if (std::find(guides.begin(), guides.end(), copy) == guides.end())
            m_model.addGuide(copy);
}

void GuideGesture::removeCopies()
{
    for (const auto &copy : m_copies)
        m_model.removeGuide(copy);
}

void GuideGesture::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    const bool modifiersChanged = m_modifiers && *m_modifiers != modifiers && point == m_last;
    m_modifiers = modifiers;
    m_last = point;
    // Each change of the modifier keys with Alt down leaves one more set of copies.
    if ((modifiers & Qt::AltModifier) && (modifiersChanged || !m_copied))
        copyGuides();
    if (!m_dragged && std::abs(point.x() - m_start.x()) <= Hysteresis && std::abs(point.y() - m_start.y()) <= Hysteresis)
        return;
    if (!std::exchange(m_dragged, true) && m_hooks.dragStarted)
        m_hooks.dragStarted();
    // Shift follows the grid; otherwise the guide goes to the nearest interesting point.
    const bool toGrid = (modifiers & Qt::ShiftModifier) || (!m_hooks.snap && m_model.gridInfo() && m_model.gridInfo()->snapsToGrid());
    const QPointF snapped = toGrid ? m_model.forceGridPoint(point) : m_hooks.snap ? m_hooks.snap(point) : point;
    const double position = m_guide->isVertical() ? snapped.x() : snapped.y();
    if (m_lastPlaced && *m_lastPlaced == position && !modifiersChanged) {
        // The pointer rests: every fourth unchanged move shows the position for editing.
        if (m_unchanged++ >= 3) {
            m_unchanged = 0;
            if (m_hooks.placed)
                m_hooks.placed(position, isOutside(), true);
        }
        return;
    }
    m_lastPlaced = position;
    m_unchanged = 0;
    placeAll(position);
    addCopies();
    if (m_hooks.placed)
        m_hooks.placed(position, isOutside(), false);
}

bool GuideGesture::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    move(point, modifiers);
    if (m_hooks.ended)
        m_hooks.ended();
    if (!m_dragged) {
        m_edit.cancel([] {});
        return false;
    }
    const double final = m_guide->position();
    const double start = m_startPositions.front();
    const bool remove = isOutside();
    m_edit.commit(
        [this, start] {
            removeCopies();
            placeAll(start);
        },
        [this, final, remove] {
            placeAll(final);
            addCopies();
            if (remove)
                m_model.removeGuide(m_guide);
        },
        {});
    return true;
}

void GuideGesture::cancel()
{
    if (m_hooks.ended)
        m_hooks.ended();
    const double start = m_startPositions.front();
    m_edit.cancel([this, start] {
        removeCopies();
        placeAll(start);
    });
}
