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

// A menu is as high as its rows plus the padding at top and bottom: two ordinary rows give 2 * 22
// + 2 * 5 = 54.
constexpr double kMenuRowHeight = 22;
constexpr double kMenuSeparatorHeight = 11;
constexpr double kMenuPadding = 5;
constexpr double kMenuMinWidth = 180;

// Used both to build the default rows and to recognise the quit row in chooseMenuItem, so the two
// agree on the wording.
QString defaultTitle(const QString& verb, const QString& app) { return verb + QLatin1Char(' ') + app; }

const QString kDesktopOwner = QStringLiteral("Desktop");
// These titles are also the identity of the rows: the check mark and the choice are both decided
// by comparing against them.
const QString kLightTitle = QStringLiteral("Light Appearance");
const QString kDarkTitle = QStringLiteral("Dark Appearance");

// A row that a click or a key can choose: no separator, enabled, and with something to do.
bool choosable(const MenuItem& entry) {
    return !entry.isSeparatorItem && entry.enabled && (entry.action || entry.submenu);
}

}  // namespace

// The result is empty without an open foreign menu. A negative app index stands for the desktop,
// so it must be tested before indexing apps.
QString ModelState::foreignOwner() const {
    if (!foreign) return QString();
    return foreign->app < 0 ? kDesktopOwner : apps[foreign->app].config.name;
}

void openForeignMenu(ModelScope& scope, quint32 window) {
    ModelState& s = scope.state;
    const ItemState* record = s.item(window);
    // Unknown windows and Brisel's own items are ignored here; own items open through
    // performClick.
    if (!record || record->app < 0) return;
    const ApplicationConfig& app = s.apps[record->app].config;
    const ItemConfig& config = app.items[record->config];
    ForeignMenu menu;
    menu.itemWindow = window;
    menu.app = record->app;
    // An application without a configured menu gets two rows: for one named Clock, "About Clock"
    // and "Quit Clock".
    menu.titles = config.menu.value_or(QStringList{defaultTitle(QStringLiteral("About"), app.name),
                                                   defaultTitle(QStringLiteral("Quit"), app.name)});
    // The new menu replaces whatever was in foreign without logging a close, so callers close an
    // open one first, as mouseDown does.
    s.foreign = menu;
    s.appendLog(QStringLiteral("menuOpened"), {{QStringLiteral("owner"), app.name},
                                               {QStringLiteral("window"), qint64(window)},
                                               {QStringLiteral("name"), record->name}});
    scope.emitMenuOpened();
    scope.emitChanged();
}

void openDesktopMenu(ModelScope& scope, QPointF at) {
    ModelState& s = scope.state;
    ForeignMenu menu;
    menu.titles = QStringList{kLightTitle, kDarkTitle};
    menu.checked = scope.model.isDark() ? kDarkTitle : kLightTitle;
    // The click point is kept as it was. menuInfo moves the frame to fit the display, while
    // mouseUp compares the release with this point.
    menu.at = at;
    s.foreign = menu;
    s.appendLog(QStringLiteral("menuOpened"), {{QStringLiteral("owner"), kDesktopOwner}});
    scope.emitMenuOpened();
    scope.emitChanged();
}

void closeForeignMenu(ModelScope& scope, const QString& reason) {
    ModelState& s = scope.state;
    if (!s.foreign) return;
    // Logged before the reset, because the owner and the window are read from the menu that is
    // about to go.
    s.appendLog(QStringLiteral("menuClosed"), {{QStringLiteral("owner"), s.foreignOwner()},
                                               {QStringLiteral("window"), qint64(s.foreign->itemWindow)},
                                               {QStringLiteral("reason"), reason}});
    s.foreign.reset();
    scope.emitMenuClosed();
    scope.emitChanged();
}

// Works out rows and frames afresh from the state at each call, so drawing and clicking share one
// geometry. A tracked menu takes precedence over a foreign one, and the result is empty if neither
// is open.
std::optional<OpenMenuInfo> ModelState::menuInfo() const {
    OpenMenuInfo info;
    const ItemState* anchor = nullptr;
    // The row that stands over a pop-up's control.
    std::size_t positioning = 0;
    if (tracked.open && tracked.menu) {
        info.own = true;
        info.itemWindow = tracked.itemWindow;
        info.owner = QStringLiteral("Brisel");
        info.highlighted = tracked.highlighted;
        info.rightToLeft = tracked.menu->rightToLeft;
        anchor = item(tracked.itemWindow);
        const auto& entries = tracked.menu->items;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const MenuItem& entry = *entries[i];
            MenuRow line;
            line.separator = entry.isSeparatorItem;
            line.title = entry.title;
            line.enabled = choosable(entry);
            line.checked = entry.state == MenuItemState::On;
            line.hasSubmenu = entry.submenu != nullptr;
            line.keyEquivalent = entry.keyEquivalent;
            info.rows.push_back(line);
            // Entries are compared by identity, not title. With no match the index stays 0, so the
            // first row is the one placed over the control.
            if (entries[i] == tracked.positioning) positioning = i;
        }
    } else if (foreign) {
        info.itemWindow = foreign->itemWindow;
        info.owner = foreignOwner();
        info.highlighted = foreign->highlighted;
        anchor = item(foreign->itemWindow);
        for (const auto& title : foreign->titles) {
            MenuRow line;
            // A title of "-" stands for a separator, which is why chooseMenuItem refuses that
            // title.
            line.separator = title == QLatin1String("-");
            line.title = line.separator ? QString() : title;
            line.checked = !line.separator && title == foreign->checked;
            info.rows.push_back(line);
        }
    } else {
        return std::nullopt;
    }
    double width = kMenuMinWidth;
    for (const auto& line : info.rows) {
        // Width is estimated at 7 per character plus 48, with no font measuring. "Light
        // Appearance" has 16 characters and gives 160, so the minimum of 180 applies; 30
        // characters give 258.
        width = std::max(width, 7.0 * double(line.title.size() + line.keyEquivalent.size()) + 48);
    }
    const auto rowHeight = [](const MenuRow& line) {
        return line.separator ? kMenuSeparatorHeight : kMenuRowHeight;
    };
    double height = 2 * kMenuPadding;
    for (const auto& line : info.rows) height += rowHeight(line);
    const double displayWidth = row.displayWidth();
    // Menus stay on the main display, below its menu bar.
    const double barBottom = row.barHeight() + 1;
    // Without a display the bottom is set so that the menu just fits, which makes the limit below
    // settle on the top at barBottom.
    const double displayBottom =
        row.display() ? row.display()->y + row.display()->height : barBottom + height;
    double top = barBottom;
    // The menu's left edge lines up with its item. If the item cannot be found, the menu sits at
    // the right end of the display.
    double x = anchor ? slot(*anchor).x : displayWidth - width;
    if (info.own && tracked.control) {
        const QRectF& control = *tracked.control;
        width = std::max(width, control.width());
        // A pop-up is at least as wide as its control. In a right-to-left menu the right edges
        // line up, so extra width grows to the left.
        x = info.rightToLeft ? control.right() - width : control.left();
        double above = kMenuPadding;
        for (std::size_t i = 0; i < positioning && i < info.rows.size(); ++i)
            above += rowHeight(info.rows[i]);
        const double positioned = info.rows.empty() ? 0 : rowHeight(info.rows[positioning]);
        // Centres the chosen row on the control. With row index 2 after two ordinary rows, above
        // is 5 + 44 = 49; for a control centred at 300 the top is 300 - 11 - 49 = 240, and the row
        // spans 289 to 311.
        top = control.center().y() - positioned / 2 - above;
    } else if (foreign && foreign->app < 0) {
        // The desktop's own menu stands at the click.
        x = foreign->at.x();
        top = foreign->at.y();
    }
    // The bar limit is applied last, so a menu too tall for the display runs off the bottom and
    // not over the bar. A 54-high desktop menu opened 30 above the bottom moves up by 24, which
    // puts its first row under the click.
    top = std::max(barBottom, std::min(top, displayBottom - height));
    // The inner maximum keeps the upper bound from falling below 0 for a menu wider than the
    // display, since std::clamp needs ordered bounds.
    x = std::clamp(x, 0.0, std::max(0.0, displayWidth - width));
    double y = top + kMenuPadding;
    // Rows take the full width and are stacked without gaps. The padding belongs to the menu's
    // frame but to no row, so a click there hits the menu and chooses nothing.
    for (auto& line : info.rows) {
        const double h = rowHeight(line);
        line.frame = QRectF(x, y, width, h);
        y += h;
    }
    info.frame = QRectF(x, top, width, height);
    return info;
}

std::optional<OpenMenuInfo> DesktopModel::openMenu() const {
    std::lock_guard lock(mutex);
    return state->menuInfo();
}

// Returns false and leaves the menu open if the title is absent or cannot be chosen. For Brisel's
// menu it just records the entry and ends tracking; trackOpenMenu then runs the action.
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
        // Copied now, because closing the menu resets the state it is read from.
        const int app = s.foreign->app;
        s.appendLog(QStringLiteral("menuChosen"),
                    {{QStringLiteral("owner"), s.foreignOwner()}, {QStringLiteral("title"), title}});
        closeForeignMenu(scope, QStringLiteral("chosen"));
        if (app < 0) {
            // The comparison is made here and only its result is captured: the dark row gives
            // true, the light row false.
            scope.later([this, dark = title == kDarkTitle] { setDark(dark); });
            return true;
        }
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
        // Clearing the flag is enough for Brisel's own menu: the tracking loop sees it, and
        // trackOpenMenu does the logging and cleaning up. A foreign menu has no loop and is closed
        // on the spot.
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

std::shared_ptr<Menu> DesktopModel::trackedMenu() const {
    std::lock_guard lock(mutex);
    // Between the closing of a menu and the end of trackOpenMenu the state still holds the menu,
    // so the flag decides, not the pointer.
    return state->tracked.open ? state->tracked.menu : nullptr;
}

void DesktopModel::setMenuHighlight(int row) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    // The row is stored without a range check. menuKey treats an index outside the entries as no
    // highlight.
    int* highlighted = s.tracked.open ? &s.tracked.highlighted
                       : s.foreign    ? &s.foreign->highlighted
                                      : nullptr;
    if (!highlighted || *highlighted == row) return;
    *highlighted = row;
    scope.emitChanged();
}

// While Brisel's menu is tracked it consumes every key, including those without a meaning here, so
// none reaches the key window. Other applications' menus take no keys.
bool menuKey(ModelScope& scope, const QString& key) {
    ModelState& s = scope.state;
    if (!s.tracked.open || !s.tracked.menu) return false;
    const auto& entries = s.tracked.menu->items;
    if (key == u"Escape") {
        s.tracked.open = false;
    } else if (key == u"Up" || key == u"Down") {
        // To the next row that can be chosen, from the highlighted one (none: from an end).
        const int count = static_cast<int>(entries.size());
        const int step = key == u"Down" ? 1 : -1;
        int row = s.tracked.highlighted;
        // Starting just outside the list makes the first step land on an end: with 4 entries, Down
        // goes from -1 to 0 and Up from 4 to 3.
        if (row < 0 || row >= count) row = step > 0 ? -1 : count;
        // Separators and disabled rows are stepped over. There is no wrapping: if nothing
        // choosable lies ahead, the highlight stays.
        for (int next = row + step; next >= 0 && next < count; next += step) {
            if (choosable(*entries[static_cast<std::size_t>(next)])) {
                s.tracked.highlighted = next;
                break;
            }
        }
    } else if (key == u"Return" || key == u"Space") {
        const int row = s.tracked.highlighted;
        if (row < 0 || row >= static_cast<int>(entries.size())) return true;
        const auto& entry = entries[static_cast<std::size_t>(row)];
        // A row with only a submenu can be highlighted but not chosen by key, so the menu stays
        // open.
        if (!choosable(*entry) || !entry->action) return true;
        s.tracked.chosen = entry;
        s.tracked.open = false;
        s.appendLog(QStringLiteral("menuChosen"), {{QStringLiteral("owner"), QStringLiteral("Brisel")},
                                                   {QStringLiteral("title"), entry->title}});
    }
    scope.emitChanged();
    return true;
}

// Copies the menu and action inside the scope and uses them after it ends, so the action can call
// back into the model. With a menu, the call returns only once that menu has closed.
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
            // One menu is tracked at a time, so a click during tracking is dropped instead of
            // nesting a second loop.
            if (s.tracked.open) return;
            if (s.foreign) closeForeignMenu(scope, QStringLiteral("click"));
            TrackedMenu tracked;
            tracked.menu = menu;
            tracked.itemWindow = window;
            tracked.open = true;
            scope.replace(s.tracked, std::move(tracked));
            s.appendLog(QStringLiteral("menuOpened"), {{QStringLiteral("owner"), QStringLiteral("Brisel")},
                                                       {QStringLiteral("window"), qint64(window)},
                                                       {QStringLiteral("name"), record->name}});
            scope.emitMenuOpened();
            scope.emitChanged();
        }
    }
    if (!menu) {
        // This click comes from no mouse event, so the action must not find one left over as the
        // current event.
        Application::shared().setCurrentEvent(std::nullopt);
        if (action) action();
        return;
    }
    trackOpenMenu();
}

// Blocks until the menu closes and returns whether an entry was chosen. It returns false at once
// for a null menu or while another is being tracked.
bool DesktopModel::popUpMenu(std::shared_ptr<Menu> menu, std::shared_ptr<MenuItem> positioning,
                             const QRectF& control) {
    if (!menu) return false;
    {
        ModelScope scope(*this);
        ModelState& s = scope.state;
        if (s.tracked.open) return false;
        if (s.foreign) closeForeignMenu(scope, QStringLiteral("click"));
        const auto found = std::find(menu->items.begin(), menu->items.end(), positioning);
        TrackedMenu tracked;
        tracked.menu = menu;
        tracked.open = true;
        tracked.control = control;
        // A positioning item that is not in this menu is dropped, and the menu opens with no
        // highlight. Otherwise its row starts highlighted, so Return chooses it if it has an
        // action.
        tracked.positioning = found != menu->items.end() ? positioning : nullptr;
        tracked.highlighted = found != menu->items.end() ? static_cast<int>(found - menu->items.begin()) : -1;
        scope.replace(s.tracked, std::move(tracked));
        s.appendLog(QStringLiteral("menuOpened"), {{QStringLiteral("owner"), QStringLiteral("Brisel")},
                                                   {QStringLiteral("popUp"), menu->title}});
        scope.emitMenuOpened();
        scope.emitChanged();
    }
    return trackOpenMenu();
}

bool DesktopModel::trackOpenMenu() {
    // The condition takes the lock at each check and not across the loop, so that input handled
    // meanwhile can change the state. Tracking ends as soon as the open flag is cleared.
    timeSource().runTracking([this] {
        std::lock_guard lock(mutex);
        return !state->tracked.open;
    });
    std::shared_ptr<MenuItem> chosen;
    {
        ModelScope scope(*this);
        ModelState& s = scope.state;
        chosen = s.tracked.chosen;
        // A choice was already logged as menuChosen when it was made, so menuClosed is written
        // only for a menu dismissed without one.
        if (!chosen)
            s.appendLog(QStringLiteral("menuClosed"), {{QStringLiteral("owner"), QStringLiteral("Brisel")}});
        // The state is emptied before the action runs, so an action that opens another menu does
        // not find this one in the way.
        scope.replace(s.tracked, {});
        scope.emitMenuClosed();
        scope.emitChanged();
    }
    // Runs outside the scope, kept alive by the local pointer. An entry with only a submenu runs
    // nothing but still counts as chosen.
    if (chosen && chosen->action) chosen->action(*chosen);
    return chosen != nullptr;
}

}  // namespace platform::desktop
