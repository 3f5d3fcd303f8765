// Reveal on hover: a pointer that comes to the chevron opens the panel (separator mode) or shows the
// hidden items (engine mode).

#include "app/StatusBarController.h"

#include "base/Preferences.h"
#include "platform/api/PointerInRect.h"

namespace {

// How far around the chevron's window the pointer counts as on it.
constexpr double kHoverMargin = 3;

}  // namespace

void StatusBarController::setupHover() {
    platform::EventMonitors& monitors = platform::EventMonitors::shared();
    if (hoverMonitor) {
        monitors.removeMonitor(*hoverMonitor);
        hoverMonitor.reset();
    }
    if (!Preferences::shared().revealOnHover()) return;
    hoverMonitor = monitors.addGlobalMonitor(platform::eventMask(platform::EventType::MouseMoved),
                                             weakly(&StatusBarController::handleHover));
}

void StatusBarController::handleHover() {
    if (!Preferences::shared().revealOnHover() || tileOpen || arranging) return;
    platform::StatusBarButton* button = mainItem->button();
    const std::optional<QRectF> frame = button ? button->windowFrame() : std::nullopt;
    if (!frame) return;
    const QRectF area = frame->adjusted(-kHoverMargin, -kHoverMargin, kHoverMargin, kHoverMargin);
    if (!platform::pointerInRect(platform::EventMonitors::shared().pointerLocation(), area)) {
        hoverWaitsForExit = false;
        return;
    }
    if (hoverWaitsForExit) return;
    if (usesEngine) {
        // Also after a restriction that failed: the items show already, and the end of this reveal
        // tries the restriction again.
        if (!engineRevealed) engineReveal();
    } else {
        openTile();
    }
}
