/*
 * Turns colour names into QColor values for the light or the dark appearance. The overloads
 * without an appearance ask currentAppearance() at each call and pass the answer to the ones that
 * take it. Foreground styles are the primary colour at a fixed opacity. No result is cached, so a
 * colour that a caller holds keeps its old variant after the desktop switches, until it is asked
 * for again.
 */
#include "platform/ui/Colors.h"

#include "platform/api/OwnWindows.h"

#include <algorithm>

namespace platform::ui {

Appearance currentAppearance() {
    // isInstalled() comes first so that shared() is reached only with a service in place; without
    // one the answer is light.
    if (OwnWindows::isInstalled() && OwnWindows::shared().isDarkAppearance()) return Appearance::dark;
    return Appearance::light;
}

QColor systemColor(SystemColor color, Appearance appearance) {
    const bool dark = appearance == Appearance::dark;
    switch (color) {
        case SystemColor::blue:
            return dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
        case SystemColor::green:
            return dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
        case SystemColor::indigo:
            return dark ? QColor(94, 92, 230) : QColor(88, 86, 214);
        case SystemColor::pink:
            return dark ? QColor(255, 55, 95) : QColor(255, 45, 85);
        case SystemColor::gray:
            return dark ? QColor(152, 152, 157) : QColor(142, 142, 147);
        case SystemColor::orange:
            return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
        case SystemColor::purple:
            return dark ? QColor(191, 90, 242) : QColor(175, 82, 222);
        case SystemColor::white:
            break;
    }
    // White is the same in both appearances; a value outside the enumeration would also end here.
    return QColor(255, 255, 255);
}

QColor systemColor(SystemColor color) { return systemColor(color, currentAppearance()); }

QColor primaryColor(Appearance appearance, double opacity) {
    QColor color = appearance == Appearance::dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    // Clamped because setAlphaF expects 0 to 1: an opacity of 1.3 becomes fully opaque, -0.2 fully
    // transparent.
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QColor primaryColor(double opacity) { return primaryColor(currentAppearance(), opacity); }

QColor foreground(Foreground style, Appearance appearance) {
    // The label colours' opacities over the window's background.
    switch (style) {
        case Foreground::primary:
            return primaryColor(appearance, 0.85);
        case Foreground::secondary:
            return primaryColor(appearance, appearance == Appearance::dark ? 0.55 : 0.5);
        case Foreground::tertiary:
            return primaryColor(appearance, 0.26);
    }
    return primaryColor(appearance);
}

QColor foreground(Foreground style) { return foreground(style, currentAppearance()); }

QColor rgb(double red, double green, double blue, double opacity) {
    // Only the opacity is clamped; the caller keeps the components within range.
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

QColor withOpacity(QColor color, double opacity) {
    // Multiplies the alpha already there: a colour at 0.5 with an opacity of 0.5 ends at 0.25.
    color.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

}  // namespace platform::ui
