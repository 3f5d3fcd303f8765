// Pinning an item beside the chevron, unpinning it behind the separator, and moving escaped items
// (unnamed windows of other applications that stand in the visible part of the collapsed bar) back
// into the hidden zone. The windows are found in the window list and recognised on the main thread;
// only the moves run on the global queue.

#include "app/StatusBarController.h"

#include "base/Preferences.h"
#include "engines/CaptureEngine.h"
#include "engines/ItemCapture.h"
#include "engines/MoveEngine.h"
#include "panel/BriselBar.h"
#include "platform/api/Workspace.h"

#include <algorithm>

namespace {

// The revealed row settles this long before the item is looked for.
constexpr double kPinSearchDelay = 0.32;
// A dropped item lands with its right edge this far left of the edge it is aimed at.
constexpr double kDropGap = 2;
constexpr double kPinSettle = 0.3;
// Without a separator window, a pin aims this far left of the chevron.
constexpr double kFallbackSeparatorOffset = 20;
// Escaped items go this far left of the separator's left edge, each further one 40 points more,
// one after another.
constexpr double kReHideFirstOffset = 200;
constexpr double kReHideStep = 40;
constexpr double kReHidePause = 0.28;
// An escaped item stands left of this margin before the chevron.
constexpr double kEscapeMargin = 2;

const QString kUnnamedWindow = QStringLiteral("Item-0");

}  // namespace

bool StatusBarController::setItemPinned(const QString& key, bool pinned) {
    if (usesEngine || arranging) return false;
    if (buildingCache || pinning) {
        // The request waits for the pass or the pin under way; a later request for the key replaces it.
        const auto queued = std::find_if(pendingPins.begin(), pendingPins.end(),
                                         [&](const auto& pending) { return pending.first == key; });
        if (queued != pendingPins.end()) {
            queued->second = pinned;
        } else {
            pendingPins.emplace_back(key, pinned);
        }
        return true;
    }
    pinning = true;
    closeTile();
    expanded = true;
    revealingAlways = true;
    applyLayout();
    shrinkOwnItems();
    const double mainX = chevronLeftEdge().value_or(fallbackChevronEdge);
    const double sepX = separatorLeftEdge().value_or(mainX - kFallbackSeparatorOffset);
    const double toEdge = pinned ? mainX : sepX;
    platform::mainQueue::asyncAfter(kPinSearchDelay, weakly([key, toEdge](StatusBarController& self) {
                                        self.movePinnedItem(key, toEdge);
                                    }));
    return true;
}

void StatusBarController::movePinnedItem(const QString& key, double toEdge) {
    const std::vector<CaptureEngine::Raw> records = CaptureEngine::scanAll();
    const auto target = std::find_if(records.begin(), records.end(), [&](const CaptureEngine::Raw& record) {
        if (!ItemCapture::image(record.id)) return false;
        const std::optional<BarItem> item = BriselBar::makeItem(record.info());
        return item && item->key == key;
    });
    if (target == records.end()) {
        collapseAfterMove();
        return;
    }
    const double y = menuBarCenterY(records).value_or(target->y + target->h / 2);
    const double toX = toEdge - target->w - kDropGap;
    pointerWork.async([self = shared_from_this(), window = target->id, pid = target->pid, toX, y]() mutable {
        MoveEngine::move(window, pid, toX, y);
        platform::sleepFor(kPinSettle);
        // The strong hold ends with the hand-back: the main-queue step lets it go first, on the main
        // thread where the controller lives, and then goes on only if someone else still keeps it.
        platform::mainQueue::async([weak = self->weak_from_this(), keep = std::move(self)]() mutable {
            keep.reset();
            if (const auto controller = weak.lock()) controller->collapseAfterMove();
        });
    });
}

void StatusBarController::collapseAfterMove() {
    restoreOwnItems();
    expanded = false;
    revealingAlways = false;
    applyLayout();
    pinning = false;
    // The pass shows where the item really went and filters the panel by the pinned set.
    rebuildFullCache();
}

void StatusBarController::runPendingPin() {
    if (pendingPins.empty() || buildingCache || pinning) return;
    const auto [key, pinned] = pendingPins.front();
    pendingPins.erase(pendingPins.begin());
    (void)setItemPinned(key, pinned);
}

void StatusBarController::reHideEscapedItems() {
    if (buildingCache || arranging || expanded || tileOpen || pinning) return;
    const std::optional<double> mainX = chevronLeftEdge();
    const std::optional<double> sepX = separatorLeftEdge();
    if (!mainX || !sepX) return;
    // Only while the separator is collapsed does its left edge lie left of the screen.
    if (!(*sepX < 0)) return;
    const std::set<QString> pinned = Preferences::shared().barPinnedKeys();
    const std::vector<CaptureEngine::Raw> records = CaptureEngine::scanAll();
    const double y = menuBarCenterY(records).value_or(fallbackMenuBarY);

    std::vector<CaptureEngine::Raw> escaped;
    for (const CaptureEngine::Raw& record : records) {
        if (record.name != kUnnamedWindow || record.owner == QLatin1String("Brisel")) continue;
        if (!(record.x >= 0 && record.x < *mainX - kEscapeMargin)) continue;
        if (!ItemCapture::image(record.id)) continue;
        const std::optional<BarItem> item = BriselBar::makeItem(record.info());
        if (item ? pinned.contains(item->key) : mayBePinned(record, pinned)) continue;
        escaped.push_back(record);
    }
    if (escaped.empty()) return;
    pointerWork.async(
        [weak = weak_from_this(), escaped = std::move(escaped), x = *sepX - kReHideFirstOffset, y]() mutable {
            for (const CaptureEngine::Raw& record : escaped) {
                if (weak.expired()) return;
                MoveEngine::move(record.id, record.pid, x, y);
                x -= kReHideStep;
                platform::sleepFor(kReHidePause);
            }
        });
}

bool StatusBarController::mayBePinned(const CaptureEngine::Raw& record, const std::set<QString>& pinnedKeys) {
    // An unnamed window's key is "b:BUNDLE#Item-0" or "o:OWNER#LABEL" (see the recognition's keys).
    QStringList prefixes = {QStringLiteral("o:") + record.owner + QLatin1Char('#')};
    if (const auto app = platform::Workspace::shared().runningApplication(record.pid)) {
        if (app->bundleIdentifier && !app->bundleIdentifier->isEmpty())
            prefixes.append(QStringLiteral("b:") + *app->bundleIdentifier + QLatin1Char('#'));
    }
    return std::any_of(pinnedKeys.begin(), pinnedKeys.end(), [&](const QString& key) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const QString& prefix) { return key.startsWith(prefix); });
    });
}
