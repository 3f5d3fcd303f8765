// WorkLock: a lock that a worker may hold across `sleepFor`. A waiter waits on the time source, so in
// virtual time it counts as blocked on the clock and time goes on.

#include "platform/api/Time.h"

#include <mutex>

namespace platform {

struct WorkLock::State {
    std::mutex mutex;
    bool held = false;
};

WorkLock::WorkLock() : state(std::make_unique<State>()) {}

WorkLock::~WorkLock() = default;

bool WorkLock::try_lock() {
    std::lock_guard lock(state->mutex);
    if (state->held) return false;
    state->held = true;
    return true;
}

void WorkLock::lock() {
    if (try_lock()) return;
    timeSource().waitUntil([this] { return try_lock(); });
}

void WorkLock::unlock() {
    {
        std::lock_guard lock(state->mutex);
        state->held = false;
    }
    timeSource().wakeWaiters();
}

}  // namespace platform
