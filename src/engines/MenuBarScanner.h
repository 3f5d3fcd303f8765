#pragma once
// The candidate scan: the on-screen status-layer windows as `MenuBarItemInfo`, ascending x. Looser
// than the capture engine's scan: no width or process test, and the program's own windows stay.

#include "items/MenuBarItemInfo.h"

#include <vector>

namespace MenuBarScanner {

std::vector<MenuBarItemInfo> scan();

}  // namespace MenuBarScanner
