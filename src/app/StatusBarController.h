#pragma once
// The status-item controller: the program's own items in the menu bar (the chevron and, in separator
// mode, the separators), the state of revealing and hiding, and every timer and monitor that changes
// that state. It hides in one of two modes, chosen once at construction: engine mode restricts the menu
// bar through the hide engine; separator mode pushes the items left of a separator out of the bar by
// the separator's length and offers them in the overflow panel. Main thread only.
//
// The members are split by concern over several source files: StatusBarController.cpp (construction,
// preference changes), StatusBarItems.cpp (status items and layout), StatusBarEngine.cpp (engine mode),
// StatusBarMenus.cpp (clicks, the status menu, the panel from the chevron, arrange mode),
// StatusBarHover.cpp, StatusBarReveal.cpp (temporary reveal), StatusBarCache.cpp (the hidden-item
// cache), StatusBarActivation.cpp and StatusBarPinning.cpp. Every callback the controller hands out
// holds it weakly and does nothing once it is gone.

#include "items/BarGroup.h"
#include "items/BarItem.h"
#include "items/Stat.h"
#include "platform/api/EventMonitor.h"
#include "platform/api/Menu.h"
#include "platform/api/StatusBar.h"
#include "platform/api/Time.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class MenuBarHideEngine;
struct MenuBarItemInfo;

namespace platform {
struct Error;
}

class StatusBarController : public std::enable_shared_from_this<StatusBarController> {
    struct ConstructionKey {};

public:
    // The controller of this run; empty until one is made. The application delegate owns it.
    static std::shared_ptr<StatusBarController> shared();
    // Makes the controller, stores it as the shared one, builds its status items and schedules its
    // delayed start-up steps. The hide engine decides the mode once; tests hand in their own.
    static std::shared_ptr<StatusBarController> make();
    static std::shared_ptr<StatusBarController> make(MenuBarHideEngine& engine);

    StatusBarController(ConstructionKey, MenuBarHideEngine& engine);
    StatusBarController(const StatusBarController&) = delete;
    StatusBarController& operator=(const StatusBarController&) = delete;

    // What the settings window asks of the controller.
    void refreshDetected();
    void enterArrangeMode();
    // Answers whether the request is taken: none is while a capture pass runs or arrange mode is on.
    bool setItemPinned(const QString& key, bool pinned);

    // The chevron's length, and a separator's while its zone is shown or hidden.
    static constexpr double normalLength = 24;
    static constexpr double sepLength = 10;
    static constexpr double collapsedLength = 10000;

private:
    // A callback that runs `body` on the controller while it exists; the arguments it is called with
    // are not used.
    template <class Body>
    auto weakly(Body body) {
        return [weak = weak_from_this(), body](auto&&...) {
            if (const auto self = weak.lock()) std::invoke(body, *self);
        };
    }

    // --- construction and preference changes
    void construct();
    void prefsChanged();

    // --- status items and layout
    void buildItems();
    void seedDefaultPositionsIfNeeded();
    void configureToggleButton(platform::StatusBarButton* button);
    void configureSeparatorButton(platform::StatusBarButton* button, bool dim);
    void addAlwaysSeparator();
    void removeAlwaysSeparator();
    static std::optional<QImage> symbol(const QString& name);
    void updateChevron();
    void applyLayout();
    void shrinkOwnItems();
    void restoreOwnItems();
    void ensureCollapsed();
    void collapseToResting();

    // --- engine mode
    void engineCollapse();
    void applyEngineAllowList();
    void engineRestrictFailed(const platform::Error& error);
    void engineReveal();
    void engineToggle();
    void startEngineWatch();
    void engineAppsChanged();
    void showEngineMenu();
    void menuEngineToggle();
    void releaseRestrictionAtExit();

    // --- clicks, the status menu, the panel from the chevron, re-hiding and arrange mode
    void mainClicked();
    void showMenu();
    // The settings, about and quit entries that end both modes' menus.
    void addApplicationEntries(platform::Menu& menu);
    // Attaches the menu to the chevron for one click, tracks it until it closes and detaches it.
    void popUpMenu(std::shared_ptr<platform::Menu> menu);
    void menuToggle();
    void menuArrange();
    void menuAlways();
    void menuPickStyle(platform::MenuItem& sender);
    void menuSettings();
    void menuAbout();
    void menuQuit();
    void toggleTile();
    void openTile();
    void closeTile();
    void showInBar();
    void toggleAlwaysReveal();
    void scheduleRehideIfNeeded();
    void stopRehideTimer();
    void exitArrangeMode();

    // --- reveal on hover
    void setupHover();
    void handleHover();

    // --- temporary reveal
    void armRevealCollapse();
    void disarmRevealCollapse();
    void bumpRevealSafety();
    void finishReveal();
    bool clickIsInMenuBar() const;

    // --- hidden-item cache and capture passes
    std::vector<MenuBarItemInfo> hiddenCandidates() const;
    QRectF toggleScreenRect() const;
    void refreshCache();
    void presentTile();
    void rebuildFullCache();
    void applyItemFilter();
    void startAutoRefresh();
    void appsChanged();

    // --- activation and pinning
    void activateItem(const BarItem& item);
    void activateStat(const Stat& stat);
    void reHideEscapedItems();

    // --- fields
    MenuBarHideEngine& hideEngine;
    // The menu bar in which every own item is made.
    platform::StatusBar& bar;
    // The chevron.
    std::shared_ptr<platform::StatusItem> mainItem;
    // Separator mode: the hidden-zone separator; absent in engine mode.
    std::shared_ptr<platform::StatusItem> hiddenSep;
    // Separator mode, while "enableAlwaysHidden": the always-hidden separator.
    std::shared_ptr<platform::StatusItem> alwaysSep;
    // Separator mode: the hidden zone is shown and the chevron points right.
    bool expanded = true;
    // Separator mode: the always-hidden zone is shown too.
    bool revealingAlways = false;
    platform::TimerRef rehideTimer;
    std::optional<platform::EventMonitors::Token> hoverMonitor;
    // The overflow panel was presented and not closed since.
    bool tileOpen = false;
    // The overflow panel's content: the hidden items, grouped.
    std::vector<BarGroup> cachedGroups;
    // When the panel last closed, on the monotonic clock; the distant past at first.
    double lastTileClose = -std::numeric_limits<double>::infinity();
    std::optional<platform::EventMonitors::Token> revealCollapseMonitor;
    platform::TimerRef revealSafetyTimer;
    bool arranging = false;
    // The debounce after an application launched or quit.
    platform::TimerRef watchTimer;
    // Separator mode: the summary of other applications' menu-bar windows at the last capture.
    QString lastBarSignature;
    // The hiding mode for the whole run.
    const bool usesEngine;
    // Engine mode: the restriction is released and every item shows.
    bool engineRevealed = false;
    // A full capture pass is under way.
    bool buildingCache = false;
    // The separators stand at 1 point for a capture pass, an activation or a pin move: a layout meanwhile
    // keeps them there, so that the move in progress is not disturbed.
    bool ownItemsShrunk = false;
    // After the panel closed or the items were hidden again, reveal on hover waits until the pointer has
    // left the chevron, so that the pointer still resting there does not undo the close at once.
    bool hoverWaitsForExit = false;
};
