// Pinning: the item's window is found by its key and dragged beside the chevron (pinned) or behind the
// hidden-zone separator (unpinned), then the bar collapses and a capture pass follows. A pin marks the
// controller busy; a request meanwhile, or during a capture pass, waits its turn.

#include "ControllerDesk.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// The chevron's left edge stands at 1000.
const QByteArray kPinDesktop = clockDesktop(1104, 300, R"(
  { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
    "items": [ { "width": 30, "symbol": "note", "title": "Notefox", "position": 130 } ] },
  { "name": "Passkeep", "bundleId": "com.example.passkeep", "policy": "accessory",
    "items": [ { "symbol": "key", "title": "Passkeep", "position": 160 } ] },
  { "name": "Twins", "bundleId": "com.example.twins", "policy": "accessory",
    "items": [ { "symbol": "star", "title": "Twins", "position": 190 },
               { "symbol": "star", "title": "Twins", "position": 220 } ] })");

const QString kNotefox = QStringLiteral("b:com.example.notefox#Item-0");
const QString kPasskeep = QStringLiteral("b:com.example.passkeep#Item-0");
const QString kTwins = QStringLiteral("b:com.example.twins#Item-0");

class StatusBarPinning : public ::testing::Test {
protected:
    // As the settings window does: the placement is stored first.
    bool pin(const QString& key, bool pinned) {
        Preferences::shared().setPlacement(key, pinned ? ItemPlacement::bar : ItemPlacement::panel);
        return app.controller->setItemPinned(key, pinned);
    }
    // The pin, its capture pass and the re-hiding after it.
    void settle() { app.wait(6); }

    ControllerDesk app{kPinDesktop};
};

TEST_F(StatusBarPinning, APinnedItemStandsBesideTheChevronAndAnUnpinnedOneBehindTheSeparator) {
    app.startPastFirstPass();
    ASSERT_EQ(app.chevronLeft(), 1000);
    ASSERT_FALSE(app.shown(QStringLiteral("Notefox")));

    EXPECT_TRUE(pin(kNotefox, true));
    // Revealed at once, the separators out of the way.
    EXPECT_EQ(app.hiddenSeparator(), 1);
    settle();
    ASSERT_EQ(app.draggedOwners(), QStringList({"Notefox"}));
    EXPECT_EQ(app.drags()[0].toX, 1000 - 30 - 2);
    const auto notefox = app.item(QStringLiteral("Notefox"));
    EXPECT_TRUE(notefox.onDisplay);
    EXPECT_EQ(notefox.x + notefox.width, 1000);
    EXPECT_LT(app.own(QStringLiteral("Brisel.HiddenSeparator"))->x, notefox.x);
    EXPECT_EQ(app.hiddenSeparator(), 10000);
    EXPECT_TRUE(ControllerDesk::detectedKeys().contains(kNotefox));

    app.model().clearLog();
    pin(kNotefox, false);
    // The separator's left edge while revealed and shrunk: right of it stands only the pinned item.
    const double sepX = app.own(QStringLiteral("Brisel.HiddenSeparator"))->x;
    ASSERT_EQ(sepX, 1000 - 30 - 1);
    settle();
    ASSERT_EQ(app.draggedOwners(), QStringList({"Notefox"}));
    EXPECT_EQ(app.drags()[0].toX, sepX - 30 - 2);
    EXPECT_FALSE(app.shown(QStringLiteral("Notefox")));
    EXPECT_LT(app.x(QStringLiteral("Notefox")), app.own(QStringLiteral("Brisel.HiddenSeparator"))->x);
}

TEST_F(StatusBarPinning, AKeyThatNoWindowHasRevealsCollapsesAndCapturesWithoutAMove) {
    app.startPastFirstPass();
    app.click(app.chevron());
    ASSERT_TRUE(AppDesk::panelShown());
    app.controller->setItemPinned(QStringLiteral("b:com.example.gone#Item-0"), true);
    EXPECT_FALSE(AppDesk::panelShown());
    EXPECT_EQ(app.hiddenSeparator(), 1);
    ScannerModel::shared().setDetected({});
    ASSERT_TRUE(app.waitForPassEnd());
    EXPECT_TRUE(app.drags().empty());
    EXPECT_EQ(ControllerDesk::detectedKeys(), QStringList({kTwins, kPasskeep, kNotefox}))
        << "no pass followed";
}

TEST_F(StatusBarPinning, ARequestDuringAPassOrAnotherPinWaitsItsTurn) {
    app.makeController();
    app.wait(1.5);
    ASSERT_EQ(app.hiddenSeparator(), 1) << "the first capture pass runs";
    app.click(app.chevron());
    ASSERT_TRUE(AppDesk::panelShown());
    EXPECT_TRUE(pin(kNotefox, true));
    EXPECT_TRUE(pin(kPasskeep, false));
    EXPECT_TRUE(pin(kPasskeep, true));
    // Nothing changes until the pass has ended.
    EXPECT_TRUE(AppDesk::panelShown());
    EXPECT_TRUE(app.drags().empty());
    app.wait(12);
    // One pin after the other, the later one beside the chevron, the earlier left of it.
    ASSERT_EQ(app.draggedOwners(), QStringList({"Notefox", "Passkeep"}));
    const auto notefox = app.item(QStringLiteral("Notefox"));
    const auto passkeep = app.item(QStringLiteral("Passkeep"));
    EXPECT_TRUE(notefox.onDisplay && passkeep.onDisplay);
    EXPECT_EQ(passkeep.x + passkeep.width, 1000);
    EXPECT_EQ(notefox.x + notefox.width, passkeep.x);
    EXPECT_EQ(app.hiddenSeparator(), 10000);
}

TEST_F(StatusBarPinning, APassAskedForWhileAPinWaitsIsLeftToThePinsOwn) {
    app.startPastFirstPass();
    pin(kNotefox, true);
    app.wait(0.1);
    app.controller->refreshDetected();
    // From the request through the move to the end of the pin's own pass the bar stays revealed with
    // the separators out of the way; a pass of its own would have collapsed it before the move.
    for (double waited = 0; waited < 1.2; waited += 0.01) {
        ASSERT_EQ(app.hiddenSeparator(), 1) << waited << " s after the request";
        app.wait(0.01);
    }
    settle();
    EXPECT_EQ(app.draggedOwners(), QStringList({"Notefox"}));
    EXPECT_TRUE(app.shown(QStringLiteral("Notefox")));
}

TEST_F(StatusBarPinning, WhileArrangingNothingHappens) {
    app.startPastFirstPass();
    app.controller->enterArrangeMode();
    EXPECT_FALSE(pin(kNotefox, true)) << "refused, so that the settings window keeps the old placement";
    app.wait(3);
    EXPECT_TRUE(app.drags().empty());
}

TEST_F(StatusBarPinning, OfTwoWindowsWithTheKeyTheLeftmostMoves) {
    app.startPastFirstPass();
    pin(kTwins, true);
    // Left to right, while revealed.
    quint32 leftmost = 0;
    for (const auto& item : app.model().barItems()) {
        if (item.owner == QLatin1String("Twins")) {
            leftmost = item.window;
            break;
        }
    }
    settle();
    ASSERT_EQ(app.drags().size(), 1u);
    EXPECT_EQ(app.drags()[0].window, leftmost);
}

TEST(StatusBarPinningLetGo, AControllerLetGoMidwayDoesNothingMore) {
    struct Case {
        const char* when;
        double after;
        size_t drags;
    };
    // During the wait before the search; during the move's settling time.
    for (const Case c : {Case{"waiting", 0.2, 0}, Case{"moving", 0.6, 1}}) {
        ControllerDesk desk(kPinDesktop);
        desk.startPastFirstPass();
        desk.controller->setItemPinned(kNotefox, true);
        desk.wait(c.after);
        desk.controller.reset();
        desk.wait(3);
        EXPECT_EQ(desk.drags().size(), c.drags) << c.when;
    }
}

}  // namespace
