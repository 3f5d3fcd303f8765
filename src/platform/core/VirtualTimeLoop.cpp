// The loops of virtual time: the main loop (and its nested tracking form), the blocking waits, and the
// waits of workers on the clock.

#include "platform/core/VirtualTimeScheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

#include <algorithm>

namespace platform::virtualTime {

namespace {

// While an animation runs, the clock moves in frames so that it advances smoothly.
constexpr Nanos kAnimationFrame = 16'000'000;
constexpr auto kExternalSlice = std::chrono::milliseconds(1);
constexpr auto kIdleSlice = std::chrono::milliseconds(5);

}  // namespace

void Scheduler::pumpPostedEvents() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::sendPostedEvents();
}

void Scheduler::processQtEvents() {
    if (QCoreApplication::instance() == nullptr) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Events posted while the first pass ran (Qt chains some, such as the start of an animation).
    QCoreApplication::sendPostedEvents();
    // Objects whose deletion was deferred outside any event handler: a running event loop deletes them
    // once control is back in it, and this loop is that loop. Not in a nested tracking loop, whose
    // callers up the stack may still use what they let go.
    bool nested = false;
    {
        std::lock_guard lock(mutex);
        nested = trackingDepth > 0;
    }
    if (!nested) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool Scheduler::runDueEntry() {
    std::unique_lock lock(mutex);
    if (runner == nullptr) return false;
    const auto any = anyMode.begin();
    const auto held = defaultMode.begin();
    const bool anyDue = any != anyMode.end() && any->first.deadline <= now;
    const bool defaultDue = trackingDepth == 0 && held != defaultMode.end() && held->first.deadline <= now;
    if (!anyDue && !defaultDue) return false;
    EntryQueue& queue = anyDue && (!defaultDue || any->first < held->first) ? anyMode : defaultMode;
    auto node = queue.extract(queue.begin());
    MainEntry entry = std::move(node.mapped());
    if (entry.timer) entry.timer->key.reset();
    EntryRunner* entryRunner = runner;
    lock.unlock();
    if (entry.timer) {
        fireTimer(entry.timer);
    } else {
        entryRunner->run(entry.block);
    }
    entry = MainEntry{};
    pumpPostedEvents();
    return true;
}

Nanos Scheduler::nextEventLocked(bool includeMainEntries) const {
    Nanos next = kNever;
    if (includeMainEntries) {
        if (!anyMode.empty()) next = std::min(next, anyMode.begin()->first.deadline);
        if (trackingDepth == 0 && !defaultMode.empty())
            next = std::min(next, defaultMode.begin()->first.deadline);
    }
    for (const auto& worker : workers) {
        if (worker->state == WorkerState::Sleeping || worker->state == WorkerState::Waiting) {
            next = std::min(next, worker->until);
        }
    }
    return next;
}

bool Scheduler::externalWorkHoldsTime() {
    std::lock_guard lock(mutex);
    // Pieces begin in time order, so the newest is the last; once it is past the cap, all are.
    return !externalWork.empty() && std::chrono::steady_clock::now() - externalWork.back() < externalWorkCap;
}

void Scheduler::waitInRealTime(std::chrono::milliseconds slice, bool processQt) {
    if (processQt) processQtEvents();
    std::unique_lock lock(mutex);
    const auto seen = activity;
    mainWake.wait_for(lock, slice, [&] { return activity != seen; });
}

void Scheduler::moveTo(Nanos instant) {
    std::function<void()> moved;
    {
        std::lock_guard lock(mutex);
        if (instant <= now) return;
        now = instant;
        moved = timeMoved;
    }
    if (moved) {
        if (runner != nullptr) runner->run(moved);
        pumpPostedEvents();
    }
}

bool Scheduler::shouldLeave(const LoopLimits& limits) {
    if (limits.done != nullptr && (*limits.done)()) return true;
    std::lock_guard lock(mutex);
    if (shutdown) return true;
    return stopRequested && (limits.isRun || (limits.done != nullptr && runDepth > 0));
}

void Scheduler::loop(const LoopLimits& limits) {
    for (;;) {
        if (shouldLeave(limits)) return;
        // Taken before looking for work, so that a block queued from another thread while this
        // iteration finds nothing to run still keeps time from moving on.
        std::uint64_t before;
        {
            std::lock_guard lock(mutex);
            before = activity;
        }
        if (runDueEntry()) continue;
        if (runOneWorker()) {
            pumpPostedEvents();
            continue;
        }
        processQtEvents();
        if (shouldLeave(limits)) return;
        std::function<bool()> idle;
        std::function<bool()> animating;
        bool atEnd;
        {
            std::lock_guard lock(mutex);
            if (activity != before) continue;
            atEnd = now >= limits.end;
            idle = idleHandler;
            animating = animationRunning;
        }
        if (!atEnd && idle && runner != nullptr) {
            bool acted = false;
            runner->run([&] { acted = idle(); });
            pumpPostedEvents();
            if (acted) continue;
        }
        if (externalWorkHoldsTime()) {
            waitInRealTime(kExternalSlice, true);
            continue;
        }
        const bool animationRuns = animating && animating();
        Nanos next;
        {
            std::lock_guard lock(mutex);
            next = std::min(nextEventLocked(true), limits.end);
            if (animationRuns) next = std::min(next, addNanos(now, kAnimationFrame));
            if (next != kNever && next <= now) {
                if (atEnd) return;
                continue;  // the idle handler queued something for now
            }
        }
        if (next == kNever) {
            // Nothing is scheduled at all: only something from outside (another thread, a socket) can
            // bring work, so wait for it as a real loop would.
            waitInRealTime(kIdleSlice, true);
            continue;
        }
        moveTo(next);
    }
}

bool Scheduler::onMainThread(const char* caller) const {
    if (isMainThread()) return true;
    qWarning("VirtualTime::%s called off the main thread; ignored", caller);
    return false;
}

void Scheduler::runCounted(int& depth, const LoopLimits& limits) {
    {
        std::lock_guard lock(mutex);
        ++depth;
    }
    loop(limits);
    std::lock_guard lock(mutex);
    --depth;
}

void Scheduler::runFor(double seconds) {
    const auto keepAlive = shared_from_this();  // a loop outlives a replacement of its source
    if (!onMainThread("runFor")) return;
    Nanos end;
    {
        std::lock_guard lock(mutex);
        end = addNanos(now, toNanos(seconds));
    }
    loop(LoopLimits{end, nullptr, false});
}

void Scheduler::runTracking(const std::function<bool()>& done) {
    const auto keepAlive = shared_from_this();
    if (!onMainThread("runTracking")) return;
    runCounted(trackingDepth, LoopLimits{kNever, &done, false});
}

void Scheduler::run() {
    const auto keepAlive = shared_from_this();
    if (!onMainThread("run")) return;
    runCounted(runDepth, LoopLimits{kNever, nullptr, true});
    std::lock_guard lock(mutex);
    stopRequested = false;
}

// --- Blocking ------------------------------------------------------------------------------------------

bool Scheduler::mainThreadWait(Nanos deadline, const std::function<bool()>& ready) {
    const auto keepAlive = shared_from_this();  // a loop outlives a replacement of its source
    // A blocked main thread: workers go on (and the clock with them), main entries wait.
    for (;;) {
        // Taken before `ready` is asked, so that what another thread does meanwhile (the end of external
        // work, a wake-up) is looked at again before the clock moves.
        std::uint64_t before;
        {
            std::lock_guard lock(mutex);
            before = activity;
        }
        if (ready()) return true;
        if (runOneWorker()) continue;
        Nanos next;
        {
            std::lock_guard lock(mutex);
            if (shutdown) return ready();
            next = std::min(nextEventLocked(false), deadline);
            if (next != kNever && next <= now) break;
        }
        // External work in flight is running work: the clock waits for it here as in the main loop.
        if (externalWorkHoldsTime()) {
            waitInRealTime(kExternalSlice, false);
            continue;
        }
        std::lock_guard lock(mutex);
        if (activity != before) continue;
        if (next == kNever)
            qFatal("VirtualTime: the main thread waits for a condition that no worker can change");
        now = std::max(now, next);
    }
    return ready();
}

bool Scheduler::workerWait(Worker& worker, Nanos deadline, const std::function<bool()>& ready) {
    for (;;) {
        std::uint64_t generation;
        {
            std::lock_guard lock(mutex);
            generation = wakeGeneration;
        }
        if (ready()) return true;
        std::unique_lock lock(mutex);
        if (deadline != kNever && now >= deadline) return false;
        worker.state = WorkerState::Waiting;
        worker.until = deadline;
        worker.poked = generation != wakeGeneration;
        worker.blockedOrder = nextBlockedOrder++;
        yieldToMain(lock, worker);
    }
}

bool Scheduler::foreignWait(Nanos duration, const std::function<bool()>& ready) {
    // A thread that is neither the main thread nor one of this source's workers cannot take part in the
    // hand-over; it waits in real time.
    const auto end = duration == kNever
                         ? std::chrono::steady_clock::time_point::max()
                         : std::chrono::steady_clock::now() + std::chrono::nanoseconds(duration);
    for (;;) {
        std::uint64_t generation;
        {
            std::lock_guard lock(mutex);
            generation = wakeGeneration;
        }
        if (ready()) return true;
        std::unique_lock lock(mutex);
        const auto realNow = std::chrono::steady_clock::now();
        if (realNow >= end || shutdown) return false;
        const auto until = std::min(end, realNow + std::chrono::milliseconds(10));
        foreignWake.wait_until(lock, until, [&] { return generation != wakeGeneration || shutdown; });
    }
}

void Scheduler::sleepFor(double seconds) {
    const Nanos duration = toNanos(seconds);
    if (isOwnWorker()) {
        Worker& worker = *currentWorker();
        std::unique_lock lock(mutex);
        worker.state = WorkerState::Sleeping;
        worker.until = addNanos(now, duration);
        worker.blockedOrder = nextBlockedOrder++;
        yieldToMain(lock, worker);
        return;
    }
    const auto never = [] { return false; };
    if (isMainThread()) {
        mainThreadWait(addNanos(nowNanos(), duration), never);
    } else {
        foreignWait(duration, never);
    }
}

bool Scheduler::blockingWait(double seconds, const std::function<bool()>& ready) {
    const Nanos duration = toNanos(seconds);
    if (isOwnWorker()) return workerWait(*currentWorker(), addNanos(nowNanos(), duration), ready);
    if (isMainThread()) return mainThreadWait(addNanos(nowNanos(), duration), ready);
    return foreignWait(duration, ready);
}

void Scheduler::waitUntil(const std::function<bool()>& ready) {
    if (isOwnWorker()) {
        workerWait(*currentWorker(), kNever, ready);
    } else if (isMainThread()) {
        mainThreadWait(kNever, ready);
    } else {
        foreignWait(kNever, ready);
    }
}

}  // namespace platform::virtualTime
