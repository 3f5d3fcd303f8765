// Mouse and key events: where they go, global monitors, command-drags, menus and their tracking.

#include "platform/api/Application.h"
#include "platform/api/Time.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopModelState.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>

namespace platform::desktop {

using M = ModelInternals;

namespace {

bool isDown(EventType type) {
    return type == EventType::LeftMouseDown || type == EventType::RightMouseDown ||
           type == EventType::OtherMouseDown;
}

bool isUp(EventType type) {
    return type == EventType::LeftMouseUp || type == EventType::RightMouseUp ||
           type == EventType::OtherMouseUp;
}

EventType downType(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return EventType::LeftMouseDown;
        case MouseButton::Right:
            return EventType::RightMouseDown;
        case MouseButton::Center:
            return EventType::OtherMouseDown;
    }
    return EventType::LeftMouseDown;
}

EventType upType(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return EventType::LeftMouseUp;
        case MouseButton::Right:
            return EventType::RightMouseUp;
        case MouseButton::Center:
            return EventType::OtherMouseUp;
    }
    return EventType::LeftMouseUp;
}

constexpr double kMenuRowHeight = 22;
constexpr double kMenuSeparatorHeight = 11;
constexpr double kMenuPadding = 5;
constexpr double kMenuMinWidth = 180;

QString defaultTitle(const QString& verb, const QString& app) { return verb + QLatin1Char(' ') + app; }

}  // namespace

// ---------------------------------------------------------------- hit testing

HitTarget ModelInternals::hit(const State& s, QPointF global) {
    HitTarget target;
    // Brisel's visible windows, front to back by level.
    const OwnWindowRecord* front = nullptr;
    for (const auto& record : s.ownWindows) {
        if (!record.window.visible || !record.window.frame.contains(global)) continue;
        if (!front || record.window.level > front->window.level) front = &record;
    }
    if (front) return {HitTarget::Kind::OwnWindow, front->number, s.ownPid};
    for (const auto& item : s.items) {
        if (onDisplay(s, item) && frame(s, item).contains(global)) {
            return {item.app < 0 ? HitTarget::Kind::OwnItem : HitTarget::Kind::ForeignItem, item.window,
                    ownerPid(s, item)};
        }
    }
    for (const auto& window : s.windows) {
        if (window.config.raw || !window.config.onScreen || window.config.desktopElement) continue;
        if (!window.config.bounds.contains(global)) continue;
        qint32 pid = window.config.pid.value_or(0);
        for (const auto& app : s.apps) {
            if (window.config.owner && app.config.name == *window.config.owner) pid = app.pid;
        }
        return {HitTarget::Kind::ForeignWindow, window.number, pid};
    }
    target.kind = HitTarget::Kind::Desktop;
    return target;
}

// ---------------------------------------------------------------- delivery

void ModelInternals::deliverToMonitors(State& s, EventType type, std::uint64_t flags, QPointF global,
                                       Effects& effects) {
    const Event event{type, flags, toScreen(s, global)};
    for (const auto& [token, monitor] : s.monitors) {
        if (!(monitor.mask & eventMask(type))) continue;
        auto handler = monitor.handler;
        effects.add([handler, event] { mainQueue::async([handler, event] { handler(event); }); });
    }
}

void ModelInternals::sendOwnAction(State&, const ItemRecord& item, std::optional<Event> event,
                                   Effects& effects) {
    if (!item.action) return;
    auto action = item.action;
    effects.addOnMain([action, event] {
        Application::shared().setCurrentEvent(event);
        action();
        Application::shared().setCurrentEvent(std::nullopt);
    });
}

void ModelInternals::openForeignMenu(DesktopModel& model, State& s, quint32 window, Effects& effects) {
    const ItemRecord* record = item(s, window);
    if (!record || record->app < 0) return;
    const ApplicationConfig& app = s.apps[record->app].config;
    const ItemConfig& config = app.items[record->config];
    ForeignMenu menu;
    menu.itemWindow = window;
    menu.app = record->app;
    menu.titles = config.menu.value_or(QStringList{defaultTitle(QStringLiteral("About"), app.name),
                                                   defaultTitle(QStringLiteral("Quit"), app.name)});
    s.foreign = menu;
    appendLog(s, QStringLiteral("menuOpened"),
              {{QStringLiteral("owner"), app.name},
               {QStringLiteral("window"), qint64(window)},
               {QStringLiteral("name"), record->name}});
    effects.add([&model] {
        Q_EMIT model.menuOpened();
        Q_EMIT model.changed();
    });
}

void ModelInternals::closeForeignMenu(DesktopModel& model, State& s, Effects& effects,
                                      const QString& reason) {
    if (!s.foreign) return;
    appendLog(s, QStringLiteral("menuClosed"),
              {{QStringLiteral("owner"), s.apps[s.foreign->app].config.name},
               {QStringLiteral("window"), qint64(s.foreign->itemWindow)},
               {QStringLiteral("reason"), reason}});
    s.foreign.reset();
    effects.add([&model] {
        Q_EMIT model.menuClosed();
        Q_EMIT model.changed();
    });
}

HitTarget ModelInternals::mouseDown(DesktopModel& model, State& s, QPointF global, MouseButton button,
                                    std::uint64_t flags, bool posted, Effects& effects) {
    const EventType type = downType(button);
    if (s.tracked.open) {
        // While Brisel tracks a menu, a mouse-down outside it closes the menu and goes nowhere else.
        const auto info = menuInfo(s);
        if (info && info->frame.contains(global))
            return {HitTarget::Kind::Menu, s.tracked.itemWindow, s.ownPid};
        s.tracked.open = false;
        effects.add([&model] { Q_EMIT model.changed(); });
        return {HitTarget::Kind::Menu, s.tracked.itemWindow, s.ownPid};
    }
    if (s.foreign) {
        const auto info = menuInfo(s);
        if (info && info->frame.contains(global)) return {HitTarget::Kind::Menu, s.foreign->itemWindow, 0};
        closeForeignMenu(model, s, effects, QStringLiteral("click"));
    }
    const HitTarget target = hit(s, global);
    s.pressedOwnItem.reset();
    switch (target.kind) {
        case HitTarget::Kind::OwnWindow:
            if (!posted) {
                for (const auto& record : s.ownWindows) {
                    if (record.number == target.window && record.window.canBecomeKey) {
                        setKey(model, s, target.window, effects);
                    }
                }
            }
            break;
        case HitTarget::Kind::OwnItem: {
            s.pressedOwnItem = target.window;
            const ItemRecord* record = item(s, target.window);
            if (record && record->menu) {
                effects.addOnMain([&model, window = target.window] { model.performClick(window); });
            }
            break;
        }
        case HitTarget::Kind::ForeignItem:
            if (!posted) loseKey(model, s, effects);
            openForeignMenu(model, s, target.window, effects);
            deliverToMonitors(s, type, flags, global, effects);
            break;
        case HitTarget::Kind::ForeignWindow:
        case HitTarget::Kind::Desktop:
        case HitTarget::Kind::Nothing:
            if (!posted) loseKey(model, s, effects);
            deliverToMonitors(s, type, flags, global, effects);
            break;
        case HitTarget::Kind::Menu:
            break;
    }
    return target;
}

HitTarget ModelInternals::mouseUp(DesktopModel& model, State& s, QPointF global, MouseButton button,
                                  std::uint64_t flags, bool, Effects& effects) {
    const EventType type = upType(button);
    if (s.tracked.open || s.foreign) {
        const auto info = menuInfo(s);
        if (info && info->frame.contains(global)) {
            for (const auto& row : info->rows) {
                if (row.separator || !row.enabled || !row.frame.contains(global)) continue;
                const QString title = row.title;
                effects.add([&model, title] { model.chooseMenuItem(title); });
            }
            return {HitTarget::Kind::Menu, info->itemWindow, info->own ? s.ownPid : 0};
        }
    }
    const HitTarget target = hit(s, global);
    if (target.kind == HitTarget::Kind::OwnItem) {
        const ItemRecord* record = item(s, target.window);
        if (record && s.pressedOwnItem == target.window && (record->sendMask & eventMask(type)) &&
            !record->menu) {
            sendOwnAction(s, *record, Event{type, flags, toScreen(s, global)}, effects);
        }
    } else if (target.kind != HitTarget::Kind::OwnWindow) {
        deliverToMonitors(s, type, flags, global, effects);
    }
    s.pressedOwnItem.reset();
    return target;
}

// ---------------------------------------------------------------- user input

HitTarget DesktopModel::userMouseDown(QPointF global, MouseButton button, std::uint64_t flags) {
    Effects effects;
    std::lock_guard lock(mutex_);
    state_->pointer = M::clampToDisplays(*state_, global);
    return M::mouseDown(*this, *state_, state_->pointer, button, flags, false, effects);
}

HitTarget DesktopModel::userMouseUp(QPointF global, MouseButton button, std::uint64_t flags) {
    Effects effects;
    std::lock_guard lock(mutex_);
    state_->pointer = M::clampToDisplays(*state_, global);
    return M::mouseUp(*this, *state_, state_->pointer, button, flags, false, effects);
}

HitTarget DesktopModel::userClick(QPointF global, MouseButton button, std::uint64_t flags) {
    const HitTarget down = userMouseDown(global, button, flags);
    if (down.kind == HitTarget::Kind::Menu && !openMenu()) return down;
    userMouseUp(global, button, flags);
    return down;
}

void DesktopModel::userMove(QPointF global) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    s.pointer = M::clampToDisplays(s, global);
    // Mouse-moved events go to the active application; Brisel's monitors see them while another is.
    if (!s.briselActive) M::deliverToMonitors(s, EventType::MouseMoved, 0, s.pointer, effects);
}

void DesktopModel::userDrag(QPointF from, QPointF to, bool command) {
    {
        Effects effects;
        std::lock_guard lock(mutex_);
        State& s = *state_;
        const DisplayConfig* main = M::mainDisplay(s);
        const bool inBar = main && from.y() >= main->y && from.y() < main->y + main->menuBarHeight;
        if (command && inBar) {
            const ItemRecord* dragged = nullptr;
            for (const auto& item : s.items) {
                if (M::onDisplay(s, item) && M::frame(s, item).contains(from)) dragged = &item;
            }
            s.pointer = M::clampToDisplays(s, from);
            const HitTarget target = M::hit(s, from);
            if (target.kind != HitTarget::Kind::OwnItem && target.kind != HitTarget::Kind::OwnWindow) {
                M::loseKey(*this, s, effects);
                M::deliverToMonitors(s, EventType::LeftMouseDown, ModifierFlag::Command, s.pointer, effects);
            }
            if (s.foreign) M::closeForeignMenu(*this, s, effects, QStringLiteral("click"));
            if (dragged && !dragged->fixed) {
                const quint32 window = dragged->window;
                const double fromX = dragged->x;
                const double toX = fromX + (to.x() - from.x());
                const QString owner = M::ownerName(s, *dragged);
                const bool moved = M::drop(*this, s, window, toX, effects);
                const ItemRecord* after = M::item(s, window);
                M::appendLog(s, QStringLiteral("drag"),
                             {{QStringLiteral("window"), qint64(window)},
                              {QStringLiteral("owner"), owner},
                              {QStringLiteral("fromX"), fromX},
                              {QStringLiteral("toX"), toX},
                              {QStringLiteral("x"), after ? after->x : toX},
                              {QStringLiteral("moved"), moved},
                              {QStringLiteral("user"), true}});
            }
            s.pointer = M::clampToDisplays(s, to);
            return;
        }
    }
    userMouseDown(from, MouseButton::Left, 0);
    userMove(to);
    userMouseUp(to, MouseButton::Left, 0);
}

std::optional<quint32> DesktopModel::userKey(const QString& key) {
    std::lock_guard lock(mutex_);
    (void)key;
    return state_->keyWindow;
}

// ---------------------------------------------------------------- synthetic events

void DesktopModel::post(const MouseEvent& event) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    s.pointer = M::clampToDisplays(s, event.location);
    const auto field = [&](int f) {
        return event.integerFields.count(f) ? std::optional<std::int64_t>(event.integerValueField(f))
                                            : std::nullopt;
    };
    const auto pid = field(EventField::targetUnixProcessID);
    const auto number = field(EventField::windowNumber);
    const auto under = field(EventField::windowUnderMousePointer);
    const auto handler = field(EventField::windowUnderMousePointerThatCanHandleThisEvent);
    const bool addressed = pid && number && under && handler && *number == *under && *number == *handler;
    const ItemRecord* target =
        addressed && *number >= 0 && *number <= 0xffffffffLL ? M::item(s, quint32(*number)) : nullptr;
    const bool addressesItem = target && M::exists(s, *target) && M::ownerPid(s, *target) == *pid;

    if (event.type == EventType::LeftMouseDown && (event.flags & ModifierFlag::Command) && addressesItem &&
        !target->fixed && target->inRow) {
        // A new command-down replaces a pending one.
        s.pendingDrag = target->window;
        if (target->app >= 0) M::deliverToMonitors(s, event.type, event.flags, s.pointer, effects);
        return;
    }
    if (event.type == EventType::LeftMouseUp && addressed) {
        if (s.pendingDrag && addressesItem && *s.pendingDrag == target->window) {
            const quint32 window = target->window;
            const double fromX = target->x;
            const QString owner = M::ownerName(s, *target);
            const bool foreign = target->app >= 0;
            s.pendingDrag.reset();
            const bool moved = M::drop(*this, s, window, event.location.x(), effects);
            const ItemRecord* after = M::item(s, window);
            M::appendLog(s, QStringLiteral("drag"),
                         {{QStringLiteral("window"), qint64(window)},
                          {QStringLiteral("owner"), owner},
                          {QStringLiteral("fromX"), fromX},
                          {QStringLiteral("toX"), event.location.x()},
                          {QStringLiteral("x"), after ? after->x : fromX},
                          {QStringLiteral("moved"), moved}});
            if (foreign) M::deliverToMonitors(s, event.type, event.flags, s.pointer, effects);
        }
        return;
    }
    if (isDown(event.type)) {
        M::mouseDown(*this, s, s.pointer, event.button, event.flags, true, effects);
    } else if (isUp(event.type)) {
        M::mouseUp(*this, s, s.pointer, event.button, event.flags, true, effects);
    } else if (event.type == EventType::MouseMoved && !s.briselActive) {
        // Like a real move it goes to the active application, so the monitors see it.
        M::deliverToMonitors(s, event.type, event.flags, s.pointer, effects);
    }
    // Posted drag events only move the pointer.
}

void DesktopModel::warpPointer(QPointF global) {
    std::lock_guard lock(mutex_);
    state_->pointer = M::clampToDisplays(*state_, global);
}

// ---------------------------------------------------------------- monitors

std::uint64_t DesktopModel::addMonitor(std::uint64_t mask, std::function<void(const Event&)> handler) {
    std::lock_guard lock(mutex_);
    const std::uint64_t token = state_->nextToken++;
    state_->monitors[token] = {mask, std::move(handler)};
    return token;
}

void DesktopModel::removeMonitor(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    state_->monitors.erase(token);
}

// ---------------------------------------------------------------- menus

std::optional<OpenMenuInfo> ModelInternals::menuInfo(const State& s) {
    OpenMenuInfo info;
    const ItemRecord* anchor = nullptr;
    if (s.tracked.open && s.tracked.menu) {
        info.own = true;
        info.itemWindow = s.tracked.itemWindow;
        info.owner = QStringLiteral("Brisel");
        anchor = item(s, s.tracked.itemWindow);
        for (const auto& entry : s.tracked.menu->items) {
            MenuRow row;
            row.separator = entry->isSeparatorItem;
            row.title = entry->title;
            row.enabled = !entry->isSeparatorItem && entry->enabled && (entry->action || entry->submenu);
            row.checked = entry->state == MenuItemState::On;
            row.hasSubmenu = entry->submenu != nullptr;
            row.keyEquivalent = entry->keyEquivalent;
            info.rows.push_back(row);
        }
    } else if (s.foreign) {
        info.itemWindow = s.foreign->itemWindow;
        info.owner = s.apps[s.foreign->app].config.name;
        anchor = item(s, s.foreign->itemWindow);
        for (const auto& title : s.foreign->titles) {
            MenuRow row;
            row.separator = title == QLatin1String("-");
            row.title = row.separator ? QString() : title;
            info.rows.push_back(row);
        }
    } else {
        return std::nullopt;
    }
    double width = kMenuMinWidth;
    for (const auto& row : info.rows) {
        width = std::max(width, 7.0 * double(row.title.size() + row.keyEquivalent.size()) + 48);
    }
    const double displayW = displayWidth(s);
    const double top = barHeight(s) + 1;
    double x = anchor ? anchor->x : displayW - width;
    x = std::clamp(x, 0.0, std::max(0.0, displayW - width));
    double y = top + kMenuPadding;
    for (auto& row : info.rows) {
        const double h = row.separator ? kMenuSeparatorHeight : kMenuRowHeight;
        row.frame = QRectF(x, y, width, h);
        y += h;
    }
    info.frame = QRectF(x, top, width, y + kMenuPadding - top);
    return info;
}

std::optional<OpenMenuInfo> DesktopModel::openMenu() const {
    std::lock_guard lock(mutex_);
    return M::menuInfo(*state_);
}

bool DesktopModel::chooseMenuItem(const QString& title) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    if (s.tracked.open && s.tracked.menu) {
        auto chosen = s.tracked.menu->find(title);
        if (!chosen || !chosen->enabled || (!chosen->action && !chosen->submenu)) return false;
        s.tracked.chosen = chosen;
        s.tracked.open = false;
        M::appendLog(s, QStringLiteral("menuChosen"),
                     {{QStringLiteral("owner"), QStringLiteral("Brisel")}, {QStringLiteral("title"), title}});
        effects.add([this] { Q_EMIT changed(); });
        return true;
    }
    if (s.foreign) {
        if (!s.foreign->titles.contains(title) || title == QLatin1String("-")) return false;
        const int app = s.foreign->app;
        M::appendLog(s, QStringLiteral("menuChosen"),
                     {{QStringLiteral("owner"), s.apps[app].config.name}, {QStringLiteral("title"), title}});
        M::closeForeignMenu(*this, s, effects, QStringLiteral("chosen"));
        // The usual last entry of an application's menu quits it.
        if (title == defaultTitle(QStringLiteral("Quit"), s.apps[app].config.name) && s.apps[app].running) {
            M::quitApp(*this, s, app, effects);
        }
        return true;
    }
    return false;
}

bool DesktopModel::closeMenu() {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    if (s.tracked.open) {
        s.tracked.open = false;
        effects.add([this] { Q_EMIT changed(); });
        return true;
    }
    if (s.foreign) {
        M::closeForeignMenu(*this, s, effects, QStringLiteral("closed"));
        return true;
    }
    return false;
}

void DesktopModel::performClick(quint32 window) {
    std::shared_ptr<Menu> menu;
    std::function<void()> action;
    {
        Effects effects;
        std::lock_guard lock(mutex_);
        State& s = *state_;
        const ItemRecord* record = M::item(s, window);
        if (!record) return;
        menu = record->menu;
        action = record->action;
        if (menu) {
            if (s.tracked.open) return;
            if (s.foreign) M::closeForeignMenu(*this, s, effects, QStringLiteral("click"));
            s.tracked = {menu, window, true, nullptr};
            M::appendLog(s, QStringLiteral("menuOpened"),
                         {{QStringLiteral("owner"), QStringLiteral("Brisel")},
                          {QStringLiteral("window"), qint64(window)},
                          {QStringLiteral("name"), record->name}});
            effects.add([this] {
                Q_EMIT menuOpened();
                Q_EMIT changed();
            });
        }
    }
    if (!menu) {
        Application::shared().setCurrentEvent(std::nullopt);
        if (action) action();
        return;
    }
    timeSource().runTracking([this] {
        std::lock_guard lock(mutex_);
        return !state_->tracked.open;
    });
    std::shared_ptr<MenuItem> chosen;
    {
        std::lock_guard lock(mutex_);
        chosen = state_->tracked.chosen;
        if (!chosen)
            M::appendLog(*state_, QStringLiteral("menuClosed"),
                         {{QStringLiteral("owner"), QStringLiteral("Brisel")}});
        state_->tracked = {};
    }
    Q_EMIT menuClosed();
    Q_EMIT changed();
    if (chosen && chosen->action) chosen->action(*chosen);
}

}  // namespace platform::desktop
