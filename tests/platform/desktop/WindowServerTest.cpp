// The window list (keys, kinds, options, order, the malformed scenario) and window pictures.

#include "platform/api/WindowServer.h"
#include "platform/api/Defaults.h"
#include "platform/api/StatusBar.h"
#include "support/TestDesktop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

// Each test builds a TestDesktop from scenario JSON, asks WindowServer::shared() for windows and
// checks the untyped Value list it gets back key by key. The free helpers unpack such lists, and
// entryOf returns a reference, so callers keep the list in a variable. The fixtures add look-ups
// by owner or by name, and the picture tests pass the window numbers found that way to
// windowImage. The desktop must be made before the first query and stay alive through the last,
// because the shared services answer for it.
const ValueMap& entryOf(const Value& list, qsizetype index) {
    return *list.toArray()->at(index).toDictionary();
}

std::vector<QString> owners(const Value& list) {
    std::vector<QString> result;
    for (const auto& entry : *list.toArray()) {
        const Value* owner = entry.find(WindowKey::ownerName);
        result.push_back(owner && owner->toText() ? *owner->toText() : QStringLiteral("<none>"));
    }
    return result;
}

TEST(WindowListTest, EveryKeyOfAStatusItemWithItsKind) {
    TestDesktop desk(R"({"applications":[{"name":"Notefox","pid":601,"items":[{"width":22}]}]})");
    const auto list = WindowServer::shared().windowList(WindowListOption::All);
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->toArray()->size(), 1u);
    const ValueMap& entry = entryOf(*list, 0);
    // The size pins the exact key set: the seven keys read below account for all of it, so an
    // eighth key would fail here.
    EXPECT_EQ(entry.size(), 7u);
    EXPECT_EQ(entry.at(WindowKey::layer).toInteger(), 25);
    // Only the kind is checked, because the scenario gives the window no number.
    EXPECT_TRUE(entry.at(WindowKey::number).isInteger());
    EXPECT_EQ(entry.at(WindowKey::ownerPID).toInteger(), 601);
    EXPECT_EQ(entry.at(WindowKey::ownerName).toText(), "Notefox");
    EXPECT_EQ(entry.at(WindowKey::name).toText(), "Item-0");
    EXPECT_EQ(entry.at(WindowKey::isOnscreen).toBool(), true);
    const ValueMap& bounds = *entry.at(WindowKey::bounds).toDictionary();
    EXPECT_EQ(bounds.size(), 4u);
    // The scenario sets the width alone. 1418 + 22 = 1440, so the item's right edge lies at x
    // 1440. Whole coordinates are still stored as reals.
    EXPECT_EQ(bounds.at("X").toReal(), 1418.0);
    EXPECT_EQ(bounds.at("Y").toReal(), 0.0);
    EXPECT_EQ(bounds.at("Width").toReal(), 22.0);
    EXPECT_EQ(bounds.at("Height").toReal(), 24.0);
}

TEST(WindowListTest, OrderIsBriselsWindowsByLevelThenItemsAsMadeThenScenarioWindowsThenRawEntries) {
    TestDesktop desk(R"({"applications":[{"name":"A","items":[{}]},{"name":"B","items":[{}]}],
        "windows":[{"raw":{"kCGWindowOwnerName":"Raw"}},{"layer":0,"owner":"Plain","bounds":[0,100,50,50]}]})");
    // Made after the scenario's items A and B, so it comes third among the items. The handle stays
    // in scope while both lists are read.
    auto item = StatusBar::system().statusItem(24);
    DesktopModel& model = desk.model();
    // Settings (level 0) is registered before the panel (level 101), so finding the panel first
    // shows sorting by level and not by registration.
    model.registerOwnWindow(
        {OwnWindowRole::Settings, "Settings", 0, QRectF(100, 100, 560, 480), true, false});
    model.registerOwnWindow({OwnWindowRole::Panel, "", 101, QRectF(1000, 30, 308, 200), true, true});
    const auto list = WindowServer::shared().windowList(WindowListOption::All);
    // In order: panel, settings, item A, item B, the program's own status item, then the
    // scenario's windows. Raw stands first in the JSON but comes out last, after Plain.
    const std::vector<QString> expected{"Brisel", "Brisel", "A", "B", "Brisel", "Plain", "Raw"};
    EXPECT_EQ(owners(*list), expected);
    EXPECT_EQ(entryOf(*list, 0).at(WindowKey::layer).toInteger(), 101);
    EXPECT_EQ(entryOf(*list, 0).count(WindowKey::name), 0u) << "a window without a name has no name key";
    // Index 1 is the settings window, registered as off screen. It is the one entry that the
    // on-screen list below drops, which takes seven owners down to six.
    EXPECT_EQ(entryOf(*list, 1).at(WindowKey::isOnscreen).toBool(), false);
    const auto onScreen = WindowServer::shared().windowList(WindowListOption::OnScreenOnly);
    // The raw entry gives nothing but an owner in the scenario and still passes the on-screen
    // filter.
    EXPECT_EQ(owners(*onScreen), (std::vector<QString>{"Brisel", "A", "B", "Brisel", "Plain", "Raw"}));
}

class MalformedWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { desk = TestDesktop::fromResource("malformed-windows.json"); }
    // Returns a copy of the first entry with this owner, or nullopt. Entries whose owner is
    // missing or not text never match. The checks below use the copy as a temporary, so each reads
    // what it needs within one expression.
    std::optional<ValueMap> byOwner(const Value& list, const QString& owner) {
        for (const auto& entry : *list.toArray()) {
            const Value* name = entry.find(WindowKey::ownerName);
            if (name && name->toText() == owner) return *entry.toDictionary();
        }
        return std::nullopt;
    }
    std::unique_ptr<TestDesktop> desk;
};

TEST_F(MalformedWindowsTest, OptionsLeaveOutOffScreenWindowsAndDesktopElements) {
    const auto all = *WindowServer::shared().windowList(WindowListOption::All);
    const auto onScreen = *WindowServer::shared().windowList(WindowListOption::OnScreenOnly);
    // The options are bit flags, so this asks for both filters at once.
    const auto scan = *WindowServer::shared().windowList(WindowListOption::OnScreenOnly |
                                                         WindowListOption::ExcludeDesktopElements);
    EXPECT_TRUE(byOwner(all, "Offscreen"));
    EXPECT_FALSE(byOwner(onScreen, "Offscreen"));
    EXPECT_TRUE(byOwner(onScreen, "Finder"));
    EXPECT_FALSE(byOwner(scan, "Finder"));
    EXPECT_TRUE(byOwner(scan, "Tall40"));
    // The two counts show that each filter drops exactly one entry: Offscreen first, then Finder.
    // With n windows in all, the lists hold n, n - 1 and n - 2, so no malformed entry gets lost on
    // the way.
    EXPECT_EQ(all.toArray()->size(), onScreen.toArray()->size() + 1);
    EXPECT_EQ(onScreen.toArray()->size(), scan.toArray()->size() + 1);
}

TEST_F(MalformedWindowsTest, MissingAndMistypedValuesStayAsTheScenarioGivesThem) {
    const auto all = *WindowServer::shared().windowList(WindowListOption::All);
    EXPECT_EQ(byOwner(all, "Tall405")->at(WindowKey::bounds).find("Height")->toReal(), 40.5);
    EXPECT_EQ(byOwner(all, "Flat")->at(WindowKey::bounds).find("Height")->toReal(), 0.0);
    EXPECT_EQ(byOwner(all, "Layer24")->at(WindowKey::layer).toInteger(), 24);
    EXPECT_EQ(byOwner(all, "Layer26")->at(WindowKey::layer).toInteger(), 26);
    // A value the scenario leaves out stays an absent key; it is not filled with a default.
    // Readers of the list therefore have to test for the key first.
    EXPECT_EQ(byOwner(all, "Unnamed")->count(WindowKey::name), 0u);
    EXPECT_EQ(byOwner(all, "NoNumber")->count(WindowKey::number), 0u);
    EXPECT_EQ(byOwner(all, "NoProcess")->count(WindowKey::ownerPID), 0u);
    EXPECT_TRUE(byOwner(all, "NoNumber")->at(WindowKey::bounds).find("X")->isReal());
    // A value of the wrong kind is passed on as text, neither converted nor dropped, so a reader
    // must check the kind as well as the key.
    EXPECT_TRUE(byOwner(all, "TextLayer")->at(WindowKey::layer).isText());
    EXPECT_TRUE(byOwner(all, "TextBounds")->at(WindowKey::bounds).isText());
    // find gives null for an absent key, which sets this case apart from TextHeight below, where
    // the key is there with the wrong kind.
    EXPECT_FALSE(byOwner(all, "MissingHeight")->at(WindowKey::bounds).find("Height"));
    EXPECT_TRUE(byOwner(all, "TextHeight")->at(WindowKey::bounds).find("Height")->isText());
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold. A cast to quint32, as
    // windowNamed makes, would turn it into 0.
    EXPECT_EQ(byOwner(all, "HugeNumber")->at(WindowKey::number).toInteger(), 4294967296LL);
    // byOwner matches on the owner text and so cannot find this entry; it is picked out by the
    // missing key.
    std::optional<ValueMap> ownerless;
    for (const auto& entry : *all.toArray()) {
        if (!entry.find(WindowKey::ownerName)) ownerless = *entry.toDictionary();
    }
    ASSERT_TRUE(ownerless);
    EXPECT_EQ(ownerless->at(WindowKey::ownerPID).toInteger(), 706);
    // A window of another application's that names the program's own owner.
    EXPECT_EQ(byOwner(all, "Impostor")->at(WindowKey::name).toText(), "Brisel.Main");
    // Windows at the same x keep the scenario's order.
    std::vector<QString> sameX;
    for (const auto& owner : owners(all)) {
        if (owner.startsWith("SameX")) sameX.push_back(owner);
    }
    EXPECT_EQ(sameX, (std::vector<QString>{"SameXFirst", "SameXSecond"}));
}

// The scenario pairs windows that give a picture (item A, Doc) with ones that fail for one reason
// each: Blank is marked as having none, Tiny is one point wide, and Away starts at x 2000.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk = std::make_unique<TestDesktop>(R"({"applications":[{"name":"A","items":[
            {"width":22,"symbol":"note"},{"name":"Blank","width":22,"picture":false},{"name":"Tiny","width":1}]}],
            "windows":[{"layer":0,"owner":"A","name":"Doc","bounds":[100,100,50,40]},
                       {"layer":0,"owner":"A","name":"Away","bounds":[2000,100,50,40]}]})");
    }
    // Asks for a single window at one pixel per point, so image sizes can be compared directly
    // with sizes in points. Empty when the window server gives no picture.
    std::optional<QImage> picture(quint32 window) {
        return WindowServer::shared().windowImage(
            WindowListOption::IncludingWindow, window,
            WindowImageOption::BoundsIgnoreFraming | WindowImageOption::NominalResolution);
    }
    // Expects every listed window to have a name, as those of this scenario do. Answers 0 when no
    // name matches, a number for which picture gives nothing.
    quint32 windowNamed(const QString& name) {
        const auto list = WindowServer::shared().windowList(0);
        for (const auto& entry : *list->toArray()) {
            if (entry.find(WindowKey::name)->toText() == name)
                return quint32(*entry.find(WindowKey::number)->toInteger());
        }
        return 0;
    }
    std::unique_ptr<TestDesktop> desk;
};

TEST_F(PictureTest, OnlyWithScreenRecordingOnDisplayAndAtLeastTwoByTwo) {
    const StatusItemRecord item = desk->item("A").value();
    const auto image = picture(item.window);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(22, 24)) << "size in pixels equals size in points";
    EXPECT_FALSE(picture(desk->item("A", "Blank")->window)) << "the scenario marks it as giving none";
    // One point wide and so under the minimum in width alone, since its height is that of the bar.
    EXPECT_FALSE(picture(desk->item("A", "Tiny")->window));
    EXPECT_TRUE(picture(windowNamed("Doc")));
    EXPECT_FALSE(picture(windowNamed("Away"))) << "not on a display";
    EXPECT_FALSE(picture(0));
    EXPECT_FALSE(WindowServer::shared().windowImage(0, item.window, 17))
        << "only the list option of one window";

    // Switched off in mid-test: the same window gave a picture above, so the permission must be
    // looked at on each call and not just at the start.
    desk->model().setScreenRecording(false);
    EXPECT_FALSE(WindowServer::shared().preflightScreenCaptureAccess());
    EXPECT_FALSE(picture(item.window));
}

TEST_F(PictureTest, AnItemPushedOffTheDisplayGivesNoPicture) {
    // A position left by an earlier test could place the separator elsewhere, so the defaults are
    // emptied before and after.
    testSupport::clearStoredDefaults();
    // The key ends in the autosave name, and it is stored before the item is given that name so
    // that the position is already there.
    Defaults::standard().set("NSStatusItem Preferred Position Test.Separator", Value(0));
    auto separator = StatusBar::system().statusItem(10);
    separator->setAutosaveName("Test.Separator");
    const quint32 window = desk->item("A").value().window;
    // Shows that the window has a picture before the push, so the later failure can only come from
    // the separator's new length.
    ASSERT_TRUE(picture(window));
    // 10000 points is far more than the 1440 up to the bar's right edge, which leaves no room for
    // A on the display. The item still exists, and its window number stays the same.
    separator->setLength(10000);
    EXPECT_FALSE(desk->item("A")->onDisplay);
    EXPECT_FALSE(picture(window));
    // The item goes before the defaults are cleared, so the next test starts without a stored
    // position.
    separator.reset();
    testSupport::clearStoredDefaults();
}

TEST(ScreenRecordingPromptTest, AGrantedPromptTakesEffectAtOnceAndEveryPromptIsLogged) {
    TestDesktop desk(R"({"permissions":{"screenRecording":false,"prompts":{"screenRecording":"grant"}}})");
    EXPECT_FALSE(WindowServer::shared().preflightScreenCaptureAccess());
    // The scenario answers the prompt with "grant", so the request itself returns true and the
    // next preflight agrees without a restart.
    EXPECT_TRUE(WindowServer::shared().requestScreenCaptureAccess());
    EXPECT_TRUE(WindowServer::shared().preflightScreenCaptureAccess());
    ASSERT_EQ(desk.model().log("prompt").size(), 1u);
    EXPECT_EQ(desk.model().log("prompt")[0].detail.value("answer").toString(), "grant");

    // The later desktop takes over the shared services, though the first is still alive. Its
    // scenario names no answer for the prompt, and the request then returns false.
    TestDesktop ignoring(R"({"permissions":{"screenRecording":false}})");
    EXPECT_FALSE(WindowServer::shared().requestScreenCaptureAccess());
    EXPECT_FALSE(WindowServer::shared().preflightScreenCaptureAccess());
}

}  // namespace
}  // namespace platform::desktop
