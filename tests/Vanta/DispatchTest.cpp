/*
 * Checks how work is handed between threads and how memory made on a thread comes back. The
 * Dispatch tests post blocks to the main thread and then turn its event loop by hand with
 * spinUntil() or spinFor(), since no loop runs otherwise and a posted block would wait for good.
 * The blocks capture locals of the test by reference, so each test spins until its blocks have run
 * before it returns. The queue and heap tests need no event loop; under glibc the last ones read
 * the allocator's and the kernel's own figures.
 */
#include <Vanta/VFDispatch.h>

#include <Vanta/VFReleaseInBackground.h>
#include <Vanta/VFSerialQueue.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#ifdef __GLIBC__
#include <malloc.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

QCoreApplication &app()
{
    // QCoreApplication keeps references to argc and argv, so both must live as long as the
    // application does, hence statics and not locals.
    static int argc = 1;
    static char name[] = "DispatchTest";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// Turns the main event loop until `done` holds or `ms` pass; answers `done()`.
template<typename Predicate>
bool spinUntil(Predicate done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // `done` is asked before the first turn, so a condition that already holds returns without
    // handling an event. The 10 ms limit on a pass lets a change made by another thread be noticed
    // although it posts no event.
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    // Asked once more, so a condition met during the very last pass still counts. The predicate is
    // therefore called many times and must bear that.
    return done();
}

void spinFor(int ms)
{
    // The predicate never holds, so the whole time passes. This suits tests that must see that
    // something does not happen, or does not happen twice.
    spinUntil([] { return false; }, ms);
}

class Dispatch : public ::testing::Test
{
protected:
    void SetUp() override { app(); }
    // Also called from worker threads. SetUp() has already built the application by then, so it
    // belongs to the thread that runs the tests and not to the worker.
    bool onMainThread() const { return QThread::currentThread() == app().thread(); }
};

} // namespace

TEST_F(Dispatch, SynchronousBlocksRunOnTheMainThreadBeforeReturning)
{
    bool ranInline = false;
    // Posting the block and waiting for it would hang here, as the thread that waits is the one
    // that would have to run it.
    VFMainThreadPerformBlockSynchronously([&] { ranInline = onMainThread(); });
    EXPECT_TRUE(ranInline) << "on the main thread it runs directly";

    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> seenAfterReturn{false};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        VFMainThreadPerformBlockSynchronously([&] { ranOnMain = onMainThread(); });
        // Copies the flag right after the call returns. Had the call come back before the block
        // ran, this would store false, and a later look at ranOnMain alone would not tell.
        seenAfterReturn = ranOnMain.load();
        finished = true;
    });
    // The loop has to turn while the worker waits. Joining first would leave both threads waiting
    // for each other.
    EXPECT_TRUE(spinUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(seenAfterReturn) << "the worker went on only after the block had run";
}

TEST_F(Dispatch, AsynchronousBlocksRunOnALaterTurn)
{
    std::vector<int> order;
    VFMainThreadPerformBlockAsynchronously([&] { order.push_back(1); });
    // The join makes sure that block 2 is queued after block 1, and that its thread has ended
    // before the block runs. A block on the wrong thread records -2, so the one comparison below
    // checks both order and thread.
    std::thread([&] { VFMainThreadPerformBlockAsynchronously([&] { order.push_back(onMainThread() ? 2 : -2); }); })
        .join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the event loop turns";
    EXPECT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Dispatch, DelayedBlocksWaitTheirTime)
{
    std::vector<int> order;
    QElapsedTimer timer;
    timer.start();
    // Stays -1 if the long delay never fires, which fails the check on the time as well.
    qint64 longFiredAt = -1;
    // Asked for first but due last, so the blocks must run by due time and not in the order of the
    // requests.
    VFAfterDelayPerformBlock(0.15, [&] {
        longFiredAt = timer.elapsed();
        order.push_back(150);
    });
    VFAfterDelayPerformBlock(0.03, [&] { order.push_back(30); });
    VFAfterDelayPerformBlock(0, [&] { order.push_back(0); });
    // A negative delay counts as none: it runs after the 0 asked for just before it and ahead of
    // the 30 ms block.
    VFAfterDelayPerformBlock(-1, [&] { order.push_back(-1); });
    // The thread is gone long before the 60 ms are over, so the wait cannot depend on the thread
    // that asked. A run off the main thread would record -60.
    std::thread([&] { VFAfterDelayPerformBlock(0.06, [&] { order.push_back(onMainThread() ? 60 : -60); }); }).join();
    EXPECT_TRUE(order.empty()) << "a delay of 0 still waits for a later turn";
    EXPECT_TRUE(spinUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, -1, 30, 60, 150}));
    // Allows 5 ms below the 150 asked for, as a timer may fire slightly early.
    EXPECT_GE(longFiredAt, 145);
}

TEST_F(Dispatch, QueueOnceFoldsRequestsUntilTheRun)
{
    QObject view;
    QObject other;
    int layouts = 0, redisplays = 0, others = 0;
    // True means that this request queued a run, false that one was already waiting for the same
    // object and name. The first block is the one kept: a folded one would add 100 or 1000 to the
    // count.
    EXPECT_TRUE(VFQueueOnce(&view, "layout", [&] { ++layouts; }));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(VFQueueOnce(&view, "layout", [&] { layouts += 100; }));
    // Object and name together make the key, so another name on `view`, or the same name on
    // `other`, gets its own run.
    EXPECT_TRUE(VFQueueOnce(&view, "redisplay", [&] { ++redisplays; }));
    EXPECT_TRUE(VFQueueOnce(&other, "layout", [&] { ++others; }));
    std::thread([&] { EXPECT_FALSE(VFQueueOnce(&view, "layout", [&] { layouts += 1000; })); }).join();
    EXPECT_EQ(layouts, 0);
    // Spins for a fixed time instead of stopping at the first run, so that a second one would
    // still be counted.
    spinFor(50);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(redisplays, 1);
    EXPECT_EQ(others, 1);

    // A request made by the run itself queues the next run.
    int runs = 0;
    // Runs 1 and 2 each ask again and run 3 does not. The waiting mark has to be cleared before
    // the block is called, or the request from inside would fold into the run in progress and the
    // count would stay at 1.
    std::function<void()> again = [&] {
        if (++runs < 3)
            VFQueueOnce(&view, "layout", again);
    };
    EXPECT_TRUE(VFQueueOnce(&view, "layout", again));
    EXPECT_TRUE(spinUntil([&] { return runs == 3; }));
}

TEST_F(Dispatch, QueueOnceSkipsDestroyedObjects)
{
    bool ran = false;
    auto doomed = std::make_unique<QObject>();
    EXPECT_TRUE(VFQueueOnce(doomed.get(), "layout", [&] { ran = true; }));
    doomed.reset();
    // Whatever object now takes the address gets a run of its own.
    auto successor = std::make_unique<QObject>();
    int successorRuns = 0;
    VFQueueOnce(successor.get(), "layout", [&] { ++successorRuns; });
    // A fixed wait again, as `ran` has to stay false and no event would announce that.
    spinFor(50);
    EXPECT_FALSE(ran);
    EXPECT_EQ(successorRuns, 1);
}

TEST_F(Dispatch, BlocksQueuedBeforeTheLoopRunsWaitForIt)
{
    bool ran = false;
    VFPerformBlockWhenRunning([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(spinUntil([&] { return ran; }));
}

TEST(SerialQueue, RunsBlocksOneAtATimeInOrder)
{
    VFSerialQueue queue(QStringLiteral("com.vantaworks.vantatavlo.exportqueue"));
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    const QThread *caller = QThread::currentThread();
    std::atomic<bool> offCaller{true};
    for (int i = 0; i < 500; ++i) {
        queue.async([&, i] {
            // fetch_add() answers the count from before, so anything but 0 means another block is
            // still between this line and the fetch_sub().
            if (running.fetch_add(1) != 0)
                ++overlaps;
            if (QThread::currentThread() == caller || !queue.isCurrent())
                offCaller = false;
            // A plain vector with no lock: it relies on the queue running one block at a time, and
            // on the test reading it only after waitUntilIdle().
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    EXPECT_TRUE(queue.waitUntilIdle(10000));
    // Stops the test here if blocks are missing, before the loop below indexes up to 499.
    ASSERT_EQ(order.size(), 500u);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(order[size_t(i)], i);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_TRUE(offCaller);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, SyncWaitsAndDoesNotDeadlockOnItself)
{
    VFSerialQueue queue(QStringLiteral("com.vantaworks.vantatavlo.test"));
    int value = 0;
    // The pause gives a sync() that overtakes this block time to read 0 instead of 1.
    queue.async([&] {
        QThread::msleep(30);
        value = 1;
    });
    int seen = -1;
    queue.sync([&] { seen = value; });
    EXPECT_EQ(seen, 1) << "sync runs after the blocks before it";

    bool inner = false;
    // The inner call comes from the queue's own thread. Waiting for its turn would mean waiting
    // for the outer block, which cannot end before it.
    queue.sync([&] { queue.sync([&] { inner = true; }); });
    EXPECT_TRUE(inner);

    // A throwing block neither hangs sync nor stops the queue.
    queue.sync([] { throw std::runtime_error("export failed"); });
    bool after = false;
    queue.sync([&] { after = true; });
    EXPECT_TRUE(after);
}

// A document's tree is read on a thread of its own: what the work makes and what it throws
// both reach the caller, and the tree handed back frees in the background.
TEST(BuildOnOwnHeap, AnswersWhatTheWorkMadeAndPassesOnWhatItThrew)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    std::vector<int> made = VFBuildOnOwnHeap([&] {
        worker = std::this_thread::get_id();
        return std::vector<int>(1000, 7);
    });
    EXPECT_NE(worker, caller);
    ASSERT_EQ(made.size(), 1000u);
    EXPECT_EQ(made.back(), 7);
    VFReleaseInBackground(std::move(made), VFFreedMemory::ReturnToSystem);
    // Waits for the global pool to run out of work, for 5 seconds at most.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));

    // Unlike a block given to sync(), whose exception stays inside the queue, the work's exception
    // is thrown again in the caller with its type kept.
    EXPECT_THROW(VFBuildOnOwnHeap([]() -> int { throw std::runtime_error("unreadable"); }), std::runtime_error);
    // With room made for it first.
    EXPECT_EQ(VFBuildOnOwnHeap([] { return std::vector<int>(1000, 3); }, size_t(100) << 20).back(), 3);
}

#ifdef __GLIBC__
// Room made in a thread's heap is free room there, holds only a few blocks while it lasts and
// none once it goes.
TEST(ThreadHeapRoom, LeavesFreeRoomAndHoldsNothingOnceItGoes)
{
    std::thread([] {
        // Bytes in use before the room is made, against which both later readings are compared.
        const size_t before = mallinfo2().uordblks;
        const size_t wanted = size_t(200) << 20;
        {
            const VFThreadHeapRoom room(wanted);
            const struct mallinfo2 inside = mallinfo2();
            EXPECT_LT(inside.uordblks, before + (size_t(4) << 20)) << "only the blocks that end its stretches are kept";
            // Of the 200 MiB asked for, at least 100 MiB must show as free bytes, while less than
            // 4 MiB more than before may be in use.
            EXPECT_GE(inside.fordblks, wanted / 2) << "the heap keeps the room free";
        }
        EXPECT_LT(mallinfo2().uordblks, before + (size_t(64) << 10));
    }).join();
}

/// The flags of the mapping that holds `address`, as /proc/self/smaps lists them.
std::string mappingFlags(const void *address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long start = 0, end = 0;
        // Only the line that opens a mapping starts with two hex numbers joined by a dash. A
        // detail line such as "AnonHugePages:" yields one at most, the A, and so falls through to
        // the flags test.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2)
            inside = quintptr(address) >= start && quintptr(address) < end;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

// Room of megabytes asks for the heap in large pages.
TEST(ThreadHeapRoom, AsksForLargePagesForMuchRoom)
{
    if (!QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "the system has no large pages on request";
    std::thread([] {
        const VFThreadHeapRoom room(size_t(16) << 20);
        // Allocated after the room and on the same thread, so that its address lies in the heap
        // the room was made in.
        void *block = std::malloc(1024);
        // The space before "hg" makes it match a whole flag. An address found in no mapping gives
        // an empty string, which fails here too.
        EXPECT_NE(mappingFlags(block).find(" hg"), std::string::npos) << mappingFlags(block);
        std::free(block);
    }).join();
}
/// This process's resident memory, in bytes.
size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    // Both fields count pages. The first, the total size, is read only to get to the second.
    statm >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

// A tree released with ReturnToSystem hands its pages back, but not in a process that ends
// with its run: the threads it starts next fill the same pages again.
TEST(ReleaseInBackground, HandsFreedMemoryBackUnlessTheProcessEndsWithItsRun)
{
    const auto releasedBytes = [] {
        // Many small blocks, as a document's tree is made of, in a heap of their own.
        std::vector<std::string> tree = VFBuildOnOwnHeap([] {
            // Strings of 200 characters do not fit inside the string object, so each takes a heap
            // block of its own. Reserving first keeps the vector from moving as it grows.
            std::vector<std::string> made;
            made.reserve(400'000);
            for (int i = 0; i < 400'000; ++i)
                made.emplace_back(200, char('a' + i % 26));
            return made;
        });
        const size_t held = residentBytes();
        // Waits for the release to end, as otherwise the second reading could be taken while
        // blocks are still being freed.
        VFReleaseInBackground(std::move(tree), VFFreedMemory::ReturnToSystem).wait();
        const size_t after = residentBytes();
        // The sizes are unsigned: if the process grew meanwhile, the difference would wrap to a
        // huge number, so it counts as 0.
        return held > after ? held - after : 0;
    };
    // 80,000,000 bytes of characters alone, so the limits below are 40,000,000 handed back and
    // 20,000,000 kept.
    const size_t tree = size_t(400'000) * 200;
    ASSERT_FALSE(VFProcessEndsWithItsRun());
    VFSetProcessEndsWithItsRun(true);
    const size_t keptRun = releasedBytes();
    // The setting holds for the whole process, so it is turned back before the second measurement
    // and stays off for later tests.
    VFSetProcessEndsWithItsRun(false);
    const size_t handedBack = releasedBytes();
    EXPECT_GT(handedBack, tree / 2) << "an ordinary process hands the tree's pages back";
    EXPECT_LT(keptRun, tree / 4) << "a process that ends with its run keeps them";
}

#endif
