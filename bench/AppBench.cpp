// The application core on the simulated desktop in virtual time:
// - a click on the chevron until the panel is presented, with a warm cache of 40 hidden items (target:
//   at most 8 ms of CPU);
// - the start-up in the delegate up to the status items, and a whole scripted launch of the program
//   up to its first status item and back (target: at most 150 ms);
// - ten idle virtual minutes after start-up with the panel closed, counting every wake-up of the main
//   run loop (target: none in separator mode; none beyond the re-hide timer in engine mode).

#include "BenchDesktop.h"
#include "BenchPlatform.h"
#include "app/AppDelegate.h"
#include "app/StatusBarController.h"
#include "base/Preferences.h"
#include "engines/MenuBarHideEngine.h"
#include "engines/ScannerModel.h"
#include "panel/BriselBar.h"
#include "platform/api/Defaults.h"
#include "platform/api/DynamicRuntime.h"
#include "platform/api/Paths.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/Desktop.h"
#include "platform/integration/PlatformIntegration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

using platform::desktop::DesktopModel;

// `count` unnamed items of other applications left of the program's items, a fixed clock at the end.
QByteArray itemsDesktop(int count, bool engine) {
    QString apps = QStringLiteral(R"({ "name": "Control Center", "bundleId": "com.apple.controlcenter",
        "policy": "accessory", "items": [ { "name": "Clock", "width": 110, "fixed": true, "text": "09:00" } ] })");
    for (int i = 0; i < count; ++i) {
        apps += QStringLiteral(R"(, { "name": "App%1", "bundleId": "com.example.app%1", "policy": "accessory",
             "items": [ { "width": 22, "text": "%1", "title": "App %1" } ] })")
                    .arg(i);
    }
    return QStringLiteral(
               R"({ "displays": [{ "width": 2560, "height": 1080 }], "privateFramework": { "present": %1 },
        "applications": [ %2 ] })")
        .arg(engine ? QStringLiteral("true") : QStringLiteral("false"), apps)
        .toUtf8();
}

void clearStoredDefaults() {
    platform::Defaults& defaults = platform::Defaults::standard();
    for (const auto& [key, value] : defaults.persistentDomain()) defaults.remove(key);
    Preferences::registerDefaults();
}

QPointF chevronOf(const DesktopModel& model) {
    for (const auto& item : model.barItems()) {
        if (item.own && item.name == QLatin1String("Brisel.Main")) return {item.x + item.width / 2, 12};
    }
    return {};
}

void BM_ChevronClickToPanelWarm40(benchmark::State& state) {
    BenchDesktop desk(itemsDesktop(40, false));
    if (desk.error) {
        state.SkipWithError(desk.error->c_str());
        return;
    }
    clearStoredDefaults();
    auto engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
    auto controller = StatusBarController::make(*engine);
    // Past the first capture pass (1.3 s after start) and the re-hiding after it: the cache holds every
    // item and nothing else runs when the chevron is clicked.
    desk.time.runFor(5);
    DesktopModel& model = desk.desktop->model();
    const QPointF chevron = chevronOf(model);
    for (auto _ : state) {
        model.userClick(chevron, platform::MouseButton::Left, 0);
        if (!BriselBar::shared().isVisible()) {
            state.SkipWithError("the panel did not open");
            break;
        }
        state.PauseTiming();
        desk.time.runFor(0.3);
        model.userClick(chevron, platform::MouseButton::Left, 0);
        desk.time.runFor(0.3);
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(ScannerModel::shared().detected().size());
    BriselBar::shared().hide();
}
BENCHMARK(BM_ChevronClickToPanelWarm40)->Unit(benchmark::kMicrosecond);

void BM_StartUpToStatusItems(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto desk = std::make_unique<BenchDesktop>(itemsDesktop(20, false));
        clearStoredDefaults();
        platform::Defaults::standard().set(PrefKey::showWeather, false);
        auto engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
        AppDelegate delegate(
            *engine, [](int) {}, QStringList{QStringLiteral("brisel")});
        state.ResumeTiming();
        delegate.applicationDidFinishLaunching();
        benchmark::DoNotOptimize(delegate.controller());
        state.PauseTiming();
        desk.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToStatusItems)->Unit(benchmark::kMillisecond);

// The whole program as a separate process: start, build the desktop, make the status items, print the
// bar and end. An upper bound for the time from launch to the first status item.
void BM_ScriptedLaunchToFirstStatusItem(benchmark::State& state) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../brisel");
    if (!QFile::exists(program)) {
        state.SkipWithError("the program is not built beside the benchmarks");
        return;
    }
    QTemporaryDir home;
    for (auto _ : state) {
        QProcess run;
        run.setProgram(program);
        run.setArguments(
            {QStringLiteral("--home"), home.path(), QStringLiteral("--script"), QStringLiteral("-")});
        QElapsedTimer clock;
        clock.start();
        run.start();
        run.write("dump bar\n");
        run.closeWriteChannel();
        if (!run.waitForFinished(10000) || !run.readAllStandardOutput().contains("Brisel.Main")) {
            state.SkipWithError("the program showed no status item");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ScriptedLaunchToFirstStatusItem)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Virtual time that counts the blocks and timer firings the main run loop runs while `counting` is set.
class CountingTime final : public platform::TimeSource {
public:
    CountingTime() : inner(std::make_unique<platform::VirtualTime>()) {}
    platform::VirtualTime& time() { return *inner; }

    void async(platform::Block block) override { inner->async(counted(std::move(block))); }
    void asyncAfter(double seconds, platform::Block block) override {
        inner->asyncAfter(seconds, counted(std::move(block)));
    }
    platform::TimerRef scheduleTimer(double interval, bool repeats, platform::TimerMode mode,
                                     std::function<void(platform::Timer&)> block) override {
        return inner->scheduleTimer(interval, repeats, mode,
                                    [this, block = std::move(block)](platform::Timer& t) {
                                        if (counting) ++wakeUps;
                                        block(t);
                                    });
    }
    void globalAsync(platform::Block block) override { inner->globalAsync(std::move(block)); }
    void sleepFor(double seconds) override { inner->sleepFor(seconds); }
    QDateTime wallNow() const override { return inner->wallNow(); }
    double monotonicNow() const override { return inner->monotonicNow(); }
    platform::RunLoopMode currentMode() const override { return inner->currentMode(); }
    void runTracking(const std::function<bool()>& done) override { inner->runTracking(done); }
    bool blockingWait(double seconds, const std::function<bool()>& ready) override {
        return inner->blockingWait(seconds, ready);
    }
    void beginExternalWork() override { inner->beginExternalWork(); }
    void endExternalWork() override { inner->endExternalWork(); }
    void waitUntil(const std::function<bool()>& ready) override { inner->waitUntil(ready); }
    void wakeWaiters() override { inner->wakeWaiters(); }
    bool isMainThread() const override { return inner->isMainThread(); }
    void run() override { inner->run(); }
    void stop() override { inner->stop(); }

    std::atomic<bool> counting = false;
    std::atomic<int> wakeUps = 0;

private:
    platform::Block counted(platform::Block block) {
        return [this, block = std::move(block)] {
            if (counting) ++wakeUps;
            block();
        };
    }
    std::unique_ptr<platform::VirtualTime> inner;
};

void idleTenMinutes(benchmark::State& state, bool engineMode) {
    int wakeUps = 0;
    for (auto _ : state) {
        auto owned = std::make_unique<CountingTime>();
        CountingTime& counter = *owned;
        platform::installTimeSource(std::move(owned));
        QTemporaryDir home;
        const QString previousHome = platform::paths::home();
        platform::paths::setHome(home.path());
        QString error;
        auto scenario = platform::desktop::parseScenario(itemsDesktop(10, engineMode), &error);
        platform::desktop::DesktopOptions options;
        options.persistState = false;
        options.otherInstances = [] { return std::vector<qint32>{}; };
        auto desktop = benchPlatform().makeDesktop(*scenario, options);
        clearStoredDefaults();
        auto engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
        auto delegate = std::make_unique<AppDelegate>(
            *engine, [](int) {}, QStringList{QStringLiteral("brisel")});
        delegate->applicationDidFinishLaunching();
        // Start-up's own delayed steps (in separator mode the first capture pass and the re-hiding 0.45 s
        // after it), the first samples and the engine's first answer end within 3 s.
        counter.time().runFor(3);
        counter.counting = true;
        counter.time().runFor(600);
        counter.counting = false;
        wakeUps = counter.wakeUps;
        delegate.reset();
        engine.reset();
        desktop.reset();
        platform::paths::setHome(previousHome);
        // Later benchmarks install their own virtual time.
        platform::VirtualTime::install();
    }
    state.counters["wakeUps"] = wakeUps;
}

void BM_IdleTenVirtualMinutesSeparatorMode(benchmark::State& state) { idleTenMinutes(state, false); }
BENCHMARK(BM_IdleTenVirtualMinutesSeparatorMode)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleTenVirtualMinutesEngineMode(benchmark::State& state) { idleTenMinutes(state, true); }
BENCHMARK(BM_IdleTenVirtualMinutesEngineMode)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
