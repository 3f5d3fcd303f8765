// Engine mode after a restriction that failed: every item shows and the chevron says so, yet hiding is
// still wanted. Each road that applies the allow list while collapsed tries the restriction again, and
// a try that succeeds points the chevron left again; a status menu opened before that still does what
// its entry said. The framework is a fake whose activations the test completes, so that one can fail
// and the next succeed.

#include "support/AppDesk.h"
#include "support/FakeDynamicRuntime.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testSupport;

namespace {

// The engine desktop's applications and one that starts later.
const QByteArray kDesktop = R"({
  "displays": [{ "width": 800, "height": 300 }],
  "applications": [
    { "name": "Control Center", "bundleId": "com.apple.controlcenter", "policy": "accessory",
      "items": [ { "name": "Clock", "width": 80, "fixed": true, "systemItem": 2, "text": "09:00" } ] },
    { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
      "items": [ { "width": 22, "symbol": "note", "title": "Notefox" } ] },
    { "name": "Later", "bundleId": "com.example.later", "policy": "accessory", "running": false,
      "items": [ { "width": 22, "symbol": "timer" } ] }
  ]
})";

const platform::Error kRefused{QStringLiteral("MenuBarClientCore"), 1, QStringLiteral("refused")};

// A controller whose first restriction, 0.8 s after start, has failed.
struct FailedRestriction {
    FailedRestriction() {
        Preferences::shared().setRevealOnHover(true);
        app.controller = StatusBarController::make(*engine);
        app.wait(0.9);
        EXPECT_EQ(runtime.activations.size(), 1u);
        complete(0, kRefused);
    }
    void complete(std::size_t activation, const std::optional<platform::Error>& error) {
        runtime.activations.at(activation).handler(error);
        app.wait(0.01);
    }
    std::size_t tries() const { return runtime.activations.size(); }

    FakeDynamicRuntime runtime;
    std::shared_ptr<MenuBarHideEngine> engine = MenuBarHideEngine::make(runtime);
    AppDesk app{kDesktop};
};

TEST(StatusBarEngineRetry, EachRoadThatAppliesTheAllowListTriesAFailedRestrictionAgain) {
    struct Road {
        const char* name;
        // Takes the road and answers how long the try takes to follow it.
        std::function<double(AppDesk&)> take;
    };
    const Road roads[] = {
        {"a preferences change",
         [](AppDesk&) {
             Preferences::shared().setHiddenBundleIDs({QStringLiteral("com.example.notefox")});
             return 0.0;
         }},
        {"a launch",
         [](AppDesk& app) {
             app.model().launch(QStringLiteral("Later"));
             return 1.2;
         }},
        // The reveal on hover ends after 10 s without a click, with a collapse.
        {"hover",
         [](AppDesk& app) {
             app.move({400, 150});
             app.move(app.chevron());
             return 10.0;
         }},
    };
    for (const Road& road : roads) {
        FailedRestriction failed;
        ASSERT_EQ(failed.app.chevronImage(), QStringLiteral("chevron.right")) << road.name;
        const double after = road.take(failed.app);
        if (after > 0) {
            failed.app.wait(after - 0.05);
            EXPECT_EQ(failed.tries(), 1u) << road.name << ": too early";
            failed.app.wait(0.1);
        }
        ASSERT_EQ(failed.tries(), 2u) << road.name;
        failed.complete(1, std::nullopt);
        EXPECT_TRUE(failed.engine->active()) << road.name;
        EXPECT_EQ(failed.app.chevronImage(), QStringLiteral("chevron.left")) << road.name;
    }
}

TEST(StatusBarEngineRetry, ATryThatFailsAgainKeepsEveryItemShownAndAClickTriesOnceMore) {
    FailedRestriction failed;
    Preferences::shared().setHideSpotlight(true);
    ASSERT_EQ(failed.tries(), 2u);
    // While the try is under way, and after it failed too, the chevron says that every item shows.
    EXPECT_EQ(failed.app.chevronImage(), QStringLiteral("chevron.right"));
    failed.complete(1, kRefused);
    EXPECT_EQ(failed.app.chevronImage(), QStringLiteral("chevron.right"));
    // The chevron says the items show, so a click hides them: it tries again rather than revealing.
    failed.app.click(failed.app.chevron());
    ASSERT_EQ(failed.tries(), 3u);
    failed.complete(2, std::nullopt);
    EXPECT_EQ(failed.app.chevronImage(), QStringLiteral("chevron.left"));
}

TEST(StatusBarEngineRetry, TheMenusHideEntryChosenAfterATrySucceededLeavesTheItemsHidden) {
    FailedRestriction failed;
    // While the menu that says "Hide Items" is open, a preferences change tries again and succeeds;
    // then the entry is chosen.
    platform::mainQueue::async([&failed] {
        Preferences::shared().setHideSpotlight(true);
        failed.runtime.activations.at(1).handler(std::nullopt);
        platform::mainQueue::async([&failed] {
            ASSERT_EQ(failed.app.chevronImage(), QStringLiteral("chevron.left"));
            EXPECT_TRUE(failed.app.model().chooseMenuItem(QStringLiteral("Hide Items")));
        });
    });
    failed.app.click(failed.app.chevron(), platform::MouseButton::Right);
    failed.app.wait(0.1);
    EXPECT_TRUE(failed.engine->active());
    EXPECT_EQ(failed.app.chevronImage(), QStringLiteral("chevron.left"));
}

}  // namespace
