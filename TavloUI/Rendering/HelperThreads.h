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

/// Runs `work` on `threads` threads in all, this one included (fewer when no more can be
/// started), and waits for them. What `work` throws on any of them, a helper's running out of
/// memory as much as this thread's, reaches the caller once all have returned: the first
/// thrown is thrown again here, the others are dropped.
inline void run(unsigned threads, const std::function<void()> &work)
{
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads); // every helper started is joined: nothing throws between
    try {
        for (unsigned i = 1; i < threads; ++i)
            helpers.emplace_back(guarded);
    } catch (const std::system_error &) {
        // No more threads to be had: the ones running and this one do the rest.
    }
    guarded();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace HelperThreads
