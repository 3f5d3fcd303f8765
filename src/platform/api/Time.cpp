// The free functions of time: they forward to the installed time source.

#include "platform/api/Time.h"

#include <QtGlobal>

#include <atomic>

namespace platform {

namespace {

// The installed source is never destroyed at exit: worker threads may still reach it while static
// objects are being torn down. A replaced source is destroyed at once.
std::atomic<TimeSource*> installed{nullptr};

}  // namespace

void installTimeSource(std::unique_ptr<TimeSource> source) {
    TimeSource* previous = installed.exchange(source.release());
    delete previous;
}

TimeSource& timeSource() {
    TimeSource* source = installed.load();
    if (source == nullptr) qFatal("No time source installed: the platform integration installs one at start");
    return *source;
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, TimerMode mode,
                                        std::function<void(Timer&)> block) {
    return timeSource().scheduleTimer(interval, repeats, mode, std::move(block));
}

namespace mainQueue {
void async(Block block) { timeSource().async(std::move(block)); }
void asyncAfter(double seconds, Block block) { timeSource().asyncAfter(seconds, std::move(block)); }
}  // namespace mainQueue

namespace globalQueue {
void async(Block block) { timeSource().globalAsync(std::move(block)); }
}  // namespace globalQueue

void sleepFor(double seconds) { timeSource().sleepFor(seconds); }

namespace clock {
QDateTime now() { return timeSource().wallNow(); }
double monotonic() { return timeSource().monotonicNow(); }
}  // namespace clock

}  // namespace platform
