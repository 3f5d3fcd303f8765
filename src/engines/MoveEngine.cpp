/*
 * Carries out a drag as two posted mouse events with a timed hold between them, under one lock for
 * the whole process. Both events come from the same source and are built by the same helper, which
 * stamps the target window and process on them. The pointer position is saved before the first
 * event and restored after the last.
 */
#include "engines/MoveEngine.h"

#include "platform/api/SyntheticEvents.h"
#include "platform/api/Time.h"

#include <mutex>
#include <optional>

namespace MoveEngine {

using namespace platform;

// Far outside every display, so the mouse-down lands on nothing.
static const QPointF parkingSpot(-32000, -32000);
static constexpr int windowNumberField = EventField::windowNumber;
static constexpr double kHoldSeconds = 0.15;

static WorkLock& moveLock() {
    static WorkLock lock;
    return lock;
}

// Returns nothing when the event cannot be created, and the caller then skips that post.
static std::optional<MouseEvent> routed(EventType type, QPointF point, std::uint64_t flags,
                                        std::uint32_t window, std::int32_t pid,
                                        const std::optional<EventSource>& source) {
    auto event = SyntheticEvents::shared().createMouseEvent(source, type, point, MouseButton::Left);
    if (!event) return std::nullopt;
    event->flags = flags;
    event->setIntegerValueField(EventField::targetUnixProcessID, static_cast<std::int64_t>(pid));
    event->setIntegerValueField(EventField::windowUnderMousePointer, static_cast<std::int64_t>(window));
    event->setIntegerValueField(EventField::windowUnderMousePointerThatCanHandleThisEvent,
                                static_cast<std::int64_t>(window));
    event->setIntegerValueField(windowNumberField, static_cast<std::int64_t>(window));
    return event;
}

void move(std::uint32_t windowID, std::int32_t pid, double toX, double menuBarY) {
    std::lock_guard<WorkLock> serialised(moveLock());
    SyntheticEvents& events = SyntheticEvents::shared();
    auto source = events.createSource(EventSourceState::CombinedSession);
    if (!source) return;
    const QPointF pointer = events.pointerLocation();

    if (auto down =
            routed(EventType::LeftMouseDown, parkingSpot, ModifierFlag::Command, windowID, pid, source))
        events.post(EventTap::Session, *down);
    // The lock stays held through this pause, so a second caller waits at least 0.15 s.
    sleepFor(kHoldSeconds);
    if (auto up = routed(EventType::LeftMouseUp, QPointF(toX, menuBarY), 0, windowID, pid, source))
        events.post(EventTap::Session, *up);

    // Uses the position read before the mouse-down, as the events carry coordinates of their own.
    events.warpPointer(pointer);
}

}  // namespace MoveEngine
