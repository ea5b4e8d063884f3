#pragma once
// The process's one export queue: operations run one after another, in the order added,
// on a worker thread of their own. Cancelling reaches queued and running operations.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <memory>
#include <mutex>
#include <vector>

class ExportOperation;
class VFSerialQueue;

class VANTATAVLOAPP_EXPORT ExportQueue
{
public:
    static inline const QString Name = QStringLiteral("com.vantaworks.vantatavlo.exportqueue");

    /// Made on first use and kept for the life of the process.
    static ExportQueue &shared();

    void addOperation(const std::shared_ptr<ExportOperation> &operation);
    /// Cancels every operation queued or running.
    void cancelAllOperations();
    /// The operations not yet finished.
    std::vector<std::shared_ptr<ExportOperation>> operations() const;
    /// Waits until every queued operation has run; false when `msecs` (>= 0) passed first.
    bool waitUntilAllOperationsAreFinished(int msecs = -1);
    int maxConcurrentOperationCount() const { return 1; }

    /// Keeps an operation that ran to its end on the main thread until the event loop next
    /// turns, so that the caller has its answer before the copies the operation drew from are
    /// let go. Only the last one waits: the one before goes when the next comes. One that is
    /// still waiting when the process ends goes with the process (a run from the command line
    /// ends without turning the loop). Anywhere but on the main thread it goes at once.
    static void releaseAfterThisTurn(std::shared_ptr<ExportOperation> finished);

private:
    ExportQueue();
    ~ExportQueue();

    std::unique_ptr<VFSerialQueue> m_queue;
    mutable std::mutex m_mutex;
    std::vector<std::weak_ptr<ExportOperation>> m_operations;
};
