/*
 * Provides the panel's picture tests as one macro, with the helpers they share. Each test resets
 * the shared desktop, sets the preferences or language it needs, shows the bar with groups scanned
 * from that desktop, and lets three virtual seconds pass before it takes the picture. The picture,
 * whole or cut to the panel, then goes to expectMatches() together with the panel's dump. All
 * tests of a program work on the same bar, preferences and desktop, so a setting left behind by
 * one would show in the next one's picture; the fixtures' resets prevent that.
 */
#pragma once
// The panel's pictures on a fixed desktop: the default desktop's items, the fixed figures and the
// loopback weather, the panel under an anchor at x 1100. In the four tile styles (the whole desktop),
// and, cut to the panel and its shadow: in Arabic, with a place name longer than the weather card, in
// the strip with a title whose monogram is "SS", and scrolled. One test program per appearance, since a
// desktop's appearance is fixed when it is made.

#include "base/Languages.h"
#include "base/Preferences.h"
#include "panel/BriselBar.h"
#include "panel/BriselBarParts.h"
#include "panel/BriselBarView.h"
#include "platform/ui/FloatingPanel.h"
#include "platform/ui/WindowRegistration.h"
#include "support/PanelDesktop.h"

#include <QJsonDocument>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace testSupport::panelScreenshots {

// An empty answer from the comparison means a match. The failure is not fatal, so the test runs on
// to its end and its fixture cleans up as usual. The dump is only printed with a failure: it shows
// the panel's state in words beside the count of differing pixels. When the references are being
// rewritten the comparison answers nothing, so these tests pass and leave new files.
inline void expectMatches(const QImage& picture, const QString& name, const QJsonObject& dump) {
    const auto differs = compareWithReference(picture, name);
    EXPECT_FALSE(differs) << differs.value_or(QString()).toStdString() << "\n"
                          << QJsonDocument(dump).toJson().toStdString();
}

// The desktop's picture cut to the panel's window (its shadow included) and a little around it.
inline QImage aroundPanel(const PanelDesktop& desktop) {
    // The panel must have been shown before, since its window is used here without a null check.
    // The toolkit's geometry is converted because the result serves below as pixel coordinates in
    // the desktop's picture.
    const QRect window =
        platform::ui::geometry::toolkitToGlobal(BriselBar::shared().window()->geometry()).toRect();
    // No virtual time passes between reading the geometry and drawing the picture, so both
    // describe the same moment even if the panel were still moving.
    const QImage picture = desktop.screenshot();
    // A margin of 12 on each side makes a window of 300 by 200 at (800, 24) a cut of 324 by 224 at
    // (788, 12). The intersection matters near an edge: with the window's top at 5 the cut would
    // begin at -7, and QImage::copy fills what lies outside with blank pixels, so it begins at 0
    // instead. The cut's size follows the window's, so a panel that grows or shrinks away from the
    // edges fails on its size before any pixel is compared.
    return picture.copy(window.adjusted(-12, -12, 12, 12).intersected(picture.rect()));
}

// An item of its own application without a picture or symbol, so that its tile shows its monogram.
inline BarItem lettered(const QString& label) {
    // The values are given by position, so a change in the order of the fields of BarItem or
    // MenuBarItemInfo must be followed here. The two empty optionals are the absent picture and
    // symbol. Two items made here share all their window values and differ only in the label,
    // which is therefore also part of the last string: "Wanduhr" gives "o:Lettered#Wanduhr".
    // Without it both items would carry the same one.
    return BarItem{
        MenuBarItemInfo{9001, 500, 0, 22, 24, QStringLiteral("Lettered"), QStringLiteral("Item-0")},
        std::nullopt,
        std::nullopt,
        label,
        false,
        QStringLiteral("o:Lettered#") + label};
}

}  // namespace testSupport::panelScreenshots

// NAME must be a string literal, as it is joined to other literals to form file names: "dark"
// gives "panel-scrolled-dark.png". DARK only counts if no desktop exists yet, so a program should
// use the macro with one appearance. PanelPicture also resets in its destructor, which runs even
// when an ASSERT ends a test early, and takes the language back. The long place name is set after
// settling, when the forecast is already in the card. Scrolled first requires a range above 200,
// since a scroll bar would cut 137 down to a smaller maximum.
#define INSTANTIATE_PANEL_SCREENSHOTS(DARK, NAME)                                                           \
    namespace {                                                                                             \
    using namespace testSupport::panelScreenshots;                                                          \
    class PanelScreenshot : public ::testing::TestWithParam<TileStyle> {                                    \
    protected:                                                                                              \
        PanelScreenshot() : desktop(testSupport::PanelDesktop::shared(DARK)) { desktop.reset(); }           \
        testSupport::PanelDesktop& desktop;                                                                 \
    };                                                                                                      \
    TEST_P(PanelScreenshot, MatchesItsReference) {                                                          \
        Preferences::shared().setTileStyle(GetParam());                                                     \
        BriselBar::shared().show(desktop.groups(9), desktop.anchor(), {}, {});                              \
        desktop.settle(3.0);                                                                                \
        expectMatches(desktop.screenshot(),                                                                 \
                      QStringLiteral("panel-%1-%2.png").arg(toString(GetParam()), QStringLiteral(NAME)),    \
                      desktop.dump());                                                                      \
    }                                                                                                       \
    INSTANTIATE_TEST_SUITE_P(Styles, PanelScreenshot, ::testing::ValuesIn(allTileStyles),                   \
                             [](const auto& info) { return toString(info.param).toStdString(); });          \
                                                                                                            \
    class PanelPicture : public ::testing::Test {                                                           \
    protected:                                                                                              \
        PanelPicture() : desktop(testSupport::PanelDesktop::shared(DARK)) { desktop.reset(); }              \
        ~PanelPicture() override {                                                                          \
            LanguageManager::shared().apply(QString(), false);                                              \
            desktop.reset();                                                                                \
        }                                                                                                   \
        testSupport::PanelDesktop& desktop;                                                                 \
    };                                                                                                      \
    TEST_F(PanelPicture, InArabic) {                                                                        \
        LanguageManager::shared().apply(QStringLiteral("ar"), false);                                       \
        BriselBar::shared().show(desktop.groups(6), desktop.anchor(), {}, {});                              \
        desktop.settle(3.0);                                                                                \
        expectMatches(aroundPanel(desktop), QStringLiteral("panel-arabic-" NAME ".png"), desktop.dump());   \
    }                                                                                                       \
    TEST_F(PanelPicture, WithALongPlaceName) {                                                              \
        BriselBar::shared().show(desktop.groups(6), desktop.anchor(), {}, {});                              \
        desktop.settle(3.0);                                                                                \
        auto* header = BriselBar::shared().content()->findChild<WeatherHeaderView*>();                      \
        ASSERT_TRUE(header);                                                                                \
        WeatherCard card = header->card();                                                                  \
        card.place = QStringLiteral("Sankt Peter-Ording an der Nordsee");                                   \
        header->setCard(card);                                                                              \
        expectMatches(aroundPanel(desktop), QStringLiteral("panel-long-place-" NAME ".png"),                \
                      desktop.dump());                                                                      \
    }                                                                                                       \
    TEST_F(PanelPicture, StripMonograms) {                                                                  \
        Preferences::shared().setShowSystemTiles(false);                                                    \
        Preferences::shared().setTileStyle(TileStyle::strip);                                               \
        std::vector<BarGroup> groups = desktop.groups(9);                                                   \
        ASSERT_FALSE(groups.empty());                                                                       \
        auto& items = groups.front().items;                                                                 \
        items.insert(items.begin(),                                                                         \
                     {lettered(QStringLiteral("ßeta, Wörter")), lettered(QStringLiteral("Wanduhr"))});      \
        BriselBar::shared().show(groups, desktop.anchor(), {}, {});                                         \
        desktop.settle(3.0);                                                                                \
        expectMatches(aroundPanel(desktop), QStringLiteral("panel-strip-monogram-" NAME ".png"),            \
                      desktop.dump());                                                                      \
    }                                                                                                       \
    TEST_F(PanelPicture, Scrolled) {                                                                        \
        Preferences::shared().setTileStyle(TileStyle::strip);                                               \
        BriselBar::shared().show(desktop.groups(), desktop.anchor(), {}, {});                               \
        desktop.settle(3.0);                                                                                \
        auto* scroll = BriselBar::shared().window()->findChild<QScrollArea*>();                             \
        ASSERT_TRUE(scroll);                                                                                \
        ASSERT_GT(scroll->verticalScrollBar()->maximum(), 200);                                             \
        scroll->verticalScrollBar()->setValue(137);                                                         \
        expectMatches(aroundPanel(desktop), QStringLiteral("panel-scrolled-" NAME ".png"), desktop.dump()); \
    }                                                                                                       \
    }
