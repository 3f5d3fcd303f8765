/*
 * Each entry starts from preset fields, and the chainable setters replace one field with another
 * value, one of the wrong type, or nothing. value() then turns the entry into a map, and
 * windowList() does so for several entries, keeping their order. Nothing is validated on the way,
 * so a malformed entry comes out exactly as stated.
 */
#pragma once
// Builders for window-list dictionaries as the window server gives them, so a test can state one
// window per line and then break exactly the field it is about.

#include "platform/api/Value.h"
#include "platform/api/WindowServer.h"

#include <QString>

#include <optional>

namespace testSupport {

// A default entry has no number and no bounds, so those two keys are absent until item() or a
// setter supplies them.
struct WindowEntry {
    std::optional<platform::Value> layer = platform::Value(25);
    std::optional<platform::Value> number;
    std::optional<platform::Value> pid = platform::Value(500);
    std::optional<platform::Value> owner = platform::Value("Notefox");
    std::optional<platform::Value> name = platform::Value("Item-0");
    std::optional<platform::Value> bounds;

    static platform::Value rect(double x, double y, double w, double h) {
        return platform::Value(platform::ValueMap{{"X", platform::Value(x)},
                                                  {"Y", platform::Value(y)},
                                                  {"Width", platform::Value(w)},
                                                  {"Height", platform::Value(h)}});
    }

    // A well-formed status item.
    static WindowEntry item(qint64 number, double x, double width = 22, double height = 24) {
        WindowEntry entry;
        entry.number = platform::Value(number);
        // The top edge is fixed at 0, so item(7, 100) spans x 100 to 122 and y 0 to 24.
        entry.bounds = rect(x, 0, width, height);
        return entry;
    }

    // Passing std::nullopt drops the key, while a value of another type keeps it. The returned
    // reference is to this entry, so a chain begun on a temporary must be used or copied within
    // the same expression.
    WindowEntry& withOwner(std::optional<platform::Value> value) {
        owner = std::move(value);
        return *this;
    }
    WindowEntry& withName(std::optional<platform::Value> value) {
        name = std::move(value);
        return *this;
    }
    WindowEntry& withLayer(std::optional<platform::Value> value) {
        layer = std::move(value);
        return *this;
    }
    WindowEntry& withNumber(std::optional<platform::Value> value) {
        number = std::move(value);
        return *this;
    }
    WindowEntry& withPid(std::optional<platform::Value> value) {
        pid = std::move(value);
        return *this;
    }
    WindowEntry& withBounds(std::optional<platform::Value> value) {
        bounds = std::move(value);
        return *this;
    }

    platform::Value value() const {
        using namespace platform;
        ValueMap map;
        auto put = [&map](const QString& key, const std::optional<Value>& field) {
            // An empty field adds no key at all, rather than a key holding a null value.
            if (field) map.emplace(key, *field);
        };
        put(WindowKey::layer, layer);
        put(WindowKey::number, number);
        put(WindowKey::ownerPID, pid);
        put(WindowKey::ownerName, owner);
        put(WindowKey::name, name);
        put(WindowKey::bounds, bounds);
        return Value(std::move(map));
    }
};

inline platform::Value windowList(std::initializer_list<WindowEntry> entries) {
    platform::ValueList list;
    // Entries with equal numbers are all kept, and no entries give an empty list.
    for (const WindowEntry& entry : entries) list.push_back(entry.value());
    return platform::Value(std::move(list));
}

}  // namespace testSupport
