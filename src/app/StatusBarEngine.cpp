// Engine mode: the menu bar is restricted to an allow list of applications and system items while
// collapsed, and released while revealed; launches and quits keep the allow list current.

#include "app/EngineAllowList.h"
#include "app/StatusBarController.h"

#include "base/Localization.h"
#include "base/Preferences.h"
#include "engines/MenuBarApps.h"
#include "engines/MenuBarHideEngine.h"
#include "platform/api/Bundle.h"
#include "platform/api/NotificationCenter.h"
#include "platform/api/SystemLog.h"

#include <QSet>

namespace {

// A burst of launches and quits leads to one update of the allow list, this long after the last.
constexpr double kEngineWatchDebounce = 1.2;

}  // namespace

void StatusBarController::engineCollapse() {
    engineRevealed = false;
    disarmRevealCollapse();
    stopRehideTimer();
    hoverWaitsForExit = true;
    applyEngineAllowList();
    updateChevron();
}

void StatusBarController::applyEngineAllowList() {
    const Preferences& prefs = Preferences::shared();
    const QStringList keep = EngineAllowList::keepVisible(
        MenuBarApps::scanBundleIDs(), prefs.hiddenBundleIDs(), platform::Bundle::main()->identifier(),
        prefs.hideSpotlight(), MenuBarHideEngine::spotlightBundleIDs());
    QSet<int> hiding;
    for (const qint64 id : prefs.hiddenSystemItemIDs()) hiding.insert(static_cast<int>(id));
    std::weak_ptr<StatusBarController> weak = weak_from_this();
    hideEngine.restrict(keep, MenuBarHideEngine::allowedSystemItems(hiding),
                        [weak](const std::optional<platform::Error>& error) {
                            if (const auto self = weak.lock()) self->engineRestrictCompleted(error);
                        });
}

void StatusBarController::engineRestrictCompleted(const std::optional<platform::Error>& error) {
    if (error) {
        engineRestrictFailed(*error);
        return;
    }
    // A restriction that completes after a newer one or a release leaves none of its own in force.
    if (!engineRestrictionFailed || engineRevealed || !hideEngine.active()) return;
    engineRestrictionFailed = false;
    updateChevron();
}

void StatusBarController::engineRestrictFailed(const platform::Error& error) {
    platform::systemLog(QStringLiteral("Brisel: hiding the menu bar's items failed: ") +
                        error.localizedDescription);
    // A restriction that is still active keeps hiding by its older list, so the bar stays collapsed.
    // Without one every item shows: the chevron and the menu must say so, while the bar stays collapsed
    // as far as the roads that apply the allow list again are concerned.
    if (hideEngine.active() || engineRevealed) return;
    engineRestrictionFailed = true;
    updateChevron();
}

void StatusBarController::engineReveal() {
    engineRevealed = true;
    engineRestrictionFailed = false;
    hideEngine.release();
    updateChevron();
    armRevealCollapse();
    if (Preferences::shared().autoRehide()) {
        stopRehideTimer();
        rehideTimer = platform::Timer::scheduled(static_cast<double>(Preferences::shared().rehideInterval()),
                                                 false, platform::TimerMode::Default,
                                                 weakly(&StatusBarController::engineCollapse));
    }
}

void StatusBarController::engineToggle() {
    if (engineShowsItems()) {
        engineCollapse();
    } else {
        engineReveal();
    }
}

void StatusBarController::startEngineWatch() {
    platform::NotificationCenter& center = platform::NotificationCenter::workspaceCenter();
    center.addObserver(platform::WorkspaceNotification::didLaunchApplication,
                       weakly(&StatusBarController::engineAppsChanged));
    center.addObserver(platform::WorkspaceNotification::didTerminateApplication,
                       weakly(&StatusBarController::engineAppsChanged));
}

void StatusBarController::engineAppsChanged() {
    if (watchTimer) watchTimer->invalidate();
    // A launch or quit during a reveal changes nothing: the next collapse computes the list anew. While
    // collapsed, also after a restriction that failed, the list is applied again.
    watchTimer = platform::Timer::scheduled(kEngineWatchDebounce, false, platform::TimerMode::Common,
                                            weakly([](StatusBarController& self) {
                                                if (!self.engineRevealed) self.applyEngineAllowList();
                                            }));
}

void StatusBarController::showEngineMenu() {
    auto menu = std::make_shared<platform::Menu>();
    const bool hide = engineShowsItems();
    menu->addItem(hide ? L(QStringLiteral("menu.hide")) : L(QStringLiteral("menu.show")),
                  weakly([hide](StatusBarController& self) { self.menuEngineToggle(hide); }));
    menu->addSeparator();
    addApplicationEntries(*menu);
    popUpMenu(std::move(menu));
}

void StatusBarController::menuEngineToggle(bool hide) {
    // Hiding what is hidden already, or showing what shows, does nothing.
    if (engineShowsItems() == hide) engineToggle();
}

void StatusBarController::releaseRestrictionAtExit() { hideEngine.release(); }
