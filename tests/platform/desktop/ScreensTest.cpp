// Screens in screen coordinates, the main screen, and unplugging every display.

#include "platform/api/Screens.h"
#include "platform/api/StatusBar.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using testing_support::TestDesktop;

TEST(ScreensTest, FramesAndVisibleFramesInScreenCoordinates) {
    TestDesktop desk(R"({"displays":[{"width":1440,"height":900},
        {"width":1920,"height":1080,"x":1440,"y":-180,"menuBarHeight":30,"reservedTop":0}]})");
    const auto screens = Screens::shared().screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].frame, QRectF(0, 0, 1440, 900));
    EXPECT_EQ(screens[0].visibleFrame, QRectF(0, 0, 1440, 876));
    EXPECT_EQ(screens[1].frame, QRectF(1440, 0, 1920, 1080));
    EXPECT_EQ(screens[1].visibleFrame, screens[1].frame) << "no reserved top";
    EXPECT_EQ(Screens::shared().primaryHeight(), 900);
    EXPECT_EQ(StatusBar::system().thickness(), 24);

    const quint32 window = desk.model().registerOwnWindow(
        {OwnWindowRole::Settings, "", 0, QRectF(2000, 200, 500, 400), true, true});
    EXPECT_EQ(Screens::shared().mainScreen(), screens[0]);
    desk.model().makeKeyWindow(window);
    EXPECT_EQ(Screens::shared().mainScreen(), screens[1]) << "the screen of Brisel's key window";
}

TEST(ScreensTest, UnpluggedThereAreNoScreensAndItemFramesKeepTheirLastValues) {
    TestDesktop desk(R"({"applications":[{"name":"A","items":[{"width":22}]}]})");
    auto item = StatusBar::system().statusItem(24);
    const auto frame = item->button()->windowFrame();
    ASSERT_TRUE(frame);
    desk.model().unplugDisplays();
    EXPECT_TRUE(Screens::shared().screens().empty());
    EXPECT_FALSE(Screens::shared().mainScreen());
    item->setLength(40);
    EXPECT_EQ(item->button()->windowFrame(), frame);
    EXPECT_FALSE(desk.item("A")->onDisplay);
    desk.model().plugDisplays();
    EXPECT_EQ(Screens::shared().screens().size(), 1u);
    EXPECT_EQ(item->button()->windowFrame()->width(), 40);
}

}  // namespace
}  // namespace platform::desktop
