/*
 * Builds the screen list afresh from the scenario's displays on each call, and picks the main
 * screen from it by the key window's position.
 */
#include "platform/desktop/SimulatedScreens.h"

namespace platform::desktop {

std::vector<Screen> SimulatedScreens::screens() const {
    std::vector<Screen> result;
    if (!model.displaysPlugged()) return result;
    for (const auto& display : model.scenario().displays) {
        const QRectF frame = model.rectToScreen(QRectF(display.x, display.y, display.width, display.height));
        QRectF visible = frame;
        // With y pointing up, a smaller height trims the top: 900 less 24 reserved leaves 876,
        // with the bottom edge unmoved.
        visible.setHeight(frame.height() - display.reservedTopOrDefault());
        result.push_back({frame, visible});
    }
    return result;
}

std::optional<Screen> SimulatedScreens::mainScreen() const {
    const auto all = screens();
    if (all.empty()) return std::nullopt;
    if (const auto key = model.keyWindow()) {
        if (const auto window = model.ownWindow(*key)) {
            const QPointF centre = model.rectToScreen(window->frame).center();
            for (const auto& screen : all) {
                if (screen.frame.contains(centre)) return screen;
            }
        }
    }
    // Reached without a key window, or when its centre lies on no screen.
    return all.front();
}

}  // namespace platform::desktop
