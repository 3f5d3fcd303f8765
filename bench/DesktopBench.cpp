// The simulated desktop under load: the window list of 1 000 windows, the element at a point with 100
// items, and a command-drag with the re-layout it causes among 100 items.

#include "platform/desktop/Desktop.h"
#include "BenchPlatform.h"
#include "platform/api/Accessibility.h"
#include "platform/api/SyntheticEvents.h"
#include "platform/api/WindowServer.h"
#include "platform/core/VirtualTime.h"
#include "platform/integration/PlatformIntegration.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

using namespace platform;
using namespace platform::desktop;

// `items` status items of 22 points, one application each, and `windows` further windows.
Scenario scenarioWith(int items, int windows) {
    // Each entry is one accessory application owning a single status item. App0 exists whenever
    // items is at least 1, and the further windows below name it as their owner.
    QStringList apps;
    for (int i = 0; i < items; ++i) {
        apps << QStringLiteral(R"({"name":"App%1","bundleId":"com.example.app%1","policy":"accessory",
            "items":[{"width":22,"title":"App %1"}]})")
                    .arg(i);
    }
    QStringList extra;
    for (int i = 0; i < windows; ++i) {
        // Every third window gets layer 25 and the rest layer 0, and the positions wrap so that
        // they stay bounded: window 601 gets layer 0 and bounds 601, 31, 300, 200. With 900
        // windows, 300 are on layer 25.
        extra << QStringLiteral(R"({"layer":%1,"owner":"App0","name":"W%2","bounds":[%3,%4,300,200]})")
                     .arg(i % 3 == 0 ? 25 : 0)
                     .arg(i)
                     .arg(i % 1000)
                     .arg(30 + i % 600);
    }
    const QString json =
        QStringLiteral(R"({"displays":[{"width":4000,"height":900}],"applications":[%1],"windows":[%2]})")
            .arg(apps.join(','), extra.join(','));
    QString error;
    auto scenario = parseScenario(json.toUtf8(), &error);
    // qFatal ends the process, so the dereference below is reached only with a parsed scenario.
    if (!scenario) qFatal("%s", qPrintable(error));
    return *scenario;
}

// Installs new virtual time first and then makes the desktop, which lives as long as this object.
// Nothing is persisted, and the list of other instances is empty.
struct Bench {
    Bench(int items, int windows) {
        VirtualTime::install();
        DesktopOptions options;
        options.persistState = false;
        options.otherInstances = [] { return std::vector<qint32>{}; };
        desktop = benchPlatform().makeDesktop(scenarioWith(items, windows), options);
    }
    std::unique_ptr<Desktop> desktop;
};

void BM_WindowList1000(benchmark::State& state) {
    // The 100 items count towards the 1000 windows, hence 900 further ones.
    Bench bench(100, 900);
    for (auto _ : state) {
        auto list = WindowServer::shared().windowList(WindowListOption::All);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_WindowList1000);

void BM_ElementAtPoint100Items(benchmark::State& state) {
    Bench bench(100, 0);
    Accessibility& ax = Accessibility::shared();
    const auto items = bench.desktop->model().barItems();
    // Index 33 of 100. The reference points into the local list, which outlives the loop.
    const StatusItemRecord& target = items[items.size() / 3];
    const AXElementRef wide = ax.systemWide();
    for (auto _ : state) {
        AXElementRef out;
        // Three points in from the left edge falls inside the 22-point item.
        benchmark::DoNotOptimize(ax.elementAtPosition(wide, float(target.x + 3), 12, out));
        std::optional<AXValue> title;
        benchmark::DoNotOptimize(ax.copyAttributeValue(out, QStringLiteral("AXTitle"), title));
    }
}
BENCHMARK(BM_ElementAtPoint100Items);

void BM_CommandDragAndRelayout100Items(benchmark::State& state) {
    Bench bench(100, 0);
    DesktopModel& model = bench.desktop->model();
    SyntheticEvents& events = SyntheticEvents::shared();
    const auto items = model.barItems();
    // A copy taken before the first drag, as are both end positions; the loop never reads the
    // layout again.
    const StatusItemRecord mover = items[10];
    const double left = items.front().x;
    const double right = items.back().x;
    bool toRight = true;
    for (auto _ : state) {
        MouseEvent down;
        down.type = EventType::LeftMouseDown;
        // The press lies far outside the display, so the window and process fields below identify
        // the item, not the point.
        down.location = QPointF(-32000, -32000);
        down.flags = ModifierFlag::Command;
        for (int field :
             {EventField::windowUnderMousePointer, EventField::windowUnderMousePointerThatCanHandleThisEvent,
              EventField::windowNumber}) {
            down.setIntegerValueField(field, mover.window);
        }
        down.setIntegerValueField(EventField::targetUnixProcessID, mover.pid);
        // The copy carries the same window and process fields, so the release refers to the same
        // item.
        MouseEvent up = down;
        up.type = EventType::LeftMouseUp;
        up.flags = 0;
        up.location = QPointF(toRight ? right - 30 : left + 5, 12);
        events.post(EventTap::Session, down);
        events.post(EventTap::Session, up);
        // Alternating the ends gives the next drag a distance to cover; a repeated drop at one end
        // could leave the order unchanged.
        toRight = !toRight;
    }
}
BENCHMARK(BM_CommandDragAndRelayout100Items);

}  // namespace
