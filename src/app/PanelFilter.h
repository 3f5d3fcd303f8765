#pragma once
// Which detected items the overflow panel offers: every one the user has neither hidden ("off") nor
// pinned to the menu bar ("bar").

#include "items/BarItem.h"

#include <QString>

#include <set>
#include <vector>

namespace PanelFilter {

// The items whose key is in neither set, in their order.
std::vector<BarItem> shown(const std::vector<BarItem>& items, const std::set<QString>& hiddenKeys,
                           const std::set<QString>& pinnedKeys);

}  // namespace PanelFilter
