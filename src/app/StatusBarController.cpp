// The controller's construction in both modes and its reaction to a preferences change.

#include "app/StatusBarController.h"

#include "base/Preferences.h"
#include "engines/MenuBarHideEngine.h"
#include "panel/BriselBar.h"
#include "platform/api/Application.h"
#include "platform/api/NotificationCenter.h"
#include "settings/StatusBarLink.h"

namespace {

// Engine mode applies the allow list this long after start; separator mode reads the hidden zone after
// the first delay, while it is still shown, and starts the first full capture pass after the second.
constexpr double kEngineCollapseDelay = 0.8;
constexpr double kFirstCacheDelay = 0.7;
constexpr double kFirstCaptureDelay = 0.6;

std::weak_ptr<StatusBarController>& sharedController() {
    static std::weak_ptr<StatusBarController> controller;
    return controller;
}

}  // namespace

std::shared_ptr<StatusBarController> StatusBarController::shared() { return sharedController().lock(); }

std::shared_ptr<StatusBarController> StatusBarController::make() { return make(MenuBarHideEngine::shared()); }

std::shared_ptr<StatusBarController> StatusBarController::make(MenuBarHideEngine& engine) {
    auto controller = std::make_shared<StatusBarController>(ConstructionKey{}, engine);
    controller->construct();
    return controller;
}

StatusBarController::StatusBarController(ConstructionKey, MenuBarHideEngine& engine)
    : hideEngine(engine), bar(platform::StatusBar::system()), usesEngine(engine.isAvailable()) {}

void StatusBarController::construct() {
    sharedController() = weak_from_this();
    // The settings window's requests reach the controller through the link while it exists.
    std::weak_ptr<StatusBarController> weak = weak_from_this();
    StatusBarLink::shared().connect(StatusBarLink::Handlers{
        weakly(&StatusBarController::refreshDetected), weakly(&StatusBarController::enterArrangeMode),
        [weak](const QString& key, bool pinned) {
            const auto self = weak.lock();
            if (!self) return PinRequest::noController;
            return self->setItemPinned(key, pinned) ? PinRequest::sent : PinRequest::refused;
        }});
    buildItems();
    setupHover();
    platform::NotificationCenter::defaultCenter().addObserver(NotificationName::briselPrefsChanged,
                                                              weakly(&StatusBarController::prefsChanged));
    // Whatever ends the run, no other application's item may stay hidden after it.
    if (usesEngine) {
        QObject::connect(&platform::Application::shared(), &platform::Application::terminating,
                         weakly(&StatusBarController::releaseRestrictionAtExit));
    }

    if (usesEngine) {
        updateChevron();
        platform::mainQueue::asyncAfter(kEngineCollapseDelay, weakly([](StatusBarController& self) {
                                            self.engineCollapse();
                                            self.startEngineWatch();
                                        }));
        return;
    }

    applyLayout();
    BriselBar::shared().onClose = weakly([](StatusBarController& self) {
        self.tileOpen = false;
        self.lastTileClose = platform::clock::monotonic();
        self.hoverWaitsForExit = true;
    });
    platform::mainQueue::asyncAfter(kFirstCacheDelay, weakly([](StatusBarController& self) {
                                        self.refreshCache();
                                        self.collapseToResting();
                                        platform::mainQueue::asyncAfter(
                                            kFirstCaptureDelay, self.weakly([](StatusBarController& c) {
                                                c.rebuildFullCache();
                                                c.startAutoRefresh();
                                            }));
                                    }));
}

void StatusBarController::prefsChanged() {
    Preferences& prefs = Preferences::shared();
    if (usesEngine) {
        setupHover();
        // A change of the hidden applications or system items takes effect at once (and a restriction
        // that failed is tried again), unless the user revealed every item; the next collapse computes
        // the list anew.
        if (!engineRevealed) applyEngineAllowList();
        updateChevron();
        return;
    }
    if (prefs.enableAlwaysHidden()) {
        addAlwaysSeparator();
    } else {
        removeAlwaysSeparator();
    }
    setupHover();
    applyLayout();
    applyItemFilter();
}
