#pragma once
// The tabs of the settings window, in their order. Each is the tag of one tab and the argument of
// `SettingsWindowController::show`.

#include <QString>

#include <array>
#include <optional>

enum class SettingsTab { general, menubar, language, about };

inline constexpr std::array<SettingsTab, 4> allSettingsTabs{SettingsTab::general, SettingsTab::menubar,
                                                            SettingsTab::language, SettingsTab::about};

// The case name, for tags, object names and dumps.
QString toString(SettingsTab tab);
std::optional<SettingsTab> settingsTabFromString(const QString& name);
