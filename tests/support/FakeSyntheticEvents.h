/*
 * Creates mouse events as plain values and, instead of delivering them, logs each posted one and
 * moves a pretend pointer to its location. Warps move the same pointer but go into a list of their
 * own. Posting, warping and reading the pointer share a mutex, so a mover may run on another
 * thread while the test watches.
 */
#pragma once
// Synthetic events that are recorded with the clock's time instead of delivered; the pointer moves
// as posted events and warps move it.

#include "platform/api/SyntheticEvents.h"
#include "platform/api/Time.h"

#include <mutex>
#include <set>
#include <vector>

namespace testSupport {

class FakeSyntheticEvents : public platform::SyntheticEvents {
public:
    struct Posted {
        platform::EventTap tap;
        platform::MouseEvent event;
        double time;
    };

    std::optional<platform::EventSource> createSource(platform::EventSourceState state) override {
        if (!sourceWorks) return std::nullopt;
        return platform::EventSource{state};
    }
    // Does not look at the source, so an event can be made even after createSource failed. Nothing
    // is recorded until the event is posted.
    std::optional<platform::MouseEvent> createMouseEvent(const std::optional<platform::EventSource>&,
                                                         platform::EventType type, QPointF location,
                                                         platform::MouseButton button) override {
        if (failingTypes.count(type)) return std::nullopt;
        platform::MouseEvent event;
        event.type = type;
        event.location = location;
        event.button = button;
        // A fresh event carries flags of its own, which the mover must replace.
        event.flags = platform::ModifierFlag::Shift;
        return event;
    }
    void post(platform::EventTap tap, const platform::MouseEvent& event) override {
        std::lock_guard lock(mutex);
        // The time is taken under the lock, so the order of the list agrees with the order of the
        // times.
        posted.push_back({tap, event, platform::clock::monotonic()});
        // Applies to each posted event, whatever its type. From (700, 400), posting an event at
        // (710, 400) and then warping to (0, 0) leaves the pointer at (0, 0), with one entry in
        // posted and one in warps.
        pointer = event.location;
    }
    QPointF pointerLocation() const override {
        std::lock_guard lock(mutex);
        return pointer;
    }
    void warpPointer(QPointF location) override {
        std::lock_guard lock(mutex);
        pointer = location;
        warps.push_back(location);
    }

    // Returns a copy, so a test can walk through it while another thread goes on posting.
    std::vector<Posted> postedEvents() const {
        std::lock_guard lock(mutex);
        return posted;
    }

    bool sourceWorks = true;
    std::set<platform::EventType> failingTypes;
    QPointF pointer{700, 400};
    std::vector<QPointF> warps;

private:
    mutable std::mutex mutex;
    std::vector<Posted> posted;
};

}  // namespace testSupport
