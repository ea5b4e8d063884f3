#pragma once
// Pointer tracking on graphics as objects the view feeds, never loops that wait for events:
// a tracker is made at mouse-down, gets update() for each drag, and end() at mouse-up or
// cancel() when the drag is abandoned (Escape, the window losing the pointer). Points are in
// canvas coordinates. A tracker that ends registers one undoable change (or, for creation,
// leaves registering to the tool that placed the graphic); a cancelled one leaves the
// graphics as they were and registers nothing.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>

/// One pointer event as a tracker sees it.
struct TAVLOSHAPES_EXPORT TrackingEvent
{
    QPointF point;
    /// Shift: keep proportions, or constrain angles to steps of 15 degrees.
    bool constrain = false;
    /// Alt: resize about the centre.
    bool fromCenter = false;
    int clickCount = 1;
};

class TAVLOSHAPES_EXPORT GraphicTracker
{
public:
    virtual ~GraphicTracker();
    virtual void update(const TrackingEvent &event) = 0;
    /// Answers whether the tracking changed (or, for creation, made) something.
    virtual bool end(const TrackingEvent &event) = 0;
    virtual void cancel() = 0;
    bool isFinished() const { return m_finished; }

protected:
    bool m_finished = false;
};
