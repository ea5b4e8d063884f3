// Work shared among helper threads: what it throws on any thread reaches the caller, once
// every thread has returned.

#include <TavloUI/Rendering/HelperThreads.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>
#include <vector>

namespace {

TEST(HelperThreads, AThrowingWorkReachesTheCallerAfterAllThreadsReturn)
{
    const unsigned threads = 4;
    const std::thread::id caller = std::this_thread::get_id();
    const struct
    {
        const char *name;
        bool throwOnCaller; // otherwise every helper throws and the calling thread does not
    } cases[] = {{"on the helpers", false}, {"on the calling thread", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<unsigned> started{0};
        std::atomic<unsigned> finished{0};
        const auto work = [&] {
            ++started;
            // Each thread waits for the others, so none returns before all have started and a
            // thread left running at the throw would still be counting.
            while (started.load() < threads)
                std::this_thread::yield();
            const bool onCaller = std::this_thread::get_id() == caller;
            ++finished;
            if (onCaller == c.throwOnCaller)
                throw std::bad_alloc();
        };
        EXPECT_THROW(HelperThreads::run(threads, work), std::bad_alloc);
        EXPECT_EQ(finished.load(), threads);
    }
}

TEST(HelperThreads, RunsTheWorkOnEveryThreadWhenNothingThrows)
{
    // Room made in the helpers' heaps beforehand changes nothing of what runs, or where.
    for (const std::size_t room : {std::size_t(0), std::size_t(4) << 20}) {
        SCOPED_TRACE(room);
        std::atomic<unsigned> runs{0};
        std::atomic<unsigned> allocated{0};
        HelperThreads::run(3, [&] {
            ++runs;
            const std::vector<char> block(64 * 1024, 'x');
            allocated += block.back() == 'x';
        }, room);
        EXPECT_EQ(runs.load(), 3u);
        EXPECT_EQ(allocated.load(), 3u);
    }
}

} // namespace
