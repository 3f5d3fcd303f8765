// The row of status items: its layout, Brisel's own items, and where a dragged item lands.

#include "platform/api/Defaults.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopModelState.h"
#include "platform/desktop/DesktopStateFile.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

using M = ModelInternals;

namespace {

const QString kBriselBundle = QStringLiteral("de.kalvun.Brisel");

QString preferredPositionKey(const QString& name) {
    return QStringLiteral("NSStatusItem Preferred Position ") + name;
}

QString storedKey(const QString& app, int config) { return app + QLatin1Char('#') + QString::number(config); }

}  // namespace

ItemRecord* ModelInternals::item(State& s, quint32 window) {
    for (auto& item : s.items) {
        if (item.window == window) return &item;
    }
    return nullptr;
}

const ItemRecord* ModelInternals::item(const State& s, quint32 window) {
    for (const auto& item : s.items) {
        if (item.window == window) return &item;
    }
    return nullptr;
}

const DisplayConfig* ModelInternals::mainDisplay(const State& s) {
    return s.displays.empty() ? nullptr : &s.displays.front();
}

double ModelInternals::displayWidth(const State& s) {
    const DisplayConfig* main = mainDisplay(s);
    return main ? main->width : 0;
}

double ModelInternals::barHeight(const State& s) {
    const DisplayConfig* main = mainDisplay(s);
    return main ? main->menuBarHeight : 24;
}

QString ModelInternals::ownerName(const State& s, const ItemRecord& item) {
    return item.app < 0 ? QStringLiteral("Brisel") : s.apps[item.app].config.name;
}

qint32 ModelInternals::ownerPid(const State& s, const ItemRecord& item) {
    return item.app < 0 ? s.ownPid : s.apps[item.app].pid;
}

std::optional<QString> ModelInternals::bundleOf(const State& s, const ItemRecord& item) {
    return item.app < 0 ? std::optional<QString>(kBriselBundle) : s.apps[item.app].config.bundleId;
}

bool ModelInternals::exists(const State&, const ItemRecord& item) { return item.app >= 0 || item.visible; }

bool ModelInternals::hiddenByAssertion(const State& s, const ItemRecord& item) {
    if (s.assertions.empty()) return false;
    const Assertion& governing = s.assertions.back();
    if (item.systemItem) return !governing.allowedSystemItems.count(*item.systemItem);
    const auto bundle = bundleOf(s, item);
    return !bundle || !governing.allowedBundleIds.contains(*bundle);
}

QRectF ModelInternals::frame(const State& s, const ItemRecord& item) {
    if (!s.plugged && item.placed) return item.lastFrame;
    const DisplayConfig* main = mainDisplay(s);
    const double top = main ? main->y : 0;
    return QRectF(item.x, top, item.width, barHeight(s));
}

bool ModelInternals::onDisplay(const State& s, const ItemRecord& item) {
    const DisplayConfig* main = mainDisplay(s);
    if (!s.plugged || !main || !item.inRow || !item.placed) return false;
    const QRectF f = frame(s, item);
    return f.left() >= main->x + main->appMenuWidth && f.right() <= main->x + main->width &&
           f.height() <= main->height;
}

QPointF ModelInternals::clampToDisplays(const State& s, QPointF point) {
    if (!s.plugged || s.displays.empty()) return point;
    QPointF best;
    double bestDistance = -1;
    for (const auto& d : s.displays) {
        // The last addressable point lies one point inside the far edges.
        const double x = std::clamp(point.x(), d.x, d.x + std::max(0.0, d.width - 1));
        const double y = std::clamp(point.y(), d.y, d.y + std::max(0.0, d.height - 1));
        const double distance = std::hypot(point.x() - x, point.y() - y);
        if (bestDistance < 0 || distance < bestDistance) {
            best = QPointF(x, y);
            bestDistance = distance;
        }
    }
    return best;
}

QPointF ModelInternals::toScreen(const State& s, QPointF global) {
    const DisplayConfig* main = mainDisplay(s);
    const double h = main ? main->height : 0;
    return QPointF(global.x(), h - global.y());
}

StatusItemRecord ModelInternals::record(const State& s, const ItemRecord& item) {
    StatusItemRecord bar;
    bar.window = item.window;
    bar.pid = ownerPid(s, item);
    bar.owner = ownerName(s, item);
    bar.name = item.name;
    bar.x = item.x;
    bar.width = item.width;
    bar.height = barHeight(s);
    bar.position = item.position;
    bar.fixed = item.fixed;
    bar.own = item.app < 0;
    bar.onDisplay = onDisplay(s, item);
    bar.onScreen = exists(s, item) && !hiddenByAssertion(s, item);
    return bar;
}

double ModelInternals::movableRowRight(const State& s) {
    double fixedWidth = 0;
    for (const auto& item : s.items) {
        if (item.fixed && item.inRow) fixedWidth += item.width;
    }
    return displayWidth(s) - fixedWidth;
}

double ModelInternals::leftEndPosition(const State& s, quint32 except) {
    double position = 0;
    bool any = false;
    for (const auto& item : s.items) {
        if (item.fixed || item.window == except || !exists(s, item)) continue;
        position = any ? std::max(position, item.position + 1) : item.position + 1;
        any = true;
    }
    return position;
}

void ModelInternals::relayout(DesktopModel& model, State& s, Effects& effects) {
    bool moved = false;
    for (auto& item : s.items) {
        const bool inRow = exists(s, item) && !hiddenByAssertion(s, item);
        if (item.inRow != inRow) moved = true;
        item.inRow = inRow;
    }
    // Frames keep their last values while no display is plugged.
    if (!s.plugged) {
        if (moved) effects.add([&model] { Q_EMIT model.changed(); });
        return;
    }
    const double width = displayWidth(s);
    double fixedWidth = 0;
    for (const auto& item : s.items) {
        if (item.fixed && item.inRow) fixedWidth += item.width;
    }
    double x = width - fixedWidth;
    for (auto& item : s.items) {
        if (!item.fixed || !item.inRow) continue;
        if (!item.placed || item.x != x) moved = true;
        item.x = x;
        item.placed = true;
        x += item.width;
    }
    std::vector<ItemRecord*> movable;
    for (auto& item : s.items) {
        if (!item.fixed && item.inRow) movable.push_back(&item);
    }
    std::stable_sort(movable.begin(), movable.end(), [](const ItemRecord* a, const ItemRecord* b) {
        if (a->position != b->position) return a->position < b->position;
        return a->order < b->order;
    });
    double right = width - fixedWidth;
    for (ItemRecord* item : movable) {
        const double left = right - item->width;
        if (!item->placed || item->x != left) moved = true;
        item->x = left;
        item->placed = true;
        right = left;
    }
    for (auto& item : s.items) {
        if (item.placed) item.lastFrame = frame(s, item);
    }
    if (moved) effects.add([&model] { Q_EMIT model.changed(); });
}

void ModelInternals::createForeignItem(DesktopModel& model, State& s, int app, int config, Effects& effects) {
    const ApplicationConfig& appConfig = s.apps[app].config;
    const ItemConfig& itemConfig = appConfig.items[config];
    ItemRecord item;
    item.window = s.nextWindow++;
    item.app = app;
    item.config = config;
    item.name = itemConfig.name;
    item.width = itemConfig.width;
    item.fixed = itemConfig.fixed;
    item.systemItem = itemConfig.systemItem;
    const auto stored = s.storedPositions.find(storedKey(appConfig.name, config));
    item.position = stored != s.storedPositions.end() ? stored->second : itemConfig.position;
    item.order = s.nextOrder++;
    item.look.symbol = itemConfig.symbol;
    item.look.text = itemConfig.text;
    item.look.color = itemConfig.color.value_or(QColor());
    s.items.push_back(item);
    (void)model;
    (void)effects;
}

// ---------------------------------------------------------------- the bar as drivers see it

std::vector<StatusItemRecord> DesktopModel::barItems() const {
    std::lock_guard lock(mutex_);
    const State& s = *state_;
    std::vector<const ItemRecord*> inRow, outOfRow;
    for (const auto& item : s.items) {
        if (!M::exists(s, item)) continue;
        (item.inRow ? inRow : outOfRow).push_back(&item);
    }
    std::stable_sort(inRow.begin(), inRow.end(),
                     [](const ItemRecord* a, const ItemRecord* b) { return a->x < b->x; });
    std::vector<StatusItemRecord> items;
    for (const ItemRecord* item : inRow) items.push_back(M::record(s, *item));
    for (const ItemRecord* item : outOfRow) items.push_back(M::record(s, *item));
    return items;
}

std::optional<StatusItemRecord> DesktopModel::barItem(quint32 window) const {
    std::lock_guard lock(mutex_);
    const ItemRecord* item = M::item(*state_, window);
    if (!item || !M::exists(*state_, *item)) return std::nullopt;
    return M::record(*state_, *item);
}

std::optional<StatusItemRecord> DesktopModel::itemAt(QPointF global) const {
    std::lock_guard lock(mutex_);
    for (const auto& item : state_->items) {
        if (M::onDisplay(*state_, item) && M::frame(*state_, item).contains(global))
            return M::record(*state_, item);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- Brisel's own items

quint32 DesktopModel::createOwnItem(double length) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    ItemRecord item;
    item.window = s.nextWindow++;
    item.name = QStringLiteral("Item-0");
    item.width = length;
    item.order = s.nextOrder++;
    item.position = M::leftEndPosition(s, item.window);
    s.items.push_back(item);
    M::relayout(*this, s, effects);
    return item.window;
}

void DesktopModel::removeOwnItem(quint32 window) {
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    if (s.tracked.open && s.tracked.itemWindow == window) s.tracked.open = false;
    if (s.pendingDrag == window) s.pendingDrag.reset();
    s.items.erase(
        std::remove_if(s.items.begin(), s.items.end(),
                       [&](const ItemRecord& item) { return item.app < 0 && item.window == window; }),
        s.items.end());
    M::relayout(*this, s, effects);
}

double DesktopModel::ownItemLength(quint32 window) const {
    std::lock_guard lock(mutex_);
    const ItemRecord* item = M::item(*state_, window);
    return item ? item->width : 0;
}

void DesktopModel::setOwnItemLength(quint32 window, double length) {
    Effects effects;
    std::lock_guard lock(mutex_);
    ItemRecord* item = M::item(*state_, window);
    if (!item || item->width == length) return;
    item->width = length;
    M::relayout(*this, *state_, effects);
    effects.add([this] { Q_EMIT changed(); });
}

QString DesktopModel::ownItemAutosaveName(quint32 window) const {
    std::lock_guard lock(mutex_);
    const ItemRecord* item = M::item(*state_, window);
    return item ? item->autosaveName : QString();
}

void DesktopModel::setOwnItemAutosaveName(quint32 window, const QString& name) {
    // Read before taking the lock: the defaults store is its own service.
    const std::optional<Value> stored =
        name.isEmpty() ? std::nullopt : Defaults::standard().object(preferredPositionKey(name));
    Effects effects;
    std::lock_guard lock(mutex_);
    State& s = *state_;
    ItemRecord* item = M::item(s, window);
    if (!item) return;
    item->autosaveName = name;
    item->name = name.isEmpty() ? QStringLiteral("Item-0") : name;
    const std::optional<double> position = stored ? stored->toNumber() : std::nullopt;
    item->position = position ? *position : M::leftEndPosition(s, window);
    M::relayout(*this, s, effects);
}

bool DesktopModel::ownItemVisible(quint32 window) const {
    std::lock_guard lock(mutex_);
    const ItemRecord* item = M::item(*state_, window);
    return item && item->visible;
}

void DesktopModel::setOwnItemVisible(quint32 window, bool visible) {
    Effects effects;
    std::lock_guard lock(mutex_);
    ItemRecord* item = M::item(*state_, window);
    if (!item || item->visible == visible) return;
    item->visible = visible;
    M::relayout(*this, *state_, effects);
}

ItemLook DesktopModel::ownItemLook(quint32 window) const {
    std::lock_guard lock(mutex_);
    const ItemRecord* item = M::item(*state_, window);
    return item ? item->look : ItemLook{};
}

void DesktopModel::updateOwnItemLook(quint32 window, const std::function<void(ItemLook&)>& change) {
    Effects effects;
    std::lock_guard lock(mutex_);
    ItemRecord* item = M::item(*state_, window);
    if (!item) return;
    change(item->look);
    effects.add([this] { Q_EMIT changed(); });
}

QString DesktopModel::ownItemToolTip(quint32 window) const {
    std::lock_guard lock(mutex_);
    const ItemRecord* item = M::item(*state_, window);
    return item ? item->toolTip : QString();
}

void DesktopModel::setOwnItemToolTip(quint32 window, const QString& toolTip) {
    std::lock_guard lock(mutex_);
    if (ItemRecord* item = M::item(*state_, window)) item->toolTip = toolTip;
}

void DesktopModel::setOwnItemAction(quint32 window, std::function<void()> action) {
    std::lock_guard lock(mutex_);
    if (ItemRecord* item = M::item(*state_, window)) item->action = std::move(action);
}

void DesktopModel::setOwnItemSendActionOn(quint32 window, std::uint64_t mask) {
    std::lock_guard lock(mutex_);
    if (ItemRecord* item = M::item(*state_, window)) item->sendMask = mask;
}

void DesktopModel::setOwnItemMenu(quint32 window, std::shared_ptr<Menu> menu) {
    std::lock_guard lock(mutex_);
    if (ItemRecord* item = M::item(*state_, window)) item->menu = std::move(menu);
}

std::shared_ptr<Menu> DesktopModel::ownItemMenu(quint32 window) const {
    std::lock_guard lock(mutex_);
    const ItemRecord* item = M::item(*state_, window);
    return item ? item->menu : nullptr;
}

std::optional<QRectF> DesktopModel::ownItemFrameInScreen(quint32 window) const {
    std::lock_guard lock(mutex_);
    const State& s = *state_;
    const ItemRecord* item = M::item(s, window);
    if (!item || !item->placed || !item->visible) return std::nullopt;
    const QRectF f = M::frame(s, *item);
    const DisplayConfig* main = M::mainDisplay(s);
    const double h = main ? main->height : 0;
    return QRectF(f.x(), h - f.y() - f.height(), f.width(), f.height());
}

// ---------------------------------------------------------------- where a dropped item lands

bool ModelInternals::drop(DesktopModel& model, State& s, quint32 window, double toX, Effects& effects) {
    ItemRecord* dragged = item(s, window);
    if (!dragged || dragged->fixed || !dragged->inRow) return false;

    // The row as it stands, left to right, with the dragged item still in its slot.
    std::vector<ItemRecord*> row;
    for (auto& candidate : s.items) {
        if (!candidate.fixed && candidate.inRow) row.push_back(&candidate);
    }
    std::stable_sort(row.begin(), row.end(),
                     [](const ItemRecord* a, const ItemRecord* b) { return a->x < b->x; });
    const auto slot = std::find(row.begin(), row.end(), dragged) - row.begin();
    const double w = dragged->width;
    const double p = toX + w + 2;
    const double rowRight = movableRowRight(s);
    const double display = displayWidth(s);

    std::vector<ItemRecord*> others;
    for (ItemRecord* candidate : row) {
        if (candidate != dragged) others.push_back(candidate);
    }
    // The place in `others` (left to right) where the dragged item goes.
    std::optional<size_t> insertAt;
    auto indexOf = [&](const ItemRecord* target) {
        return size_t(std::find(others.begin(), others.end(), target) - others.begin());
    };

    if (dragged->hasPreviousSlot && std::abs(toX - dragged->previousLeft) <= 0.5) {
        if (!dragged->previousLeftNeighbour) {
            insertAt = 0;
        } else if (ItemRecord* neighbour = item(s, *dragged->previousLeftNeighbour);
                   neighbour && neighbour != dragged && neighbour->inRow && !neighbour->fixed) {
            insertAt = indexOf(neighbour) + 1;
        }
    }
    if (!insertAt) {
        if (p > dragged->x && p < dragged->x + w) return false;
        for (ItemRecord* candidate : others) {
            if (candidate->width > display && p > candidate->x && p < candidate->x + candidate->width) {
                insertAt = indexOf(candidate) + 1;
                break;
            }
        }
    }
    if (!insertAt) {
        // Seams: the left edges of the other items and the right end of the row.
        std::optional<double> seam;
        if (rowRight <= p) seam = rowRight;
        for (ItemRecord* candidate : others) {
            if (candidate->x <= p && (!seam || candidate->x > *seam)) seam = candidate->x;
        }
        if (!seam) {
            insertAt = 0;
        } else if (*seam == rowRight && !std::any_of(others.begin(), others.end(),
                                                     [&](const ItemRecord* c) { return c->x == rowRight; })) {
            insertAt = others.size();
        } else {
            size_t index = others.size();
            for (size_t i = 0; i < others.size(); ++i) {
                if (others[i]->x == *seam) {
                    index = i;
                    break;
                }
            }
            insertAt = index;
        }
    }
    if (*insertAt == size_t(slot)) return false;

    const double leftBefore = dragged->x;
    const std::optional<quint32> neighbourBefore =
        slot > 0 ? std::optional<quint32>(row[slot - 1]->window) : std::nullopt;
    std::vector<ItemRecord*> order = others;
    order.insert(order.begin() + std::ptrdiff_t(*insertAt), dragged);
    // Re-pack right-anchored: each position becomes the actual distance from the row's right end.
    double distance = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->position = distance;
        distance += (*it)->width;
    }
    dragged->hasPreviousSlot = true;
    dragged->previousLeft = leftBefore;
    dragged->previousLeftNeighbour = neighbourBefore;
    relayout(model, s, effects);
    persistPositions(model, s, effects);
    return true;
}

void ModelInternals::persistPositions(DesktopModel& model, State& s, Effects& effects) {
    std::vector<std::pair<QString, double>> own;
    bool othersChanged = false;
    for (const auto& item : s.items) {
        if (item.fixed || !item.inRow) continue;
        if (item.app < 0) {
            if (!item.autosaveName.isEmpty())
                own.emplace_back(preferredPositionKey(item.autosaveName), item.position);
        } else {
            const QString key = storedKey(s.apps[item.app].config.name, item.config);
            auto it = s.storedPositions.find(key);
            if (it == s.storedPositions.end() || it->second != item.position) {
                s.storedPositions[key] = item.position;
                othersChanged = true;
            }
        }
    }
    effects.add([own] {
        Defaults& defaults = Defaults::standard();
        for (const auto& [key, position] : own) {
            const auto stored = defaults.object(key);
            const auto number = stored ? stored->toNumber() : std::nullopt;
            if (number && *number == position) continue;
            if (position == std::floor(position) && std::abs(position) < 1e15) {
                defaults.set(key, Value(qint64(position)));
            } else {
                defaults.set(key, Value(position));
            }
        }
    });
    const QString path = model.hooks_.statePath;
    if (othersChanged && !path.isEmpty()) {
        effects.add([path, name = model.scenario_.name, positions = s.storedPositions] {
            writeStoredPositions(path, name, positions);
        });
    }
}

}  // namespace platform::desktop
