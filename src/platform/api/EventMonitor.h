#pragma once
// Global event monitors (events that go to other applications) and the pointer location. Main thread.

#include "platform/api/Event.h"
#include "platform/api/ServiceSlot.h"

#include <QPointF>

#include <cstdint>
#include <functional>

namespace platform {

class EventMonitors {
public:
    using Token = std::uint64_t;

    static EventMonitors& shared() { return ServiceSlot<EventMonitors>::get(); }
    virtual ~EventMonitors() = default;

    // `mask` is a union of `eventMask(...)` values. The handler is queued on the main queue at delivery.
    virtual Token addGlobalMonitor(std::uint64_t mask, std::function<void(const Event&)> handler) = 0;
    virtual void removeMonitor(Token token) = 0;
    // The pointer's location in screen coordinates, as it is now.
    virtual QPointF pointerLocation() const = 0;
};

}  // namespace platform
