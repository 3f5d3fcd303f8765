#pragma once
// Choosing where a detected item goes: the placement is stored, and when the item enters or leaves
// the bar the status-item controller is asked to pin or unpin it. A request the controller refuses (a
// capture pass or arrange mode is under way) moves nothing, so the old placement is stored again: the
// preferences never say "bar" for an item that stayed where it was.

#include "base/Preferences.h"
#include "settings/StatusBarLink.h"

#include <QString>

#include <optional>

// The pin request a change of placement makes: pinned true when the item enters the bar, false when it
// leaves it, none for every other change.
std::optional<bool> pinRequestFor(ItemPlacement old, ItemPlacement chosen);

// Reads the old placement, stores the chosen one, then sends the request (if any).
void choosePlacement(Preferences& prefs, StatusBarLink& controller, const QString& key, ItemPlacement chosen);

QString toString(ItemPlacement placement);
std::optional<ItemPlacement> placementFromString(const QString& name);
