#include "KnobTrackers.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VirtualGroup.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Undo/UndoableModelManipulationController.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QLineF>
#include <QtCore/QtMath>

#include <cmath>

namespace {

double snapped(double degrees, double step)
{
    return std::round(degrees / step) * step;
}

// `to` moved onto the nearest direction from `from` that is a multiple of 45 degrees.
QPointF constrainedTo45(const QPointF &from, const QPointF &to)
{
    QLineF line(from, to);
    line.setAngle(snapped(line.angle(), 45.0));
    return line.p2();
}

} // namespace

// TrackedChange --------------------------------------------------------------------------

TrackedChange::TrackedChange(const GraphicPtr &graphic)
    : m_graphic(graphic)
{
    if (auto *line = dynamic_cast<LineGraphic *>(graphic.get())) {
        m_isLine = true;
        m_startPoints = line->points();
        m_startHead = line->head();
        m_startTail = line->tail();
        if (UndoManager *undo = graphic->undoManager())
            ReadOnlyRule::beginPreview(undo);
    } else if (const auto *group = dynamic_cast<const VirtualGroup *>(graphic.get())) {
        // A stand-in for several graphics has no undo of its own: its members' changes are recorded.
        m_geometry = std::make_unique<UndoableModelManipulationController>(group->graphics());
    } else {
        m_geometry = std::make_unique<UndoableModelManipulationController>(GraphicList {graphic});
    }
}

TrackedChange::~TrackedChange()
{
    if (m_open)
        cancel();
}

bool TrackedChange::commit(const QString &actionName)
{
    if (!m_open)
        return false;
    m_open = false;
    if (!m_isLine)
        return m_geometry->commit(actionName);
    auto &line = static_cast<LineGraphic &>(*m_graphic);
    UndoManager *undo = m_graphic->undoManager();
    if (undo)
        ReadOnlyRule::endPreview(undo);
    const std::vector<QPointF> final = line.points();
    const VTConnection finalHead = line.head(), finalTail = line.tail();
    if (final == m_startPoints && finalHead == m_startHead && finalTail == m_startTail)
        return false;
    VFWithoutUndo(undo, [&] {
        line.setHead(m_startHead);
        line.setTail(m_startTail);
        line.setPoints(m_startPoints);
    });
    if (undo)
        undo->beginUndoGrouping();
    // Ends first, so that the points are glued to the targets the drag ended on.
    line.setHead(finalHead);
    line.setTail(finalTail);
    line.setPoints(final);
    if (undo) {
        if (!undo->isUndoing() && !undo->isRedoing())
            undo->setActionName(actionName);
        undo->endUndoGrouping();
    }
    return true;
}

void TrackedChange::cancel()
{
    if (!m_open)
        return;
    m_open = false;
    if (!m_isLine) {
        m_geometry->cancel();
        return;
    }
    auto &line = static_cast<LineGraphic &>(*m_graphic);
    line.setHead(m_startHead);
    line.setTail(m_startTail);
    line.setPoints(m_startPoints);
    if (UndoManager *undo = m_graphic->undoManager())
        ReadOnlyRule::endPreview(undo);
}

// KnobTracker -----------------------------------------------------------------------------

KnobTracker::KnobTracker(const GraphicPtr &graphic, const VTKnob &knob)
    : m_graphic(graphic)
    , m_knob(knob)
    , m_startBounds(graphic->bounds())
    , m_change(graphic)
{
    auto *line = dynamic_cast<LineGraphic *>(graphic.get());
    if (!line || knob.knobType != VTKnob::PathPoint || line->pointCount() < 2)
        return;
    const bool head = knob.knobNumber == line->pointCount() - 1;
    if (!head && knob.knobNumber != 0)
        return;
    if (!line->head().isConnected() && !line->tail().isConnected())
        return; // a free-standing line keeps its ends free
    m_line = line;
    m_draggingHead = head;
    // Undo registration is off for the drag: the end comes loose without a record.
    if (head)
        line->setHead(VTConnection());
    else
        line->setTail(VTConnection());
}

void KnobTracker::glueDraggedEnd(const QPointF &point)
{
    VTLayer *layer = m_line->layer();
    if (!layer)
        return;
    int targetInfo = 0;
    const GraphicPtr target = m_line->connectionUnderPoint(point, layer->graphics(), &targetInfo, 1.0);
    if (!target)
        return;
    if (m_draggingHead)
        m_line->setHead(VTConnection(target, targetInfo));
    else
        m_line->setTail(VTConnection(target, targetInfo));
}

void KnobTracker::update(const TrackingEvent &event)
{
    if (m_finished)
        return;
    // Every step starts from the frame the drag started with, so proportions and the centre
    // are those of the graphic as it was.
    if (m_knob.knobType == VTKnob::Frame)
        m_graphic->setBounds(m_startBounds);
    m_graphic->setPointForSelectedKnob(event.point, m_knob, event.constrain, event.fromCenter);
}

bool KnobTracker::end(const TrackingEvent &event)
{
    if (m_finished)
        return false;
    update(event);
    if (m_line)
        glueDraggedEnd(event.point);
    m_finished = true;
    return m_change.commit(m_knob.knobType == VTKnob::Frame ? UndoStrings::tr("Resize") : UndoStrings::tr("Move Point"));
}

void KnobTracker::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    m_change.cancel();
}

// RotationTracker ------------------------------------------------------------------------

RotationTracker::RotationTracker(const GraphicPtr &graphic)
    : m_graphic(graphic)
    , m_startRotation(graphic->rotation())
    , m_change(graphic)
{
}

void RotationTracker::update(const TrackingEvent &event)
{
    if (m_finished)
        return;
    const QPointF centre = m_graphic->center();
    if (event.point == centre)
        return;
    // Screen angles run clockwise with y down, as rotations do.
    const double angle = qRadiansToDegrees(std::atan2(event.point.y() - centre.y(), event.point.x() - centre.x()));
    if (!m_haveStart) {
        // The handle starts straight above the centre of an unturned frame.
        m_startAngle = -90.0 + m_startRotation;
        m_haveStart = true;
    }
    double rotation = std::fmod(m_startRotation + angle - m_startAngle + 720.0, 360.0);
    if (event.constrain)
        rotation = std::fmod(snapped(rotation, constrainedStep), 360.0);
    m_graphic->setRotation(rotation);
}

bool RotationTracker::end(const TrackingEvent &event)
{
    if (m_finished)
        return false;
    update(event);
    m_finished = true;
    return m_change.commit(UndoStrings::tr("Rotate"));
}

void RotationTracker::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    m_change.cancel();
}

// CreationTracker ------------------------------------------------------------------------

CreationTracker::CreationTracker(const GraphicPtr &graphic, const TrackingEvent &mouseDown)
    : m_graphic(graphic)
    , m_start(mouseDown.point)
    , m_startBounds(graphic->bounds())
{
    if (auto *line = dynamic_cast<LineGraphic *>(graphic.get())) {
        m_startPoints = line->points();
        line->setPoints({m_start, m_start});
    } else {
        m_graphic->setBounds(QRectF(m_start, QSizeF(0, 0)));
    }
}

void CreationTracker::update(const TrackingEvent &event)
{
    if (m_finished)
        return;
    if (QLineF(m_start, event.point).length() >= minimumDrag)
        m_dragged = true;
    if (auto *line = dynamic_cast<LineGraphic *>(m_graphic.get())) {
        line->setPoints({m_start, event.constrain ? constrainedTo45(m_start, event.point) : event.point});
        return;
    }
    QPointF corner = event.point;
    if (event.constrain) {
        const double side = std::max(std::abs(corner.x() - m_start.x()), std::abs(corner.y() - m_start.y()));
        corner = QPointF(m_start.x() + std::copysign(side, corner.x() - m_start.x()),
                         m_start.y() + std::copysign(side, corner.y() - m_start.y()));
    }
    QRectF r = QRectF(m_start, corner).normalized();
    if (event.fromCenter)
        r = QRectF(m_start - (corner - m_start), corner).normalized();
    m_graphic->setBounds(r);
}

bool CreationTracker::end(const TrackingEvent &event)
{
    if (m_finished)
        return false;
    update(event);
    m_finished = true;
    if (m_dragged)
        return true;
    if (dynamic_cast<LineGraphic *>(m_graphic.get()))
        return false; // a line needs a drag
    m_graphic->setBounds(QRectF(m_start, m_startBounds.size()));
    return true;
}

void CreationTracker::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    if (auto *line = dynamic_cast<LineGraphic *>(m_graphic.get()))
        line->setPoints(m_startPoints);
    else
        m_graphic->setBounds(m_startBounds);
}

// Line handles ---------------------------------------------------------------------------

std::vector<Graphic::KnobPlace> LineGraphic::knobPlaces() const
{
    std::vector<KnobPlace> places;
    for (int i = 0; i < pointCount(); ++i)
        places.push_back({VTKnob::knobWithNumber(i, VTKnob::PathPoint), points()[size_t(i)]});
    return places;
}

void LineGraphic::setPointForSelectedKnob(const QPointF &point, const VTKnob &knob, bool constrain, bool fromCenter)
{
    (void)fromCenter;
    if (knob.knobType != VTKnob::PathPoint || knob.knobNumber < 0 || knob.knobNumber >= pointCount())
        return;
    std::vector<QPointF> moved = points();
    const size_t i = size_t(knob.knobNumber);
    // Constrained, a point lines up with its neighbour towards the line's other end.
    const size_t neighbour = i == 0 ? 1 : i - 1;
    moved[i] = constrain && neighbour < moved.size() ? constrainedTo45(moved[neighbour], point) : point;
    setPoints(moved);
}
