// What the program hands the desktop (button actions, menus, monitors, location observers) may call the
// desktop while it runs and when it is destroyed: none of it runs while the model is locked.

#include "platform/api/EventMonitor.h"
#include "platform/api/Menu.h"
#include "platform/api/StatusBar.h"
#include "platform/api/Time.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

const char* const kDesk = R"({"applications":[{"name":"A","items":[{"width":22}]}]})";

// Each way the desktop lets go of something the program gave it: `handOver` gives the desktop the
// callback (the desktop is then all that holds it) and answers what makes the desktop let go of it.
using Drop = std::function<void()>;
struct DropCase {
    const char* name;
    std::function<Drop(TestDesktop&, std::shared_ptr<StatusItem> holder, std::function<void()> callback)>
        handOver;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class CallbackDropTest : public ::testing::TestWithParam<DropCase> {};

// The callback owns a status item, whose destructor removes it from the bar: that reaches the model while
// the model lets go of the callback.
TEST_P(CallbackDropTest, WhatItOwnsMayCallTheModelWhenItIsDestroyed) {
    testSupport::clearStoredDefaults();
    TestDesktop desk(kDesk);
    auto holder = StatusBar::system().statusItem(24);
    auto owned = StatusBar::system().statusItem(30);
    owned->setAutosaveName("Brisel.Owned");
    std::function<void()> callback = [owned] { owned->length(); };
    owned.reset();
    const Drop drop = GetParam().handOver(desk, holder, std::move(callback));
    ASSERT_TRUE(desk.item("Brisel", "Brisel.Owned")) << "the desktop holds it";
    drop();
    desk.time().runUntilIdle();
    EXPECT_FALSE(desk.item("Brisel", "Brisel.Owned")) << "gone with the callback that owned it";
    testSupport::clearStoredDefaults();
}

const DropCase kDropCases[] = {
    {"aReplacedButtonAction",
     [](TestDesktop&, std::shared_ptr<StatusItem> holder, std::function<void()> callback) -> Drop {
         holder->button()->setAction(std::move(callback));
         return [holder] { holder->button()->setAction(nullptr); };
     }},
    {"aReplacedMenu",
     [](TestDesktop&, std::shared_ptr<StatusItem> holder, std::function<void()> callback) -> Drop {
         auto menu = std::make_shared<Menu>();
         menu->addItem("Owned", [callback = std::move(callback)](MenuItem&) { callback(); });
         holder->setMenu(std::move(menu));
         return [holder] { holder->setMenu(nullptr); };
     }},
    {"aRemovedItemsAction",
     [](TestDesktop&, std::shared_ptr<StatusItem> holder, std::function<void()> callback) -> Drop {
         holder->button()->setAction(std::move(callback));
         return [holder] { StatusBar::system().removeStatusItem(holder); };
     }},
    {"aRemovedMonitor",
     [](TestDesktop&, std::shared_ptr<StatusItem>, std::function<void()> callback) -> Drop {
         const auto token = EventMonitors::shared().addGlobalMonitor(
             ~0ull, [callback = std::move(callback)](const Event&) { callback(); });
         return [token] { EventMonitors::shared().removeMonitor(token); };
     }},
    {"aRemovedLocationObserver",
     [](TestDesktop& desk, std::shared_ptr<StatusItem>, std::function<void()> callback) -> Drop {
         const auto token = desk.model().addLocationObserver(
             [callback = std::move(callback)](LocationAuthorization) { callback(); });
         return [&desk, token] { desk.model().removeLocationObserver(token); };
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, CallbackDropTest, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopCallbacksTest, ActionsMonitorsAndMenuActionsMayCallTheModelWhileTheyRun) {
    testSupport::clearStoredDefaults();
    TestDesktop desk(kDesk);
    auto item = StatusBar::system().statusItem(24);
    auto other = StatusBar::system().statusItem(10);
    item->setAutosaveName("Brisel.Clicked");
    item->button()->setAction([&] { other->setLength(other->length() + 10); });
    const auto at = [&] { return QPointF(desk.item("Brisel", "Brisel.Clicked")->x + 5, 12); };
    desk.model().userClick(at(), MouseButton::Left, 0);
    EXPECT_EQ(other->length(), 20);

    int seen = 0;
    const auto token = EventMonitors::shared().addGlobalMonitor(
        eventMask(EventType::LeftMouseDown),
        [&](const Event&) { seen = int(desk.model().barItems().size()); });
    desk.model().userClick({desk.item("A")->x + 5, 12}, MouseButton::Left, 0);
    desk.time().runUntilIdle();
    EXPECT_EQ(seen, 3);
    EventMonitors::shared().removeMonitor(token);
    desk.model().closeMenu();

    auto menu = std::make_shared<Menu>();
    menu->addItem("Grow", [&](MenuItem&) { other->setLength(other->length() + 10); });
    item->setMenu(menu);
    mainQueue::asyncAfter(0.1, [&] { desk.model().chooseMenuItem("Grow"); });
    desk.model().userClick(at(), MouseButton::Left, 0);  // tracks the menu until the choice
    EXPECT_EQ(other->length(), 30);
    item.reset();
    other.reset();
    testSupport::clearStoredDefaults();
}

}  // namespace
}  // namespace platform::desktop
