// The settings window and the overlay on the light desktop in separator mode, in English and Arabic
// (right to left), compared with their references.

#include "settings/SettingsScreenshots.h"

SETTINGS_SCREENSHOT_DESKTOP(false, false)
INSTANTIATE_SETTINGS_SCREENSHOTS("light", ::testing::ValuesIn(allSettingsTabs), QStringLiteral("en"),
                                 QStringLiteral("ar"))
INSTANTIATE_OVERLAY_SCREENSHOTS("light", QStringLiteral("en"), QStringLiteral("ar"))
