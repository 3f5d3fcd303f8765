#pragma once
// Where the entry point installs the implementation of a platform service. The implementation is owned
// by whoever installs it and must outlive every use.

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
    static bool isInstalled() { return instance.load(std::memory_order_acquire) != nullptr; }

private:
    static inline std::atomic<T*> instance{nullptr};
};

}  // namespace platform
