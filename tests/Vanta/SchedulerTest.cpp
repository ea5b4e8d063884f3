// Deferred performs on behalf of an object: delays, cancelling, queuing once, and the clock
// tests drive by hand.

#include <Vanta/VFScheduler.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace {

// Only the addresses matter: they tell one target from another, and the numbers are not read.
const int targetA = 0;
const int targetB = 0;

TEST(SchedulerTest, PerformsRunWhenDueInOrderOfTimeThenRequest)
{
    VFManualScheduler scheduler;
    QStringList ran;
    scheduler.performAfterDelay(&targetA, "late", 0.5, [&] { ran << "late"; });
    scheduler.performAfterDelay(&targetA, "first", 0, [&] { ran << "first"; });
    scheduler.performAfterDelay(&targetB, "second", 0, [&] { ran << "second"; });
    scheduler.advance(0.1);
    EXPECT_EQ(ran, QStringList({"first", "second"}));
    // Time adds up across calls: 0.1 and 0.4 reach the 0.5 at which "late" is due. It was
    // requested first but runs last, because due time comes before order of request.
    scheduler.advance(0.4);
    EXPECT_EQ(ran, QStringList({"first", "second", "late"}));
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST(SchedulerTest, CancellingDropsOnlyWhatItNames)
{
    VFManualScheduler scheduler;
    QStringList ran;
    scheduler.performAfterDelay(&targetA, "refresh", 0, [&] { ran << "A refresh"; });
    scheduler.performAfterDelay(&targetA, "other", 0, [&] { ran << "A other"; });
    scheduler.performAfterDelay(&targetB, "refresh", 0, [&] { ran << "B refresh"; });
    scheduler.queueOnce(&targetA, "refresh", [&] { ran << "A once"; });
    EXPECT_TRUE(scheduler.hasPendingPerform(&targetA, "refresh"));
    scheduler.cancelPerforms(&targetA, "refresh");
    // Delayed performs and those queued once are kept apart even under the same name. The "A once"
    // request is still queued here, and it runs below.
    EXPECT_FALSE(scheduler.hasPendingPerform(&targetA, "refresh"));
    scheduler.runCurrentTurn();
    EXPECT_EQ(ran, QStringList({"A other", "B refresh", "A once"}));

    scheduler.performAfterDelay(&targetA, "refresh", 1, [&] { ran << "late"; });
    scheduler.queueOnce(&targetA, "x", [&] { ran << "late"; });
    // Unlike cancelling by name, this drops both kinds for the target, so the list stays at three.
    scheduler.cancelAllPerforms(&targetA);
    scheduler.advance(2);
    EXPECT_EQ(ran.size(), 3);
}

TEST(SchedulerTest, QueuingOnceFoldsRequestsUntilTheRunStarts)
{
    VFManualScheduler scheduler;
    int runs = 0;
    // The request stops counting as pending before its closure runs, which is why the nested call
    // is accepted.
    EXPECT_TRUE(scheduler.queueOnce(&targetA, "update", [&] {
        ++runs;
        // Asked again while running: a new run on a later turn.
        if (runs == 1) {
            EXPECT_TRUE(scheduler.queueOnce(&targetA, "update", [&] { ++runs; }));
        }
    }));
    // Folded into the pending request: its closure is dropped, or the count would jump by 100.
    EXPECT_FALSE(scheduler.queueOnce(&targetA, "update", [&] { runs += 100; }));
    scheduler.runCurrentTurn();
    EXPECT_EQ(runs, 1);
    scheduler.runCurrentTurn();
    EXPECT_EQ(runs, 2);
}

TEST(SchedulerTest, TheMainRunLoopRunsPerformsAfterTheirDelay)
{
    int argc = 0;
    // The main run loop needs an application object to process events.
    QCoreApplication application(argc, nullptr);
    VFScheduler &scheduler = VFScheduler::mainRunLoop();
    bool cancelledRan = false;
    bool ran = false;
    scheduler.performAfterDelay(&targetA, "cancelled", 0, [&] { cancelledRan = true; });
    scheduler.cancelPerforms(&targetA, "cancelled");
    scheduler.performAfterDelay(&targetA, "run", 0.05, [&] { ran = true; });
    EXPECT_FALSE(ran); // never before the call returns
    QElapsedTimer timer;
    timer.start();
    // The time limit keeps a perform that does not arrive from hanging the test.
    while (!ran && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(ran);
    // The cancelled perform had no delay, so it would have been due before the one that ran.
    EXPECT_FALSE(cancelledRan);
}

} // namespace
