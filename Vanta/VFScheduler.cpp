#include "VFScheduler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

int milliseconds(double seconds)
{
    if (!(seconds > 0)) // also NaN
        return 0;
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

class RunLoopScheduler final : public VFScheduler
{
protected:
    void arm(std::uint64_t id, double seconds) override
    {
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            return; // no event loop: nothing ever runs
        QTimer::singleShot(milliseconds(seconds), application, [this, id] { run(id); });
    }
};

} // namespace

VFScheduler::~VFScheduler() = default;

VFScheduler &VFScheduler::mainRunLoop()
{
    static RunLoopScheduler scheduler;
    return scheduler;
}

std::uint64_t VFScheduler::add(Entry entry, double seconds)
{
    const std::uint64_t id = m_nextID++;
    entry.due = now() + (seconds > 0 ? seconds : 0);
    m_entries.emplace(id, std::move(entry));
    arm(id, seconds);
    return id;
}

void VFScheduler::performAfterDelay(const void *target, const QByteArray &name, double seconds, VFBlock block)
{
    if (!block)
        return;
    add(Entry{target, name, false, 0, std::move(block)}, seconds);
}

void VFScheduler::cancelPerforms(const void *target, const QByteArray &name)
{
    std::erase_if(m_entries, [&](const auto &entry) {
        return !entry.second.once && entry.second.target == target && entry.second.name == name;
    });
}

void VFScheduler::cancelAllPerforms(const void *target)
{
    std::erase_if(m_entries, [&](const auto &entry) { return entry.second.target == target; });
}

bool VFScheduler::queueOnce(const void *target, const QByteArray &name, VFBlock block)
{
    if (!block)
        return false;
    for (const auto &[id, entry] : m_entries)
        if (entry.once && entry.target == target && entry.name == name)
            return false;
    add(Entry{target, name, true, 0, std::move(block)}, 0);
    return true;
}

bool VFScheduler::hasPendingPerform(const void *target, const QByteArray &name) const
{
    for (const auto &[id, entry] : m_entries)
        if (!entry.once && entry.target == target && entry.name == name)
            return true;
    return false;
}

void VFScheduler::run(std::uint64_t id)
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    VFBlock block = std::move(found->second.block);
    m_entries.erase(found);
    block();
}

std::vector<std::uint64_t> VFManualScheduler::dueBy(double time) const
{
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto &[id, entry] : entries())
        if (entry.due <= time)
            due.emplace_back(entry.due, id);
    std::sort(due.begin(), due.end());
    std::vector<std::uint64_t> ids;
    for (const auto &[time, id] : due)
        ids.push_back(id);
    return ids;
}

void VFManualScheduler::runCurrentTurn()
{
    for (std::uint64_t id : dueBy(m_now))
        run(id);
}

void VFManualScheduler::advance(double seconds)
{
    const double until = m_now + (seconds > 0 ? seconds : 0);
    // Turn after turn: what a turn requests for a time already reached runs on the next one.
    for (int turn = 0; turn < 100000; ++turn) {
        const std::vector<std::uint64_t> ids = dueBy(until);
        if (ids.empty())
            break;
        for (std::uint64_t id : ids) {
            const auto found = entries().find(id);
            if (found == entries().end())
                continue; // cancelled by an earlier perform of this turn
            m_now = std::max(m_now, found->second.due);
            run(id);
        }
    }
    m_now = until;
}
