/*
 * Tells the kinds apart by the variant's held type; rates have no key.
 */
#include "panel/TileContent.h"

QString tileIdentity(const TileContent& content) {
    if (const auto* stat = std::get_if<Stat>(&content)) return stat->key;
    if (const auto* item = std::get_if<BarItem>(&content)) return item->key;
    return QStringLiteral("sys.net");
}
