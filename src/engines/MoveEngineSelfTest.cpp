/*
 * Tries one real drag and measures it by reading the window list before and after. The chosen item
 * is looked up again by its window number, because its position is what changes. A drag that
 * worked is followed by a second one back to the starting point. A report is written whether or
 * not an item was found or moved.
 */
#include "engines/MoveEngine.h"

#include "engines/ReportFile.h"
#include "engines/WindowListFields.h"
#include "platform/api/Accessibility.h"
#include "platform/api/Time.h"
#include "platform/api/WindowServer.h"

#include <cmath>
#include <optional>
#include <vector>

namespace MoveEngine {

using namespace platform;

namespace {

// One on-screen status-layer window as the diagnostic sees it; x and y are its centre.
struct Probe {
    std::uint32_t id = 0;
    std::int32_t pid = 0;
    double x = 0;
    double y = 0;
    QString name;
};

// Windows without a usable number, process or bounds are left out, since a drag has to be
// addressed to a window and process and aimed at a centre.
std::vector<Probe> statusItems() {
    auto list = WindowServer::shared().windowList(WindowListOption::OnScreenOnly, 0);
    auto windows = WindowListFields::dictionaries(list);
    std::vector<Probe> probes;
    if (!windows) return probes;
    for (const ValueMap* window : *windows) {
        if (WindowListFields::integer(*window, WindowKey::layer) != WindowListFields::statusWindowLayer)
            continue;
        auto number = WindowListFields::integer(*window, WindowKey::number);
        // Checked before the cast to 32 unsigned bits, which would otherwise wrap a larger number
        // onto another window's id.
        if (!number || *number < 0 || *number > 0xFFFFFFFFll) continue;
        auto pid = WindowListFields::int32(*window, WindowKey::ownerPID);
        if (!pid) continue;
        auto bounds = WindowListFields::bounds(*window);
        if (!bounds || !(bounds->height <= WindowListFields::maxItemHeight)) continue;
        QString owner = WindowListFields::text(*window, WindowKey::ownerName).value_or(QString());
        QString name = WindowListFields::text(*window, WindowKey::name).value_or(QString());
        if (WindowListFields::isOwnWindow(owner, name)) continue;
        // A window at x 1000 with width 30 gets the centre 1015.
        probes.push_back(Probe{static_cast<std::uint32_t>(*number), *pid, bounds->x + bounds->width / 2,
                               bounds->y + bounds->height / 2, std::move(name)});
    }
    return probes;
}

// Scans afresh on each call, so the answer is the current position. Gives nothing once the window
// has left the list or no longer passes the filters.
std::optional<Probe> find(std::uint32_t id) {
    for (Probe& probe : statusItems()) {
        if (probe.id == id) return std::move(probe);
    }
    return std::nullopt;
}

// Truncated to a whole number and written out in full: the bounds come from the window list, which may
// give any number, also one that no integer type holds. Adding zero turns -0 into 0.
QString whole(double value) { return QString::number(std::trunc(value) + 0.0, 'f', 0); }

}  // namespace

void runSelfTest() {
    QString report =
        QStringLiteral("MoveEngine self-test @ ") + ReportFile::timestamp() +
        QStringLiteral("\n  AXIsProcessTrusted=") +
        (Accessibility::shared().isProcessTrusted(false) ? QStringLiteral("true") : QStringLiteral("false")) +
        QStringLiteral("\n");

    std::optional<Probe> target;
    for (const Probe& probe : statusItems()) {
        // The strict comparison keeps the first of several items with the same x.
        if (probe.name == QLatin1String("Item-0") && (!target || probe.x > target->x)) target = probe;
    }
    if (!target) {
        report += QStringLiteral("  no movable Item-0 found\n");
        ReportFile::write(QStringLiteral("brisel_move.log"), report);
        return;
    }

    report += QStringLiteral("  target id=%1 pid=%2 before x=%3 y=%4\n")
                  .arg(target->id)
                  .arg(target->pid)
                  .arg(whole(target->x), whole(target->y));

    move(target->id, target->pid, target->x - 55, target->y);
    // move() returns without checking that the item has arrived, so the list is read again only
    // after a pause.
    sleepFor(0.45);
    std::optional<Probe> after = find(target->id);
    report += QStringLiteral("  after x=") + (after ? whole(after->x) : QStringLiteral("nil")) +
              QStringLiteral("  Δ=") + (after ? whole(after->x - target->x) : QStringLiteral("?")) +
              QStringLiteral("\n");

    // From a centre of 1000 the drop is at 945, a shift of 55. A shift of exactly 8 or less counts
    // as not moved, as does an item that can no longer be found.
    const bool moved = after && std::abs(after->x - target->x) > 8;
    report += moved ? QStringLiteral("  ✅ Item verschoben — Technik funktioniert auf diesem macOS!\n")
                    : QStringLiteral("  ❌ nicht bewegt\n");
    if (moved) {
        // Drops at the centre recorded before the first drag, not at an offset from the new
        // position.
        move(target->id, target->pid, target->x, target->y);
        sleepFor(0.3);
        std::optional<Probe> back = find(target->id);
        report += QStringLiteral("  zurückgeschoben → x=") + (back ? whole(back->x) : QStringLiteral("nil")) +
                  QStringLiteral("\n");
    }
    ReportFile::write(QStringLiteral("brisel_move.log"), report);
}

}  // namespace MoveEngine
