// The process's login-item service: the XDG autostart entry unless one was installed in its place.

#include "platform/api/LoginItem.h"

#include "platform/services/XdgLoginItem.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<LoginItemService*> installed{nullptr};

}  // namespace

LoginItemService& LoginItemService::mainApp() {
    if (LoginItemService* service = installed.load(std::memory_order_acquire)) return *service;
    static services::XdgLoginItem autostartEntry;
    return autostartEntry;
}

void LoginItemService::install(LoginItemService* service) {
    installed.store(service, std::memory_order_release);
}

}  // namespace platform
