// Ten virtual minutes of a desktop script on the built-in desktop: every second a click on an item
// (its menu opens), a click on the desktop (it closes), a hover, and an application launched or quit.
// Target: well under a second of real time for the whole script.

#include "BenchPlatform.h"
#include "platform/api/Application.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Scenario.h"
#include "platform/desktop/ScriptCommand.h"
#include "platform/desktop/ScriptDriver.h"
#include "platform/integration/PlatformIntegration.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace platform::desktop;

QString tenMinuteScript(const DesktopModel& model) {
    const auto items = model.barItems();
    QString script;
    for (int second = 0; second < 600; ++second) {
        const StatusItemRecord& item = items[static_cast<std::size_t>(second) % items.size()];
        if (item.onDisplay && !item.fixed)
            script += QStringLiteral("click %1 12\n").arg(item.x + item.width / 2);
        script += QStringLiteral("click 700 400\nmove %1 300\n").arg(100 + second);
        script += second % 2 == 0 ? QStringLiteral("launch Later Launcher\n")
                                  : QStringLiteral("quit Later Launcher\n");
        script += QStringLiteral("wait 1\n");
    }
    return script;
}

void BM_TenVirtualMinutesOfScript(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        auto& time = platform::VirtualTime::install();
        DesktopOptions options;
        options.persistState = false;
        auto desktop = benchPlatform().makeDesktop(defaultScenario(), options);
        QString error;
        auto commands = parseScript(tenMinuteScript(desktop->model()), &error);
        if (!commands) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        ScriptDriver driver(desktop->model(), std::move(*commands), sink, sink);
        driver.attach(time);
        platform::Application::shared().run();
        if (driver.exitCode() != 0) {
            state.SkipWithError("the script failed");
            break;
        }
    }
    std::fclose(sink);
}
BENCHMARK(BM_TenVirtualMinutesOfScript)->Unit(benchmark::kMillisecond);

}  // namespace
