/*
 * Gathers references to the shared objects and the caller's state, which must outlive the result;
 * usesEngine asks the hide engine at each call, not here.
 */
#include "settings/SettingsEnvironment.h"

#include "app/base/Languages.h"
#include "app/base/Preferences.h"
#include "engines/MenuBarHideEngine.h"
#include "engines/ScannerModel.h"

SettingsEnvironment SettingsEnvironment::standard(SettingsState& state) {
    return SettingsEnvironment{state, Preferences::shared(), LanguageManager::shared(),
                               ScannerModel::shared(),
                               [] { return MenuBarHideEngine::shared().isAvailable(); }};
}
