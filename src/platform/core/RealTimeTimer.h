#pragma once
// A timer of real time: a Qt timer on the main thread. A default-mode timer that comes due while a menu
// is tracked is held back and fires once when tracking ends; a repeating one keeps its phase meanwhile.

#include "platform/api/Time.h"
#include "platform/core/RealTimeState.h"

#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::realTime {

class RealTimer final : public Timer, public std::enable_shared_from_this<RealTimer> {
public:
    RealTimer(std::weak_ptr<State> state, double interval, bool repeats, TimerMode mode,
              std::function<void(Timer&)> block);

    void invalidate() override;
    bool isValid() const override { return valid.load(); }
    double interval() const override { return intervalSeconds; }
    bool repeats() const override { return repeating; }

    // Main thread: makes and starts the Qt timer.
    void start();
    // Main thread: the held firing, once tracking has ended.
    void fireHeld();

private:
    void timedOut();
    void fire();
    void dropQtTimer();

    std::weak_ptr<State> state;
    double intervalSeconds;
    bool repeating;
    TimerMode mode;
    std::atomic<bool> valid{true};
    std::mutex blockMutex;
    std::shared_ptr<std::function<void(Timer&)>> block;
    // Main thread only.
    QTimer* qtTimer = nullptr;
    bool held = false;
    bool firing = false;
};

}  // namespace platform::realTime
