#pragma once
// Writes files on a thread of its own, so that the thread asking (the main thread, at a person's
// action) never waits for the disk. The caller takes everything the write needs now, as copies,
// and hands over a write that touches nothing else. Writes run one at a time, at once, in the
// order they were asked for. Each is asked for under a key (the file it replaces, say): a write
// asked for while an earlier one of the same key still waits to start takes its place (only the
// newest content is written, once), and one asked for while the earlier one runs follows it.
//
// Every write should replace its file atomically (VFWriteFileAtomically, VFReplaceItemAtomically),
// so that a process ending in the middle of one leaves the previous complete file. flush() waits
// until every write asked for so far is done; so does the destruction of a queue, and the end of
// the application (the destruction of its QCoreApplication) for shared().

#include <Vanta/VantaExport.h>

#include <QtCore/QString>

#include <functional>
#include <memory>

class Error;

class VANTA_EXPORT VFFileWriteQueue
{
public:
    /// Writes, on the queue's thread; false with `error` when it failed.
    using Write = std::function<bool(Error *error)>;
    /// Hears of a failed write, on the queue's thread.
    using Failure = std::function<void(const Error &error)>;

    /// `name` (e.g. "com.vantaworks.vantatavlo.autosave") names the thread.
    explicit VFFileWriteQueue(const QString &name);
    /// Waits for the writes asked for; must not run in one of them.
    ~VFFileWriteQueue();
    VFFileWriteQueue(const VFFileWriteQueue &) = delete;
    VFFileWriteQueue &operator=(const VFFileWriteQueue &) = delete;

    /// The application's queue for its small records (remembered windows, open documents).
    static VFFileWriteQueue &shared();

    /// Queues `write` under `key` and returns at once. `failed` (when given) hears of a failure;
    /// without it the failure is logged.
    void enqueue(const QString &key, Write write, Failure failed = {});
    /// Returns once every write asked for so far has run.
    void flush();

private:
    class Private;
    std::unique_ptr<Private> d;
};
