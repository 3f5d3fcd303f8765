/*
 * Unpacks the loosely typed window list in two steps: first the list into dictionaries, then
 * single fields out of one dictionary. Failures travel as empty optionals, so a scan decides for
 * itself whether to skip a window or use a default.
 */
#include "engines/WindowListFields.h"

#include "platform/api/WindowServer.h"

#include <limits>

namespace WindowListFields {

using platform::Value;
using platform::ValueMap;

std::optional<std::vector<const ValueMap*>> dictionaries(const std::optional<Value>& list) {
    if (!list) return std::nullopt;
    const auto* entries = list->toArray();
    if (!entries) return std::nullopt;
    std::vector<const ValueMap*> result;
    result.reserve(entries->size());
    for (const Value& entry : *entries) {
        const ValueMap* window = entry.toDictionary();
        // One entry of another kind rejects the whole list, not just that entry.
        if (!window) return std::nullopt;
        result.push_back(window);
    }
    return result;
}

// The pointer refers into the dictionary and is null for a missing key, so no value is copied.
static const Value* find(const ValueMap& window, const QString& key) {
    auto it = window.find(key);
    return it == window.end() ? nullptr : &it->second;
}

std::optional<qint64> integer(const ValueMap& window, const QString& key) {
    const Value* value = find(window, key);
    return value ? value->toInteger() : std::nullopt;
}

std::optional<qint32> int32(const ValueMap& window, const QString& key) {
    auto value = integer(window, key);
    // The range is tested in 64 bits before narrowing: 3000000000 gives nothing instead of
    // wrapping to a negative number.
    if (!value || *value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(*value);
}

std::optional<QString> text(const ValueMap& window, const QString& key) {
    const Value* value = find(window, key);
    return value ? value->toText() : std::nullopt;
}

std::optional<Bounds> bounds(const ValueMap& window) {
    const Value* value = find(window, platform::WindowKey::bounds);
    const ValueMap* map = value ? value->toDictionary() : nullptr;
    if (!map) return std::nullopt;
    // Covers entries under other keys too: an extra text value makes the bounds absent even if all
    // four parts are fine.
    for (const auto& entry : *map) {
        if (!entry.second.isReal()) return std::nullopt;
    }
    static const QString kX = QStringLiteral("X"), kY = QStringLiteral("Y"), kWidth = QStringLiteral("Width"),
                         kHeight = QStringLiteral("Height");
    auto part = [map](const QString& key) -> std::optional<double> {
        auto it = map->find(key);
        return it == map->end() ? std::nullopt : it->second.toReal();
    };
    auto x = part(kX), width = part(kWidth), y = part(kY), height = part(kHeight);
    // There is no default for a missing part; a frame is complete or absent.
    if (!x || !width || !y || !height) return std::nullopt;
    return Bounds{*x, *y, *width, *height};
}

}  // namespace WindowListFields
