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
// cache, capture passes, the launch and quit watcher), StatusBarActivation.cpp (clicked tiles) and
// StatusBarPinning.cpp (pinning, re-hiding escaped items). Every callback the controller hands out
// holds it weakly and does nothing once it is gone; only a pin move's background step keeps it until
// it hands back to the main queue.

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
#include <set>
#include <utility>
#include <vector>

class MenuBarHideEngine;
struct MenuBarItemInfo;

namespace CaptureEngine {
struct Raw;
}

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
    // Answers whether the request is taken: not in arrange mode. One made while a capture pass or
    // another pin runs is taken and waits its turn.
    bool setItemPinned(const QString& key, bool pinned);

    // The chevron's length, and a separator's while its zone is shown or hidden.
    static constexpr double normalLength = 24;
    static constexpr double sepLength = 10;
    static constexpr double collapsedLength = 10000;

private:
    // Where the chevron's left edge is taken to be while it has no window, and the menu bar's vertical
    // centre while no item stands at x 0 or more.
    static constexpr double fallbackChevronEdge = 1200;
    static constexpr double fallbackMenuBarY = 12;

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
    void engineRestrictCompleted(const std::optional<platform::Error>& error);
    void engineRestrictFailed(const platform::Error& error);
    // Every item shows: the user revealed them, or the restriction that should hide them is not in force.
    bool engineShowsItems() const { return engineRevealed || engineRestrictionFailed; }
    void engineReveal();
    void engineToggle();
    void startEngineWatch();
    void engineAppsChanged();
    void showEngineMenu();
    // The engine menu's first entry; `hide` is what it said when the menu opened.
    void menuEngineToggle(bool hide);
    void releaseRestrictionAtExit();

    // --- clicks, the status menu, the panel from the chevron, re-hiding and arrange mode
    void mainClicked();
    void showMenu();
    // The settings, about and quit entries that end both modes' menus.
    void addApplicationEntries(platform::Menu& menu);
    // Attaches the menu to the chevron for one click, tracks it until it closes and detaches it.
    void popUpMenu(std::shared_ptr<platform::Menu> menu);
    // The menu's entries act on what they said when the menu opened, not on what happened while it was
    // open: `hide` hides the hidden zone, else it shows it; `reveal` reveals the always-hidden zone, else
    // it hides it again. An entry whose work is done already does nothing.
    void menuToggle(bool hide);
    void menuArrange();
    void menuAlways(bool reveal);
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
    // The left edge of the chevron's or the hidden-zone separator's window in screen coordinates (equal
    // to the window-list x on the main display); absent without the item, its button or its window.
    std::optional<double> chevronLeftEdge() const;
    std::optional<double> separatorLeftEdge() const;
    std::vector<MenuBarItemInfo> hiddenCandidates() const;
    // The on-screen windows of other applications whose right edge lies at most 2 points right of
    // `chevronEdge` (every one without an edge). Reads no field: background work hands in an edge taken
    // on the main thread.
    static std::vector<MenuBarItemInfo> hiddenCandidates(std::optional<double> chevronEdge);
    QRectF toggleScreenRect() const;
    void refreshCache();
    void presentTile();
    // The panel's groups from these items, less those the user hid or pinned.
    void cacheShownGroups(const std::vector<BarItem>& items);
    void rebuildFullCache();
    // The capture pass's end on the main thread, with what the pass recognised.
    void finishFullCache(std::vector<BarItem> items);
    void applyItemFilter();
    void startAutoRefresh();
    void appsChanged();
    void scheduleBarCheck();
    void checkForBarChanges();
    QString barSignature() const;
    void invisibleRefresh();
    // The vertical centre of the menu bar in global coordinates: that of the first record at x 0 or more.
    static std::optional<double> menuBarCenterY(const std::vector<CaptureEngine::Raw>& records);

    // --- activation
    void activateItem(const BarItem& item);
    // On the global queue: finds the item among the windows left of the chevron, or by its window
    // number (moving it into view), and presses it.
    static void clickHiddenItem(const BarItem& item, std::optional<double> chevronEdge);
    static void activate(const QString& key, double x, double y);
    static bool prefersSyntheticClick(const QString& key);
    static void postClick(double x, double y);
    // The activation's background step has ended, whichever way: back on the main thread.
    void activationEnded();
    void activateStat(const Stat& stat);

    // --- pinning and re-hiding
    // After the wait: finds the item's window by its key and drags it to `toEdge`, less its width.
    void movePinnedItem(const QString& key, double toEdge);
    void collapseAfterMove();
    void runPendingPin();
    void reHideEscapedItems();
    // Whether a window that recognition refuses may belong to an item the user pinned: a pinned key
    // names its application.
    static bool mayBePinned(const CaptureEngine::Raw& record, const std::set<QString>& pinnedKeys);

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
    // Engine mode: collapsed, but the restriction failed and none is in force, so every item shows. The
    // chevron and the menu say so; the roads that apply the allow list while collapsed try again.
    bool engineRestrictionFailed = false;
    // A full capture pass is under way.
    bool buildingCache = false;
    // A pin or unpin is under way, from the request until its capture pass starts.
    bool pinning = false;
    // Pins and unpins asked for while a capture pass or another pin ran, in order, the last request per
    // key; each runs once the controller is free again.
    std::vector<std::pair<QString, bool>> pendingPins;
    // Activations whose background step has not ended yet. Until it has, a click outside the menu bar
    // does not end the reveal: the press is still to land where the revealed item stands.
    int activationsPending = 0;
    // The separators stand at 1 point for a capture pass, an activation or a pin move: a layout meanwhile
    // keeps them there, so that the move in progress is not disturbed.
    bool ownItemsShrunk = false;
    // After the panel closed or the items were hidden again, reveal on hover waits until the pointer has
    // left the chevron, so that the pointer still resting there does not undo the close at once.
    bool hoverWaitsForExit = false;
    // The controller's synthetic drags and clicks (capture passes, activations, pin moves, re-hiding)
    // run one step after another: they share the one pointer, and a step's scans and moves must not be
    // interleaved with another's.
    platform::SerialQueue pointerWork;
};
