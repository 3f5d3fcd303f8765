/*
 * Reads the window server's complete window list and reduces it to sorted records of the windows
 * that can be menu-bar items. An entry is dropped as soon as a required field is missing or out of
 * range, while a missing owner or name is tolerated. The lookup by number runs the same scan, so
 * it applies the same filters and costs as much as a full one.
 */
#include "engines/CaptureEngine.h"

#include "engines/WindowListFields.h"
#include "platform/api/WindowServer.h"

#include <algorithm>

namespace CaptureEngine {

using namespace platform;

MenuBarItemInfo Raw::info() const {
    return MenuBarItemInfo{static_cast<qint64>(id), x, y, w, h, owner, name};
}

std::vector<Raw> scanAll() {
    auto list = WindowServer::shared().windowList(WindowListOption::All, 0);
    auto windows = WindowListFields::dictionaries(list);
    std::vector<Raw> records;
    if (!windows) return records;
    records.reserve(windows->size());
    for (const ValueMap* window : *windows) {
        if (WindowListFields::integer(*window, WindowKey::layer) != WindowListFields::statusWindowLayer)
            continue;
        auto number = WindowListFields::integer(*window, WindowKey::number);
        if (!number) continue;
        auto pid = WindowListFields::int32(*window, WindowKey::ownerPID);
        if (!pid) continue;
        auto bounds = WindowListFields::bounds(*window);
        if (!bounds) continue;
        // Written as negated comparisons so that a NaN size, for which every comparison is false,
        // is rejected too.
        if (!(bounds->height > 0 && bounds->height <= WindowListFields::maxItemHeight)) continue;
        if (!(bounds->width > 0)) continue;
        QString owner = WindowListFields::text(*window, WindowKey::ownerName).value_or(QString());
        QString name = WindowListFields::text(*window, WindowKey::name).value_or(QString());
        if (WindowListFields::isOwnWindow(owner, name)) continue;
        // Checked before the cast to 32 bits, where 4294967296 would wrap to 0 and name a
        // different window.
        if (*number < 0 || *number > 0xFFFFFFFFll) continue;
        records.push_back(Raw{static_cast<std::uint32_t>(*number), *pid, bounds->x, bounds->y, bounds->width,
                              bounds->height, std::move(owner), std::move(name)});
    }
    // Windows with equal x keep the order in which the window server listed them.
    std::stable_sort(records.begin(), records.end(),
                     [](const Raw& a, const Raw& b) { return WindowListFields::lessX(a.x, b.x); });
    return records;
}

std::optional<Raw> current(std::uint32_t windowNumber) {
    for (Raw& record : scanAll()) {
        if (record.id == windowNumber) return std::move(record);
    }
    return std::nullopt;
}

}  // namespace CaptureEngine
