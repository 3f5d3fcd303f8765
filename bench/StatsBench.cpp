// One sample of the statistics sampler, on the machine itself and on fixture files, and the readers
// one by one on the machine. Sampling every 2 s stays well under 0.1 % of a core while a sample takes
// at most 0.2 ms.

#include "stats/SystemStats.h"

#include "platform/api/HostStatistics.h"
#include "platform/core/RealTime.h"
#include "platform/services/FixedHostFigures.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RefreshOnTheMachine(benchmark::State& state) {
    platform::RealTime::install();
    platform::useHostStatisticsRoot("/");
    SystemStats stats;
    for (auto _ : state) stats.refresh();
    benchmark::DoNotOptimize(stats.cpu());
}
BENCHMARK(BM_RefreshOnTheMachine)->Unit(benchmark::kMicrosecond);

void BM_RefreshOnFixedFigures(benchmark::State& state) {
    platform::RealTime::install();
    platform::useFixedHostFigures({23.5, 61.25, 42.5, 87.5, 1.25, 0.25});
    SystemStats stats;
    for (auto _ : state) stats.refresh();
    benchmark::DoNotOptimize(stats.cpu());
    platform::useHostStatisticsRoot("/");
}
BENCHMARK(BM_RefreshOnFixedFigures)->Unit(benchmark::kMicrosecond);

template <class Read>
void readOnTheMachine(benchmark::State& state, Read read) {
    for (auto _ : state) benchmark::DoNotOptimize(read());
}

BENCHMARK_CAPTURE(readOnTheMachine, cpu, [] {
    return platform::hostStatistics::readCpuTicks("/");
})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readOnTheMachine, memory, [] {
    return platform::hostStatistics::readMemory("/");
})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readOnTheMachine, battery, [] {
    return platform::hostStatistics::readBatteryPercent("/");
})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readOnTheMachine, network, [] {
    return platform::hostStatistics::readNetworkBytes("/");
})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readOnTheMachine, volume, [] {
    return platform::hostStatistics::readVolumeCapacity("/");
})->Unit(benchmark::kMicrosecond);

}  // namespace
