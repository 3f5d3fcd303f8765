#include "platform/desktop/Desktop.h"

#include "platform/api/Application.h"
#include "platform/api/Defaults.h"
#include "platform/api/Paths.h"
#include "platform/desktop/SimulatedAccessibility.h"
#include "platform/desktop/SimulatedDynamicRuntime.h"
#include "platform/desktop/SimulatedEventMonitors.h"
#include "platform/desktop/SimulatedLocation.h"
#include "platform/desktop/SimulatedOwnWindows.h"
#include "platform/desktop/SimulatedScreens.h"
#include "platform/desktop/SimulatedStatusBar.h"
#include "platform/desktop/SimulatedSyntheticEvents.h"
#include "platform/desktop/SimulatedWindowServer.h"
#include "platform/desktop/SimulatedWorkspace.h"
#include "platform/services/FixedHostFigures.h"
#include "platform/services/SingleInstance.h"
#include "platform/services/UrlOpener.h"

#include <QObject>

namespace platform::desktop {

struct Desktop::Services {
    explicit Services(DesktopModel& model, bool forPerson)
        : workspace(model, forPerson),
          screens(model),
          statusBar(model),
          monitors(model),
          windowServer(model),
          events(model),
          accessibility(model),
          runtime(model),
          location(model),
          ownWindows(model) {}
    SimulatedWorkspace workspace;
    SimulatedScreens screens;
    SimulatedStatusBar statusBar;
    SimulatedEventMonitors monitors;
    SimulatedWindowServer windowServer;
    SimulatedSyntheticEvents events;
    SimulatedAccessibility accessibility;
    SimulatedDynamicRuntime runtime;
    SimulatedLocation location;
    SimulatedOwnWindows ownWindows;
    std::vector<QMetaObject::Connection> connections;
};

namespace {

QString defaultStatePath() {
    const QString home = paths::home();
    if (!home.isEmpty()) return home + QStringLiteral("/desktop-state.json");
    return paths::configHome() + QStringLiteral("/brisel/desktop-state.json");
}

template <class T>
void installIf(T* service) {
    ServiceSlot<T>::install(service);
}

template <class T>
void uninstallIf(T* service) {
    if (ServiceSlot<T>::isInstalled() && &ServiceSlot<T>::get() == service) ServiceSlot<T>::install(nullptr);
}

}  // namespace

std::unique_ptr<Desktop> Desktop::create(const Scenario& scenario, const DesktopOptions& options) {
    std::unique_ptr<Desktop> desktop(new Desktop());
    desktop->options_ = options;
    DesktopModel::Hooks hooks;
    hooks.otherInstances =
        options.otherInstances ? options.otherInstances : [] { return services::otherRunningInstances(); };
    hooks.activateInstance = options.activateInstance ? options.activateInstance : [](qint32 pid) {
        return services::sendInstanceRequest(pid, services::InstanceRequest::Activate);
    };
    hooks.externalOpener = options.externalOpener ? options.externalOpener : [](const QUrl& url) {
        services::openWithDesktopOpener(url);
    };
    hooks.symbolRenderer = options.symbolRenderer;
    if (options.persistState)
        hooks.statePath = options.statePath.isEmpty() ? defaultStatePath() : options.statePath;
    desktop->model_ = std::make_unique<DesktopModel>(scenario, std::move(hooks));
    desktop->services_ = std::make_unique<Services>(*desktop->model_, options.forPerson);
    if (options.applyScenarioSettings) {
        if (scenario.weatherBaseUrl)
            Defaults::standard().set(QStringLiteral("weatherBaseURL"), *scenario.weatherBaseUrl);
        if (scenario.hostStatistics) {
            const FixedFiguresConfig& f = *scenario.hostStatistics;
            useFixedHostFigures(HostFigures{f.cpu, f.ram, f.disk, f.battery, f.netDown, f.netUp});
        }
    }
    return desktop;
}

Desktop::~Desktop() {
    if (!services_) return;
    for (const auto& connection : services_->connections) QObject::disconnect(connection);
    uninstallIf<Workspace>(&services_->workspace);
    uninstallIf<Screens>(&services_->screens);
    uninstallIf<StatusBar>(&services_->statusBar);
    uninstallIf<EventMonitors>(&services_->monitors);
    uninstallIf<WindowServer>(&services_->windowServer);
    uninstallIf<SyntheticEvents>(&services_->events);
    uninstallIf<Accessibility>(&services_->accessibility);
    uninstallIf<DynamicRuntime>(&services_->runtime);
    uninstallIf<LocationServices>(&services_->location);
    uninstallIf<OwnWindows>(&services_->ownWindows);
}

void Desktop::install() {
    installIf<Workspace>(&services_->workspace);
    installIf<Screens>(&services_->screens);
    installIf<StatusBar>(&services_->statusBar);
    installIf<EventMonitors>(&services_->monitors);
    installIf<WindowServer>(&services_->windowServer);
    installIf<SyntheticEvents>(&services_->events);
    installIf<Accessibility>(&services_->accessibility);
    installIf<DynamicRuntime>(&services_->runtime);
    installIf<LocationServices>(&services_->location);
    installIf<OwnWindows>(&services_->ownWindows);
    if (installed_) return;
    installed_ = true;
    // Brisel's own activation and policy, as the application object reports them.
    Application& application = Application::shared();
    DesktopModel* model = model_.get();
    model->setBriselPolicy(application.activationPolicy());
    model->setBriselActive(application.isActive());
    services_->connections.push_back(QObject::connect(&application, &Application::activated, model,
                                                      [model] { model->setBriselActive(true); }));
    services_->connections.push_back(
        QObject::connect(&application, &Application::activationPolicyChanged, model,
                         [model](ActivationPolicy policy) { model->setBriselPolicy(policy); }));
}

}  // namespace platform::desktop
