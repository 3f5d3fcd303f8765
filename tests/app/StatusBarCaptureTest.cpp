// The full capture pass: it reveals every zone with the separators at 1 point, runs once at a time,
// publishes what it recognised and ends collapsed; 0.45 s later the unpinned unnamed items that escaped
// into the visible part of the bar go back behind the separator.

#include "ControllerDesk.h"

#include "platform/api/Time.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

using platform::MouseButton;

// "Stager" gives no picture where it stands, so a pass reads it left of the chevron and drags it back;
// "Escapee" stands between the separator and the chevron.
const QByteArray kPassDesktop = clockDesktop(800, 600, R"(
  { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
    "items": [ { "width": 22, "symbol": "note", "title": "Notefox", "position": 130 } ] },
  { "name": "Stager", "bundleId": "com.example.stager", "policy": "accessory",
    "items": [ { "width": 22, "symbol": "key", "title": "Stager", "picture": false, "position": 160 } ] },
  { "name": "Escapee", "bundleId": "com.example.escapee", "policy": "accessory",
    "items": [ { "width": 22, "symbol": "bell", "title": "Escapee", "position": 10 } ] })");

const QStringList kAllKeys = {QStringLiteral("b:com.example.stager#Item-0"),
                              QStringLiteral("b:com.example.notefox#Item-0"),
                              QStringLiteral("b:com.example.escapee#Item-0")};

TEST(StatusBarCapture, APassRevealsWithShrunkSeparatorsRunsOnceAndEndsCollapsed) {
    ControllerDesk app(kPassDesktop);
    app.makeController();
    // Start-up: the quick cache and the collapse at 0.7 s, the pass 0.6 s later.
    app.wait(1.29);
    ASSERT_EQ(app.hiddenSeparator(), 10000);
    app.wait(0.02);
    EXPECT_EQ(app.hiddenSeparator(), 1);
    EXPECT_EQ(app.chevronImage(), QStringLiteral("chevron.right"));
    const double mainX = app.chevronLeft();
    // Requests while the pass runs are dropped, not queued.
    app.controller->refreshDetected();
    app.wait(0.3);
    app.controller->refreshDetected();

    ASSERT_TRUE(app.waitForPassEnd());
    EXPECT_EQ(app.chevronImage(), QStringLiteral("chevron.left"));
    EXPECT_EQ(ControllerDesk::detectedKeys(), kAllKeys);
    const auto drags = app.drags();
    ASSERT_EQ(app.draggedOwners(), QStringList({QStringLiteral("Stager"), QStringLiteral("Stager")}))
        << "one pass stages its item once and drags it back";
    EXPECT_EQ(drags[0].toX, mainX - 40);
}

TEST(StatusBarCapture, APassEndsCollapsedWhateverTheBarShowedBefore) {
    ControllerDesk app(kPassDesktop);
    Preferences::shared().setEnableAlwaysHidden(true);
    app.startPastFirstPass();
    platform::mainQueue::async([&app] { app.model().chooseMenuItem(QStringLiteral("Show Hidden Items")); });
    app.click(app.chevron(), MouseButton::Right);
    ASSERT_EQ(app.hiddenSeparator(), 10);
    app.controller->refreshDetected();
    ASSERT_EQ(app.length(QStringLiteral("Brisel.AlwaysHiddenSeparator")), 1);
    ASSERT_TRUE(app.waitForPassEnd());
    EXPECT_EQ(app.length(QStringLiteral("Brisel.AlwaysHiddenSeparator")), 10000);
    EXPECT_EQ(app.chevronImage(), QStringLiteral("chevron.left"));
}

TEST(StatusBarCapture, APassThatFindsNothingKeepsWhatIsKnown) {
    ControllerDesk app(kPassDesktop);
    app.startPastFirstPass();
    ASSERT_EQ(ControllerDesk::detectedKeys(), kAllKeys);
    for (const char* name : {"Notefox", "Stager", "Escapee"}) app.model().quit(QString::fromLatin1(name));
    app.controller->refreshDetected();
    ASSERT_EQ(app.hiddenSeparator(), 1);
    ASSERT_TRUE(app.waitForPassEnd());
    EXPECT_EQ(ControllerDesk::detectedKeys(), kAllKeys);
}

TEST(StatusBarCapture, EscapedItemsGoBackBehindTheSeparatorAfterThePass) {
    ControllerDesk app(kPassDesktop);
    app.makeController();
    app.wait(1.5);
    ASSERT_TRUE(app.waitForPassEnd());
    const double passEnded = ControllerDesk::now();
    ASSERT_TRUE(app.shown(QStringLiteral("Escapee")));
    const double sepX = app.own(QStringLiteral("Brisel.HiddenSeparator"))->x;
    ASSERT_LT(sepX, 0);
    app.wait(1);
    const auto drags = app.drags();
    ASSERT_EQ(app.draggedOwners().count(QStringLiteral("Escapee")), 1);
    const auto& back = drags.back();
    EXPECT_EQ(back.owner, QStringLiteral("Escapee"));
    EXPECT_EQ(back.toX, sepX - 200);
    // 0.45 s after the pass, and the drag's own 0.15 s hold.
    EXPECT_NEAR(back.time - passEnded, 0.6, 0.011);
    EXPECT_FALSE(app.shown(QStringLiteral("Escapee")));
}

TEST(StatusBarCapture, ATileClickedDuringAPassIsPressedAfterItWithTheBarStillShown) {
    ControllerDesk app(kPassDesktop);
    app.startPastFirstPass();
    app.model().clearLog();
    app.controller->refreshDetected();
    app.click(app.chevron());
    app.wait(0.5);
    const auto tile = ControllerDesk::tileCentre(QStringLiteral("b:com.example.notefox#Item-0"));
    ASSERT_TRUE(tile);
    app.clickThrough(*tile);
    ASSERT_TRUE(app.waitUntil([&app] { return app.model().openMenu().has_value(); }, 5));
    EXPECT_EQ(app.model().openMenu()->owner, QStringLiteral("Notefox"));
    // The press came after the pass had staged its item and dragged it back.
    const auto drags = app.drags();
    ASSERT_EQ(app.draggedOwners(), QStringList({QStringLiteral("Stager"), QStringLiteral("Stager")}));
    EXPECT_GT(app.model().log(QStringLiteral("menuOpened")).back().time, drags.back().time);
    // The pass has ended, the bar stays shown for the item's menu; the next click outside hides it.
    app.wait(2);
    EXPECT_TRUE(app.shown(QStringLiteral("Notefox")));
    EXPECT_EQ(app.hiddenSeparator(), 1);
    app.click(QPointF(100, 200));
    app.wait(0.1);
    EXPECT_EQ(app.hiddenSeparator(), 10000);
    EXPECT_FALSE(app.shown(QStringLiteral("Notefox")));
}

// Between the separator and the chevron, right to left: "Tiny" 2 points wide directly left of the
// chevron, a pinned item, a named one, an unpinned one, one that recognition refuses (its title reads
// as a recording indicator), one whose application does not answer accessibility and that was pinned
// when it did, and another unpinned one.
const QByteArray kEscapeDesktop = clockDesktop(800, 600, R"(
  { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
    "items": [ { "width": 22, "symbol": "note", "title": "Notefox", "position": 130 } ] },
  { "name": "Tiny", "bundleId": "com.example.tiny", "policy": "accessory",
    "items": [ { "width": 2, "text": "·", "title": "Tiny", "position": 1 } ] },
  { "name": "Pinned", "bundleId": "com.example.pinned", "policy": "accessory",
    "items": [ { "symbol": "pin", "title": "Pinned", "position": 2 } ] },
  { "name": "Meter", "bundleId": "com.example.meter", "policy": "accessory",
    "items": [ { "name": "Meter", "width": 40, "text": "4%", "position": 3 } ] },
  { "name": "LooseOne", "bundleId": "com.example.looseone", "policy": "accessory",
    "items": [ { "symbol": "bell", "title": "Loose one", "position": 4 } ] },
  { "name": "Recorder", "bundleId": "com.example.recorder", "policy": "accessory",
    "items": [ { "symbol": "record", "title": "Screen Recording", "position": 5 } ] },
  { "name": "Slowpoke", "bundleId": "com.example.slowpoke", "policy": "accessory", "responsive": false,
    "items": [ { "symbol": "tortoise", "title": "Slowpoke", "position": 6 } ] },
  { "name": "LooseTwo", "bundleId": "com.example.loosetwo", "policy": "accessory",
    "items": [ { "symbol": "star", "title": "Loose two", "position": 7 } ] })");

const std::set<QString> kEscapePinned = {QStringLiteral("b:com.example.pinned#Item-0"),
                                         QStringLiteral("b:com.example.slowpoke#Item-0")};

TEST(StatusBarCapture, ReHidingMovesOnlyUnpinnedUnnamedItemsLeftOfTheChevron) {
    ControllerDesk app(kEscapeDesktop);
    Preferences::shared().setBarPinnedKeys(kEscapePinned);
    app.makeController();
    app.wait(1.5);
    ASSERT_TRUE(app.waitForPassEnd());
    const double sepX = app.own(QStringLiteral("Brisel.HiddenSeparator"))->x;
    ASSERT_EQ(app.x(QStringLiteral("Tiny")), app.chevronLeft() - 2);
    app.wait(3);

    // In ascending x, 200, 240 and 280 points left of the separator, one after another.
    const QStringList moved = {QStringLiteral("LooseTwo"), QStringLiteral("Recorder"),
                               QStringLiteral("LooseOne")};
    const auto drags = app.drags();
    ASSERT_EQ(app.draggedOwners(), moved);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drags[i].toX, sepX - 200 - 40 * i) << drags[i].owner.toStdString();
        if (i > 0) {
            EXPECT_NEAR(drags[i].time - drags[i - 1].time, 0.28 + 0.15, 1e-6);
        }
        EXPECT_FALSE(app.shown(drags[i].owner)) << drags[i].owner.toStdString();
    }
    for (const char* stays : {"Tiny", "Pinned", "Meter", "Slowpoke"})
        EXPECT_TRUE(app.shown(QString::fromLatin1(stays))) << stays;
}

TEST(StatusBarCapture, ATileClickedWhileEscapedItemsGoBackIsPressedAfterTheirMoves) {
    ControllerDesk app(kEscapeDesktop);
    Preferences::shared().setBarPinnedKeys(kEscapePinned);
    app.makeController();
    app.wait(1.5);
    ASSERT_TRUE(app.waitForPassEnd());
    // The first of the three drags back is under way; once the panel has faded in, the second is done.
    app.wait(0.5);
    app.click(app.chevron());
    app.wait(0.5);
    ASSERT_LT(app.drags().size(), 3u);
    const auto tile = ControllerDesk::tileCentre(QStringLiteral("b:com.example.notefox#Item-0"));
    ASSERT_TRUE(tile);
    app.clickThrough(*tile);
    app.wait(3);
    // The drags and the press share the one pointer: the press waits until the drags are done.
    const auto drags = app.drags();
    ASSERT_EQ(drags.size(), 3u);
    const auto opened = app.model().log(QStringLiteral("menuOpened"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].detail[QStringLiteral("owner")].toString(), QStringLiteral("Notefox"));
    EXPECT_GT(opened[0].time, drags.back().time);
}

TEST(StatusBarCapture, ReHidingWaitsWhileTheBarIsShownThePanelOpenOrArranging) {
    struct Case {
        const char* state;
        std::function<void(ControllerDesk&)> enter;
    };
    const Case cases[] = {
        {"bar shown",
         [](ControllerDesk& app) {
             platform::mainQueue::async(
                 [&app] { app.model().chooseMenuItem(QStringLiteral("Show Hidden Items")); });
             app.click(app.chevron(), MouseButton::Right);
         }},
        {"panel open", [](ControllerDesk& app) { app.click(app.chevron()); }},
        {"arranging", [](ControllerDesk& app) { app.controller->enterArrangeMode(); }},
    };
    for (const Case& c : cases) {
        ControllerDesk app(kPassDesktop);
        app.makeController();
        app.wait(1.5);
        ASSERT_TRUE(app.waitForPassEnd()) << c.state;
        c.enter(app);
        app.wait(2);
        EXPECT_EQ(app.draggedOwners().count(QStringLiteral("Escapee")), 0) << c.state;
    }
}

}  // namespace
