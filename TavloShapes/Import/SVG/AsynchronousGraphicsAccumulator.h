#pragma once
// Gathers the graphics of several conversions that finish on their own time (one per file of
// a drop or paste) and hands them over once: when every conversion has reported, or when the
// time-out passes, whichever comes first. Conversions may report from any thread; the
// completion always runs on the thread that made the accumulator. The accumulator deletes
// itself after the completion has run.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>

class TAVLOSHAPES_EXPORT AsynchronousGraphicsAccumulator : public QObject
{
public:
    using Completion = std::function<void(const GraphicList &)>;

    /// Expects `operationCount` reports within `timeout` seconds. With no operations the
    /// completion runs from the event loop with nothing.
    static AsynchronousGraphicsAccumulator *make(double timeout, int operationCount, Completion completion);

    /// One conversion's graphics (possibly none, for a file that gave nothing). Reports after
    /// the completion has run are ignored.
    void accumulateGraphics(const GraphicList &graphics);
    bool isFinished() const { return m_finished; }

private:
    AsynchronousGraphicsAccumulator(double timeout, int operationCount, Completion completion);
    void report(const GraphicList &graphics);
    void finish();

    QTimer m_timer;
    int m_remaining;
    GraphicList m_graphics;
    Completion m_completion;
    bool m_finished = false;
};
