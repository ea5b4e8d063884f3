#pragma once
// Work shared out to helper threads by the writers of large documents and images: the same
// function runs on each helper and on the calling thread, which returns once all of them
// have. The function takes its pieces of work from a shared counter of its own, and touches
// nothing but plain values the caller made for it and what it writes itself.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace HelperThreads {

/// How many threads `pieces` pieces of work are shared among: one a piece, at most one a
/// core and at most eight.
inline unsigned threadsFor(std::size_t pieces)
{
    constexpr unsigned maximum = 8;
    return unsigned(std::min<std::size_t>({pieces, std::max(1u, std::thread::hardware_concurrency()), maximum}));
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
/// thrown is thrown again here, the others are dropped.
inline void run(unsigned threads, const std::function<void()> &work)
{
    detail::Failure failure;
    const auto guarded = [&](unsigned) {
        try {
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

} // namespace HelperThreads
