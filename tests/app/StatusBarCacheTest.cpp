// The panel's content: the quick cache from the windows left of the chevron and the groups after a
// capture pass leave out the items the user hid or pinned, and a change of those sets shows at once in
// an open panel.

#include "ControllerDesk.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

const QString kWifi = QStringLiteral("n:WiFi");
const QString kNotefox = QStringLiteral("b:com.example.notefox#Item-0");
const QString kPasskeep = QStringLiteral("b:com.example.passkeep#Item-0");

QStringList itemTiles() {
    QStringList keys = ControllerDesk::panelKeys();
    keys.removeIf([](const QString& key) { return key.startsWith(QLatin1String("sys.")); });
    return keys;
}

TEST(StatusBarCache, BeforeTheFirstPassThePanelLeavesOutHiddenAndPinnedItems) {
    struct Case {
        const char* when;
        double openAt;
        std::set<QString> hidden;
        std::set<QString> pinned;
        QStringList tiles;
        QStringList detected;
    };
    const Case cases[] = {
        // 0.7 s after start the quick cache reads the hidden zone while it is still shown.
        {"from the quick cache", 1.0, {kWifi}, {kNotefox}, {kPasskeep}, {kPasskeep, kNotefox, kWifi}},
        // Before that the panel builds its groups when it opens, from what it can recognise where the
        // items stand then (hidden, only the named one); the detected list stays as it was.
        {"built on opening", 0.5, {kWifi}, {}, {}, {}},
        {"built on opening, nothing set", 0.5, {}, {}, {kWifi}, {}},
    };
    for (const Case& c : cases) {
        ControllerDesk app(kSeparatorDesktop);
        Preferences::shared().setHiddenItemKeys(c.hidden);
        Preferences::shared().setBarPinnedKeys(c.pinned);
        app.makeController();
        app.wait(c.openAt);
        app.click(app.chevron());
        ASSERT_TRUE(AppDesk::panelShown()) << c.when;
        EXPECT_EQ(itemTiles(), c.tiles) << c.when;
        EXPECT_EQ(ControllerDesk::detectedKeys(), c.detected) << c.when;
    }
}

TEST(StatusBarCache, ACandidatesRightEdgeMayReachTwoPointsPastTheChevronsLeftEdge) {
    // The chevron's left edge stands at 696. Two named windows below the menu bar, where accessibility
    // finds no item, end 2 and 2.5 points right of it.
    ControllerDesk app(clockDesktop(800, 300, R"(
  { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
    "items": [ { "width": 22, "symbol": "note", "title": "Notefox" } ] })",
                                    R"("windows": [
  { "layer": 25, "owner": "Edger", "name": "WiFi", "bounds": [678, 26, 20, 10] },
  { "layer": 25, "owner": "Edger", "name": "Bluetooth", "bounds": [678.5, 26, 20, 10] } ])"));
    app.makeController();
    app.wait(0.75);
    ASSERT_EQ(app.chevronLeft(), 696);
    EXPECT_EQ(ControllerDesk::detectedKeys(), QStringList({kNotefox, kWifi}));
}

TEST(StatusBarCache, TheHiddenAndPinnedSetsFilterThePanelAtOnce) {
    ControllerDesk app(kSeparatorDesktop);
    app.startPastFirstPass();
    const QStringList all = {kPasskeep, kNotefox, kWifi};
    ASSERT_EQ(ControllerDesk::detectedKeys(), all);
    app.click(app.chevron());
    ASSERT_EQ(itemTiles(), all);

    Preferences& prefs = Preferences::shared();
    prefs.setPlacement(kNotefox, ItemPlacement::off);
    EXPECT_EQ(itemTiles(), QStringList({kPasskeep, kWifi}));
    prefs.setPlacement(kWifi, ItemPlacement::bar);
    EXPECT_EQ(itemTiles(), QStringList({kPasskeep}));
    prefs.setPlacement(kNotefox, ItemPlacement::panel);
    EXPECT_EQ(itemTiles(), QStringList({kPasskeep, kNotefox}));

    // Closed, the panel shows the filtered groups the next time it opens.
    app.wait(0.5);
    app.click(app.chevron());
    ASSERT_FALSE(AppDesk::panelShown());
    prefs.setPlacement(kWifi, ItemPlacement::panel);
    prefs.setPlacement(kPasskeep, ItemPlacement::off);
    EXPECT_FALSE(AppDesk::panelShown());
    app.wait(0.5);
    app.click(app.chevron());
    EXPECT_EQ(itemTiles(), QStringList({kNotefox, kWifi}));
    EXPECT_EQ(ControllerDesk::detectedKeys(), all) << "the settings window lists every item";
}

}  // namespace
