// One tile of the panel: the values its looks share (label parts, percent and rate texts, value glyph,
// monogram, accents, symbols), the look each style draws for each content, its sizes, and its hover
// state with the cursor.

#include "panel/PanelTileView.h"
#include "panel/StripRow.h"
#include "panel/TilePainting.h"
#include "platform/core/VirtualTime.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Cursor.h"

#include <QPainter>
#include <QSignalSpy>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::ui::SystemColor;
using platform::ui::systemColor;

namespace {

// Builds an application item in which only label, picture and symbol vary. The window data is
// fixed, so differences between two tiles come from these three. The key has the form for an
// unnamed window without a bundle: the label "Notes" gives "o:Owner#Notes".
BarItem item(const QString& label, std::optional<QImage> image = std::nullopt,
             std::optional<QString> symbol = std::nullopt) {
    return BarItem{MenuBarItemInfo{7, 100, 0, 22, 24, QStringLiteral("Owner"), QStringLiteral("Item-0")},
                   image,
                   symbol,
                   label,
                   false,
                   QStringLiteral("o:Owner#") + label};
}

// The name is "CPU" whatever the key, so a test that varies the key varies nothing but what is
// derived from it. Orange is set on purpose apart from the blue of the network tile, so an accent
// check can tell the two sources apart.
Stat stat(const QString& key, double value) {
    return Stat{key, QStringLiteral("CPU"), value, systemColor(SystemColor::orange)};
}

// The tile is a widget, which can be neither copied nor moved. It can be returned by value only
// because the return expression creates it directly in the caller's place; naming it as a local
// first would not compile.
PanelTileView tile(TileContent content, TileStyle style = TileStyle::dashboard) {
    return PanelTileView(std::move(content), style, [] {});
}

// The fill is needed because a new QImage of a given size has uninitialised pixels.
QImage image(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    return picture;
}

// Title, subtitle and monogram all derive from the one label string, so each row checks that the
// three agree on the same split.
TEST(PanelTileValues, ItemLabelsSplitAtTheirFirstComma) {
    struct Case {
        const char* label;
        const char* title;
        std::optional<const char*> subtitle;
        const char* monogram;
    };
    // Empty pieces are skipped when splitting, and the pieces are then trimmed. ",x" has one
    // piece, so "x" becomes the title. " , b" has two: the blank first one survives the split,
    // trims to an empty title and gets the bullet as its monogram. ",," has no piece at all, so
    // the whole label is the title. The monogram is the first user-visible character in upper
    // case, which may be longer than one code unit: "ß" becomes "SS", and "e" keeps its combining
    // accent.
    const Case cases[] = {
        {"Wi-Fi, Connected", "Wi-Fi", "Connected", "W"},
        {"a,b,c", "a", "b,c", "A"},
        {"a,,b", "a", ",b", "A"},
        {"Foo", "Foo", std::nullopt, "F"},
        {"Foo,", "Foo", std::nullopt, "F"},
        {",x", "x", std::nullopt, "X"},
        {" , b", "", "b", "•"},
        {",,", ",,", std::nullopt, ","},
        {"\tTab\t,  two words  ", "Tab", "two words", "T"},
        {"ßeta", "ßeta", std::nullopt, "SS"},
        {"éclair", "éclair", std::nullopt, "É"},
        {"e\u0301clair", "e\u0301clair", std::nullopt, "E\u0301"},
    };
    for (const Case& c : cases) {
        const PanelTileView view = tile(item(QString::fromUtf8(c.label)));
        EXPECT_EQ(view.titleText(), QString::fromUtf8(c.title)) << c.label;
        const auto subtitle = view.subtitleText();
        EXPECT_EQ(subtitle.has_value(), c.subtitle.has_value()) << c.label;
        // The presence check above doesn't end the test, so both optionals are tested again before
        // they are dereferenced.
        if (subtitle && c.subtitle) {
            EXPECT_EQ(*subtitle, QString::fromUtf8(*c.subtitle)) << c.label;
        }
        EXPECT_EQ(view.monogram(), QString::fromUtf8(c.monogram)) << c.label;
    }
}

TEST(PanelTileValues, PercentAndRateTexts) {
    // Halves round away from zero: 41.5 gives 42 and -0.5 gives -1, while 41.49 stays at 41.
    // Values above 100 are not clamped, so 130 is shown as it is.
    const std::pair<double, const char*> percents[] = {{99.5, "100 %"}, {0.4, "0 %"},   {41.5, "42 %"},
                                                       {41.49, "41 %"}, {-0.5, "-1 %"}, {130, "130 %"}};
    for (const auto& [value, text] : percents) {
        EXPECT_EQ(tile(stat(QStringLiteral("sys.cpu"), value)).subtitleText(), QString::fromUtf8(text))
            << value;
        EXPECT_EQ(tile(stat(QStringLiteral("sys.cpu"), value), TileStyle::strip).stripTrailing(),
                  QString::fromUtf8(text));
    }
    // A value that is no finite number shows a dash instead of a number.
    EXPECT_EQ(tile(stat(QStringLiteral("sys.cpu"), std::nan(""))).subtitleText(), QStringLiteral("– %"));
    EXPECT_FALSE(wholePercent(std::numeric_limits<double>::infinity()));
    // This value is finite but far beyond the range of an integer type, where a plain conversion
    // would be undefined behaviour. It must therefore yield no number, just as infinity does.
    EXPECT_FALSE(wholePercent(1e300));

    // Rates come in MB/s and change to KB/s below 1, with a factor of 1000. The unit is chosen
    // before rounding: 0.9996 is below 1, becomes 999.6 KB/s and rounds to "1000 KB/s" rather than
    // moving up to "1.0 MB/s". Megabytes have one decimal, kilobytes none.
    const std::pair<double, const char*> rates[] = {
        {1.0, "1.0 MB/s"}, {12.34, "12.3 MB/s"}, {0.9996, "1000 KB/s"}, {0.25, "250 KB/s"}, {0, "0 KB/s"}};
    for (const auto& [value, text] : rates)
        EXPECT_EQ(PanelTileView::rate(value), QString::fromUtf8(text)) << value;

    // The first rate is download, the second upload, and each picks its own unit: 2.5 stays in
    // MB/s while 0.04 becomes 40 KB/s. The subtitle separates them with two spaces, the strip with
    // one.
    EXPECT_EQ(tile(NetRates{2.5, 0.04}).subtitleText(), QStringLiteral("↓2.5 MB/s  ↑40 KB/s"));
    EXPECT_EQ(tile(NetRates{2.5, 0.04}, TileStyle::strip).stripTrailing(),
              QStringLiteral("↓2.5 MB/s ↑40 KB/s"));
    EXPECT_EQ(tile(item(QStringLiteral("Foo, bar")), TileStyle::strip).stripTrailing(),
              QStringLiteral("bar"));
    // A trailing comma leaves no subtitle, so the strip gets no trailing text at all instead of an
    // empty one.
    EXPECT_FALSE(tile(item(QStringLiteral("Foo,")), TileStyle::strip).stripTrailing());
}

TEST(PanelTileValues, SymbolsTitlesAndImagesByContent) {
    const std::pair<const char*, const char*> symbols[] = {{"sys.cpu", "cpu"},
                                                           {"sys.ram", "memorychip"},
                                                           {"sys.disk", "internaldrive"},
                                                           {"sys.batt", "battery.100"}};
    // The value 1 plays no part here: the symbol follows from the key alone.
    for (const auto& [key, symbol] : symbols) {
        EXPECT_EQ(tile(stat(QString::fromLatin1(key), 1)).symbol(), QString::fromLatin1(symbol)) << key;
    }
    const PanelTileView net = tile(NetRates{});
    EXPECT_EQ(net.symbol(), QStringLiteral("network"));
    EXPECT_EQ(net.titleText(), QStringLiteral("Netzwerk"));
    EXPECT_EQ(net.accent(), systemColor(SystemColor::blue));
    // Only a stat has a value to report; a network tile has two rates and answers with an empty
    // optional, not zero.
    EXPECT_FALSE(net.statValue());
    EXPECT_EQ(tile(stat(QStringLiteral("sys.cpu"), 12)).statValue(), 12.0);
    EXPECT_EQ(tile(stat(QStringLiteral("sys.cpu"), 12)).accent(), systemColor(SystemColor::orange));
    EXPECT_EQ(tile(item(QStringLiteral("Clock"), std::nullopt, QStringLiteral("clock"))).symbol(),
              QStringLiteral("clock"));
    EXPECT_FALSE(tile(item(QStringLiteral("Notes"))).symbol());
    EXPECT_FALSE(tile(item(QStringLiteral("Notes"))).itemImage());
}

TEST(PanelTileValues, WideImagesAreValueGlyphs) {
    // The first two pictures bracket the limit: 40x22 is about 1.82 times as wide as high and
    // counts as wide, 34x20 is 1.7 times and does not. The last is a null image inside a filled
    // optional, with width and height 0, so the presence of the optional alone must not decide.
    const std::pair<QImage, bool> cases[] = {
        {image(40, 22), true}, {image(34, 20), false}, {image(20, 20), false}, {QImage(), false}};
    for (const auto& [picture, wide] : cases) {
        EXPECT_EQ(tile(item(QStringLiteral("X"), picture)).isValueGlyph(), wide)
            << picture.width() << "x" << picture.height();
    }
    EXPECT_FALSE(tile(stat(QStringLiteral("sys.cpu"), 1)).isValueGlyph());
}

// Keywords are looked up regardless of case and by canonical equivalence: "Lautstärke" is pink
// whether its umlaut is one code point or a letter with a combining mark. The near miss without
// "st" doesn't match and gets blue.
TEST(PanelTileValues, AccentsFromLabelKeywords) {
    const std::pair<const char*, SystemColor> cases[] = {
        {"Battery Wi-Fi", SystemColor::blue},  {"Bluetooth", SystemColor::blue},
        {"Akku", SystemColor::green},          {"Lautstärke", SystemColor::pink},
        {"Lauta\u0308rke", SystemColor::blue}, {"Lautsta\u0308rke", SystemColor::pink},
        {"Play Button", SystemColor::pink},    {"Spotlight", SystemColor::gray},
        {"Nicht stören", SystemColor::indigo}, {"Now Playing", SystemColor::blue},
        {"Clock", SystemColor::blue},          {"FOCUS", SystemColor::indigo},
    };
    for (const auto& [label, color] : cases) {
        EXPECT_EQ(tileAccent(QString::fromUtf8(label)), systemColor(color)) << label;
    }
    // This accent is a fixed RGB value, not one of the system colours, so it has its own check
    // outside the table.
    EXPECT_EQ(tileAccent(QStringLiteral("Wetter")), platform::ui::rgb(0.39, 0.82, 0.94));
}

TEST(PanelTileLooks, EachStyleDrawsItsLookForEachContent) {
    // The table below keeps pointers to these four contents, so they must be locals that live as
    // long as it does.
    const TileContent statContent = stat(QStringLiteral("sys.cpu"), 1);
    const TileContent net = NetRates{};
    const TileContent wide = item(QStringLiteral("Weather"), image(40, 22));
    const TileContent plain = item(QStringLiteral("Notes"), image(20, 20));
    struct Case {
        TileStyle style;
        const TileContent* content;
        TileLook look;
    };
    // Dashboard and capsules look at the content, and there a wide picture wins over the capsule.
    // Grid and strip give one look whatever they are handed. The ring appears only for a stat on
    // the dashboard; in capsules the same stat gets a tinted capsule.
    const Case cases[] = {
        {TileStyle::dashboard, &statContent, TileLook::ring},
        {TileStyle::dashboard, &net, TileLook::plainCapsule},
        {TileStyle::dashboard, &wide, TileLook::valueGlyph},
        {TileStyle::dashboard, &plain, TileLook::plainCapsule},
        {TileStyle::capsules, &statContent, TileLook::tintedCapsule},
        {TileStyle::capsules, &net, TileLook::tintedCapsule},
        {TileStyle::capsules, &wide, TileLook::valueGlyph},
        {TileStyle::capsules, &plain, TileLook::tintedCapsule},
        {TileStyle::grid, &statContent, TileLook::grid},
        {TileStyle::grid, &wide, TileLook::grid},
        {TileStyle::strip, &net, TileLook::strip},
        {TileStyle::strip, &plain, TileLook::strip},
    };
    for (const Case& c : cases) {
        // The look is a pure function of style and content, so no tile has to be built here.
        EXPECT_EQ(PanelTileView::lookFor(c.style, *c.content), c.look)
            << toString(c.style).toStdString() << " " << static_cast<int>(c.look);
    }
}

TEST(PanelTileLooks, SizesByStyle) {
    EXPECT_EQ(tile(stat(QStringLiteral("sys.cpu"), 1)).tileSize().height(), 46);
    EXPECT_EQ(tile(NetRates{}, TileStyle::capsules).tileSize().height(), 46);
    EXPECT_EQ(tile(NetRates{}, TileStyle::strip).tileSize().height(), 36);
    // The grid tile is never smaller than 52 square; a wide image gets 9 more on each side.
    EXPECT_EQ(tile(stat(QStringLiteral("sys.cpu"), 1), TileStyle::grid).tileSize(), QSize(52, 52));
    EXPECT_EQ(tile(item(QStringLiteral("W"), image(40, 22)), TileStyle::grid).tileSize(), QSize(52 + 18, 52));
    EXPECT_EQ(tile(item(QStringLiteral("W"), image(20, 20)), TileStyle::grid).tileSize(), QSize(52, 52));
    // The caption is at most 58 wide, so a long title makes the tile 58 wide, no wider.
    EXPECT_EQ(tile(item(QStringLiteral("A very long application name")), TileStyle::grid).tileSize().width(),
              58);
    const PanelTileView view = tile(NetRates{});
    EXPECT_EQ(view.sizeHint().height(), 46 + 2 * PanelTileView::overhang);
    // A new content is measured anew.
    PanelTileView grid = tile(item(QStringLiteral("W")), TileStyle::grid);
    EXPECT_EQ(grid.tileSize().width(), 52);
    grid.setContent(item(QStringLiteral("A very long application name")));
    EXPECT_EQ(grid.tileSize().width(), 58);
}

// The bounds of the pixels in `area` that `matches` accepts.
QRect inkOf(const QImage& picture, const QRect& area, const std::function<bool(QColor)>& matches) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (matches(picture.pixelColor(x, y))) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(PanelTileLooks, ACapturedGlyphFillsItsBadgeDespiteTheItemsPadding) {
    // A menu-bar item's picture: a 12-point glyph in the middle of its 32 by 24 window.
    QImage capture(32, 24, QImage::Format_ARGB32_Premultiplied);
    capture.fill(Qt::transparent);
    QPainter(&capture).fillRect(QRect(10, 6, 12, 12), Qt::black);
    const auto white = [](QColor c) { return c.alpha() > 200 && c.red() > 235 && c.green() > 235; };
    const auto blue = [](QColor c) { return c.alpha() > 200 && c.red() < 40 && c.blue() > 230; };
    struct Case {
        TileStyle style;
        std::function<bool(QColor)> glyph;
        double square;  // the glyph's square in the look
    };
    const Case cases[] = {
        {TileStyle::capsules, white, 16.8},  // white on the filled badge
        {TileStyle::dashboard, blue, 16.8},  // in the accent colour on the white badge
        {TileStyle::strip, blue, 14},
    };
    for (const Case& c : cases) {
        PanelTileView view(item(QStringLiteral("Notes"), capture), c.style, [] {});
        view.setGeometry(0, 0, 160, view.sizeHint().height());
        QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);  // the tile alone
        // The badge stands at the tile's leading padding of 10.
        const int left = PanelTileView::overhang + 10;
        const QRect badge(left, 0, 30, picture.height());
        const QRect ink = inkOf(picture.convertToFormat(QImage::Format_ARGB32), badge, c.glyph);
        EXPECT_NEAR(ink.width(), c.square, 1.5) << toString(c.style).toStdString();
        EXPECT_NEAR(ink.height(), c.square, 1.5) << toString(c.style).toStdString();
    }
}

TEST(PanelTileLooks, AMonogramIsNeverCut) {
    // "ßeta" has the monogram "SS", wider than the strip badge's 14-point glyph at 11 points: it is
    // drawn smaller, never as an ellipsis.
    const auto white = [](QColor c) { return c.alpha() > 200 && c.red() > 235 && c.green() > 235; };
    const auto blue = [](QColor c) { return c.alpha() > 200 && c.red() < 40 && c.blue() > 230; };
    const auto dark = [](QColor c) {
        return c.alpha() > 200 && c.red() < 60 && c.green() < 60 && c.blue() < 60;
    };
    struct Case {
        TileStyle style;
        std::function<bool(QColor)> glyph;
        int left;  // where the glyph's box begins in the tile, and its width
        int width;
    };
    const Case cases[] = {
        {TileStyle::strip, blue, 10 + 5, 14},
        {TileStyle::dashboard, blue, 10, 30},
        {TileStyle::capsules, white, 10, 30},
        {TileStyle::grid, dark, 14, 24},
    };
    for (const Case& c : cases) {
        PanelTileView view(item(QStringLiteral("ßeta")), c.style, [] {});
        const QSize size = view.sizeHint();
        view.setGeometry(0, 0, c.style == TileStyle::grid ? size.width() : 160, size.height());
        QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const int left = PanelTileView::overhang + c.left;
        // The grid's glyph stands above its caption.
        const int height = c.style == TileStyle::grid ? PanelTileView::overhang + 31 : picture.height();
        const QRect ink =
            inkOf(picture.convertToFormat(QImage::Format_ARGB32), QRect(left, 0, c.width, height), c.glyph);
        // Two letters' height and width, not the dots of an ellipsis.
        EXPECT_GE(ink.height(), 6) << toString(c.style).toStdString();
        EXPECT_GE(ink.width(), 7) << toString(c.style).toStdString();
    }
    const platform::ui::UiFont letter{11, platform::ui::FontWeight::bold, platform::ui::FontDesign::rounded};
    const platform::ui::UiFont fitted = tilePainting::monogramFont(QStringLiteral("SS"), letter, 14);
    EXPECT_LT(fitted.size, 11);
    EXPECT_LE(platform::ui::textWidth(QStringLiteral("SS"), fitted), 14.01);
    EXPECT_EQ(tilePainting::monogramFont(QStringLiteral("W"), letter, 14), letter);
}

TEST(PanelTileLooks, TextsWithoutALineLimitWrap) {
    const platform::ui::UiFont font{11, platform::ui::FontWeight::medium};
    EXPECT_EQ(tilePainting::wrapped(QStringLiteral("CPU"), font, 60), std::vector<QString>{"CPU"});
    EXPECT_EQ(tilePainting::wrapped(QString(), font, 60), std::vector<QString>{QString()});
    const QString title = QStringLiteral("Arbeitsspeicher und Auslagerung");
    const auto lines = tilePainting::wrapped(title, font, 60);
    ASSERT_GE(lines.size(), 3u);
    QString joined;
    for (const QString& line : lines) {
        EXPECT_LE(platform::ui::textWidth(line, font), 60.5) << line.toStdString();
        joined += line;
    }
    // Nothing is lost but the blanks where lines break.
    EXPECT_EQ(joined.remove(u' '), QString(title).remove(u' '));
}

// Walks one tile through rest, enter, animation, click and leave. The steps build on each other,
// so their order matters.
TEST(PanelTileHover, FollowsThePointerAnimatesAndPushesTheCursorOnce) {
    platform::VirtualTime& time = platform::VirtualTime::install();
    // The cursor stack is shared by the whole process and may not be empty here, so the checks
    // compare with this starting depth and not with zero.
    const int base = platform::ui::cursor::depth();
    QWidget window;
    int clicks = 0;
    // The window is the parent and deletes the tile, which is why a plain pointer is enough.
    auto* view = new PanelTileView(
        item(QStringLiteral("Notes")), TileStyle::capsules, [&] { ++clicks; }, &window);
    view->setGeometry(0, 0, 140, 56);
    window.show();
    EXPECT_FALSE(view->hover().on());
    EXPECT_NEAR(view->tileFill().alphaF(), 0.10, 0.005);
    QEvent enter(QEvent::Enter);
    // The event is delivered synchronously, so no real pointer and no event loop are needed before
    // the checks that follow.
    QCoreApplication::sendEvent(view, &enter);
    EXPECT_TRUE(view->hover().on());
    EXPECT_EQ(platform::ui::cursor::depth(), base + 1);
    // Virtual time advances only as far as asked. After 0.06 s the animation is still on its way;
    // after another 0.2 s it has arrived at exactly 1.
    time.runFor(0.06);
    EXPECT_GT(view->hoverProgress(), 0.0);
    EXPECT_LT(view->hoverProgress(), 1.0);
    time.runFor(0.2);
    EXPECT_DOUBLE_EQ(view->hoverProgress(), 1.0);
    // The fill goes from 10 to 16 per cent opacity. The tolerance of 0.005 is far smaller than
    // that gap, so the two states can't be mistaken for each other.
    EXPECT_NEAR(view->tileFill().alphaF(), 0.16, 0.005);
    EXPECT_TRUE(view->mask().isEmpty());  // hovered: the grown tile may use its margin
    view->click();
    EXPECT_EQ(clicks, 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_FALSE(view->hover().on());
    // The cursor is popped and the mask narrowed to the tile as soon as the pointer leaves; no
    // time has run since the event.
    EXPECT_EQ(platform::ui::cursor::depth(), base);
    EXPECT_EQ(view->mask().boundingRect(), view->tileRect());
}

TEST(PanelTileHover, AKeptHoverStateOutlivesTheTile) {
    // The tiles below only borrow this state through a pointer. It is declared first so that it is
    // destroyed after them.
    TileHover hover;
    hover.setOn(true);
    auto first = std::make_unique<PanelTileView>(
        NetRates{}, TileStyle::strip, [] {}, &hover);
    // The first tile is gone before the second is built, and its destruction must not switch the
    // kept state off.
    first.reset();
    // The new tile has other rates but finds the state already on, so it starts at full progress
    // instead of animating from 0 again.
    const PanelTileView again(
        NetRates{1, 1}, TileStyle::strip, [] {}, &hover);
    EXPECT_TRUE(again.hover().on());
    EXPECT_DOUBLE_EQ(again.hoverProgress(), 1.0);
}

// Qt buttons take a single ampersand in their text as a shortcut marker, so it is doubled there,
// while the title that gets drawn keeps the original.
TEST(PanelTileValues, AnAmpersandIsShownAsItStands) {
    const PanelTileView view = tile(item(QStringLiteral("Tom & Jerry")));
    EXPECT_EQ(view.titleText(), QStringLiteral("Tom & Jerry"));
    EXPECT_EQ(view.text(), QStringLiteral("Tom && Jerry"));  // no mnemonic for the button
}

// The letter follows the monogram's rules, upper-casing included. It is taken from the title only:
// with an empty title the result is the bullet, although the second field holds "b".
TEST(StripRow, TheLetterStandsInForAMissingGlyph) {
    EXPECT_EQ((StripRow{QStringLiteral("ßeta"), {}, {}, {}, Qt::blue, 0}).letter(), QStringLiteral("SS"));
    EXPECT_EQ((StripRow{QString(), QStringLiteral("b"), {}, {}, Qt::blue, 0}).letter(), QStringLiteral("•"));
}

}  // namespace
