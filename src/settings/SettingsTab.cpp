/*
 * Converts tabs to names and back; the reverse search compares against toString's results, so both
 * directions share one set of names. Matching is exact: "menubar" finds a tab, "Menubar" gives
 * nullopt.
 */
#include "settings/SettingsTab.h"

QString toString(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::general:
            return QStringLiteral("general");
        case SettingsTab::menubar:
            return QStringLiteral("menubar");
        case SettingsTab::language:
            return QStringLiteral("language");
        case SettingsTab::about:
            return QStringLiteral("about");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("general");
}

std::optional<SettingsTab> settingsTabFromString(const QString& name) {
    for (const SettingsTab tab : allSettingsTabs) {
        if (toString(tab) == name) return tab;
    }
    return std::nullopt;
}
