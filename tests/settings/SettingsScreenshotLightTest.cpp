// The settings window, its focus rings and the overlay on the light desktop in separator mode, in
// English and Arabic (right to left), and the General tab in Japanese and Traditional Chinese,
// compared with their references.

#include "settings/SettingsScreenshots.h"

SETTINGS_SCREENSHOT_DESKTOP(false, false)
INSTANTIATE_SETTINGS_SCREENSHOTS("light", ::testing::ValuesIn(allSettingsTabs), QStringLiteral("en"),
                                 QStringLiteral("ar"))
INSTANTIATE_FOCUS_SCREENSHOTS("light", QStringLiteral("en"), QStringLiteral("ar"))
INSTANTIATE_OVERLAY_SCREENSHOTS("light", QStringLiteral("en"), QStringLiteral("ar"))

// The General tab with the note under the start-at-login switch, after a registration that failed.
namespace {
class LoginNoteScreenshot : public ::testing::TestWithParam<QString> {};
TEST_P(LoginNoteScreenshot, MatchesItsReference) {
    SettingsDesktop& desk = prepared(GetParam());
    desk.loginItem.failure = QStringLiteral("read-only autostart folder");
    Preferences::shared().setLaunchAtLogin(true);
    SettingsWindowController::shared().show(SettingsTab::general);
    desk.settle(1.0);
    ASSERT_TRUE(findRow(desk.dumpSettings().value(QStringLiteral("rows")).toArray(), PrefKey::launchAtLogin)
                    ->contains(QStringLiteral("note")));
    expectMatches(windowShot(desk), shotName(QStringLiteral("settings-general-note"), "light", GetParam()));
}
INSTANTIATE_TEST_SUITE_P(Languages, LoginNoteScreenshot,
                         ::testing::Values(QStringLiteral("en"), QStringLiteral("ar")),
                         [](const auto& info) { return languageName(info.param).toStdString(); });
}  // namespace

// The General tab in Japanese and Traditional Chinese, whose letters the fallback font draws.
namespace {
class EastAsianScreenshot : public ::testing::TestWithParam<QString> {};
TEST_P(EastAsianScreenshot, MatchesItsReference) {
    SettingsDesktop& desk = shownOn(GetParam(), SettingsTab::general);
    expectMatches(windowShot(desk), shotName(QStringLiteral("settings-general"), "light", GetParam()),
                  desk.dumpSettings());
}
INSTANTIATE_TEST_SUITE_P(Languages, EastAsianScreenshot,
                         ::testing::Values(QStringLiteral("ja"), QStringLiteral("zh-Hant")),
                         [](const auto& info) {
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });
}  // namespace
