// A strings lookup reads a parsed table from memory: well under a microsecond.

#include "platform/api/Bundle.h"

#include <benchmark/benchmark.h>

#include <mutex>

using platform::Bundle;

namespace {

void StringsLookupMainBundle(benchmark::State& state) {
    const auto bundle = Bundle::main();
    const QString key = QStringLiteral("menu.quit");
    benchmark::DoNotOptimize(bundle->localizedString(key));  // the first lookup parses the table
    for (auto _ : state) benchmark::DoNotOptimize(bundle->localizedString(key));
}
BENCHMARK(StringsLookupMainBundle);

void StringsLookupMissingKey(benchmark::State& state) {
    const auto bundle = Bundle::main();
    const QString key = QStringLiteral("no.such.key");
    benchmark::DoNotOptimize(bundle->localizedString(key));
    for (auto _ : state) benchmark::DoNotOptimize(bundle->localizedString(key));
}
BENCHMARK(StringsLookupMissingKey);

// As the interface's lookup does it: the active bundle is a shared pointer copied under a lock.
void StringsLookupThroughActiveBundle(benchmark::State& state) {
    std::mutex mutex;
    std::shared_ptr<const Bundle> active = Bundle::atPath(*Bundle::main()->pathForResource("de", "lproj"));
    const QString key = QStringLiteral("menu.settings");
    benchmark::DoNotOptimize(active->localizedString(key));
    for (auto _ : state) {
        std::shared_ptr<const Bundle> bundle;
        {
            std::lock_guard lock(mutex);
            bundle = active;
        }
        benchmark::DoNotOptimize(bundle->localizedString(key));
    }
}
BENCHMARK(StringsLookupThroughActiveBundle);

}  // namespace
