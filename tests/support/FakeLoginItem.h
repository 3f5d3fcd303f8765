#pragma once
// A login item whose status and failures the test sets, recording every call.

#include "platform/api/LoginItem.h"

#include <QString>

#include <functional>
#include <optional>

namespace testSupport {

class FakeLoginItem : public platform::LoginItemService {
public:
    platform::LoginItemStatus status() const override { return currentStatus; }
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    void reset();

    platform::LoginItemStatus currentStatus = platform::LoginItemStatus::NotRegistered;
    // When set, register and unregister fail with this description and leave the status alone.
    std::optional<QString> failure;
    int registerCalls = 0;
    int unregisterCalls = 0;
    // Runs inside every register/unregister call, for tests that look at the state at that moment.
    std::function<void()> onChange;
};

// The test executable's one fake login item. The first call puts it into the login item's slot for the
// rest of the run, so that no test of the executable touches the autostart entry.
FakeLoginItem& fakeLoginItem();

}  // namespace testSupport
