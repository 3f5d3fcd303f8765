// The panel's controller on the simulated desktop: placement against the screen's edges and on the
// second display, the measured and the largest height, scrolling only what the screen cannot hold, the
// fade, the delayed refits, the close when
// another click takes key status, the sampler, the window list, what a script's dump shows, tiles
// dragged through the script driver, the cursor of a panel closed under the pointer, and right to left.

#include "panel/BriselBar.h"
#include "base/Languages.h"
#include "base/Preferences.h"
#include "panel/BriselBarParts.h"
#include "panel/BriselBarView.h"
#include "platform/desktop/ScriptCommand.h"
#include "platform/desktop/ScriptDriver.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FloatingPanel.h"
#include "platform/ui/WindowRegistration.h"
#include "stats/SystemStats.h"
#include "support/PanelDesktop.h"
#include "support/TestDesktop.h"

#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// Drives the shared panel on a shared simulated desktop and checks its frame, its fade, its timers
// and its reaction to the mouse. A test shows the panel, lets virtual time settle and then reads
// the window directly or through the dump a script would see. Mouse actions go through the script
// driver, which works in global coordinates like the dump's frames. Panel and desktop outlive each
// test, so the fixture resets the desktop before and after it.
class BriselBarTest : public ::testing::Test {
protected:
    BriselBarTest() : desktop(PanelDesktop::shared()) { desktop.reset(); }
    ~BriselBarTest() override { desktop.reset(); }

    BriselBar& bar = BriselBar::shared();
    QRectF frame() const { return bar.window()->frame(); }
    // Both callbacks only record the key they were given, so a test can tell whether a click
    // reached an item or a figure.
    void show(const QRectF& anchor, size_t items = 4) {
        bar.show(
            desktop.groups(items), anchor, [this](const BarItem& item) { activated << item.key; },
            [this](const Stat& stat) { stats << stat.key; });
    }
    // A script of one line for the desktop's driver; answers its failure, if any.
    std::optional<QString> run(const QString& line) {
        // An empty answer means success, which is why callers assert that the result is false. A
        // line that doesn't parse is answered with the parser's error and never executed.
        QString error;
        auto commands = platform::desktop::parseScript(line + QLatin1Char('\n'), &error);
        if (!commands) return error;
        platform::desktop::ScriptDriver driver(desktop.desktop().model(), *commands, stdout, stderr);
        return driver.execute(commands->front());
    }
    // A dumped frame is an array of x, y, width and height.
    static QPointF centre(const QJsonValue& frame) {
        const QJsonArray f = frame.toArray();
        return QPointF(f[0].toDouble() + f[2].toDouble() / 2, f[1].toDouble() + f[3].toDouble() / 2);
    }
    // Takes a new dump on each call, so the frames and the order are those of the moment. With the
    // system figures shown, section 0 holds them and section 1 holds items.
    QJsonArray tilesOf(int section) const {
        return desktop.dump()[QStringLiteral("sections")]
            .toArray()[section]
            .toObject()[QStringLiteral("tiles")]
            .toArray();
    }

    PanelDesktop& desktop;
    QStringList activated;
    QStringList stats;
};

TEST_F(BriselBarTest, HangsSixPointsBelowItsAnchorInsideTheScreen) {
    struct Case {
        QRectF anchor;
        double x;
    };
    // The panel's right edge lines up with the anchor's unless that would leave less than 8 to the
    // screen's edge: 1000 - 308 = 692 fits, 1440 - 308 = 1132 is pulled back to 1124. On the
    // second display, which begins at 1440, 1470 - 308 = 1162 would fall on the first one and is
    // pushed to 1448.
    const Case cases[] = {
        {desktop.anchor(1000), 692},
        {desktop.anchor(1440), 1440 - 308 - 8},
        // Meeting no screen: the main screen's edges hold (the one with the key window, here the panel).
        {QRectF(-5000, 876, 24, 24), 8},
        {desktop.anchor(24), 8},
        {desktop.anchorOnSecondDisplay(2720), 2720 - 308 - 8},
        {desktop.anchorOnSecondDisplay(1470), 1440 + 8},
    };
    for (const Case& c : cases) {
        show(c.anchor);
        desktop.settle(0.5);
        EXPECT_EQ(frame().x(), c.x) << c.anchor.right();
        // Screen coordinates grow upwards here, so QRectF's bottom() is the panel's upper edge and
        // the anchor's top() its lower one.
        EXPECT_EQ(frame().bottom(), c.anchor.top() - 6) << c.anchor.right();
        EXPECT_EQ(frame().width(), 308);
    }
}

TEST_F(BriselBarTest, IsAsTallAsItsContentAtLeast120AndNeverTallerThanTheScreen) {
    Preferences::shared().setShowSystemTiles(false);
    Preferences::shared().setShowWeather(false);
    // No groups, figures or weather leave almost no content, so the lower limit of 120 decides the
    // height.
    bar.show({}, desktop.anchor(), {}, {});
    desktop.settle(2);
    EXPECT_EQ(frame().height(), 120);

    Preferences::shared().setShowSystemTiles(true);
    Preferences::shared().setShowWeather(true);
    show(desktop.anchor(), 4);
    desktop.settle(2);
    EXPECT_EQ(frame().height(), std::max(120, bar.content()->measuredHeight()));
    EXPECT_GT(frame().height(), 120);

    // Every item in the strip: far taller than the screen leaves room for, so the content scrolls.
    Preferences::shared().setTileStyle(TileStyle::strip);
    show(desktop.anchor(), 100);
    // Two seconds outlast both late refits, at 0.4 s and 1.3 s, so the height read next is final.
    desktop.settle(2);
    EXPECT_GT(bar.content()->measuredHeight(), 900);
    EXPECT_EQ(frame().top(), 8);  // 8 above the screen's bottom edge
    EXPECT_EQ(frame().bottom(), desktop.anchor().top() - 6);
    auto* scroll = bar.window()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // A range above 0 shows that the content that didn't fit can be scrolled to and isn't cut off.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

TEST_F(BriselBarTest, ScrollsOnlyWhatTheScreenCannotHoldOverTheFullColumnCutToItsShape) {
    Preferences::shared().setTileStyle(TileStyle::strip);
    show(desktop.anchor(), 12);
    desktop.settle(2);
    const double fitting = bar.content()->measuredHeight();
    // Each presentation makes the panel's content anew.
    const auto scroll = [this] { return bar.window()->findChild<QScrollArea*>(); };
    const auto scroller = [this] {
        return bar.window()->findChild<QScrollBar*>(QStringLiteral("panelScroller"));
    };
    ASSERT_TRUE(scroll() && scroller());
    // An anchor whose bottom edge stands `top` above the screen's bottom edge.
    const auto anchorAt = [](double top) { return QRectF(1100 - 24, top, 24, 24); };

    // Two points taller than the room above the screen's 8-point margin, but the screen holds it whole.
    show(anchorAt(fitting + 6 + 8 - 2), 12);
    desktop.settle(2);
    EXPECT_EQ(frame().height(), fitting);
    EXPECT_EQ(frame().top(), 6);
    EXPECT_EQ(scroll()->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(scroller()->isVisible());

    // One point more than the screen holds: the panel keeps the margin and the content scrolls.
    show(anchorAt(fitting + 6 - 1), 12);
    desktop.settle(2);
    EXPECT_EQ(frame().top(), 8);
    EXPECT_EQ(frame().height(), fitting - 1 - 8);
    EXPECT_EQ(scroll()->verticalScrollBar()->maximum(), 9);
    EXPECT_TRUE(scroller()->isVisible());
    // The scroller lies over the content's margin: the column keeps its width, and the tiles stand as
    // far from the right edge as from the left.
    EXPECT_EQ(static_cast<QWidget*>(bar.content())->width(), 308);
    const QRectF panel = platform::ui::geometry::screenToGlobal(frame());
    for (const QJsonValue& tile : tilesOf(1)) {
        const QJsonArray f = tile.toObject()[QStringLiteral("frame")].toArray();
        EXPECT_EQ(f[0].toDouble() - panel.left(), panel.right() - (f[0].toDouble() + f[2].toDouble()));
    }
    EXPECT_EQ(scroller()->geometry().right() + 1, 308);
    // Scrolled content is cut to the rounded shape: nothing shows in its corners.
    const QRegion clip = scroll()->viewport()->mask();
    const int w = scroll()->viewport()->width();
    const int h = scroll()->viewport()->height();
    for (const QPoint corner : {QPoint(2, 2), QPoint(w - 3, 2), QPoint(2, h - 3), QPoint(w - 3, h - 3)}) {
        EXPECT_FALSE(clip.contains(corner)) << corner.x() << " " << corner.y();
    }
    EXPECT_TRUE(clip.contains(QPoint(w / 2, 2)));
    EXPECT_TRUE(clip.contains(QPoint(2, h / 2)));

    // Right to left the scroller lies over the left margin, the trailing one there.
    LanguageManager::shared().apply(QStringLiteral("ar"), false);
    show(anchorAt(fitting + 6 - 1), 12);
    desktop.settle(2);
    EXPECT_TRUE(scroller()->isVisible());
    EXPECT_EQ(scroller()->geometry().left(), 0);
    LanguageManager::shared().apply(QString(), false);
}

TEST_F(BriselBarTest, FadesInOnceAndRefitsAfterEachPresentationKeepingItsTop) {
    show(desktop.anchor());
    // No time has passed since the call, so the fade is still at its start.
    EXPECT_EQ(bar.window()->alphaValue(), 0);
    desktop.settle(0.2);
    EXPECT_EQ(bar.window()->alphaValue(), 1);
    show(desktop.anchor());  // again while visible: no fade
    EXPECT_EQ(bar.window()->alphaValue(), 1);

    // Out of shape (as late content would leave it), the panel fits itself again 0.4 s after a
    // presentation, over 0.14 s, its top edge where it was.
    desktop.settle(2);
    show(desktop.anchor());
    const QRectF fitted = frame();
    // Moves the lower edge down by 40 and keeps y + height, the top edge, where it was.
    bar.window()->setFrame(QRectF(fitted.x(), fitted.y() - 40, 308, fitted.height() + 40));
    // At 0.39 s the first refit is still to come, at 0.41 s it is running, and at 0.61 s it is
    // over, since it takes 0.14 s from 0.4 s.
    desktop.settle(0.39);
    EXPECT_EQ(frame().height(), fitted.height() + 40);
    desktop.settle(0.02);
    EXPECT_TRUE(bar.window()->isAnimatingFrame());
    desktop.settle(0.2);
    EXPECT_EQ(frame(), fitted);
    // And again at 1.3 s.
    bar.window()->setFrame(QRectF(fitted.x(), fitted.y() + 10, 308, fitted.height() - 10));
    // 0.61 + 0.9 = 1.51 s after the presentation, past the end of the second refit at 1.44 s.
    desktop.settle(0.9);
    EXPECT_EQ(frame(), fitted);
}

// Only a close caused by losing key status runs the close callback, and only once; hiding the
// panel from code does not. The sampler runs with the panel and stops when it closes.
TEST_F(BriselBarTest, ClosesWhenAClickElsewhereTakesKeyStatus) {
    int closes = 0;
    bar.onClose = [&] { ++closes; };
    show(desktop.anchor());
    desktop.settle(1);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(SystemStats::shared().isSampling());
    EXPECT_TRUE(desktop.desktop().model().dumpWindows().contains(R"("kCGWindowOwnerName":"Brisel")"));

    // The driver counts y downwards, so the frame is converted first; 3 above its lower edge is
    // still inside the panel.
    const QRectF global = platform::ui::geometry::screenToGlobal(frame());
    ASSERT_FALSE(run(QStringLiteral("click %1 %2").arg(global.center().x()).arg(global.bottom() - 3)));
    EXPECT_TRUE(bar.isVisible());  // a click on the panel keeps it
    ASSERT_FALSE(run(QStringLiteral("click 300 600")));
    desktop.settle(0.1);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(SystemStats::shared().isSampling());
    ASSERT_FALSE(run(QStringLiteral("click 300 600")));
    desktop.settle(0.1);
    EXPECT_EQ(closes, 1);  // losing key status while hidden runs nothing

    show(desktop.anchor());
    bar.hide();
    desktop.settle(0.1);
    EXPECT_EQ(closes, 1);  // hide() does not run onClose
    EXPECT_FALSE(bar.isVisible());

    Preferences::shared().setShowSystemTiles(false);
    show(desktop.anchor());
    // The panel is visible here, but without system figures to show there is nothing to sample
    // for.
    EXPECT_FALSE(SystemStats::shared().isSampling());
}

TEST_F(BriselBarTest, AScriptsDumpShowsTheTextsAndFrames) {
    show(desktop.anchor(), 4);
    // Gives the figures and the weather time to arrive before the texts are read.
    desktop.settle(3);
    const QJsonObject shown = desktop.dump();
    EXPECT_TRUE(shown[QStringLiteral("visible")].toBool());
    EXPECT_EQ(shown[QStringLiteral("style")], QStringLiteral("dashboard"));
    const QJsonObject header = shown[QStringLiteral("header")].toObject();
    EXPECT_EQ(header[QStringLiteral("place")], QStringLiteral("Berlin"));
    EXPECT_EQ(header[QStringLiteral("temperature")], QStringLiteral("22°"));
    EXPECT_EQ(header[QStringLiteral("symbol")], QStringLiteral("cloud.sun.fill"));
    EXPECT_EQ(header[QStringLiteral("condition")], QStringLiteral("Teils bewölkt"));
    const QJsonArray sections = shown[QStringLiteral("sections")].toArray();
    ASSERT_GE(sections.size(), 2);
    EXPECT_EQ(sections[0].toObject()[QStringLiteral("title")], QStringLiteral("SYSTEM"));
    QStringList keys;
    for (const QJsonValue& tile : tilesOf(0)) keys << tile.toObject()[QStringLiteral("key")].toString();
    EXPECT_EQ(keys, (QStringList{"sys.cpu", "sys.ram", "sys.disk", "sys.batt", "sys.net"}));
    const QJsonObject cpu = tilesOf(0)[0].toObject();
    EXPECT_EQ(cpu[QStringLiteral("value")], QStringLiteral("43 %"));
    EXPECT_EQ(cpu[QStringLiteral("symbol")], QStringLiteral("cpu"));
    EXPECT_EQ(tilesOf(0)[4].toObject()[QStringLiteral("subtitle")], QStringLiteral("↓2.5 MB/s  ↑40 KB/s"));
    const QJsonArray panelFrame = shown[QStringLiteral("frame")].toArray();
    const QRectF panel(panelFrame[0].toDouble(), panelFrame[1].toDouble(), panelFrame[2].toDouble(),
                       panelFrame[3].toDouble());
    for (const QJsonValue& section : sections) {
        for (const QJsonValue& tile : section.toObject()[QStringLiteral("tiles")].toArray()) {
            // A tile's centre outside the panel would mean that the two frames don't share one
            // coordinate system, and clicks aimed by the dump would miss.
            EXPECT_TRUE(panel.contains(centre(tile.toObject()[QStringLiteral("frame")])));
        }
    }
    // Both permissions are granted here, so no prompt is shown.
    EXPECT_TRUE(shown[QStringLiteral("buttons")].toArray().isEmpty());
    // A click on a tile of the dump's frame reaches that tile.
    const QPointF ram = centre(tilesOf(0)[1].toObject()[QStringLiteral("frame")]);
    ASSERT_FALSE(run(QStringLiteral("click %1 %2").arg(ram.x()).arg(ram.y())));
    // The key arrives through the figures' callback, which proves that the dumped frame leads to
    // the right tile.
    EXPECT_EQ(stats, QStringList{"sys.ram"});
}

TEST_F(BriselBarTest, TilesDraggedInAScriptReorderTheirSection) {
    Preferences::shared().setTileStyle(TileStyle::grid);
    show(desktop.anchor(), 6);
    desktop.settle(3);
    const QJsonArray before = tilesOf(1);
    ASSERT_GE(before.size(), 3);
    const QString first = before[0].toObject()[QStringLiteral("key")].toString();
    const QString third = before[2].toObject()[QStringLiteral("key")].toString();
    const QPointF from = centre(before[0].toObject()[QStringLiteral("frame")]);
    const QPointF to = centre(before[2].toObject()[QStringLiteral("frame")]);
    ASSERT_FALSE(run(QStringLiteral("drag %1 %2 %3 %4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())));
    desktop.settle(0.5);
    EXPECT_EQ(frame().height(), bar.content()->measuredHeight());  // refitted to the new content
    const QJsonArray after = tilesOf(1);
    // The dragged tile lands in front of the one it was dropped on: a, b, c with a dropped on c
    // becomes b, a, c.
    EXPECT_EQ(after[1].toObject()[QStringLiteral("key")].toString(), first);
    EXPECT_EQ(after[2].toObject()[QStringLiteral("key")].toString(), third);
    // A figure carries nothing to drag.
    const QPointF cpu = centre(tilesOf(0)[0].toObject()[QStringLiteral("frame")]);
    // The driver reports a failure when there is nothing to drag under the pointer, so an answer
    // is expected here.
    EXPECT_TRUE(run(QStringLiteral("drag %1 %2 %3 %4").arg(cpu.x()).arg(cpu.y()).arg(to.x()).arg(to.y())));
}

TEST_F(BriselBarTest, ARestingPointerKeepsItsHighlightAndAClosedPanelGivesTheCursorBack) {
    // The depth is compared with its value at the start, so cursors set before the panel was shown
    // don't matter.
    const int base = platform::ui::cursor::depth();
    show(desktop.anchor(), 4);
    desktop.settle(1);
    const QPointF cpu = centre(tilesOf(0)[0].toObject()[QStringLiteral("frame")]);
    ASSERT_FALSE(run(QStringLiteral("move %1 %2").arg(cpu.x()).arg(cpu.y())));
    PanelTileView* tile = bar.content()->tiles().front();
    EXPECT_TRUE(tile->hover().on());
    EXPECT_EQ(platform::ui::cursor::depth(), base + 1);
    desktop.settle(5);  // two samples of the figures
    // The same view object must still be there: had a sample rebuilt the tiles, the highlight and
    // the cursor tied to the old view would be lost.
    EXPECT_EQ(bar.content()->tiles().front(), tile);
    EXPECT_TRUE(tile->hover().on());
    ASSERT_FALSE(run(QStringLiteral("click 300 600")));
    desktop.settle(0.1);
    EXPECT_FALSE(bar.isVisible());
    // Closing has to take back the one level that hovering added, or the tile's cursor would
    // remain over the rest of the desktop.
    EXPECT_EQ(platform::ui::cursor::depth(), base);
}

TEST_F(BriselBarTest, RunsRightToLeftInArabic) {
    // The weather header's columns: the place and the temperature at the leading edge, the condition at
    // the trailing one.
    const auto expectHeaderAtItsEdges = [this](bool rtl) {
        const auto* header = bar.content()->findChild<WeatherHeaderView*>();
        ASSERT_TRUE(header);
        const WeatherHeaderParts parts = header->parts();
        const double right = header->width() - 13;
        EXPECT_DOUBLE_EQ(rtl ? parts.place.right() : parts.place.left(), rtl ? right : 13);
        EXPECT_DOUBLE_EQ(rtl ? parts.temperature.right() : parts.temperature.left(), rtl ? right : 13);
        EXPECT_DOUBLE_EQ(rtl ? parts.location.right() : parts.location.left(),
                         rtl ? parts.place.left() - 3 : parts.place.right() + 3);
        EXPECT_DOUBLE_EQ(rtl ? parts.condition.left() : parts.condition.right(), rtl ? 13 : right);
        EXPECT_DOUBLE_EQ(rtl ? parts.conditionGlyph.left() : parts.conditionGlyph.right(), rtl ? 13 : right);
        ASSERT_TRUE(parts.highLow);
        EXPECT_DOUBLE_EQ(rtl ? parts.highLow->left() : parts.highLow->right(), rtl ? 13 : right);
    };
    LanguageManager::shared().apply(QStringLiteral("ar"), false);
    show(desktop.anchor(), 4);
    desktop.settle(1);
    const QPointF cpu = centre(tilesOf(0)[0].toObject()[QStringLiteral("frame")]);
    const QPointF ram = centre(tilesOf(0)[1].toObject()[QStringLiteral("frame")]);
    EXPECT_GT(cpu.x(), ram.x());
    EXPECT_EQ(cpu.y(), ram.y());
    expectHeaderAtItsEdges(true);
    LanguageManager::shared().apply(QString(), false);
    show(desktop.anchor(), 4);
    desktop.settle(1);
    EXPECT_LT(centre(tilesOf(0)[0].toObject()[QStringLiteral("frame")]).x(),
              centre(tilesOf(0)[1].toObject()[QStringLiteral("frame")]).x());
    expectHeaderAtItsEdges(false);
}

}  // namespace

namespace {

QStringList logKinds(TestDesktop& desktop) {
    QStringList kinds;
    for (const auto& entry : desktop.model().log()) kinds << entry.kind;
    return kinds;
}

TEST_F(BriselBarTest, TheHeaderOpensTheWeatherAppAndThePromptsAskForTheirPermissions) {
    // Both permissions are withdrawn before the panel is shown, so it is built with its two prompt
    // buttons.
    desktop.desktop().model().setScreenRecording(false);
    desktop.desktop().model().setAccessibility(false);
    show(desktop.anchor(), 2);
    desktop.settle(2);
    // Drops what showing the panel has logged, so that the entries counted below come from the
    // click.
    desktop.desktop().model().clearLog();
    const QJsonObject shown = desktop.dump();
    const QPointF header = centre(shown[QStringLiteral("header")].toObject()[QStringLiteral("frame")]);
    ASSERT_FALSE(run(QStringLiteral("click %1 %2").arg(header.x()).arg(header.y())));
    const auto opened = desktop.desktop().model().log(QStringLiteral("openApplication"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].detail[QStringLiteral("bundleId")], QStringLiteral("com.apple.weather"));

    const QJsonArray buttons = shown[QStringLiteral("buttons")].toArray();
    ASSERT_EQ(buttons.size(), 2);
    for (const QJsonValue& button : buttons) {
        // Cleared for each button, or the entries left by the first would let the second pass
        // without doing anything.
        desktop.desktop().model().clearLog();
        const QPointF at = centre(button.toObject()[QStringLiteral("frame")]);
        ASSERT_FALSE(run(QStringLiteral("click %1 %2").arg(at.x()).arg(at.y())));
        // The prompt, then the settings page.
        EXPECT_TRUE(logKinds(desktop.desktop()).contains(QStringLiteral("prompt")))
            << button.toObject()[QStringLiteral("symbol")].toString().toStdString();
        EXPECT_TRUE(logKinds(desktop.desktop()).contains(QStringLiteral("openURL")));
    }
    // The desktop is shared, so the permissions are granted again for the tests that follow.
    desktop.desktop().model().setScreenRecording(true);
    desktop.desktop().model().setAccessibility(true);
}

}  // namespace
