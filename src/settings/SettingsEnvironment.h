#pragma once
// The objects the settings window hands to every view it makes: its state, the preferences store, the
// language manager and the scanner model, and whether the hide engine is available (engine mode),
// which is settled once per run. Views take what they need from here and keep nothing else.

#include <functional>

class LanguageManager;
class Preferences;
class ScannerModel;
class SettingsState;

struct SettingsEnvironment {
    SettingsState& state;
    Preferences& prefs;
    LanguageManager& lang;
    ScannerModel& scanner;
    std::function<bool()> usesEngine;

    // The shared objects, with the shared hide engine's availability.
    static SettingsEnvironment standard(SettingsState& state);
};
