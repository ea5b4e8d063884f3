// Touchpad gestures on the canvas: pinching zooms (linearly below 100 %, in proportion above),
// a smart-zoom double tap zooms in twice as far each time or onto the selection, and turning
// two fingers turns the one unlocked selected graphic; Shift steps by 15 degrees. A gesture
// turn is one "Rotation" undo entry.

#include "GraphicView.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QNativeGestureEvent>

#include <cmath>

double GraphicView::pinchedZoom(double zoom, double delta)
{
    const double z = zoom > 1.0 ? zoom + zoom * delta : zoom + delta;
    if (z > MaximumZoom)
        return MaximumZoom;
    if (z < GraphicViewController::MinimumZoom)
        return GraphicViewController::MinimumZoom;
    return std::round(z * 100.0) / 100.0; // two decimals, halves away from zero
}

bool GraphicView::nativeGesture(QNativeGestureEvent &event)
{
    switch (event.gestureType()) {
    case Qt::BeginNativeGesture:
        m_touch = {};
        m_touch.active = true;
        m_touch.startingZoom = zoom();
        return true;
    case Qt::ZoomNativeGesture:
        if (!m_touch.active) {
            m_touch = {};
            m_touch.startingZoom = zoom();
        }
        // Qt reports each step's change; the magnification is their sum.
        m_touch.magnification += event.value();
        setZoom(pinchedZoom(zoom(), m_touch.magnification - m_touch.lastReportedMagnify));
        m_touch.lastReportedMagnify = m_touch.magnification;
        return true;
    case Qt::SmartZoomNativeGesture:
        if (selectedGraphics().empty()) {
            setZoom(std::min(MaximumZoom, (m_touch.startingZoom > 0 ? m_touch.startingZoom : zoom()) * 2.0));
            m_touch.startingZoom = zoom();
        } else {
            zoomToSelection();
        }
        return true;
    case Qt::RotateNativeGesture:
        rotateByGesture(event.value());
        return true;
    case Qt::EndNativeGesture:
        endGestureRotation();
        m_touch.active = false;
        return true;
    default: return false;
    }
}

void GraphicView::rotateByGesture(double degrees)
{
    if (presentationMode() || isReadOnly())
        return;
    if (!m_touch.rotating) {
        const GraphicList graphics = movableSelectedGraphics();
        if (graphics.size() != 1 || !graphics.front()->canRotate())
            return;
        m_touch.rotating = true;
        m_touch.graphic = graphics.front();
        m_touch.startingRotation = m_touch.graphic->rotation();
        m_touch.rotation = 0.0;
    }
    m_touch.rotation += degrees;
    double angle = m_touch.startingRotation - m_touch.rotation;
    while (angle < 0)
        angle += 360.0;
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        angle = std::floor(angle / 15.0) * 15.0;
    VFWithoutUndo(m_touch.graphic->undoManager(), [&] { m_touch.graphic->setRotation(angle); });
}

void GraphicView::endGestureRotation()
{
    if (!m_touch.rotating)
        return;
    const GraphicPtr graphic = m_touch.graphic;
    const double final = graphic->rotation();
    UndoManager *undo = graphic->undoManager();
    VFWithoutUndo(undo, [&] { graphic->setRotation(m_touch.startingRotation); });
    m_touch.rotating = false;
    m_touch.graphic.reset();
    if (final == graphic->rotation())
        return;
    if (undo)
        undo->beginUndoGrouping();
    graphic->setRotation(final);
    if (undo) {
        undo->setActionName(UndoStrings::tr("Rotation"));
        undo->endUndoGrouping();
    }
}
