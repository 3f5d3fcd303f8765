/*
 * Turns the window server's on-screen list into menu-bar items, passing each window through the
 * layer, bounds and height tests before sorting what is left. A missing or malformed list gives
 * the same empty result as a menu bar without items.
 */
#include "engines/MenuBarScanner.h"

#include "engines/WindowListFields.h"
#include "platform/api/WindowServer.h"

#include <algorithm>

namespace MenuBarScanner {

using namespace platform;

std::vector<MenuBarItemInfo> scan() {
    auto list = WindowServer::shared().windowList(
        WindowListOption::OnScreenOnly | WindowListOption::ExcludeDesktopElements, 0);
    auto windows = WindowListFields::dictionaries(list);
    std::vector<MenuBarItemInfo> items;
    if (!windows) return items;
    items.reserve(windows->size());
    for (const ValueMap* window : *windows) {
        if (WindowListFields::integer(*window, WindowKey::layer) != WindowListFields::statusWindowLayer)
            continue;
        QString owner = WindowListFields::text(*window, WindowKey::ownerName).value_or(QStringLiteral("?"));
        QString name = WindowListFields::text(*window, WindowKey::name).value_or(QString());
        // A window without a number is kept with id 0, so several such items can share that id.
        qint64 number = WindowListFields::integer(*window, WindowKey::number).value_or(0);
        auto bounds = WindowListFields::bounds(*window);
        if (!bounds) continue;
        // Written as a negated comparison so that a NaN height is dropped too.
        if (!(bounds->height <= WindowListFields::maxItemHeight)) continue;
        items.push_back(MenuBarItemInfo{number, bounds->x, bounds->y, bounds->width, bounds->height,
                                        std::move(owner), std::move(name)});
    }
    // Items with equal x keep their window-list order.
    std::stable_sort(items.begin(), items.end(), [](const MenuBarItemInfo& a, const MenuBarItemInfo& b) {
        return WindowListFields::lessX(a.x, b.x);
    });
    return items;
}

}  // namespace MenuBarScanner
