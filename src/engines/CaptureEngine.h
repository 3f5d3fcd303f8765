#pragma once
// The capture engine: the full window-list scan of other applications' menu-bar windows, and the full
// capture pass that recognises every item, staging those that give no picture where they stand. No
// state; every call asks the window server afresh.

#include "engines/MenuBarItemInfo.h"
#include "panel/BarItem.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace CaptureEngine {

// One status-layer window as the full scan reads it, with its owning process.
struct Raw {
    std::uint32_t id = 0;
    std::int32_t pid = 0;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    QString owner;
    QString name;

    MenuBarItemInfo info() const;
};

// Every status-layer window of other applications, on screen or off, ascending x.
std::vector<Raw> scanAll();
// The window with this number in a new full scan; absent when it is gone or no longer qualifies.
std::optional<Raw> current(std::uint32_t windowNumber);

// Recognises every menu-bar item of other applications, one per item key, in the order of the scan.
// A window named "Item-0" that gives no picture is dragged to `stageX` for the reading and back.
// Blocks its thread (moves and pauses); never call it on the main thread. `thresholdX` has no effect.
std::vector<BarItem> captureAll(double stageX, double menuBarY, double thresholdX);

// Diagnostic: a capture pass must leave the order of the menu bar's windows unchanged. Writes the
// report "brisel_capture_all.log" in the report folder. Blocks like `captureAll`.
void runSelfTest(double stageX, double menuBarY, double thresholdX);

}  // namespace CaptureEngine
