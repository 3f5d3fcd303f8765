// The engines' hot paths: a full capture pass over 30 items on the simulated desktop in virtual time
// (its prescribed pauses cost no real time, so what is measured is the pass's own CPU time and the
// platform's), and the full window-list scan over 1 000 windows from a prepared list.

#include "BenchDesktop.h"
#include "engines/CaptureEngine.h"
#include "panel/CapturePass.h"
#include "platform/api/Time.h"
#include "platform/api/WindowServer.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

// Thirty items: three unnamed ones give no picture where they stand, so the pass stages them.
QByteArray thirtyItems() {
    QString apps = QStringLiteral(R"({ "name": "Control Center", "bundleId": "com.apple.controlcenter",
        "policy": "accessory", "items": [ { "name": "Clock", "width": 110, "fixed": true, "text": "09:00" } ] })");
    for (int i = 0; i < 29; ++i) {
        const bool staged = i % 10 == 3;
        apps += QStringLiteral(R"(, { "name": "App%1", "bundleId": "com.example.app%1", "policy": "accessory",
             "items": [ { %2 "width": 22, "text": "%1", "title": "App %1" %3 } ] })")
                    .arg(i)
                    .arg(staged ? QString() : QStringLiteral("\"name\": \"Status%1\",").arg(i))
                    .arg(staged ? QStringLiteral(", \"picture\": false") : QString());
    }
    return QStringLiteral(R"({ "displays": [{ "width": 1920, "height": 1080 }], "applications": [ %1 ] })")
        .arg(apps)
        .toUtf8();
}

void BM_CapturePassThirtyItems(benchmark::State& state) {
    BenchDesktop desk(thirtyItems());
    if (desk.error) {
        state.SkipWithError(desk.error->c_str());
        return;
    }
    size_t found = 0;
    for (auto _ : state) {
        std::atomic<bool> done = false;
        platform::globalQueue::async([&] {
            found = CaptureEngine::captureAll(1500, 12, 1540).size();
            done = true;
        });
        while (!done) desk.time.runFor(0.5);
    }
    state.counters["items"] = static_cast<double>(found);
}
BENCHMARK(BM_CapturePassThirtyItems)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

class PreparedWindowServer : public platform::WindowServer {
public:
    explicit PreparedWindowServer(platform::Value list) : list(std::move(list)) {}
    std::optional<platform::Value> windowList(std::uint32_t, std::uint32_t) const override { return list; }
    std::optional<QImage> windowImage(std::uint32_t, std::uint32_t, std::uint32_t) const override {
        return std::nullopt;
    }
    bool preflightScreenCaptureAccess() const override { return true; }
    bool requestScreenCaptureAccess() override { return true; }

private:
    platform::Value list;
};

// 1 000 windows as a busy desktop lists them: a third status items, the rest ordinary windows.
platform::Value thousandWindows() {
    using namespace platform;
    ValueList list;
    for (int i = 0; i < 1000; ++i) {
        const bool status = i % 3 == 0;
        list.emplace_back(ValueMap{
            {WindowKey::layer, Value(status ? 25 : 0)},
            {WindowKey::number, Value(qint64(1000 + i))},
            {WindowKey::ownerPID, Value(400 + i % 50)},
            {WindowKey::ownerName, Value(QStringLiteral("App%1").arg(i % 50))},
            {WindowKey::name,
             Value(status ? QStringLiteral("Item-0") : QStringLiteral("Document %1").arg(i))},
            {WindowKey::bounds, Value(ValueMap{{"X", Value(double((i * 7919) % 1400))},
                                               {"Y", Value(status ? 0.0 : 100.0)},
                                               {"Width", Value(status ? 22.0 : 600.0)},
                                               {"Height", Value(status ? 24.0 : 400.0)}})},
        });
    }
    return Value(std::move(list));
}

void BM_ScanAllThousandWindows(benchmark::State& state) {
    PreparedWindowServer server(thousandWindows());
    platform::ServiceSlot<platform::WindowServer>::install(&server);
    for (auto _ : state) benchmark::DoNotOptimize(CaptureEngine::scanAll());
    platform::ServiceSlot<platform::WindowServer>::uninstall(&server);
}
BENCHMARK(BM_ScanAllThousandWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
