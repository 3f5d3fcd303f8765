/*
 * Puts the time source interface in front of one shared scheduler, to which the calls for
 * queueing, waiting and looping are passed on. The constructor ties that scheduler to the
 * animation driver in both directions: the driver reads the scheduler's clock, and the scheduler
 * ticks the driver after moving time and asks whether it is running. Building a source does not
 * yet touch Qt's animations; install() turns the driver on once the source is in place.
 * Destruction shuts the scheduler down first, since its callbacks point at the driver.
 */
#include "platform/core/VirtualTime.h"

#include "platform/core/VirtualTimeAnimationDriver.h"
#include "platform/core/VirtualTimeScheduler.h"
#include "platform/core/VirtualTimeTurn.h"

#include <algorithm>
#include <chrono>

namespace platform {

QDateTime VirtualTime::defaultStart() { return QDateTime(QDate(2026, 12, 19), QTime(8, 0), Qt::UTC); }

VirtualTime& VirtualTime::install(QDateTime start) {
    virtualTime::keepProcessOnOneProcessor();
    auto source = std::make_unique<VirtualTime>(std::move(start));
    // Taken before ownership is handed over; the object itself stays where it is, so the reference
    // holds until the source is destroyed.
    VirtualTime& installed = *source;
    installTimeSource(std::move(source));
    // After the previous source (and its animation driver) is gone.
    installed.activateAnimationDriver();
    return installed;
}

VirtualTime::VirtualTime(QDateTime start)
    : runner(std::make_unique<virtualTime::EntryRunner>()),
      scheduler(std::make_shared<virtualTime::Scheduler>(std::move(start), runner.get())) {
    std::weak_ptr<virtualTime::Scheduler> weak = scheduler;
    animationDriver = std::make_unique<virtualTime::AnimationDriver>([weak]() -> qint64 {
        auto owner = weak.lock();
        return owner ? owner->nowNanos() / 1'000'000 : 0;
    });
    // The callbacks hold a bare pointer, and a busy worker can keep the scheduler alive after this
    // object is gone, so shutDown() has to drop them before the driver is destroyed.
    auto* driver = animationDriver.get();
    scheduler->setTimeMovedHandler([driver] { driver->tick(); });
    scheduler->setAnimationRunning([driver] { return driver->isRunning(); });
}

VirtualTime::~VirtualTime() {
    scheduler->shutDown();
    if (animationDriverInstalled) animationDriver->uninstall();
}

void VirtualTime::activateAnimationDriver() {
    if (animationDriverInstalled) return;
    animationDriver->install();
    animationDriverInstalled = true;
}

void VirtualTime::runFor(double seconds) { scheduler->runFor(seconds); }

// A run of zero length: its end is the present instant, so the loop returns where it would
// otherwise move the clock. External work in flight can still hold it in real time.
void VirtualTime::runUntilIdle() { scheduler->runFor(0); }

QDateTime VirtualTime::now() const { return scheduler->wallNow(); }

void VirtualTime::setWallClock(const QDateTime& wall) { scheduler->setWallClock(wall); }

void VirtualTime::setIdleHandler(std::function<bool()> handler) {
    scheduler->setIdleHandler(std::move(handler));
}

void VirtualTime::setExternalWorkCap(double seconds) {
    // A negative cap counts as zero, with which external work does not hold the clock at all.
    scheduler->setExternalWorkCap(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(seconds, 0.0))));
}

void VirtualTime::async(Block block) { scheduler->post(0, std::move(block)); }

void VirtualTime::asyncAfter(double seconds, Block block) {
    scheduler->post(virtualTime::toNanos(seconds), std::move(block));
}

TimerRef VirtualTime::scheduleTimer(double interval, bool repeats, TimerMode mode,
                                    std::function<void(Timer&)> block) {
    return scheduler->schedule(interval, repeats, mode, std::move(block));
}

void VirtualTime::globalAsync(Block block) { scheduler->postGlobal(std::move(block)); }

void VirtualTime::sleepFor(double seconds) { scheduler->sleepFor(seconds); }

QDateTime VirtualTime::wallNow() const { return scheduler->wallNow(); }

double VirtualTime::monotonicNow() const { return scheduler->monotonicNow(); }

RunLoopMode VirtualTime::currentMode() const { return scheduler->currentMode(); }

void VirtualTime::runTracking(const std::function<bool()>& done) { scheduler->runTracking(done); }

bool VirtualTime::blockingWait(double seconds, const std::function<bool()>& ready) {
    return scheduler->blockingWait(seconds, ready);
}

void VirtualTime::beginExternalWork() { scheduler->beginExternalWork(); }

void VirtualTime::endExternalWork() { scheduler->endExternalWork(); }

void VirtualTime::waitUntil(const std::function<bool()>& ready) { scheduler->waitUntil(ready); }

void VirtualTime::wakeWaiters() { scheduler->wakeWaiters(); }

bool VirtualTime::isMainThread() const { return scheduler->isMainThread(); }

void VirtualTime::run() { scheduler->run(); }

void VirtualTime::stop() { scheduler->requestStop(); }

}  // namespace platform
