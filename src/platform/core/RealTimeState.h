#pragma once
// The shared state of real time: the main-thread context, the worker pool, the tracking loops with the
// default-mode timers they hold back, the live timers and the waiters.

#include "platform/api/Time.h"
#include "platform/core/RealTimeMainContext.h"
#include "platform/core/RealTimeWorkerPool.h"

#include <QEventLoop>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform::realTime {

class RealTimer;

struct TrackingLoop {
    QEventLoop* loop;
    const std::function<bool()>* done;
};

struct State {
    std::thread::id mainThread = std::this_thread::get_id();
    std::unique_ptr<MainContext> context = std::make_unique<MainContext>();
    std::shared_ptr<WorkerPool> pool = std::make_shared<WorkerPool>();

    // Main thread only.
    std::vector<TrackingLoop> trackingLoops;
    std::vector<std::weak_ptr<RealTimer>> held;
    QEventLoop* runLoop = nullptr;
    bool stopRequested = false;

    std::atomic<int> trackingDepth{0};

    std::mutex timersMutex;
    std::set<std::shared_ptr<RealTimer>> liveTimers;  // the run loop retains a timer while it is valid

    std::mutex waitMutex;
    std::condition_variable waitWake;
    std::uint64_t waitGeneration = 0;

    bool onMainThread() const { return std::this_thread::get_id() == mainThread; }

    // Ends the innermost tracking loop once its condition holds; called after every entry.
    void checkTracking() {
        if (trackingLoops.empty()) return;
        const TrackingLoop& top = trackingLoops.back();
        if ((*top.done)()) top.loop->quit();
    }
};

inline std::chrono::milliseconds toMilliseconds(double seconds) {
    if (!(seconds > 0)) return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::llround(std::min(seconds, 1e9) * 1000.0));
}

}  // namespace platform::realTime
