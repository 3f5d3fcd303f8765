#pragma once
// The state behind `VirtualTime`: the virtual clock, the main-thread entries (timers and delayed blocks,
// ordered by deadline, then by the order they were scheduled), and the global queue's workers with the
// baton that lets exactly one thread run at a time. Worker threads keep the scheduler alive, so a worker
// that is still parked in a sleep when its source is replaced never touches freed memory.

#include "platform/api/Time.h"
#include "platform/core/VirtualTimeTurn.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform::virtualTime {

using Nanos = std::int64_t;
inline constexpr Nanos kNever = INT64_MAX;

Nanos toNanos(double seconds);
Nanos addNanos(Nanos a, Nanos b);

struct EntryKey {
    Nanos deadline = 0;
    std::uint64_t order = 0;
    auto operator<=>(const EntryKey&) const = default;
};

class VirtualTimer;

struct MainEntry {
    Block block;                          // a main-queue block, or
    std::shared_ptr<VirtualTimer> timer;  // the next firing of a timer
};
using EntryQueue = std::map<EntryKey, MainEntry>;

enum class WorkerState { Idle, Running, Sleeping, Waiting };

struct Worker {
    int id = 0;
    Turn turn;
    WorkerState state = WorkerState::Idle;
    Block block;
    Nanos until = kNever;  // sleeping: the wake-up instant; waiting: the deadline (kNever for none)
    std::uint64_t blockedOrder = 0;
    bool poked = false;
    bool exit = false;
    std::thread thread;
};

// Runs main entries inside a Qt event delivery, so that `deleteLater()` called by an entry takes effect
// when the loop pumps Qt's posted events after it, as it would after an event handler.
class EntryRunner : public QObject {
public:
    void run(const std::function<void()>& work);
    bool event(QEvent* event) override;
};

class Scheduler : public std::enable_shared_from_this<Scheduler> {
public:
    static constexpr int kMainHolder = -1;
    static constexpr int kMaxWorkers = 64;

    Scheduler(QDateTime start, EntryRunner* runner);

    // Posting (any thread).
    void post(Nanos delay, Block block);
    std::shared_ptr<VirtualTimer> schedule(double interval, bool repeats, TimerMode mode,
                                           std::function<void(Timer&)> block);
    void postGlobal(Block block);
    void wakeWaiters();
    void beginExternalWork();
    void endExternalWork();
    void requestStop();

    // Clocks (any thread).
    Nanos nowNanos() const;
    QDateTime wallNow() const;
    double monotonicNow() const;
    void setWallClock(const QDateTime& wall);

    RunLoopMode currentMode() const;
    bool isMainThread() const;
    bool isOwnWorker() const;

    // Blocking calls; each picks the right behaviour for the calling thread.
    void sleepFor(double seconds);
    bool blockingWait(double seconds, const std::function<bool()>& ready);
    void waitUntil(const std::function<bool()>& ready);

    // Loops (main thread).
    void runFor(double seconds);
    void runTracking(const std::function<bool()>& done);
    void run();
    void setIdleHandler(std::function<bool()> handler);
    void setTimeMovedHandler(std::function<void()> handler);
    void setAnimationRunning(std::function<bool()> isRunning);
    void setExternalWorkCap(std::chrono::steady_clock::duration cap);

    // Ends idle workers and parks the busy ones for good; drops every pending entry.
    void shutDown();

    // Takes the timer off its queue and marks it invalid; the caller destroys the node outside the lock.
    EntryQueue::node_type removeTimerLocked(VirtualTimer& timer);
    mutable std::mutex mutex;

private:
    struct LoopLimits {
        Nanos end = kNever;
        const std::function<bool()>* done = nullptr;
        bool isRun = false;
    };

    void loop(const LoopLimits& limits);
    // Runs a loop while `depth` (tracking or run depth) counts it.
    void runCounted(int& depth, const LoopLimits& limits);
    bool onMainThread(const char* caller) const;
    bool shouldLeave(const LoopLimits& limits);
    bool runDueEntry();
    void fireTimer(const std::shared_ptr<VirtualTimer>& timer);
    bool runOneWorker();
    Worker* takeRunnable();
    Worker* spawnWorker();
    void handOver(std::unique_lock<std::mutex>& lock, Worker& worker);
    Nanos nextEventLocked(bool includeMainEntries) const;
    bool externalWorkHoldsTime();
    void waitInRealTime(std::chrono::milliseconds slice, bool processQt);
    void moveTo(Nanos instant);
    void pumpPostedEvents();
    void processQtEvents();
    bool mainThreadWait(Nanos deadline, const std::function<bool()>& ready);
    bool workerWait(Worker& worker, Nanos deadline, const std::function<bool()>& ready);
    void yieldToMain(std::unique_lock<std::mutex>& lock, Worker& worker);
    // Gives the baton to `to` and returns once it is back with `self`, the lock held again.
    void passBaton(std::unique_lock<std::mutex>& lock, int to, Turn& toTurn, int self, Turn& selfTurn);
    void awaitTurn(std::unique_lock<std::mutex>& lock, int who, Turn& turn);
    static Worker* currentWorker();
    static void workerMain(std::shared_ptr<Scheduler> self, Worker* worker);
    bool foreignWait(Nanos duration, const std::function<bool()>& ready);

    EntryRunner* runner;
    std::thread::id mainThread;
    // Waited on by the main thread while it holds the baton and waits for something from outside.
    std::condition_variable mainWake;
    std::condition_variable foreignWake;
    Turn mainTurn;
    // Who holds the baton. Guarded by `mutex`.
    int holder = kMainHolder;
    Nanos now = 0;
    std::uint64_t nextOrder = 0;
    std::uint64_t nextBlockedOrder = 0;
    std::uint64_t activity = 0;  // grows whenever something is posted, woken or ended
    std::uint64_t wakeGeneration = 0;
    EntryQueue anyMode;      // main-queue blocks and common-mode timers
    EntryQueue defaultMode;  // default-mode timers
    std::deque<Block> globalPending;
    std::vector<std::unique_ptr<Worker>> workers;
    std::deque<std::chrono::steady_clock::time_point> externalWork;
    std::chrono::steady_clock::duration externalWorkCap = std::chrono::seconds(5);
    int trackingDepth = 0;
    int runDepth = 0;
    bool stopRequested = false;
    bool shutdown = false;
    qint64 wallBaseMs = 0;
    Nanos wallBaseAt = 0;
    std::function<bool()> idleHandler;
    std::function<void()> timeMoved;
    std::function<bool()> animationRunning;
};

class VirtualTimer final : public Timer {
public:
    VirtualTimer(std::weak_ptr<Scheduler> scheduler, double interval, bool repeats, TimerMode mode,
                 std::function<void(Timer&)> block);

    void invalidate() override;
    bool isValid() const override { return valid.load(); }
    double interval() const override { return intervalSeconds; }
    bool repeats() const override { return repeating; }

    // Guarded by the scheduler's mutex.
    std::weak_ptr<Scheduler> scheduler;
    double intervalSeconds;
    Nanos step;
    bool repeating;
    TimerMode mode;
    std::optional<EntryKey> key;
    Nanos phaseOrigin = 0;
    std::shared_ptr<std::function<void(Timer&)>> block;
    std::atomic<bool> valid{true};
};

}  // namespace platform::virtualTime
