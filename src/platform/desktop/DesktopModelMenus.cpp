// Menus: Brisel's menus, tracked in a nested loop until they close, and other applications' menus, which
// open without blocking; their rows and frames for drawing and clicking.

#include "platform/desktop/DesktopModel.h"
#include "platform/api/Application.h"
#include "platform/api/Time.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"

#include <algorithm>

namespace platform::desktop {

namespace {

constexpr double kMenuRowHeight = 22;
constexpr double kMenuSeparatorHeight = 11;
constexpr double kMenuPadding = 5;
constexpr double kMenuMinWidth = 180;

QString defaultTitle(const QString& verb, const QString& app) { return verb + QLatin1Char(' ') + app; }

}  // namespace

void openForeignMenu(ModelScope& scope, quint32 window) {
    ModelState& s = scope.state;
    const ItemState* record = s.item(window);
    if (!record || record->app < 0) return;
    const ApplicationConfig& app = s.apps[record->app].config;
    const ItemConfig& config = app.items[record->config];
    ForeignMenu menu;
    menu.itemWindow = window;
    menu.app = record->app;
    menu.titles = config.menu.value_or(QStringList{defaultTitle(QStringLiteral("About"), app.name),
                                                   defaultTitle(QStringLiteral("Quit"), app.name)});
    s.foreign = menu;
    s.appendLog(QStringLiteral("menuOpened"), {{QStringLiteral("owner"), app.name},
                                               {QStringLiteral("window"), qint64(window)},
                                               {QStringLiteral("name"), record->name}});
    scope.emitMenuOpened();
    scope.emitChanged();
}

void closeForeignMenu(ModelScope& scope, const QString& reason) {
    ModelState& s = scope.state;
    if (!s.foreign) return;
    s.appendLog(QStringLiteral("menuClosed"), {{QStringLiteral("owner"), s.apps[s.foreign->app].config.name},
                                               {QStringLiteral("window"), qint64(s.foreign->itemWindow)},
                                               {QStringLiteral("reason"), reason}});
    s.foreign.reset();
    scope.emitMenuClosed();
    scope.emitChanged();
}

std::optional<OpenMenuInfo> ModelState::menuInfo() const {
    OpenMenuInfo info;
    const ItemState* anchor = nullptr;
    if (tracked.open && tracked.menu) {
        info.own = true;
        info.itemWindow = tracked.itemWindow;
        info.owner = QStringLiteral("Brisel");
        anchor = item(tracked.itemWindow);
        for (const auto& entry : tracked.menu->items) {
            MenuRow line;
            line.separator = entry->isSeparatorItem;
            line.title = entry->title;
            line.enabled = !entry->isSeparatorItem && entry->enabled && (entry->action || entry->submenu);
            line.checked = entry->state == MenuItemState::On;
            line.hasSubmenu = entry->submenu != nullptr;
            line.keyEquivalent = entry->keyEquivalent;
            info.rows.push_back(line);
        }
    } else if (foreign) {
        info.itemWindow = foreign->itemWindow;
        info.owner = apps[foreign->app].config.name;
        anchor = item(foreign->itemWindow);
        for (const auto& title : foreign->titles) {
            MenuRow line;
            line.separator = title == QLatin1String("-");
            line.title = line.separator ? QString() : title;
            info.rows.push_back(line);
        }
    } else {
        return std::nullopt;
    }
    double width = kMenuMinWidth;
    for (const auto& line : info.rows) {
        width = std::max(width, 7.0 * double(line.title.size() + line.keyEquivalent.size()) + 48);
    }
    const double displayWidth = row.displayWidth();
    const double top = row.barHeight() + 1;
    double x = anchor ? slot(*anchor).x : displayWidth - width;
    x = std::clamp(x, 0.0, std::max(0.0, displayWidth - width));
    double y = top + kMenuPadding;
    for (auto& line : info.rows) {
        const double h = line.separator ? kMenuSeparatorHeight : kMenuRowHeight;
        line.frame = QRectF(x, y, width, h);
        y += h;
    }
    info.frame = QRectF(x, top, width, y + kMenuPadding - top);
    return info;
}

std::optional<OpenMenuInfo> DesktopModel::openMenu() const {
    std::lock_guard lock(mutex);
    return state->menuInfo();
}

bool DesktopModel::chooseMenuItem(const QString& title) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    if (s.tracked.open && s.tracked.menu) {
        auto chosen = s.tracked.menu->find(title);
        if (!chosen || !chosen->enabled || (!chosen->action && !chosen->submenu)) return false;
        s.tracked.chosen = chosen;
        s.tracked.open = false;
        s.appendLog(QStringLiteral("menuChosen"),
                    {{QStringLiteral("owner"), QStringLiteral("Brisel")}, {QStringLiteral("title"), title}});
        scope.emitChanged();
        return true;
    }
    if (s.foreign) {
        if (!s.foreign->titles.contains(title) || title == QLatin1String("-")) return false;
        const int app = s.foreign->app;
        s.appendLog(QStringLiteral("menuChosen"),
                    {{QStringLiteral("owner"), s.apps[app].config.name}, {QStringLiteral("title"), title}});
        closeForeignMenu(scope, QStringLiteral("chosen"));
        // The usual last entry of an application's menu quits it.
        if (title == defaultTitle(QStringLiteral("Quit"), s.apps[app].config.name) && s.apps[app].running) {
            quitApplication(scope, app);
        }
        return true;
    }
    return false;
}

bool DesktopModel::closeMenu() {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    if (s.tracked.open) {
        s.tracked.open = false;
        scope.emitChanged();
        return true;
    }
    if (s.foreign) {
        closeForeignMenu(scope, QStringLiteral("closed"));
        return true;
    }
    return false;
}

void DesktopModel::performClick(quint32 window) {
    std::shared_ptr<Menu> menu;
    std::function<void()> action;
    {
        ModelScope scope(*this);
        ModelState& s = scope.state;
        const ItemState* record = s.item(window);
        if (!record) return;
        menu = record->menu;
        action = record->action;
        if (menu) {
            if (s.tracked.open) return;
            if (s.foreign) closeForeignMenu(scope, QStringLiteral("click"));
            scope.replace(s.tracked, {menu, window, true, nullptr});
            s.appendLog(QStringLiteral("menuOpened"), {{QStringLiteral("owner"), QStringLiteral("Brisel")},
                                                       {QStringLiteral("window"), qint64(window)},
                                                       {QStringLiteral("name"), record->name}});
            scope.emitMenuOpened();
            scope.emitChanged();
        }
    }
    if (!menu) {
        Application::shared().setCurrentEvent(std::nullopt);
        if (action) action();
        return;
    }
    timeSource().runTracking([this] {
        std::lock_guard lock(mutex);
        return !state->tracked.open;
    });
    std::shared_ptr<MenuItem> chosen;
    {
        ModelScope scope(*this);
        ModelState& s = scope.state;
        chosen = s.tracked.chosen;
        if (!chosen)
            s.appendLog(QStringLiteral("menuClosed"), {{QStringLiteral("owner"), QStringLiteral("Brisel")}});
        scope.replace(s.tracked, {});
        scope.emitMenuClosed();
        scope.emitChanged();
    }
    if (chosen && chosen->action) chosen->action(*chosen);
}

}  // namespace platform::desktop
