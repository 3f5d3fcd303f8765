#pragma once
// Moves another application's status item by a synthetic command-drag: a command mouse-down parked
// far outside every display and a mouse-up at the drop point, both addressed to the item's window and
// process. Reports nothing; callers scan the window list again to see where the item went.

#include <cstdint>

namespace MoveEngine {

// Drops the item of window `windowID` (owned by `pid`) at (`toX`, `menuBarY`), global coordinates.
// Blocks its thread for 0.15 s; call it on the global queue only. Moves are serialised process-wide:
// the platform has one pending drag and one pointer, so a move waits until another has ended.
void move(std::uint32_t windowID, std::int32_t pid, double toX, double menuBarY);

// Diagnostic: moves the rightmost unnamed item 55 points left and back, and writes the report
// "brisel_move.log" in the report folder. Blocks; call it on the global queue only.
void runSelfTest();

}  // namespace MoveEngine
