/*
 * Turns desktop states into pictures and compares them with reference images through suites that
 * the macros generate. A test program expands SETTINGS_SCREENSHOT_DESKTOP first, because the
 * suites call the prepared and shownOn functions it defines. Each generated test then runs in one
 * order: reset the shared desktop, apply the language, fill the models, open the window or the
 * overlay, settle, take the picture, compare. The INSTANTIATE macros define classes with fixed
 * names, so each of them can be used once per program. Their using directive also lets tests
 * written after them call the helpers here unqualified.
 */
#pragma once
// The settings window's four tabs and the arrange overlay as pictures, compared with their references:
// the default desktop's items as the detected list (some pinned, one shown nowhere), in the given
// appearance, hiding mode and interface languages. One test program per desktop, since a desktop's
// appearance and the hiding mode are fixed when it is made.

#include "base/Languages.h"
#include "base/Preferences.h"
#include "engines/MenuBarScanner.h"
#include "engines/ScannerModel.h"
#include "panel/BriselBar.h"
#include "platform/ui/FloatingPanel.h"
#include "platform/ui/WindowRegistration.h"
#include "settings/ArrangeHUD.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "settings/SettingsWindowController.h"

#include "settings/SettingsDesktop.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace settingsScreenshots {

// Keeps the order of the scan, which matters because fillModels picks items by position. The
// result can be shorter than the scan.
inline std::vector<BarItem> detectedItems() {
    std::vector<BarItem> items;
    for (const MenuBarItemInfo& window : MenuBarScanner::scan()) {
        // A window for which makeItem gives an empty result is skipped, so the list holds no
        // placeholders and its indexes count real items.
        if (auto item = BriselBar::makeItem(window)) items.push_back(*item);
    }
    return items;
}

// Called by prepared after the reset and the language change, so the models start from a cleared
// desktop. The two modes share nothing here: engine mode returns early and sets no placement and
// no hidden item, while separator mode sets the detected list and then the preferences that vary
// how its items are listed.
inline void fillModels(bool engine) {
    if (engine) {
        ScannerModel::shared().refreshMenuBarApps();
        return;
    }
    // Kept in a local because the keys are read again below, after the list has been handed to the
    // model.
    std::vector<BarItem> items = detectedItems();
    ScannerModel::shared().setDetected(items);
    Preferences& prefs = Preferences::shared();
    // Guards the indexes below, the highest being 2. With four items, the first goes to the bar,
    // the third is off, and the second and fourth keep the placement they have after the reset.
    // With three or fewer, no placement is set and the pictures show the list without these
    // variations.
    if (items.size() > 3) {
        prefs.setPlacement(items[0].key, ItemPlacement::bar);
        prefs.setPlacement(items[2].key, ItemPlacement::off);
    }
    // Outside the guard, because this key is fixed and does not depend on how many items were
    // detected.
    prefs.setItemHidden(QStringLiteral("sys.net"), true);
}

// The window's frame with a margin around it, in global coordinates.
inline QRect around(const QRectF& frame, int margin) {
    // Rounding outwards comes first, so a fractional edge is never cut off, and the clip comes
    // last, so the margin cannot reach beyond the 1440 by 900 screen. A frame at (1300.5, 850) of
    // 100 by 60 aligns to x 1300 to 1401 and y 850 to 910. With a margin of 16 that is x 1284 to
    // 1417 and y 834 to 926, and the clip cuts the bottom to 900, which leaves 133 by 66.
    return frame.toAlignedRect()
        .adjusted(-margin, -margin, margin, margin)
        .intersected(QRect(0, 0, 1440, 900));
}

// An empty code becomes "system", so that neither a file name nor a test name ends up with an
// empty part. Other codes pass unchanged, hyphens included. The overlay suite uses the result
// directly as a test name, so its languages must be codes without a hyphen.
inline QString languageName(const QString& code) { return code.isEmpty() ? QStringLiteral("system") : code; }

// A test's name for a language and a tab ("en_general", "pt_BR_menubar").
inline std::string caseName(const std::tuple<QString, SettingsTab>& languageAndTab) {
    // The language comes first in the tuple because the suites combine the languages with the tabs
    // in that order. Swapping the arguments of Combine would no longer match this type.
    QString label =
        languageName(std::get<0>(languageAndTab)) + QLatin1Char('_') + toString(std::get<1>(languageAndTab));
    // GoogleTest accepts only ASCII letters, digits and underscores in the name of a parameterized
    // test, so "pt-BR_menubar" must lose its hyphen. File names keep theirs, since shotName does
    // not pass through here.
    return label.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
}

// The Menu bar tab's scroll view, scrolled to its end.
inline void scrollToEnd() {
    // The root view is asked for at each call and not kept, since the controller can replace its
    // content with a new view.
    auto* scroll = SettingsWindowController::shared().rootView()->findChild<QScrollArea*>(
        QStringLiteral("menubarScroll"));
    // The maximum follows from the laid out content, so the window must have settled before this
    // runs. The caller settles again afterwards, before the second picture. Without a scroll view
    // nothing moves, and the failure then shows up as a picture that differs from its reference.
    if (scroll) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
}

// Composes the file name under which a reference is found: "settings-menubar", "dark" and "ar"
// give "settings-menubar-dark-ar.png". Changing the pattern separates the tests from their stored
// pictures.
inline QString shotName(const QString& what, const char* desktop, const QString& language) {
    // The three values go in with one arg call, which replaces the markers in a single pass, so a
    // percent sign inside a value is not taken for a marker.
    return QStringLiteral("%1-%2-%3.png").arg(what, QString::fromLatin1(desktop), languageName(language));
}

// Expects the window to be shown and settled already, as it takes the geometry as it stands at
// this moment.
inline QImage windowShot(SettingsDesktop& desk) {
    // The window reports its geometry in the toolkit's coordinates, while the screenshot is cut
    // out in global ones, so it is converted before the margin is added.
    const QRectF frame =
        platform::ui::geometry::toolkitToGlobal(SettingsWindowController::shared().window()->geometry());
    // The margin of 16 brings a strip of the desktop around the window into the picture, so what
    // is drawn just outside the frame is compared too.
    return desk.screenshot(around(frame, 16));
}

// Takes in more than the overlay: uniting two rectangles gives the box around both, so the picture
// reaches from the top of the screen down to the margin below the overlay. For a frame at x 1000
// the added strip covers x 976 to 986. Its left edge is that of the 24 margin, so the picture
// grows upwards and not sideways.
inline QImage overlayShot(SettingsDesktop& desk) {
    const QRectF frame = platform::ui::geometry::toolkitToGlobal(ArrangeHUD::shared().window()->geometry());
    // With the menu bar above it, where the chevron stands.
    return desk.screenshot(around(frame, 24).united(QRect(static_cast<int>(frame.x()) - 24, 0, 10, 24)));
}

// Records a difference without ending the test, so a settings test for the Menu bar tab still
// compares its scrolled picture after the first one has failed. Callers that pass no dump get an
// empty JSON object in the message.
inline void expectMatches(const QImage& picture, const QString& name, const QJsonObject& dump = {}) {
    // Empty when the picture matches; otherwise it holds the text that describes the difference.
    const auto differs = compareWithReference(picture, name);
    // GoogleTest evaluates the streamed message only on failure, so the dump is turned into text
    // just for pictures that differ.
    EXPECT_FALSE(differs) << differs.value_or(QString()).toStdString() << "\n"
                          << QJsonDocument(dump).toJson().toStdString();
}

}  // namespace settingsScreenshots

// The desktop of this test program, cleared, in that language, with the items of its desktop listed.
#define SETTINGS_SCREENSHOT_DESKTOP(DARK, ENGINE)                                                        \
    namespace {                                                                                          \
    SettingsDesktop& prepared(const QString& language) {                                                 \
        SettingsDesktop& desk = SettingsDesktop::shared(SettingsDesktop::defaultScenario(DARK, ENGINE)); \
        desk.reset();                                                                                    \
        LanguageManager::shared().apply(language);                                                       \
        settingsScreenshots::fillModels(ENGINE);                                                         \
        return desk;                                                                                     \
    }                                                                                                    \
    /* The same, with the settings window open on that tab. */                                           \
    SettingsDesktop& shownOn(const QString& language, SettingsTab tab) {                                 \
        SettingsDesktop& desk = prepared(language);                                                      \
        SettingsWindowController::shared().show(tab);                                                    \
        desk.settle(1.0);                                                                                \
        return desk;                                                                                     \
    }                                                                                                    \
    }

// The tabs in each of the languages (after the tabs, the list of languages).
#define INSTANTIATE_SETTINGS_SCREENSHOTS(NAME, TABS, ...)                                                  \
    namespace {                                                                                            \
    using namespace settingsScreenshots;                                                                   \
    class SettingsScreenshot : public ::testing::TestWithParam<std::tuple<QString, SettingsTab>> {};       \
    TEST_P(SettingsScreenshot, MatchesItsReference) {                                                      \
        const auto [language, tab] = GetParam();                                                           \
        SettingsDesktop& desk = shownOn(language, tab);                                                    \
        expectMatches(windowShot(desk),                                                                    \
                      shotName(QStringLiteral("settings-") + toString(tab), NAME, language),               \
                      desk.dumpSettings());                                                                \
        if (tab != SettingsTab::menubar) return;                                                           \
        scrollToEnd();                                                                                     \
        desk.settle(0.2);                                                                                  \
        expectMatches(windowShot(desk), shotName(QStringLiteral("settings-menubar-end"), NAME, language)); \
    }                                                                                                      \
    INSTANTIATE_TEST_SUITE_P(Tabs, SettingsScreenshot,                                                     \
                             ::testing::Combine(::testing::Values(__VA_ARGS__), TABS),                     \
                             [](const auto& info) { return caseName(info.param); });                       \
    }

// The keyboard focus on a switch (the General tab's first) and on a button (the Menu bar tab's arrange
// button), each reached with Tab from the tab strip, in each of the languages.
#define INSTANTIATE_FOCUS_SCREENSHOTS(NAME, ...)                                                    \
    namespace {                                                                                     \
    using namespace settingsScreenshots;                                                            \
    class FocusScreenshot : public ::testing::TestWithParam<std::tuple<QString, SettingsTab>> {};   \
    TEST_P(FocusScreenshot, MatchesItsReference) {                                                  \
        const auto [language, tab] = GetParam();                                                    \
        SettingsDesktop& desk = shownOn(language, tab);                                             \
        for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);      \
        desk.settle(0.2);                                                                           \
        const bool general = tab == SettingsTab::general;                                           \
        ASSERT_EQ(QApplication::focusWidget()->objectName(),                                        \
                  general ? QStringLiteral("launchAtLogin") : QStringLiteral("arrange"));           \
        expectMatches(windowShot(desk), shotName(general ? QStringLiteral("settings-focus-switch")  \
                                                         : QStringLiteral("settings-focus-button"), \
                                                 NAME, language));                                  \
    }                                                                                               \
    INSTANTIATE_TEST_SUITE_P(Controls, FocusScreenshot,                                             \
                             ::testing::Combine(::testing::Values(__VA_ARGS__),                     \
                                                ::testing::Values(SettingsTab::general,             \
                                                                  SettingsTab::menubar)),           \
                             [](const auto& info) { return caseName(info.param); });                \
    }

// The arrange overlay in each of the languages.
#define INSTANTIATE_OVERLAY_SCREENSHOTS(NAME, ...)                                                     \
    namespace {                                                                                        \
    using namespace settingsScreenshots;                                                               \
    class OverlayScreenshot : public ::testing::TestWithParam<QString> {};                             \
    TEST_P(OverlayScreenshot, MatchesItsReference) {                                                   \
        SettingsDesktop& desk = prepared(GetParam());                                                  \
        ArrangeHUD::shared().show(QRectF(1076, 876, 24, 24));                                          \
        desk.settle(1.0);                                                                              \
        expectMatches(overlayShot(desk), shotName(QStringLiteral("overlay"), NAME, GetParam()));       \
    }                                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Languages, OverlayScreenshot, ::testing::Values(__VA_ARGS__),             \
                             [](const auto& info) { return languageName(info.param).toStdString(); }); \
    }
