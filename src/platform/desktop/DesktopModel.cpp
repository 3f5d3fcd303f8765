#include "platform/desktop/DesktopModel.h"

#include "platform/api/Application.h"
#include "platform/api/Defaults.h"
#include "platform/api/NotificationCenter.h"
#include "platform/api/Time.h"
#include "platform/desktop/DesktopModelState.h"
#include "platform/desktop/DesktopStateFile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace platform::desktop {

using M = ModelInternals;

void Effects::addOnMain(std::function<void()> block) {
    if (timeSource().isMainThread()) {
        blocks.push_back(std::move(block));
    } else {
        blocks.push_back([block = std::move(block)]() mutable { mainQueue::async(std::move(block)); });
    }
}

void Effects::run() {
    auto pending = std::move(blocks);
    blocks.clear();
    for (auto& block : pending) block();
}

DesktopModel::DesktopModel(const Scenario& scenario, Hooks hooks)
    : scenario_(scenario), hooks_(std::move(hooks)), state_(std::make_unique<State>()) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    s.displays = scenario_.displays;
    s.screenRecording = scenario_.permissions.screenRecording;
    s.accessibility = scenario_.permissions.accessibility;
    s.location = scenario_.permissions.location;
    s.ownPid = static_cast<qint32>(QCoreApplication::applicationPid());
    if (!hooks_.statePath.isEmpty())
        s.storedPositions = readStoredPositions(hooks_.statePath, scenario_.name);

    std::set<qint32> taken{s.ownPid};
    for (const auto& app : scenario_.applications) {
        if (app.pid) taken.insert(*app.pid);
    }
    for (const auto& config : scenario_.applications) {
        AppRecord app;
        app.config = config;
        if (config.pid) {
            app.pid = *config.pid;
        } else {
            while (taken.count(s.nextPid)) ++s.nextPid;
            app.pid = s.nextPid++;
            taken.insert(app.pid);
        }
        s.apps.push_back(app);
    }
    for (int a = 0; a < int(s.apps.size()); ++a) {
        if (!s.apps[a].config.running) continue;
        s.apps[a].running = true;
        s.apps[a].generation = 1;
        M::startItems(*this, s, a, effects);
    }
    for (const auto& config : scenario_.windows) s.windows.push_back({config, s.nextWindow++});
    for (const auto& app : s.apps) {
        if (app.running && app.config.policy == ActivationPolicy::Regular) {
            s.activePid = app.pid;
            break;
        }
    }
    if (const DisplayConfig* main = M::mainDisplay(s)) {
        s.pointer = QPointF(main->x + main->width / 2, main->y + main->height / 2);
    }
    M::relayout(*this, s, effects);
}

DesktopModel::~DesktopModel() = default;

// ---------------------------------------------------------------- displays and coordinates

double DesktopModel::mainDisplayHeight() const {
    std::lock_guard lock(mutex_);
    const DisplayConfig* main = M::mainDisplay(*state_);
    return main ? main->height : 0;
}

double DesktopModel::mainDisplayWidth() const {
    std::lock_guard lock(mutex_);
    return M::displayWidth(*state_);
}

double DesktopModel::menuBarHeight() const {
    std::lock_guard lock(mutex_);
    return M::barHeight(*state_);
}

bool DesktopModel::displaysPlugged() const {
    std::lock_guard lock(mutex_);
    return state_->plugged;
}

void DesktopModel::unplugDisplays() {
    Effects effects;
    std::lock_guard lock(mutex_);
    if (!state_->plugged) return;
    state_->plugged = false;
    M::appendLog(*state_, QStringLiteral("displays"), {{QStringLiteral("plugged"), false}});
    effects.add([this] { Q_EMIT changed(); });
}

void DesktopModel::plugDisplays() {
    Effects effects;
    std::lock_guard lock(mutex_);
    if (state_->plugged) return;
    state_->plugged = true;
    M::appendLog(*state_, QStringLiteral("displays"), {{QStringLiteral("plugged"), true}});
    M::relayout(*this, *state_, effects);
    effects.add([this] { Q_EMIT changed(); });
}

std::vector<QRectF> DesktopModel::displayFrames() const {
    std::lock_guard lock(mutex_);
    std::vector<QRectF> frames;
    if (!state_->plugged) return frames;
    for (const auto& d : state_->displays) frames.emplace_back(d.x, d.y, d.width, d.height);
    return frames;
}

QPointF DesktopModel::toScreen(QPointF global) const {
    std::lock_guard lock(mutex_);
    return M::toScreen(*state_, global);
}

QPointF DesktopModel::toGlobal(QPointF screen) const {
    // The conversion is its own inverse for points.
    return toScreen(screen);
}

QRectF DesktopModel::rectToScreen(const QRectF& global) const {
    const double h = mainDisplayHeight();
    return QRectF(global.x(), h - global.y() - global.height(), global.width(), global.height());
}

QRectF DesktopModel::rectToGlobal(const QRectF& screen) const { return rectToScreen(screen); }

QPointF DesktopModel::pointer() const {
    std::lock_guard lock(mutex_);
    return state_->pointer;
}

bool DesktopModel::isDark() const { return scenario_.dark; }

// ---------------------------------------------------------------- applications

std::optional<qint32> DesktopModel::pidOf(const QString& appName) const {
    std::lock_guard lock(mutex_);
    if (appName == QLatin1String("Brisel")) return state_->ownPid;
    for (const auto& app : state_->apps) {
        if (app.config.name == appName) return app.pid;
    }
    return std::nullopt;
}

void DesktopModel::setResponsive(const QString& appName, bool responsive) {
    std::lock_guard lock(mutex_);
    for (auto& app : state_->apps) {
        if (app.config.name == appName) app.config.responsive = responsive;
    }
}

bool DesktopModel::isRunning(const QString& appName) const {
    std::lock_guard lock(mutex_);
    for (const auto& app : state_->apps) {
        if (app.config.name == appName) return app.running;
    }
    return appName == QLatin1String("Brisel");
}

QString DesktopModel::activeApplicationName() const {
    std::lock_guard lock(mutex_);
    if (state_->briselActive) return QStringLiteral("Brisel");
    for (const auto& app : state_->apps) {
        if (app.running && app.pid == state_->activePid)
            return app.config.localizedName.value_or(app.config.name);
    }
    return QStringLiteral("Finder");
}

bool DesktopModel::launch(const QString& appName) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    int index = -1;
    for (int a = 0; a < int(s.apps.size()); ++a) {
        if (s.apps[a].config.name == appName) index = a;
    }
    if (index < 0 || s.apps[index].running) return false;
    AppRecord& app = s.apps[index];
    s.sceneEntriesValid = false;
    app.running = true;
    ++app.generation;
    if (!app.config.pid && app.generation > 1) {
        // A new process: a number that neither Brisel nor another application of the scenario has.
        const auto taken = [&s](qint32 pid) {
            return pid == s.ownPid || std::any_of(s.apps.begin(), s.apps.end(),
                                                  [pid](const AppRecord& a) { return a.pid == pid; });
        };
        while (taken(s.nextPid)) ++s.nextPid;
        app.pid = s.nextPid++;
    }
    M::startItems(*this, s, index, effects);
    M::relayout(*this, s, effects);
    QVariantMap info{{QStringLiteral("pid"), int(app.pid)}};
    if (app.config.bundleId) info.insert(QStringLiteral("bundleIdentifier"), *app.config.bundleId);
    M::appendLog(s, QStringLiteral("launch"),
                 {{QStringLiteral("app"), appName}, {QStringLiteral("pid"), app.pid}});
    effects.add([info] {
        mainQueue::async([info] {
            NotificationCenter::workspaceCenter().post(WorkspaceNotification::didLaunchApplication, info);
        });
    });
    return true;
}

void ModelInternals::startItems(DesktopModel& model, State& s, int app, Effects& effects) {
    const quint64 generation = s.apps[app].generation;
    for (int i = 0; i < int(s.apps[app].config.items.size()); ++i) {
        const double after = s.apps[app].config.items[i].appearsAfter;
        if (after <= 0) {
            createForeignItem(model, s, app, i, effects);
            continue;
        }
        DesktopModel* target = &model;
        std::weak_ptr<int> alive = model.lifetime_;
        effects.add([target, alive, app, i, after, generation] {
            mainQueue::asyncAfter(after, [target, alive, app, i, generation] {
                if (alive.expired()) return;
                Effects later;
                std::lock_guard inner(target->mutex_);
                State& now = *target->state_;
                if (now.apps[app].running && now.apps[app].generation == generation) {
                    createForeignItem(*target, now, app, i, later);
                    relayout(*target, now, later);
                }
            });
        });
    }
}

void ModelInternals::quitApp(DesktopModel& model, State& s, int index, Effects& effects) {
    AppRecord& app = s.apps[index];
    s.sceneEntriesValid = false;
    app.running = false;
    ++app.generation;
    if (s.foreign && s.foreign->app == index) closeForeignMenu(model, s, effects, QStringLiteral("quit"));
    std::vector<quint32> removed;
    s.items.erase(std::remove_if(s.items.begin(), s.items.end(),
                                 [&](const ItemRecord& item) {
                                     if (item.app != index) return false;
                                     removed.push_back(item.window);
                                     return true;
                                 }),
                  s.items.end());
    if (s.pendingDrag && std::find(removed.begin(), removed.end(), *s.pendingDrag) != removed.end()) {
        s.pendingDrag.reset();
    }
    if (s.activePid == app.pid) s.activePid = 0;
    relayout(model, s, effects);
    QVariantMap info{{QStringLiteral("pid"), int(app.pid)}};
    if (app.config.bundleId) info.insert(QStringLiteral("bundleIdentifier"), *app.config.bundleId);
    appendLog(s, QStringLiteral("quit"),
              {{QStringLiteral("app"), app.config.name}, {QStringLiteral("pid"), app.pid}});
    effects.add([info] {
        mainQueue::async([info] {
            NotificationCenter::workspaceCenter().post(WorkspaceNotification::didTerminateApplication, info);
        });
    });
}

bool DesktopModel::quit(const QString& appName) {
    Effects effects;
    std::lock_guard lock(mutex_);
    for (int a = 0; a < int(state_->apps.size()); ++a) {
        if (state_->apps[a].config.name == appName && state_->apps[a].running) {
            M::quitApp(*this, *state_, a, effects);
            return true;
        }
    }
    return false;
}

bool DesktopModel::activateApplication(const QString& appName) {
    const auto pid = pidOf(appName);
    return pid && activatePid(*pid);
}

bool DesktopModel::activatePid(qint32 pid) {
    // Asked before taking the lock: the registry is another service.
    const std::vector<qint32> others =
        hooks_.otherInstances ? hooks_.otherInstances() : std::vector<qint32>{};
    Effects effects;
    {
        std::lock_guard lock(mutex_);
        State& s = *state_;
        if (pid == s.ownPid) {
            effects.add([] { Application::shared().activate(true); });
        } else {
            const AppRecord* found = nullptr;
            for (const auto& app : s.apps) {
                if (app.running && app.pid == pid) found = &app;
            }
            if (!found) {
                if (hooks_.activateInstance) {
                    if (std::find(others.begin(), others.end(), pid) != others.end()) {
                        M::appendLog(s, QStringLiteral("activate"),
                                     {{QStringLiteral("app"), QStringLiteral("Brisel")},
                                      {QStringLiteral("pid"), pid}});
                        auto activate = hooks_.activateInstance;
                        effects.add([activate, pid] { activate(pid); });
                        return true;
                    }
                }
                return false;
            }
            s.activePid = pid;
            const bool wasActive = s.briselActive;
            s.briselActive = false;
            M::loseKey(*this, s, effects);
            M::appendLog(s, QStringLiteral("activate"),
                         {{QStringLiteral("app"), found->config.name}, {QStringLiteral("pid"), pid}});
            if (wasActive) effects.addOnMain([] { Application::shared().resignActive(); });
            effects.add([this] { Q_EMIT changed(); });
        }
    }
    effects.run();
    return true;
}

void DesktopModel::setBriselActive(bool active) {
    Effects effects;
    std::lock_guard lock(mutex_);
    if (state_->briselActive == active) return;
    state_->briselActive = active;
    if (active) {
        M::appendLog(
            *state_, QStringLiteral("activate"),
            {{QStringLiteral("app"), QStringLiteral("Brisel")}, {QStringLiteral("pid"), state_->ownPid}});
    }
    effects.add([this] { Q_EMIT changed(); });
}

void DesktopModel::setBriselPolicy(ActivationPolicy policy) {
    std::lock_guard lock(mutex_);
    state_->briselPolicy = policy;
}

// ---------------------------------------------------------------- permissions

bool DesktopModel::permissionGranted(Permission permission) const {
    std::lock_guard lock(mutex_);
    switch (permission) {
        case Permission::ScreenRecording:
            return state_->screenRecording;
        case Permission::Accessibility:
            return state_->accessibility;
        case Permission::Location:
            return state_->location == LocationAuthorization::AuthorizedAlways ||
                   state_->location == LocationAuthorization::AuthorizedWhenInUse;
    }
    return false;
}

void DesktopModel::setScreenRecording(bool granted) {
    std::lock_guard lock(mutex_);
    state_->screenRecording = granted;
    M::appendLog(*state_, QStringLiteral("permission"),
                 {{QStringLiteral("permission"), QStringLiteral("screenRecording")},
                  {QStringLiteral("granted"), granted}});
}

void DesktopModel::setAccessibility(bool granted) {
    std::lock_guard lock(mutex_);
    state_->accessibility = granted;
    M::appendLog(*state_, QStringLiteral("permission"),
                 {{QStringLiteral("permission"), QStringLiteral("accessibility")},
                  {QStringLiteral("granted"), granted}});
}

LocationAuthorization DesktopModel::locationAuthorization() const {
    std::lock_guard lock(mutex_);
    return state_->location;
}

// ---------------------------------------------------------------- the event log

void ModelInternals::appendLog(State& s, const QString& kind, const QJsonObject& detail) {
    s.log.push_back({clock::monotonic(), kind, detail});
}

std::vector<LogEntry> DesktopModel::log() const {
    std::lock_guard lock(mutex_);
    return state_->log;
}

std::vector<LogEntry> DesktopModel::log(const QString& kind) const {
    std::lock_guard lock(mutex_);
    std::vector<LogEntry> entries;
    for (const auto& entry : state_->log) {
        if (entry.kind == kind) entries.push_back(entry);
    }
    return entries;
}

void DesktopModel::appendLog(const QString& kind, const QJsonObject& detail) {
    std::lock_guard lock(mutex_);
    M::appendLog(*state_, kind, detail);
}

void DesktopModel::clearLog() {
    std::lock_guard lock(mutex_);
    state_->log.clear();
}

// ---------------------------------------------------------------- own windows and the key window

void ModelInternals::setKey(DesktopModel& model, State& s, std::optional<quint32> key, Effects& effects) {
    if (s.keyWindow == key) return;
    const quint32 previous = s.keyWindow.value_or(0);
    s.keyWindow = key;
    const quint32 current = key.value_or(0);
    effects.add([&model, previous, current] { Q_EMIT model.keyWindowChanged(previous, current); });
}

void ModelInternals::loseKey(DesktopModel& model, State& s, Effects& effects) {
    setKey(model, s, std::nullopt, effects);
}

quint32 DesktopModel::registerOwnWindow(const OwnWindow& window) {
    Effects effects;
    std::lock_guard lock(mutex_);
    const quint32 number = state_->nextWindow++;
    state_->ownWindows.push_back({number, window, state_->nextOrder++});
    effects.add([this] { Q_EMIT changed(); });
    return number;
}

void DesktopModel::updateOwnWindow(quint32 number, const OwnWindow& window) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    for (auto& record : s.ownWindows) {
        if (record.number != number) continue;
        const bool orderedOut = record.window.visible && !window.visible;
        const bool settingsClosed = orderedOut && record.window.role == OwnWindowRole::Settings;
        record.window = window;
        if ((orderedOut || !window.canBecomeKey) && s.keyWindow == number) M::loseKey(*this, s, effects);
        if (settingsClosed && s.briselActive) {
            s.briselActive = false;
            effects.addOnMain([] { Application::shared().resignActive(); });
        }
        effects.add([this] { Q_EMIT changed(); });
        return;
    }
}

void DesktopModel::removeOwnWindow(quint32 number) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    s.ownWindows.erase(std::remove_if(s.ownWindows.begin(), s.ownWindows.end(),
                                      [&](const OwnWindowRecord& r) { return r.number == number; }),
                       s.ownWindows.end());
    if (s.keyWindow == number) M::loseKey(*this, s, effects);
    effects.add([this] { Q_EMIT changed(); });
}

std::optional<OwnWindow> DesktopModel::ownWindow(quint32 number) const {
    std::lock_guard lock(mutex_);
    for (const auto& record : state_->ownWindows) {
        if (record.number == number) return record.window;
    }
    return std::nullopt;
}

std::optional<quint32> DesktopModel::keyWindow() const {
    std::lock_guard lock(mutex_);
    return state_->keyWindow;
}

bool DesktopModel::makeKeyWindow(quint32 number) {
    Effects effects;
    std::lock_guard lock(mutex_);
    for (const auto& record : state_->ownWindows) {
        if (record.number == number && record.window.canBecomeKey) {
            M::setKey(*this, *state_, number, effects);
            return true;
        }
    }
    return false;
}

void DesktopModel::resignKeyWindow(quint32 number) {
    Effects effects;
    std::lock_guard lock(mutex_);
    if (state_->keyWindow == number) M::loseKey(*this, *state_, effects);
}

// ---------------------------------------------------------------- dumps

namespace {

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

}  // namespace

QByteArray DesktopModel::dumpBar() const {
    QJsonArray items;
    for (const auto& item : barItems()) {
        if (!item.onScreen) continue;
        QJsonObject entry{{QStringLiteral("window"), qint64(item.window)},
                          {QStringLiteral("owner"), item.owner},
                          {QStringLiteral("name"), item.name},
                          {QStringLiteral("pid"), item.pid},
                          {QStringLiteral("x"), item.x},
                          {QStringLiteral("width"), item.width},
                          {QStringLiteral("position"), item.position},
                          {QStringLiteral("fixed"), item.fixed},
                          {QStringLiteral("own"), item.own},
                          {QStringLiteral("onDisplay"), item.onDisplay},
                          {QStringLiteral("onScreen"), item.onScreen}};
        if (item.own) {
            // Brisel's own process identifier differs from run to run.
            entry.remove(QStringLiteral("pid"));
            // What the button shows: its image by the image's description, its title, its dimmed look.
            const ItemLook look = ownItemLook(item.window);
            entry.insert(QStringLiteral("image"),
                         look.image.isNull() ? QString() : look.image.text(QStringLiteral("description")));
            entry.insert(QStringLiteral("title"), look.title);
            entry.insert(QStringLiteral("dimmed"), look.appearsDisabled);
        }
        items.append(entry);
    }
    QJsonArray hidden;
    for (const auto& item : barItems()) {
        if (item.onScreen) continue;
        hidden.append(QJsonObject{{QStringLiteral("window"), qint64(item.window)},
                                  {QStringLiteral("owner"), item.owner},
                                  {QStringLiteral("name"), item.name},
                                  {QStringLiteral("onDisplay"), false},
                                  {QStringLiteral("onScreen"), false}});
    }
    return compact({{QStringLiteral("items"), items},
                    {QStringLiteral("hidden"), hidden},
                    {QStringLiteral("displayWidth"), mainDisplayWidth()},
                    {QStringLiteral("menuBarHeight"), menuBarHeight()},
                    {QStringLiteral("active"), activeApplicationName()}});
}

QByteArray DesktopModel::dumpWindows() const {
    const auto list = windowList(0);
    const QByteArray windows = list ? toJson(*list, true) : QByteArray("[]");
    return QByteArray("{\"windows\":") + windows + "}";
}

namespace {

// The entries of one of Brisel's submenus, as the rows of a menu are dumped.
QJsonArray submenuRows(const Menu& menu) {
    QJsonArray rows;
    for (const auto& item : menu.items) {
        QJsonObject r{{QStringLiteral("title"), item->title},
                      {QStringLiteral("separator"), item->isSeparatorItem}};
        if (!item->isSeparatorItem) {
            r.insert(QStringLiteral("enabled"), item->enabled && (item->action || item->submenu));
            r.insert(QStringLiteral("checked"), item->state == MenuItemState::On);
            r.insert(QStringLiteral("submenu"), item->submenu != nullptr);
            r.insert(QStringLiteral("key"), item->keyEquivalent);
        }
        rows.append(r);
    }
    return rows;
}

}  // namespace

QByteArray DesktopModel::dumpMenu() const {
    const auto menu = openMenu();
    if (!menu) return compact({{QStringLiteral("open"), false}});
    const std::shared_ptr<Menu> own = menu->own ? ownItemMenu(menu->itemWindow) : nullptr;
    QJsonArray rows;
    for (const auto& row : menu->rows) {
        QJsonObject r{{QStringLiteral("title"), row.title}, {QStringLiteral("separator"), row.separator}};
        if (!row.separator) {
            r.insert(QStringLiteral("enabled"), row.enabled);
            r.insert(QStringLiteral("checked"), row.checked);
            r.insert(QStringLiteral("submenu"), row.hasSubmenu);
            r.insert(QStringLiteral("key"), row.keyEquivalent);
            if (const auto entry = own && row.hasSubmenu ? own->find(row.title) : nullptr;
                entry && entry->submenu)
                r.insert(QStringLiteral("items"), submenuRows(*entry->submenu));
        }
        rows.append(r);
    }
    return compact({{QStringLiteral("open"), true},
                    {QStringLiteral("own"), menu->own},
                    {QStringLiteral("owner"), menu->owner},
                    {QStringLiteral("item"), qint64(menu->itemWindow)},
                    {QStringLiteral("items"), rows}});
}

QByteArray DesktopModel::dumpDefaults() const {
    return QByteArray("{\"defaults\":") + toJson(Value(Defaults::standard().persistentDomain()), true) + "}";
}

QByteArray DesktopModel::dumpLog() const {
    QJsonArray entries;
    for (const auto& entry : log()) {
        QJsonObject object = entry.detail;
        object.insert(QStringLiteral("kind"), entry.kind);
        object.insert(QStringLiteral("time"), std::round(entry.time * 1000) / 1000);
        entries.append(object);
    }
    return compact({{QStringLiteral("log"), entries}});
}

QByteArray DesktopModel::dumpPointer() const {
    const QPointF global = pointer();
    const QPointF screen = toScreen(global);
    return compact({{QStringLiteral("x"), global.x()},
                    {QStringLiteral("y"), global.y()},
                    {QStringLiteral("screenX"), screen.x()},
                    {QStringLiteral("screenY"), screen.y()}});
}

}  // namespace platform::desktop
