#include "stats/SystemStats.h"

#include <QPointer>

namespace {

constexpr double kFollowUpSampleDelay = 0.5;
constexpr double kBytesPerMegabyte = 1e6;

// How far a counter advanced; one that went backwards adds nothing (the kernel's iowait ticks can).
quint64 advance(quint64 current, quint64 previous) { return current >= previous ? current - previous : 0; }

// Multiplying first keeps a share such as 14.5 % exact: 0.145 has no exact double, so part / total * 100
// gives 14.499999999999998, which a whole-number display rounds down.
double percentOf(double part, double total) { return part * 100.0 / total; }

}  // namespace

SystemStats& SystemStats::shared() {
    static SystemStats instance;
    return instance;
}

SystemStats::SystemStats() = default;

SystemStats::~SystemStats() {
    if (timer) timer->invalidate();
}

void SystemStats::start(double interval) {
    refresh();
    QPointer<SystemStats> weak(this);
    platform::mainQueue::asyncAfter(kFollowUpSampleDelay, [weak] {
        if (weak) weak->refresh();
    });
    if (timer) timer->invalidate();
    timer =
        platform::Timer::scheduled(interval, true, platform::TimerMode::Default, [weak](platform::Timer&) {
            if (weak) weak->refresh();
        });
}

void SystemStats::stop() {
    if (timer) timer->invalidate();
    timer.reset();
}

void SystemStats::refresh() {
    if (auto load = readCPU()) publish(figures.cpu, *load);
    publish(figures.ram, readRAM());
    publish(figures.battery, readBattery());
    readDisk();
    readNetwork();
}

std::optional<double> SystemStats::readCPU() {
    auto ticks = platform::hostStatistics::cpuTicks();
    if (!ticks) return std::nullopt;
    if (!prevCPU) {
        prevCPU = ticks;
        return std::nullopt;
    }
    const platform::CpuTicks& was = *prevCPU;
    const double busy =
        static_cast<double>(advance(ticks->user, was.user) + advance(ticks->nice, was.nice) +
                            advance(ticks->system, was.system) + advance(ticks->irq, was.irq) +
                            advance(ticks->softirq, was.softirq) + advance(ticks->steal, was.steal));
    const double idle =
        static_cast<double>(advance(ticks->idle, was.idle) + advance(ticks->iowait, was.iowait));
    const double total = busy + idle;
    prevCPU = ticks;
    return total > 0 ? percentOf(busy, total) : 0.0;
}

double SystemStats::readRAM() {
    auto memory = platform::hostStatistics::memory();
    if (!memory || memory->totalBytes == 0) return 0;
    const double total = static_cast<double>(memory->totalBytes);
    return percentOf(total - static_cast<double>(memory->availableBytes), total);
}

std::optional<double> SystemStats::readBattery() { return platform::hostStatistics::batteryPercent(); }

void SystemStats::readDisk() {
    auto volume = platform::hostStatistics::startupVolume();
    if (!volume || volume->totalBytes == 0) return;
    const double total = static_cast<double>(volume->totalBytes);
    publish(figures.disk, percentOf(total - static_cast<double>(volume->availableBytes), total));
}

void SystemStats::readNetwork() {
    auto bytes = platform::hostStatistics::networkBytes();
    // A failed listing keeps the rates and the baseline, so that the next sample measures from the last
    // good one instead of counting the interfaces' whole counters as traffic.
    if (!bytes) return;
    const double now = platform::clock::monotonic();
    if (prevNet && now > prevNetTime) {
        const double elapsed = now - prevNetTime;
        // A sum that went down (an interface went away, or came back with fresh counters) reports 0 for
        // that direction once; the next sample measures from the new, lower baseline.
        const double down = static_cast<double>(advance(bytes->received, prevNet->rx));
        const double up = static_cast<double>(advance(bytes->sent, prevNet->tx));
        publish(figures.netDown, down / elapsed / kBytesPerMegabyte);
        publish(figures.netUp, up / elapsed / kBytesPerMegabyte);
    }
    prevNet = NetworkBaseline{bytes->received, bytes->sent};
    prevNetTime = now;
}
