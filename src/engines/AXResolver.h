#pragma once
// Asks the accessibility tree what lies at a point of the menu bar, and presses the item there. Points
// are global coordinates (origin at the top left of the main display, y down). No state.

#include "items/ResolvedItem.h"

#include <optional>

namespace AXResolver {

// The element at the point with its first non-empty text among title, description and help, and its
// application; absent without Accessibility permission or when no element is there. Each request
// waits at most `resolveTimeout` for an application that does not answer, since recognition calls
// this on the main thread.
std::optional<ResolvedItem> resolve(double x, double y);

// Performs the first preferred action ("AXPress", "AXShowMenu", "AXOpen", "AXPick") that the element at
// the point, or one of its five nearest ancestors, offers. True when one was performed, also when the
// application answered that it could not complete it (it is busy handling the press).
bool press(double x, double y);

inline constexpr float resolveTimeout = 0.25f;

}  // namespace AXResolver
