// A click on a tile: the panel closes, every zone is revealed with the separators shrunk out of the
// way, and on the global queue the real item is found again, moved into view if it is not there, and
// pressed through accessibility or by a synthetic click. The temporary-reveal watch hides everything
// again after the next click outside the menu bar. The system tiles open their settings or the
// activity monitor.

#include "app/StatusBarController.h"

#include "engines/AXResolver.h"
#include "engines/CaptureEngine.h"
#include "engines/MoveEngine.h"
#include "panel/BriselBar.h"
#include "platform/api/SyntheticEvents.h"
#include "platform/api/Workspace.h"

#include <QUrl>

#include <algorithm>
#include <array>

namespace {

// The revealed row settles this long before the item is looked for.
constexpr double kRevealSettle = 0.3;
// An item that is not in view is dropped this far left of the chevron's left edge, and read again
// this long after the drop.
constexpr double kIntoViewOffset = 40;
constexpr double kMoveSettle = 0.34;
// A synthetic click: the pointer is warped, then pressed and released.
constexpr double kWarpToDown = 0.03;
constexpr double kDownToUp = 0.06;

// Applications whose items answer only to a real click, not to an accessibility press.
constexpr std::array<const char*, 2> kSyntheticClickHints = {"geminimacos", "chatgpt"};

const QString kBatteryKey = QStringLiteral("sys.batt");
const QUrl kBatterySettings(QStringLiteral("x-apple.systempreferences:com.apple.Battery-Settings.extension"));
const QString kActivityMonitor = QStringLiteral("com.apple.ActivityMonitor");

}  // namespace

void StatusBarController::activateItem(const BarItem& item) {
    closeTile();
    expanded = true;
    revealingAlways = true;
    applyLayout();
    shrinkOwnItems();
    const std::optional<double> chevronEdge = chevronLeftEdge();
    ++activationsPending;
    armRevealCollapse();
    pointerWork.async([weak = weak_from_this(), item, chevronEdge] {
        platform::sleepFor(kRevealSettle);
        if (weak.expired()) return;
        clickHiddenItem(item, chevronEdge);
        platform::mainQueue::async([weak] {
            if (const auto self = weak.lock()) self->activationEnded();
        });
    });
}

void StatusBarController::clickHiddenItem(const BarItem& item, std::optional<double> chevronEdge) {
    for (const BarGroup& group : BriselBar::makeGroups(hiddenCandidates(chevronEdge))) {
        for (const BarItem& fresh : group.items) {
            if (fresh.key != item.key) continue;
            activate(fresh.key, fresh.info.centerX(), fresh.info.centerY());
            return;
        }
    }
    // Not in view: find its window by number and drag it left of the chevron.
    const std::vector<CaptureEngine::Raw> records = CaptureEngine::scanAll();
    const std::optional<double> y = menuBarCenterY(records);
    if (!y) return;
    const auto target = std::find_if(records.begin(), records.end(), [&](const CaptureEngine::Raw& record) {
        return static_cast<qint64>(record.id) == item.info.id;
    });
    if (target == records.end()) return;
    const double stageX = chevronEdge.value_or(fallbackChevronEdge);
    MoveEngine::move(target->id, target->pid, stageX - kIntoViewOffset, *y);
    platform::sleepFor(kMoveSettle);
    const std::optional<CaptureEngine::Raw> moved = CaptureEngine::current(target->id);
    if (!moved) return;
    activate(item.key, moved->x + moved->w / 2, moved->y + moved->h / 2);
}

void StatusBarController::activate(const QString& key, double x, double y) {
    if (prefersSyntheticClick(key) || !AXResolver::press(x, y)) postClick(x, y);
}

bool StatusBarController::prefersSyntheticClick(const QString& key) {
    const QString lowered = key.toLower();
    return std::any_of(kSyntheticClickHints.begin(), kSyntheticClickHints.end(),
                       [&](const char* hint) { return lowered.contains(QLatin1String(hint)); });
}

void StatusBarController::postClick(double x, double y) {
    platform::SyntheticEvents& events = platform::SyntheticEvents::shared();
    const QPointF point(x, y);
    const std::optional<platform::EventSource> source =
        events.createSource(platform::EventSourceState::CombinedSession);
    // The pointer stays over the item afterwards.
    events.warpPointer(point);
    platform::sleepFor(kWarpToDown);
    if (const auto down = events.createMouseEvent(source, platform::EventType::LeftMouseDown, point,
                                                  platform::MouseButton::Left))
        events.post(platform::EventTap::HID, *down);
    platform::sleepFor(kDownToUp);
    if (const auto up = events.createMouseEvent(source, platform::EventType::LeftMouseUp, point,
                                                platform::MouseButton::Left))
        events.post(platform::EventTap::HID, *up);
}

void StatusBarController::activationEnded() {
    --activationsPending;
    // The reveal lasts from the press on: its 10 s without a click inside the menu bar start now.
    if (revealCollapseMonitor) bumpRevealSafety();
}

void StatusBarController::activateStat(const Stat& stat) {
    closeTile();
    platform::Workspace& workspace = platform::Workspace::shared();
    if (stat.key == kBatteryKey) {
        workspace.open(kBatterySettings);
    } else {
        workspace.openApplication(kActivityMonitor);
    }
}
