/*
 * Looks a key up in the applied bundle or, for the framework's own texts, in the main bundle; the
 * overloads with arguments fill the found text as a format.
 */
#include "base/Localization.h"

#include "base/Languages.h"
#include "platform/api/Bundle.h"

QString L(const QString& key) { return LanguageManager::shared().bundle()->localizedString(key); }

QString L(const QString& key, const std::vector<platform::FormatArg>& args) {
    return platform::formatString(L(key), args);
}

QString frameworkText(const QString& key) { return platform::Bundle::main()->localizedString(key); }

QString frameworkText(const QString& key, const std::vector<platform::FormatArg>& args) {
    return platform::formatString(frameworkText(key), args);
}
