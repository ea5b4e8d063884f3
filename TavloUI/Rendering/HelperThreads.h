#pragma once
// Work shared out to helper threads by the writers of large documents and images: the same
// function runs on each helper and on the calling thread, which returns once all of them
// have. The function takes its pieces of work from a shared counter of its own, and touches
// nothing but plain values the caller made for it and what it writes itself.
//
// A helper's first allocations start a heap of its own, which grows a page at a time, each
// step a call that holds up the page faults and heap growth of every other thread: work that
// allocates much on each helper asks for room in its heap at once (see VFThreadHeapRoom).

#include <Vanta/VFReleaseInBackground.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace HelperThreads {

/// How many threads `pieces` pieces of work are shared among: one a piece, at most one a
/// core and at most eight.
inline unsigned threadsFor(std::size_t pieces)
{
    constexpr unsigned maximum = 8;
    // Asked once: the count is read from the system's files, and small drawings ask often.
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::min<std::size_t>({pieces, cores, maximum}));
}

namespace detail {

/// The first exception of several threads, thrown again once they are done.
class Failure
{
public:
    void keep()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!m_failure)
            m_failure = std::current_exception();
    }
    void rethrow() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::mutex m_lock;
    std::exception_ptr m_failure;
};

/// Starts `threads` - 1 helpers running `work(index)` with indexes 1 on (fewer when no more can
/// be started); answers them, all to be joined.
inline std::vector<std::thread> startHelpers(unsigned threads, const std::function<void(unsigned index)> &work)
{
    std::vector<std::thread> helpers;
    helpers.reserve(threads); // every helper started is joined: nothing throws between
    try {
        for (unsigned i = 1; i < threads; ++i)
            helpers.emplace_back(work, i);
    } catch (const std::system_error &) {
        // No more threads to be had: the ones running and this one do the rest.
    }
    return helpers;
}

} // namespace detail

/// Runs `work` on `threads` threads in all, this one included (fewer when no more can be
/// started), and waits for them. What `work` throws on any of them, a helper's running out of
/// memory as much as this thread's, reaches the caller once all have returned: the first
/// thrown is thrown again here, the others are dropped. Each helper first makes room for
/// `heapRoomPerHelper` bytes in its heap, in large steps.
inline void run(unsigned threads, const std::function<void()> &work, std::size_t heapRoomPerHelper = 0)
{
    detail::Failure failure;
    const auto guarded = [&](unsigned index) {
        try {
            std::optional<VFThreadHeapRoom> room;
            if (index > 0 && heapRoomPerHelper > 0)
                room.emplace(heapRoomPerHelper);
            work();
        } catch (...) {
            failure.keep();
        }
    };
    std::vector<std::thread> helpers = detail::startHelpers(threads, guarded);
    guarded(0);
    for (std::thread &helper : helpers)
        helper.join();
    failure.rethrow();
}

/// Helpers started ahead of work in steps, each first running a warm-up of its own (the fonts
/// it will lay texts out in, say) while the calling thread makes the work ready: the costs a
/// thread pays once are paid meanwhile. The work is then run once, by runInSteps().
class Crew
{
public:
    /// Starts up to `threads` - 1 helpers (fewer when no more can be started), each making room
    /// for `heapRoomPerHelper` bytes in its heap, then running `warmUp`, whose failure is only
    /// the warm-up's; they then wait for the work.
    Crew(unsigned threads, std::function<void()> warmUp = {}, std::size_t heapRoomPerHelper = 0)
        : m_warmUp(std::move(warmUp))
        , m_heapRoom(heapRoomPerHelper)
    {
        m_helpers = detail::startHelpers(threads, [this](unsigned) { help(); });
    }
    /// Helpers given no work end.
    ~Crew()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_dismissed = true;
        }
        m_posted.notify_all();
        joinHelpers();
    }
    Crew(const Crew &) = delete;
    Crew &operator=(const Crew &) = delete;

    /// The helpers and this thread.
    unsigned threads() const { return unsigned(m_helpers.size()) + 1; }

    /// Runs each of `steps` on the helpers and this thread, every one of them done with a step
    /// before any starts the next. The same threads do every step, so that what a thread keeps
    /// for itself (its fonts, the room in its heap) serves the later ones as well. When a step
    /// throws, the steps after it are not run, and the first thrown reaches the caller once all
    /// have returned. Once only.
    void runInSteps(std::vector<std::function<void()>> steps)
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_steps = std::move(steps);
        }
        m_posted.notify_all();
        runSteps();
        joinHelpers();
        m_failure.rethrow();
    }

private:
    void help()
    {
        std::optional<VFThreadHeapRoom> room;
        try {
            if (m_heapRoom > 0)
                room.emplace(m_heapRoom);
            if (m_warmUp)
                m_warmUp();
        } catch (...) {
            // Only the warm-up is lost: the work does what it left undone.
        }
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_posted.wait(hold, [&] { return m_steps || m_dismissed; });
            if (!m_steps)
                return;
        }
        runSteps();
    }

    void runSteps()
    {
        const std::vector<std::function<void()>> &steps = *m_steps;
        for (std::size_t step = 0; step < steps.size(); ++step) {
            try {
                steps[step]();
            } catch (...) {
                m_failure.keep();
                const std::lock_guard<std::mutex> hold(m_lock);
                m_failed = true;
            }
            if (step + 1 == steps.size())
                return;
            // Every thread meets the others here before the next step, and they all go on, or
            // stop, as the step ended: a thread slow to leave the meeting must not see a failure
            // of the next step, which the others then wait at the next meeting for it to join.
            std::unique_lock<std::mutex> hold(m_lock);
            if (++m_arrived == threads()) {
                m_arrived = 0;
                ++m_meetings;
                m_stopped = m_failed;
                m_met.notify_all();
            } else {
                const unsigned meeting = m_meetings;
                m_met.wait(hold, [&] { return m_meetings != meeting; });
            }
            if (m_stopped)
                return;
        }
    }

    void joinHelpers()
    {
        for (std::thread &helper : m_helpers)
            if (helper.joinable())
                helper.join();
    }

    const std::function<void()> m_warmUp;
    const std::size_t m_heapRoom;
    std::vector<std::thread> m_helpers;
    detail::Failure m_failure;
    std::mutex m_lock;
    std::condition_variable m_posted;
    std::condition_variable m_met;
    std::optional<std::vector<std::function<void()>>> m_steps;
    bool m_dismissed = false;
    unsigned m_arrived = 0;
    unsigned m_meetings = 0;
    bool m_failed = false;
    bool m_stopped = false; ///< as the last meeting found the steps before it
};

} // namespace HelperThreads
