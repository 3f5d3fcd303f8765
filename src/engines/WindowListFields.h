#pragma once
// Reading the window server's window dictionaries by their keys, each of a fixed kind: a value of
// another kind counts as missing. Shared by the window-list scans.

#include "platform/api/Value.h"

#include <QString>

#include <optional>
#include <vector>

namespace WindowListFields {

// Status items and the system's menu-bar extras are windows of this layer.
inline constexpr qint64 statusWindowLayer = 25;
// A taller status-layer window is no menu-bar item.
inline constexpr double maxItemHeight = 40;

// Whether a window is one of the program's own (its status items, panel and menus).
inline bool isOwnWindow(const QString& owner, const QString& name) {
    return owner == QLatin1String("Brisel") || name.startsWith(QLatin1String("Brisel"));
}

struct Bounds {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The entries of a window list, in order; absent when there is no list or it is not a list of
// dictionaries throughout. The pointers live as long as `list`.
std::optional<std::vector<const platform::ValueMap*>> dictionaries(
    const std::optional<platform::Value>& list);

// An integer value (a real or a boolean counts as missing).
std::optional<qint64> integer(const platform::ValueMap& window, const QString& key);
// An integer that fits 32 signed bits.
std::optional<qint32> int32(const platform::ValueMap& window, const QString& key);
std::optional<QString> text(const platform::ValueMap& window, const QString& key);
// `kCGWindowBounds`: a dictionary whose every value is a real, holding "X", "Y", "Width" and "Height".
std::optional<Bounds> bounds(const platform::ValueMap& window);

// The ordering of every scan: ascending x, ties in list order (use with a stable sort). A NaN x sorts
// last so the ordering stays strict and weak.
inline bool lessX(double a, double b) {
    if (a != a) return false;
    if (b != b) return true;
    return a < b;
}

}  // namespace WindowListFields
