// The temporary reveal: the hidden items stay shown until the next click outside the menu bar, or
// until 10 s pass without a click inside it.

#include "app/StatusBarController.h"

#include "platform/api/PointerInRect.h"
#include "platform/api/Screens.h"

#include <algorithm>

namespace {

constexpr double kRevealSafety = 10.0;
// A click outside the menu bar ends the reveal this much later, after the click has reached its target.
constexpr double kFinishAfterClick = 0.05;
// Escaped items are moved back once the collapsed layout stands.
constexpr double kReHideDelay = 0.2;
// The menu-bar strip is at least this high, also on a screen that reserves no room for it.
constexpr double kMinMenuBarHeight = 24;

}  // namespace

void StatusBarController::armRevealCollapse() {
    disarmRevealCollapse();
    const std::uint64_t downs = platform::eventMask(platform::EventType::LeftMouseDown) |
                                platform::eventMask(platform::EventType::RightMouseDown);
    revealCollapseMonitor = platform::EventMonitors::shared().addGlobalMonitor(
        downs, weakly([](StatusBarController& self) {
            if (self.clickIsInMenuBar()) {
                self.bumpRevealSafety();
            } else {
                platform::mainQueue::asyncAfter(kFinishAfterClick,
                                                self.weakly(&StatusBarController::finishReveal));
            }
        }));
    bumpRevealSafety();
}

void StatusBarController::disarmRevealCollapse() {
    if (revealCollapseMonitor) {
        platform::EventMonitors::shared().removeMonitor(*revealCollapseMonitor);
        revealCollapseMonitor.reset();
    }
    if (revealSafetyTimer) {
        revealSafetyTimer->invalidate();
        revealSafetyTimer.reset();
    }
}

void StatusBarController::bumpRevealSafety() {
    if (revealSafetyTimer) revealSafetyTimer->invalidate();
    revealSafetyTimer = platform::Timer::scheduled(kRevealSafety, false, platform::TimerMode::Default,
                                                   weakly(&StatusBarController::finishReveal));
}

void StatusBarController::finishReveal() {
    if (usesEngine) {
        engineCollapse();
        return;
    }
    // Until a tile's press has landed, the revealed items must stay where the press will look for them;
    // the watch stays armed, and the 10 s start again once the press is made.
    if (activationsPending > 0) return;
    disarmRevealCollapse();
    // A capture pass or a pin move under way keeps the separators at 1 point until it ends itself; the
    // collapse then takes effect with its end.
    if (!buildingCache && !pinning) restoreOwnItems();
    ensureCollapsed();
    platform::mainQueue::asyncAfter(kReHideDelay, weakly(&StatusBarController::reHideEscapedItems));
}

bool StatusBarController::clickIsInMenuBar() const {
    const QPointF p = platform::EventMonitors::shared().pointerLocation();
    const platform::Screens& screens = platform::Screens::shared();
    std::optional<platform::Screen> screen;
    for (const platform::Screen& candidate : screens.screens()) {
        if (platform::pointerInRect(p, candidate.frame)) {
            screen = candidate;
            break;
        }
    }
    if (!screen) screen = screens.mainScreen();
    if (!screen) return false;
    // Screen coordinates grow upwards: a rectangle's top edge is its largest y.
    const double top = screen->frame.bottom();
    const double reserved = top - screen->visibleFrame.bottom();
    return p.y() >= top - std::max(reserved, kMinMenuBarHeight);
}
