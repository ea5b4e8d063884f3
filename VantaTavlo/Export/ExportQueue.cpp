#include "ExportQueue.h"

#include "ExportOperation.h"

#include <Vanta/VFSerialQueue.h>
#include <Vanta/VFThreadHandOver.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <algorithm>

ExportQueue::ExportQueue()
    : m_queue(std::make_unique<VFSerialQueue>(Name))
{
}

ExportQueue::~ExportQueue() = default;

ExportQueue &ExportQueue::shared()
{
    // Never destroyed: operations may still run while the process ends.
    static ExportQueue *queue = new ExportQueue;
    return *queue;
}

void ExportQueue::addOperation(const std::shared_ptr<ExportOperation> &operation)
{
    if (!operation)
        return;
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_operations, [](const std::weak_ptr<ExportOperation> &entry) {
            const auto live = entry.lock();
            return !live || live->isFinished();
        });
        m_operations.push_back(operation);
    }
    // What the operation was given on this thread is the export thread's from here on.
    VFHandOver(operation.get());
    m_queue->async([operation] {
        VFTakeOver(operation.get());
        operation->main();
    });
}

void ExportQueue::cancelAllOperations()
{
    for (const std::shared_ptr<ExportOperation> &operation : operations())
        operation->cancel();
}

std::vector<std::shared_ptr<ExportOperation>> ExportQueue::operations() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<ExportOperation>> live;
    for (const std::weak_ptr<ExportOperation> &entry : m_operations)
        if (auto operation = entry.lock(); operation && !operation->isFinished())
            live.push_back(std::move(operation));
    return live;
}

bool ExportQueue::waitUntilAllOperationsAreFinished(int msecs)
{
    return m_queue->waitUntilIdle(msecs);
}

void ExportQueue::releaseAfterThisTurn(std::shared_ptr<ExportOperation> finished)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!finished || !application || QThread::currentThread() != application->thread())
        return;
    // Never destroyed, like the queue: what it holds at the end goes with the process.
    static auto *waiting = new std::shared_ptr<ExportOperation>;
    // The one before goes here, before the next is kept.
    waiting->reset();
    *waiting = std::move(finished);
    QTimer::singleShot(0, application, [] { waiting->reset(); });
}
