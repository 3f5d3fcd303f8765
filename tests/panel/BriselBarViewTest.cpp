// The panel's content over models of its own: the System section's tiles and rows, which children the
// column shows, the weather header's texts and where its parts stand, section insets and captions, what tile
// clicks call, reordering by dropping a tile's key on another, hover kept across a sample, right-to-left
// rows.

#include "panel/BriselBarView.h"
#include "base/Preferences.h"
#include "panel/BriselBarParts.h"
#include "panel/TileModel.h"
#include "platform/api/Defaults.h"
#include "platform/core/VirtualTime.h"
#include "platform/services/FixedHostFigures.h"
#include "platform/ui/Fonts.h"
#include "stats/SystemStats.h"
#include "stats/WeatherService.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QJsonArray>
#include <QMimeData>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The key fills both text slots after the item's own fields, and its length is the first number of
// the info: "a" and "b" share 1 there, while "o:A#a" gets 5. Items of equally long keys therefore
// differ in nothing but the key, which is what these tests tell them apart by.
BarItem item(const QString& key) {
    return BarItem{MenuBarItemInfo{key.size(), 0, 0, 22, 24, QStringLiteral("O"), QStringLiteral("Item-0")},
                   {},
                   {},
                   key,
                   false,
                   key};
}

Stat figure(const char* key) { return Stat{QString::fromLatin1(key), QString::fromLatin1(key), 1, Qt::red}; }

// Identities in the order given, so that one comparison checks both which tiles are there and how
// they are ordered.
QStringList keys(const std::vector<TileContent>& contents) {
    QStringList out;
    for (const TileContent& content : contents) out << tileIdentity(content);
    return out;
}

// Keeps the nesting of the rows, so a wrong split fails even when the flat order is right.
std::vector<QStringList> rowKeys(const std::vector<std::vector<TileContent>>& rows) {
    std::vector<QStringList> out;
    for (const auto& row : rows) out.push_back(keys(row));
    return out;
}

// Fixture that builds the view without the panel's controller. Each test gets its own model,
// figures and weather, while preferences and defaults are shared by the process and have to be
// reset by hand. Views are made through view() and belong to the test body, so they are gone
// before the members they work on.
class BriselBarViewTest : public ::testing::Test {
protected:
    // Removing the stored values lets the registered defaults show through, whatever an earlier
    // test has set. The style needs no reset, since view() is handed one. The figures come last
    // and give the machine a battery at 88, so the System section starts with all five tiles.
    BriselBarViewTest() {
        Preferences::registerDefaults();
        for (const QString& key : {PrefKey::hiddenItems, PrefKey::showSystemTiles, PrefKey::showWeather,
                                   QStringLiteral("brisel.tileOrder")})
            platform::Defaults::standard().remove(key);
        figures(88.0);
    }
    // Drops the saved order alone; the other keys stay as the test left them until this
    // constructor next removes them.
    ~BriselBarViewTest() override {
        platform::Defaults::standard().remove(QStringLiteral("brisel.tileOrder"));
    }

    // Replaces the host's figures and takes two samples one virtual second apart, so that `stats`
    // holds the new values on return. Without a value for `battery` the machine has none, and its
    // tile is expected to be missing. The last two numbers are the network's rates, down and up.
    void figures(std::optional<double> battery) {
        platform::useFixedHostFigures(platform::HostFigures{42.5, 63.2, 71.4, battery, 2.5, 0.04});
        stats.refresh();
        time.runFor(1);
        stats.refresh();
    }

    // Makes a view that is sized and shown, with its clicks recorded in `activated` and `stat`.
    // Both callbacks capture the fixture, so the view must not outlive the test. The two flags say
    // whether screen recording and accessibility are granted; a refused one brings up its prompt.
    std::unique_ptr<BriselBarView> view(std::vector<BarGroup> groups = {},
                                        TileStyle style = TileStyle::dashboard, bool screen = true,
                                        bool accessibility = true) {
        auto made = std::make_unique<BriselBarView>(
            std::move(groups), screen, accessibility, style, [this](const BarItem& i) { activated << i.key; },
            [this](const Stat& s) { stat = s; }, model, stats, weather, &window);
        // No controller fits the view here, so it has to be given its measured height itself
        // before frames are read.
        made->resize(BriselBarView::width, made->measuredHeight());
        // A child widget becomes visible only once its window is, so both need to be shown.
        window.show();
        made->show();
        return made;
    }

    // Hands description() a mapping into the view's own coordinates instead of the screen's.
    // Frames in the tests therefore count from the view's top left corner, and the numbers
    // expected there are plain margins and gaps.
    static QJsonObject describe(const BriselBarView& view) {
        return view.description([&view](const QWidget* widget, const QRect& rect) {
            return QRectF(QRect(widget->mapTo(&view, rect.topLeft()), rect.size()));
        });
    }

    // Declared before the objects below because members are built in this order: virtual time is
    // in place before the figures and the weather are constructed.
    platform::VirtualTime& time = platform::VirtualTime::install();
    // The view stands in a window, as in the panel, so that its layout follows every resize at once.
    QWidget window;
    TileModel model;
    SystemStats stats;
    WeatherService weather;
    QStringList activated;
    // The last figure clicked; empty until a first click, which tells "not called" from a figure
    // with value 0.
    std::optional<Stat> stat;
};

TEST_F(BriselBarViewTest, PacksTilesInPairsWithTheNetworkTileAlone) {
    const TileContent a = figure("a"), b = figure("b"), c = figure("c"), net = NetRates{};
    struct Case {
        std::vector<TileContent> contents;
        std::vector<QStringList> rows;
    };
    // A network tile closes an unfinished pair and nothing is filled in behind it: in the last
    // case `a` stays alone, the network tile takes its row, and `b` starts a new row instead of
    // moving up beside `a`.
    const Case cases[] = {
        {{}, {}},
        {{a, b, c}, {{"a", "b"}, {"c"}}},
        {{a, b, c, net}, {{"a", "b"}, {"c"}, {"sys.net"}}},
        {{net, a, b}, {{"sys.net"}, {"a", "b"}}},
        {{a, net, b}, {{"a"}, {"sys.net"}, {"b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(rowKeys(BriselBarView::packRows(c.contents)), c.rows);
}

TEST_F(BriselBarViewTest, TheSystemSectionLeavesOutHiddenTilesAndAMissingBattery) {
    auto panel = view();
    EXPECT_EQ(keys(panel->systemContents()),
              (QStringList{"sys.cpu", "sys.ram", "sys.disk", "sys.batt", "sys.net"}));
    // The contents are worked out from the preferences at each call, so no evaluation is needed
    // before asking. With one tile hidden the rest close up: the disk moves beside the processor
    // and the battery is left alone.
    Preferences::shared().setItemHidden(QStringLiteral("sys.ram"), true);
    EXPECT_EQ(rowKeys(BriselBarView::packRows(panel->systemContents())),
              (std::vector<QStringList>{{"sys.cpu", "sys.disk"}, {"sys.batt"}, {"sys.net"}}));
    figures(std::nullopt);
    Preferences::shared().setItemHidden(QStringLiteral("sys.ram"), false);
    EXPECT_EQ(rowKeys(BriselBarView::packRows(panel->systemContents())),
              (std::vector<QStringList>{{"sys.cpu", "sys.ram"}, {"sys.disk"}, {"sys.net"}}));
    // std::get throws if the last content is of another kind, so this also checks that the network
    // tile stays at the end.
    const auto net = std::get<NetRates>(panel->systemContents().back());
    EXPECT_DOUBLE_EQ(net.down, 2.5);
    EXPECT_DOUBLE_EQ(net.up, 0.04);
    for (const char* key : {"sys.cpu", "sys.ram", "sys.disk", "sys.batt", "sys.net"})
        Preferences::shared().setItemHidden(QString::fromLatin1(key), true);
    EXPECT_TRUE(panel->systemContents().empty());
    // The description reads the widgets already built, so it needs an evaluation to follow the
    // preferences. A section with no tiles disappears together with its title.
    panel->evaluate();
    EXPECT_TRUE(describe(*panel)[QStringLiteral("sections")].toArray().isEmpty());
}

TEST_F(BriselBarViewTest, TheColumnShowsOnlyWhatIsThere) {
    const std::vector<BarGroup> groups = {{QStringLiteral("Apps"), {item("o:A#a"), item("o:B#b")}},
                                          {QStringLiteral("Apple"), {item("n:WiFi")}}};
    // Both permissions are refused, so that both prompts appear below the sections.
    auto panel = view(groups, TileStyle::dashboard, false, false);
    QJsonObject shown = describe(*panel);
    EXPECT_TRUE(shown[QStringLiteral("header")].isNull());  // the weather has no temperature yet
    const QJsonArray sections = shown[QStringLiteral("sections")].toArray();
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].toObject()[QStringLiteral("title")], QStringLiteral("SYSTEM"));
    EXPECT_EQ(sections[1].toObject()[QStringLiteral("title")], QStringLiteral("APPS"));
    EXPECT_EQ(sections[2].toObject()[QStringLiteral("title")], QStringLiteral("APPLE"));
    // The first child stands at the top margin, with no gap for a missing header.
    const QJsonArray firstTile = sections[0]
                                     .toObject()[QStringLiteral("tiles")]
                                     .toArray()[0]
                                     .toObject()[QStringLiteral("frame")]
                                     .toArray();
    EXPECT_LT(firstTile[1].toDouble(), 12 + 20 + 8 + 1);
    // Both prompts: the screen-recording one 2 further below the last section, the other 11 below it.
    const QJsonArray buttons = shown[QStringLiteral("buttons")].toArray();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0].toObject()[QStringLiteral("symbol")], QStringLiteral("lock.shield"));
    EXPECT_EQ(buttons[1].toObject()[QStringLiteral("symbol")], QStringLiteral("accessibility"));
    const QJsonArray first = buttons[0].toObject()[QStringLiteral("frame")].toArray();
    const QJsonArray second = buttons[1].toObject()[QStringLiteral("frame")].toArray();
    // Frames are x, y, width, height: the first prompt's y plus its height is its bottom edge, and
    // the second starts 11 below that.
    EXPECT_EQ(second[1].toDouble(), first[1].toDouble() + first[3].toDouble() + 11);

    Preferences::shared().setShowSystemTiles(false);
    panel->evaluate();
    shown = describe(*panel);
    EXPECT_EQ(shown[QStringLiteral("sections")].toArray().size(), 2);
    // The preference is still off and there are no groups, so this view has no section at all;
    // with both permissions granted it has no prompt either.
    auto granted = view({}, TileStyle::dashboard, true, true);
    EXPECT_TRUE(describe(*granted)[QStringLiteral("buttons")].toArray().isEmpty());
    EXPECT_TRUE(describe(*granted)[QStringLiteral("sections")].toArray().isEmpty());
}

TEST_F(BriselBarViewTest, WeatherHeaderTexts) {
    struct Case {
        WeatherValues values;
        // No value here means that no card is expected, and the texts after it are then not
        // compared.
        std::optional<const char*> temperature;
        const char* place;
        const char* symbol;
        std::optional<const char*> highLow;
    };
    const double nan = std::nan("");
    // Values are temperature, place, weather code, high and low. Rounding goes to the nearest
    // whole degree with halves away from zero: 21.5 gives 22 and -2.5 gives -3, while -0.4 gives 0
    // without a minus sign. A missing place is replaced by a word, an empty one stays empty. High
    // and low appear only as a pair, so one missing or NaN value drops the line. A temperature
    // that is missing, NaN or as huge as 1e300 gives no card.
    const Case cases[] = {
        {{21.5, QStringLiteral("Berlin"), 2, 24.4, 12.6},
         "22°",
         "Berlin",
         "cloud.sun.fill",
         "H: 24°  L: 13°"},
        {{-2.5, std::nullopt, 61, std::nullopt, 1.0}, "-3°", "Wetter", "cloud.rain.fill", std::nullopt},
        {{-0.4, QString(), std::nullopt, 3.0, std::nullopt}, "0°", "", "cloud.fill", std::nullopt},
        {{20, QStringLiteral("X"), 0, nan, 3.0}, "20°", "X", "sun.max.fill", std::nullopt},
        {{std::nullopt, QStringLiteral("X"), 0, 1, 1}, std::nullopt, "", "", std::nullopt},
        {{nan, QStringLiteral("X"), 0, 1, 1}, std::nullopt, "", "", std::nullopt},
        {{1e300, QStringLiteral("X"), 0, 1, 1}, std::nullopt, "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto card = BriselBarView::weatherCard(c.values, true);
        // Stops the test on a mismatch, because the lines below dereference both the card and the
        // expected temperature.
        ASSERT_EQ(card.has_value(), c.temperature.has_value()) << c.values.temp.value_or(-999);
        if (!card) continue;
        EXPECT_EQ(card->temperature, QString::fromUtf8(*c.temperature));
        EXPECT_EQ(card->place, QString::fromUtf8(c.place));
        EXPECT_EQ(card->symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(card->highLow.has_value(), c.highLow.has_value());
        // A line present on one side only has already failed above; the check merely keeps the
        // dereference valid.
        if (card->highLow && c.highLow) {
            EXPECT_EQ(*card->highLow, QString::fromUtf8(*c.highLow));
        }
    }
    // Without a weather code the condition is a dash, although the card still gets its cloud
    // symbol.
    EXPECT_EQ(BriselBarView::weatherCard({1.0, {}, std::nullopt, {}, {}}, true)->condition,
              QStringLiteral("—"));
    // The same values as in the first case, so the flag alone withholds the card.
    EXPECT_FALSE(BriselBarView::weatherCard({21.5, QStringLiteral("Berlin"), 2, 24.4, 12.6}, false));
}

TEST_F(BriselBarViewTest, TheWeatherHeadersColumnsStandAtItsEdgesInEitherDirection) {
    // A place that fits, and one longer than the card: it takes the room the right column leaves, is cut
    // there, and its glyph follows the visible text.
    const QString places[] = {QStringLiteral("Berlin"),
                              QStringLiteral("Sankt Peter-Ording an der Nordsee, Schleswig-Holstein")};
    for (const QString& place : places) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const WeatherCard card{place, QStringLiteral("22°"), QStringLiteral("cloud.sun.fill"),
                                   QStringLiteral("Teils bewölkt"), QStringLiteral("H: 24°  L: 13°")};
            WeatherHeaderView header(card, [] {});
            header.setLayoutDirection(direction);
            // The header is used without a layout around it, so it gets the width it has in the
            // column: 308 less 12 on each side, which is 284.
            header.resize(BriselBarView::width - 24, header.sizeHint().height());
            const WeatherHeaderParts parts = header.parts();
            const bool rtl = direction == Qt::RightToLeft;
            const std::string what = place.left(6).toStdString() + (rtl ? " rtl" : " ltr");
            // With 13 points of inset in a width of 284 the edges lie at 13 and 271; right to left
            // swaps the two.
            const double leading = rtl ? header.width() - 13 : 13;
            const double trailing = rtl ? 13 : header.width() - 13;
            const auto leadingEdge = [rtl](const QRectF& r) { return rtl ? r.right() : r.left(); };
            const auto trailingEdge = [rtl](const QRectF& r) { return rtl ? r.left() : r.right(); };
            EXPECT_DOUBLE_EQ(leadingEdge(parts.place), leading) << what;
            EXPECT_DOUBLE_EQ(leadingEdge(parts.temperature), leading) << what;
            // The glyph 3 points after the place as shown (12.5 points semibold).
            EXPECT_NEAR(parts.place.width(),
                        platform::ui::textWidth(parts.placeText, {12.5, platform::ui::FontWeight::semibold}),
                        0.01)
                << what;
            // The gap runs in reading direction, so its sign turns with the layout.
            EXPECT_DOUBLE_EQ(leadingEdge(parts.location), trailingEdge(parts.place) + (rtl ? -3 : 3)) << what;
            EXPECT_DOUBLE_EQ(trailingEdge(parts.conditionGlyph), trailing) << what;
            EXPECT_DOUBLE_EQ(trailingEdge(parts.condition), trailing) << what;
            ASSERT_TRUE(parts.highLow) << what;
            EXPECT_DOUBLE_EQ(trailingEdge(*parts.highLow), trailing) << what;
            // The place row ends before the right column begins.
            const double rightColumn =
                std::max({parts.conditionGlyph.width(), parts.condition.width(), parts.highLow->width()});
            // Of the 284 points, 26 go to the insets and 8 to the gap between the columns. If the
            // widest part on the right took 90, the place, its 3-point gap and its glyph would
            // have 160 left.
            EXPECT_LE(parts.place.width() + 3 + parts.location.width(), header.width() - 26 - rightColumn - 8)
                << what;
            if (place == places[0]) {
                EXPECT_EQ(parts.placeText, place) << what;
            } else {
                EXPECT_TRUE(parts.placeText.endsWith(QChar(0x2026))) << what;
                // Guards against cutting too early: the long place must fill more than 129 points,
                // half of the room between the insets.
                EXPECT_GT(parts.place.width(), (header.width() - 26) / 2) << what;
            }
        }
    }
}

TEST_F(BriselBarViewTest, SectionsInsetTheirTilesByStyle) {
    const std::pair<TileStyle, int> insets[] = {
        {TileStyle::strip, 6}, {TileStyle::grid, 7}, {TileStyle::dashboard, 8}, {TileStyle::capsules, 8}};
    for (const auto& [style, inset] : insets) {
        auto panel = view({}, style);
        PanelTileView* first = panel->tiles().front();
        // A tile's widget reaches beyond the drawn tile by the overhang, so that is added back
        // before comparing with the inset. The geometry is relative to the widget's parent, not to
        // the whole view.
        EXPECT_EQ(first->geometry().topLeft() + QPoint(PanelTileView::overhang, PanelTileView::overhang),
                  QPoint(inset, inset))
            << toString(style).toStdString();
    }
}

TEST_F(BriselBarViewTest, ClicksCallTheirActions) {
    auto panel = view({{QStringLiteral("Apps"), {item("o:A#a")}}});
    const auto tiles = panel->tiles();
    // Five figures and one item; the indexes below rely on this count and on the System section
    // coming first.
    ASSERT_EQ(tiles.size(), 6u);
    tiles[4]->click();  // the network tile
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->key, QStringLiteral("sys.net"));
    // The network tile shows two rates and has no single value, so its figure is reported with 0.
    EXPECT_EQ(stat->value, 0);
    tiles[0]->click();
    EXPECT_EQ(stat->key, QStringLiteral("sys.cpu"));
    EXPECT_NEAR(stat->value, 42.5, 0.01);
    tiles[5]->click();
    EXPECT_EQ(activated, QStringList{"o:A#a"});
    EXPECT_FALSE(tiles[0]->property("dragText").isValid());  // figures are not dragged
    EXPECT_FALSE(tiles[0]->acceptDrops());
}

// A drop of `text` on `tile`, as the platform delivers it; answers whether it was accepted.
bool drop(PanelTileView* tile, const QString& text, bool withText = true) {
    QMimeData data;
    if (withText) data.setText(text);
    // The middle of the drawn tile, in the tile's own coordinates, where a drop surely hits it and
    // not the overhang.
    const QPointF at = QRectF(tile->tileRect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &enter);
    // Qt delivers a drop only to a widget that accepted the drag's entry. Events sent by hand skip
    // that rule, so it is kept here.
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::MoveAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &dropped);
    return dropped.isAccepted();
}

// Passes over the figures, which have no place in the saved order, and runs through the sections
// from first to last.
QStringList itemOrder(const BriselBarView& view) {
    QStringList out;
    for (PanelTileView* tile : view.tiles()) {
        if (std::holds_alternative<BarItem>(tile->content())) out << tileIdentity(tile->content());
    }
    return out;
}

TEST_F(BriselBarViewTest, DroppingATilesKeyOnAnotherReordersItsSection) {
    // Leaves only the two groups of items in the column, none of the figures.
    Preferences::shared().setShowSystemTiles(false);
    auto panel = view({{QStringLiteral("Apps"), {item("a"), item("b"), item("c")}},
                       {QStringLiteral("Apple"), {item("x"), item("y")}}});
    // Looks the tile up anew at each call, since a reorder may replace the widgets and a pointer
    // kept across it could dangle. An unknown key gives null, which the callers do not check.
    auto tileOf = [&](const char* key) {
        for (PanelTileView* tile : panel->tiles())
            if (tileIdentity(tile->content()) == QLatin1String(key)) return tile;
        return static_cast<PanelTileView*>(nullptr);
    };
    EXPECT_EQ(tileOf("a")->property("dragText").toString(), QStringLiteral("a"));
    // The dragged tile goes in front of the one it is dropped on: `a` leaves a, b, c and returns
    // before `c`, giving b, a, c.
    EXPECT_TRUE(drop(tileOf("c"), QStringLiteral("a")));
    // The new order reaches the tiles through queued work, so the queue must run before they are
    // read.
    time.runUntilIdle();
    EXPECT_EQ(itemOrder(*panel), (QStringList{"b", "a", "c", "x", "y"}));
    EXPECT_EQ(model.rev(), 1);
    // Onto itself, from the other section, or any other text: the order stays.
    drop(tileOf("b"), QStringLiteral("b"));
    drop(tileOf("a"), QStringLiteral("x"));
    drop(tileOf("y"), QStringLiteral("not a key"));
    time.runUntilIdle();
    EXPECT_EQ(itemOrder(*panel), (QStringList{"b", "a", "c", "x", "y"}));
    // The revision has not moved, so the three drops changed nothing in the model, rather than
    // changing it and changing it back.
    EXPECT_EQ(model.rev(), 1);
    // A drag without text is refused.
    EXPECT_FALSE(drop(tileOf("a"), QString(), false));
    // Dragging upwards also inserts before the target: `y` dropped on `x` ends up first.
    drop(tileOf("x"), QStringLiteral("y"));
    time.runUntilIdle();
    EXPECT_EQ(itemOrder(*panel), (QStringList{"b", "a", "c", "y", "x"}));
}

TEST_F(BriselBarViewTest, ATileUnderARestingPointerStaysHighlightedAcrossASample) {
    auto panel = view({}, TileStyle::capsules);
    PanelTileView* cpu = panel->tiles().front();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(cpu, &enter);
    ASSERT_TRUE(cpu->hover().on());
    // Taken before the new figures, so a rebuild caused by either refresh below would show.
    const int rebuilds = panel->rebuilds();
    platform::useFixedHostFigures(platform::HostFigures{10, 63.2, 71.4, 88.0, 2.5, 0.04});
    stats.refresh();
    time.runFor(1);
    stats.refresh();  // one sample: several published figures, one evaluation
    // Read after the second refresh but before the queue runs. The evaluation is still pending
    // then, and the difference of exactly one shows that several changed figures share it.
    const int evaluations = panel->evaluations();
    time.runUntilIdle();
    EXPECT_EQ(panel->evaluations(), evaluations + 1);
    EXPECT_EQ(panel->rebuilds(), rebuilds);
    // The same widget, not an equal one: the highlight survives because the tile is updated in
    // place, as its new text below confirms.
    EXPECT_EQ(panel->tiles().front(), cpu);
    EXPECT_TRUE(cpu->hover().on());
    EXPECT_EQ(cpu->subtitleText(), QStringLiteral("10 %"));
}

TEST_F(BriselBarViewTest, TilesOfOneKeyHoverEachOnItsOwn) {
    // Two windows of one application that tell nothing apart make two tiles of one key.
    auto panel = view({{QStringLiteral("Apps"), {item("o:A#A"), item("o:A#A")}}});
    const auto tiles = panel->tiles();
    // The item tiles follow the five figures, so the last two are the pair with the same key.
    PanelTileView* first = tiles[tiles.size() - 2];
    PanelTileView* second = tiles.back();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(second, &enter);
    EXPECT_TRUE(second->hover().on());
    EXPECT_FALSE(first->hover().on());
    // After a rebuild each keeps its own.
    Preferences::shared().setShowSystemTiles(false);
    // Without the figures the pair moves to the front of a rebuilt column. The tiles are fetched
    // again, as the old pointers may be gone. Since the keys are equal, the highlight has to
    // follow the tile's position among them: the second stays lit and the first stays dark.
    panel->evaluate();
    EXPECT_FALSE(panel->tiles()[0]->hover().on());
    EXPECT_TRUE(panel->tiles()[1]->hover().on());
}

TEST_F(BriselBarViewTest, RowsRunRightToLeftInARightToLeftLanguage) {
    // Both permissions are refused so that the prompts exist; without them the loop at the end
    // would run over nothing and pass.
    auto panel = view({}, TileStyle::dashboard, false, false);
    panel->setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::sendPostedEvents();  // the new widgets show and lay out
    const auto tiles = panel->tiles();
    EXPECT_GT(tiles[0]->geometry().x(), tiles[1]->geometry().x());
    // The first tile ends at the section's trailing inset: 284 wide less 8.
    EXPECT_EQ(tiles[0]->geometry().right() + 1 - PanelTileView::overhang, BriselBarView::width - 24 - 8);
    // Both prompts stand at the leading edge, here the right one.
    for (const QJsonValue& button : describe(*panel)[QStringLiteral("buttons")].toArray()) {
        const QJsonArray frame = button.toObject()[QStringLiteral("frame")].toArray();
        // The frames are in the view's coordinates, so the right edge is expected at 308 less the
        // margin of 12, which is 296.
        EXPECT_EQ(frame[0].toDouble() + frame[2].toDouble(), BriselBarView::width - 12)
            << button.toObject()[QStringLiteral("symbol")].toString().toStdString();
    }
}

}  // namespace
