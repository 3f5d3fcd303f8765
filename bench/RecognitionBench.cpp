// Recognition of 40 menu-bar item windows on the simulated desktop: one accessibility reading, one
// picture and the label cache per window, as a capture pass or the panel's cache does it.

#include "BenchDesktop.h"
#include "engines/MenuBarScanner.h"
#include "panel/BriselBar.h"

#include <benchmark/benchmark.h>

namespace {

// Times grouping and symbol lookup separately. fortyItems() writes a desktop scenario as JSON,
// BenchDesktop is built from it, and a single scan supplies the windows that BriselBar::makeGroups
// works through again in each timed pass. The second benchmark needs no desktop, because it hands
// BriselBar::symbol a reading made by hand.
QByteArray fortyItems() {
    QString apps;
    for (int i = 0; i < 40; ++i) {
        if (i) apps += QLatin1Char(',');
        // True for 0, 4, 8 up to 36: ten items get no "name" and the other thirty do. App5's item
        // is named Status5, while App4's has just its text and title.
        const bool unnamed = i % 4 == 0;
        apps += QStringLiteral(
                    R"({ "name": "App%1", "bundleId": "com.example.app%1", "localizedName": "App %1 Helper",
             "policy": "accessory", "items": [ { %2 "width": 22, "text": "%1", "title": "Item %1, status" } ] })")
                    .arg(i)
                    .arg(unnamed ? QString() : QStringLiteral("\"name\": \"Status%1\",").arg(i));
    }
    return QStringLiteral(R"({ "displays": [{ "width": 2560, "height": 1440 }], "applications": [ %1 ] })")
        .arg(apps)
        .toUtf8();
}

void BM_RecognizeFortyWindows(benchmark::State& state) {
    BenchDesktop desk(fortyItems());
    if (desk.error) {
        state.SkipWithError(desk.error->c_str());
        return;
    }
    // Scanned before the loop, so the measured time leaves out the scan.
    const auto windows = MenuBarScanner::scan();
    for (auto _ : state) {
        auto groups = BriselBar::makeGroups(windows);
        benchmark::DoNotOptimize(groups);
    }
    // Taken from the scan's result, not from the forty requested.
    state.counters["windows"] = static_cast<double>(windows.size());
}
BENCHMARK(BM_RecognizeFortyWindows)->Unit(benchmark::kMicrosecond);

void BM_SymbolOfAnAppleItem(benchmark::State& state) {
    const ResolvedItem reading{QStringLiteral("Lautstärke, 40 %"), QStringLiteral("com.apple.controlcenter"),
                               QStringLiteral("Control Center"), 7};
    for (auto _ : state) benchmark::DoNotOptimize(BriselBar::symbol(QStringLiteral("Sound"), reading));
}
BENCHMARK(BM_SymbolOfAnAppleItem);

}  // namespace
