#pragma once
// Puts a test's own implementation of a platform service into its slot for the life of the object, and
// what stood there before back afterwards.

#include "platform/api/ServiceSlot.h"

namespace testSupport {

template <class Interface>
class ScopedService {
public:
    explicit ScopedService(Interface* service)
        : previous(platform::ServiceSlot<Interface>::isInstalled() ? &platform::ServiceSlot<Interface>::get()
                                                                   : nullptr) {
        platform::ServiceSlot<Interface>::install(service);
    }
    ~ScopedService() { platform::ServiceSlot<Interface>::install(previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Interface* previous;
};

}  // namespace testSupport
