/*
 * Builds a desktop from a scenario and ties it to the application object. `create` turns the
 * options into the model's hooks, makes the model, gives it the application's present state and
 * then follows the signals. The destructor cuts those connections and takes the services down
 * while the model still exists.
 */
#include "platform/desktop/Desktop.h"

#include "platform/api/Application.h"
#include "platform/api/Paths.h"

#include <QObject>

namespace platform::desktop {

namespace {

QString defaultStatePath() {
    const QString home = paths::home();
    if (!home.isEmpty()) return home + QStringLiteral("/desktop-state.json");
    return paths::configHome() + QStringLiteral("/brisel/desktop-state.json");
}

}  // namespace

std::unique_ptr<Desktop> Desktop::create(const Scenario& scenario, const DesktopOptions& options) {
    std::unique_ptr<Desktop> desktop(new Desktop());
    desktop->desktopOptions = options;
    DesktopModel::Hooks hooks;
    hooks.otherInstances =
        options.otherInstances ? options.otherInstances : [] { return std::vector<qint32>{}; };
    hooks.activateInstance = options.activateInstance;
    hooks.externalOpener = options.externalOpener;
    hooks.symbolRenderer = options.symbolRenderer;
    // An empty path is what turns persistence off: the model then reads no stored positions.
    if (options.persistState)
        hooks.statePath = options.statePath.isEmpty() ? defaultStatePath() : options.statePath;
    desktop->desktopModel = std::make_unique<DesktopModel>(scenario, std::move(hooks));

    // Brisel's own activation and policy, as the application object reports them.
    Application& application = Application::shared();
    DesktopModel* model = desktop->desktopModel.get();
    // The present values are set by hand because the signals below report only later changes.
    model->setBriselPolicy(application.activationPolicy());
    model->setBriselActive(application.isActive());
    desktop->connections.push_back(QObject::connect(&application, &Application::activated, model,
                                                    [model] { model->setBriselActive(true); }));
    desktop->connections.push_back(
        QObject::connect(&application, &Application::activationPolicyChanged, model,
                         [model](ActivationPolicy policy) { model->setBriselPolicy(policy); }));
    return desktop;
}

Desktop::~Desktop() {
    // The services refer to the model, so they go first. Popping from the back gives reverse
    // order, which destroying the vector would not promise.
    for (const auto& connection : connections) QObject::disconnect(connection);
    while (!services.empty()) services.pop_back();
}

}  // namespace platform::desktop
