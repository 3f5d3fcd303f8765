/*
 * Ranks a section's items by a stored list of keys and rewrites that list when a tile is moved.
 * `move()` updates the list in memory, stores it, raises the revision and only then emits
 * `changed()`, so a listener that calls `ordered()` or `rev()` sees the new state.
 */
#include "panel/TileModel.h"

#include "platform/api/Defaults.h"

#include <QHash>

#include <algorithm>

static const QString kTileOrderKey = QStringLiteral("brisel.tileOrder");

TileModel& TileModel::shared() {
    static TileModel instance;
    return instance;
}

TileModel::TileModel()
    : order(platform::Defaults::standard().stringArrayForKey(kTileOrderKey).value_or(QStringList())) {}

std::vector<BarItem> TileModel::ordered(const std::vector<BarItem>& items) const {
    if (order.isEmpty()) return items;
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < order.size(); ++i) position.insert(order[i], i);
    std::vector<std::pair<qsizetype, const BarItem*>> ranked;
    ranked.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        auto it = position.constFind(items[i].key);
        // With the order [b, a], items a, b, c rank 1, 0 and 1000002, giving b, a, c. The offset
        // keeps unplaced items behind placed ones while the list has no more than a million keys.
        ranked.emplace_back(it != position.constEnd() ? *it : static_cast<qsizetype>(i) + 1000000, &items[i]);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BarItem> result;
    result.reserve(items.size());
    for (const auto& entry : ranked) result.push_back(*entry.second);
    return result;
}

void TileModel::move(const QString& dragged, const QString& before, const QStringList& within) {
    if (dragged == before || !within.contains(dragged)) return;
    QStringList section = within;
    section.removeAll(dragged);
    qsizetype at = section.indexOf(before);
    // When `before` is not in the section, the dragged key goes last.
    if (at >= 0) {
        section.insert(at, dragged);
    } else {
        section.append(dragged);
    }
    QStringList newOrder;
    // Keys outside this section keep their relative order, so moving the section to the end of the
    // list leaves the ranking of other sections unchanged.
    for (const QString& key : std::as_const(order)) {
        if (!within.contains(key)) newOrder.append(key);
    }
    newOrder.append(section);
    order = newOrder;
    platform::ValueList stored;
    stored.reserve(order.size());
    for (const QString& key : std::as_const(order)) stored.emplace_back(key);
    platform::Defaults::standard().set(kTileOrderKey, platform::Value(std::move(stored)));
    ++revision;
    Q_EMIT changed();
}
