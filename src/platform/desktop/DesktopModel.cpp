// The model's making, its displays and coordinates, the pointer and the event log.

#include "platform/desktop/DesktopModel.h"

#include "platform/api/Time.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"
#include "platform/desktop/DesktopStateFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <set>

namespace platform::desktop {

// Builds the state in dependent order: displays and the row first, then a pid for each
// application, then the items of the running ones, and the layout last.
DesktopModel::DesktopModel(const Scenario& scenario, Hooks givenHooks)
    : desktopScenario(scenario),
      hooks(std::move(givenHooks)),
      dark(scenario.dark),
      state(std::make_unique<ModelState>()) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    s.displays = scenario.displays;
    s.row = StatusItemRow(s.displays.empty() ? std::nullopt : std::optional(s.displays.front()));
    s.screenRecording = scenario.permissions.screenRecording;
    s.accessibility = scenario.permissions.accessibility;
    s.location = scenario.permissions.location;
    s.ownPid = static_cast<qint32>(QCoreApplication::applicationPid());
    if (!hooks.statePath.isEmpty()) s.storedPositions = readStoredPositions(hooks.statePath, scenario.name);

    // Pids fixed by the scenario are reserved before any is handed out, so an application listed
    // early cannot take one that a later entry names. If nextPid stands at 500 and a later
    // application fixes 500, the earlier one gets 501 and nextPid becomes 502.
    std::set<qint32> taken{s.ownPid};
    for (const auto& app : scenario.applications) {
        if (app.pid) taken.insert(*app.pid);
    }
    for (const auto& config : scenario.applications) {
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
    // A second pass, so that every record has its pid and its final index before startItems() is
    // called with one.
    for (int a = 0; a < int(s.apps.size()); ++a) {
        if (!s.apps[a].config.running) continue;
        s.apps[a].running = true;
        s.apps[a].generation = 1;
        startItems(scope, a);
    }
    for (const auto& config : scenario.windows) s.windows.push_back({config, s.nextWindow++});
    // The first running application with the regular policy, in scenario order, starts as the
    // active one; with none, activePid keeps its initial value.
    for (const auto& app : s.apps) {
        if (app.running && app.config.policy == ActivationPolicy::Regular) {
            s.activePid = app.pid;
            break;
        }
    }
    // The pointer starts in the middle of the main display: for 1440 by 900 at the origin, at
    // (720, 450).
    if (const auto& main = s.row.display()) {
        s.pointer = QPointF(main->x + main->width / 2, main->y + main->height / 2);
    }
    relayout(scope);
}

DesktopModel::~DesktopModel() = default;

// ---------------------------------------------------------------- displays and coordinates

double DesktopModel::mainDisplayHeight() const {
    std::lock_guard lock(mutex);
    const auto& main = state->row.display();
    return main ? main->height : 0;
}

double DesktopModel::mainDisplayWidth() const {
    std::lock_guard lock(mutex);
    return state->row.displayWidth();
}

double DesktopModel::menuBarHeight() const {
    std::lock_guard lock(mutex);
    return state->row.barHeight();
}

bool DesktopModel::displaysPlugged() const {
    std::lock_guard lock(mutex);
    return state->row.plugged();
}

void DesktopModel::unplugDisplays() {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    // A repeated call ends here, with no second log entry and no change signal.
    if (!s.row.plugged()) return;
    s.row.setPlugged(false);
    s.appendLog(QStringLiteral("displays"), {{QStringLiteral("plugged"), false}});
    // Neither the pointer nor the layout is touched here; plugDisplays() brings both up to date.
    scope.emitChanged();
}

void DesktopModel::plugDisplays() {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    if (s.row.plugged()) return;
    s.row.setPlugged(true);
    // The pointer may have gone anywhere while there was no display to keep it on.
    s.pointer = s.clampToDisplays(s.pointer);
    s.appendLog(QStringLiteral("displays"), {{QStringLiteral("plugged"), true}});
    relayout(scope);
    scope.emitChanged();
}

std::vector<QRectF> DesktopModel::displayFrames() const {
    std::lock_guard lock(mutex);
    std::vector<QRectF> frames;
    // The display list itself survives unplugging, so the plugged state has to be checked apart
    // from it.
    if (!state->row.plugged()) return frames;
    for (const auto& d : state->displays) frames.emplace_back(d.x, d.y, d.width, d.height);
    return frames;
}

// Flips y about the main display's height and keeps x: with a height of 900, y 100 becomes 800.
// Takes no lock, so the caller must already hold the state.
QPointF ModelState::toScreen(QPointF global) const {
    const auto& main = row.display();
    const double h = main ? main->height : 0;
    return QPointF(global.x(), h - global.y());
}

QPointF DesktopModel::toScreen(QPointF global) const {
    std::lock_guard lock(mutex);
    return state->toScreen(global);
}

// The flip swaps the upper and lower edges, so the rectangle's own height is subtracted too: with
// a display height of 900, y 100 and height 50 give 750, not 800.
QRectF DesktopModel::rectToScreen(const QRectF& global) const {
    const double h = mainDisplayHeight();
    return QRectF(global.x(), h - global.y() - global.height(), global.width(), global.height());
}

// ---------------------------------------------------------------- the appearance

bool DesktopModel::isDark() const { return dark.load(std::memory_order_relaxed); }

void DesktopModel::setDark(bool value) {
    ModelScope scope(*this);
    // The exchange stores the value and yields the old one, so setting the same appearance again
    // logs and signals nothing.
    if (dark.exchange(value) == value) return;
    scope.state.appendLog(
        QStringLiteral("appearance"),
        {{QStringLiteral("appearance"), value ? QStringLiteral("dark") : QStringLiteral("light")}});
    scope.later([model = &scope.model] { Q_EMIT model->appearanceChanged(); });
    scope.emitChanged();
}

// ---------------------------------------------------------------- the pointer

QPointF ModelState::clampToDisplays(QPointF point) const {
    if (!row.plugged() || displays.empty()) return point;
    QPointF best;
    double bestDistance = -1;
    // Clamps the point into each display and keeps the nearest result. For one display of 1440 by
    // 900 at the origin, (2000, 450) becomes (1439, 450), at a distance of 561. The max() keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    for (const auto& d : displays) {
        // The last addressable point lies one point inside the far edges.
        const double x = std::clamp(point.x(), d.x, d.x + std::max(0.0, d.width - 1));
        const double y = std::clamp(point.y(), d.y, d.y + std::max(0.0, d.height - 1));
        const double distance = std::hypot(point.x() - x, point.y() - y);
        // A negative distance marks that nothing is chosen yet; on a tie the earlier display wins.
        if (bestDistance < 0 || distance < bestDistance) {
            best = QPointF(x, y);
            bestDistance = distance;
        }
    }
    return best;
}

QPointF DesktopModel::pointer() const {
    std::lock_guard lock(mutex);
    return state->pointer;
}

// ---------------------------------------------------------------- the event log

void ModelState::appendLog(const QString& kind, const QJsonObject& detail) {
    // Stamped with the monotonic clock, so the spacing of entries does not depend on the wall
    // clock being set.
    log.push_back({clock::monotonic(), kind, detail});
}

std::vector<LogEntry> DesktopModel::log() const {
    std::lock_guard lock(mutex);
    // Returns a copy made under the lock, so the caller can walk it while new entries are added.
    return state->log;
}

std::vector<LogEntry> DesktopModel::log(const QString& kind) const {
    std::lock_guard lock(mutex);
    std::vector<LogEntry> entries;
    for (const auto& entry : state->log) {
        if (entry.kind == kind) entries.push_back(entry);
    }
    return entries;
}

// Neither this nor clearLog() calls emitChanged(): a change to the log alone is not announced as a
// change of the model.
void DesktopModel::appendLog(const QString& kind, const QJsonObject& detail) {
    ModelScope scope(*this);
    scope.state.appendLog(kind, detail);
}

void DesktopModel::clearLog() {
    ModelScope scope(*this);
    scope.state.log.clear();
}

}  // namespace platform::desktop
