#pragma once
// The trackers graphics hand out: dragging a handle, turning with the rotation handle, and
// sizing or laying out a graphic being created.

#include "GraphicTracker.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/VTConnection.h>

#include <QtCore/QSizeF>

#include <memory>
#include <vector>

class LineGraphic;
class UndoableModelManipulationController;

/// Keeps a graphic's state at the start of a drag with undo registration off, and turns the
/// drag into one undoable change at its end (or puts the start back).
class TAVLOSHAPES_EXPORT TrackedChange
{
public:
    explicit TrackedChange(const GraphicPtr &graphic);
    ~TrackedChange();
    TrackedChange(const TrackedChange &) = delete;
    TrackedChange &operator=(const TrackedChange &) = delete;
    bool commit(const QString &actionName);
    void cancel();

private:
    GraphicPtr m_graphic;
    std::unique_ptr<UndoableModelManipulationController> m_geometry;
    std::vector<QPointF> m_startPoints; // lines
    VTConnection m_startHead; // lines
    VTConnection m_startTail; // lines
    bool m_isLine = false;
    bool m_open = true;
};

/// Drags one handle. The end of a connecting line (one with a glued end) comes loose while it
/// is dragged and, at the drop, glues to the graphic of the line's layer under it (a magnet
/// there, else the whole graphic) or stays free over empty canvas.
class TAVLOSHAPES_EXPORT KnobTracker : public GraphicTracker
{
public:
    KnobTracker(const GraphicPtr &graphic, const VTKnob &knob);
    void update(const TrackingEvent &event) override;
    bool end(const TrackingEvent &event) override;
    void cancel() override;

private:
    void glueDraggedEnd(const QPointF &point);

    GraphicPtr m_graphic;
    VTKnob m_knob;
    QRectF m_startBounds;
    TrackedChange m_change;
    LineGraphic *m_line = nullptr; // set when the knob is a connecting line's end
    bool m_draggingHead = false;
};

class TAVLOSHAPES_EXPORT RotationTracker : public GraphicTracker
{
public:
    /// Angles snap to this step while constrained.
    static constexpr double constrainedStep = 15.0;
    explicit RotationTracker(const GraphicPtr &graphic);
    void update(const TrackingEvent &event) override;
    bool end(const TrackingEvent &event) override;
    void cancel() override;

private:
    GraphicPtr m_graphic;
    double m_startRotation;
    bool m_haveStart = false;
    double m_startAngle = 0;
    TrackedChange m_change;
};

class TAVLOSHAPES_EXPORT CreationTracker : public GraphicTracker
{
public:
    /// Drags shorter than this (canvas points) count as a click.
    static constexpr double minimumDrag = 3.0;
    CreationTracker(const GraphicPtr &graphic, const TrackingEvent &mouseDown);
    void update(const TrackingEvent &event) override;
    bool end(const TrackingEvent &event) override;
    void cancel() override;

private:
    GraphicPtr m_graphic;
    QPointF m_start;
    QRectF m_startBounds;
    std::vector<QPointF> m_startPoints;
    bool m_dragged = false;
};
