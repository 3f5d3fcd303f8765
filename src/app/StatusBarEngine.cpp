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
                            if (!error) return;
                            if (const auto self = weak.lock()) self->engineRestrictFailed(*error);
                        });
}

void StatusBarController::engineRestrictFailed(const platform::Error& error) {
    platform::systemLog(QStringLiteral("Brisel: hiding the menu bar's items failed: ") +
                        error.localizedDescription);
    // A restriction that is still active keeps hiding by its older list, so the bar stays collapsed.
    // Without one every item shows: the chevron must say so, and the next click tries again.
    if (hideEngine.active() || engineRevealed) return;
    engineRevealed = true;
    updateChevron();
}

void StatusBarController::engineReveal() {
    engineRevealed = true;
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
    if (engineRevealed) {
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
    // A launch or quit during a reveal changes nothing: the next collapse computes the list anew.
    watchTimer = platform::Timer::scheduled(kEngineWatchDebounce, false, platform::TimerMode::Common,
                                            weakly([](StatusBarController& self) {
                                                if (!self.engineRevealed) self.applyEngineAllowList();
                                            }));
}

void StatusBarController::showEngineMenu() {
    auto menu = std::make_shared<platform::Menu>();
    menu->addItem(engineRevealed ? L(QStringLiteral("menu.hide")) : L(QStringLiteral("menu.show")),
                  weakly(&StatusBarController::menuEngineToggle));
    menu->addSeparator();
    addApplicationEntries(*menu);
    popUpMenu(std::move(menu));
}

void StatusBarController::menuEngineToggle() { engineToggle(); }

void StatusBarController::releaseRestrictionAtExit() { hideEngine.release(); }
