/*
 * Gives Qt's animations their elapsed milliseconds, counted from the clock reading taken at start,
 * and advances them only while the driver is running.
 */
#include "platform/core/VirtualTimeAnimationDriver.h"

namespace platform::virtualTime {

AnimationDriver::AnimationDriver(std::function<qint64()> clockMs) : clockMs(std::move(clockMs)) {}

qint64 AnimationDriver::elapsed() const { return isRunning() ? clockMs() - startedAt : 0; }

void AnimationDriver::start() {
    startedAt = clockMs();
    QAnimationDriver::start();
}

void AnimationDriver::tick() {
    if (isRunning()) advance();
}

}  // namespace platform::virtualTime
