// Screens in screen coordinates, the main screen, and unplugging every display.

#include "platform/api/Screens.h"
#include "platform/api/StatusBar.h"
#include "platform/api/WindowServer.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

#include <map>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

// Displays are given with y growing downwards, while screen frames grow upwards from the bottom of
// the first display. The second frame's y is therefore 900 - (-180) - 1080 = 0.
TEST(ScreensTest, FramesAndVisibleFramesInScreenCoordinates) {
    TestDesktop desk(R"({"displays":[{"width":1440,"height":900},
        {"width":1920,"height":1080,"x":1440,"y":-180,"menuBarHeight":30,"reservedTop":0}]})");
    const auto screens = Screens::shared().screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].frame, QRectF(0, 0, 1440, 900));
    // The 24 points of the bar come off the top. With the origin at the bottom left, y stays 0 and
    // only the height shrinks, 900 - 24 = 876.
    EXPECT_EQ(screens[0].visibleFrame, QRectF(0, 0, 1440, 876));
    EXPECT_EQ(screens[1].frame, QRectF(1440, 0, 1920, 1080));
    EXPECT_EQ(screens[1].visibleFrame, screens[1].frame) << "no reserved top";
    EXPECT_EQ(Screens::shared().primaryHeight(), 900);
    // The first display's bar height, not the 30 of the second.
    EXPECT_EQ(StatusBar::system().thickness(), 24);

    // x 2000 lies within the second display, which spans 1440 to 3360. Registering the window is
    // not enough to move the main screen; it has to become the key window.
    const quint32 window = desk.model().registerOwnWindow(
        {OwnWindowRole::Settings, "", 0, QRectF(2000, 200, 500, 400), true, true});
    EXPECT_EQ(Screens::shared().mainScreen(), screens[0]);
    desk.model().makeKeyWindow(window);
    EXPECT_EQ(Screens::shared().mainScreen(), screens[1]) << "the screen of Brisel's key window";
}

TEST(ScreensTest, UnpluggedThereAreNoScreensAndItemFramesKeepTheirLastValues) {
    TestDesktop desk(R"({"applications":[{"name":"A","items":[{"width":22}]}]})");
    auto item = StatusBar::system().statusItem(24);
    // Taken while the display is still there, as the value the frame must keep.
    const auto frame = item->button()->windowFrame();
    ASSERT_TRUE(frame);
    desk.model().unplugDisplays();
    EXPECT_TRUE(Screens::shared().screens().empty());
    EXPECT_FALSE(Screens::shared().mainScreen());
    // The new length is accepted while unplugged but does not reach the frame until the display
    // returns, when the width becomes 40.
    item->setLength(40);
    EXPECT_EQ(item->button()->windowFrame(), frame);
    EXPECT_FALSE(desk.item("A")->onDisplay);
    desk.model().plugDisplays();
    EXPECT_EQ(Screens::shared().screens().size(), 1u);
    EXPECT_EQ(item->button()->windowFrame()->width(), 40);
}

// The status-layer entries of the window list by window number.
std::map<qint64, ValueMap> statusWindows() {
    std::map<qint64, ValueMap> windows;
    const auto list = WindowServer::shared().windowList(WindowListOption::All);
    for (const Value& entry : *list->toArray()) {
        const ValueMap& map = *entry.toDictionary();
        // Copies each entry, so the result stays usable after the list is gone.
        if (map.at(WindowKey::layer).toInteger() == 25) windows[*map.at(WindowKey::number).toInteger()] = map;
    }
    return windows;
}

TEST(ScreensTest, AnItemLaunchedWhileUnpluggedIsInTheWindowListWhereTheBarHasIt) {
    TestDesktop desk(R"({"applications":[{"name":"A","items":[{"width":22}]},
        {"name":"Late","running":false,"items":[{"width":30,"position":500}]}]})");
    // A copy from before the unplugging, used as the reference for both positions below.
    const auto a = desk.item("A").value();
    desk.model().unplugDisplays();
    ASSERT_TRUE(desk.model().launch("Late"));
    const auto late = desk.item("Late").value();
    ASSERT_TRUE(late.onScreen);
    const auto windows = statusWindows();
    // Checked first because `at` throws for a window number that is missing.
    ASSERT_TRUE(windows.count(late.window)) << "the bar has it on screen, so the window list has it";
    const ValueMap& entry = windows.at(late.window);
    EXPECT_EQ(entry.at(WindowKey::isOnscreen).toBool(), true);
    const ValueMap& bounds = *entry.at(WindowKey::bounds).toDictionary();
    EXPECT_EQ(bounds.at("X").toNumber(), late.x);
    EXPECT_EQ(bounds.at("Width").toNumber(), 30);
    // The new item's right edge meets A's left edge: its own width of 30 is all that separates the
    // two x values.
    EXPECT_EQ(late.x, a.x - 30) << "its place in the row, left of the item already there";
    EXPECT_EQ(desk.item("A")->x, a.x) << "the others keep their last frames";
    ASSERT_TRUE(desk.model().accessibilityApp(late.pid));
    EXPECT_EQ(desk.model().accessibilityApp(late.pid)->items, std::vector<quint32>{late.window});
    desk.model().plugDisplays();
    EXPECT_TRUE(desk.item("Late")->onDisplay);
    // Plugging back must not shift the item, so the place it was given while unplugged was already
    // the final one.
    EXPECT_EQ(statusWindows().at(late.window).at(WindowKey::bounds).toDictionary()->at("X").toNumber(),
              late.x);
}

TEST(ScreensTest, ThePointerComesBackOntoTheDisplaysWhenTheyArePluggedBack) {
    TestDesktop desk(R"({"displays":[{"width":1440,"height":900},{"width":800,"height":600,"x":1440}]})");
    desk.model().unplugDisplays();
    desk.model().userMove({5000, 5000});
    EXPECT_EQ(desk.model().pointer(), QPointF(5000, 5000))
        << "with no display there is nothing to keep it on";
    desk.model().plugDisplays();
    // The second display covers x 1440 to 2240 and y 0 to 600, and its last point inside is one
    // less each way: 2239, 599.
    EXPECT_EQ(desk.model().pointer(), QPointF(2239, 599));
    desk.model().unplugDisplays();
    desk.model().warpPointer({-50, 300});
    desk.model().plugDisplays();
    // Only the coordinate that is outside changes: x goes from -50 to 0, and y stays 300.
    EXPECT_EQ(desk.model().pointer(), QPointF(0, 300));
}

}  // namespace
}  // namespace platform::desktop
