/*
 * Copies the items that pass both key sets into a new list and leaves the input untouched.
 */
#include "app/PanelFilter.h"

namespace PanelFilter {

std::vector<BarItem> shown(const std::vector<BarItem>& items, const std::set<QString>& hiddenKeys,
                           const std::set<QString>& pinnedKeys) {
    std::vector<BarItem> kept;
    kept.reserve(items.size());
    for (const BarItem& item : items) {
        // Being in one set is enough to drop an item.
        if (!hiddenKeys.contains(item.key) && !pinnedKeys.contains(item.key)) kept.push_back(item);
    }
    return kept;
}

}  // namespace PanelFilter
