/*
 * Turns the model's application records into the interface's own values, using one conversion for
 * the full list and the lookup by pid so that both describe an application alike.
 */
#include "platform/desktop/SimulatedWorkspace.h"

#include "platform/desktop/MenuBarGlyphs.h"

namespace platform::desktop {

namespace {

RunningApplication convert(const DesktopModel::RunningApp& app) {
    RunningApplication running;
    running.processIdentifier = app.pid;
    running.bundleIdentifier = app.bundleId;
    running.localizedName = app.localizedName;
    running.activationPolicy = app.policy;
    // Without an icon name the icon keeps its default value.
    if (!app.icon.isEmpty()) running.icon = fallbackSymbol(app.icon, 32, QColor(60, 60, 67));
    return running;
}

}  // namespace

std::vector<RunningApplication> SimulatedWorkspace::runningApplications() const {
    std::vector<RunningApplication> result;
    for (const auto& app : model.runningApplications()) result.push_back(convert(app));
    return result;
}

std::optional<RunningApplication> SimulatedWorkspace::runningApplication(qint32 pid) const {
    const auto app = model.runningApplication(pid);
    // A pid the model does not know gives no application.
    if (!app) return std::nullopt;
    return convert(*app);
}

}  // namespace platform::desktop
