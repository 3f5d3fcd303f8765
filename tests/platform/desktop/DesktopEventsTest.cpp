// Where events go: clicks on Brisel's items and on other applications' items, global monitors, menus
// tracked by Brisel and other applications' menus, the key window, the pointer.

#include "platform/api/Application.h"
#include "platform/api/EventMonitor.h"
#include "platform/api/StatusBar.h"
#include "platform/api/Time.h"
#include "platform/api/Workspace.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

// Gives the tests one application without items that can be activated, one with a 22-point item
// that can be clicked, and a window in the ordinary layer.
const char* const kDesk = R"({"applications":[
  {"name":"Finder","bundleId":"com.apple.finder","items":[]},
  {"name":"Notefox","bundleId":"com.example.notefox","policy":"accessory","items":[{"width":22}]}],
  "windows":[{"layer":0,"owner":"Finder","name":"Window","bounds":[400,300,300,200]}]})";

// Each test gets a desktop and one own item whose action records the event it ran for. The tests
// compare these records with the clicks they made.
class DesktopEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testSupport::clearStoredDefaults();
        desk = std::make_unique<TestDesktop>(kDesk);
        item = StatusBar::system().statusItem(24);
        item->button()->setAction([this] {
            // A type of 0 stands for an action that ran with no current event, which is how a
            // click made by code is told from one made with the mouse.
            const auto event = Application::shared().currentEvent();
            actions.push_back(event ? int(event->type) : 0);
            flags.push_back(event ? event->modifierFlags : 0);
        });
        // The application object is shared by the whole process, so an event left over from
        // earlier would be recorded by mistake.
        Application::shared().setCurrentEvent(std::nullopt);
    }
    void TearDown() override {
        // The item is released while the desktop it was made on still exists.
        item.reset();
        desk.reset();
    }
    // Five points inside the item's left edge, at a height within the menu bar. The x is looked up
    // at each call, so it stays right if the item moves.
    QPointF ownPoint() { return {desk->item("Brisel")->x + 5, 12}; }
    QPointF notefoxPoint() { return {desk->item("Notefox")->x + 5, 12}; }

    std::unique_ptr<TestDesktop> desk;
    std::shared_ptr<StatusItem> item;
    std::vector<int> actions;
    std::vector<std::uint64_t> flags;
};

// The recorded numbers are event types: 2 is a left mouse-up and 4 a right one.
TEST_F(DesktopEventsTest, ClicksOnBriselsItemSendTheActionOnTheMouseUpsItAsksFor) {
    desk->model().userClick(ownPoint(), MouseButton::Left, 0);
    desk->model().userClick(ownPoint(), MouseButton::Right, 0);
    EXPECT_EQ(actions, (std::vector<int>{2})) << "left mouse-up only by default";
    // Replaces the default mask. From here the right click that was ignored above sends the action
    // as well.
    item->button()->setSendActionOn(eventMask(EventType::LeftMouseUp) | eventMask(EventType::RightMouseUp));
    desk->model().userClick(ownPoint(), MouseButton::Right, 0);
    // A click with Control held stays a left mouse-up with the flag set; it is not turned into a
    // right one, hence the final 2 in the list.
    desk->model().userClick(ownPoint(), MouseButton::Left, ModifierFlag::Control);
    EXPECT_EQ(actions, (std::vector<int>{2, 4, 2}));
    EXPECT_EQ(flags.back(), ModifierFlag::Control);
    EXPECT_FALSE(Application::shared().currentEvent()) << "set only while the action runs";
}

// These events carry a type and a location but no window or process, so what they press is decided
// by the point alone.
TEST_F(DesktopEventsTest, APostedPlainClickPressesWhatIsThere) {
    auto& events = SyntheticEvents::shared();
    auto click = [&](QPointF at) {
        for (EventType type : {EventType::LeftMouseDown, EventType::LeftMouseUp}) {
            MouseEvent event;
            event.type = type;
            event.location = at;
            events.post(EventTap::HID, event);
        }
    };
    click(ownPoint());
    EXPECT_EQ(actions, (std::vector<int>{2}));
    click(notefoxPoint());
    // A copy of the menu's description is checked first, since the following lines read through
    // it.
    const auto menu = desk->model().openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->owner, "Notefox");
    EXPECT_EQ(menu->rows.size(), 2u);
    EXPECT_EQ(menu->rows[1].title, "Quit Notefox");
    EXPECT_EQ(SyntheticEvents::shared().pointerLocation(), notefoxPoint());
    // Another application's menu closes on the next mouse-down anywhere, which goes on.
    click(ownPoint());
    EXPECT_FALSE(desk->model().openMenu());
    // The second entry shows that the click which closed the other application's menu also reached
    // the own item.
    EXPECT_EQ(actions.size(), 2u);
}

// Separates two things a monitor can read: the event's own location, fixed when the click
// happened, and the pointer's location, read when the handler finally runs.
TEST_F(DesktopEventsTest, MonitorsSeeWhatGoesToOthersOnTheMainQueueWithThePointerAsItIsThen) {
    std::vector<Event> seen;
    std::vector<QPointF> pointerThen;
    // The handler stores the pointer's place next to the event, so both can be compared after the
    // queue has been drained.
    EventMonitors::shared().addGlobalMonitor(
        eventMask(EventType::LeftMouseDown) | eventMask(EventType::MouseMoved), [&](const Event& e) {
            seen.push_back(e);
            pointerThen.push_back(EventMonitors::shared().pointerLocation());
        });
    desk->model().userClick(ownPoint(), MouseButton::Left, 0);
    desk->model().userClick(notefoxPoint(), MouseButton::Left, 0);
    desk->model().userClick({600, 500}, MouseButton::Left, 0);  // the desktop
    EXPECT_TRUE(seen.empty()) << "queued at delivery";
    // Moves the pointer between the clicks and the delivery of their events, so the two locations
    // differ.
    SyntheticEvents::shared().warpPointer({10, 880});
    desk->time().runUntilIdle();
    // Three clicks were made but two are seen, because the one on the own item is not reported to
    // a global monitor.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, EventType::LeftMouseDown);
    // Clicks count y from the top of the display and monitors count it from the bottom. On a
    // display 900 points high, 12 becomes 888, and the pointer warped to 880 is read as 20.
    EXPECT_EQ(seen[0].locationInScreen, QPointF(notefoxPoint().x(), 900 - 12));
    EXPECT_EQ(pointerThen[0], QPointF(10, 20));

    seen.clear();
    desk->model().userMove({700, 400});
    desk->time().runUntilIdle();
    EXPECT_EQ(seen.size(), 1u) << "another application is active";
    // Activation decides who gets a mouse move: while the own application is active the count
    // stays at 1, and it grows again once another application is activated.
    Application::shared().activate(true);
    desk->model().userMove({710, 400});
    desk->time().runUntilIdle();
    EXPECT_EQ(seen.size(), 1u) << "Brisel is active: moves go to Brisel";
    desk->model().activateApplication("Finder");
    EXPECT_FALSE(Application::shared().isActive());
    desk->model().userMove({720, 400});
    desk->time().runUntilIdle();
    EXPECT_EQ(seen.size(), 2u);
    SyntheticEvents::shared().warpPointer({730, 400});
    desk->time().runUntilIdle();
    EXPECT_EQ(seen.size(), 2u) << "warping makes no mouse-moved event";
    MouseEvent moved;
    moved.type = EventType::MouseMoved;
    moved.location = {740, 400};
    SyntheticEvents::shared().post(EventTap::HID, moved);
    desk->time().runUntilIdle();
    ASSERT_EQ(seen.size(), 3u) << "a posted mouse-moved event is seen like a real one";
    EXPECT_EQ(seen[2].locationInScreen, QPointF(740, 500));
    Application::shared().activate(true);
    // Posts the same event that was counted a moment ago, so the activation is the one thing that
    // differs.
    SyntheticEvents::shared().post(EventTap::HID, moved);
    desk->time().runUntilIdle();
    EXPECT_EQ(seen.size(), 3u) << "Brisel is active: the posted move goes to Brisel";
}

// performClick does not return until the menu has closed, so whatever is to happen inside the menu
// has to be queued before the call.
TEST_F(DesktopEventsTest, PerformClickTracksTheMenuInEventTrackingModeUntilItCloses) {
    auto menu = std::make_shared<Menu>();
    std::vector<QString> chosen;
    menu->addItem("One", [&](MenuItem& sender) { chosen.push_back(sender.title); });
    menu->addSeparator();
    auto sub = std::make_shared<Menu>();
    sub->addItem("Deep", [&](MenuItem& sender) { chosen.push_back(sender.title); });
    menu->addItem("More", nullptr)->submenu = sub;
    menu->addItem("Disabled", nullptr);
    item->setMenu(menu);
    std::optional<RunLoopMode> modeInside;
    // Starts as true so that the later check fails if the callback never runs.
    bool choseDisabled = true;
    mainQueue::asyncAfter(0.5, [&] {
        modeInside = timeSource().currentMode();
        const auto open = desk->model().openMenu();
        EXPECT_TRUE(open && open->own);
        choseDisabled = desk->model().chooseMenuItem("Disabled");
        // Choosing a title finds the row inside the submenu too, and it closes the whole menu,
        // which lets performClick return.
        desk->model().chooseMenuItem("Deep");
    });
    const double start = desk->time().monotonicNow();
    item->button()->performClick();
    EXPECT_EQ(modeInside, RunLoopMode::EventTracking);
    EXPECT_FALSE(choseDisabled);
    EXPECT_EQ(chosen, (std::vector<QString>{"Deep"}));
    // The clock moved by exactly the 0.5 seconds of the queued callback, so tracking adds no time
    // of its own.
    EXPECT_DOUBLE_EQ(desk->time().monotonicNow() - start, 0.5);
    EXPECT_EQ(timeSource().currentMode(), RunLoopMode::Default);
    EXPECT_FALSE(desk->model().openMenu());
    // While a menu is attached, a click opens it and the action is not sent.
    EXPECT_TRUE(actions.empty());

    // A mouse-down outside closes it and goes nowhere else.
    std::vector<Event> seen;
    EventMonitors::shared().addGlobalMonitor(eventMask(EventType::LeftMouseDown),
                                             [&](const Event& e) { seen.push_back(e); });
    mainQueue::asyncAfter(0.2, [&] { desk->model().userClick({600, 500}, MouseButton::Left, 0); });
    item->button()->performClick();
    // Monitor events are queued, so the list would be empty at this point in either case; draining
    // the queue first makes the next check meaningful.
    desk->time().runUntilIdle();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(chosen.size(), 1u);

    item->setMenu(nullptr);
    item->button()->performClick();
    EXPECT_EQ(actions, (std::vector<int>{0})) << "without a menu: the action, with no current event";
}

// Uses three own windows: two that can become key, and one that cannot. The last flag of a
// registration says whether the window is shown, and it is cleared further down to order the panel
// out.
TEST_F(DesktopEventsTest, TheKeyWindowIsTheModelsAndFollowsTheRules) {
    DesktopModel& model = desk->model();
    const quint32 panel =
        model.registerOwnWindow({OwnWindowRole::Panel, "", 101, QRectF(1000, 30, 300, 200), true, true});
    const quint32 overlay =
        model.registerOwnWindow({OwnWindowRole::Overlay, "", 25, QRectF(100, 30, 340, 140), true, true});
    const quint32 plain =
        model.registerOwnWindow({OwnWindowRole::Other, "", 3, QRectF(500, 600, 100, 100), false, true});
    std::vector<std::pair<quint32, quint32>> changes;
    // The signal carries the old and the new key window, with 0 for none, so the first change is
    // recorded as 0 and the panel.
    QObject::connect(&model, &DesktopModel::keyWindowChanged,
                     [&](quint32 a, quint32 b) { changes.emplace_back(a, b); });
    ASSERT_TRUE(model.makeKeyWindow(panel));
    model.userClick(ownPoint(), MouseButton::Left, 0);
    EXPECT_EQ(model.keyWindow(), panel) << "kept on a click on Brisel's own item";
    model.userClick({550, 650}, MouseButton::Left, 0);
    EXPECT_EQ(model.keyWindow(), panel) << "kept on a window that cannot become key";
    MouseEvent posted;
    posted.type = EventType::LeftMouseDown;
    // The same point as the user's click on the desktop further down, which does take the key
    // window away. The difference lies in posted against real input.
    posted.location = {600, 500};
    SyntheticEvents::shared().post(EventTap::HID, posted);
    EXPECT_EQ(model.keyWindow(), panel) << "kept on posted events";
    model.userClick({150, 60}, MouseButton::Left, 0);
    EXPECT_EQ(model.keyWindow(), overlay) << "another Brisel window that can become key takes it";
    model.userClick({600, 500}, MouseButton::Left, 0);
    EXPECT_FALSE(model.keyWindow()) << "lost on a click on the desktop";
    // The panel is made key again before each of the remaining cases, since the one before left no
    // key window.
    model.makeKeyWindow(panel);
    model.userClick(notefoxPoint(), MouseButton::Left, 0);
    EXPECT_FALSE(model.keyWindow()) << "lost on another application's item";
    model.makeKeyWindow(panel);
    model.activateApplication("Notefox");
    EXPECT_FALSE(model.keyWindow()) << "lost when an application is activated";
    model.makeKeyWindow(panel);
    model.updateOwnWindow(panel, {OwnWindowRole::Panel, "", 101, QRectF(1000, 30, 300, 200), true, false});
    EXPECT_FALSE(model.keyWindow()) << "lost when ordered out";
    EXPECT_FALSE(model.makeKeyWindow(plain));
    EXPECT_EQ(changes.front(), std::make_pair(0u, panel));
}

// The largest x is one less than the width of 1440, and y stops at 0. Counted from the bottom,
// that top edge is read as 900.
TEST_F(DesktopEventsTest, ThePointerClampsToTheDisplaysAndWarpingToo) {
    SyntheticEvents::shared().warpPointer({5000, -40});
    EXPECT_EQ(SyntheticEvents::shared().pointerLocation(), QPointF(1439, 0));
    EXPECT_EQ(EventMonitors::shared().pointerLocation(), QPointF(1439, 900));
}

TEST(DesktopWorkspaceTest, OpeningIsLoggedAndWebAddressesReachTheOpenerOnlyForAPerson) {
    std::vector<QUrl> opened;
    DesktopOptions options;
    options.forPerson = true;
    options.externalOpener = [&](const QUrl& url) { opened.push_back(url); };
    // One application is installed but not described further, and the other is known but not
    // running; together they cover both ways in which opening can succeed.
    TestDesktop desk(R"({"installedApplications":[{"bundleId":"com.apple.ActivityMonitor"}],
        "applications":[{"name":"Later","bundleId":"com.example.later","running":false,"items":[{}]}]})",
                     options);
    Workspace& workspace = Workspace::shared();
    EXPECT_TRUE(workspace.open(QUrl("https://example.com/a")));
    EXPECT_TRUE(workspace.open(QUrl("x-apple.systempreferences:com.apple.Battery-Settings.extension")));
    // Both addresses were accepted and both are logged, but the settings address does not reach
    // the opener.
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl("https://example.com/a")}));
    EXPECT_TRUE(workspace.openApplication("com.apple.ActivityMonitor"));
    EXPECT_FALSE(workspace.openApplication("com.example.unknown"));
    EXPECT_TRUE(workspace.openApplication("com.example.later"));
    EXPECT_TRUE(desk.model().isRunning("Later")) << "opening a known application launches it";
    const auto urls = desk.model().log("openURL");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].detail.value("url").toString(), "https://example.com/a");
    // The failed attempt with the unknown identifier is logged as well, which makes three.
    EXPECT_EQ(desk.model().log("openApplication").size(), 3u);

    opened.clear();
    // This desktop uses the default options, which are not for a person. Opening still succeeds,
    // and the opener given to the first desktop is not called.
    TestDesktop scripted("{}");
    EXPECT_TRUE(Workspace::shared().open(QUrl("https://example.com/b")));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace platform::desktop
