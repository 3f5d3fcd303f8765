#pragma once
// Deterministic virtual time for tests and scripted runs. Exactly one thread runs at a time: the main
// thread or one worker of the global queue. The clock moves only when the main thread is idle and every
// worker is idle, sleeping or blocked on the clock; then it jumps to the next instant something happens.
//
// The main loop (`runFor`, `runUntilIdle`, `run`, and the nested `runTracking`) repeats: run every main
// entry due now and allowed in the current mode (deadline, then scheduling order), pumping Qt's posted
// events after each; then hand the baton to one runnable worker (queued blocks first, then workers whose
// wake-up has come or whose wait was woken, in the order they began to wait) until it sleeps, waits on the
// clock or ends, and look at the main entries again; with nothing due and nothing runnable, process Qt's
// events, ask the idle handler, wait in real time while external work is in flight, and otherwise move
// the clock to the next allowed main deadline, wake-up or the end of the run. With nothing scheduled at
// all, `run` and `runTracking` wait in real time for something from outside (another thread, a socket).
//
// A blocking wait on the main thread moves the clock up to its end, letting workers run on the way but
// no main entry. A worker's blocking wait or `waitUntil` is woken by `wakeWaiters()` (and a blocking wait
// also by its deadline), after which the worker asks its condition again.
//
// Qt's animations follow the virtual clock while the source is installed: while one runs, the clock
// moves in frames of 16 ms.
//
// Replacing the source (another `install`) ends its idle workers and parks its busy ones for good; the
// pending entries and blocks are dropped. `install` must not be called from inside a loop of the source
// it replaces.

#include "platform/api/Time.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace platform {

namespace virtualTime {
class Scheduler;
class EntryRunner;
class AnimationDriver;
}  // namespace virtualTime

class VirtualTime final : public TimeSource {
public:
    // 2026-12-19T08:00:00Z.
    static QDateTime defaultStart();
    // Installs a fresh virtual time source in place of the current one (whose idle workers end and whose
    // busy workers stay parked for good) and returns it. Main thread only.
    static VirtualTime& install(QDateTime start = defaultStart());

    explicit VirtualTime(QDateTime start = defaultStart());
    ~VirtualTime() override;
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    // Runs the loop for `seconds` of virtual time; everything due at the end runs before it returns.
    void runFor(double seconds);
    // Runs everything due at the current instant (main entries, runnable workers) without moving the clock.
    void runUntilIdle();
    // The wall clock.
    QDateTime now() const;
    // Sets the wall clock (a clock change); the monotonic clock goes on unchanged.
    void setWallClock(const QDateTime& wall);
    // Called on the main thread whenever a loop (also a nested tracking loop, but not `runFor` at its end or
    // `runUntilIdle`) has nothing due now and no runnable worker, before the clock moves on or the loop
    // waits. Answering true means it did something, so the loop looks again; false lets time go on.
    void setIdleHandler(std::function<bool()> handler);
    // The real time that one piece of external work may hold the clock (5 s unless set).
    void setExternalWorkCap(double seconds);

    void async(Block block) override;
    void asyncAfter(double seconds, Block block) override;
    TimerRef scheduleTimer(double interval, bool repeats, TimerMode mode,
                           std::function<void(Timer&)> block) override;
    void globalAsync(Block block) override;
    void sleepFor(double seconds) override;
    QDateTime wallNow() const override;
    double monotonicNow() const override;
    RunLoopMode currentMode() const override;
    void runTracking(const std::function<bool()>& done) override;
    bool blockingWait(double seconds, const std::function<bool()>& ready) override;
    void beginExternalWork() override;
    void endExternalWork() override;
    void waitUntil(const std::function<bool()>& ready) override;
    void wakeWaiters() override;
    bool isMainThread() const override;
    void run() override;
    void stop() override;

private:
    void activateAnimationDriver();

    std::unique_ptr<virtualTime::EntryRunner> runner;
    std::shared_ptr<virtualTime::Scheduler> scheduler;
    std::unique_ptr<virtualTime::AnimationDriver> animationDriver;
    bool animationDriverInstalled = false;
};

}  // namespace platform
