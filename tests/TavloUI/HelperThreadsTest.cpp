// Work shared among helper threads: what it throws on any thread reaches the caller, once
// every thread has returned. Work in steps runs every step on the same threads, each once
// every thread is done with the one before.

#include <TavloUI/Rendering/HelperThreads.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <cstddef>
#include <new>
#include <thread>
#include <vector>

namespace {

// Runs small lambdas on several threads, records in atomics or in mutex-guarded sets of thread ids
// what ran where, and checks the totals once the call has returned or the crew is gone. The
// calling thread is one of the workers, so 4 threads mean 3 helpers and the caller. Waits inside
// the work, by spinning or sleeping, make it likely that a thread left running or a step begun too
// early shows in the counts.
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
            // In the first case this holds on all three helpers, so several exceptions are thrown
            // and one of them must reach the caller; in the second it holds on the caller alone.
            // Counting comes before the throw, so finished can reach 4 either way.
            if (onCaller == c.throwOnCaller)
                throw std::bad_alloc();
        };
        EXPECT_THROW(HelperThreads::run(threads, work), std::bad_alloc);
        // Read straight after the throw: a helper not waited for could still leave this below 4.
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
            // Reading the block back ties the count to an allocation that was really filled: each
            // thread adds 1.
            allocated += block.back() == 'x';
        }, room);
        EXPECT_EQ(runs.load(), 3u);
        EXPECT_EQ(allocated.load(), 3u);
    }
}

TEST(HelperThreads, StepsRunOnTheSameThreadsEachOnceAllAreDoneWithTheOneBefore)
{
    const unsigned threads = 4;
    std::mutex lock;
    std::set<std::thread::id> firstOn;
    std::set<std::thread::id> thirdOn;
    std::atomic<unsigned> firstDone {0};
    std::atomic<unsigned> secondDone {0};
    // Each thread adds 1 if it found the whole first step done on entering the second. A single
    // thread let through early adds 0 and leaves the sum at 3 instead of 4.
    std::atomic<unsigned> secondsAfterAllFirsts {0};
    std::atomic<unsigned> thirdsAfterAllSeconds {0};
    HelperThreads::Crew(threads, {}, std::size_t(4) << 20).runInSteps({
        [&] {
            // The first thread to start is slow: the next step must still wait for it.
            {
                const std::lock_guard<std::mutex> hold(lock);
                // The sleep happens with the lock held, so the other threads are kept waiting too
                // and firstDone stays at 0 for the whole 50 ms.
                if (firstOn.empty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                firstOn.insert(std::this_thread::get_id());
            }
            ++firstDone;
        },
        [&] {
            secondsAfterAllFirsts += firstDone.load() == threads;
            // Threads that arrive before any has finished this step linger, which widens the gap
            // in which a third step begun too early would read secondDone below 4.
            if (secondDone.load() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++secondDone;
        },
        [&] {
            thirdsAfterAllSeconds += secondDone.load() == threads;
            const std::lock_guard<std::mutex> hold(lock);
            thirdOn.insert(std::this_thread::get_id());
        },
    });
    EXPECT_EQ(secondsAfterAllFirsts.load(), threads);
    EXPECT_EQ(thirdsAfterAllSeconds.load(), threads);
    EXPECT_EQ(firstOn.size(), threads);
    EXPECT_EQ(thirdOn, firstOn);
}

TEST(HelperThreads, AThrowingStepStopsTheStepsAfterItAndReachesTheCaller)
{
    const std::thread::id caller = std::this_thread::get_id();
    const struct
    {
        const char *name;
        bool firstThrowsOnCaller;
        bool firstThrowsOnHelpers;
        bool secondThrows;
    } cases[] = {{"first step, on a helper", false, true, false},
                 {"first step, on the calling thread", true, false, false},
                 {"second step", false, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<unsigned> seconds {0};
        std::atomic<unsigned> thirds {0};
        const auto first = [&] {
            const bool onCaller = std::this_thread::get_id() == caller;
            // With 3 threads the first case throws on both helpers and the second on the caller
            // alone. Threads that did not throw finish this step normally and must still not go on
            // to the next.
            if ((onCaller && c.firstThrowsOnCaller) || (!onCaller && c.firstThrowsOnHelpers))
                throw std::runtime_error("first");
        };
        const auto second = [&] {
            ++seconds;
            if (c.secondThrows && std::this_thread::get_id() != caller)
                throw std::runtime_error("second");
        };
        EXPECT_THROW(HelperThreads::Crew(3).runInSteps({first, second, [&] { ++thirds; }}), std::runtime_error);
        // The second step counts before it may throw, so a failure there still leaves 3. A failure
        // in the first step leaves 0, since no thread may enter the second.
        EXPECT_EQ(seconds.load(), c.secondThrows ? 3u : 0u);
        EXPECT_EQ(thirds.load(), 0u);
    }
}

TEST(HelperThreads, ACrewWarmsUpEachHelperThatThenDoesTheWork)
{
    std::mutex lock;
    std::set<std::thread::id> warmed;
    std::set<std::thread::id> working;
    std::atomic<bool> warmUpsBeforeWork {true};
    const std::thread::id caller = std::this_thread::get_id();
    {
        HelperThreads::Crew crew(4, [&] {
            const std::lock_guard<std::mutex> hold(lock);
            warmed.insert(std::this_thread::get_id());
        });
        ASSERT_EQ(crew.threads(), 4u);
        crew.runInSteps({[&] {
            const std::lock_guard<std::mutex> hold(lock);
            const std::thread::id self = std::this_thread::get_id();
            working.insert(self);
            // The flag is only ever lowered, so one helper that takes work before its warm-up is
            // enough to fail the test.
            if (self != caller && !warmed.count(self))
                warmUpsBeforeWork = false;
        }});
    }
    // The calling thread works without warming up: it made the work ready meanwhile.
    EXPECT_EQ(warmed.size(), 3u);
    EXPECT_EQ(working.size(), 4u);
    for (const std::thread::id &helper : warmed)
        EXPECT_TRUE(working.count(helper));
    EXPECT_FALSE(warmed.count(caller));
    EXPECT_TRUE(warmUpsBeforeWork.load()) << "each helper warms up before it takes the work";
}

TEST(HelperThreads, ACrewGivenNoWorkEndsAndAThrowingWarmUpLosesOnlyItself)
{
    std::atomic<unsigned> warmUps {0};
    {
        // Leaving the scope must end the helpers although no steps ever came. Both have warmed up
        // by then, hence 2 for a crew of 3.
        const HelperThreads::Crew idle(3, [&] { ++warmUps; });
    }
    EXPECT_EQ(warmUps.load(), 2u);

    std::atomic<unsigned> firsts {0};
    // The exception of a warm-up stays on its helper: it does not come out of runInSteps, and the
    // helper still takes its share, so the step runs 3 times.
    HelperThreads::Crew crew(3, [] { throw std::runtime_error("no fonts"); });
    crew.runInSteps({[&] { ++firsts; }});
    EXPECT_EQ(firsts.load(), 3u);
}

} // namespace
