/*
 * Runs a Qt timer on the main thread on behalf of a timer that other threads may invalidate. A
 * timeout either fires the block at once or, in default mode during tracking, parks the timer in
 * the shared state's held list until fireHeld. After the block has run, a one-shot invalidates
 * itself and the state checks whether the innermost tracking loop can end. Invalidation clears the
 * valid flag first, so later timeouts do nothing, and leaves deleting the Qt timer to the main
 * thread.
 */
#include "platform/core/RealTimeTimer.h"

#include <algorithm>

namespace platform::realTime {

RealTimer::RealTimer(std::weak_ptr<State> state, double interval, bool repeats, TimerMode mode,
                     std::function<void(Timer&)> block)
    : state(std::move(state)),
      intervalSeconds(interval),
      repeating(repeats),
      mode(mode),
      block(std::make_shared<std::function<void(Timer&)>>(std::move(block))) {}

void RealTimer::invalidate() {
    if (!valid.exchange(false)) return;
    // Declared outside the lock so that the block's captures are not destroyed while blockMutex is
    // held.
    std::shared_ptr<std::function<void(Timer&)>> dropped;
    {
        std::lock_guard lock(blockMutex);
        dropped = std::move(block);
    }
    auto owner = state.lock();
    if (!owner) return;
    // Erasing from liveTimers may drop the last other reference, so self keeps this object alive
    // until the Qt timer is gone.
    std::shared_ptr<RealTimer> self = shared_from_this();
    {
        std::lock_guard lock(owner->timersMutex);
        owner->liveTimers.erase(self);
    }
    if (owner->onMainThread()) {
        dropQtTimer();
    } else {
        owner->context->post([self] { self->dropQtTimer(); });
    }
}

void RealTimer::start() {
    auto owner = state.lock();
    if (!owner || !valid) return;
    qtTimer = new QTimer;
    qtTimer->setTimerType(Qt::PreciseTimer);
    qtTimer->setSingleShot(!repeating);
    auto interval = toMilliseconds(intervalSeconds);
    if (repeating) interval = std::max(interval, std::chrono::milliseconds(1));
    qtTimer->setInterval(interval);
    std::weak_ptr<RealTimer> weak = weak_from_this();
    QObject::connect(qtTimer, &QTimer::timeout, qtTimer, [weak] {
        if (auto self = weak.lock()) self->timedOut();
    });
    qtTimer->start();
}

void RealTimer::fireHeld() {
    held = false;
    if (valid) fire();
}

void RealTimer::timedOut() {
    auto owner = state.lock();
    if (!owner || !valid || held) return;
    if (mode == TimerMode::Default && owner->trackingDepth > 0) {
        held = true;
        owner->held.push_back(weak_from_this());
        return;
    }
    // Inside the Qt timer's own signal: the Qt timer may only be deleted later.
    firing = true;
    fire();
    firing = false;
}

void RealTimer::fire() {
    std::shared_ptr<std::function<void(Timer&)>> current;
    {
        std::lock_guard lock(blockMutex);
        // This second reference keeps the block alive while it runs, even if it invalidates its
        // own timer.
        current = block;
    }
    if (current && *current) (*current)(*this);
    if (!repeating) invalidate();
    if (auto owner = state.lock()) owner->checkTracking();
}

void RealTimer::dropQtTimer() {
    if (qtTimer == nullptr) return;
    if (firing) {
        qtTimer->stop();
        qtTimer->deleteLater();
    } else {
        delete qtTimer;
    }
    qtTimer = nullptr;
}

}  // namespace platform::realTime
