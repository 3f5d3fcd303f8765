/*
 * Works out colours, a size policy and a style sheet from the appearance passed in, and keeps no
 * state. Every result is a plain value fixed at the time of the call, so after a switch between
 * light and dark the callers have to ask again and apply the new one. The text, accent, divider
 * and thumb colours come from the platform's colour functions, while backgrounds and bevels are
 * set here.
 */
#include "settings/SettingsPalette.h"

using platform::ui::Appearance;
using platform::ui::Foreground;

namespace settingsLook {

QColor windowBackground(Appearance appearance) {
    return appearance == Appearance::dark ? QColor(0x32, 0x32, 0x34) : QColor(0xEC, 0xEC, 0xEC);
}

QPalette palette(Appearance appearance) {
    const bool dark = appearance == Appearance::dark;
    const QColor window = windowBackground(appearance);
    const QColor text = platform::ui::foreground(Foreground::primary, appearance);
    const QColor field = dark ? QColor(0x48, 0x48, 0x4B) : QColor(0xFF, 0xFF, 0xFF);
    const QColor accent = platform::ui::systemColor(platform::ui::SystemColor::blue, appearance);
    QPalette p;
    // Active and inactive get the same colours, so controls look no different when the window
    // loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, field);
        // The same as Base, so lists with alternating rows show no stripes.
        p.setColor(group, QPalette::AlternateBase, field);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, field);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, accent);
        p.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        p.setColor(group, QPalette::PlaceholderText,
                   platform::ui::foreground(Foreground::secondary, appearance));
        // The bevel roles run from lightest to darkest in both appearances: in dark 5A, 48, 3A, 22
        // and in light FF, F4, C8, A0.
        p.setColor(group, QPalette::Light, dark ? QColor(0x5A, 0x5A, 0x5E) : QColor(0xFF, 0xFF, 0xFF));
        p.setColor(group, QPalette::Midlight, dark ? QColor(0x48, 0x48, 0x4B) : QColor(0xF4, 0xF4, 0xF4));
        p.setColor(group, QPalette::Mid, dark ? QColor(0x3A, 0x3A, 0x3C) : QColor(0xC8, 0xC8, 0xC8));
        p.setColor(group, QPalette::Dark, dark ? QColor(0x22, 0x22, 0x24) : QColor(0xA0, 0xA0, 0xA0));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, dark ? 160 : 60));
    }
    const QColor disabled = platform::ui::foreground(Foreground::tertiary, appearance);
    // Disabled controls keep the normal backgrounds; just their text turns fainter.
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, field);
    p.setColor(QPalette::Disabled, QPalette::Button, field);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return p;
}

QColor dividerColor(Appearance appearance) { return platform::ui::primaryColor(appearance, 0.1); }

QSizePolicy wideWrappingPolicy() {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With this flag a layout asks the widget's heightForWidth() instead of relying on the height
    // in its size hint, so it works for widgets that implement that method.
    policy.setHeightForWidth(true);
    return policy;
}

// The thumb is 6 wide: 11 for the bar, less its right margin of 2 and the handle's own margins of
// 1 and 2. The radius of 3 is half of that, which makes the ends round, so widths, margins and
// radius have to change together. The minimum height keeps the thumb easy to grab on a long page.
QString scrollBarStyle(Appearance appearance) {
    const QColor thumb = platform::ui::primaryColor(appearance, appearance == Appearance::dark ? 0.35 : 0.28);
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 11px; margin: 3px 2px 3px 0px; }"
               "QScrollBar::handle:vertical { background: rgba(%1, %2, %3, %4); border-radius: 3px; "
               "min-height: 32px;"
               " margin: 0px 1px 0px 2px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; border: none; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(thumb.red())
        .arg(thumb.green())
        .arg(thumb.blue())
        .arg(thumb.alpha());
}

}  // namespace settingsLook
