#pragma once
// Synthetic events of the simulated desktop: sources, mouse events, posting and warping the pointer.

#include "platform/api/SyntheticEvents.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedSyntheticEvents : public SyntheticEvents {
public:
    explicit SimulatedSyntheticEvents(DesktopModel& model) : model(model) {}
    std::optional<EventSource> createSource(EventSourceState state) override { return EventSource{state}; }
    std::optional<MouseEvent> createMouseEvent(const std::optional<EventSource>&, EventType type,
                                               QPointF location, MouseButton button) override {
        MouseEvent event;
        event.type = type;
        event.location = location;
        event.button = button;
        return event;
    }
    // Both taps reach the same desktop.
    void post(EventTap, const MouseEvent& event) override { model.post(event); }
    QPointF pointerLocation() const override { return model.pointer(); }
    void warpPointer(QPointF location) override { model.warpPointer(location); }

private:
    DesktopModel& model;
};

}  // namespace platform::desktop
