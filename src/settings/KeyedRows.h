#pragma once
// Rows of a list that stand for keys rather than for positions: when the list changes, each row goes
// with its key to its new place, and only a new key gets a new row, so a row that the user is about to
// click keeps standing for the item it shows.

#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_map>
#include <vector>

// The rows for `keys` in order: each row of `current` taken over by the first use of its key, a row
// made by `make` for every key without one. Nothing when `current` already stands for `keys` in that
// order. Rows of `current` that are not among the answer are the caller's to drop.
template <class Row, class KeyOf, class Make>
std::optional<std::vector<Row*>> rowsForKeys(const std::vector<Row*>& current, const QStringList& keys,
                                             KeyOf keyOf, Make make) {
    bool same = static_cast<qsizetype>(current.size()) == keys.size();
    for (size_t i = 0; same && i < current.size(); ++i)
        same = keyOf(current[i]) == keys[static_cast<qsizetype>(i)];
    if (same) return std::nullopt;
    std::unordered_map<QString, std::vector<Row*>> byKey;
    for (auto it = current.rbegin(); it != current.rend(); ++it) byKey[keyOf(*it)].push_back(*it);
    std::vector<Row*> next;
    next.reserve(static_cast<size_t>(keys.size()));
    for (const QString& key : keys) {
        std::vector<Row*>& free = byKey[key];
        if (free.empty()) {
            next.push_back(make(key));
        } else {
            next.push_back(free.back());
            free.pop_back();
        }
    }
    return next;
}
