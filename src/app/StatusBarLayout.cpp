#include "app/StatusBarLayout.h"

#include "app/StatusBarController.h"

namespace StatusBarLayout {

Lengths lengths(const Zones& zones) {
    // Arrange mode narrows the chevron to 1 point so that it is no drop target of its own.
    const double chevron = zones.arranging ? 1 : StatusBarController::normalLength;
    if (zones.shrunk) return {chevron, 1, 1};
    const auto separator = [](bool shown) {
        return shown ? StatusBarController::sepLength : StatusBarController::collapsedLength;
    };
    return {chevron, separator(zones.expanded || zones.arranging),
            separator(zones.revealingAlways || zones.arranging)};
}

}  // namespace StatusBarLayout
