#pragma once
// The rubber-band selection gesture as a state machine fed one event at a time.
//
// press() opens a selection change and selects what lies under the point; every move()
// spans the band from the press point and makes the selection the graphics the band picks
// (with Shift or Control held at the press: the initial selection with those graphics
// toggled); a modifier change re-runs the last point; release() closes the selection change
// and answers the band (empty when the pointer never moved); cancel() puts the initial
// selection back. While tracking, a 0.1 s timer re-runs the last point and scrolls it into
// view, so holding the pointer outside the view keeps scrolling.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QTimer>

#include <unordered_set>

class CanvasInterface;

class TAVLOUI_EXPORT RubberBandTracker : public QObject
{
    Q_OBJECT

public:
    /// Autoscroll period and margin (window units) kept around the pointer.
    static constexpr int PeriodMilliseconds = 100;
    static constexpr double ScrollMargin = 10.0;

    explicit RubberBandTracker(CanvasInterface &canvas, QObject *parent = nullptr);
    ~RubberBandTracker() override;

    bool isTracking() const { return m_tracking; }
    /// `point` in document coordinates; `modifiers` of the pressing event.
    void press(const QPointF &point, Qt::KeyboardModifiers modifiers);
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers);
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    /// Ends the gesture; answers the band, or an empty rectangle when the pointer never moved.
    QRectF release();
    /// Ends the gesture with the selection it started with.
    void cancel();
    /// The band as it stands (document coordinates).
    QRectF band() const { return m_band; }

private:
    void step();
    void finish();
    GraphicList candidates() const;

    CanvasInterface &m_canvas;
    QTimer m_timer;
    bool m_tracking = false;
    bool m_extend = false;
    bool m_dragged = false;
    QPointF m_start;
    QPointF m_current;
    Qt::KeyboardModifiers m_modifiers;
    QRectF m_band;
    GraphicList m_initial;
    GraphicList m_currentSet;
};
