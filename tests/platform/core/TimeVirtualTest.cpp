// Virtual time: ordering of main entries, run-loop modes, workers and their sleeps, serial queues, work
// locks, blocking waits, external work, the idle handler, animations and the replacement of a source.

#include "platform/api/Time.h"
#include "platform/core/VirtualTime.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::string numbered(std::string prefix, int number) {
    prefix += std::to_string(number);
    return prefix;
}

// Each test installs its own VirtualTime and moves the clock through run, runFor, a wait or a
// sleep. Real durations do not enter into it, so instants can be compared as exact numbers.
class TimeVirtualTest : public ::testing::Test {
protected:
    void SetUp() override {
        time = &VirtualTime::install();
        // Taken after the installation, because it is the new source's clock that elapsed()
        // measures against.
        origin = clock::monotonic();
    }

    // Seconds of virtual time since the test began, rounded to the microsecond so that instants compare
    // exactly.
    double elapsed() const { return std::round((clock::monotonic() - origin) * 1e6) / 1e6; }

    // A log that workers and the main thread write to; the hand-over makes it safe, the mutex keeps TSan
    // informed of nothing more than what the baton already orders.
    void note(const std::string& what) {
        std::lock_guard lock(logMutex);
        log.push_back(what);
    }
    // std::to_string gives six decimals and the first five characters are kept, so 0.3 becomes
    // "0.300". From 10 s on only two decimals would remain, as in "12.30".
    void noteAt(const std::string& what) { note(what + "@" + std::to_string(elapsed()).substr(0, 5)); }

    VirtualTime* time = nullptr;
    double origin = 0;
    std::mutex logMutex;
    std::vector<std::string> log;
};

// Four entries share the deadline 0.5, and blocks and timers of both modes are mixed on purpose:
// only the order of scheduling may decide between them. The entry at 0.2 is scheduled last but
// runs before them.
TEST_F(TimeVirtualTest, EqualDeadlinesRunInSchedulingOrder) {
    mainQueue::asyncAfter(0.5, [&] { note("block A"); });
    auto timer = Timer::scheduled(0.5, false, TimerMode::Default, [&](Timer&) { note("timer"); });
    auto common = Timer::scheduled(0.5, false, TimerMode::Common, [&](Timer&) { note("common timer"); });
    mainQueue::asyncAfter(0.5, [&] { note("block B"); });
    mainQueue::async([&] { note("now"); });
    mainQueue::asyncAfter(0.2, [&] { note("earlier"); });

    time->runFor(1.0);

    EXPECT_THAT(log, ElementsAre("now", "earlier", "block A", "timer", "common timer", "block B"));
    EXPECT_DOUBLE_EQ(elapsed(), 1.0);
}

TEST_F(TimeVirtualTest, EntriesRunAtTheirInstantAndRunForStopsAtItsEnd) {
    std::vector<double> at;
    mainQueue::asyncAfter(0.3, [&] { at.push_back(elapsed()); });
    mainQueue::asyncAfter(0.7, [&] { at.push_back(elapsed()); });
    mainQueue::asyncAfter(1.5, [&] { at.push_back(elapsed()); });

    time->runFor(1.0);
    EXPECT_THAT(at, ElementsAre(0.3, 0.7));
    EXPECT_DOUBLE_EQ(elapsed(), 1.0);

    // Being idle means that nothing is due now. The entry at 1.5 is still pending, yet
    // runUntilIdle neither runs it nor moves the clock towards it.
    time->runUntilIdle();
    EXPECT_DOUBLE_EQ(elapsed(), 1.0);
    // The end of the interval is included: 1.0 + 0.5 reaches 1.5 exactly, and the entry due at
    // that instant runs.
    time->runFor(0.5);
    EXPECT_THAT(at, ElementsAre(0.3, 0.7, 1.5));
}

TEST_F(TimeVirtualTest, DefaultTimersWaitWhileTrackingCommonTimersAndBlocksRun) {
    bool menuOpen = true;
    // Reads the mode at the moment of the call, so each log line shows which loop delivered the
    // entry.
    auto modeName = [] {
        return timeSource().currentMode() == RunLoopMode::Default ? "default" : "tracking";
    };
    auto defaultTimer = Timer::scheduled(0.2, false, TimerMode::Default,
                                         [&](Timer&) { noteAt(std::string("default timer ") + modeName()); });
    auto commonTimer = Timer::scheduled(0.3, false, TimerMode::Common,
                                        [&](Timer&) { noteAt(std::string("common timer ") + modeName()); });
    mainQueue::asyncAfter(0.4, [&] { noteAt(std::string("block ") + modeName()); });
    mainQueue::asyncAfter(1.0, [&] { menuOpen = false; });
    mainQueue::asyncAfter(0.1, [&] {
        noteAt("menu opens");
        // A nested loop: this entry, begun at 0.1, does not return until the block at 1.0 clears
        // the flag. The default timer due at 0.2 is held meanwhile and fires only after this entry
        // has finished, so "menu closed" comes first.
        timeSource().runTracking([&] { return !menuOpen; });
        noteAt("menu closed");
    });

    time->runFor(2.0);

    EXPECT_THAT(log, ElementsAre("menu opens@0.100", "common timer tracking@0.300", "block tracking@0.400",
                                 "menu closed@1.000", "default timer default@1.000"));
    EXPECT_EQ(timeSource().currentMode(), RunLoopMode::Default);
}

TEST_F(TimeVirtualTest, HeldRepeatingTimerFiresOnceAfterTrackingAndKeepsItsPhase) {
    bool menuOpen = true;
    std::vector<double> firings;
    auto timer =
        Timer::scheduled(0.3, true, TimerMode::Default, [&](Timer&) { firings.push_back(elapsed()); });
    mainQueue::asyncAfter(1.0, [&] { menuOpen = false; });
    mainQueue::asyncAfter(0.1, [&] { timeSource().runTracking([&] { return !menuOpen; }); });

    // Ends at 1.6, after the grid points 1.2 and 1.5 and before the next one at 1.8.
    time->runFor(1.6);

    // 0.3, 0.6 and 0.9 came due while tracking: one firing at 1.0, then the grid of 0.3 s again.
    EXPECT_THAT(firings, ElementsAre(1.0, 1.2, 1.5));
    EXPECT_TRUE(timer->isValid());
}

TEST_F(TimeVirtualTest, RepeatingTimersAndInvalidation) {
    struct Case {
        const char* name;
        double interval;
        bool repeats;
        int invalidateAfter;  // 0: never
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"one-shot", 0.4, false, 0, {0.4}},
        {"repeating", 0.25, true, 0, {0.25, 0.5, 0.75, 1.0}},
        {"repeating, invalidated from its own block", 0.25, true, 2, {0.25, 0.5}},
        {"zero interval one-shot", 0.0, false, 0, {0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new source for each case drops the previous case's timer, which may still be
        // repeating, and makes a new start instant necessary.
        VirtualTime& fresh = VirtualTime::install();
        const double start = clock::monotonic();
        std::vector<double> firings;
        auto timer = Timer::scheduled(c.interval, c.repeats, TimerMode::Default, [&](Timer& self) {
            // Rounded to the microsecond as in elapsed(), since the vectors are compared with
            // plain equality.
            firings.push_back(std::round((clock::monotonic() - start) * 1e6) / 1e6);
            EXPECT_TRUE(self.isValid());
            // The firing is recorded first, so a limit of 2 invalidates the timer inside its
            // second firing; 0 never matches, as the size is at least 1 here.
            if (static_cast<int>(firings.size()) == c.invalidateAfter) self.invalidate();
        });
        EXPECT_TRUE(timer->isValid());
        EXPECT_DOUBLE_EQ(timer->interval(), c.interval);
        EXPECT_EQ(timer->repeats(), c.repeats);
        // One second holds four firings at an interval of 0.25, the last of them exactly at the
        // end.
        fresh.runFor(1.0);
        EXPECT_EQ(firings, c.expected);
        // A one-shot timer is invalid once it has fired, so only a repeating timer that nobody
        // invalidated is still valid here.
        EXPECT_EQ(timer->isValid(), c.repeats && c.invalidateAfter == 0);
    }
}

TEST_F(TimeVirtualTest, BlockInvalidatesATimerDueAtTheSameInstant) {
    bool fired = false;
    TimerRef later;
    // The block must capture the reference variable itself, which is assigned only on the next
    // line. Being scheduled first, it runs before the timer at 0.5 and has to cancel a firing that
    // is already due.
    mainQueue::asyncAfter(0.5, [&] { later->invalidate(); });
    later = Timer::scheduled(0.5, false, TimerMode::Common, [&](Timer&) { fired = true; });
    time->runFor(1.0);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(later->isValid());
}

TEST_F(TimeVirtualTest, TimerHoldsItsBlockNotItsOwnerAndReleasesItOnInvalidate) {
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> weakOwner = owner;
    auto timer = Timer::scheduled(0.1, true, TimerMode::Default, [weakOwner](Timer&) {
        if (auto strong = weakOwner.lock()) ++*strong;
    });
    // In 0.35 s the timer comes due at 0.1, 0.2 and 0.3, which gives the count of 3.
    time->runFor(0.35);
    EXPECT_EQ(*owner, 3);
    owner.reset();
    time->runFor(0.35);  // firing with the owner gone does nothing
    auto captured = std::make_shared<int>(0);
    auto second = Timer::scheduled(0.1, false, TimerMode::Default, [captured](Timer&) {});
    // One owner is the local variable, the other the copy inside the timer's block.
    EXPECT_EQ(captured.use_count(), 2);
    // Invalidation has to release the block at once, although the timer object itself lives on
    // through this reference. Otherwise captured objects would stay alive as long as somebody kept
    // the timer.
    second->invalidate();
    EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(TimeVirtualTest, WorkerSleepsWakeAtTheRightInstantInOrder) {
    // Both workers start at 0 in the order in which they were queued. The sleeps then interleave
    // them, and B's second sleep ends at 0.1 + 0.2, the same instant as A's first.
    globalQueue::async([&] {
        noteAt("A starts");
        sleepFor(0.3);
        noteAt("A after 0.3");
        sleepFor(0.2);
        noteAt("A after 0.5");
    });
    globalQueue::async([&] {
        noteAt("B starts");
        sleepFor(0.1);
        noteAt("B after 0.1");
        sleepFor(0.2);  // wakes at 0.3 with A; A began its sleep first
        noteAt("B after 0.3");
    });
    time->runFor(1.0);
    EXPECT_THAT(log, ElementsAre("A starts@0.000", "B starts@0.000", "B after 0.1@0.100", "A after 0.3@0.300",
                                 "B after 0.3@0.300", "A after 0.5@0.500"));
}

TEST_F(TimeVirtualTest, WorkersRunOnlyWhenTheMainThreadIsIdle) {
    int counter = 0;  // no lock: exactly one thread runs at a time
    mainQueue::async([&] {
        globalQueue::async([&] { ++counter; });
        EXPECT_EQ(counter, 0);  // the worker waits until the main thread has nothing due
        // Even a main entry added by a running main entry goes before the worker, because it is
        // due at the current instant.
        mainQueue::async([&] { EXPECT_EQ(counter, 0); });
    });
    time->runUntilIdle();
    EXPECT_EQ(counter, 1);
}

// Only one thread runs at a time, so the process keeps all its threads on one processor, where a hand-over
// is a plain switch instead of a wake-up on another processor.
TEST_F(TimeVirtualTest, TheMainThreadAndTheWorkersShareOneProcessor) {
    // A process id of 0 asks for the calling thread, so the same lambda reports on the main thread
    // and, run in a block, on a worker.
    const auto processors = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
        return std::make_pair(CPU_COUNT(&set), ::sched_getcpu());
    };
    const auto [mainCount, mainProcessor] = processors();
    EXPECT_EQ(mainCount, 1);
    // A starting value that no real result can equal, so the comparison fails if the worker never
    // ran.
    std::pair<int, int> worker{0, -1};
    globalQueue::async([&] { worker = processors(); });
    time->runUntilIdle();
    EXPECT_EQ(worker, std::make_pair(1, mainProcessor));
}

TEST_F(TimeVirtualTest, NoBlockWaitsBehindAnotherUpToSixtyFourWorkers) {
    std::atomic<int> startedAtZero{0};
    std::atomic<int> startedLater{0};
    // With 70 blocks and 64 workers, six blocks have to wait until the first sleeps end at 1.0.
    // They finish at 2.0, within the 3 s of the run.
    for (int i = 0; i < 70; ++i) {
        globalQueue::async([&] {
            (elapsed() == 0.0 ? startedAtZero : startedLater)++;
            sleepFor(1.0);
        });
    }
    time->runFor(3.0);
    EXPECT_EQ(startedAtZero.load(), 64);
    EXPECT_EQ(startedLater.load(), 6);
}

TEST_F(TimeVirtualTest, SerialQueueRunsBlocksOneAfterAnother) {
    SerialQueue queue;
    queue.async([&] {
        noteAt("first starts");
        // The sleep suspends the worker but does not free the queue: the second block waits until
        // 0.5, while unrelated work on the global queue still runs at 0.
        sleepFor(0.5);
        noteAt("first ends");
    });
    queue.async([&] {
        noteAt("second starts");
        sleepFor(0.1);
        noteAt("second ends");
    });
    globalQueue::async([&] { noteAt("unrelated"); });
    // Added at 0.2, while the first block sleeps and the second is waiting, so it takes its place
    // behind both and runs at 0.6.
    mainQueue::asyncAfter(0.2, [&] { queue.async([&] { noteAt("third"); }); });
    time->runFor(1.0);
    EXPECT_THAT(log, ElementsAre("first starts@0.000", "unrelated@0.000", "first ends@0.500",
                                 "second starts@0.500", "second ends@0.600", "third@0.600"));
}

TEST_F(TimeVirtualTest, WorkLockIsHeldAcrossSleepsAndWaitersLetTimeGoOn) {
    WorkLock lock;
    for (const char* name : {"A", "B", "C"}) {
        globalQueue::async([&, name] {
            // The waiters get the lock in the order they asked for it: A holds it from 0, B from
            // 0.25 and C from 0.5 to 0.75. Waiting for it must not hold the clock, or A's sleep
            // would never end.
            lock.lock();
            noteAt(std::string(name) + " locked");
            sleepFor(0.25);
            lock.unlock();
        });
    }
    globalQueue::async([&] {
        sleepFor(0.1);
        // At 0.1 A still holds the lock. A failed attempt returns at once instead of queueing, so
        // it does not change the hand-over to B.
        EXPECT_FALSE(lock.try_lock());
        noteAt("try_lock failed");
    });
    time->runFor(1.0);
    EXPECT_THAT(log,
                ElementsAre("A locked@0.000", "try_lock failed@0.100", "B locked@0.250", "C locked@0.500"));
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

TEST_F(TimeVirtualTest, MainThreadTakingAWorkLockWaitsForTheSleepingHolder) {
    WorkLock lock;
    globalQueue::async([&] {
        lock.lock();
        sleepFor(0.4);
        lock.unlock();
    });
    // Lets the worker take the lock and begin its sleep. The clock stays at 0, because a sleeping
    // worker does not count as something due.
    time->runUntilIdle();
    EXPECT_FALSE(lock.try_lock());
    // The main thread blocks here, and it is this wait that moves the clock to 0.4, when the
    // holder wakes and unlocks.
    lock.lock();
    EXPECT_DOUBLE_EQ(elapsed(), 0.4);
    lock.unlock();
}

TEST_F(TimeVirtualTest, BlockingWaitOnTheMainThreadLetsWorkersRunAndRunsNoMainEntry) {
    bool workerDone = false;
    bool mainEntryRan = false;
    mainQueue::asyncAfter(0.1, [&] { mainEntryRan = true; });
    globalQueue::async([&] {
        sleepFor(0.3);
        workerDone = true;
        timeSource().wakeWaiters();
    });

    // The wait ends with the wake-up at 0.3, not at its limit of 1.0. The clock passes the main
    // entry due at 0.1 without running it, since the main thread is busy waiting.
    EXPECT_TRUE(timeSource().blockingWait(1.0, [&] { return workerDone; }));
    EXPECT_DOUBLE_EQ(elapsed(), 0.3);
    EXPECT_FALSE(mainEntryRan);

    EXPECT_FALSE(timeSource().blockingWait(0.5, [] { return false; }));
    // The second wait uses its whole limit: 0.3 + 0.5 = 0.8.
    EXPECT_DOUBLE_EQ(elapsed(), 0.8);
    EXPECT_FALSE(mainEntryRan);

    time->runUntilIdle();  // the late entry runs once the main thread is free
    EXPECT_TRUE(mainEntryRan);
}

TEST_F(TimeVirtualTest, BlockingWaitOnAWorkerEndsEarlyWhenWoken) {
    bool answered = false;
    std::vector<std::pair<bool, double>> results;
    globalQueue::async([&] {
        // Elements of a braced list are evaluated from left to right, so elapsed() is read after
        // the wait has returned. That gives 0.4 for the woken wait and 0.4 + 0.5 = 0.9 for the one
        // that times out.
        results.push_back({timeSource().blockingWait(2.0, [&] { return answered; }), elapsed()});
        results.push_back({timeSource().blockingWait(0.5, [&] { return false; }), elapsed()});
    });
    mainQueue::asyncAfter(0.4, [&] {
        answered = true;
        timeSource().wakeWaiters();
    });
    time->runFor(3.0);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], std::make_pair(true, 0.4));
    EXPECT_EQ(results[1], std::make_pair(false, 0.9));
}

TEST_F(TimeVirtualTest, SleepOnTheMainThreadMovesTheClockWithoutRunningMainEntries) {
    bool ran = false;
    mainQueue::asyncAfter(0.1, [&] { ran = true; });
    // The clock jumps over the entry at 0.1, which stays pending because the main thread does not
    // return to its loop during the sleep.
    sleepFor(0.5);
    EXPECT_DOUBLE_EQ(elapsed(), 0.5);
    EXPECT_FALSE(ran);
}

TEST_F(TimeVirtualTest, TenVirtualMinutesOfABusySchedule) {
    int ticks = 0;
    auto ticker = Timer::scheduled(0.05, true, TimerMode::Common, [&](Timer&) { ++ticks; });
    auto slow = Timer::scheduled(1.0, true, TimerMode::Default,
                                 [&](Timer&) { mainQueue::asyncAfter(0.3, [&] { note("delayed"); }); });
    std::atomic<bool> stopping{false};
    std::atomic<int> workerRounds{0};
    for (int w = 0; w < 4; ++w) {
        globalQueue::async([&, w] {
            while (!stopping) {
                // The four workers have periods of 0.07, 0.08, 0.09 and 0.10 s, so their wake-ups
                // keep falling together and apart again.
                sleepFor(0.07 + 0.01 * w);
                ++workerRounds;
            }
        });
    }
    mainQueue::asyncAfter(600.0, [&] { stopping = true; });

    time->runFor(600.0);

    // 600 / 0.05 = 12000, counting the firing exactly at the end of the run.
    EXPECT_EQ(ticks, 12000);
    // The slow timer fires 600 times, but the block added by the last firing is due at 600.3 and
    // has not run yet. The count must therefore be taken before the clock moves on.
    EXPECT_EQ(std::count(log.begin(), log.end(), "delayed"), 599);
    time->runFor(1.0);  // the workers see the stop at their next wake-up and end
    // A worker with period p wakes at k * p and ends at the first wake-up at or after 600 s (main entries
    // due at an instant run before the workers that wake then): ceil(600 / p) rounds each.
    EXPECT_EQ(workerRounds.load(), 8572 + 7500 + 6667 + 6000);
}

TEST_F(TimeVirtualTest, SameProgramGivesTheSameOrderEveryTime) {
    auto program = [](std::vector<std::string>& out, std::mutex& m) {
        // The blocks below copy this lambda, since program() returns before they run. Its
        // references lead to the vector and mutex of the test, which have to outlive the run.
        auto write = [&](std::string s) {
            std::lock_guard lock(m);
            // The full clock reading is part of each line, so the two runs are equal only if both
            // sources start at the same instant and keep the same timing.
            out.push_back(std::move(s) + "@" + std::to_string(clock::monotonic()));
        };
        // Shared ownership keeps the lock alive for the workers after program() has returned.
        auto sharedLock = std::make_shared<WorkLock>();
        for (int i = 0; i < 12; ++i) {
            globalQueue::async([=] {
                for (int round = 0; round < 5; ++round) {
                    sharedLock->lock();
                    write(numbered("w", i) + numbered(" r", round));
                    // The remainders give workers different hold times, from 0 to 0.03 s, and
                    // pauses from 0.013 to 0.039 s, so that they contend for the lock in changing
                    // combinations.
                    sleepFor(0.01 * (i % 4));
                    sharedLock->unlock();
                    sleepFor(0.013 * (i % 3 + 1));
                    mainQueue::async([=] { write(numbered("main for w", i)); });
                }
            });
        }
        auto t = Timer::scheduled(0.02, true, TimerMode::Common, [=](Timer&) { write("tick"); });
        // The block keeps the timer alive until it ends it at 5.0, after about 250 ticks. Together
        // with 60 lines from the workers and 60 from the main entries this exceeds the 300
        // expected below.
        timeSource().asyncAfter(5.0, [t] { t->invalidate(); });
    };
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::mutex m;
    program(first, m);
    time->runFor(10.0);
    VirtualTime& again = VirtualTime::install();
    program(second, m);
    again.runFor(10.0);
    EXPECT_GT(first.size(), 300u);
    EXPECT_EQ(first, second);
}

TEST_F(TimeVirtualTest, ExternalWorkHoldsTheClockUntilItEnds) {
    double endedAt = -1;
    double blockAt = -1;
    // From here until the matching end the clock may not move on to the entry at 0.5, so the reply
    // must see instant 0. The entry then still runs at its own time.
    timeSource().beginExternalWork();
    mainQueue::asyncAfter(0.5, [&] { blockAt = elapsed(); });
    // Stands in for a network reply: a real zero-delay Qt timer delivered while the loop waits.
    QTimer::singleShot(0, [&] {
        endedAt = elapsed();
        timeSource().endExternalWork();
    });
    time->runFor(1.0);
    EXPECT_DOUBLE_EQ(endedAt, 0.0);
    EXPECT_DOUBLE_EQ(blockAt, 0.5);
}

TEST_F(TimeVirtualTest, ExternalWorkThatNeverEndsHoldsTheClockOnlyUpToItsCap) {
    // The cap bounds how long unfinished work can hold the clock; a small one lets this run go on
    // after a short real wait.
    time->setExternalWorkCap(0.02);
    bool ran = false;
    timeSource().beginExternalWork();
    mainQueue::asyncAfter(1.0, [&] { ran = true; });
    time->runFor(2.0);
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(elapsed(), 2.0);
    timeSource().endExternalWork();  // a late end does no harm
    time->runFor(1.0);
}

TEST_F(TimeVirtualTest, ExternalWorkFromAnotherThreadWakesTheLoop) {
    double postedAt = -1;
    timeSource().beginExternalWork();
    std::thread outside([&] {
        // The entry is posted before the work is ended. In the other order the clock would be free
        // to move first, and the entry could run later than 0.
        mainQueue::async([&] { postedAt = elapsed(); });
        timeSource().endExternalWork();
    });
    time->runFor(1.0);
    outside.join();
    EXPECT_DOUBLE_EQ(postedAt, 0.0);
}

TEST_F(TimeVirtualTest, ExternalWorkHoldsTheClockDuringABlockingWaitOnTheMainThread) {
    std::atomic<bool> replied = false;
    std::thread outside;
    timeSource().beginExternalWork();
    // The first call of the condition starts the reply thread and returns false, later calls read
    // the flag. That thread calls no wakeWaiters, so ending the external work has to be enough for
    // the wait to look again.
    const bool ready = timeSource().blockingWait(1.0, [&] {
        // The reply is sent only once the main thread waits, so that it cannot come before the wait.
        if (!outside.joinable()) {
            outside = std::thread([&] {
                replied = true;
                timeSource().endExternalWork();
            });
            return false;
        }
        return replied.load();
    });
    outside.join();
    EXPECT_TRUE(ready);
    // The hold also covers the limit of the wait: no virtual time passes, so the wait cannot time
    // out before the reply.
    EXPECT_DOUBLE_EQ(elapsed(), 0.0);
}

TEST_F(TimeVirtualTest, IdleHandlerFeedsWhicheverLoopIsRunning) {
    bool menuOpen = false;
    std::vector<std::function<void()>> commands = {
        [&] {
            noteAt("open");
            menuOpen = true;
            // This runs inside the idle handler, so the tracking loop calls the handler again
            // while the first call is still active. The nested call takes the closing command,
            // after which this one returns.
            timeSource().runTracking([&] { return !menuOpen; });
            noteAt("returned from tracking");
        },
        [&] {
            noteAt(timeSource().currentMode() == RunLoopMode::EventTracking ? "close while tracking"
                                                                            : "close");
            menuOpen = false;
        },
        [&] { timeSource().stop(); },
    };
    size_t next = 0;
    time->setIdleHandler([&] {
        // False tells the loop that nothing is left to do; true means that a command ran and the
        // handler should be asked again.
        if (next == commands.size()) return false;
        // The index moves on before the command is called. Otherwise the nested call from the
        // tracking loop would run the same command again.
        commands[next++]();
        return true;
    });
    // The handler still has commands at instant 0, so the clock does not reach 0.5 before the
    // stop. The entry survives and runs in the later runFor.
    mainQueue::asyncAfter(0.5, [&] { noteAt("scheduled"); });
    time->run();
    // The handler refers to locals of this test, so it is removed as soon as the loop has ended.
    time->setIdleHandler(nullptr);
    EXPECT_THAT(log, ElementsAre("open@0.000", "close while tracking@0.000", "returned from tracking@0.000"));
    time->runFor(1.0);
    EXPECT_EQ(log.back(), "scheduled@0.500");
}

TEST_F(TimeVirtualTest, RunEndsAtStop) {
    // With no end given, run() advances from entry to entry. It stops at 2.0 and leaves the entry
    // at 3.0 pending.
    mainQueue::asyncAfter(2.0, [] { timeSource().stop(); });
    mainQueue::asyncAfter(3.0, [&] { note("too late"); });
    time->run();
    EXPECT_DOUBLE_EQ(elapsed(), 2.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimeVirtualTest, WallClockCanJumpWhileTheMonotonicClockGoesOn) {
    EXPECT_EQ(clock::now(), QDateTime(QDate(2026, 12, 19), QTime(8, 0), Qt::UTC));
    time->runFor(90.0);
    EXPECT_EQ(time->now(), QDateTime(QDate(2026, 12, 19), QTime(8, 1, 30), Qt::UTC));
    const QDateTime changed(QDate(2027, 3, 1), QTime(12, 0), Qt::UTC);
    time->setWallClock(changed);
    // Only the wall clock was set. It goes on from the new value, while the monotonic clock simply
    // adds up 90 + 10 = 100 s.
    time->runFor(10.0);
    EXPECT_EQ(clock::now(), changed.addSecs(10));
    EXPECT_DOUBLE_EQ(elapsed(), 100.0);

    VirtualTime& other = VirtualTime::install(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(other.now().date(), QDate(2030, 1, 1));
}

TEST_F(TimeVirtualTest, DeferredDeletesFromMainEntriesAreCarriedOut) {
    QPointer<QObject> object = new QObject;
    // deleteLater only posts an event, so the loop must also process deferred deletes after its
    // entries. The QPointer turns null when the object is really destroyed.
    mainQueue::async([&] { object->deleteLater(); });
    time->runUntilIdle();
    EXPECT_TRUE(object.isNull());
}

TEST_F(TimeVirtualTest, AnimationsFollowTheVirtualClock) {
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(200);
    bool finished = false;
    QObject::connect(&animation, &QVariantAnimation::finished, [&] { finished = true; });
    double finishedAt = -1;
    QObject::connect(&animation, &QVariantAnimation::finished, [&] { finishedAt = elapsed(); });
    animation.start();
    // 100 of 200 ms with the default linear easing gives about 0.5. The tolerance is there because
    // the value advances in steps.
    time->runFor(0.1);
    EXPECT_NEAR(animation.currentValue().toDouble(), 0.5, 0.1);
    EXPECT_FALSE(finished);
    time->runFor(5.0);
    EXPECT_TRUE(finished);
    EXPECT_NEAR(finishedAt, 0.2, 0.02);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 1.0);

    // A later animation starts from its beginning, whatever time passed in between.
    animation.setDuration(1000);
    animation.start();
    // Nearly 5 s of virtual time passed after the first animation ended. If they counted, the
    // second one would be finished instead of halfway through its 1000 ms.
    time->runFor(0.5);
    EXPECT_NEAR(animation.currentValue().toDouble(), 0.5, 0.05);
}

TEST_F(TimeVirtualTest, ReplacingTheSourceParksBusyWorkersAndDropsPendingWork) {
    auto captured = std::make_shared<int>(0);
    std::atomic<bool> resumed{false};
    globalQueue::async([&resumed] {
        sleepFor(100.0);
        resumed = true;  // never reached: the source is replaced while the worker sleeps
    });
    globalQueue::async([] {});  // leaves an idle worker behind
    mainQueue::asyncAfter(50.0, [captured] {});
    auto timer = Timer::scheduled(10.0, true, TimerMode::Default, [captured](Timer&) {});
    time->runFor(1.0);
    // Three owners: the local variable, the block pending at 50 s and the block of the repeating
    // timer.
    EXPECT_EQ(captured.use_count(), 3);

    VirtualTime& fresh = VirtualTime::install();
    // The installation itself must destroy both pending blocks, the timer's too, even though the
    // test still holds a reference to the timer.
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_FALSE(timer->isValid());
    timer->invalidate();  // harmless after the source is gone
    // Passes 100 s on the new clock, the length of the old worker's sleep, to show that the new
    // source does not wake it.
    fresh.runFor(200.0);
    EXPECT_FALSE(resumed.load());
}

}  // namespace
