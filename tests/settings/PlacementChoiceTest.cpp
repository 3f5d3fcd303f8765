// Choosing a detected item's placement: what is stored, which pin or unpin request goes to the
// status-item controller in every direction, and what happens when the controller refuses the request
// or there is no controller.

#include "settings/PlacementChoice.h"

#include "settings/SettingsDesktop.h"

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("b:com.example.notefox#Item-0");

struct Case {
    ItemPlacement old;
    ItemPlacement chosen;
    std::optional<bool> pinned;  // the request sent, if any
};

class PlacementChoiceTest : public ::testing::TestWithParam<Case> {
protected:
    PlacementChoiceTest() : desk(SettingsDesktop::shared()) { desk.reset(); }
    Preferences& prefs() { return Preferences::shared(); }
    SettingsDesktop& desk;
};

TEST_P(PlacementChoiceTest, StoresTheChoiceAndAsksToPinOnlyWhenTheBarIsEnteredOrLeft) {
    const Case c = GetParam();
    EXPECT_EQ(pinRequestFor(c.old, c.chosen), c.pinned);
    prefs().setPlacement(kKey, c.old);
    choosePlacement(prefs(), StatusBarLink::shared(), kKey, c.chosen);
    EXPECT_EQ(prefs().placement(kKey), c.chosen);
    if (c.pinned) {
        ASSERT_EQ(desk.requests.pins.size(), 1u);
        EXPECT_EQ(desk.requests.pins[0], std::make_pair(kKey, *c.pinned));
    } else {
        EXPECT_TRUE(desk.requests.pins.empty());
    }
}

TEST_P(PlacementChoiceTest, ARefusedRequestPutsTheOldPlacementBack) {
    const Case c = GetParam();
    desk.requests.acceptsPins = false;
    prefs().setPlacement(kKey, c.old);
    choosePlacement(prefs(), StatusBarLink::shared(), kKey, c.chosen);
    // The item did not move, so the preferences say where it still is; a change that asks nothing of
    // the controller is kept.
    EXPECT_EQ(prefs().placement(kKey), c.pinned ? c.old : c.chosen);
}

TEST_P(PlacementChoiceTest, WithoutAControllerTheChoiceIsStoredAndNothingIsAsked) {
    const Case c = GetParam();
    desk.disconnectController();
    prefs().setPlacement(kKey, c.old);
    choosePlacement(prefs(), StatusBarLink::shared(), kKey, c.chosen);
    EXPECT_EQ(prefs().placement(kKey), c.chosen);
    EXPECT_TRUE(desk.requests.pins.empty());
}

using P = ItemPlacement;
INSTANTIATE_TEST_SUITE_P(
    EveryDirection, PlacementChoiceTest,
    ::testing::Values(Case{P::panel, P::bar, true}, Case{P::off, P::bar, true}, Case{P::bar, P::panel, false},
                      Case{P::bar, P::off, false}, Case{P::panel, P::off, std::nullopt},
                      Case{P::off, P::panel, std::nullopt}, Case{P::bar, P::bar, std::nullopt},
                      Case{P::panel, P::panel, std::nullopt}, Case{P::off, P::off, std::nullopt}),
    [](const auto& info) {
        return (toString(info.param.old) + QStringLiteral("_to_") + toString(info.param.chosen))
            .toStdString();
    });

TEST(PlacementChoice, AKeyBothPinnedAndHiddenIsInTheBarAndLeavesBothSetsForThePanel) {
    SettingsDesktop& desk = SettingsDesktop::shared();
    desk.reset();
    Preferences& prefs = Preferences::shared();
    prefs.setBarPinnedKeys({kKey});
    prefs.setHiddenItemKeys({kKey});
    EXPECT_EQ(prefs.placement(kKey), ItemPlacement::bar);
    choosePlacement(prefs, StatusBarLink::shared(), kKey, ItemPlacement::panel);
    EXPECT_FALSE(prefs.isPinned(kKey));
    EXPECT_FALSE(prefs.isItemHidden(kKey));
    ASSERT_EQ(desk.requests.pins.size(), 1u);
    EXPECT_FALSE(desk.requests.pins[0].second);
}

}  // namespace
