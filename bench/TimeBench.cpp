// Virtual time: scheduling and firing many timers, and ten virtual minutes of a busy schedule.

#include "platform/api/Time.h"
#include "platform/core/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <atomic>

using namespace platform;

namespace {

// Measures how fast the virtual clock works through timers, queued blocks and sleeping workers.
// Each pass installs the clock, schedules its work and then advances time with runFor, which is
// where the callbacks run. Callbacks and workers hold references to locals of the pass, so they
// must be finished or invalidated before it ends.
void scheduleAndFireTimers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        VirtualTime& time = VirtualTime::install();
        std::vector<TimerRef> timers;
        timers.reserve(count);
        state.ResumeTiming();

        int fired = 0;
        for (int i = 0; i < count; ++i) {
            // A hundred distinct deadlines, so that many timers share an instant.
            const auto mode = i % 2 == 0 ? TimerMode::Default : TimerMode::Common;
            // Delays run from 0 to 0.99 s. With 10000 timers, 100 share each delay, and as i % 100
            // keeps the parity of i, those 100 also share a mode.
            timers.push_back(Timer::scheduled(0.01 * (i % 100), false, mode, [&fired](Timer&) { ++fired; }));
        }
        // Must reach past the longest delay, 0.99 s, or the count below falls short.
        time.runFor(2.0);
        if (fired != count) state.SkipWithError("not every timer fired");
        benchmark::DoNotOptimize(fired);

        state.PauseTiming();
        timers.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(scheduleAndFireTimers)->Arg(10000)->Unit(benchmark::kMillisecond);

void tenVirtualMinutesOfABusySchedule(benchmark::State& state) {
    for (auto _ : state) {
        VirtualTime& time = VirtualTime::install();
        int ticks = 0;
        auto ticker = Timer::scheduled(0.05, true, TimerMode::Common, [&ticks](Timer&) { ++ticks; });
        auto slow = Timer::scheduled(1.0, true, TimerMode::Default,
                                     [](Timer&) { mainQueue::asyncAfter(0.3, [] {}); });
        std::atomic<bool> stopping{false};
        for (int w = 0; w < 4; ++w) {
            globalQueue::async([&stopping, w] {
                while (!stopping) sleepFor(0.07 + 0.01 * w);
            });
        }
        // The workers sleep 0.07 to 0.10 s per turn, so the virtual second left after 600 lets
        // them see the flag before it goes out of scope.
        mainQueue::asyncAfter(600.0, [&stopping] { stopping = true; });
        time.runFor(601.0);
        ticker->invalidate();
        slow->invalidate();
        benchmark::DoNotOptimize(ticks);
    }
}
BENCHMARK(tenVirtualMinutesOfABusySchedule)->Unit(benchmark::kMillisecond);

}  // namespace
