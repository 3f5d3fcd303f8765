// What the platform services ask of the model: the window list and pictures, accessibility, the
// assertions of the private framework, the workspace, permissions with their prompts, location.

#include "platform/api/Time.h"
#include "platform/api/WindowServer.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopModelState.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace platform::desktop {

using M = ModelInternals;

namespace {

// Answers the platform services out of one shared state: window list and pictures, accessibility
// lookups and actions, assertions, running applications, permission prompts and location. Queries
// copy what they need out under mutex_ and return values, while changes also write to the event
// log. Work that leaves the state, such as drawing an item, launching, activating, opening a URL
// or calling location observers, starts after the mutex is released. Methods that lay out the row
// or open menus collect their follow-up work in an Effects object declared ahead of the lock.
const QString kBriselBundle = QStringLiteral("de.kalvun.Brisel");

Value boundsValue(const QRectF& r) {
    return Value(ValueMap{{QStringLiteral("X"), Value(r.x())},
                          {QStringLiteral("Y"), Value(r.y())},
                          {QStringLiteral("Width"), Value(r.width())},
                          {QStringLiteral("Height"), Value(r.height())}});
}

// A JSON value as the window server would hand it on: whole numbers become integers.
Value fromJsonValue(const QJsonValue& json) {
    switch (json.type()) {
        case QJsonValue::Bool:
            return Value(json.toBool());
        case QJsonValue::Double: {
            const double d = json.toDouble();
            // A double has no integer type of its own, so 25.0 becomes the integer 25 while 25.5
            // stays a double. The limit lies just below 2^53 (about 9.007e15), up to which a
            // double holds every whole number exactly, so the cast neither rounds nor overflows.
            if (d == std::floor(d) && std::abs(d) < 9.0e15) return Value(qint64(d));
            return Value(d);
        }
        case QJsonValue::String:
            return Value(json.toString());
        case QJsonValue::Array: {
            ValueList list;
            // Nested values take the same path, so numbers deep inside an array or object are
            // converted by the same rule.
            for (const auto& element : json.toArray()) list.push_back(fromJsonValue(element));
            return Value(list);
        }
        case QJsonValue::Object: {
            ValueMap map;
            const QJsonObject object = json.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                map[it.key()] = fromJsonValue(it.value());
            return Value(map);
        }
        // Null and undefined end up here and become an empty string, so a key with a null value
        // stays in its map.
        default:
            return Value(QString());
    }
}

// Builds one entry of the list. An absent pid or owner leaves its key out altogether instead of
// storing a zero or an empty text, so readers must be ready for missing keys; layer, number,
// bounds and the on-screen flag are present in every entry built here.
ValueMap windowEntry(qint64 layer, quint32 number, std::optional<qint32> pid, std::optional<QString> owner,
                     std::optional<QString> name, const QRectF& bounds, bool onScreen) {
    ValueMap entry;
    entry[WindowKey::layer] = Value(layer);
    entry[WindowKey::number] = Value(qint64(number));
    if (pid) entry[WindowKey::ownerPID] = Value(qint64(*pid));
    if (owner) entry[WindowKey::ownerName] = Value(*owner);
    // An empty name counts as no name, and the key is left out in both cases.
    if (name && !name->isEmpty()) entry[WindowKey::name] = Value(*name);
    entry[WindowKey::bounds] = boundsValue(bounds);
    entry[WindowKey::isOnscreen] = Value(onScreen);
    return entry;
}

}  // namespace

// ---------------------------------------------------------------- the window list

std::optional<Value> DesktopModel::windowList(std::uint32_t options) const {
    // The lock is held to the end, since the pointers collected below point into the state and the
    // cache of scene entries is filled and read here.
    std::lock_guard lock(mutex_);
    const State& s = *state_;
    const bool onScreenOnly = options & WindowListOption::OnScreenOnly;
    const bool noDesktop = options & WindowListOption::ExcludeDesktopElements;
    ValueList list;
    // An upper bound: each own window, item and scene window gives at most one entry, and the
    // filters can only lower the number.
    list.reserve(s.ownWindows.size() + s.items.size() + s.windows.size());

    std::vector<const OwnWindowRecord*> own;
    for (const auto& record : s.ownWindows) own.push_back(&record);
    // Higher levels come first, and the stable sort keeps windows of equal level in their stored
    // order: levels 3, 25, 3 come out as 25, 3, 3 with the two threes unswapped.
    std::stable_sort(own.begin(), own.end(), [](const OwnWindowRecord* a, const OwnWindowRecord* b) {
        return a->window.level > b->window.level;
    });
    for (const OwnWindowRecord* record : own) {
        // Without the on-screen option an invisible own window is still listed, with its flag set
        // to false.
        if (onScreenOnly && !record->window.visible) continue;
        list.push_back(
            Value(windowEntry(record->window.level, record->number, s.ownPid, QStringLiteral("Brisel"),
                              record->window.name, record->window.frame, record->window.visible)));
    }
    for (const auto& item : s.items) {
        if (!M::exists(s, item) || !item.placed) continue;
        // An item hidden by an assertion keeps its entry and merely loses the on-screen flag, so
        // it drops out only when the caller asked for on-screen windows.
        const bool onScreen = !M::hiddenByAssertion(s, item);
        if (onScreenOnly && !onScreen) continue;
        list.push_back(Value(windowEntry(qint64(M::kStatusLayer), item.window, M::ownerPid(s, item),
                                         M::ownerName(s, item), item.name, M::frame(s, item), onScreen)));
    }
    // The method is const, but the cache is refilled through the pointer to the state; the mutex
    // held above keeps two callers from filling it at once.
    State& cache = *state_;
    // The entries carry process identifiers, so whoever changes an application's pid has to clear
    // this flag or the list goes on showing the old one. The option filters are applied later,
    // which lets one cache serve every combination of options.
    if (!cache.sceneEntriesValid) {
        cache.sceneEntries.clear();
        QHash<QString, qint32> pids;
        // Applications that are not running are entered too, with the pid in their record. If two
        // share a name, the later one replaces the earlier.
        for (const auto& app : s.apps) pids.insert(app.config.name, app.pid);
        for (const auto& window : s.windows) {
            if (window.config.raw) continue;
            // A pid given in the window's configuration wins. Otherwise the owner's name is looked
            // up among the applications, and an owner that is not found leaves the entry without a
            // pid.
            std::optional<qint32> pid = window.config.pid;
            if (!pid && window.config.owner) {
                const auto found = pids.constFind(*window.config.owner);
                if (found != pids.constEnd()) pid = *found;
            }
            cache.sceneEntries.push_back(
                Value(windowEntry(window.config.layer, window.number, pid, window.config.owner,
                                  window.config.name, window.config.bounds, window.config.onScreen)));
        }
        // Raw windows go in a second pass, behind all the others. The reading loops below rely on
        // this split: windows A, raw R, B are cached as A, B, R.
        for (const auto& window : s.windows) {
            if (window.config.raw) cache.sceneEntries.push_back(fromJsonValue(*window.config.raw));
        }
        cache.sceneEntriesValid = true;
    }
    // Runs over the cache in step with the windows that are not raw, and after the loop stands on
    // the first raw entry. For A, R, B it ends at 2, the place of R.
    size_t index = 0;
    for (const auto& window : s.windows) {
        if (window.config.raw) continue;
        // The index must advance before the filters; a skipped window would otherwise leave its
        // entry behind for the next window to pick up.
        const Value& entry = cache.sceneEntries[index++];
        if (onScreenOnly && !window.config.onScreen) continue;
        if (noDesktop && window.config.desktopElement) continue;
        list.push_back(entry);
    }
    for (; index < cache.sceneEntries.size(); ++index) {
        const Value& raw = cache.sceneEntries[index];
        if (onScreenOnly) {
            // A raw entry is dropped only when it says outright that it is not on screen. One
            // without the flag, or with a value that does not read as a boolean, stays in the
            // list.
            const Value* flag = raw.find(WindowKey::isOnscreen);
            if (flag && flag->toBool() == std::optional<bool>(false)) continue;
        }
        list.push_back(raw);
    }
    return Value(std::move(list));
}

// Looks the number up among the status items first, then the scene's windows, then Brisel's own.
// Windows get a plain filled image of their size; an item passes its checks under the lock and is
// drawn after the block. Anything that cannot be pictured gives nullopt, never a null image.
std::optional<QImage> DesktopModel::windowImage(std::uint32_t windowNumber) const {
    {
        std::lock_guard lock(mutex_);
        const State& s = *state_;
        const ItemRecord* item = M::item(s, windowNumber);
        if (item) {
            if (!M::exists(s, *item) || !M::onDisplay(s, *item)) return std::nullopt;
            // Brisel's own items have app -1 and no scenario entry, so the test of app has to come
            // before the indexing.
            if (item->app >= 0 && !s.apps[item->app].config.items[item->config].picture) return std::nullopt;
            if (item->width < 2 || M::barHeight(s) < 2) return std::nullopt;
        } else {
            const SceneWindow* found = nullptr;
            for (const auto& window : s.windows) {
                // Raw windows exist only as list entries and are never pictured. The search does
                // not stop at a hit, so the last window with the number counts.
                if (!window.config.raw && window.number == windowNumber) found = &window;
            }
            if (!found) {
                for (const auto& record : s.ownWindows) {
                    // An own window that is not visible is passed over, which ends in nullopt just
                    // like an unknown number.
                    if (record.number != windowNumber || !record.window.visible) continue;
                    const QSize size = record.window.frame.size().toSize();
                    if (size.width() < 2 || size.height() < 2) return std::nullopt;
                    QImage image(size, QImage::Format_ARGB32_Premultiplied);
                    image.fill(QColor(236, 236, 236));
                    return image;
                }
                return std::nullopt;
            }
            if (!found->config.onScreen || !s.plugged) return std::nullopt;
            bool inside = false;
            for (const auto& d : s.displays) {
                // The window must lie wholly within a single display. With a display from 0 to
                // 1440, a window at 1400 that is 100 wide ends at 1500 and gets no picture, even
                // if a second display carries on from there.
                if (QRectF(d.x, d.y, d.width, d.height).contains(found->config.bounds)) inside = true;
            }
            // The size is rounded to whole pixels before the test, so a width of 1.4 becomes 1 and
            // is refused, while 1.5 becomes 2 and passes.
            const QSize size = found->config.bounds.size().toSize();
            if (!inside || size.width() < 2 || size.height() < 2) return std::nullopt;
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(250, 250, 250));
            return image;
        }
    }
    // Drawn outside the lock: the symbol renderer belongs to the view kit.
    QImage picture = itemPicture(windowNumber);
    // The mutex was free while the picture was made, so the checks above may no longer hold, and
    // the result is tested on its own.
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2) return std::nullopt;
    return picture;
}

// Plays the permission prompt with the answer set in the scenario and returns whether the
// permission is now held. If it is held already, no prompt is logged. After a denied or ignored
// prompt the state is unchanged, so the next call prompts and logs again.
bool DesktopModel::requestScreenRecording() {
    std::lock_guard lock(mutex_);
    State& s = *state_;
    if (s.screenRecording) return true;
    const PromptAnswer answer = scenario_.permissions.screenRecordingPrompt;
    M::appendLog(s, QStringLiteral("prompt"),
                 {{QStringLiteral("permission"), QStringLiteral("screenRecording")},
                  {QStringLiteral("answer"), answer == PromptAnswer::Grant  ? QStringLiteral("grant")
                                             : answer == PromptAnswer::Deny ? QStringLiteral("deny")
                                                                            : QStringLiteral("ignore")}});
    // A granted prompt takes effect at once.
    if (answer == PromptAnswer::Grant) s.screenRecording = true;
    return s.screenRecording;
}

// Follows the same course as requestScreenRecording, with its own flag and its own scripted
// answer.
bool DesktopModel::requestAccessibility() {
    std::lock_guard lock(mutex_);
    State& s = *state_;
    if (s.accessibility) return true;
    const PromptAnswer answer = scenario_.permissions.accessibilityPrompt;
    M::appendLog(s, QStringLiteral("prompt"),
                 {{QStringLiteral("permission"), QStringLiteral("accessibility")},
                  {QStringLiteral("answer"), answer == PromptAnswer::Grant  ? QStringLiteral("grant")
                                             : answer == PromptAnswer::Deny ? QStringLiteral("deny")
                                                                            : QStringLiteral("ignore")}});
    // The grant counts from this call on, so the return value already reflects it.
    if (answer == PromptAnswer::Grant) s.accessibility = true;
    return s.accessibility;
}

// ---------------------------------------------------------------- accessibility

std::optional<DesktopModel::AXHit> DesktopModel::accessibilityHit(QPointF global) const {
    std::lock_guard lock(mutex_);
    const State& s = *state_;
    const HitTarget target = M::hit(s, global);
    // Brisel's own windows are reported under its own pid and as responsive, without a look at any
    // application.
    if (target.kind == HitTarget::Kind::OwnWindow) return AXHit{true, target.window, s.ownPid, true};
    if (target.kind == HitTarget::Kind::OwnItem || target.kind == HitTarget::Kind::ForeignItem) {
        const ItemRecord* item = M::item(s, target.window);
        // Only items of other applications can be unresponsive. The order of the tests matters,
        // since an own item's app of -1 must not reach the index.
        const bool responsive = !item || item->app < 0 || s.apps[item->app].config.responsive;
        return AXHit{false, target.window, target.pid, responsive};
    }
    // The bare desktop, foreign windows and open menus yield no hit, just as a point over nothing
    // does.
    return std::nullopt;
}

// Describes a status item to accessibility. It needs the item's window to exist but not to be on
// screen, so a hidden item still answers. Own items are described from their live look, those of
// other applications from the scenario.
std::optional<DesktopModel::AXItem> DesktopModel::accessibilityItem(quint32 window) const {
    std::lock_guard lock(mutex_);
    const State& s = *state_;
    const ItemRecord* item = M::item(s, window);
    if (!item || !M::exists(s, *item)) return std::nullopt;
    AXItem ax;
    ax.window = window;
    ax.appPid = M::ownerPid(s, *item);
    ax.own = item->app < 0;
    if (ax.own) {
        // Empty texts leave the attribute at its default, so a reader can tell an attribute that
        // was never set from one with content. The same holds for the description and the help.
        if (!item->look.title.isEmpty()) ax.title = QJsonValue(item->look.title);
        if (!item->autosaveName.isEmpty()) ax.description = QJsonValue(item->autosaveName);
        if (!item->toolTip.isEmpty()) ax.help = QJsonValue(item->toolTip);
        ax.actions = {QStringLiteral("AXPress")};
        return ax;
    }
    // Both indices are usable here because own items, which carry -1, have returned above.
    const ItemConfig& config = s.apps[item->app].config.items[item->config];
    ax.answersPid = config.answersPid;
    ax.title = config.title;
    ax.description = config.description;
    ax.help = config.help;
    ax.actions = config.actions;
    ax.actionStatus = config.actionStatus;
    return ax;
}

// Lists an application's placed status items, along with its responsiveness and menu bar data. A
// pid that belongs to no running application gives nullopt.
std::optional<DesktopModel::AXApp> DesktopModel::accessibilityApp(qint32 pid) const {
    std::lock_guard lock(mutex_);
    const State& s = *state_;
    AXApp app;
    app.pid = pid;
    // The -1 serves two ends: for Brisel's own pid it is kept and matches the app field of its own
    // items below, and for another pid it means that no application was found.
    int index = -1;
    if (pid != s.ownPid) {
        for (int a = 0; a < int(s.apps.size()); ++a) {
            // The running test is needed because a record outlives its process, and the pid it
            // holds may be that of an application that has quit.
            if (s.apps[a].running && s.apps[a].pid == pid) index = a;
        }
        if (index < 0) return std::nullopt;
        app.responsive = s.apps[index].config.responsive;
        app.extrasMenuBar = s.apps[index].config.extrasMenuBar;
    }
    for (const auto& item : s.items) {
        if (item.app == index && M::exists(s, item) && item.placed) app.items.push_back(item.window);
    }
    return app;
}

// Takes no lock here and leaves the lookup to ownWindow.
std::optional<OwnWindow> DesktopModel::accessibilityOwnWindow(quint32 window) const {
    return ownWindow(window);
}

// Tells whether a process answers accessibility requests. Pids that match no running application,
// Brisel's own among them, count as responsive.
bool DesktopModel::isResponsive(qint32 pid) const {
    std::lock_guard lock(mutex_);
    for (const auto& app : state_->apps) {
        if (app.running && app.pid == pid) return app.config.responsive;
    }
    return true;
}

// Carries out an accessibility action on a status item and returns a status code, 0 for success.
// Own items accept AXPress alone and run their action; for other applications the scenario lists
// the accepted actions and the status to report.
int DesktopModel::performItemAction(quint32 window, const QString& action) {
    // Declared before the lock and so destroyed after it, once the mutex is free. Swapping the two
    // lines would destroy the collected effects with the mutex still held.
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    const ItemRecord* item = M::item(s, window);
    if (!item || !M::exists(s, *item)) return -25202;  // invalid element
    if (item->app < 0) {
        if (action != QLatin1String("AXPress")) return -25206;
        // No mouse event lies behind an accessibility press, so the action is sent without one.
        M::sendOwnAction(s, *item, std::nullopt, effects);
        return 0;
    }
    const ItemConfig& config = s.apps[item->app].config.items[item->config];
    if (!config.actions.contains(action)) return -25206;  // action unsupported
    // "Cannot complete" usually means the application did act but answered late.
    if (config.actionStatus == 0 || config.actionStatus == -25204) {
        // While a menu of Brisel's own is being tracked no foreign menu opens, yet the configured
        // status is returned as usual.
        if (s.tracked.open) return config.actionStatus;
        // The state holds a single foreign menu, so one that is open must be closed before the
        // next takes its place.
        if (s.foreign) M::closeForeignMenu(*this, s, effects, QStringLiteral("action"));
        M::openForeignMenu(*this, s, window, effects);
    }
    return config.actionStatus;
}

// ---------------------------------------------------------------- assertions of the private framework

void DesktopModel::activateAssertion(std::uint64_t id, const std::vector<qint64>& allowedSystemItems,
                                     const QStringList& allowedBundleIds) {
    // The effects must be declared ahead of the lock here as well, so that they outlive it and the
    // changed signal is not tied to a held mutex.
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    Assertion assertion;
    assertion.id = id;
    assertion.allowedSystemItems.insert(allowedSystemItems.begin(), allowedSystemItems.end());
    for (const auto& bundle : allowedBundleIds) assertion.allowedBundleIds.insert(bundle);
    // An id is held once. Activating it again replaces the old assertion and moves it to the end,
    // where the governing one stands: with 1 and 2 active, activating 1 again gives 2, 1.
    s.assertions.erase(std::remove_if(s.assertions.begin(), s.assertions.end(),
                                      [&](const Assertion& a) { return a.id == id; }),
                       s.assertions.end());
    s.assertions.push_back(assertion);
    M::appendLog(s, QStringLiteral("assertion"),
                 {{QStringLiteral("id"), qint64(id)},
                  {QStringLiteral("active"), true},
                  {QStringLiteral("bundles"), QJsonArray::fromStringList(allowedBundleIds)}});
    // The allowed items decide what is hidden, so the row has to be laid out afresh once the list
    // of assertions has changed.
    M::relayout(*this, s, effects);
    effects.add([this] { Q_EMIT changed(); });
}

// Ends an assertion and lays the row out again. If others remain, the last of them governs from
// then on.
void DesktopModel::invalidateAssertion(std::uint64_t id) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    const auto before = s.assertions.size();
    s.assertions.erase(std::remove_if(s.assertions.begin(), s.assertions.end(),
                                      [&](const Assertion& a) { return a.id == id; }),
                       s.assertions.end());
    // An unknown or already ended id changes nothing: no log entry, no new layout and no signal. A
    // repeated call is therefore harmless.
    if (s.assertions.size() == before) return;
    M::appendLog(s, QStringLiteral("assertion"),
                 {{QStringLiteral("id"), qint64(id)}, {QStringLiteral("active"), false}});
    M::relayout(*this, s, effects);
    effects.add([this] { Q_EMIT changed(); });
}

// Answers for any assertion in the list, including one that a later assertion overrides.
bool DesktopModel::isAssertionActive(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(state_->assertions.begin(), state_->assertions.end(),
                       [&](const Assertion& a) { return a.id == id; });
}

// ---------------------------------------------------------------- the workspace

std::vector<DesktopModel::RunningApp> DesktopModel::runningApplications() const {
    std::vector<qint32> others;
    // The hook is called before the mutex is taken, so outside code does not run under the model's
    // lock. Without a hook there are no other instances.
    if (hooks_.otherInstances) others = hooks_.otherInstances();
    std::lock_guard lock(mutex_);
    const State& s = *state_;
    std::vector<RunningApp> apps;
    for (const auto& app : s.apps) {
        if (!app.running) continue;
        // The localized name falls back to the plain one when the scenario gives none.
        apps.push_back({app.pid, app.config.name, app.config.bundleId,
                        app.config.localizedName.value_or(app.config.name), app.config.policy,
                        app.config.icon, false});
    }
    apps.push_back({s.ownPid, QStringLiteral("Brisel"), kBriselBundle, QStringLiteral("Brisel"),
                    s.briselPolicy, QString(), true});
    // Sorting by pid makes the order of the list independent of the order in which the hook names
    // the instances.
    std::sort(others.begin(), others.end());
    for (qint32 pid : others) {
        // This process was added above, so if the hook reports it too, it would appear twice.
        if (pid == s.ownPid) continue;
        apps.push_back({pid, QStringLiteral("Brisel"), kBriselBundle, QStringLiteral("Brisel"),
                        ActivationPolicy::Accessory, QString(), true});
    }
    return apps;
}

// Searches a freshly built list, so each call asks the hook for other instances again. The lock is
// taken and released inside runningApplications.
std::optional<DesktopModel::RunningApp> DesktopModel::runningApplication(qint32 pid) const {
    for (const auto& app : runningApplications()) {
        if (app.pid == pid) return app;
    }
    return std::nullopt;
}

// Logs every URL and returns true, whatever happens next. The URL is handed to the external opener
// only if it is meant for the person, a hook is set and the scheme is http or https; a mailto
// address, for instance, is just logged.
bool DesktopModel::openUrl(const QUrl& url, bool forPerson) {
    {
        std::lock_guard lock(mutex_);
        M::appendLog(*state_, QStringLiteral("openURL"), {{QStringLiteral("url"), url.toString()}});
    }
    const QString scheme = url.scheme().toLower();
    if (forPerson && hooks_.externalOpener &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        hooks_.externalOpener(url);
    }
    return true;
}

// Starts the application with this bundle identifier or brings it forward if it runs, and tells
// whether it is known. The decision is made under the lock and carried out afterwards.
bool DesktopModel::openApplication(const QString& bundleId) {
    QString toLaunch;
    std::optional<qint32> toActivate;
    bool known = false;
    {
        std::lock_guard lock(mutex_);
        State& s = *state_;
        for (const auto& app : s.apps) {
            if (app.config.bundleId != bundleId) continue;
            known = true;
            if (app.running) {
                toActivate = app.pid;
            } else {
                toLaunch = app.config.name;
            }
            // The first application with the identifier decides, so at most one of launching and
            // activating takes place.
            break;
        }
        for (const auto& installed : scenario_.installedApplications) {
            // An application that is merely installed counts as found, but there is no record to
            // launch or activate, so the call leaves just its log entry.
            if (installed.bundleId == bundleId) known = true;
        }
        M::appendLog(s, QStringLiteral("openApplication"),
                     {{QStringLiteral("bundleId"), bundleId}, {QStringLiteral("found"), known}});
    }
    // Runs with the mutex released and after the log entry, so the request is logged ahead of
    // whatever the launch or activation brings about.
    if (!toLaunch.isEmpty()) launch(toLaunch);
    if (toActivate) activatePid(*toActivate);
    return known;
}

// ---------------------------------------------------------------- location

void DesktopModel::setLocationAuthorization(LocationAuthorization status) {
    std::vector<std::function<void(LocationAuthorization)>> observers;
    {
        std::lock_guard lock(mutex_);
        // Setting the status it already has is neither logged nor reported to the observers.
        if (state_->location == status) return;
        state_->location = status;
        M::appendLog(*state_, QStringLiteral("permission"),
                     {{QStringLiteral("permission"), QStringLiteral("location")},
                      {QStringLiteral("status"), int(status)}});
        // The observers are copied so that they can be notified without the lock, while others add
        // or remove entries in the map.
        for (const auto& [token, observer] : state_->locationObservers) observers.push_back(observer);
    }
    for (auto& observer : observers) {
        // Each call carries its own copy of the observer and of this status, so it reports this
        // change even if the status has moved on by the time it runs. An observer removed after
        // the copy was made can still receive it.
        mainQueue::async([observer, status] { observer(status); });
    }
}

void DesktopModel::requestLocationAuthorization() {
    std::optional<LocationAuthorization> granted;
    {
        std::lock_guard lock(mutex_);
        State& s = *state_;
        // The prompt appears only while the question is open. Once granted or denied, further
        // requests do nothing.
        if (s.location != LocationAuthorization::NotDetermined) return;
        const PromptAnswer answer = scenario_.permissions.locationPrompt;
        M::appendLog(s, QStringLiteral("prompt"),
                     {{QStringLiteral("permission"), QStringLiteral("location")},
                      {QStringLiteral("answer"), answer == PromptAnswer::Grant  ? QStringLiteral("grant")
                                                 : answer == PromptAnswer::Deny ? QStringLiteral("deny")
                                                                                : QStringLiteral("ignore")}});
        // A grant takes the level the scenario names, and a denial is stored as a status too. An
        // ignored prompt leaves the optional empty, so the status stays undetermined and a later
        // request asks again.
        if (answer == PromptAnswer::Grant) granted = scenario_.permissions.locationGrantAs;
        if (answer == PromptAnswer::Deny) granted = LocationAuthorization::Denied;
    }
    // setLocationAuthorization locks the mutex itself, so it is called after the block has ended.
    // The log then shows the prompt first and the permission second.
    if (granted) setLocationAuthorization(*granted);
}

// Registers an observer for later changes and returns the token that removes it. The present
// status is not reported on registration, so a caller that needs it has to ask separately.
std::uint64_t DesktopModel::addLocationObserver(std::function<void(LocationAuthorization)> observer) {
    std::lock_guard lock(mutex_);
    const std::uint64_t token = state_->nextToken++;
    state_->locationObservers[token] = std::move(observer);
    return token;
}

// Removing an unknown token, or the same one twice, has no effect.
void DesktopModel::removeLocationObserver(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    state_->locationObservers.erase(token);
}

}  // namespace platform::desktop
