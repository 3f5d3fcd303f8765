// The own status items as the preferences change while the program runs, in both modes.

#include "support/AppDesk.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

int ownItemCount(AppDesk& app) {
    int count = 0;
    for (const auto& item : app.model().barItems()) count += item.own ? 1 : 0;
    return count;
}

TEST(StatusBarItems, TheAlwaysHiddenSeparatorFollowsItsPreference) {
    AppDesk app(kSeparatorDesktop);
    app.makeController();
    app.wait(1);
    ASSERT_EQ(ownItemCount(app), 2);
    Preferences::shared().setEnableAlwaysHidden(true);
    ASSERT_EQ(ownItemCount(app), 3);
    // Made at 10 points, then laid out as hiding its zone.
    EXPECT_EQ(app.own(QStringLiteral("Brisel.AlwaysHiddenSeparator"))->width, 10000);
    Preferences::shared().setEnableAlwaysHidden(true);
    EXPECT_EQ(ownItemCount(app), 3) << "a second separator";
    Preferences::shared().setEnableAlwaysHidden(false);
    EXPECT_EQ(ownItemCount(app), 2);
    EXPECT_FALSE(app.own(QStringLiteral("Brisel.AlwaysHiddenSeparator")));
}

TEST(StatusBarItems, EngineModeHasTheChevronOnlyAndKeepsARevealAcrossPreferenceChanges) {
    AppDesk app(kEngineDesktop);
    app.makeController();
    app.wait(1);
    EXPECT_EQ(ownItemCount(app), 1);
    Preferences::shared().setEnableAlwaysHidden(true);
    EXPECT_EQ(ownItemCount(app), 1);

    app.click(app.chevron());
    app.wait(0.1);
    ASSERT_FALSE(app.engine->active());
    // A change of the hidden applications while everything shows waits for the next collapse.
    Preferences::shared().setHiddenBundleIDs({QStringLiteral("com.example.notefox")});
    app.wait(0.1);
    EXPECT_FALSE(app.engine->active());
    EXPECT_EQ(app.chevronImage(), QStringLiteral("chevron.right"));
}

}  // namespace
