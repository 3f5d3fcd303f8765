#include "base/LaunchAtLogin.h"

#include "platform/api/LoginItem.h"
#include "platform/api/SystemLog.h"

#include <QString>

#include <optional>

namespace LaunchAtLogin {

bool isEnabled() {
    return platform::LoginItemService::mainApp().status() == platform::LoginItemStatus::Enabled;
}

void setEnabled(bool enabled) {
    platform::LoginItemService& service = platform::LoginItemService::mainApp();
    const bool registered = service.status() == platform::LoginItemStatus::Enabled;
    std::optional<QString> failure;
    if (enabled && !registered) {
        failure = service.registerItem();
    } else if (!enabled && registered) {
        failure = service.unregisterItem();
    }
    // The description is the log's argument, never a format: it may hold a percent sign.
    if (failure) platform::systemLog(QStringLiteral("Brisel: LaunchAtLogin toggle failed: ") + *failure);
}

}  // namespace LaunchAtLogin
