#pragma once
// Input events as the program sees them: types, modifier flags, event masks and the current event.

#include <QPointF>

#include <cstdint>

namespace platform {

// The raw values are the platform's event type numbers.
enum class EventType : int {
    None = 0,
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    KeyDown = 10,
    KeyUp = 11,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
};

namespace ModifierFlag {
constexpr std::uint64_t Shift = 1ull << 17;
constexpr std::uint64_t Control = 1ull << 18;
constexpr std::uint64_t Option = 1ull << 19;
constexpr std::uint64_t Command = 1ull << 20;
}  // namespace ModifierFlag

// Event masks: bit n stands for event type n (so mouse-moved is 0x20).
constexpr std::uint64_t eventMask(EventType type) { return 1ull << static_cast<int>(type); }

struct Event {
    EventType type = EventType::None;
    std::uint64_t modifierFlags = 0;
    // In screen coordinates (origin at the bottom left of the primary screen, y up).
    QPointF locationInScreen;
};

}  // namespace platform
