#pragma once
// What one tile of the panel shows: a system figure, a hidden menu-bar item, or the network rates in
// megabytes (10^6 bytes) per second.

#include "items/BarItem.h"
#include "items/Stat.h"

#include <QString>

#include <variant>

struct NetRates {
    double down = 0;
    double up = 0;
};

using TileContent = std::variant<Stat, BarItem, NetRates>;

// The key that names a tile across evaluations of the panel: the figure's or the item's key, "sys.net"
// for the network tile.
QString tileIdentity(const TileContent& content);
