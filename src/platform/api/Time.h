#pragma once
// Time as a service: the main run loop with its modes, the main queue, timers, the concurrent global
// queue with sleeps, and the clocks. Two implementations sit behind `TimeSource`: real time on Qt's event
// loop, and deterministic virtual time for tests and scripted runs. Product code uses only the free
// functions and classes below.

#include <QDateTime>

#include <functional>
#include <memory>

namespace platform {

using Block = std::function<void()>;

// The mode the main run loop is in. It is `EventTracking` only while one of the program's own menus is
// tracked.
enum class RunLoopMode { Default, EventTracking };

// The modes a timer fires in: `Default` timers wait while a menu is tracked, `Common` ones do not.
enum class TimerMode { Default, Common };

// A timer on the main run loop. It holds its block, not its owner: owners capture themselves weakly.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
    virtual double interval() const = 0;
    virtual bool repeats() const = 0;

    // Schedules a timer on the main run loop; `block` runs on the main thread at every firing. Must be
    // called on the main thread.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, TimerMode mode,
                                            std::function<void(Timer&)> block);
};
using TimerRef = std::shared_ptr<Timer>;

// What an implementation of time provides. Installed once at start (see `installTimeSource`).
class TimeSource {
public:
    virtual ~TimeSource() = default;

    virtual void async(Block block) = 0;
    virtual void asyncAfter(double seconds, Block block) = 0;
    virtual TimerRef scheduleTimer(double interval, bool repeats, TimerMode mode,
                                   std::function<void(Timer&)> block) = 0;
    virtual void globalAsync(Block block) = 0;
    // Blocks the calling worker for `seconds` of this source's time.
    virtual void sleepFor(double seconds) = 0;

    virtual QDateTime wallNow() const = 0;
    // Seconds on a monotonic clock with an arbitrary origin.
    virtual double monotonicNow() const = 0;

    virtual RunLoopMode currentMode() const = 0;
    // Runs the main loop nested, in event-tracking mode, until `done` answers true. Main thread only.
    virtual void runTracking(const std::function<bool()>& done) = 0;
    // A blocking wait inside the product (for example a request to an application that does not answer):
    // waits at most `seconds`, less when `ready` answers true earlier. On the main thread no main entry
    // runs meanwhile. Answers `ready()` at the end.
    virtual bool blockingWait(double seconds, const std::function<bool()>& ready) = 0;
    // Work outside the process (an HTTP request in flight) that virtual time must wait for.
    virtual void beginExternalWork() = 0;
    virtual void endExternalWork() = 0;

    // Blocks the calling worker until `ready` answers true; it is asked again after every `wakeWaiters()`.
    // In virtual time the waiting worker counts as blocked on the clock, so time goes on meanwhile.
    virtual void waitUntil(const std::function<bool()>& ready) = 0;
    virtual void wakeWaiters() = 0;

    virtual bool isMainThread() const = 0;
    // Runs the main loop until `stop()`. Main thread only.
    virtual void run() = 0;
    virtual void stop() = 0;
};

void installTimeSource(std::unique_ptr<TimeSource> source);
TimeSource& timeSource();

namespace mainQueue {
void async(Block block);
void asyncAfter(double seconds, Block block);
}  // namespace mainQueue

namespace globalQueue {
void async(Block block);
}  // namespace globalQueue

// Blocks the calling worker of the global queue for `seconds`.
void sleepFor(double seconds);

namespace clock {
QDateTime now();
double monotonic();
}  // namespace clock

// Runs its blocks one after another on global-queue workers, for work that must not interleave.
class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;
    void async(Block block);

private:
    struct State;
    std::shared_ptr<State> state;
};

// A lock that a worker may hold across `sleepFor`; a worker waiting for it lets time go on.
class WorkLock {
public:
    WorkLock();
    ~WorkLock();
    WorkLock(const WorkLock&) = delete;
    WorkLock& operator=(const WorkLock&) = delete;
    void lock();
    void unlock();
    bool try_lock();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace platform
