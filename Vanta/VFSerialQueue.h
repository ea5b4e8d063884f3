#pragma once
// A named serial work queue: blocks run one after another, in the order given, on one
// worker thread of its own (started when work arrives, ended when idle for a while).

#include <Vanta/VantaExport.h>

#include <QtCore/QString>

#include <functional>
#include <memory>

class VANTA_EXPORT VFSerialQueue
{
public:
    /// `name` (e.g. "com.vantaworks.vantatavlo.exportqueue") names the worker thread.
    explicit VFSerialQueue(QString name);
    /// Waits for the blocks already queued; must not run in one of them.
    ~VFSerialQueue();
    VFSerialQueue(const VFSerialQueue &) = delete;
    VFSerialQueue &operator=(const VFSerialQueue &) = delete;

    const QString &name() const { return m_name; }

    /// Queues `block` and returns at once.
    void async(std::function<void()> block);
    /// Queues `block` and returns after it has run. Called from a block of this queue it
    /// runs the block directly rather than wait for itself.
    void sync(const std::function<void()> &block);
    /// Waits until every queued block has run; answers false when `msecs` (>= 0) passed first.
    bool waitUntilIdle(int msecs = -1);
    /// Whether the caller is a block running on this queue.
    bool isCurrent() const;

private:
    class Private;
    QString m_name;
    std::unique_ptr<Private> d;
};
