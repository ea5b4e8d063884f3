#include "VFFileWriteQueue.h"

#include "Error.h"
#include "VFReleaseInBackground.h"
#include "VFSerialQueue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>

#include <mutex>
#include <utility>

Q_LOGGING_CATEGORY(lcFileWriteQueue, "vanta.filewrites", QtWarningMsg)

class VFFileWriteQueue::Private
{
public:
    explicit Private(const QString &name) : queue(name) {}

    struct Waiting
    {
        Write write;
        Failure failed;
    };

    /// Runs the write waiting under `key` (none when a flush of an older queue took it).
    void run(const QString &key)
    {
        Waiting taken;
        {
            std::lock_guard lock(mutex);
            const auto found = waiting.find(key);
            if (found == waiting.end())
                return;
            taken = std::move(*found);
            waiting.erase(found);
        }
        Error error;
        if (taken.write(&error))
            return;
        if (taken.failed)
            taken.failed(error);
        else
            error.log(QStringLiteral("A file could not be written (%1):").arg(key));
    }

    std::mutex mutex;
    QHash<QString, Waiting> waiting; ///< by key, the writes not started yet
    VFSerialQueue queue;             ///< destroyed first: it waits for the writes
};

VFFileWriteQueue::VFFileWriteQueue(const QString &name) : d(std::make_unique<Private>(name)) {}

VFFileWriteQueue::~VFFileWriteQueue()
{
    flush();
}

VFFileWriteQueue &VFFileWriteQueue::shared()
{
    static VFFileWriteQueue queue(QStringLiteral("com.vantaworks.vanta.filewrites"));
    // The end of each application writes what is still waiting.
    static bool flushesAtExit = false;
    static std::mutex registering;
    std::lock_guard lock(registering);
    if (!flushesAtExit && QCoreApplication::instance()) {
        flushesAtExit = true;
        qAddPostRoutine([] {
            {
                std::lock_guard again(registering);
                flushesAtExit = false; // a later application registers again
            }
            queue.flush();
        });
    }
    return queue;
}

void VFFileWriteQueue::enqueue(const QString &key, Write write, Failure failed)
{
    if (!write)
        return;
    Private::Waiting replaced;
    {
        std::lock_guard lock(d->mutex);
        const auto found = d->waiting.find(key);
        if (found != d->waiting.end()) {
            // Not started yet: the newer content goes in its place. What the older write held
            // (a document's whole content, say) is let go on another thread.
            replaced = std::exchange(*found, {std::move(write), std::move(failed)});
        } else {
            d->waiting.insert(key, {std::move(write), std::move(failed)});
        }
    }
    if (replaced.write) {
        VFReleaseInBackground(std::move(replaced));
        return;
    }
    d->queue.async([queue = d.get(), key] { queue->run(key); });
}

void VFFileWriteQueue::flush()
{
    d->queue.waitUntilIdle();
}
