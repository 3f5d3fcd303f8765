// The settings window, its focus rings and the overlay on the dark desktop in separator mode, in
// English and Arabic, compared with their references.

#include "settings/SettingsScreenshots.h"

SETTINGS_SCREENSHOT_DESKTOP(true, false)
INSTANTIATE_SETTINGS_SCREENSHOTS("dark", ::testing::ValuesIn(allSettingsTabs), QStringLiteral("en"),
                                 QStringLiteral("ar"))
INSTANTIATE_FOCUS_SCREENSHOTS("dark", QStringLiteral("en"))
INSTANTIATE_OVERLAY_SCREENSHOTS("dark", QStringLiteral("en"))
