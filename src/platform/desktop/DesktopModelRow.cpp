// The status items in the row: what the model knows of each, making and removing them, laying the row
// out, dropped items and the positions they leave behind, the bar as drivers see it.

#include "platform/desktop/DesktopModel.h"
#include "platform/api/Defaults.h"
#include "platform/api/Time.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"
#include "platform/desktop/DesktopStateFile.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

// Keeps the items and their places in the row in step, lays the row out and saves positions after
// a drop. Items enter through addItem, whoever owns them, and leave through removeItem; neither
// lays the row out, so relayout has to follow. relayout refreshes the hidden flags and asks for
// the change signal if the layout reports a change. dropItem moves an item and has the new
// positions written once the lock is released. Drivers get records that join an item with its
// place.
QString preferredPositionKey(const QString& name) {
    return QStringLiteral("NSStatusItem Preferred Position ") + name;
}

namespace {

QString storedKey(const QString& app, int config) { return app + QLatin1Char('#') + QString::number(config); }

}  // namespace

// ---------------------------------------------------------------- what the model knows of an item

// An item and its place in the row are made and removed together (addItem, removeItem), so both stand
// at the same index of their lists.
RowItem& ModelState::slot(const ItemState& item) {
    // The index comes from the item's address, so the argument must refer to an element of the
    // list, not to a copy. If the windows at that index differ, the place is searched by window
    // and has to exist, since the result is dereferenced.
    const size_t index = size_t(&item - items.data());
    if (index < row.items().size() && row.items()[index].window == item.window) return row.at(index);
    return *row.find(item.window);
}

const RowItem& ModelState::slot(const ItemState& item) const {
    const size_t index = size_t(&item - items.data());
    if (index < row.items().size() && row.items()[index].window == item.window) return row.items()[index];
    return *row.find(item.window);
}

QString ModelState::ownerName(const ItemState& item) const {
    return item.app < 0 ? QStringLiteral("Brisel") : apps[item.app].config.name;
}

qint32 ModelState::ownerPid(const ItemState& item) const {
    return item.app < 0 ? ownPid : apps[item.app].pid;
}

std::optional<QString> ModelState::bundleOf(const ItemState& item) const {
    return item.app < 0 ? std::optional<QString>(kBriselBundle) : apps[item.app].config.bundleId;
}

// Only the last assertion counts. An item with a system number is judged by that number alone, any
// other by its bundle, and one without a bundle is hidden. If system item 3 and no bundle is
// allowed, item 3 stays, while system item 5 and Brisel's own items are hidden.
bool ModelState::hiddenByAssertion(const ItemState& item) const {
    if (assertions.empty()) return false;
    const Assertion& governing = assertions.back();
    if (item.systemItem) return !governing.allowedSystemItems.count(*item.systemItem);
    const auto bundle = bundleOf(item);
    return !bundle || !governing.allowedBundleIds.contains(*bundle);
}

StatusItemRecord ModelState::record(const ItemState& item) const {
    const RowItem& place = slot(item);
    StatusItemRecord record;
    record.window = item.window;
    record.pid = ownerPid(item);
    record.owner = ownerName(item);
    record.name = item.name;
    record.x = place.x;
    record.width = place.width;
    record.height = row.barHeight();
    record.position = place.position;
    record.fixed = place.fixed;
    record.own = item.app < 0;
    record.onDisplay = row.onDisplay(place);
    // Says only that the item exists and no assertion hides it; whether its place is on the
    // display is answered separately by onDisplay.
    record.onScreen = place.exists && !place.hidden;
    return record;
}

// ---------------------------------------------------------------- making, removing, laying out

void addItem(ModelScope& scope, ItemState item, RowItem slot) {
    ModelState& s = scope.state;
    slot.window = item.window;
    slot.order = s.nextOrder++;
    // Must come before the item is moved into the list, because the check reads its owner and
    // system number.
    slot.hidden = s.hiddenByAssertion(item);
    s.row.add(slot);
    s.items.push_back(std::move(item));
}

void removeItem(ModelScope& scope, quint32 window) {
    ModelState& s = scope.state;
    const auto found = std::find_if(s.items.begin(), s.items.end(),
                                    [window](const ItemState& item) { return item.window == window; });
    if (found == s.items.end()) return;
    // A tracked menu or pending drag of this item would otherwise go on naming a window that is
    // gone.
    if (s.tracked.open && s.tracked.itemWindow == window) s.tracked.open = false;
    if (s.pendingDrag == window) s.pendingDrag.reset();
    // Moved out before the entry is erased, so the item's action and menu are destroyed after the
    // lock is released.
    scope.release(std::move(*found));
    s.items.erase(found);
    s.row.remove(window);
}

void relayout(ModelScope& scope) {
    ModelState& s = scope.state;
    // The assertions may have changed since the last layout, so the flags are brought up to date
    // first.
    for (const auto& item : s.items) s.slot(item).hidden = s.hiddenByAssertion(item);
    if (s.row.layout()) scope.emitChanged();
}

namespace {

void createForeignItem(ModelScope& scope, int app, int config) {
    ModelState& s = scope.state;
    const ApplicationConfig& appConfig = s.apps[app].config;
    const ItemConfig& itemConfig = appConfig.items[config];
    ItemState item;
    item.window = s.nextWindow++;
    item.app = app;
    item.config = config;
    item.name = itemConfig.name;
    item.systemItem = itemConfig.systemItem;
    item.look.symbol = itemConfig.symbol;
    item.look.text = itemConfig.text;
    // No configured colour leaves an invalid one, which drawLook replaces with the bar's text
    // colour.
    item.look.color = itemConfig.color.value_or(QColor());
    RowItem slot;
    slot.width = itemConfig.width;
    slot.fixed = itemConfig.fixed;
    // A position left by an earlier drop wins over the scenario's: with 120 stored and 300
    // configured, the item starts at 120.
    const auto stored = s.storedPositions.find(storedKey(appConfig.name, config));
    slot.position = stored != s.storedPositions.end() ? stored->second : itemConfig.position;
    addItem(scope, std::move(item), slot);
}

}  // namespace

void startItems(ModelScope& scope, int app) {
    ModelState& s = scope.state;
    // Remembered to tell this run from a later one: if it is 4 now and a quit makes it 5, a
    // delayed block still holding 4 creates nothing.
    const quint64 generation = s.apps[app].generation;
    for (int i = 0; i < int(s.apps[app].config.items.size()); ++i) {
        const double after = s.apps[app].config.items[i].appearsAfter;
        if (after <= 0) {
            createForeignItem(scope, app, i);
            continue;
        }
        DesktopModel* model = &scope.model;
        // The timer is set after the lock is released. The block carries the application's index
        // and looks the record up again when it runs, rather than keeping a reference into the
        // list.
        scope.later([model, alive = scope.lifetime(), app, i, after, generation] {
            mainQueue::asyncAfter(after, [model, alive, app, i, generation] {
                // Comes before the scope, because the plain model pointer may not be used once the
                // model is gone.
                if (alive.expired()) return;
                ModelScope delayed(*model);
                const AppRecord& record = delayed.state.apps[app];
                if (record.running && record.generation == generation) {
                    // These items arrive after the caller's own relayout, so each delayed one
                    // brings its own.
                    createForeignItem(delayed, app, i);
                    relayout(delayed);
                }
            });
        });
    }
}

// ---------------------------------------------------------------- dropped items and their positions

namespace {

// Brisel's named items' positions go to Brisel's defaults, the others' to the desktop's state file.
void persistPositions(ModelScope& scope) {
    // Goes through all items, not just the dropped one, so that any neighbour whose position
    // changed with the drop is saved too.
    ModelState& s = scope.state;
    std::vector<std::pair<QString, double>> own;
    bool othersChanged = false;
    for (const auto& item : s.items) {
        const RowItem& place = s.slot(item);
        if (place.fixed || !place.inRow) continue;
        if (item.app < 0) {
            if (!item.autosaveName.isEmpty())
                own.emplace_back(preferredPositionKey(item.autosaveName), place.position);
        } else {
            const QString key = storedKey(s.apps[item.app].config.name, item.config);
            auto it = s.storedPositions.find(key);
            // Only a new or different position marks the file for writing, so a drop that touches
            // none of these entries leaves it alone.
            if (it == s.storedPositions.end() || it->second != place.position) {
                s.storedPositions[key] = place.position;
                othersChanged = true;
            }
        }
    }
    scope.later([own] {
        Defaults& defaults = Defaults::standard();
        for (const auto& [key, position] : own) {
            const auto stored = defaults.object(key);
            const auto number = stored ? stored->toNumber() : std::nullopt;
            if (number && *number == position) continue;
            // Whole numbers are stored as integers, others as doubles: 240.0 becomes 240, while
            // 240.5 stays. Below 1e15 the cast fits qint64 and loses nothing.
            if (position == std::floor(position) && std::abs(position) < 1e15) {
                defaults.set(key, Value(qint64(position)));
            } else {
                defaults.set(key, Value(position));
            }
        }
    });
    const QString path = scope.hooks().statePath;
    if (othersChanged && !path.isEmpty()) {
        // The block takes copies because it runs without the lock. The whole map is written,
        // including entries of applications that have no items at the moment.
        scope.later([path, name = scope.model.scenario().name, positions = s.storedPositions] {
            writeStoredPositions(path, name, positions);
        });
    }
}

}  // namespace

// A refused drop emits and saves nothing. After a successful one the positions are written before
// the change signal goes out, since the scope runs its effects first.
bool dropItem(ModelScope& scope, quint32 window, double toX) {
    if (!scope.state.row.drop(window, toX)) return false;
    scope.emitChanged();
    persistPositions(scope);
    return true;
}

// ---------------------------------------------------------------- the bar as drivers see it

std::vector<StatusItemRecord> DesktopModel::barItems() const {
    std::lock_guard lock(mutex);
    const ModelState& s = *state;
    std::vector<StatusItemRecord> records;
    // Items in the row come first, from left to right; those that exist outside it follow in
    // creation order.
    for (const RowItem* place : s.row.leftToRight()) records.push_back(s.record(*s.item(place->window)));
    for (const auto& item : s.items) {
        const RowItem& place = s.slot(item);
        if (place.exists && !place.inRow) records.push_back(s.record(item));
    }
    return records;
}

std::optional<StatusItemRecord> DesktopModel::barItem(quint32 window) const {
    std::lock_guard lock(mutex);
    const ItemState* item = state->item(window);
    // An item whose window does not exist is answered like an unknown one, but a hidden item still
    // gets a record.
    if (!item || !state->exists(*item)) return std::nullopt;
    return state->record(*item);
}

std::optional<StatusItemRecord> DesktopModel::itemAt(QPointF global) const {
    std::lock_guard lock(mutex);
    const RowItem* place = state->row.itemAt(global);
    if (!place) return std::nullopt;
    return state->record(*state->item(place->window));
}

}  // namespace platform::desktop
