#pragma once
// The capture engine's full capture pass: every menu-bar item of other applications recognised, those
// that give no picture staged where they can be read. It lives with the recognition it calls.

#include "items/BarItem.h"

#include <vector>

namespace CaptureEngine {

// Recognises every menu-bar item of other applications, one per item key, in the order of the scan.
// A window named "Item-0" that gives no picture is dragged to `stageX` for the reading and back.
// Blocks its thread (moves and pauses); never call it on the main thread. `thresholdX` has no effect.
std::vector<BarItem> captureAll(double stageX, double menuBarY, double thresholdX);

// Diagnostic: a capture pass must leave the order of the menu bar's windows unchanged. Writes the
// report "brisel_capture_all.log" in the report folder. Blocks like `captureAll`.
void runSelfTest(double stageX, double menuBarY, double thresholdX);

}  // namespace CaptureEngine
