/*
 * Applies an interface language by swapping the bundle that text lookups read, and supplies the
 * table of languages to choose from. The applied code and its bundle form a pair behind one mutex,
 * so a worker can fetch the bundle while another thread replaces it. A change finds the language
 * folder, updates the platform's list, swaps the pair, then emits one signal before the preference
 * is stored and one after.
 */
#include "base/Languages.h"

#include "base/Preferences.h"
#include "platform/api/Defaults.h"
#include "platform/api/Value.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const QString kAppleLanguages = QStringLiteral("AppleLanguages");

}  // namespace

namespace Languages {

const std::vector<AppLanguage>& all() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const std::vector<AppLanguage> languages{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("pt-BR"), QStringLiteral("Português (Brasil)")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("sv"), QStringLiteral("Svenska")},
        {QStringLiteral("da"), QStringLiteral("Dansk")},
        {QStringLiteral("nb"), QStringLiteral("Norsk bokmål")},
        {QStringLiteral("fi"), QStringLiteral("Suomi")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},
        {QStringLiteral("cs"), QStringLiteral("Čeština")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("uk"), QStringLiteral("Українська")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("el"), QStringLiteral("Ελληνικά")},
        {QStringLiteral("ro"), QStringLiteral("Română")},
        {QStringLiteral("hu"), QStringLiteral("Magyar")},
        {QStringLiteral("id"), QStringLiteral("Bahasa Indonesia")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("zh-Hans"), QStringLiteral("简体中文")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文")},
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("he"), QStringLiteral("עברית")},
    };
    return languages;
}

}  // namespace Languages

LanguageManager& LanguageManager::shared() {
    static LanguageManager instance;
    return instance;
}

// Until the first `apply` the code is empty and the main bundle is in place, so an early lookup
// already has a bundle to read.
LanguageManager::LanguageManager() : appliedBundle(platform::Bundle::main()) {
    // A lookup from a worker may be the first use; the manager's signals still belong to the main thread.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread()) {
        // Qt lets an object be moved only from the thread it lives in, which holds here because
        // the constructor runs on the creating thread.
        moveToThread(app->thread());
    }
}

QString LanguageManager::activeCode() const {
    std::lock_guard lock(mutex);
    return appliedCode;
}

// Hands out a shared owner: a reader that is still using the old bundle keeps it alive after
// `apply` has put another in its place.
std::shared_ptr<const platform::Bundle> LanguageManager::bundle() const {
    std::lock_guard lock(mutex);
    return appliedBundle;
}

// Takes no lock itself, since `activeCode` does and the mutex is not recursive.
bool LanguageManager::isRTL() const {
    const QString active = activeCode();
    return active == QStringLiteral("ar") || active == QStringLiteral("he");
}

void LanguageManager::apply(const QString& newCode, bool persist) {
    const std::shared_ptr<const platform::Bundle> main = platform::Bundle::main();
    std::shared_ptr<const platform::Bundle> chosen = main;
    platform::Defaults& defaults = platform::Defaults::standard();
    if (newCode.isEmpty()) {
        // Without an own entry the next start follows the system's language order again.
        defaults.remove(kAppleLanguages);
    } else if (const std::optional<QString> path = main->pathForResource(newCode, QStringLiteral("lproj"))) {
        // The list changes only once the folder has opened as a bundle: with "de" found, `chosen`
        // is that folder and the list becomes just "de".
        if (std::shared_ptr<const platform::Bundle> folder = platform::Bundle::atPath(*path)) {
            chosen = std::move(folder);
            defaults.set(kAppleLanguages, platform::Value(platform::ValueList{platform::Value(newCode)}));
        }
    }
    {
        // The lock ends before the signals: a slot connected directly may call `bundle` or
        // `activeCode`, which would deadlock on a mutex still held here.
        std::lock_guard lock(mutex);
        appliedBundle = std::move(chosen);
        appliedCode = newCode;
    }
    Q_EMIT activeCodeChanged();
    if (persist) Preferences::shared().setAppLanguage(newCode);
    Q_EMIT changed();
}

void LanguageManager::applyStored() { apply(Preferences::shared().appLanguage(), false); }
