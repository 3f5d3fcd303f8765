// Activating a hidden item from its tile and the system tiles' destinations.
//
// Left for the next step of this controller: until then a click on a tile does nothing.

#include "app/StatusBarController.h"

// Next step: close the panel, reveal every zone with shrunk separators, arm the temporary reveal, and on
// the global queue find the item again, move it into view if need be and press it.
void StatusBarController::activateItem(const BarItem&) {}

// Next step: close the panel and open the battery settings or the activity monitor.
void StatusBarController::activateStat(const Stat&) {}
