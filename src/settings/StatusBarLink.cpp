/*
 * Passes each request on to the handler stored for it; with an empty handler the two void requests
 * do nothing and pinning answers noController.
 */
#include "settings/StatusBarLink.h"

StatusBarLink& StatusBarLink::shared() {
    static StatusBarLink instance;
    return instance;
}

void StatusBarLink::connect(Handlers given) { handlers = std::move(given); }

bool StatusBarLink::isConnected() const {
    // One filled handler is enough, so true does not promise that every request reaches one.
    return handlers.refreshDetected || handlers.enterArrangeMode || handlers.setItemPinned;
}

void StatusBarLink::refreshDetected() {
    if (handlers.refreshDetected) handlers.refreshDetected();
}

void StatusBarLink::enterArrangeMode() {
    if (handlers.enterArrangeMode) handlers.enterArrangeMode();
}

PinRequest StatusBarLink::setItemPinned(const QString& key, bool pinned) {
    if (!handlers.setItemPinned) return PinRequest::noController;
    return handlers.setItemPinned(key, pinned);
}
