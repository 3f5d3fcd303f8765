// Which implementation stands behind each interface of platform/api, and how each kind of run sets it
// up. The interfaces, their implementations and where they live:
//
//   Time.h                   RealTime in a person's run, VirtualTime in a scripted run or a test    core
//   Defaults.h               Defaults: the run's configuration folder, or memory in a test          core
//   Application.h, Bundle.h, NotificationCenter.h, Format.h, Value.h, Menu.h, Paths.h,
//   SystemLog.h, AtomicFile.h    the same in every run                                       core, api
//   Http.h                   HttpClient on its network thread, with the run's host rule and cap   services
//   Process.h                ProcessLaunch; outside a person's run a restart starts nothing       services
//   HostStatistics.h         the readers below "/", or a scenario's fixed figures                 services
//   LoginItem.h              XdgLoginItem: the autostart entry in the run's configuration folder  services
//   Workspace.h, Screens.h, StatusBar.h, EventMonitor.h, WindowServer.h, SyntheticEvents.h,
//   Accessibility.h, DynamicRuntime.h, Location.h, OwnWindows.h, PopUpMenus.h
//                            the simulated desktop's services (provideDesktopServices)            desktop

#include "platform/integration/PlatformIntegration.h"

#include "platform/api/Accessibility.h"
#include "platform/api/Defaults.h"
#include "platform/api/DynamicRuntime.h"
#include "platform/api/EventMonitor.h"
#include "platform/api/Location.h"
#include "platform/api/OwnWindows.h"
#include "platform/api/Paths.h"
#include "platform/api/PopUpMenus.h"
#include "platform/api/Screens.h"
#include "platform/api/StatusBar.h"
#include "platform/api/SyntheticEvents.h"
#include "platform/api/WindowServer.h"
#include "platform/api/Workspace.h"
#include "platform/core/RealTime.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/SimulatedAccessibility.h"
#include "platform/desktop/SimulatedDynamicRuntime.h"
#include "platform/desktop/SimulatedEventMonitors.h"
#include "platform/desktop/SimulatedLocation.h"
#include "platform/desktop/SimulatedOwnWindows.h"
#include "platform/desktop/SimulatedPopUpMenus.h"
#include "platform/desktop/SimulatedScreens.h"
#include "platform/desktop/SimulatedStatusBar.h"
#include "platform/desktop/SimulatedSyntheticEvents.h"
#include "platform/desktop/SimulatedWindowServer.h"
#include "platform/desktop/SimulatedWorkspace.h"
#include "platform/services/FixedHostFigures.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ProcessLaunch.h"
#include "platform/services/SingleInstance.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/XdgLoginItem.h"

#include <QDir>
#include <QTemporaryDir>

namespace platform {

namespace {

// Every service of the simulated desktop, made over the desktop's model, in the slot of the interface
// it stands behind. A new desktop service is one more line here.
void provideDesktopServices(desktop::Desktop& desktop) {
    using namespace desktop;
    desktop.provide<Workspace, SimulatedWorkspace>(desktop.options().forPerson);
    desktop.provide<Screens, SimulatedScreens>();
    desktop.provide<StatusBar, SimulatedStatusBar>();
    desktop.provide<EventMonitors, SimulatedEventMonitors>();
    desktop.provide<WindowServer, SimulatedWindowServer>();
    desktop.provide<SyntheticEvents, SimulatedSyntheticEvents>();
    desktop.provide<Accessibility, SimulatedAccessibility>();
    desktop.provide<DynamicRuntime, SimulatedDynamicRuntime>();
    desktop.provide<LocationServices, SimulatedLocation>();
    desktop.provide<OwnWindows, SimulatedOwnWindows>();
    desktop.provide<PopUpMenus, SimulatedPopUpMenus>();
}

// The defaults key of the forecast service's base address.
const QString kWeatherBaseUrlKey = QStringLiteral("weatherBaseURL");

}  // namespace

RunPolicy RunPolicy::of(RunKind kind) {
    switch (kind) {
        case RunKind::Person:
            return {.virtualTime = false,
                    .defaultsOnDisk = true,
                    .loopbackOnlyHttp = false,
                    .httpTimeLimit = std::nullopt,
                    .reachesOutsideProcess = true,
                    .scenarioSettings = true};
        case RunKind::Scripted:
            return {.virtualTime = true,
                    .defaultsOnDisk = true,
                    .loopbackOnlyHttp = true,
                    .httpTimeLimit = 5.0,
                    .reachesOutsideProcess = false,
                    .scenarioSettings = true};
        case RunKind::Test:
            // A test's desktop leaves the process's settings alone, so that one test's scenario does not
            // reach the next test.
            return {.virtualTime = true,
                    .defaultsOnDisk = false,
                    .loopbackOnlyHttp = true,
                    .httpTimeLimit = 5.0,
                    .reachesOutsideProcess = false,
                    .scenarioSettings = false};
    }
    return {};
}

PlatformIntegration::PlatformIntegration(const RunSettings& settings)
    : runKind(settings.kind), runPolicy(RunPolicy::of(settings.kind)) {
    QString home = settings.home;
    if (home.isEmpty() && runKind == RunKind::Test) {
        temporaryHome = std::make_unique<QTemporaryDir>();
        home = temporaryHome->path();
    }
    paths::setHome(home.isEmpty() ? QString() : QDir(home).absolutePath());

    if (runPolicy.virtualTime) {
        clock = &VirtualTime::install(settings.clockStart.value_or(VirtualTime::defaultStart()));
    } else {
        RealTime::install();
    }
    if (runPolicy.defaultsOnDisk)
        Defaults::setStandardPath(paths::configHome() + QStringLiteral("/brisel/defaults.json"));

    http::setLoopbackOnly(runPolicy.loopbackOnlyHttp);
    http::setTimeLimit(runPolicy.httpTimeLimit);
    services::setOpensOutsideProcess(runPolicy.reachesOutsideProcess);
    if (runPolicy.reachesOutsideProcess) {
        process::setLauncher(nullptr);
        process::setRelaunchArguments(settings.relaunchArguments);
    } else {
        process::setLauncher(
            [](const QString&, const QStringList&) { return process::LaunchOutcome::skipped; });
    }

    loginItem = std::make_unique<services::XdgLoginItem>();
    ServiceSlot<LoginItemService>::install(loginItem.get());
}

PlatformIntegration::~PlatformIntegration() {
    // The time source stays installed: worker threads may still reach it while the process ends.
    ServiceSlot<LoginItemService>::uninstall(loginItem.get());
}

std::unique_ptr<desktop::Desktop> PlatformIntegration::makeDesktop(const desktop::Scenario& scenario,
                                                                   desktop::DesktopOptions options) {
    if (runKind == RunKind::Person) options.forPerson = true;
    if (!options.otherInstances) options.otherInstances = [] { return services::otherRunningInstances(); };
    if (!options.activateInstance) {
        options.activateInstance = [](qint32 pid) {
            return services::sendInstanceRequest(pid, services::InstanceRequest::Activate);
        };
    }
    if (!options.externalOpener)
        options.externalOpener = [](const QUrl& url) { services::openWithDesktopOpener(url); };

    std::unique_ptr<desktop::Desktop> desktop = desktop::Desktop::create(scenario, options);
    provideDesktopServices(*desktop);
    if (runPolicy.scenarioSettings) {
        if (scenario.weatherBaseUrl)
            Defaults::standard().setRunOverride(kWeatherBaseUrlKey, *scenario.weatherBaseUrl);
        if (scenario.hostStatistics) {
            const desktop::FixedFiguresConfig& f = *scenario.hostStatistics;
            useFixedHostFigures(HostFigures{f.cpu, f.ram, f.disk, f.battery, f.netDown, f.netUp});
        }
    }
    return desktop;
}

}  // namespace platform
