// The Menu bar tab: the separator page's system tiles, its detected rows (by key, with their stored
// placements and icons), its buttons, the engine page's switches, and what the tab refreshes each time
// it comes on screen in each mode.

#include "settings/MenuBarTab.h"

#include "base/Localization.h"
#include "platform/api/Time.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/Switch.h"
#include "settings/ChoicePicker.h"
#include "settings/DetectedItemRow.h"
#include "settings/MenuBarEnginePage.h"
#include "settings/MenuBarSeparatorPage.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsState.h"
#include "settings/SettingsView.h"

#include "settings/SettingsDesktop.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

using platform::ui::Switch;

// The tests fill ScannerModel with detected items or let the engine page scan, then press the
// page's real buttons and compare its described cards with the stored preferences. Requests that
// the tab sends on, such as pinning, a capture pass or arrange mode, end up in desk.requests,
// where they are counted and can be refused. The page draws after desk.settle(), and some tests
// leave that call out on purpose to act or look before the next drawing. The engine flag given to
// make() decides which of the two pages the tab holds.
class MenuBarTabTest : public ::testing::Test {
protected:
    MenuBarTabTest() : desk(SettingsDesktop::shared()) { desk.reset(); }

    std::unique_ptr<MenuBarTab> make(bool engine = false) { return desk.showTab<MenuBarTab>(state, engine); }
    // The rows of the card of that name.
    static std::vector<QJsonObject> card(const MenuBarTab& tab, const QString& name) {
        const auto found = findRow(tab.describeRows(), name);
        // A card that is missing and one without rows both come out empty, so tests that need the
        // card to be absent ask findRow() directly.
        return found ? rowsOf(found->value(QStringLiteral("rows"))) : std::vector<QJsonObject>{};
    }
    static int dividers(const MenuBarTab& tab, const QString& name) {
        // Gives -1 when the card or its count is missing, which keeps that case apart from the 0
        // of a card with a single row.
        return findRow(tab.describeRows(), name)
            .value_or(QJsonObject())
            .value(QStringLiteral("dividers"))
            .toInt(-1);
    }
    static bool hasEmptyPlaceholder(const MenuBarTab& tab) {
        // The placeholder is found by its kind, whichever card it stands in for: the detected
        // items or the applications.
        for (const QJsonValue& row : tab.describeRows()) {
            if (row.toObject().value(QStringLiteral("kind")).toString() == u"empty") return true;
        }
        return false;
    }
    static QAbstractButton* segment(const MenuBarTab& tab, const QString& key, const QString& tag) {
        // The button's name is made from the item's key and the choice, not from the row's
        // position, so it leads to the same item wherever its row stands. The result is null when
        // no such row is drawn.
        return tab.findChild<QAbstractButton*>(DetectedItemRow::pickerName(key) + u'.' + tag);
    }
    Preferences& prefs() { return Preferences::shared(); }

    SettingsDesktop& desk;
    SettingsState state;
};

TEST_F(MenuBarTabTest, TheSystemTilesCardHasFiveRowsAndItsSwitchesWriteTheHiddenFlag) {
    // With one item detected, the list below the tiles is a real card and not the empty
    // placeholder.
    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:A"), QStringLiteral("A"))});
    const auto tab = make();
    const auto rows = card(*tab, QStringLiteral("systemTiles"));
    ASSERT_EQ(rows.size(), 5u);
    const QStringList expected{"sys.cpu", "sys.ram", "sys.disk", "sys.net", "sys.batt"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value(QStringLiteral("name")).toString(),
                  QStringLiteral("systemTile.") + expected[int(i)]);
        EXPECT_TRUE(rows[i].value(QStringLiteral("on")).toBool());
    }
    EXPECT_EQ(rows[3].value(QStringLiteral("text")).toString(), QStringLiteral("Network"));
    EXPECT_EQ(rows[3].value(QStringLiteral("icon")).toString(), QStringLiteral("symbol:network"));
    // Dividers stand between rows only, so five rows have four.
    EXPECT_EQ(dividers(*tab, QStringLiteral("systemTiles")), 4);

    Switch* network = tab->findChild<Switch*>(QStringLiteral("systemTile.sys.net"));
    network->click();
    desk.settle();
    // The switch means "shown" and the preference holds what is hidden, so the two run opposite
    // ways: off adds sys.net to the set, and on takes it out again.
    EXPECT_EQ(prefs().hiddenItemKeys(), std::set<QString>{QStringLiteral("sys.net")});
    EXPECT_FALSE(card(*tab, QStringLiteral("systemTiles"))[3].value(QStringLiteral("on")).toBool());
    network->click();
    desk.settle();
    EXPECT_TRUE(prefs().hiddenItemKeys().empty());
}

TEST_F(MenuBarTabTest, DetectedRowsFollowTheListWithTheirStoredPlacements) {
    const auto tab = make();
    EXPECT_TRUE(hasEmptyPlaceholder(*tab));
    // An empty list has no card at all, so the placeholder replaces the card and does not stand
    // inside it.
    EXPECT_FALSE(findRow(tab->describeRows(), QStringLiteral("detectedItems")));

    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:A"), QStringLiteral("Alpha"))});
    desk.settle();
    EXPECT_FALSE(hasEmptyPlaceholder(*tab));
    EXPECT_EQ(card(*tab, QStringLiteral("detectedItems")).size(), 1u);
    EXPECT_EQ(dividers(*tab, QStringLiteral("detectedItems")), 0);

    prefs().setPlacement(QStringLiteral("n:B"), ItemPlacement::bar);
    prefs().setPlacement(QStringLiteral("n:C"), ItemPlacement::off);
    // Written after both placements, because this replaces the whole set. B is now pinned and in
    // the hidden set at once, and the pin must win: it reads "bar", not "off". A has nothing
    // stored and reads "panel".
    prefs().setHiddenItemKeys({QStringLiteral("n:C"), QStringLiteral("n:B")});  // B pinned and hidden
    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:A"), QStringLiteral("Alpha")),
                                        detectedItem(QStringLiteral("n:B"), QStringLiteral("Beta")),
                                        detectedItem(QStringLiteral("n:C"), QStringLiteral("Gamma"))});
    desk.settle();
    const auto rows = card(*tab, QStringLiteral("detectedItems"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(dividers(*tab, QStringLiteral("detectedItems")), 2);
    const QStringList placements{"panel", "bar", "off"};
    const QStringList labels{"Alpha", "Beta", "Gamma"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value(QStringLiteral("text")).toString(), labels[int(i)]);
        EXPECT_EQ(rows[i].value(QStringLiteral("placement")).toString(), placements[int(i)]);
        EXPECT_EQ(rows[i].value(QStringLiteral("options")).toArray(), (QJsonArray{"Bar", "Panel", "Off"}));
    }

    // When the first item leaves, every row below shows the item that moved up, with its own placement.
    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:B"), QStringLiteral("Beta")),
                                        detectedItem(QStringLiteral("n:C"), QStringLiteral("Gamma"))});
    desk.settle();
    const auto after = card(*tab, QStringLiteral("detectedItems"));
    ASSERT_EQ(after.size(), 2u);
    // Beta moved from the second row to the first. A row that kept its old state by position would
    // still show Alpha's "panel" here.
    EXPECT_EQ(after[0].value(QStringLiteral("placement")).toString(), QStringLiteral("bar"));
    EXPECT_EQ(after[1].value(QStringLiteral("placement")).toString(), QStringLiteral("off"));
}

TEST_F(MenuBarTabTest, AChoiceInARowStoresThePlacementOfThatRowsItemWhileTheListChanges) {
    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:A"), QStringLiteral("Alpha")),
                                        detectedItem(QStringLiteral("n:B"), QStringLiteral("Beta"))});
    const auto tab = make();
    // Fetched while Alpha is still in the first row; the press below uses this same button after
    // the order has changed.
    QAbstractButton* alphaOff = segment(*tab, QStringLiteral("n:A"), QStringLiteral("off"));
    ASSERT_NE(alphaOff, nullptr);
    // The list is replaced (Alpha moves down) and the click lands before the page has drawn again.
    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:B"), QStringLiteral("Beta")),
                                        detectedItem(QStringLiteral("n:A"), QStringLiteral("Alpha"))});
    // A settle() before this press would draw the new order first and take away the very gap being
    // tested. A choice bound to the row's position would now reach Beta, the new first item,
    // instead of Alpha.
    alphaOff->click();
    desk.settle();
    EXPECT_EQ(prefs().placement(QStringLiteral("n:A")), ItemPlacement::off);
    EXPECT_EQ(prefs().placement(QStringLiteral("n:B")), ItemPlacement::panel);
    const auto rows = card(*tab, QStringLiteral("detectedItems"));
    EXPECT_EQ(rows[1].value(QStringLiteral("key")).toString(), QStringLiteral("n:A"));
    EXPECT_EQ(rows[1].value(QStringLiteral("placement")).toString(), QStringLiteral("off"));
    // The same button still belongs to Alpha, now in the second row, so rows are kept by key and
    // moved rather than filled again from the top.
    EXPECT_EQ(segment(*tab, QStringLiteral("n:A"), QStringLiteral("off")), alphaOff)
        << "the row moved with its item";
}

TEST_F(MenuBarTabTest, PressingBarAsksToPinAndARefusalShowsTheOldPlacementAgain) {
    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:A"), QStringLiteral("Alpha"))});
    const auto tab = make();
    segment(*tab, QStringLiteral("n:A"), QStringLiteral("bar"))->click();
    desk.settle();
    ASSERT_EQ(desk.requests.pins.size(), 1u);
    // The pair holds the item's key and whether it is to be pinned.
    EXPECT_EQ(desk.requests.pins[0], std::make_pair(QStringLiteral("n:A"), true));
    EXPECT_EQ(card(*tab, QStringLiteral("detectedItems"))[0].value(QStringLiteral("placement")).toString(),
              QStringLiteral("bar"));

    desk.requests.acceptsPins = false;
    // Moving a pinned item away from the bar needs an answer too, so this press is the second
    // request. As it is refused, the stored placement stays "bar", and the row must return to it
    // although no stored value has changed that could trigger a drawing.
    segment(*tab, QStringLiteral("n:A"), QStringLiteral("off"))->click();
    desk.settle();
    EXPECT_EQ(desk.requests.pins.size(), 2u);
    EXPECT_EQ(prefs().placement(QStringLiteral("n:A")), ItemPlacement::bar);
    EXPECT_EQ(card(*tab, QStringLiteral("detectedItems"))[0].value(QStringLiteral("placement")).toString(),
              QStringLiteral("bar"));
}

TEST_F(MenuBarTabTest, ALongItemTitleIsCutOnOneLineWhileALongTileTitleWraps) {
    const QString longTitle = QStringLiteral("A menu-bar item whose name goes on and on ").repeated(4);
    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:A"), QStringLiteral("Alpha")),
                                        detectedItem(QStringLiteral("n:B"), longTitle)});
    const auto tab = make();
    // The cast holds because make() without an argument gives separator mode; in engine mode the
    // tab holds the other page.
    const auto& rows = static_cast<MenuBarSeparatorPage*>(tab->page())->detectedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->height(), rows[0]->height()) << "one line";
    const auto* cut = rows[1]->findChild<platform::ui::ElidingLabel*>();
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->isElided());
    // A long title must give way to the picker: if the label took the width it asks for, the
    // picker in the second row would be pushed out of line with the first.
    EXPECT_EQ(rows[1]->picker()->geometry().right(), rows[0]->picker()->geometry().right())
        << "the picker stays at the trailing edge";

    // The switch's parent is the row itself, whose height is what wrapping changes.
    auto* cpu = tab->findChild<Switch*>(QStringLiteral("systemTile.sys.cpu"))->parentWidget();
    auto* ram = tab->findChild<Switch*>(QStringLiteral("systemTile.sys.ram"))->parentWidget();
    // Set on the row directly, since a tile's title comes from the program's own texts and not
    // from the item list.
    static_cast<SettingsRow*>(cpu)->setTitle(longTitle);
    desk.settle();
    // The margin asks for clearly more height than a difference in rounding could give.
    EXPECT_GT(cpu->height(), ram->height() + 10) << "the tile title wraps onto more lines";
}

// Calls a static function on items made here, so it needs neither the fixture nor a tab.
TEST(MenuBarTabIcon, PictureElseSymbolElseTheKindOfItem) {
    QImage picture(22, 18, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The first three fields are what the item carries, and the last is the icon expected from
    // them.
    struct Case {
        std::optional<QImage> image;
        std::optional<QString> symbol;
        bool isApple;
        MenuBarTab::ItemIcon icon;
    };
    // The order of the cases follows the order of choice. A picture wins even when a symbol is
    // there, and the result then carries no symbol. Without a picture the symbol wins, also for an
    // Apple item. Only when both are missing does isApple decide between the two general symbols,
    // and an empty symbol name counts as missing.
    const Case cases[] = {
        {picture, QStringLiteral("wifi"), true, {picture, QString()}},
        {std::nullopt, QStringLiteral("wifi"), true, {std::nullopt, QStringLiteral("wifi")}},
        {std::nullopt, std::nullopt, true, {std::nullopt, QStringLiteral("gearshape.2")}},
        {std::nullopt, std::nullopt, false, {std::nullopt, QStringLiteral("app.dashed")}},
        {std::nullopt, QString(), false, {std::nullopt, QStringLiteral("app.dashed")}},
    };
    for (const Case& c : cases) {
        BarItem made;
        made.image = c.image;
        made.symbolName = c.symbol;
        made.isApple = c.isApple;
        EXPECT_EQ(MenuBarTab::detectedIcon(made), c.icon);
    }
}

TEST_F(MenuBarTabTest, SeparatorModeAsksForACapturePassEachTimeItShowsWithNothingDetected) {
    const auto tab = make();
    // Showing the tab in make() has already made the first request.
    EXPECT_EQ(desk.requests.refreshDetected, 1);
    tab->hide();
    tab->show();
    desk.settle();
    EXPECT_EQ(desk.requests.refreshDetected, 2);

    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:A"), QStringLiteral("Alpha"))});
    tab->hide();
    tab->show();
    desk.settle();
    // Something is detected now, so showing the tab again leaves the count at 2.
    EXPECT_EQ(desk.requests.refreshDetected, 2);

    // The list is emptied again afterwards, so the reason for a request is back and only the
    // missing controller keeps the count at 2.
    desk.disconnectController();
    ScannerModel::shared().setDetected({});
    tab->hide();
    tab->show();  // no controller: nothing is asked, nothing fails
    desk.settle();
    EXPECT_EQ(desk.requests.refreshDetected, 2);
}

TEST_F(MenuBarTabTest, TheArrangeButtonClosesTheWindowFirstThenStartsArrangeMode) {
    // Shown through the window controller and not through make(), because the button has to close
    // the real settings window.
    SettingsWindowController::shared().show(SettingsTab::menubar);
    desk.settle();
    QAbstractButton* arrange =
        SettingsWindowController::shared().rootView()->findChild<QAbstractButton*>(QStringLiteral("arrange"));
    ASSERT_NE(arrange, nullptr);
    arrange->click();
    // Checked without settling: the closing and the request both happen during the press.
    EXPECT_EQ(desk.requests.enterArrangeMode, 1);
    // The desktop notes whether the window was visible at the moment of the request. The single
    // false proves the order: closed first, arrange mode second.
    EXPECT_EQ(desk.requests.windowVisibleAtArrange, std::vector<bool>{false});
    EXPECT_EQ(platform::Application::shared().activationPolicy(), platform::ActivationPolicy::Accessory);

    desk.disconnectController();
    SettingsWindowController::shared().show(SettingsTab::menubar);
    desk.settle();
    // The button found before the window was closed is pressed again, so the window must keep its
    // views from one showing to the next. Without a controller the window still closes, but the
    // count of requests stays at 1.
    arrange->click();
    EXPECT_FALSE(SettingsWindowController::shared().window()->isVisible());
    EXPECT_EQ(desk.requests.enterArrangeMode, 1);
}

TEST_F(MenuBarTabTest, TheSpaceButtonOpensTheControlCenterSettings) {
    const auto tab = make();
    // Drops what was logged while the tab was shown, so the single entry expected below belongs to
    // this press.
    desk.model().clearLog();
    tab->findChild<QAbstractButton*>(QStringLiteral("openControlCenter"))->click();
    const auto opened = desk.model().log(QStringLiteral("openURL"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(QJsonDocument(opened[0].detail)
                    .toJson()
                    .contains(MenuBarSeparatorPage::controlCenterSettings.toUtf8()));
}

TEST_F(MenuBarTabTest, TheEnginePageHasTenSystemRowsAndItsSwitchesWriteTheHiddenSets) {
    desk.model().setAccessibility(false);  // the application scan finds nothing
    const auto tab = make(true);
    EXPECT_TRUE(hasEmptyPlaceholder(*tab));
    EXPECT_FALSE(findRow(tab->describeRows(), QStringLiteral("menuBarApps")));
    EXPECT_EQ(desk.requests.refreshDetected, 0) << "engine mode never asks for a capture pass";
    const auto system = card(*tab, QStringLiteral("systemItems"));
    ASSERT_EQ(system.size(), 10u);
    EXPECT_EQ(dividers(*tab, QStringLiteral("systemItems")), 9);
    // The number in the name is the item's own ID and does not follow the row's place: the first
    // row carries 6 and the second carries 1.
    EXPECT_EQ(system[0].value(QStringLiteral("name")).toString(), QStringLiteral("systemItem.6"));
    EXPECT_EQ(system[0].value(QStringLiteral("text")).toString(), QStringLiteral("Wi-Fi"));
    EXPECT_EQ(system[9].value(QStringLiteral("text")).toString(), QStringLiteral("Spotlight"));
    EXPECT_TRUE(system[9].value(QStringLiteral("on")).toBool()) << "nothing stored under hideSpotlight";

    // Spotlight has a preference of its own, outside the set of IDs. Both switches are pressed
    // before the page draws again, so neither write may undo the other, and the set must then hold
    // 1 alone.
    tab->findChild<Switch*>(QStringLiteral("spotlight"))->click();
    tab->findChild<Switch*>(QStringLiteral("systemItem.1"))->click();
    desk.settle();
    EXPECT_TRUE(prefs().hideSpotlight());
    EXPECT_EQ(prefs().hiddenSystemItemIDs(), std::set<qint64>{1});
    EXPECT_FALSE(card(*tab, QStringLiteral("systemItems"))[1].value(QStringLiteral("on")).toBool());
    tab->findChild<Switch*>(QStringLiteral("systemItem.1"))->click();
    desk.settle();
    EXPECT_TRUE(prefs().hiddenSystemItemIDs().empty());
}

TEST_F(MenuBarTabTest, TheEnginePageScansTheApplicationsOffTheMainThreadAndKeepsEachSwitchByBundle) {
    // An application that does not answer makes the scan wait for its time-out: on a worker, not on
    // the main thread, whose clock does not move while the tab shows.
    desk.model().setResponsive(QStringLiteral("Chatter"), false);
    // Built by hand and not with make(), so that the clock and the scanning flag can be read right
    // after show(), with no settle() by this test in between.
    SettingsEnvironment environment = SettingsEnvironment::standard(state);
    environment.usesEngine = [] { return true; };
    const auto tab = std::make_unique<MenuBarTab>(environment);
    tab->resize(536, 440);
    // Taken just before show(), so that any waiting done on the main thread in that call would
    // show as a difference.
    const double before = platform::clock::monotonic();
    tab->show();
    // A scan on the main thread would have waited there for the application's time-out.
    EXPECT_EQ(platform::clock::monotonic(), before);
    EXPECT_TRUE(ScannerModel::shared().isScanningMenuBarApps());
    // A longer settling than usual, which gives the scan room to get past the application that
    // does not answer and to deliver its list.
    desk.settle(2.0);
    EXPECT_FALSE(ScannerModel::shared().isScanningMenuBarApps());
    auto apps = card(*tab, QStringLiteral("menuBarApps"));
    ASSERT_GT(apps.size(), 2u);
    EXPECT_EQ(dividers(*tab, QStringLiteral("menuBarApps")), int(apps.size()) - 1);
    const QString first = apps[0].value(QStringLiteral("name")).toString();
    // The row's name is a prefix of four characters followed by the bundle, and the bundle alone
    // is what the preference takes.
    const QString bundle = first.mid(4);
    tab->findChild<Switch*>(first)->click();
    desk.settle();
    EXPECT_TRUE(prefs().isBundleHidden(bundle));

    tab->findChild<QAbstractButton*>(QStringLiteral("rescan"))->click();
    desk.settle(2.0);
    apps = card(*tab, QStringLiteral("menuBarApps"));
    // The second scan fills the list anew. The same application has to come first again, and its
    // switch must still be off, because the choice is stored by bundle and not in the row.
    EXPECT_EQ(apps[0].value(QStringLiteral("name")).toString(), first);
    EXPECT_FALSE(apps[0].value(QStringLiteral("on")).toBool());
    // Chatter belongs to the shared desktop, so its state is put back for the tests that follow.
    desk.model().setResponsive(QStringLiteral("Chatter"), true);
}

TEST_F(MenuBarTabTest, ALanguageChangeRedrawsThePageInPlace) {
    ScannerModel::shared().setDetected({detectedItem(QStringLiteral("n:A"), QStringLiteral("Alpha"))});
    const auto tab = make();
    LanguageManager::shared().apply(QStringLiteral("de"));
    desk.settle();
    const QJsonArray rows = tab->describeRows();
    EXPECT_EQ(
        rows[0].toObject().value(QStringLiteral("text")).toString(),
        QStringLiteral("Ordne die Menüleiste mit ⌘-Ziehen und lege unten fest, wo jedes Icon hingehört."));
    // Looked up once more in the table of the language the program started in (English), the German
    // description stays German.
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("text")).toString(),
              L(QStringLiteral("menubar.arrange.desc")));
    // The comparison above would also hold if both sides were English; the German beginning rules
    // that out.
    EXPECT_TRUE(rows[1].toObject().value(QStringLiteral("text")).toString().startsWith(u"Zeigt"));
    // An item's title comes from the detected item and not from the language table, so it must
    // stay as it was.
    EXPECT_EQ(card(*tab, QStringLiteral("detectedItems"))[0].value(QStringLiteral("text")).toString(),
              QStringLiteral("Alpha"));
}

}  // namespace

// The page paints no background of its own: inside its padding the tab box's tint shows, the same as
// on the General tab, in both hiding modes.
TEST_F(MenuBarTabTest, ThePageShowsTheTabBoxTintLikeTheOtherTabs) {
    for (const bool engine : {false, true}) {
        SettingsEnvironment environment = SettingsEnvironment::standard(state);
        environment.usesEngine = [engine] { return engine; };
        // The whole settings view is needed here, since the tinted box lies around the page and is
        // not part of the tab.
        SettingsView view(environment);
        view.show();
        desk.settle();
        const QWidget* box = view.findChild<QWidget*>(QStringLiteral("tabContent"));
        ASSERT_NE(box, nullptr);
        // In the page's padding, by its leading edge, half-way down.
        const QPoint inPadding = box->geometry().topLeft() + QPoint(6, box->height() / 2);
        state.setTab(SettingsTab::general);
        desk.settle();
        // The General tab gives the reference colour at the same point, so no fixed colour is
        // written down and the test holds under any theme. The name has the form #rrggbb, which
        // leaves transparency out of the comparison.
        const QString general = view.grab().toImage().pixelColor(inPadding).name();
        state.setTab(SettingsTab::menubar);
        desk.settle();
        EXPECT_EQ(view.grab().toImage().pixelColor(inPadding).name(), general) << "engine " << engine;
    }
}
