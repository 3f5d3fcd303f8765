// The status-item controller's cache on the simulated desktop in virtual time, where the prescribed
// pauses cost no real time, so what is measured is the CPU time of the work itself, on every thread:
// - a full capture pass over 30 items, from the request to its end on the main thread: the reveal, the
//   background recognition with three items staged left of the chevron and dragged back, the detected
//   list published and filtered, the signature, the collapse (target: at most 5 ms);
// - the quick cache over 40 candidates: the windows left of the chevron recognised, grouped and filtered
//   by the hidden and pinned sets, then the collapse (target: at most 2 ms).

#include "BenchDesktop.h"
#include "app/StatusBarController.h"
#include "base/Preferences.h"
#include "engines/MenuBarHideEngine.h"
#include "engines/ScannerModel.h"
#include "platform/api/Defaults.h"
#include "platform/api/DynamicRuntime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// `count` unnamed items of other applications, every tenth from the fourth on giving no picture where
// it stands; a fixed clock at the right end.
QByteArray barOf(int count) {
    QString apps = QStringLiteral(R"({ "name": "Control Center", "bundleId": "com.apple.controlcenter",
        "policy": "accessory", "items": [ { "name": "Clock", "width": 110, "fixed": true, "text": "09:00" } ] })");
    for (int i = 0; i < count; ++i) {
        apps += QStringLiteral(R"(, { "name": "App%1", "bundleId": "com.example.app%1", "policy": "accessory",
             "items": [ { "width": 22, "text": "%1", "title": "App %1", "picture": %2 } ] })")
                    .arg(i)
                    .arg(i % 10 == 3 ? QStringLiteral("false") : QStringLiteral("true"));
    }
    return QStringLiteral(R"({ "displays": [{ "width": 2560, "height": 1080 }], "applications": [ %1 ] })")
        .arg(apps)
        .toUtf8();
}

// A desktop with stored preferences cleared, some items hidden and pinned, and a hide engine over it.
struct CacheDesk {
    explicit CacheDesk(int items) : desk(barOf(items)) {
        if (desk.error) return;
        platform::Defaults& defaults = platform::Defaults::standard();
        for (const auto& [key, value] : defaults.persistentDomain()) defaults.remove(key);
        Preferences::registerDefaults();
        Preferences::shared().setHiddenItemKeys({QStringLiteral("b:com.example.app1#Item-0")});
        Preferences::shared().setBarPinnedKeys({QStringLiteral("b:com.example.app2#Item-0")});
        engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
    }
    BenchDesktop desk;
    std::shared_ptr<MenuBarHideEngine> engine;
};

void BM_FullCapturePassThirtyItems(benchmark::State& state) {
    CacheDesk cache(30);
    if (cache.desk.error) {
        state.SkipWithError(cache.desk.error->c_str());
        return;
    }
    auto controller = StatusBarController::make(*cache.engine);
    // Past the first pass and its re-hiding; the label cache is filled.
    cache.desk.time.runFor(5);
    int published = 0;
    QObject receiver;
    QObject::connect(&ScannerModel::shared(), &ScannerModel::changed, &receiver,
                     [&published] { ++published; });
    for (auto _ : state) {
        const int before = published;
        controller->refreshDetected();
        while (published == before) cache.desk.time.runFor(0.05);
        state.PauseTiming();
        cache.desk.time.runFor(1);
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(ScannerModel::shared().detected().size());
}
BENCHMARK(BM_FullCapturePassThirtyItems)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_QuickCacheFortyCandidates(benchmark::State& state) {
    CacheDesk cache(40);
    if (cache.desk.error) {
        state.SkipWithError(cache.desk.error->c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto controller = StatusBarController::make(*cache.engine);
        cache.desk.time.runFor(0.69);
        state.ResumeTiming();
        // 0.7 s after start: the quick cache, then the collapse.
        cache.desk.time.runFor(0.02);
        state.PauseTiming();
        controller.reset();
        cache.desk.time.runFor(1);
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(ScannerModel::shared().detected().size());
}
BENCHMARK(BM_QuickCacheFortyCandidates)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
