// A defaults read is served from memory: well under a microsecond.

#include "platform/api/Defaults.h"

#include <benchmark/benchmark.h>

using platform::Defaults;
using platform::Value;
using platform::ValueList;

namespace {

// A domain shaped like the program's: registered preferences, a few stored sets, some other keys.
Defaults& domain() {
    // The inner lambda runs once, on the first call, and later calls return the same filled
    // object, so every benchmark here reads one domain and the filling stays outside the timed
    // loops.
    static Defaults& defaults = []() -> Defaults& {
        static Defaults d;
        d.registerDefaults({{"launchAtLogin", false},
                            {"autoRehide", true},
                            {"rehideInterval", 15},
                            {"enableAlwaysHidden", false},
                            {"revealOnHover", false},
                            {"appLanguage", ""},
                            {"tileStyle", "dashboard"},
                            {"showSystemTiles", true},
                            {"showWeather", true}});
        // Unlike the registered values above, these are stored with set, so the string-array
        // benchmark reads a stored list of four entries.
        d.set("hiddenItems", Value(ValueList{"com.example.a", "com.example.b", "com.example.c", "sys.cpu"}));
        d.set("barPinnedItems", Value(ValueList{"com.example.d"}));
        // Adds thirty more keys, from Item-0 at 100.0 to Item-29 at 129.0, so lookups run against
        // a fuller domain.
        for (int i = 0; i < 30; ++i)
            d.set(QStringLiteral("NSStatusItem Preferred Position Item-%1").arg(i), 100.0 + i);
        return d;
    }();
    return defaults;
}

// The key is built before the loop, so only the lookup is timed. This key is registered but not
// set in domain(), and DoNotOptimize keeps the unused result from being discarded.
void DefaultsBoolRead(benchmark::State& state) {
    Defaults& defaults = domain();
    const QString key = QStringLiteral("autoRehide");
    for (auto _ : state) benchmark::DoNotOptimize(defaults.boolForKey(key));
}
BENCHMARK(DefaultsBoolRead);

void DefaultsIntegerRead(benchmark::State& state) {
    Defaults& defaults = domain();
    const QString key = QStringLiteral("rehideInterval");
    for (auto _ : state) benchmark::DoNotOptimize(defaults.integerForKey(key));
}
BENCHMARK(DefaultsIntegerRead);

void DefaultsStringRead(benchmark::State& state) {
    Defaults& defaults = domain();
    const QString key = QStringLiteral("tileStyle");
    for (auto _ : state) benchmark::DoNotOptimize(defaults.stringForKey(key));
}
BENCHMARK(DefaultsStringRead);

void DefaultsStringArrayRead(benchmark::State& state) {
    Defaults& defaults = domain();
    const QString key = QStringLiteral("hiddenItems");
    for (auto _ : state) benchmark::DoNotOptimize(defaults.stringArrayForKey(key));
}
BENCHMARK(DefaultsStringArrayRead);

// This key is neither registered nor set in domain(), so the read measures a lookup that finds
// nothing.
void DefaultsMissingKeyRead(benchmark::State& state) {
    Defaults& defaults = domain();
    const QString key = QStringLiteral("hideSpotlight");
    for (auto _ : state) benchmark::DoNotOptimize(defaults.boolForKey(key));
}
BENCHMARK(DefaultsMissingKeyRead);

// Here the key is made inside the loop, adding the cost of a literal at the call site to the
// lookup.
void DefaultsBoolReadFromLiteral(benchmark::State& state) {
    Defaults& defaults = domain();
    for (auto _ : state) benchmark::DoNotOptimize(defaults.boolForKey(QStringLiteral("showWeather")));
}
BENCHMARK(DefaultsBoolReadFromLiteral);

}  // namespace
