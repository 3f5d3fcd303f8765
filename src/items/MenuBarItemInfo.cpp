/*
 * Recognises system items by window name and hashes an item for use in hashed containers.
 */
#include "items/MenuBarItemInfo.h"

#include <QStringList>

bool MenuBarItemInfo::isSystem() const {
    static const QStringList systemNames = {
        QStringLiteral("Battery"), QStringLiteral("Bluetooth"),  QStringLiteral("WiFi"),
        QStringLiteral("Clock"),   QStringLiteral("BentoBox-0"), QStringLiteral("Control Center"),
    };
    return systemNames.contains(name) || name.startsWith(QStringLiteral("com.apple."));
}

size_t qHash(const MenuBarItemInfo& info, size_t salt) {
    // Takes in the same seven fields as the defaulted equality, so equal items hash alike.
    return qHashMulti(salt, info.id, info.x, info.y, info.width, info.height, info.owner, info.name);
}
