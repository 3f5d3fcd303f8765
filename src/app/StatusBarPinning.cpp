// Pinning items beside the chevron and moving escaped items back behind the separator.
//
// Left for the next step of this controller: until then neither moves anything.

#include "app/StatusBarController.h"

// Next step: reveal every zone with shrunk separators, find the item's window by its key, drag it to the
// chevron (pinned) or the separator (unpinned), collapse and run a full capture pass.
void StatusBarController::setItemPinned(const QString&, bool) {}

// Next step: drag the unpinned "Item-0" windows that stand between the separator and the chevron back
// into the hidden zone.
void StatusBarController::reHideEscapedItems() {}
