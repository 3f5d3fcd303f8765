// While a capture pass or a pin move has the separators at 1 point, nothing else lays them out: not a
// preferences change, not the re-hide timer, not the end of a temporary reveal. Each of these would
// push the items being scanned or dragged off the bar midway. The separators take the lengths of the
// zones again when the pass (after a pin: the pin's own pass) has ended.

#include "ControllerDesk.h"

#include "platform/api/Time.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testSupport;

namespace {

using platform::MouseButton;

const QByteArray kShrinkDesktop = clockDesktop(800, 600, R"(
  { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
    "items": [ { "symbol": "note", "title": "Notefox", "position": 130 } ] },
  { "name": "Passkeep", "bundleId": "com.example.passkeep", "policy": "accessory",
    "items": [ { "symbol": "key", "title": "Passkeep", "position": 160 } ] })");

const QString kNotefox = QStringLiteral("b:com.example.notefox#Item-0");
const QString kPasskeep = QStringLiteral("b:com.example.passkeep#Item-0");

class ShrinkDesk : public ControllerDesk {
public:
    ShrinkDesk() : ControllerDesk(kShrinkDesktop) {
        Preferences::shared().setEnableAlwaysHidden(true);
        Preferences::shared().setRehideInterval(1);
        startPastFirstPass();
    }
    double alwaysSeparator() const { return length(QStringLiteral("Brisel.AlwaysHiddenSeparator")); }
    void chooseFromStatusMenu(const QString& title) {
        platform::mainQueue::async([this, title] { model().chooseMenuItem(title); });
        click(chevron(), MouseButton::Right);
    }
};

struct Hold {
    const char* name;
    std::function<void(ShrinkDesk&)> start;
};

struct Intrusion {
    const char* name;
    // Runs before the hold starts, and then 0.1 s into it.
    std::function<void(ShrinkDesk&)> before;
    std::function<void(ShrinkDesk&)> during;
};

TEST(StatusBarShrunk, NothingLaysOutTheSeparatorsWhileAPassOrAPinMoveRuns) {
    const Hold holds[] = {
        {"a capture pass", [](ShrinkDesk& app) { app.controller->refreshDetected(); }},
        {"a pin move", [](ShrinkDesk& app) { ASSERT_TRUE(app.controller->setItemPinned(kNotefox, true)); }},
    };
    const Intrusion intrusions[] = {
        {"a preferences change", [](ShrinkDesk&) {},
         [](ShrinkDesk&) { Preferences::shared().setRevealOnHover(true); }},
        // Armed 0.8 s before the hold, it fires 0.2 s into it.
        {"the re-hide timer",
         [](ShrinkDesk& app) {
             app.chooseFromStatusMenu(QStringLiteral("Show/Hide Always-Hidden Items"));
             app.wait(0.8);
         },
         [](ShrinkDesk&) {}},
        // A tile's item was pressed and its menu is open; the next click outside the menu bar ends the
        // reveal 0.05 s later.
        {"the end of a temporary reveal",
         [](ShrinkDesk& app) {
             app.click(app.chevron());
             app.wait(0.5);
             if (const auto at = ControllerDesk::tileCentre(kPasskeep)) app.clickThrough(*at);
             app.wait(0.5);
             ASSERT_TRUE(app.model().openMenu()) << "the item was not pressed";
         },
         [](ShrinkDesk& app) { app.click(QPointF(100, 400)); }},
    };
    // A failed assertion ends its own case only.
    const auto run = [](const Hold& hold, const Intrusion& intrusion) {
        const std::string what = std::string(hold.name) + ", " + intrusion.name;
        ShrinkDesk app;
        intrusion.before(app);
        hold.start(app);
        ASSERT_EQ(app.hiddenSeparator(), 1) << what;
        app.wait(0.1);
        intrusion.during(app);
        app.wait(0.2);
        EXPECT_EQ(app.hiddenSeparator(), 1) << what;
        EXPECT_EQ(app.alwaysSeparator(), 1) << what;
        ASSERT_TRUE(app.waitForPassEnd()) << what;
        EXPECT_EQ(app.alwaysSeparator(), StatusBarController::collapsedLength) << what;
        EXPECT_EQ(app.chevronImage(), QStringLiteral("chevron.left")) << what;
    };
    for (const Hold& hold : holds) {
        for (const Intrusion& intrusion : intrusions) run(hold, intrusion);
    }
}

}  // namespace
