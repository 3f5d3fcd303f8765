// The command-drag of the move engine over recorded synthetic events in virtual time: the two events,
// their addressing fields and flags, the pause between them, the pointer, and that moves of different
// workers never interleave.

#include "engines/MoveEngine.h"
#include "platform/core/VirtualTime.h"
#include "support/FakeSyntheticEvents.h"
#include "support/ScopedService.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace testSupport;

using platform::EventType;
using platform::EventField::targetUnixProcessID;
using platform::EventField::windowNumber;
using platform::EventField::windowUnderMousePointer;
using platform::EventField::windowUnderMousePointerThatCanHandleThisEvent;

namespace {

// Runs moves on the global queue while the test advances virtual time, then reads what the fake
// recorded: the posted events with their times, and the pointer warps. A move posts a mouse-down,
// waits 0.15 s and posts the mouse-up, so time must run before anything is checked. The fake is
// declared before the service that installs it, and members are destroyed in reverse order, so the
// service is uninstalled while the fake still exists.
class MoveEngineTest : public ::testing::Test {
protected:
    MoveEngineTest() : time(platform::VirtualTime::install()) {}

    void moveOnWorker(std::uint32_t window, std::int32_t pid, double toX, double y) {
        platform::globalQueue::async([=] { MoveEngine::move(window, pid, toX, y); });
    }

    platform::VirtualTime& time;
    FakeSyntheticEvents events;
    ScopedService<platform::SyntheticEvents> installed{&events};
};

TEST_F(MoveEngineTest, PostsAnAddressedCommandDownAtTheParkingSpotThenTheUp) {
    struct Case {
        std::uint32_t window;
        std::int32_t pid;
        std::int64_t expectedWindowField;
        std::int64_t expectedPidField;
    };
    // The second case holds the edges of the conversion to 64-bit fields: the largest unsigned
    // window number must stay 4294967295 and not turn into -1, while the signed process number -1
    // must keep its sign.
    const std::vector<Case> cases = {
        {42, 500, 42, 500},
        {4294967295u, -1, 4294967295ll, -1},
    };
    for (const Case& c : cases) {
        // The record grows from case to case, so each case reads its own pair from this offset: 0
        // for the first, 2 for the second.
        const size_t before = events.postedEvents().size();
        const double start = platform::clock::monotonic();
        moveOnWorker(c.window, c.pid, 812.5, 12);
        time.runFor(1);
        auto posted = events.postedEvents();
        ASSERT_EQ(posted.size(), before + 2);
        const auto& down = posted[before];
        const auto& up = posted[before + 1];
        EXPECT_EQ(down.event.type, EventType::LeftMouseDown);
        EXPECT_EQ(down.event.location, QPointF(-32000, -32000));
        EXPECT_EQ(down.event.flags, platform::ModifierFlag::Command);
        EXPECT_EQ(up.event.type, EventType::LeftMouseUp);
        EXPECT_EQ(up.event.location, QPointF(812.5, 12));
        EXPECT_EQ(up.event.flags, 0u);
        for (const auto* posting : {&down, &up}) {
            EXPECT_EQ(posting->tap, platform::EventTap::Session);
            EXPECT_EQ(posting->event.button, platform::MouseButton::Left);
            EXPECT_EQ(posting->event.integerValueField(targetUnixProcessID), c.expectedPidField);
            EXPECT_EQ(posting->event.integerValueField(windowUnderMousePointer), c.expectedWindowField);
            EXPECT_EQ(posting->event.integerValueField(windowUnderMousePointerThatCanHandleThisEvent),
                      c.expectedWindowField);
            EXPECT_EQ(posting->event.integerValueField(windowNumber), c.expectedWindowField);
        }
        EXPECT_DOUBLE_EQ(down.time, start);
        EXPECT_NEAR(up.time - down.time, 0.15, 1e-6);
    }
}

TEST_F(MoveEngineTest, TheUpFollowsAfterThePauseAlsoWhenTheDownWasNotMade) {
    // The fake refuses to create the mouse-down. The move must still wait its 0.15 s and post the
    // mouse-up, so a single event is expected and its time is measured from the start.
    events.failingTypes.insert(EventType::LeftMouseDown);
    const double start = platform::clock::monotonic();
    moveOnWorker(42, 500, 300, 12);
    time.runFor(1);
    auto posted = events.postedEvents();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].event.type, EventType::LeftMouseUp);
    EXPECT_NEAR(posted[0].time - start, 0.15, 1e-6);
}

TEST_F(MoveEngineTest, PutsThePointerBack) {
    events.pointer = QPointF(640, 300);
    moveOnWorker(42, 500, 300, 12);
    time.runFor(1);
    EXPECT_EQ(events.pointerLocation(), QPointF(640, 300));
    // The location alone would also match if the pointer had never been touched; the single warp
    // shows that the move sets it back explicitly.
    ASSERT_EQ(events.warps.size(), 1u);
}

TEST_F(MoveEngineTest, WithoutAnEventSourceNothingHappensAndNothingWaits) {
    events.sourceWorks = false;
    // The start value of -1 cannot come from a measurement, so a final 0 proves both that the
    // block ran and that no virtual time passed in it.
    double took = -1;
    platform::globalQueue::async([&took] {
        const double start = platform::clock::monotonic();
        MoveEngine::move(42, 500, 300, 12);
        took = platform::clock::monotonic() - start;
    });
    time.runFor(1);
    EXPECT_TRUE(events.postedEvents().empty());
    EXPECT_TRUE(events.warps.empty());
    EXPECT_EQ(took, 0);
}

TEST_F(MoveEngineTest, MovesOfDifferentWorkersDoNotInterleave) {
    events.pointer = QPointF(640, 300);
    for (std::uint32_t window : {1u, 2u, 3u}) moveOnWorker(window, 500, 100.0 * window, 12);
    time.runFor(2);
    auto posted = events.postedEvents();
    ASSERT_EQ(posted.size(), 6u);
    // Events are checked in pairs for the same window, so a down from another worker between a
    // down and its up would fail. Which window comes first is left open.
    for (size_t i = 0; i < posted.size(); i += 2) {
        EXPECT_EQ(posted[i].event.type, EventType::LeftMouseDown) << i;
        EXPECT_EQ(posted[i + 1].event.type, EventType::LeftMouseUp) << i;
        EXPECT_EQ(posted[i].event.integerValueField(windowNumber),
                  posted[i + 1].event.integerValueField(windowNumber));
    }
    EXPECT_EQ(events.pointerLocation(), QPointF(640, 300)) << "each move restores the pointer it found";
    // Three moves of 0.15 s each, one directly after the other, give 0.45 s from the first down to
    // the last up. Overlapping moves would take less.
    EXPECT_NEAR(posted[5].time - posted[0].time, 0.45, 1e-6);
}

}  // namespace
