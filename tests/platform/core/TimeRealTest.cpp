// Real time on Qt's event loop. The tests use short intervals and wait on events of the loop (with a
// guard that ends a loop that would otherwise hang); they check orders and counts, not durations.

#include "platform/api/Time.h"
#include "platform/core/RealTime.h"
#include "platform/core/VirtualTime.h"

#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using ::testing::ElementsAre;

namespace {

constexpr int kGuardMs = 5000;

class TimeRealTest : public ::testing::Test {
protected:
    // Every test gets a newly installed source, so blocks, timers and a pending stop of the
    // previous test do not carry over.
    void SetUp() override { time = &RealTime::install(); }

    // Runs the main loop until `stop()`; a guard ends it after a few seconds so a fault fails instead of
    // hanging.
    void runLoop() {
        // The flag and the guard are locals that outlive run(), and the guard timer dies with this
        // call, so it cannot stop a later loop.
        bool guarded = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            guarded = true;
            timeSource().stop();
        });
        guard.start(kGuardMs);
        timeSource().run();
        EXPECT_FALSE(guarded) << "the loop did not end by itself";
    }

    void note(const std::string& what) {
        std::lock_guard lock(logMutex);
        log.push_back(what);
    }

    RealTime* time = nullptr;
    std::mutex logMutex;
    std::vector<std::string> log;
};

TEST_F(TimeRealTest, MainQueueBlocksRunInOrderOnTheMainThread) {
    for (const char* name : {"a", "b", "c"}) {
        // The name is captured by value because the loop variable is gone by the time the block
        // runs.
        mainQueue::async([&, name] {
            EXPECT_TRUE(timeSource().isMainThread());
            note(name);
        });
    }
    // Queued behind the three blocks, so first-in, first-out order alone ensures that they have
    // all run before the loop ends.
    mainQueue::async([] { timeSource().stop(); });
    runLoop();
    EXPECT_THAT(log, ElementsAre("a", "b", "c"));
}

TEST_F(TimeRealTest, DelayedBlocksAndTimersFireInDeadlineOrder) {
    mainQueue::asyncAfter(0.03, [&] { note("late block"); });
    mainQueue::asyncAfter(0.01, [&] { note("early block"); });
    // The deadlines are 10, 20, 30 and 40 ms but are scheduled out of order, so the log can only
    // match if the deadline decides. A one-shot timer is still valid inside its own block and
    // becomes invalid after it.
    auto timer = Timer::scheduled(0.02, false, TimerMode::Default, [&](Timer& self) {
        EXPECT_TRUE(self.isValid());
        note("timer");
    });
    mainQueue::asyncAfter(0.04, [] { timeSource().stop(); });
    runLoop();
    EXPECT_THAT(log, ElementsAre("early block", "timer", "late block"));
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimeRealTest, RepeatingTimerInvalidatedFromItsBlock) {
    int firings = 0;
    auto timer = Timer::scheduled(0.002, true, TimerMode::Common, [&](Timer& self) {
        if (++firings == 3) {
            self.invalidate();
            // The loop goes on for 20 ms after the invalidation, which is ten intervals of 2 ms,
            // so a timer that kept firing would push the count past 3.
            mainQueue::asyncAfter(0.02, [] { timeSource().stop(); });
        }
    });
    runLoop();
    EXPECT_EQ(firings, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimeRealTest, DefaultTimersAreHeldWhileTrackingAndFireOnceAfterwards) {
    int defaultFirings = 0;
    int commonFirings = 0;
    int blocks = 0;
    int defaultFiringsAfterTracking = -1;
    auto defaultTimer = Timer::scheduled(0.002, true, TimerMode::Default, [&](Timer&) { ++defaultFirings; });
    auto commonTimer = Timer::scheduled(0.002, true, TimerMode::Common, [&](Timer&) {
        ++commonFirings;
        mainQueue::async([&] { ++blocks; });
    });
    mainQueue::async([&] {
        // The default timer may have fired before this block got its turn; counting restarts here
        // so that only firings during tracking show up.
        defaultFirings = 0;
        // Ten firings of the common timer take about 20 ms, in which the default timer comes due
        // repeatedly. Asking for ten blocks as well proves that the main queue is served while
        // tracking.
        timeSource().runTracking([&] { return commonFirings >= 10 && blocks >= 10; });
        EXPECT_EQ(timeSource().currentMode(), RunLoopMode::Default);
        // Read before control returns to the loop, so the held firing cannot have been delivered
        // yet and the value must be 0.
        defaultFiringsAfterTracking = defaultFirings;
        // The held firing was queued when tracking ended, so it runs before this block.
        mainQueue::async([&] {
            EXPECT_EQ(defaultFirings, 1);
            defaultTimer->invalidate();
            commonTimer->invalidate();
            timeSource().stop();
        });
    });
    runLoop();
    EXPECT_EQ(defaultFiringsAfterTracking, 0);
    EXPECT_EQ(defaultFirings, 1);
}

TEST_F(TimeRealTest, GlobalQueueStartsAWorkerWhenNoneIsIdle) {
    // Each block waits for the other: only two concurrent workers let both finish.
    std::atomic<bool> firstStarted{false};
    std::atomic<bool> secondStarted{false};
    std::atomic<int> finished{0};
    auto finish = [&] {
        // The atomic increment returns the new count, so exactly one of the two blocks sees 2 and
        // stops the loop.
        if (++finished == 2) mainQueue::async([] { timeSource().stop(); });
    };
    globalQueue::async([&] {
        EXPECT_FALSE(timeSource().isMainThread());
        // The flag is set before the wake-up, because a woken waiter tests its condition again and
        // has to find it true.
        firstStarted = true;
        timeSource().wakeWaiters();
        EXPECT_TRUE(timeSource().blockingWait(kGuardMs / 1000.0, [&] { return secondStarted.load(); }));
        finish();
    });
    globalQueue::async([&] {
        secondStarted = true;
        timeSource().wakeWaiters();
        EXPECT_TRUE(timeSource().blockingWait(kGuardMs / 1000.0, [&] { return firstStarted.load(); }));
        finish();
    });
    runLoop();
    EXPECT_EQ(finished.load(), 2);
}

TEST_F(TimeRealTest, SerialQueueAndWorkLockNeverInterleave) {
    SerialQueue queue;
    WorkLock lock;
    std::atomic<int> insideQueue{0};
    std::atomic<int> insideLock{0};
    std::atomic<bool> overlap{false};
    // A plain vector is enough: only blocks of the serial queue write to it, and the test reads it
    // after the loop has ended.
    std::vector<int> order;
    std::atomic<int> lockedRounds{0};
    for (int i = 0; i < 20; ++i) {
        queue.async([&, i] {
            if (++insideQueue > 1) overlap = true;
            order.push_back(i);
            --insideQueue;
        });
    }
    for (int w = 0; w < 4; ++w) {
        globalQueue::async([&] {
            for (int round = 0; round < 5; ++round) {
                std::lock_guard guard(lock);
                if (++insideLock > 1) overlap = true;
                // Sleeping with the lock held gives the other three workers time to run into it,
                // so a lock that did not exclude them would be noticed.
                sleepFor(0.0005);
                --insideLock;
                ++lockedRounds;
            }
            // Four workers with five rounds each make 20. The stop goes through the serial queue
            // first, so it comes after the 20 blocks queued there and the order is complete when
            // the loop ends.
            if (lockedRounds == 20) queue.async([] { mainQueue::async([] { timeSource().stop(); }); });
        });
    }
    runLoop();
    EXPECT_FALSE(overlap.load());
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(TimeRealTest, BlockingWaitOnTheMainThreadRunsNoMainEntry) {
    bool entryRan = false;
    std::atomic<bool> ready{false};
    // Queued before the wait and therefore due during it; a wait that ran the main queue would set
    // the flag.
    mainQueue::async([&] { entryRan = true; });
    globalQueue::async([&] {
        ready = true;
        timeSource().wakeWaiters();
    });
    EXPECT_TRUE(timeSource().blockingWait(kGuardMs / 1000.0, [&] { return ready.load(); }));
    EXPECT_FALSE(entryRan);
    // A condition that never holds makes the wait run into its limit of 5 ms and return false.
    EXPECT_FALSE(timeSource().blockingWait(0.005, [] { return false; }));
    EXPECT_FALSE(entryRan);
    mainQueue::async([] { timeSource().stop(); });
    runLoop();
    EXPECT_TRUE(entryRan);
}

TEST_F(TimeRealTest, StopBeforeRunReturnsAtOnce) {
    // The stop has to be remembered: run() must consume it and return, otherwise the guard would
    // end the loop and fail the test.
    timeSource().stop();
    runLoop();
    SUCCEED();
}

TEST_F(TimeRealTest, ClocksAndModes) {
    EXPECT_EQ(timeSource().currentMode(), RunLoopMode::Default);
    const double before = clock::monotonic();
    EXPECT_LE(before, clock::monotonic());
    // The two clocks are read one after the other and may fall on either side of a second, hence
    // the tolerance of 1.
    EXPECT_LE(std::abs(clock::now().secsTo(QDateTime::currentDateTimeUtc())), 1);
    EXPECT_TRUE(timeSource().isMainThread());
    std::atomic<bool> offMain{false};
    std::thread other([&] { offMain = !timeSource().isMainThread(); });
    other.join();
    EXPECT_TRUE(offMain.load());
}

TEST_F(TimeRealTest, ReplacingTheSourceEndsItsWorkersAndTimers) {
    std::atomic<int> ran{0};
    for (int i = 0; i < 8; ++i) {
        globalQueue::async([&] {
            if (++ran == 8) mainQueue::async([] { timeSource().stop(); });
        });
    }
    bool fired = false;
    // With a deadline of 60 s the timer is still pending when the loop ends, which is the state
    // the replacement has to deal with.
    auto timer = Timer::scheduled(60.0, false, TimerMode::Default, [&](Timer&) { fired = true; });
    runLoop();
    EXPECT_EQ(ran.load(), 8);
    VirtualTime& virtualTime = VirtualTime::install();
    EXPECT_FALSE(timer->isValid());
    // Runs well past the 60 s deadline on the new clock, to show that the timer was dropped and
    // not carried over to the new source.
    virtualTime.runFor(120.0);
    EXPECT_FALSE(fired);
}

}  // namespace
