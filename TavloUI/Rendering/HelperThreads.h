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
#include <climits>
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

/// Runs `first` on `threads` threads in all, this one included, as run() does; once every one
/// of them is done with it, `between` on one of them while the others wait; then `second` on
/// all of them. The same threads do both steps, so that what a thread keeps for itself (its
/// fonts, the room in its heap) serves the second as well. When any step throws, the steps
/// after it are not run and the first thrown reaches the caller, once all have returned.
inline void runInTwoSteps(unsigned threads, const std::function<void()> &first, const std::function<void()> &between,
                          const std::function<void()> &second, std::size_t heapRoomPerHelper = 0)
{
    detail::Failure failure;
    std::mutex lock;
    std::condition_variable met;
    unsigned arrived = 0;
    unsigned expected = UINT_MAX; // known once the helpers are started
    bool betweenDone = false;
    bool failed = false;
    const auto guarded = [&](unsigned index) {
        std::optional<VFThreadHeapRoom> room;
        try {
            if (index > 0 && heapRoomPerHelper > 0)
                room.emplace(heapRoomPerHelper);
            first();
        } catch (...) {
            failure.keep();
            const std::lock_guard<std::mutex> hold(lock);
            failed = true;
        }
        std::unique_lock<std::mutex> hold(lock);
        if (++arrived == expected) {
            // The last to arrive: every thread is done with the first step.
            if (!failed) {
                hold.unlock();
                bool threw = false;
                try {
                    between();
                } catch (...) {
                    failure.keep();
                    threw = true;
                }
                hold.lock();
                failed = threw;
            }
            betweenDone = true;
            met.notify_all();
        } else {
            met.wait(hold, [&] { return betweenDone; });
        }
        if (failed)
            return;
        hold.unlock();
        try {
            second();
        } catch (...) {
            failure.keep();
        }
    };
    std::vector<std::thread> helpers = detail::startHelpers(threads, guarded);
    {
        // Helpers that arrive before the count is known wait for the last to arrive, which is
        // this thread at the latest: it starts on the first step only once the count is set.
        const std::lock_guard<std::mutex> hold(lock);
        expected = unsigned(helpers.size()) + 1;
    }
    guarded(0);
    for (std::thread &helper : helpers)
        helper.join();
    failure.rethrow();
}

} // namespace HelperThreads
