/*
 * Separates the decision whether a change needs a pin request from carrying it out, and converts
 * placements to names and back.
 */
#include "settings/PlacementChoice.h"

std::optional<bool> pinRequestFor(ItemPlacement old, ItemPlacement chosen) {
    // Only being in the bar counts: panel to bar gives true, bar to off gives false, and panel to
    // off gives no request.
    const bool wasBar = old == ItemPlacement::bar;
    const bool isBar = chosen == ItemPlacement::bar;
    if (wasBar == isBar) return std::nullopt;
    return isBar;
}

void choosePlacement(Preferences& prefs, StatusBarLink& controller, const QString& key,
                     ItemPlacement chosen) {
    // Read before it is overwritten, as both the decision and the rollback need it.
    const ItemPlacement old = prefs.placement(key);
    prefs.setPlacement(key, chosen);
    const std::optional<bool> pinned = pinRequestFor(old, chosen);
    if (!pinned) return;
    if (controller.setItemPinned(key, *pinned) == PinRequest::refused) prefs.setPlacement(key, old);
}

QString toString(ItemPlacement placement) {
    switch (placement) {
        case ItemPlacement::bar:
            return QStringLiteral("bar");
        case ItemPlacement::panel:
            return QStringLiteral("panel");
        case ItemPlacement::off:
            return QStringLiteral("off");
    }
    return QStringLiteral("panel");
}

std::optional<ItemPlacement> placementFromString(const QString& name) {
    // Compares with the names from toString(), so both directions stay in step; the match is
    // case-sensitive.
    for (const ItemPlacement placement : {ItemPlacement::bar, ItemPlacement::panel, ItemPlacement::off}) {
        if (toString(placement) == name) return placement;
    }
    return std::nullopt;
}
