#pragma once
// Real time on Qt's event loop, for a run with a person at the desktop. Main-queue blocks are posted
// events, delayed blocks and timers are Qt timers on the main thread, and the global queue is a pool of
// worker threads. A default-mode timer that comes due while a menu is tracked is held back and fires once
// when tracking ends; a repeating one then keeps its phase. Needs a QCoreApplication.

#include "platform/api/Time.h"

#include <memory>

namespace platform {

namespace realTime {
struct State;
}  // namespace realTime

class RealTime final : public TimeSource {
public:
    // Installs a real time source in place of the current one and returns it. Main thread only.
    static RealTime& install();

    RealTime();
    ~RealTime() override;
    RealTime(const RealTime&) = delete;
    RealTime& operator=(const RealTime&) = delete;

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
    std::shared_ptr<realTime::State> state;
};

}  // namespace platform
