/*
 * Bundles the shared objects with the caller's state, which is held by reference and must outlive
 * every copy; the engine is asked at each usesEngine() call.
 */
#include "settings/SettingsEnvironment.h"

#include "base/Languages.h"
#include "base/Preferences.h"
#include "engines/MenuBarHideEngine.h"
#include "engines/ScannerModel.h"

SettingsEnvironment SettingsEnvironment::standard(SettingsState& state) {
    return SettingsEnvironment{state, Preferences::shared(), LanguageManager::shared(),
                               ScannerModel::shared(),
                               [] { return MenuBarHideEngine::shared().isAvailable(); }};
}
