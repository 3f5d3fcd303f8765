// A click on a tile reaches the real item: the panel closes, every zone is revealed with the separators
// out of the way, and 0.3 s later the item is pressed where it stands, or moved left of the chevron
// first when it is not in view; the press goes through accessibility, or is a synthetic click where
// that fails or the application needs one. The next click outside the menu bar, after the press, hides
// everything again. The system tiles open the battery settings or the activity monitor.

#include "ControllerDesk.h"

#include "platform/services/FixedHostFigures.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// Revealed, right to left left of the chevron (696): Chatter, whose key holds only part of a name that
// needs a synthetic click, Chatbot, Stubborn (its item offers no action), Passkeep, the wide Meter, and
// Notefox, which then still lies in the application-menu zone.
const QByteArray kTileDesktop = clockDesktop(800, 600, R"(
  { "name": "Chatter", "bundleId": "com.example.chat", "policy": "accessory",
    "items": [ { "width": 8, "symbol": "bubble", "title": "Chatter", "position": 45 } ] },
  { "name": "Chatbot", "bundleId": "com.example.ChatGPT", "policy": "accessory",
    "items": [ { "symbol": "bubble", "title": "Chatbot", "position": 50 } ] },
  { "name": "Stubborn", "bundleId": "com.example.stubborn", "policy": "accessory",
    "items": [ { "symbol": "lock", "title": "Stubborn", "position": 55, "actions": [] } ] },
  { "name": "Passkeep", "bundleId": "com.example.passkeep", "policy": "accessory",
    "items": [ { "symbol": "key", "title": "Passkeep", "position": 60, "menu": ["Open Vault", "Lock"] } ] },
  { "name": "Monitor", "bundleId": "com.example.monitor", "policy": "accessory",
    "items": [ { "name": "Meter", "width": 300, "text": "CPU 4%", "title": "Monitor", "position": 100 } ] },
  { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
    "items": [ { "symbol": "note", "title": "Notefox", "position": 400 } ] })",
                                             R"(
"installedApplications": [ { "bundleId": "com.apple.ActivityMonitor", "name": "Activity Monitor" } ])");

// The tile desktop past its first capture pass, and what the tests do with its panel.
class TileDesk : public ControllerDesk {
public:
    TileDesk() : ControllerDesk(kTileDesktop) {
        // The battery tile shows only on a host with a battery.
        platform::useFixedHostFigures(platform::HostFigures{42.5, 63.2, 71.4, 88.0, 2.5, 0.04});
        startPastFirstPass();
        model().clearLog();
    }
    void openPanel() {
        click(chevron());
        wait(0.5);
        ASSERT_TRUE(AppDesk::panelShown());
    }
    void clickTile(const QString& key) {
        openPanel();
        if (const auto at = tileCentre(key)) clickThrough(*at);
    }
    QString openMenuOwner() const {
        const auto menu = desk.model().openMenu();
        return menu ? menu->owner : QString();
    }
    bool pointerOver(const QString& owner) {
        const auto found = item(owner);
        const QPointF p = model().pointer();
        return p.x() >= found.x && p.x() < found.x + found.width && p.y() < 24;
    }
    // Outside the menu bar and the panel.
    void clickOutside() { click(QPointF(100, 400)); }
};

TEST(StatusBarActivation, AnItemInViewIsPressedWhereItStands) {
    TileDesk app;
    app.clickTile(QStringLiteral("b:com.example.passkeep#Item-0"));
    EXPECT_FALSE(AppDesk::panelShown());
    EXPECT_EQ(app.hiddenSeparator(), 1);
    EXPECT_EQ(app.chevronImage(), QStringLiteral("chevron.right"));
    app.wait(0.29);
    EXPECT_TRUE(app.openMenuOwner().isEmpty());
    app.wait(0.02);
    EXPECT_EQ(app.openMenuOwner(), QStringLiteral("Passkeep"));
    EXPECT_TRUE(app.drags().empty());
    EXPECT_FALSE(app.pointerOver(QStringLiteral("Passkeep"))) << "pressed through accessibility";

    // The next click outside the menu bar closes the menu and, 0.05 s later, hides everything again.
    app.clickOutside();
    EXPECT_TRUE(app.openMenuOwner().isEmpty());
    app.wait(0.04);
    EXPECT_EQ(app.hiddenSeparator(), 1);
    app.wait(0.02);
    EXPECT_EQ(app.hiddenSeparator(), 10000);
    EXPECT_FALSE(app.shown(QStringLiteral("Passkeep")));
}

TEST(StatusBarActivation, EachRoadToTheItemOpensItsMenu) {
    struct Case {
        const char* owner;
        const char* key;
        bool accessibility;
        bool moved;      // dragged left of the chevron first
        bool synthetic;  // a synthetic click, which leaves the pointer over the item
    };
    const Case cases[] = {
        {"Notefox", "b:com.example.notefox#Item-0", true, true, false},
        {"Chatbot", "b:com.example.ChatGPT#Item-0", true, false, true},
        {"Chatter", "b:com.example.chat#Item-0", true, false, false},
        {"Stubborn", "b:com.example.stubborn#Item-0", true, false, true},
        {"Monitor", "n:Meter", false, false, true},
        // Without accessibility the fresh recognition cannot name an unnamed item: it is found by its
        // window and clicked.
        {"Passkeep", "b:com.example.passkeep#Item-0", false, true, true},
    };
    for (const Case& c : cases) {
        // Each on a desktop of its own: a moved item moves its neighbours.
        TileDesk app;
        const QString owner = QString::fromLatin1(c.owner);
        app.openPanel();
        const auto at = TileDesk::tileCentre(QString::fromLatin1(c.key));
        ASSERT_TRUE(at) << c.owner;
        app.model().setAccessibility(c.accessibility);
        const double chevron = app.chevronLeft();
        app.clickThrough(*at);
        app.wait(1);
        EXPECT_EQ(app.openMenuOwner(), owner) << c.owner;
        const auto drags = app.drags();
        EXPECT_EQ(!drags.empty(), c.moved) << c.owner;
        if (c.moved && !drags.empty()) {
            EXPECT_EQ(drags[0].toX, chevron - 40) << c.owner;
            // Read again 0.34 s after the drop and pressed there; a synthetic click's mouse-down, which
            // opens the menu, follows the pointer's warp by 0.03 s.
            const auto opened = app.model().log(QStringLiteral("menuOpened"));
            ASSERT_EQ(opened.size(), 1u) << c.owner;
            EXPECT_NEAR(opened[0].time - drags[0].time, c.synthetic ? 0.34 + 0.03 : 0.34, 1e-6) << c.owner;
        }
        EXPECT_EQ(app.pointerOver(owner), c.synthetic) << c.owner;
    }
}

TEST(StatusBarActivation, AClickOutsideBeforeThePressLeavesTheItemsInPlace) {
    TileDesk app;
    app.clickTile(QStringLiteral("b:com.example.passkeep#Item-0"));
    app.wait(0.1);
    app.clickOutside();
    app.wait(0.1);
    EXPECT_EQ(app.hiddenSeparator(), 1) << "collapsed before the press";
    app.wait(0.5);
    EXPECT_EQ(app.openMenuOwner(), QStringLiteral("Passkeep"));
    EXPECT_TRUE(app.drags().empty());
    // The reveal ends with the next click outside, or 10 s after the press without a click inside.
    app.wait(9.5);
    EXPECT_EQ(app.hiddenSeparator(), 1);
    app.wait(0.5);
    EXPECT_EQ(app.hiddenSeparator(), 10000);
}

TEST(StatusBarActivation, SystemTilesOpenTheirTargetsAndLeaveTheZones) {
    TileDesk app;
    struct Case {
        const char* key;
        const char* kind;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"sys.batt", "openURL", "url", "x-apple.systempreferences:com.apple.Battery-Settings.extension"},
        {"sys.cpu", "openApplication", "bundleId", "com.apple.ActivityMonitor"},
        {"sys.ram", "openApplication", "bundleId", "com.apple.ActivityMonitor"},
        {"sys.disk", "openApplication", "bundleId", "com.apple.ActivityMonitor"},
        {"sys.net", "openApplication", "bundleId", "com.apple.ActivityMonitor"},
    };
    for (const Case& c : cases) {
        app.model().clearLog();
        app.clickTile(QString::fromLatin1(c.key));
        EXPECT_FALSE(AppDesk::panelShown()) << c.key;
        const auto opened = app.model().log(QString::fromLatin1(c.kind));
        ASSERT_EQ(opened.size(), 1u) << c.key;
        EXPECT_EQ(opened[0].detail[QString::fromLatin1(c.field)].toString(), QString::fromLatin1(c.value));
        app.wait(1);
        EXPECT_EQ(app.hiddenSeparator(), 10000) << c.key;
        EXPECT_TRUE(app.drags().empty()) << c.key;
        app.wait(1);
    }
}

}  // namespace
