#pragma once
// The application's own login item: whether it starts at login, and registering or unregistering it.
// On Linux an XDG autostart entry "$XDG_CONFIG_HOME/autostart/brisel.desktop".

#include "platform/api/ServiceSlot.h"

#include <QString>

#include <optional>

namespace platform {

enum class LoginItemStatus { NotRegistered, Enabled, RequiresApproval, NotFound };

class LoginItemService {
public:
    static LoginItemService& mainApp() { return ServiceSlot<LoginItemService>::get(); }
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    // Each answers the error's description on failure, nothing on success.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
};

}  // namespace platform
