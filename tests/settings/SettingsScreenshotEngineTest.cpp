// The settings window in engine mode on the light desktop: the General tab without the rows of
// separator mode, and the Menu bar tab's engine page, in English and Arabic, compared with their
// references.

#include "settings/SettingsScreenshots.h"

SETTINGS_SCREENSHOT_DESKTOP(false, true)
INSTANTIATE_SETTINGS_SCREENSHOTS("engine", ::testing::Values(SettingsTab::general, SettingsTab::menubar),
                                 QStringLiteral("en"), QStringLiteral("ar"))
