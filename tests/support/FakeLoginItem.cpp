/*
 * Changes a stored login status on register and unregister, unless the test has set a failure. One
 * instance serves the whole executable, so its state carries over between tests until reset is
 * called.
 */
#include "support/FakeLoginItem.h"

#include "platform/api/ServiceSlot.h"

namespace testSupport {

std::optional<QString> FakeLoginItem::registerItem() {
    ++registerCalls;
    // Runs after the count but before the failure check and the status change, so the callback
    // sees the old status and can still set a failure for this very call.
    if (onChange) onChange();
    if (failure) return failure;
    currentStatus = platform::LoginItemStatus::Enabled;
    return std::nullopt;
}

std::optional<QString> FakeLoginItem::unregisterItem() {
    ++unregisterCalls;
    if (onChange) onChange();
    if (failure) return failure;
    currentStatus = platform::LoginItemStatus::NotRegistered;
    return std::nullopt;
}

void FakeLoginItem::reset() {
    currentStatus = platform::LoginItemStatus::NotRegistered;
    failure.reset();
    registerCalls = 0;
    unregisterCalls = 0;
    onChange = nullptr;
}

FakeLoginItem& fakeLoginItem() {
    struct Installed {
        Installed() { platform::ServiceSlot<platform::LoginItemService>::install(&item); }
        FakeLoginItem item;
    };
    static Installed fake;
    return fake.item;
}

}  // namespace testSupport
