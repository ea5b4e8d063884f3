#include "AsynchronousGraphicsAccumulator.h"

#include <QtCore/QThread>

#include <cmath>

AsynchronousGraphicsAccumulator *AsynchronousGraphicsAccumulator::make(double timeout, int operationCount,
                                                                       Completion completion)
{
    return new AsynchronousGraphicsAccumulator(timeout, operationCount, std::move(completion));
}

AsynchronousGraphicsAccumulator::AsynchronousGraphicsAccumulator(double timeout, int operationCount,
                                                                 Completion completion)
    : m_remaining(std::max(0, operationCount)), m_completion(std::move(completion))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(); });
    const double milliseconds = std::isfinite(timeout) ? std::clamp(timeout * 1000.0, 0.0, 86400000.0) : 0.0;
    m_timer.start(m_remaining == 0 ? 0 : int(milliseconds));
}

void AsynchronousGraphicsAccumulator::accumulateGraphics(const GraphicList &graphics)
{
    if (QThread::currentThread() == thread()) {
        report(graphics);
        return;
    }
    QMetaObject::invokeMethod(this, [this, graphics] { report(graphics); }, Qt::QueuedConnection);
}

void AsynchronousGraphicsAccumulator::report(const GraphicList &graphics)
{
    if (m_finished)
        return;
    m_graphics.insert(m_graphics.end(), graphics.begin(), graphics.end());
    if (--m_remaining <= 0)
        finish();
}

void AsynchronousGraphicsAccumulator::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    const Completion completion = std::move(m_completion);
    const GraphicList graphics = std::move(m_graphics);
    deleteLater();
    if (completion)
        completion(graphics);
}
