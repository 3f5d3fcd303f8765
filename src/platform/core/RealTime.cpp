/*
 * Runs blocks and timers against the real clocks, with the main thread's event loop as their queue
 * and a pool for global work. Work asked for on another thread is posted to the main thread
 * through the shared state's context. Tracking runs a nested event loop until its condition holds,
 * and default-mode timers that come due meanwhile are held and fired afterwards. Waiting threads
 * poll their condition and are woken early by a generation counter.
 */
#include "platform/core/RealTime.h"

#include "platform/core/RealTimeState.h"
#include "platform/core/RealTimeTimer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

using realTime::RealTimer;
using realTime::State;
using realTime::toMilliseconds;

RealTime& RealTime::install() {
    auto source = std::make_unique<RealTime>();
    // The reference is taken before ownership moves to installTimeSource(); the object itself
    // stays at the same address.
    RealTime& installed = *source;
    installTimeSource(std::move(source));
    return installed;
}

RealTime::RealTime() : state(std::make_shared<State>()) {}

RealTime::~RealTime() {
    std::set<std::shared_ptr<RealTimer>> timers;
    {
        std::lock_guard lock(state->timersMutex);
        // Copied so that invalidate() runs without timersMutex held and a change to liveTimers
        // cannot disturb the loop.
        timers = state->liveTimers;
    }
    for (const auto& timer : timers) timer->invalidate();
    state->pool->shutDown();
    for (const auto& tracking : state->trackingLoops) tracking.loop->quit();
    if (state->runLoop != nullptr) state->runLoop->quit();
    state->context.reset();
}

void RealTime::async(Block block) {
    std::weak_ptr<State> weak = state;
    state->context->post([weak, block = std::move(block)] {
        block();
        // The block may have ended the source, so the state is locked only now and skipped when it
        // is gone.
        if (auto owner = weak.lock()) owner->checkTracking();
    });
}

void RealTime::asyncAfter(double seconds, Block block) {
    std::weak_ptr<State> weak = state;
    QObject* context = state->context.get();
    auto arm = [weak, context, delay = toMilliseconds(seconds), block = std::move(block)] {
        QTimer::singleShot(delay, Qt::PreciseTimer, context, [weak, block] {
            block();
            if (auto owner = weak.lock()) owner->checkTracking();
        });
    };
    if (state->onMainThread()) {
        arm();
    } else {
        // The delay starts when the posted closure runs: 0.5 s asked for, with 20 ms spent in the
        // queue, fires about 520 ms after the call.
        state->context->post(std::move(arm));
    }
}

TimerRef RealTime::scheduleTimer(double interval, bool repeats, TimerMode mode,
                                 std::function<void(Timer&)> block) {
    auto timer = std::make_shared<RealTimer>(state, interval, repeats, mode, std::move(block));
    {
        std::lock_guard lock(state->timersMutex);
        // Entered before start(), so the destructor also finds a timer whose start is still
        // queued.
        state->liveTimers.insert(timer);
    }
    if (state->onMainThread()) {
        timer->start();
    } else {
        state->context->post([timer] { timer->start(); });
    }
    return timer;
}

void RealTime::globalAsync(Block block) { state->pool->post(std::move(block)); }

void RealTime::sleepFor(double seconds) {
    // The cap keeps the conversion in range: 1e9 seconds are 1e18 nanoseconds, and 64 bits hold
    // about 9.2e18.
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 1e9)));
}

QDateTime RealTime::wallNow() const { return QDateTime::currentDateTimeUtc(); }

double RealTime::monotonicNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

RunLoopMode RealTime::currentMode() const {
    return state->trackingDepth > 0 ? RunLoopMode::EventTracking : RunLoopMode::Default;
}

void RealTime::runTracking(const std::function<bool()>& done) {
    if (!state->onMainThread() || done()) return;
    QEventLoop loop;
    state->trackingLoops.push_back({&loop, &done});
    ++state->trackingDepth;
    QMetaObject::Connection idle;
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        // The loop is about to wait for events: everything pending has been handled.
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (done()) loop.quit();
        });
    }
    // stop() has already told the loops it knew to quit, so a loop entered after it would miss
    // that call.
    if (!(state->stopRequested && state->runLoop != nullptr)) loop.exec();
    QObject::disconnect(idle);
    state->trackingLoops.pop_back();
    // Only the outermost tracking releases held timers; going from depth 2 to 1 leaves them
    // waiting.
    if (--state->trackingDepth > 0) return;
    // Default-mode timers that came due while tracking fire once now, in the order they came due.
    auto held = std::move(state->held);
    state->held.clear();
    for (auto& weak : held) {
        async([weak] {
            if (auto timer = weak.lock()) timer->fireHeld();
        });
    }
}

bool RealTime::blockingWait(double seconds, const std::function<bool()>& ready) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::clamp(seconds, 0.0, 1e9)));
    std::unique_lock lock(state->waitMutex);
    for (;;) {
        // Read before ready() is called without the lock. If it is 7 here and a wake during
        // ready() makes it 8, the wait below returns at once instead of losing that wake.
        const auto generation = state->waitGeneration;
        lock.unlock();
        if (ready()) return true;
        lock.lock();
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        // Woken by wakeWaiters(); a short real-time slice also catches conditions nobody announces.
        state->waitWake.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(10)),
                                   [&] { return generation != state->waitGeneration; });
    }
    lock.unlock();
    // One last look, as the condition may have come true since the check before the deadline.
    return ready();
}

void RealTime::waitUntil(const std::function<bool()>& ready) {
    std::unique_lock lock(state->waitMutex);
    for (;;) {
        const auto generation = state->waitGeneration;
        lock.unlock();
        if (ready()) return;
        lock.lock();
        state->waitWake.wait_for(lock, std::chrono::milliseconds(10),
                                 [&] { return generation != state->waitGeneration; });
    }
}

void RealTime::wakeWaiters() {
    std::lock_guard lock(state->waitMutex);
    ++state->waitGeneration;
    state->waitWake.notify_all();
}

void RealTime::beginExternalWork() {}

void RealTime::endExternalWork() {}

bool RealTime::isMainThread() const { return state->onMainThread(); }

void RealTime::run() {
    if (!state->onMainThread()) return;
    // A stop() that came before run() makes it return at once; the flag is then cleared, so the
    // next run() enters its loop.
    if (!state->stopRequested) {
        QEventLoop loop;
        state->runLoop = &loop;
        loop.exec();
        state->runLoop = nullptr;
    }
    state->stopRequested = false;
}

void RealTime::stop() {
    if (!state->onMainThread()) {
        state->context->post([this] { stop(); });
        return;
    }
    state->stopRequested = true;
    // Tracking loops are nested inside the run loop, whose exec() cannot return until they have.
    for (const auto& tracking : state->trackingLoops) tracking.loop->quit();
    if (state->runLoop != nullptr) state->runLoop->quit();
}

}  // namespace platform
