// The lengths of the own status items for every combination of the zone flags that a run can reach.

#include "app/StatusBarLayout.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* state;
    StatusBarLayout::Zones zones;
    double chevron;
    double hiddenSeparator;
    double alwaysSeparator;
};

class StatusBarLayoutLengths : public ::testing::TestWithParam<Case> {};

TEST_P(StatusBarLayoutLengths, FollowTheZones) {
    const Case& c = GetParam();
    const StatusBarLayout::Lengths lengths = StatusBarLayout::lengths(c.zones);
    EXPECT_EQ(lengths.chevron, c.chevron) << c.state;
    EXPECT_EQ(lengths.hiddenSeparator, c.hiddenSeparator) << c.state;
    EXPECT_EQ(lengths.alwaysSeparator, c.alwaysSeparator) << c.state;
}

INSTANTIATE_TEST_SUITE_P(
    States, StatusBarLayoutLengths,
    ::testing::Values(
        Case{"resting", {}, 24, 10000, 10000}, Case{"hidden zone shown", {.expanded = true}, 24, 10, 10000},
        Case{"everything shown", {.expanded = true, .revealingAlways = true}, 24, 10, 10},
        // Switching the always-hidden reveal on collapses nothing else, also not the other way.
        Case{"always-hidden zone only", {.revealingAlways = true}, 24, 10000, 10},
        Case{"arranging", {.expanded = true, .revealingAlways = true, .arranging = true}, 1, 10, 10},
        Case{"arranging, flags cleared", {.arranging = true}, 1, 10, 10},
        // While a capture pass or a move runs, a layout keeps the separators out of its way,
        // whatever the flags say meanwhile.
        Case{"shrunk while revealed", {.expanded = true, .revealingAlways = true, .shrunk = true}, 24, 1, 1},
        Case{"shrunk while collapsed", {.shrunk = true}, 24, 1, 1},
        Case{"shrunk while arranging", {.expanded = true, .arranging = true, .shrunk = true}, 1, 1, 1}));

}  // namespace
