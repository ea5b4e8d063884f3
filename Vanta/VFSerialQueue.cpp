#include "VFSerialQueue.h"

#include "VBAssertions.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <exception>

#include <pthread.h>

namespace {

thread_local const VFSerialQueue *t_currentQueue = nullptr;

// Linux keeps 15 characters of a thread name: the last part of a dotted name.
QByteArray threadName(const QString &name)
{
    const QString last = name.section(QLatin1Char('.'), -1);
    return (last.isEmpty() ? name : last).left(15).toUtf8();
}

} // namespace

class VFSerialQueue::Private
{
public:
    QThreadPool pool; // one thread: runnables run in the order they were started
};

VFSerialQueue::VFSerialQueue(QString name)
    : m_name(std::move(name))
    , d(std::make_unique<Private>())
{
    d->pool.setMaxThreadCount(1);
    d->pool.setObjectName(m_name);
}

VFSerialQueue::~VFSerialQueue()
{
    // Destroyed from one of its own blocks, the queue would wait for itself for ever;
    // say so in the log before that happens.
    VB_ASSERT(!isCurrent());
    d->pool.waitForDone();
}

void VFSerialQueue::async(std::function<void()> block)
{
    if (!block)
        return;
    d->pool.start([this, block = std::move(block)] {
        const QByteArray thread = threadName(m_name);
        pthread_setname_np(pthread_self(), thread.constData());
        t_currentQueue = this;
        try {
            block();
        } catch (const std::exception &e) {
            NOTREACHED(e.what());
        } catch (...) {
            NOTREACHED("a block of a serial queue threw");
        }
        t_currentQueue = nullptr;
    });
}

void VFSerialQueue::sync(const std::function<void()> &block)
{
    if (!block)
        return;
    if (isCurrent()) {
        block();
        return;
    }
    QSemaphore done;
    async([&block, &done] {
        // Released however the block ends, or the caller would wait for ever.
        struct Release
        {
            QSemaphore &semaphore;
            ~Release() { semaphore.release(); }
        } release{done};
        block();
    });
    done.acquire();
}

bool VFSerialQueue::waitUntilIdle(int msecs)
{
    VB_SAFE_ASSERT_RECOVER(!isCurrent()) {
        return false;
    }
    return d->pool.waitForDone(msecs);
}

bool VFSerialQueue::isCurrent() const
{
    return t_currentQueue == this;
}
