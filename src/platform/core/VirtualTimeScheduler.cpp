/*
 * Keeps the queues, the clock and the worker threads behind virtual time, all guarded by one
 * mutex. Main entries wait in two ordered queues, one of them held back during tracking, while
 * global blocks wait for a worker. Main thread and workers alternate through a baton: `holder`
 * names the one thread that may run, and each thread blocks on its own turn until it is named.
 * Changes that may bring work raise `activity`, which the loops compare before they move the
 * clock. User callables run, and as a rule are destroyed, with the mutex released, because they
 * may call back in here.
 */
#include "platform/core/VirtualTimeScheduler.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace platform::virtualTime {

namespace {

// The monotonic clock starts where a machine that has been up for a while would be, so that an interval
// measured from a zero "never" value reads as long ago.
constexpr double kMonotonicOrigin = 100000.0;
// A repeating timer fires at most this often, so that a zero interval cannot stall the clock.
constexpr Nanos kMinimumRepeatStep = 100'000;
// Longer delays than this are treated as "never" within the range of the clock.
constexpr double kLongestDelaySeconds = 1e9;

// Set for the life of a worker thread, so that a thread can tell whether it belongs to a given
// scheduler. A worker left over from a replaced source does not count as one of the new source's
// own.
thread_local Scheduler* tlsScheduler = nullptr;
thread_local Worker* tlsWorker = nullptr;

// Carries only a pointer to the work, which is enough because the event is sent synchronously and
// is gone before the caller's callable is.
class RunEvent : public QEvent {
public:
    explicit RunEvent(const std::function<void()>* work) : QEvent(type()), work(work) {}
    static QEvent::Type type() {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    const std::function<void()>* work;
};

}  // namespace

Nanos toNanos(double seconds) {
    // Written as a negation so that NaN gives 0 too, like zero and negative delays.
    if (!(seconds > 0)) return 0;
    // Clamped before the conversion: 1e9 seconds become 1e18 nanoseconds, which still fits a
    // signed 64-bit integer, while a much larger value would not.
    if (seconds > kLongestDelaySeconds) seconds = kLongestDelaySeconds;
    return static_cast<Nanos>(std::llround(seconds * 1e9));
}

Nanos addNanos(Nanos a, Nanos b) {
    if (a == kNever || b == kNever) return kNever;
    // Compares against the remaining room instead of adding first, since signed overflow is
    // undefined; a sum past the end becomes kNever.
    if (b > 0 && a > kNever - b) return kNever;
    return a + b;
}

void EntryRunner::run(const std::function<void()>& work) {
    if (QCoreApplication::instance() == nullptr) {
        work();
        return;
    }
    // With an application present the work runs inside a Qt event handler, on this thread, and has
    // finished when sendEvent returns.
    RunEvent event(&work);
    QCoreApplication::sendEvent(this, &event);
}

bool EntryRunner::event(QEvent* event) {
    if (event->type() == RunEvent::type()) {
        (*static_cast<RunEvent*>(event)->work)();
        return true;
    }
    return QObject::event(event);
}

// The constructing thread becomes the main thread, the one whose calls drive the loops.
Scheduler::Scheduler(QDateTime start, EntryRunner* runner)
    : runner(runner), mainThread(std::this_thread::get_id()), wallBaseMs(start.toMSecsSinceEpoch()) {}

void Scheduler::post(Nanos delay, Block block) {
    std::unique_lock lock(mutex);
    if (shutdown) {
        lock.unlock();
        return;  // `block` is destroyed here, outside the lock
    }
    // The running order number separates entries with equal deadlines: two blocks posted for the
    // same instant get, say, orders 7 and 8 and run in that order.
    anyMode.emplace(EntryKey{addNanos(now, delay), nextOrder++}, MainEntry{std::move(block), nullptr});
    ++activity;
    mainWake.notify_all();
}

std::shared_ptr<VirtualTimer> Scheduler::schedule(double interval, bool repeats, TimerMode mode,
                                                  std::function<void(Timer&)> block) {
    auto timer = std::make_shared<VirtualTimer>(weak_from_this(), interval, repeats, mode, std::move(block));
    std::shared_ptr<std::function<void(Timer&)>> dropped;
    std::unique_lock lock(mutex);
    if (shutdown) {
        timer->valid = false;
        // Moved out so that the block's captures are destroyed after the unlock, while the caller
        // still gets a timer, already invalid.
        dropped = std::move(timer->block);
        lock.unlock();
        return timer;
    }
    // The first firing fixes the grid for later ones: scheduled at 1 s with a step of 0.25 s, the
    // timer is due at 1.25 s, 1.5 s, 1.75 s and so on.
    timer->phaseOrigin = addNanos(now, timer->step);
    timer->key = EntryKey{timer->phaseOrigin, nextOrder++};
    auto& queue = mode == TimerMode::Default ? defaultMode : anyMode;
    queue.emplace(*timer->key, MainEntry{nullptr, timer});
    ++activity;
    mainWake.notify_all();
    return timer;
}

void Scheduler::postGlobal(Block block) {
    std::unique_lock lock(mutex);
    if (shutdown) {
        lock.unlock();
        return;
    }
    globalPending.push_back(std::move(block));
    ++activity;
    mainWake.notify_all();
}

void Scheduler::wakeWaiters() {
    std::lock_guard lock(mutex);
    // The generation reaches a worker that has asked its condition but is not yet marked Waiting;
    // `poked` below reaches those that are. Either way the worker only asks again, as a wake-up
    // does not promise that the condition holds.
    ++wakeGeneration;
    for (auto& worker : workers) {
        if (worker->state == WorkerState::Waiting) worker->poked = true;
    }
    ++activity;
    mainWake.notify_all();
    foreignWake.notify_all();
}

void Scheduler::beginExternalWork() {
    std::lock_guard lock(mutex);
    externalWork.push_back(std::chrono::steady_clock::now());
    ++activity;
}

void Scheduler::endExternalWork() {
    std::lock_guard lock(mutex);
    // Pieces are not told apart: an end removes the oldest start, whichever piece has finished. An
    // end without a start changes nothing in the list.
    if (!externalWork.empty()) externalWork.pop_front();
    ++activity;
    mainWake.notify_all();
}

void Scheduler::requestStop() {
    std::lock_guard lock(mutex);
    // Stays set until run() returns and clears it, so a stop requested before run() ends that run
    // at its first check.
    stopRequested = true;
    ++activity;
    mainWake.notify_all();
}

Nanos Scheduler::nowNanos() const {
    std::lock_guard lock(mutex);
    return now;
}

QDateTime Scheduler::wallNow() const {
    std::lock_guard lock(mutex);
    // Wall time is the base plus the virtual time since it was set: set to 09:00:00 at clock 2 s,
    // it reads 09:00:03.500 at clock 5.5 s.
    return QDateTime::fromMSecsSinceEpoch(wallBaseMs + (now - wallBaseAt) / 1'000'000, Qt::UTC);
}

double Scheduler::monotonicNow() const { return kMonotonicOrigin + static_cast<double>(nowNanos()) / 1e9; }

void Scheduler::setWallClock(const QDateTime& wall) {
    std::lock_guard lock(mutex);
    wallBaseMs = wall.toMSecsSinceEpoch();
    wallBaseAt = now;
}

RunLoopMode Scheduler::currentMode() const {
    std::lock_guard lock(mutex);
    return trackingDepth > 0 ? RunLoopMode::EventTracking : RunLoopMode::Default;
}

bool Scheduler::isMainThread() const { return std::this_thread::get_id() == mainThread; }

bool Scheduler::isOwnWorker() const { return tlsScheduler == this && tlsWorker != nullptr; }

// Meaningful only after isOwnWorker() has answered true; otherwise it may be null or a worker of
// another scheduler.
Worker* Scheduler::currentWorker() { return tlsWorker; }

void Scheduler::setIdleHandler(std::function<bool()> handler) {
    // Declared before the lock, so the replaced handler is destroyed after the mutex is released.
    std::function<bool()> previous;
    std::lock_guard lock(mutex);
    previous = std::exchange(idleHandler, std::move(handler));
}

void Scheduler::setTimeMovedHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex);
    timeMoved = std::move(handler);
}

void Scheduler::setExternalWorkCap(std::chrono::steady_clock::duration cap) {
    std::lock_guard lock(mutex);
    externalWorkCap = cap;
}

void Scheduler::setAnimationRunning(std::function<bool()> isRunning) {
    std::lock_guard lock(mutex);
    animationRunning = std::move(isRunning);
}

// The caller holds the mutex and must let the returned node die after releasing it, as the node
// may own the timer. A timer that is firing has no key, so the node is empty then, and fireTimer()
// sees `valid` false and does not queue it again.
EntryQueue::node_type Scheduler::removeTimerLocked(VirtualTimer& timer) {
    timer.valid = false;
    EntryQueue::node_type node;
    if (timer.key) {
        auto& queue = timer.mode == TimerMode::Default ? defaultMode : anyMode;
        node = queue.extract(*timer.key);
        timer.key.reset();
    }
    return node;
}

// --- Workers and the baton ---------------------------------------------------------------------------

Worker* Scheduler::spawnWorker() {
    auto worker = std::make_unique<Worker>();
    worker->id = static_cast<int>(workers.size());
    Worker* raw = worker.get();
    workers.push_back(std::move(worker));
    // The thread holds a strong reference, so the scheduler outlives it. The mutex is held here,
    // which stops the new thread at its first lock until the baton is passed.
    raw->thread = std::thread(&Scheduler::workerMain, shared_from_this(), raw);
    return raw;
}

// Called with the mutex held. New blocks go first, to an idle worker or a new one; at the limit of
// workers they stay queued, and blocked workers are considered instead. The chosen worker is
// marked Running at once, so it cannot be chosen twice.
Worker* Scheduler::takeRunnable() {
    if (!globalPending.empty()) {
        Worker* idle = nullptr;
        for (auto& worker : workers) {
            if (worker->state == WorkerState::Idle) {
                idle = worker.get();
                break;
            }
        }
        if (idle == nullptr && static_cast<int>(workers.size()) < kMaxWorkers) idle = spawnWorker();
        if (idle != nullptr) {
            idle->block = std::move(globalPending.front());
            globalPending.pop_front();
            idle->state = WorkerState::Running;
            return idle;
        }
    }
    Worker* first = nullptr;
    for (auto& worker : workers) {
        const bool wakes = (worker->state == WorkerState::Sleeping && worker->until <= now) ||
                           (worker->state == WorkerState::Waiting && (worker->poked || worker->until <= now));
        // The one that began to wait first wins, whatever its deadline: a due sleeper with order 3
        // goes before a poked waiter with order 4.
        if (wakes && (first == nullptr || worker->blockedOrder < first->blockedOrder)) first = worker.get();
    }
    if (first != nullptr) {
        first->state = WorkerState::Running;
        first->poked = false;
    }
    return first;
}

void Scheduler::awaitTurn(std::unique_lock<std::mutex>& lock, int who, Turn& turn) {
    // `holder` decides, not the grant, so a wake-up without the baton just waits again. The mutex
    // is released meanwhile because the other side needs it to change `holder`.
    while (holder != who) {
        lock.unlock();
        turn.await();
        lock.lock();
    }
}

void Scheduler::passBaton(std::unique_lock<std::mutex>& lock, int to, Turn& toTurn, int self,
                          Turn& selfTurn) {
    // Named under the lock before the grant, so the woken thread finds itself the holder. On
    // return the caller has both the baton and the lock again.
    holder = to;
    lock.unlock();
    toTurn.grant();
    selfTurn.await();
    lock.lock();
    awaitTurn(lock, self, selfTurn);
}

void Scheduler::handOver(std::unique_lock<std::mutex>& lock, Worker& worker) {
    passBaton(lock, worker.id, worker.turn, kMainHolder, mainTurn);
}

// The worker must have set its state, and its wake-up time where it has one, before this call,
// since takeRunnable() chooses by them.
void Scheduler::yieldToMain(std::unique_lock<std::mutex>& lock, Worker& worker) {
    ++activity;
    mainWake.notify_all();
    passBaton(lock, kMainHolder, mainTurn, worker.id, worker.turn);
}

bool Scheduler::runOneWorker() {
    std::unique_lock lock(mutex);
    Worker* worker = takeRunnable();
    if (worker == nullptr) return false;
    handOver(lock, *worker);
    return true;
}

void Scheduler::workerMain(std::shared_ptr<Scheduler> self, Worker* worker) {
    tlsScheduler = self.get();
    tlsWorker = worker;
    std::unique_lock lock(self->mutex);
    for (;;) {
        while (self->holder != worker->id && !worker->exit) {
            lock.unlock();
            worker->turn.await();
            lock.lock();
        }
        if (worker->exit) break;
        Block block = std::move(worker->block);
        worker->block = nullptr;
        lock.unlock();
        // Runs unlocked, as the block may post, sleep or wait through this scheduler.
        block();
        block = nullptr;  // the block's captures go while this worker still holds the baton
        lock.lock();
        worker->state = WorkerState::Idle;
        self->holder = kMainHolder;
        ++self->activity;
        self->mainWake.notify_all();
        lock.unlock();
        self->mainTurn.grant();
        worker->turn.await();
        lock.lock();
    }
    tlsScheduler = nullptr;
    tlsWorker = nullptr;
}

void Scheduler::shutDown() {
    // These locals outlive the locked section, so the captures they take over are destroyed after
    // the mutex is released; a destructor that invalidates a timer would otherwise lock it twice.
    std::vector<std::thread> idleThreads;
    EntryQueue droppedAny;
    EntryQueue droppedDefault;
    std::deque<Block> droppedPending;
    std::vector<std::shared_ptr<std::function<void(Timer&)>>> droppedBlocks;
    std::function<bool()> droppedIdle;
    std::function<void()> droppedMoved;
    std::function<bool()> droppedAnimation;
    {
        std::lock_guard lock(mutex);
        shutdown = true;
        for (auto& worker : workers) {
            if (worker->state == WorkerState::Idle) {
                worker->exit = true;
                worker->turn.grant();
                idleThreads.push_back(std::move(worker->thread));
            } else {
                // Parked for good: it never gets the baton again, and keeps this scheduler alive.
                worker->thread.detach();
            }
        }
        droppedAny.swap(anyMode);
        droppedDefault.swap(defaultMode);
        droppedPending.swap(globalPending);
        for (auto* queue : {&droppedAny, &droppedDefault}) {
            for (auto& [key, entry] : *queue) {
                if (!entry.timer) continue;
                // Outside code may still hold the timer, so it is marked invalid and its block
                // taken away, not just removed from the queue.
                entry.timer->valid = false;
                entry.timer->key.reset();
                droppedBlocks.push_back(std::move(entry.timer->block));
            }
        }
        droppedIdle = std::move(idleHandler);
        droppedMoved = std::move(timeMoved);
        droppedAnimation = std::move(animationRunning);
        // The runner belongs to the time source being destroyed, while a parked worker can keep
        // this scheduler alive beyond it.
        runner = nullptr;
        foreignWake.notify_all();
    }
    // Joined without the mutex, which an ending worker needs in order to see its exit flag.
    for (auto& thread : idleThreads) thread.join();
}

// --- Timers --------------------------------------------------------------------------------------------

VirtualTimer::VirtualTimer(std::weak_ptr<Scheduler> scheduler, double interval, bool repeats, TimerMode mode,
                           std::function<void(Timer&)> block)
    : scheduler(std::move(scheduler)),
      intervalSeconds(interval),
      step(repeats ? std::max(toNanos(interval), kMinimumRepeatStep) : toNanos(interval)),
      repeating(repeats),
      mode(mode),
      block(std::make_shared<std::function<void(Timer&)>>(std::move(block))) {}

void VirtualTimer::invalidate() {
    auto owner = scheduler.lock();
    EntryQueue::node_type entry;
    std::shared_ptr<std::function<void(Timer&)>> droppedBlock;
    if (owner) {
        std::lock_guard lock(owner->mutex);
        entry = owner->removeTimerLocked(*this);
        droppedBlock = std::move(block);
    } else {
        valid = false;
        droppedBlock = std::move(block);
    }
    // `entry` may hold the last reference to this timer: nothing below may touch a member.
}

void Scheduler::fireTimer(const std::shared_ptr<VirtualTimer>& timer) {
    std::shared_ptr<std::function<void(Timer&)>> block;
    {
        // Takes a shared copy of the block, so a timer that invalidates itself while firing does
        // not destroy the callable it is running in.
        std::lock_guard lock(mutex);
        if (timer->valid) block = timer->block;
    }
    if (block && *block && runner != nullptr) runner->run([&] { (*block)(*timer); });
    std::shared_ptr<std::function<void(Timer&)>> dropped;
    std::lock_guard lock(mutex);
    if (!timer->valid) return;
    if (timer->repeating && !shutdown) {
        // The next firing keeps the timer's phase: the first instant of its grid after now. A firing that
        // came late (held during tracking, or behind a blocking wait) therefore happens once.
        const Nanos periods = (now - timer->phaseOrigin) / timer->step + 1;
        // With origin 1.25 s, step 0.25 s and now 2.1 s, 0.85 / 0.25 gives 3 whole periods, plus 1
        // makes 4, so the next firing is at 2.25 s. The division finds an overflow without causing
        // it.
        const Nanos next = periods > (kNever - timer->phaseOrigin) / timer->step
                               ? kNever
                               : timer->phaseOrigin + periods * timer->step;
        timer->key = EntryKey{next, nextOrder++};
        auto& queue = timer->mode == TimerMode::Default ? defaultMode : anyMode;
        queue.emplace(*timer->key, MainEntry{nullptr, timer});
    } else {
        timer->valid = false;
        dropped = std::move(timer->block);
    }
}

}  // namespace platform::virtualTime
