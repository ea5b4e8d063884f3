/*
 * Gets blocks onto the thread of the QCoreApplication object by handing them to its event loop.
 * The delayed and once-only calls build on the asynchronous one, so a plain queued call is what
 * carries them across threads. Once-only requests also share a mutex-guarded registry: a request
 * records its pair under a fresh ticket before it queues, and the queued run removes that record
 * before it calls the block.
 */
#include "VFDispatch.h"

#include "VBAssertions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QMetaObject>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <climits>
#include <cmath>

namespace {

struct OnceKey
{
    // Serves only as an identity and is never dereferenced; the QPointer in the request tells
    // whether the object still lives.
    const QObject *object;
    QByteArray name;
    bool operator==(const OnceKey &other) const { return object == other.object && name == other.name; }
};

size_t qHash(const OnceKey &key, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(key.object), key.name);
}

// The pending once-only requests. The ticket tells a run apart from an older one queued
// for a destroyed object whose address a new object has taken.
struct OnceRequest
{
    QPointer<QObject> object;
    quint64 ticket;
};

struct OnceRegistry
{
    QMutex mutex;
    QHash<OnceKey, OnceRequest> pending;
    quint64 nextTicket = 1;
};

OnceRegistry &onceRegistry()
{
    static OnceRegistry registry;
    return registry;
}

// Rounds up so that a tiny positive delay stays a timer: 0.0004 s gives 1 ms, not 0.
int delayInMilliseconds(double seconds)
{
    if (!(seconds > 0)) // also NaN
        return 0;
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

} // namespace

bool VFIsMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void VFMainThreadPerformBlockSynchronously(const VFBlock &block)
{
    if (!block)
        return;
    if (VFIsMainThread()) {
        block();
        return;
    }
    // The lambda may hold a reference because this thread waits until the call has run. On the
    // main thread such a wait would never end, hence the direct branch above.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&block] { block(); }, Qt::BlockingQueuedConnection);
}

void VFMainThreadPerformBlockAsynchronously(VFBlock block)
{
    if (!block)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    VB_SAFE_ASSERT_RECOVER(app) {
        return;
    }
    QMetaObject::invokeMethod(app, std::move(block), Qt::QueuedConnection);
}

void VFAfterDelayPerformBlock(double seconds, VFBlock block)
{
    if (!block)
        return;
    const int ms = delayInMilliseconds(seconds);
    if (ms == 0) {
        VFMainThreadPerformBlockAsynchronously(std::move(block));
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (app && VFIsMainThread()) {
        QTimer::singleShot(ms, Qt::PreciseTimer, app, std::move(block));
        return;
    }
    // The timer must live on the main thread, so start it there.
    VFMainThreadPerformBlockAsynchronously([ms, block = std::move(block)]() mutable {
        QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), std::move(block));
    });
}

bool VFQueueOnce(QObject *object, const QByteArray &name, VFBlock block)
{
    if (!object || !block)
        return false;
    const OnceKey key{object, name};
    quint64 ticket = 0;
    {
        OnceRegistry &registry = onceRegistry();
        QMutexLocker lock(&registry.mutex);
        auto it = registry.pending.find(key);
        // An entry whose object has died does not count as pending; the insert below replaces it.
        if (it != registry.pending.end() && !it->object.isNull())
            return false;
        ticket = registry.nextTicket++;
        registry.pending.insert(key, OnceRequest{QPointer<QObject>(object), ticket});
    }
    VFMainThreadPerformBlockAsynchronously([key, ticket, block = std::move(block)] {
        QPointer<QObject> target;
        {
            OnceRegistry &registry = onceRegistry();
            QMutexLocker lock(&registry.mutex);
            auto it = registry.pending.find(key);
            // Say ticket 1 is queued, its object dies, and a new object at that address queues
            // ticket 2: the run for 1 finds 2 here and leaves it alone.
            if (it == registry.pending.end() || it->ticket != ticket)
                return;
            target = it->object;
            // Erased, and the lock released, before the block runs, so the block can itself queue
            // the same pair again.
            registry.pending.erase(it);
        }
        if (target)
            block();
    });
    return true;
}

void VFPerformBlockWhenRunning(VFBlock block)
{
    // Queued calls are delivered only by a running event loop.
    VFMainThreadPerformBlockAsynchronously(std::move(block));
}
