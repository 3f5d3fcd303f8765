// Clicks on the program's own items, the status menu and its entries, the overflow panel from the
// chevron, revealing from the menu with automatic re-hiding, and arrange mode.

#include "app/StatusBarController.h"
#include "app/StatusBarLayout.h"

#include "base/Languages.h"
#include "base/Localization.h"
#include "base/Preferences.h"
#include "panel/BriselBar.h"
#include "platform/api/Application.h"
#include "settings/ArrangeHUD.h"
#include "settings/SettingsWindowController.h"

namespace {

// A click this soon after the panel closed does not open it again: the click that closed it (on the
// chevron, which also takes the panel's key status) must not reopen it.
constexpr double kReopenGuard = 0.25;
// After the menu revealed the hidden zone, its items are read once they stand in place.
constexpr double kShowInBarRefreshDelay = 0.4;

// A menu and its submenus read from the right in a right-to-left interface language.
void drawInInterfaceDirection(platform::Menu& menu, bool rightToLeft) {
    menu.rightToLeft = rightToLeft;
    for (const auto& item : menu.items) {
        if (item->submenu) drawInInterfaceDirection(*item->submenu, rightToLeft);
    }
}

}  // namespace

void StatusBarController::mainClicked() {
    if (arranging) return;
    const std::optional<platform::Event> event = platform::Application::shared().currentEvent();
    if (event && (event->type == platform::EventType::RightMouseUp ||
                  (event->modifierFlags & platform::ModifierFlag::Control) != 0)) {
        showMenu();
        return;
    }
    if (usesEngine) {
        engineToggle();
    } else {
        toggleTile();
    }
}

void StatusBarController::showMenu() {
    if (usesEngine) {
        showEngineMenu();
        return;
    }
    auto menu = std::make_shared<platform::Menu>();
    const bool hide = expanded;
    menu->addItem(hide ? L(QStringLiteral("menu.hide")) : L(QStringLiteral("menu.show")),
                  weakly([hide](StatusBarController& self) { self.menuToggle(hide); }));
    menu->addItem(QStringLiteral("Menüleiste anordnen…"), weakly(&StatusBarController::menuArrange));
    if (alwaysSep) {
        const bool reveal = !revealingAlways;
        menu->addItem(L(QStringLiteral("menu.alwaysHidden")),
                      weakly([reveal](StatusBarController& self) { self.menuAlways(reveal); }));
    }
    menu->addSeparator();

    auto styles = std::make_shared<platform::Menu>();
    const TileStyle current = Preferences::shared().tileStyle();
    std::weak_ptr<StatusBarController> weak = weak_from_this();
    for (const TileStyle style : allTileStyles) {
        auto entry = styles->addItem(title(style), [weak](platform::MenuItem& sender) {
            if (const auto self = weak.lock()) self->menuPickStyle(sender);
        });
        entry->representedObject = toString(style);
        entry->state = style == current ? platform::MenuItemState::On : platform::MenuItemState::Off;
    }
    auto design = menu->addItem(QStringLiteral("Design"), nullptr);
    design->submenu = std::move(styles);
    menu->addSeparator();
    addApplicationEntries(*menu);
    popUpMenu(std::move(menu));
}

void StatusBarController::addApplicationEntries(platform::Menu& menu) {
    menu.addItem(L(QStringLiteral("menu.settings")), weakly(&StatusBarController::menuSettings),
                 QStringLiteral(","));
    menu.addItem(L(QStringLiteral("menu.about")), weakly(&StatusBarController::menuAbout));
    menu.addSeparator();
    menu.addItem(L(QStringLiteral("menu.quit")), weakly(&StatusBarController::menuQuit), QStringLiteral("q"));
}

void StatusBarController::popUpMenu(std::shared_ptr<platform::Menu> menu) {
    platform::StatusBarButton* button = mainItem->button();
    if (!button) return;
    // The menu is attached only while it is open, so that the next left click reaches `mainClicked`.
    // Opening it tracks it until it closes; the controller stays alive meanwhile.
    const auto keepAlive = shared_from_this();
    drawInInterfaceDirection(*menu, LanguageManager::shared().isRTL());
    mainItem->setMenu(std::move(menu));
    button->performClick();
    mainItem->setMenu(nullptr);
}

void StatusBarController::menuToggle(bool hide) {
    if (!hide) {
        showInBar();
        return;
    }
    if (!expanded) return;
    // Read the zone while it is still revealed.
    refreshCache();
    ensureCollapsed();
}

void StatusBarController::menuArrange() {
    if (arranging) {
        exitArrangeMode();
    } else {
        enterArrangeMode();
    }
}

void StatusBarController::menuAlways(bool reveal) {
    if (revealingAlways != reveal) toggleAlwaysReveal();
}

void StatusBarController::menuPickStyle(platform::MenuItem& sender) {
    if (sender.representedObject.typeId() != QMetaType::QString) return;
    const std::optional<TileStyle> style = fromString<TileStyle>(sender.representedObject.toString());
    if (!style) return;
    Preferences::shared().setTileStyle(*style);
    // An open panel is built again in the new style at once, without the reopen guard.
    if (BriselBar::shared().isVisible()) {
        closeTile();
        openTile();
    }
}

void StatusBarController::menuSettings() { SettingsWindowController::shared().show(SettingsTab::general); }

void StatusBarController::menuAbout() { SettingsWindowController::shared().show(SettingsTab::about); }

void StatusBarController::menuQuit() { platform::Application::shared().terminate(); }

void StatusBarController::toggleTile() {
    if (BriselBar::shared().isVisible()) {
        closeTile();
        return;
    }
    if (platform::clock::monotonic() - lastTileClose > kReopenGuard) openTile();
}

void StatusBarController::openTile() {
    ensureCollapsed();
    presentTile();
}

void StatusBarController::closeTile() {
    BriselBar::shared().hide();
    tileOpen = false;
    lastTileClose = platform::clock::monotonic();
    hoverWaitsForExit = true;
}

void StatusBarController::showInBar() {
    closeTile();
    if (expanded) return;
    expanded = true;
    applyLayout();
    platform::mainQueue::asyncAfter(kShowInBarRefreshDelay, weakly(&StatusBarController::refreshCache));
}

void StatusBarController::toggleAlwaysReveal() {
    revealingAlways = !revealingAlways;
    // Switching it off leaves the hidden zone revealed.
    if (revealingAlways) expanded = true;
    applyLayout();
    scheduleRehideIfNeeded();
}

void StatusBarController::scheduleRehideIfNeeded() {
    stopRehideTimer();
    const Preferences& prefs = Preferences::shared();
    if (arranging || !expanded || !prefs.autoRehide()) return;
    rehideTimer = platform::Timer::scheduled(static_cast<double>(prefs.rehideInterval()), false,
                                             platform::TimerMode::Default,
                                             weakly(&StatusBarController::ensureCollapsed));
}

void StatusBarController::stopRehideTimer() {
    if (!rehideTimer) return;
    rehideTimer->invalidate();
    rehideTimer.reset();
}

void StatusBarController::enterArrangeMode() {
    if (arranging) return;
    closeTile();
    arranging = true;
    expanded = true;
    revealingAlways = true;
    stopRehideTimer();
    applyLayout();
    mainItem->setLength(StatusBarLayout::lengths({.arranging = true}).chevron);
    ArrangeHUD& overlay = ArrangeHUD::shared();
    overlay.onDone = weakly(&StatusBarController::exitArrangeMode);
    overlay.show(toggleScreenRect());
}

void StatusBarController::exitArrangeMode() {
    if (!arranging) return;
    arranging = false;
    ArrangeHUD::shared().hide();
    mainItem->setLength(normalLength);
    expanded = false;
    revealingAlways = false;
    applyLayout();
}
