#pragma once
// Synthetic input: event sources, mouse events with flags and integer fields, posting to the HID and the
// session taps, and warping the pointer. Thread-safe. Points are in global coordinates (origin at the top
// left of the main display, y down).

#include "platform/api/Event.h"
#include "platform/api/ServiceSlot.h"

#include <QPointF>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace platform {

enum class EventSourceState { CombinedSession = 0, HIDSystem = 1 };
enum class EventTap { HID = 0, Session = 1 };
enum class MouseButton { Left = 0, Right = 1, Center = 2 };

// Integer fields that address a mouse event.
namespace EventField {
constexpr int targetUnixProcessID = 40;
constexpr int windowNumber = 51;
constexpr int windowUnderMousePointer = 91;
constexpr int windowUnderMousePointerThatCanHandleThisEvent = 92;
}  // namespace EventField

struct EventSource {
    EventSourceState state = EventSourceState::CombinedSession;
};

struct MouseEvent {
    EventType type = EventType::None;
    QPointF location;
    MouseButton button = MouseButton::Left;
    std::uint64_t flags = 0;
    std::map<int, std::int64_t> integerFields;

    void setIntegerValueField(int field, std::int64_t value) { integerFields[field] = value; }
    std::int64_t integerValueField(int field) const {
        auto it = integerFields.find(field);
        return it == integerFields.end() ? 0 : it->second;
    }
};

class SyntheticEvents {
public:
    static SyntheticEvents& shared() { return ServiceSlot<SyntheticEvents>::get(); }
    virtual ~SyntheticEvents() = default;

    virtual std::optional<EventSource> createSource(EventSourceState state) = 0;
    virtual std::optional<MouseEvent> createMouseEvent(const std::optional<EventSource>& source,
                                                       EventType type, QPointF location,
                                                       MouseButton button) = 0;
    virtual void post(EventTap tap, const MouseEvent& event) = 0;
    // The pointer's global location.
    virtual QPointF pointerLocation() const = 0;
    virtual void warpPointer(QPointF location) = 0;
};

}  // namespace platform
