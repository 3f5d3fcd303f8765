// The row of status items: fixed items at the right, preferred positions, lengths that re-lay the row
// at once, on display versus on screen, launches and quits with their notifications.

#include "platform/api/Defaults.h"
#include "platform/api/NotificationCenter.h"
#include "platform/api/StatusBar.h"
#include "platform/api/Workspace.h"
#include "support/TestDesktop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

// The widths fix the numbers used below. The fixed items take 30 + 100 = 130 points of a 1440
// point display, so movable items start at 1310 and run left from there. An item without a name is
// looked up as Item-0. Gamma is not running, so it adds nothing to the row until a test launches
// it.
const char* const kRow = R"({"applications":[
  {"name":"Control Center","bundleId":"com.apple.controlcenter","policy":"accessory","items":[
    {"name":"BentoBox-0","width":30,"fixed":true},{"name":"Clock","width":100,"fixed":true}]},
  {"name":"Alpha","bundleId":"com.example.alpha","items":[{"width":22}]},
  {"name":"Beta","bundleId":"com.example.beta","items":[{"width":22}]},
  {"name":"Gamma","bundleId":"com.example.gamma","running":false,
   "items":[{"width":20},{"name":"Late","width":20,"appearsAfter":2}]}]})";

class DesktopRowTest : public ::testing::Test {
protected:
    // Stored positions outlive a test, so they are cleared before the desktop is built and again
    // after it is gone. A position left behind by one test would shift the row in the next.
    void SetUp() override {
        testSupport::clearStoredDefaults();
        desk = std::make_unique<TestDesktop>(kRow);
    }
    // The order matters: the status items are released while the desktop that lays them out still
    // exists, and the defaults are cleared once nothing is left that uses them.
    void TearDown() override {
        items.clear();
        desk.reset();
        testSupport::clearStoredDefaults();
    }
    // The item exists before it gets its name, and the stored position is found by that name, so a
    // test must write the preferred position before calling this. The copy kept in items holds the
    // item until TearDown, even if the test drops its own.
    std::shared_ptr<StatusItem> own(const QString& name, double length) {
        auto item = StatusBar::system().statusItem(length);
        item->setAutosaveName(name);
        items.push_back(item);
        return item;
    }
    // Reads the left edge from the model afresh at each call, so it reflects the row after the
    // last change. A missing item makes value() throw, which fails the test instead of comparing a
    // made-up number.
    double x(const QString& owner, const QString& name = "Item-0") {
        return desk->item(owner, name).value().x;
    }

    std::unique_ptr<TestDesktop> desk;
    std::vector<std::shared_ptr<StatusItem>> items;
};

TEST_F(DesktopRowTest, FixedItemsStandAtTheRightAndMovableOnesByPosition) {
    EXPECT_EQ(x("Control Center", "BentoBox-0"), 1310);
    EXPECT_EQ(x("Control Center", "Clock"), 1340);
    EXPECT_EQ(x("Alpha"), 1288);  // position 100: rightmost of the movable row
    EXPECT_EQ(x("Beta"), 1266);   // position 130
    // The list runs from left to right, so the front is the leftmost item. Four entries are the
    // two fixed items plus Alpha and Beta; Gamma is not running and has none.
    const auto bar = desk->model().barItems();
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(bar.front().owner, "Beta");
    EXPECT_EQ(bar.back().name, "Clock");
}

// Positions only order the items, they are not distances. Working left from 1310: position 0 gives
// 1310 - 24 = 1286, position 32 gives 1286 - 10 = 1276, then Alpha (100) at 1254 and Beta (130) at
// 1232.
TEST_F(DesktopRowTest, AnItemMadeWithAStoredPreferredPositionLandsThere) {
    Defaults::standard().set("NSStatusItem Preferred Position Brisel.Main", Value(0));
    Defaults::standard().set("NSStatusItem Preferred Position Brisel.HiddenSeparator", Value(32));
    auto main = own("Brisel.Main", 24);
    auto separator = own("Brisel.HiddenSeparator", 10);
    auto unnamed = StatusBar::system().statusItem(16);
    items.push_back(unnamed);
    EXPECT_EQ(x("Brisel", "Brisel.Main"), 1286);
    EXPECT_EQ(x("Brisel", "Brisel.HiddenSeparator"), 1276);
    EXPECT_EQ(x("Alpha"), 1254);
    EXPECT_EQ(x("Beta"), 1232);
    // Without a stored position an item goes to the left end.
    EXPECT_EQ(x("Brisel"), 1216);
    // The frame is in screen coordinates (y up from the bottom of the main display).
    EXPECT_EQ(main->button()->windowFrame(), QRectF(1286, 876, 24, 24));
}

TEST_F(DesktopRowTest, LengthsRelayTheRowAtOnceAndALongItemPushesItsLeftOffTheDisplay) {
    Defaults::standard().set("NSStatusItem Preferred Position Brisel.Main", Value(0));
    Defaults::standard().set("NSStatusItem Preferred Position Brisel.HiddenSeparator", Value(32));
    auto main = own("Brisel.Main", 24);
    auto separator = own("Brisel.HiddenSeparator", 10);
    // No time is run between setting a length and reading the row. The separator's right edge
    // stays at 1286, so only what stands left of it moves: 1286 - 40 = 1246, then Alpha at 1224
    // and Beta at 1202.
    separator->setLength(40);
    EXPECT_EQ(x("Alpha"), 1224);
    EXPECT_EQ(x("Beta"), 1202);
    // The same sum with a huge length: 1286 - 10000 = -8714, and Alpha and Beta follow 22 points
    // apart. The item to the right of the separator keeps its place.
    separator->setLength(10000);
    EXPECT_EQ(x("Brisel", "Brisel.HiddenSeparator"), -8714);
    EXPECT_EQ(x("Alpha"), -8736);
    EXPECT_EQ(x("Beta"), -8758);
    EXPECT_EQ(x("Brisel", "Brisel.Main"), 1286);
    const auto alpha = desk->item("Alpha").value();
    EXPECT_FALSE(alpha.onDisplay);
    // On screen is the window's flag, not its geometry.
    EXPECT_TRUE(alpha.onScreen);
    EXPECT_TRUE(desk->item("Brisel", "Brisel.Main")->onDisplay);
    EXPECT_EQ(separator->button()->windowFrame()->x(), -8714);
}

TEST_F(DesktopRowTest, TheApplicationMenuZoneIsNotOnDisplay) {
    // Without a stored position the item stands left of Beta, with its right edge at 1440 - 130 -
    // 44 = 1266. The length is 947, so it starts at 319, inside the 320 points of the menu zone.
    // One point less puts it at 320, which already counts as on display.
    auto wide = own("Brisel.Wide", 1440 - 130 - 44 - 320 + 1);  // its left edge one point into the zone
    EXPECT_FALSE(desk->item("Brisel", "Brisel.Wide")->onDisplay);
    wide->setLength(1440 - 130 - 44 - 320);
    EXPECT_EQ(x("Brisel", "Brisel.Wide"), 320);
    EXPECT_TRUE(desk->item("Brisel", "Brisel.Wide")->onDisplay);
}

TEST_F(DesktopRowTest, LaunchAndQuitAddAndRemoveItemsAndPostTheNotifications) {
    std::vector<Notification> posted;
    // One observer collects both the launch and the quit, so the index in posted shows their
    // order. It refers to a local vector and therefore has to be removed before the test returns.
    const auto token = NotificationCenter::workspaceCenter().addObserver(
        QString(), [&](const Notification& n) { posted.push_back(n); });
    ASSERT_TRUE(desk->model().launch("Gamma"));
    EXPECT_TRUE(desk->item("Gamma"));
    EXPECT_FALSE(desk->item("Gamma", "Late"));
    EXPECT_TRUE(posted.empty()) << "posted on the main queue, not inside the call";
    desk->time().runUntilIdle();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, WorkspaceNotification::didLaunchApplication);
    // The number is kept because it is needed again after the quit, to check that the workspace no
    // longer finds the process.
    const qint32 pid = *desk->model().pidOf("Gamma");
    EXPECT_EQ(posted[0].userInfo.value("pid").toInt(), pid);
    EXPECT_EQ(posted[0].userInfo.value("bundleIdentifier").toString(), "com.example.gamma");
    ASSERT_TRUE(Workspace::shared().runningApplication(pid));

    desk->time().runFor(2);
    EXPECT_TRUE(desk->item("Gamma", "Late")) << "an item appears a while after its application";

    ASSERT_TRUE(desk->model().quit("Gamma"));
    EXPECT_FALSE(desk->item("Gamma"));
    EXPECT_FALSE(desk->item("Gamma", "Late"));
    EXPECT_FALSE(Workspace::shared().runningApplication(pid));
    desk->time().runUntilIdle();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].name, WorkspaceNotification::didTerminateApplication);
    // Quitting an application that is not running reports false, so a caller can tell that nothing
    // was done.
    EXPECT_FALSE(desk->model().quit("Gamma"));
    NotificationCenter::workspaceCenter().removeObserver(token);
}

// The first launch would show the late item at 2 s, but the quit at 1 s cancels that claim. The
// second launch, also at 1 s, makes it due at 3 s. The check at 2.5 s lies between the two, and
// the one after another 0.5 s falls exactly on the second.
TEST_F(DesktopRowTest, AQuitBeforeTheLateItemAppearsLeavesItOut) {
    ASSERT_TRUE(desk->model().launch("Gamma"));
    desk->time().runFor(1);
    ASSERT_TRUE(desk->model().quit("Gamma"));
    ASSERT_TRUE(desk->model().launch("Gamma"));
    desk->time().runFor(1.5);
    EXPECT_FALSE(desk->item("Gamma", "Late")) << "the first launch's timer does not count for the second";
    desk->time().runFor(0.5);
    EXPECT_TRUE(desk->item("Gamma", "Late"));
}

TEST_F(DesktopRowTest, ALateItemDueAfterTheDesktopIsGoneDoesNothing) {
    ASSERT_TRUE(desk->model().launch("Gamma"));
    // The reference is taken while the desktop exists, because the clock has to run on after the
    // reset in order to reach the moment when the pending item is due.
    VirtualTime& time = desk->time();
    desk.reset();
    time.runFor(3);  // the late item's delay ends here; it must not reach the destroyed model
}

// This test uses no fixture because it needs its own scenario, so it clears the stored defaults
// itself. Alpha starts as 401, and a plain count upwards would hand it 402 while Delta is still
// running under that number.
TEST(DesktopRelaunchTest, ARelaunchedApplicationGetsANumberNoOtherProcessHas) {
    testSupport::clearStoredDefaults();
    // Assigned numbers start at 401; Delta holds the one that would come next.
    TestDesktop desk(R"({"applications":[
      {"name":"Alpha","items":[{"width":22}]},
      {"name":"Delta","pid":402,"items":[{"width":22}]}]})");
    const qint32 first = *desk.model().pidOf("Alpha");
    // Several rounds show that neither the first number nor a number in use comes back later.
    // Delta is looked up each time to prove that the relaunch did not disturb its record.
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(desk.model().quit("Alpha"));
        ASSERT_TRUE(desk.model().launch("Alpha"));
        const qint32 pid = *desk.model().pidOf("Alpha");
        EXPECT_NE(pid, first);
        EXPECT_NE(pid, 402);
        EXPECT_NE(pid, QCoreApplication::applicationPid());
        EXPECT_EQ(desk.item("Delta")->pid, 402);
        EXPECT_EQ(desk.item("Alpha")->pid, pid);
    }
}

TEST_F(DesktopRowTest, TheWorkspaceListsBriselAndItsOtherInstances) {
    // Assignment alone would build the new desktop while the old one still lives and destroy the
    // old one last. Resetting first keeps the two from overlapping.
    desk.reset();
    DesktopOptions options;
    options.otherInstances = [] { return std::vector<qint32>{4242}; };
    desk = std::make_unique<TestDesktop>(kRow, options);
    const auto apps = Workspace::shared().runningApplications();
    int brisel = 0;
    for (const auto& app : apps) {
        if (app.bundleIdentifier == QStringLiteral("de.kalvun.Brisel")) ++brisel;
    }
    // One entry is this test process and the other is 4242 from the option. The other instance
    // comes last in the list.
    EXPECT_EQ(brisel, 2);
    EXPECT_EQ(apps.back().processIdentifier, 4242);
    EXPECT_TRUE(Workspace::shared().runningApplication(QCoreApplication::applicationPid()));
}

}  // namespace
}  // namespace platform::desktop
