#pragma once
// Where the platform integration puts the implementation of a platform service, so that the service's
// `shared()` accessor reaches it. The implementation is owned by whoever installs it and must outlive
// every use; PlatformIntegration.cpp says which implementation stands behind each service.

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

template <class T>
class ServiceSlot {
public:
    static T& get() {
        T* service = instance.load(std::memory_order_acquire);
        if (!service) {
            std::fprintf(stderr, "brisel: a platform service was used before it was installed\n");
            std::abort();
        }
        return *service;
    }
    static void install(T* service) { instance.store(service, std::memory_order_release); }
    // Empties the slot if `service` is still the one installed (another may have taken its place).
    static void uninstall(T* service) {
        instance.compare_exchange_strong(service, nullptr, std::memory_order_acq_rel);
    }
    static bool isInstalled() { return instance.load(std::memory_order_acquire) != nullptr; }

private:
    static inline std::atomic<T*> instance{nullptr};
};

}  // namespace platform
