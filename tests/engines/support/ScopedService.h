#pragma once
// Installs a service into its slot for the life of the object and empties the slot afterwards.

#include "platform/api/ServiceSlot.h"

template <class Interface>
class ScopedService {
public:
    explicit ScopedService(Interface* service) { platform::ServiceSlot<Interface>::install(service); }
    ~ScopedService() { platform::ServiceSlot<Interface>::install(nullptr); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;
};
