// The hidden-item cache: the quick candidate scan of the windows left of the chevron, and presenting
// the overflow panel with the cached groups.
//
// The full capture pass, the item filter by the hidden and pinned sets and the watcher of launches and
// quits come with the next step of this controller; until then their members below only keep their
// place in the start-up sequence and in the preference changes.

#include "app/StatusBarController.h"

#include "engines/MenuBarScanner.h"
#include "panel/BriselBar.h"
#include "platform/api/Screens.h"
#include "engines/ScannerModel.h"

#include <limits>

namespace {

// How far right of the chevron's left edge a hidden candidate's right edge may reach.
constexpr double kCandidateSlack = 2;
constexpr double kFallbackScreenTop = 900;

}  // namespace

std::vector<MenuBarItemInfo> StatusBarController::hiddenCandidates() const {
    double edge = std::numeric_limits<double>::max();
    if (platform::StatusBarButton* button = mainItem ? mainItem->button() : nullptr) {
        if (const auto frame = button->windowFrame()) edge = frame->left();
    }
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
    cachedGroups = BriselBar::makeGroups(hiddenCandidates());
    std::vector<BarItem> detected;
    for (const BarGroup& group : cachedGroups)
        detected.insert(detected.end(), group.items.begin(), group.items.end());
    ScannerModel::shared().setDetected(std::move(detected));
}

void StatusBarController::presentTile() {
    if (cachedGroups.empty()) cachedGroups = BriselBar::makeGroups(hiddenCandidates());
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

// Next step: reveal every zone, shrink the separators, recognise every item on the global queue, publish
// and filter the result, collapse, and move escaped items back 0.45 s later.
void StatusBarController::rebuildFullCache() {}

// Next step: re-filter `cachedGroups` by the hidden and pinned sets and present an open panel again.
void StatusBarController::applyItemFilter() {}

// Next step: take the first bar signature and observe the workspace's launches and quits (`appsChanged`).
void StatusBarController::startAutoRefresh() {}

// Next step: the 1.5 s debounce before the bar signature is compared.
void StatusBarController::appsChanged() {}

void StatusBarController::refreshDetected() { rebuildFullCache(); }
