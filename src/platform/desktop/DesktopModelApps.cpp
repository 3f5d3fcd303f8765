// Applications and the workspace: launching and quitting with their notifications, activation, Brisel's
// own state, running applications, opened addresses and applications.

#include "platform/desktop/DesktopModel.h"
#include "platform/api/Application.h"
#include "platform/api/NotificationCenter.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"

#include <algorithm>

namespace platform::desktop {

namespace {

// Launches, quits and activates the simulated applications and answers what is running. Changes
// are made inside a ModelScope, which also takes the notifications and the calls to the
// application object, so that they run outside the lock. Launching and quitting mirror each other:
// both flip the running flag, raise the generation, add or remove the items, lay out the row and
// queue a workspace notification. Brisel has its own process identifier and active flag apart from
// the application records, so several methods treat it separately; while its flag is set, it
// outranks the active process identifier.
QVariantMap workspaceInfo(const AppRecord& app) {
    QVariantMap info{{QStringLiteral("pid"), int(app.pid)}};
    if (app.config.bundleId) info.insert(QStringLiteral("bundleIdentifier"), *app.config.bundleId);
    return info;
}

}  // namespace

std::optional<qint32> DesktopModel::pidOf(const QString& appName) const {
    std::lock_guard lock(mutex);
    if (appName == QLatin1String("Brisel")) return state->ownPid;
    // The running flag is not looked at: an application that has quit still answers its last
    // number. Callers that need a live process must check that themselves, as activatePid does.
    for (const auto& app : state->apps) {
        if (app.config.name == appName) return app.pid;
    }
    return std::nullopt;
}

void DesktopModel::setResponsive(const QString& appName, bool responsive) {
    ModelScope scope(*this);
    for (auto& app : scope.state.apps) {
        if (app.config.name == appName) app.config.responsive = responsive;
    }
}

bool DesktopModel::isRunning(const QString& appName) const {
    std::lock_guard lock(mutex);
    for (const auto& app : state->apps) {
        if (app.config.name == appName) return app.running;
    }
    return appName == QLatin1String("Brisel");
}

QString DesktopModel::activeApplicationName() const {
    std::lock_guard lock(mutex);
    if (state->briselActive) return QStringLiteral("Brisel");
    for (const auto& app : state->apps) {
        if (app.running && app.pid == state->activePid)
            return app.config.localizedName.value_or(app.config.name);
    }
    // Reached when the active number belongs to no running application, for example after the
    // active one quit and the number was set to 0.
    return QStringLiteral("Finder");
}

// ---------------------------------------------------------------- launching and quitting

bool DesktopModel::launch(const QString& appName) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    int index = -1;
    for (int a = 0; a < int(s.apps.size()); ++a) {
        if (s.apps[a].config.name == appName) index = a;
    }
    if (index < 0 || s.apps[index].running) return false;
    AppRecord& app = s.apps[index];
    s.sceneEntriesValid = false;
    app.running = true;
    ++app.generation;
    // A configured number is kept for good, and a first launch keeps the number the record already
    // has. Quitting raises the generation too: counting from 0, launch gives 1, quit 2 and the
    // next launch 3, which takes a new number.
    if (!app.config.pid && app.generation > 1) {
        // A new process: a number that neither Brisel nor another application of the scenario has.
        const auto taken = [&s](qint32 pid) {
            // Records of applications that have quit stay in the list, so their last numbers count
            // as taken as well.
            return pid == s.ownPid || std::any_of(s.apps.begin(), s.apps.end(),
                                                  [pid](const AppRecord& a) { return a.pid == pid; });
        };
        while (taken(s.nextPid)) ++s.nextPid;
        // With nextPid at 500 and records holding 500 and 501, the loop stops at 502; the
        // application gets 502 and nextPid becomes 503.
        app.pid = s.nextPid++;
    }
    // The items must exist before the row is laid out, or they would get no place in it.
    startItems(scope, index);
    relayout(scope);
    s.appendLog(QStringLiteral("launch"),
                {{QStringLiteral("app"), appName}, {QStringLiteral("pid"), app.pid}});
    // The details are copied into the closure now, so the notification describes this launch even
    // if the record changes before it is delivered.
    scope.queued([info = workspaceInfo(app)] {
        NotificationCenter::workspaceCenter().post(WorkspaceNotification::didLaunchApplication, info);
    });
    return true;
}

// The caller holds the scope and passes the index of a running application; neither is checked
// here.
void quitApplication(ModelScope& scope, int index) {
    ModelState& s = scope.state;
    AppRecord& app = s.apps[index];
    s.sceneEntriesValid = false;
    app.running = false;
    ++app.generation;
    // The menu is closed while the item it belongs to still exists.
    if (s.foreign && s.foreign->app == index) closeForeignMenu(scope, QStringLiteral("quit"));
    // The window numbers are collected first because removeItem changes the list that this loop
    // walks.
    std::vector<quint32> windows;
    for (const auto& item : s.items) {
        if (item.app == index) windows.push_back(item.window);
    }
    for (quint32 window : windows) removeItem(scope, window);
    if (s.activePid == app.pid) s.activePid = 0;
    relayout(scope);
    s.appendLog(QStringLiteral("quit"),
                {{QStringLiteral("app"), app.config.name}, {QStringLiteral("pid"), app.pid}});
    scope.queued([info = workspaceInfo(app)] {
        NotificationCenter::workspaceCenter().post(WorkspaceNotification::didTerminateApplication, info);
    });
}

bool DesktopModel::quit(const QString& appName) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    for (int a = 0; a < int(s.apps.size()); ++a) {
        if (s.apps[a].config.name == appName && s.apps[a].running) {
            quitApplication(scope, a);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- activation

bool DesktopModel::activateApplication(const QString& appName) {
    // pidOf releases the lock before activatePid takes it; the mutex is not recursive.
    const auto pid = pidOf(appName);
    return pid && activatePid(*pid);
}

bool DesktopModel::activatePid(qint32 pid) {
    // Asked before taking the lock: the registry is another service.
    const std::vector<qint32> others = hooks.otherInstances ? hooks.otherInstances() : std::vector<qint32>{};
    ModelScope scope(*this);
    ModelState& s = scope.state;
    if (pid == s.ownPid) {
        // The active flag is not touched here. It changes when the application object reports back
        // through setBriselActive.
        scope.later([] { Application::shared().activate(true); });
        return true;
    }
    const AppRecord* found = nullptr;
    for (const auto& app : s.apps) {
        if (app.running && app.pid == pid) found = &app;
    }
    if (!found) {
        // A number without a record may be another running instance of Brisel. It is accepted only
        // if the registry listed it and there is a hook to reach it.
        if (!hooks.activateInstance || std::find(others.begin(), others.end(), pid) == others.end())
            return false;
        s.appendLog(QStringLiteral("activate"),
                    {{QStringLiteral("app"), QStringLiteral("Brisel")}, {QStringLiteral("pid"), pid}});
        // The answer is true once the request is handed over; what the hook returns is not waited
        // for.
        scope.later([activate = hooks.activateInstance, pid] { activate(pid); });
        return true;
    }
    s.activePid = pid;
    // Remembered before the flag is cleared, so that Brisel is told to resign only if it was
    // active.
    const bool wasActive = s.briselActive;
    s.briselActive = false;
    setKeyWindow(scope, std::nullopt);
    s.appendLog(QStringLiteral("activate"),
                {{QStringLiteral("app"), found->config.name}, {QStringLiteral("pid"), pid}});
    if (wasActive) scope.onMain([] { Application::shared().resignActive(); });
    scope.emitChanged();
    return true;
}

void DesktopModel::setBriselActive(bool active) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    // A repeated report ends here, without a second log entry or change signal.
    if (s.briselActive == active) return;
    s.briselActive = active;
    if (active) {
        s.appendLog(QStringLiteral("activate"),
                    {{QStringLiteral("app"), QStringLiteral("Brisel")}, {QStringLiteral("pid"), s.ownPid}});
    }
    scope.emitChanged();
}

void DesktopModel::setBriselPolicy(ActivationPolicy policy) {
    ModelScope scope(*this);
    scope.state.briselPolicy = policy;
}

// ---------------------------------------------------------------- the workspace

std::vector<DesktopModel::RunningApp> DesktopModel::runningApplications() const {
    std::vector<qint32> others;
    // Asked before the lock is taken, as in activatePid.
    if (hooks.otherInstances) others = hooks.otherInstances();
    std::lock_guard lock(mutex);
    const ModelState& s = *state;
    std::vector<RunningApp> apps;
    for (const auto& app : s.apps) {
        if (!app.running) continue;
        apps.push_back({app.pid, app.config.name, app.config.bundleId,
                        app.config.localizedName.value_or(app.config.name), app.config.policy,
                        app.config.icon, false});
    }
    apps.push_back({s.ownPid, QStringLiteral("Brisel"), kBriselBundle, QStringLiteral("Brisel"),
                    s.briselPolicy, QString(), true});
    // Sorting makes the order of the instances independent of the order in which the registry
    // gives them.
    std::sort(others.begin(), others.end());
    for (qint32 pid : others) {
        // The registry may list this process too, which has already been added above.
        if (pid == s.ownPid) continue;
        apps.push_back({pid, QStringLiteral("Brisel"), kBriselBundle, QStringLiteral("Brisel"),
                        ActivationPolicy::Accessory, QString(), true});
    }
    return apps;
}

std::optional<DesktopModel::RunningApp> DesktopModel::runningApplication(qint32 pid) const {
    for (const auto& app : runningApplications()) {
        if (app.pid == pid) return app;
    }
    return std::nullopt;
}

bool DesktopModel::openUrl(const QUrl& url, bool forPerson) {
    appendLog(QStringLiteral("openURL"), {{QStringLiteral("url"), url.toString()}});
    const QString scheme = url.scheme().toLower();
    // Any other scheme, such as mailto, is logged but not opened. The answer is true in every
    // case.
    if (forPerson && hooks.externalOpener &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        hooks.externalOpener(url);
    }
    return true;
}

bool DesktopModel::openApplication(const QString& bundleId) {
    // What to do is only noted inside the block. launch and activatePid open a ModelScope of their
    // own, so they must run after this one has ended.
    QString toLaunch;
    std::optional<qint32> toActivate;
    bool known = false;
    {
        ModelScope scope(*this);
        ModelState& s = scope.state;
        for (const auto& app : s.apps) {
            // A record without a bundle identifier compares unequal to every string, so it is
            // never picked.
            if (app.config.bundleId != bundleId) continue;
            known = true;
            if (app.running) {
                toActivate = app.pid;
            } else {
                toLaunch = app.config.name;
            }
            break;
        }
        // An application that is merely installed counts as found, but has no record to launch or
        // activate.
        for (const auto& installed : desktopScenario.installedApplications) {
            if (installed.bundleId == bundleId) known = true;
        }
        s.appendLog(QStringLiteral("openApplication"),
                    {{QStringLiteral("bundleId"), bundleId}, {QStringLiteral("found"), known}});
    }
    if (!toLaunch.isEmpty()) launch(toLaunch);
    if (toActivate) activatePid(*toActivate);
    return known;
}

}  // namespace platform::desktop
