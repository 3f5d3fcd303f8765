// The window server: the window list in its order, front to back, and the windows' pictures.

#include "platform/desktop/DesktopModel.h"
#include "platform/api/WindowServer.h"
#include "platform/desktop/DesktopModelState.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

// The layer each status item reports in the window list. Own windows report their level instead,
// and the scene's windows the layer from their configuration.
constexpr qint64 kStatusLayer = 25;

// The frame as a map of four numbers, the form in which `windowEntry` stores a window's bounds.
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
            // 3.0 becomes the integer 3, while 2.5 stays a double. The limit lies just below 2^53
            // (about 9.007e15), so a number that passes it converts without loss; larger ones stay
            // doubles.
            if (d == std::floor(d) && std::abs(d) < 9.0e15) return Value(qint64(d));
            return Value(d);
        }
        case QJsonValue::String:
            return Value(json.toString());
        case QJsonValue::Array: {
            ValueList list;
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
        // Null and undefined have no counterpart here and become an empty string, so their key or
        // list place is kept.
        default:
            return Value(QString());
    }
}

// Builds one entry of the list. A missing pid, owner or name leaves its key out altogether, and so
// does an empty name, so a reader must be ready for absent keys rather than empty values.
ValueMap windowEntry(qint64 layer, quint32 number, std::optional<qint32> pid, std::optional<QString> owner,
                     std::optional<QString> name, const QRectF& bounds, bool onScreen) {
    ValueMap entry;
    entry[WindowKey::layer] = Value(layer);
    entry[WindowKey::number] = Value(qint64(number));
    if (pid) entry[WindowKey::ownerPID] = Value(qint64(*pid));
    if (owner) entry[WindowKey::ownerName] = Value(*owner);
    if (name && !name->isEmpty()) entry[WindowKey::name] = Value(*name);
    entry[WindowKey::bounds] = boundsValue(bounds);
    entry[WindowKey::isOnscreen] = Value(onScreen);
    return entry;
}

}  // namespace

// Joins three groups under the lock: Brisel's own windows, then the status items, then the scene's
// windows. The options filter each group as it is added, and the scene's entries come from a cache
// that is built without regard to the options.
std::optional<Value> DesktopModel::windowList(std::uint32_t options) const {
    std::lock_guard lock(mutex);
    const ModelState& s = *state;
    const bool onScreenOnly = options & WindowListOption::OnScreenOnly;
    const bool noDesktop = options & WindowListOption::ExcludeDesktopElements;
    ValueList list;
    list.reserve(s.ownWindows.size() + s.items.size() + s.windows.size());

    std::vector<const OwnWindowRecord*> own;
    for (const auto& record : s.ownWindows) own.push_back(&record);
    // Higher levels come first. The sort is stable, so windows on one level keep their order in
    // `ownWindows`: levels 0, 3, 0 become 3, then the first 0, then the second.
    std::stable_sort(own.begin(), own.end(), [](const OwnWindowRecord* a, const OwnWindowRecord* b) {
        return a->window.level > b->window.level;
    });
    for (const OwnWindowRecord* record : own) {
        if (onScreenOnly && !record->window.visible) continue;
        list.emplace_back(windowEntry(record->window.level, record->number, s.ownPid,
                                      QStringLiteral("Brisel"), record->window.name, record->window.frame,
                                      record->window.visible));
    }
    for (const auto& item : s.items) {
        const RowItem& place = s.slot(item);
        // Without an existing, placed slot there is no frame to report. A hidden item does have
        // one, so it is listed as off screen unless only on-screen windows are wanted.
        if (!place.exists || !place.placed) continue;
        const bool onScreen = !place.hidden;
        if (onScreenOnly && !onScreen) continue;
        list.emplace_back(windowEntry(kStatusLayer, item.window, s.ownerPid(item), s.ownerName(item),
                                      item.name, s.row.frame(place), onScreen));
    }
    // The cache is filled from a const method, which is sound only because the mutex is held.
    // Whatever changes the scene's windows, or the names and pids of the applications, has to
    // clear `sceneEntriesValid`, or later lists repeat the old entries.
    ModelState& cache = *state;
    if (!cache.sceneEntriesValid) {
        cache.sceneEntries.clear();
        QHash<QString, qint32> pids;
        // When two applications share a name, the later one's pid replaces the earlier one's.
        for (const auto& app : s.apps) pids.insert(app.config.name, app.pid);
        for (const auto& window : s.windows) {
            if (window.config.raw) continue;
            std::optional<qint32> pid = window.config.pid;
            // A configured pid wins. Otherwise the owner's name is looked up among the
            // applications, and if that finds nothing the entry goes without a pid.
            if (!pid && window.config.owner) {
                const auto found = pids.constFind(*window.config.owner);
                if (found != pids.constEnd()) pid = *found;
            }
            cache.sceneEntries.emplace_back(windowEntry(window.config.layer, window.number, pid,
                                                        window.config.owner, window.config.name,
                                                        window.config.bounds, window.config.onScreen));
        }
        // Raw entries go in after all the built ones. The reading loops below depend on this
        // split.
        for (const auto& window : s.windows) {
            if (window.config.raw) cache.sceneEntries.push_back(fromJsonValue(*window.config.raw));
        }
        cache.sceneEntriesValid = true;
    }
    // `index` steps on before the filters, so a window that is left out still uses up its entry.
    // With windows A, raw R and B the cache holds A, B, R; after this loop `index` is 2 and points
    // at R.
    size_t index = 0;
    for (const auto& window : s.windows) {
        if (window.config.raw) continue;
        const Value& entry = cache.sceneEntries[index++];
        if (onScreenOnly && !window.config.onScreen) continue;
        if (noDesktop && window.config.desktopElement) continue;
        list.push_back(entry);
    }
    for (; index < cache.sceneEntries.size(); ++index) {
        const Value& raw = cache.sceneEntries[index];
        if (onScreenOnly) {
            // Only a flag that says false drops a raw entry. One without the flag, or whose flag
            // doesn't read as a boolean, stays in the list.
            const Value* flag = raw.find(WindowKey::isOnscreen);
            if (flag && flag->toBool() == std::optional<bool>(false)) continue;
        }
        list.push_back(raw);
    }
    return Value(std::move(list));
}

// Looks the number up among the status items, then the scene's windows, then Brisel's own windows.
// The last two get a plain fill of the window's size; an item's picture is drawn after the lock is
// released. An unknown number gives no image.
std::optional<QImage> DesktopModel::windowImage(std::uint32_t windowNumber) const {
    {
        std::lock_guard lock(mutex);
        const ModelState& s = *state;
        const ItemState* item = s.item(windowNumber);
        if (item) {
            if (!s.exists(*item) || !s.onDisplay(*item)) return std::nullopt;
            // A negative `app` has no application configuration to ask, so the index must be
            // tested before it is used.
            if (item->app >= 0 && !s.apps[item->app].config.items[item->config].picture) return std::nullopt;
            if (s.slot(*item).width < 2 || s.row.barHeight() < 2) return std::nullopt;
        } else {
            const SceneWindow* found = nullptr;
            // Raw entries are passed over, so a number that only they carry finds nothing here. If
            // several windows share a number, the last one is taken.
            for (const auto& window : s.windows) {
                if (!window.config.raw && window.number == windowNumber) found = &window;
            }
            if (!found) {
                for (const auto& record : s.ownWindows) {
                    // A hidden own window is treated like an unknown number.
                    if (record.number != windowNumber || !record.window.visible) continue;
                    const QSize size = record.window.frame.size().toSize();
                    if (size.width() < 2 || size.height() < 2) return std::nullopt;
                    QImage image(size, QImage::Format_ARGB32_Premultiplied);
                    image.fill(QColor(236, 236, 236));
                    return image;
                }
                return std::nullopt;
            }
            if (!found->config.onScreen || !s.row.plugged()) return std::nullopt;
            bool inside = false;
            for (const auto& d : s.displays) {
                // The whole frame has to fit in a single display. On one that spans 0 to 1440, a
                // window at x 1400 with width 100 ends at 1500 and gets no picture, even if a
                // second display covers the rest.
                if (QRectF(d.x, d.y, d.width, d.height).contains(found->config.bounds)) inside = true;
            }
            const QSize size = found->config.bounds.size().toSize();
            if (!inside || size.width() < 2 || size.height() < 2) return std::nullopt;
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(250, 250, 250));
            return image;
        }
    }
    // Drawn outside the lock: the symbol renderer belongs to the view kit.
    QImage picture = itemPicture(windowNumber);
    // The item may have changed since the lock was released, so the finished picture is measured
    // again rather than relying on the slot's earlier width.
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2) return std::nullopt;
    return picture;
}

}  // namespace platform::desktop
