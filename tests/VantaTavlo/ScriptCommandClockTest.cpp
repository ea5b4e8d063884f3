// The wait a document window keeps after a script command is measured on a clock that setting
// the system clock does not move: a clock set back (or forth) right after a script ran holds no
// redisplay for longer than the wait itself.
//
// This program answers the C library's wall-clock calls itself (the program's own definitions
// come before the library's for every library it loads), so that a test can set the wall clock
// back and forth; the monotonic clock is left as it is.

#include "support/ScriptWindowFixture.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/Controls/ControlHelpers.h>

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace {
// Seconds added to the wall clock.
std::atomic<long long> wallClockStep {0};
} // namespace

extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t clock, struct timespec *now)
{
    const int answer = int(syscall(SYS_clock_gettime, clock, now));
    if (answer == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        now->tv_sec += time_t(wallClockStep.load());
    return answer;
}

extern "C" __attribute__((visibility("default"))) int gettimeofday(struct timeval *now, void *zone)
{
    const int answer = int(syscall(SYS_gettimeofday, now, zone));
    if (answer == 0)
        now->tv_sec += time_t(wallClockStep.load());
    return answer;
}

namespace {

class ScriptCommandClockTest : public ScriptWindowFixture
{
protected:
    void TearDown() override { wallClockStep = 0; }
};

TEST_F(ScriptCommandClockTest, SettingTheClockAfterAScriptHoldsNoRedisplayLongerThanTheWait)
{
    std::shared_ptr<VTTavloDocument> document;
    TavloWindowController *controller = showMaking(document);
    ASSERT_TRUE(controller);
    AppTestSupport::settleEvents();
    QWidget *window = controller->window();
    const auto requestRedisplay = [window] {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window, &request);
    };
    const auto held = [window] {
        auto *deferred = window->findChild<QTimer *>(QStringLiteral("deferredDisplay"));
        return deferred && deferred->isActive() ? deferred->remainingTime() : -1;
    };

    struct Step
    {
        const char *name;
        long long seconds;
    };
    constexpr long long week = 7 * 24 * 3600;
    for (const Step &step : {Step {"back 100 seconds", -100}, Step {"back 4 weeks", -4 * week},
                             Step {"forth 4 weeks", 4 * week}}) {
        SCOPED_TRACE(step.name);
        wallClockStep = 0;
        QTest::qWait(250);
        ASSERT_TRUE(run(document, QStringLiteral("document.canvases.length")).ok);
        QElapsedTimer sinceCommand;
        sinceCommand.start();
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        wallClockStep = step.seconds;
        ASSERT_NEAR(double(QDateTime::currentSecsSinceEpoch() - before), double(step.seconds), 5.0) << "the wall clock was set";
        EXPECT_LT(ControlHelpers::timeSinceLastScriptCommand(), 1.0) << "the command just ran";
        EXPECT_GE(ControlHelpers::timeSinceLastScriptCommand(), 0.0);
        // Right after the command a redisplay waits, for no more than 0.2 seconds.
        requestRedisplay();
        const int waiting = held();
        if (sinceCommand.elapsed() < 150) {
            EXPECT_GT(waiting, 0) << "a redisplay right after a command waits";
        }
        EXPECT_LE(waiting, 250);
        // Once the wait has passed, whatever the wall clock says, it is held no more.
        EXPECT_TRUE(QTest::qWaitFor([&] { return held() == -1; }, 2000)) << "the held redisplay comes";
        QTest::qWait(250);
        requestRedisplay();
        EXPECT_EQ(held(), -1) << "a redisplay after the wait is not held";
    }
}

} // namespace
