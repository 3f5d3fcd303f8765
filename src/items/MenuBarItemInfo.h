#pragma once
// One menu-bar item window as every engine passes it around: window number, frame in the window
// server's global coordinates (origin at the top left of the main display, y down), owner and name.

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <functional>

struct MenuBarItemInfo {
    qint64 id = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString owner;
    QString name;

    double centerX() const { return x + width * 0.5; }
    double centerY() const { return y + height * 0.5; }
    // The system's own items, by their exact window names.
    bool isSystem() const;

    bool operator==(const MenuBarItemInfo&) const = default;
};

size_t qHash(const MenuBarItemInfo& info, size_t salt = 0);

template <>
struct std::hash<MenuBarItemInfo> {
    size_t operator()(const MenuBarItemInfo& info) const { return qHash(info); }
};
