/*
 * Keeps a label in place on its line. The three setters share change(), which stores the new value
 * between the label's willChange() and didChange(), registers the same setter with the old value
 * as undo, and then places the label through computeLabelLocation(). That placing records no undo
 * of its own, because undoing a setter computes it afresh.
 */
#include "VTLabelConnection.h"

#include "Graphic.h"
#include "LineGraphic.h"

#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <cmath>

VTLabelConnection::VTLabelConnection(Graphic *label, const std::shared_ptr<LineGraphic> &line, double position,
                                     double offset, VTRotationType rotationType)
    : m_label(label)
    , m_line(line)
    , m_position(position)
    , m_offset(offset)
    , m_rotationType(rotationType)
{
}

template<typename T>
void VTLabelConnection::change(T &field, const T &value, void (VTLabelConnection::*setter)(T))
{
    if (field == value || !m_label)
        return;
    const T old = field;
    m_label->willChange();
    field = value;
    // Works from the graphic it is handed, not from `this`, and does nothing if that graphic has
    // no label connection by then.
    m_label->registerUndo(
        [old, setter](Graphic &g) {
            if (const auto &connection = g.labelConnection())
                ((*connection).*setter)(old);
        },
        UndoStrings::tr("Change Label"));
    computeLabelLocation();
    m_label->didChange(GraphicChangeKind::Geometry);
}

void VTLabelConnection::setPosition(double position)
{
    // std::clamp() passes NaN through, and NaN never equals itself, so change() would take each
    // such call as new.
    if (!std::isfinite(position))
        return;
    change(m_position, std::clamp(position, 0.0, 1.0), &VTLabelConnection::setPosition);
}

void VTLabelConnection::setOffset(double offset)
{
    if (!std::isfinite(offset))
        return;
    change(m_offset, offset, &VTLabelConnection::setOffset);
}

void VTLabelConnection::setRotationType(VTRotationType type)
{
    change(m_rotationType, type, &VTLabelConnection::setRotationType);
}

void VTLabelConnection::computeLabelLocation() const
{
    LineGraphicPtr line = m_line.lock();
    if (!line || !m_label || line->pointCount() == 0)
        return;
    double angle = 0;
    const QPointF centre = line->getPointForPosition(m_position, m_offset, &angle);
    std::optional<double> rotation;
    switch (m_rotationType) {
    case VTRotationType::Horizontal:
    case VTRotationType::FollowPath: rotation = 0.0; break;
    case VTRotationType::Parallel: rotation = angle; break;
    // Turns the label by half a circle where it would read upside down: 135 becomes -45, 240
    // becomes 60 and 270 becomes 90, so the result lies above -90 and at most at 90.
    case VTRotationType::UprightParallel: {
        double upright = std::remainder(angle, 360.0); // -180..180
        if (upright > 90.0)
            upright -= 180.0;
        else if (upright <= -90.0)
            upright += 180.0;
        rotation = upright;
        break;
    }
    case VTRotationType::Perpendicular: rotation = std::remainder(angle + 90.0, 360.0); break;
    // No rotation is set, so the label keeps the one it has.
    case VTRotationType::Custom: break;
    }
    // The label follows its line; the line's own changes carry the undo.
    Graphic *label = m_label;
    VFWithoutUndo(label->undoManager(), [&] {
        label->setCenterPoint(centre);
        if (rotation)
            label->setRotation(*rotation);
    });
}
