#pragma once
// Deferred performs on behalf of an object: run a block after a delay (0: a later turn of the
// main event loop), cancel the pending performs of an object (of one name, or all of them),
// and queue a block once however often it is asked for before it runs.
//
// View models take a scheduler so that tests can drive time by hand: mainRunLoop() runs on the
// application's event loop, VFManualScheduler runs only when told to. Main thread only.

#include <Vanta/VFDispatch.h>
#include <Vanta/VantaExport.h>

#include <QtCore/QByteArray>

#include <cstdint>
#include <map>
#include <vector>

class VANTA_EXPORT VFScheduler
{
public:
    virtual ~VFScheduler();

    /// The scheduler of the main event loop (a timer per pending perform).
    static VFScheduler &mainRunLoop();

    /// Runs `block` for (`target`, `name`) after `seconds`; 0 or less means a later turn of the
    /// event loop. Each request runs, unless cancelled first.
    void performAfterDelay(const void *target, const QByteArray &name, double seconds, VFBlock block);
    /// Drops the pending delayed performs of (`target`, `name`); queued-once blocks stay.
    void cancelPerforms(const void *target, const QByteArray &name);
    /// Drops every pending perform of `target`, delayed or queued once.
    void cancelAllPerforms(const void *target);
    /// Queues `block` for (`target`, `name`) to run on a later turn, unless one is queued for
    /// that pair already (this block is then dropped). Answers whether a new run was queued.
    bool queueOnce(const void *target, const QByteArray &name, VFBlock block);

    /// Whether a delayed perform of (`target`, `name`) is pending.
    bool hasPendingPerform(const void *target, const QByteArray &name) const;
    /// The number of pending performs of every kind.
    int pendingCount() const { return int(m_entries.size()); }

protected:
    struct Entry
    {
        const void *target = nullptr;
        QByteArray name;
        bool once = false;
        double due = 0; // seconds on the scheduler's clock
        VFBlock block;
    };
    /// Called for each new entry: arrange for run(id) after `seconds`.
    virtual void arm(std::uint64_t id, double seconds) = 0;
    /// Runs and removes the entry, when it is still pending.
    void run(std::uint64_t id);
    virtual double now() const { return 0; }
    const std::map<std::uint64_t, Entry> &entries() const { return m_entries; }

private:
    std::uint64_t add(Entry entry, double seconds);

    std::map<std::uint64_t, Entry> m_entries;
    std::uint64_t m_nextID = 1;
};

/// A scheduler whose clock moves only when a test says so.
class VANTA_EXPORT VFManualScheduler : public VFScheduler
{
public:
    double now() const override { return m_now; }
    /// Moves the clock by `seconds`, running every perform that falls due, in order of due time
    /// (then of request). Performs requested while running run too when they fall due.
    void advance(double seconds);
    /// Runs what is due now, once: one turn of the event loop, without moving the clock.
    /// What those performs request for later turns stays pending.
    void runCurrentTurn();

protected:
    void arm(std::uint64_t, double) override {}

private:
    std::vector<std::uint64_t> dueBy(double time) const;
    double m_now = 0;
};
