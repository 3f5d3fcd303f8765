// The hidden-item cache: the quick candidate scan of the windows left of the chevron, presenting the
// overflow panel with the cached groups, the full capture pass, the filter by the hidden and pinned
// sets, and the watcher that keeps the detected items current after launches and quits without
// revealing anything.

#include "app/StatusBarController.h"

#include "app/BarSignature.h"
#include "app/PanelFilter.h"
#include "base/Preferences.h"
#include "engines/CaptureEngine.h"
#include "engines/ItemCapture.h"
#include "engines/MenuBarScanner.h"
#include "engines/ScannerModel.h"
#include "panel/BriselBar.h"
#include "panel/CapturePass.h"
#include "platform/api/NotificationCenter.h"
#include "platform/api/Screens.h"

#include <QSet>

#include <limits>

namespace {

// How far right of the chevron's left edge a hidden candidate's right edge may reach.
constexpr double kCandidateSlack = 2;
constexpr double kFallbackScreenTop = 900;
// The capture pass waits this long for the revealed row to settle before it scans.
constexpr double kCaptureSettle = 0.65;
// An item that gives no picture where it stands is read this far left of the chevron.
constexpr double kStageOffset = 40;
// Escaped items are moved back once the collapsed layout after a pass stands.
constexpr double kReHideAfterPass = 0.45;
// A burst of launches and quits leads to one look at the bar, this long after the last of them.
constexpr double kBarCheckDebounce = 1.5;

std::vector<BarItem> itemsOf(const std::vector<BarGroup>& groups) {
    std::vector<BarItem> items;
    for (const BarGroup& group : groups) items.insert(items.end(), group.items.begin(), group.items.end());
    return items;
}

std::optional<double> leftEdge(const std::shared_ptr<platform::StatusItem>& item) {
    platform::StatusBarButton* button = item ? item->button() : nullptr;
    const std::optional<QRectF> frame = button ? button->windowFrame() : std::nullopt;
    if (!frame) return std::nullopt;
    return frame->left();
}

}  // namespace

std::optional<double> StatusBarController::chevronLeftEdge() const { return leftEdge(mainItem); }

std::optional<double> StatusBarController::separatorLeftEdge() const { return leftEdge(hiddenSep); }

std::vector<MenuBarItemInfo> StatusBarController::hiddenCandidates() const {
    return hiddenCandidates(chevronLeftEdge());
}

std::vector<MenuBarItemInfo> StatusBarController::hiddenCandidates(std::optional<double> chevronEdge) {
    const double edge = chevronEdge.value_or(std::numeric_limits<double>::max());
    std::vector<MenuBarItemInfo> candidates;
    for (MenuBarItemInfo& info : MenuBarScanner::scan()) {
        if (info.owner != QLatin1String("Brisel") && info.x + info.width <= edge + kCandidateSlack)
            candidates.push_back(std::move(info));
    }
    return candidates;
}

QRectF StatusBarController::toggleScreenRect() const {
    if (platform::StatusBarButton* button = mainItem ? mainItem->button() : nullptr) {
        if (const auto frame = button->windowFrame()) return *frame;
    }
    const auto screen = platform::Screens::shared().mainScreen();
    const double top = screen ? screen->frame.bottom() : kFallbackScreenTop;
    return QRectF(0, top - normalLength, normalLength, normalLength);
}

void StatusBarController::refreshCache() {
    if (!expanded) return;
    std::vector<BarItem> detected = itemsOf(BriselBar::makeGroups(hiddenCandidates()));
    // The settings window lists every item with its placement; the panel offers only those the user
    // neither hid nor pinned, from the first look on.
    cacheShownGroups(detected);
    ScannerModel::shared().setDetected(std::move(detected));
}

void StatusBarController::presentTile() {
    if (cachedGroups.empty()) cacheShownGroups(itemsOf(BriselBar::makeGroups(hiddenCandidates())));
    std::weak_ptr<StatusBarController> weak = weak_from_this();
    BriselBar::shared().show(
        cachedGroups, toggleScreenRect(),
        [weak](const BarItem& item) {
            if (const auto self = weak.lock()) self->activateItem(item);
        },
        [weak](const Stat& stat) {
            if (const auto self = weak.lock()) self->activateStat(stat);
        });
    tileOpen = true;
}

void StatusBarController::cacheShownGroups(const std::vector<BarItem>& items) {
    const Preferences& prefs = Preferences::shared();
    cachedGroups = BriselBar::group(PanelFilter::shown(items, prefs.hiddenItemKeys(), prefs.barPinnedKeys()));
}

void StatusBarController::rebuildFullCache() {
    // A pin ends with a pass of its own.
    if (buildingCache || pinning) return;
    buildingCache = true;
    expanded = true;
    revealingAlways = true;
    applyLayout();
    shrinkOwnItems();
    const double mainX = chevronLeftEdge().value_or(fallbackChevronEdge);
    pointerWork.async([weak = weak_from_this(), mainX] {
        platform::sleepFor(kCaptureSettle);
        if (weak.expired()) return;
        const double y = menuBarCenterY(CaptureEngine::scanAll()).value_or(fallbackMenuBarY);
        std::vector<BarItem> items = CaptureEngine::captureAll(mainX - kStageOffset, y, mainX);
        platform::mainQueue::async([weak, items = std::move(items)]() mutable {
            if (const auto self = weak.lock()) self->finishFullCache(std::move(items));
        });
    });
}

void StatusBarController::finishFullCache(std::vector<BarItem> items) {
    buildingCache = false;
    // A tile clicked while the pass ran has revealed the bar for its press, which waits behind the pass,
    // and then for the item's menu: collapsing now would push the item out of reach. The end of that
    // reveal collapses the bar and moves escaped items back.
    if (!revealCollapseMonitor) {
        restoreOwnItems();
        expanded = false;
        revealingAlways = false;
        applyLayout();
    }
    // An empty result is more likely a failed look than an empty bar: keep what is known.
    if (!items.empty()) {
        ScannerModel::shared().setDetected(std::move(items));
        applyItemFilter();
        lastBarSignature = barSignature();
    }
    platform::mainQueue::asyncAfter(kReHideAfterPass, weakly(&StatusBarController::reHideEscapedItems));
    runPendingPin();
}

void StatusBarController::applyItemFilter() {
    cacheShownGroups(ScannerModel::shared().detected());
    if (tileOpen) presentTile();
}

void StatusBarController::startAutoRefresh() {
    lastBarSignature = barSignature();
    platform::NotificationCenter& center = platform::NotificationCenter::workspaceCenter();
    center.addObserver(platform::WorkspaceNotification::didLaunchApplication,
                       weakly(&StatusBarController::appsChanged));
    center.addObserver(platform::WorkspaceNotification::didTerminateApplication,
                       weakly(&StatusBarController::appsChanged));
}

void StatusBarController::appsChanged() { scheduleBarCheck(); }

void StatusBarController::scheduleBarCheck() {
    if (watchTimer) watchTimer->invalidate();
    watchTimer = platform::Timer::scheduled(kBarCheckDebounce, false, platform::TimerMode::Common,
                                            weakly(&StatusBarController::checkForBarChanges));
}

void StatusBarController::checkForBarChanges() {
    if (buildingCache || arranging || expanded || tileOpen) {
        // The bar is not looked at while it is revealed, arranged or captured, or while the panel is
        // open; a launch or quit meanwhile is looked at once that has ended, not forgotten.
        scheduleBarCheck();
        return;
    }
    const QString signature = barSignature();
    if (signature == lastBarSignature) return;
    lastBarSignature = signature;
    invisibleRefresh();
}

QString StatusBarController::barSignature() const { return BarSignature::of(CaptureEngine::scanAll()); }

void StatusBarController::invisibleRefresh() {
    const std::vector<CaptureEngine::Raw> records = CaptureEngine::scanAll();
    QSet<qint64> live;
    for (const CaptureEngine::Raw& record : records) live.insert(record.id);

    std::vector<BarItem> items;
    QSet<qint64> known;
    QSet<QString> keys;
    for (const BarItem& item : ScannerModel::shared().detected()) {
        if (!live.contains(item.info.id)) continue;
        items.push_back(item);
        known.insert(item.info.id);
        keys.insert(item.key);
    }
    for (const CaptureEngine::Raw& record : records) {
        if (known.contains(record.id) || BarSignature::isSkipped(record)) continue;
        if (!ItemCapture::image(record.id)) continue;
        std::optional<BarItem> item = BriselBar::makeItem(record.info());
        if (!item || keys.contains(item->key)) continue;
        keys.insert(item->key);
        items.push_back(std::move(*item));
    }
    ScannerModel::shared().setDetected(std::move(items));
    applyItemFilter();
}

std::optional<double> StatusBarController::menuBarCenterY(const std::vector<CaptureEngine::Raw>& records) {
    for (const CaptureEngine::Raw& record : records) {
        if (record.x >= 0) return record.info().centerY();
    }
    return std::nullopt;
}

void StatusBarController::refreshDetected() { rebuildFullCache(); }
