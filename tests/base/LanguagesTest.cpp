/*
 * Tests how applying a language code changes the texts, the reading direction, the stored defaults
 * and the order of the announcements. The language manager, the preferences and the defaults are
 * shared by the whole process, so the fixture resets them around each test. Most tests apply a
 * code and then compare the active code, the bundle and the stored values, some also the recorded
 * sequence of signals. Others check lookups: the fallback to the key, the formatting of arguments
 * that do not fit, the framework texts and reads from several threads during a switch.
 */
#include "base/Languages.h"

#include "base/Localization.h"
#include "base/Preferences.h"
#include "platform/api/Bundle.h"
#include "platform/api/Defaults.h"
#include "platform/api/Format.h"
#include "platform/api/Value.h"
#include "support/PrefsChangedRecorder.h"
#include "support/QtPrinters.h"
#include "support/StoredDefaults.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using platform::Value;
using platform::ValueList;
using testSupport::clearStoredDefaults;
using testSupport::PrefsChangedRecorder;

namespace {

// The system's own key for the preferred languages, read when a program starts. Applying a code
// that has a folder stores a list of one entry here, even without persist.
const QString kAppleLanguages = "AppleLanguages";

platform::Defaults& defaults() { return platform::Defaults::standard(); }
LanguageManager& manager() { return LanguageManager::shared(); }

// The German and French texts of one key, to see which table a lookup read.
const QString kProbeKey = "tab.general";
// Reads the table from the language's folder directly, past the manager, so an expected text does
// not depend on the language applied at the moment. Without such a folder the result is a null
// string.
QString tableText(const QString& code, const QString& key) {
    const std::optional<QString> path = platform::Bundle::main()->pathForResource(code, "lproj");
    if (!path) return QString();
    return platform::Bundle::atPath(*path)->localizedString(key);
}

class LanguagesTest : public ::testing::Test {
protected:
    // Clears twice: first so that apply starts from no stored values, then to drop whatever apply
    // itself left in the defaults.
    void SetUp() override {
        clearStoredDefaults();
        Preferences::registerDefaults();
        manager().apply(QString(), false);
        clearStoredDefaults();
    }
    void TearDown() override {
        // Must come before apply, which emits signals: a lambda still connected from a test that
        // ended early would use references to locals that are gone. It cuts every connection from
        // the manager's signals, not just those of recordEvents.
        QObject::disconnect(&manager(), nullptr, nullptr, nullptr);
        manager().apply(QString(), false);
        clearStoredDefaults();
    }

    // Records the manager's signals and the preferences notification in the order they come.
    QStringList recordEvents(const std::function<void()>& action) {
        QStringList events;
        // With no receiver object Qt runs these lambdas directly inside the emit, so each entry
        // shows the manager's state at that moment and the list keeps the true order.
        const auto a = QObject::connect(&manager(), &LanguageManager::activeCodeChanged,
                                        [&] { events << "activeCode " + manager().activeCode(); });
        const auto c = QObject::connect(&manager(), &LanguageManager::changed, [&] { events << "changed"; });
        {
            // The inner block ends the recorder right after the action, before the signals are
            // disconnected and the list is returned.
            PrefsChangedRecorder recorder([&] {
                events << QStringLiteral("notification (active %1, rtl %2)")
                              .arg(manager().activeCode())
                              .arg(manager().isRTL() ? "true" : "false");
            });
            action();
        }
        QObject::disconnect(a);
        QObject::disconnect(c);
        return events;
    }
};

TEST_F(LanguagesTest, AllListsTheLanguagesInPickerOrderWithUniqueCodes) {
    const QStringList expected{"en", "de", "fr", "es", "it",      "pt-BR",   "nl", "sv", "da",
                               "nb", "fi", "pl", "cs", "ru",      "uk",      "tr", "el", "ro",
                               "hu", "id", "ja", "ko", "zh-Hans", "zh-Hant", "ar", "he"};
    QStringList codes;
    QSet<QString> autonyms;
    for (const AppLanguage& language : Languages::all()) {
        codes << language.code;
        autonyms.insert(language.autonym);
        EXPECT_EQ(language.id(), language.code);
    }
    EXPECT_EQ(codes, expected);
    // The set is as large as the list of codes only if no autonym occurs twice.
    EXPECT_EQ(autonyms.size(), 26);
    // Positions count from zero in the expected list: 9 is nb and 22 is zh-Hans. A language
    // inserted before them shifts both.
    EXPECT_EQ(Languages::all()[9].autonym, QString::fromUtf8("Norsk bokmål"));
    EXPECT_EQ(Languages::all()[22].autonym, QString::fromUtf8("简体中文"));

    const AppLanguage de{"de", "Deutsch"};
    // Equality covers the autonym as well as the code, and equal values must hash alike to work as
    // keys of a QSet or QHash.
    EXPECT_EQ(de, (AppLanguage{"de", "Deutsch"}));
    EXPECT_NE(de, (AppLanguage{"de", "German"}));
    EXPECT_EQ(qHash(de), qHash(AppLanguage{"de", "Deutsch"}));
}

TEST_F(LanguagesTest, StartsInTheSystemLanguageWithTheMainBundle) {
    EXPECT_EQ(manager().activeCode(), QString());
    EXPECT_EQ(manager().bundle(), platform::Bundle::main());
    EXPECT_FALSE(manager().isRTL());
}

TEST_F(LanguagesTest, ApplyingTheEmptyCodeRestoresTheMainBundleAndForgetsTheLanguageList) {
    manager().apply("de", false);
    // Makes sure there is a list to forget; otherwise its absence further down would prove
    // nothing.
    ASSERT_TRUE(defaults().object(kAppleLanguages));

    const QStringList events = recordEvents([] { manager().apply(QString(), true); });

    // The first entry ends in a space because the code appended to it is empty.
    EXPECT_EQ(events, (QStringList{"activeCode ", "notification (active , rtl false)", "changed"}));
    EXPECT_EQ(manager().bundle(), platform::Bundle::main());
    EXPECT_FALSE(defaults().object(kAppleLanguages));
    EXPECT_EQ(manager().activeCode(), QString());
    EXPECT_EQ(defaults().object(PrefKey::appLanguage), Value(QString()));
    EXPECT_FALSE(manager().isRTL());
}

TEST_F(LanguagesTest, ApplyingACodeWithAFolderSwitchesTheTexts) {
    for (bool persist : {false, true}) {
        SCOPED_TRACE(persist ? "persist" : "no persist");
        clearStoredDefaults();
        // Each round starts from the system language, so the second one also sees a real switch
        // from the empty code to de and inherits nothing stored by the first.
        manager().apply(QString(), false);

        const QStringList events = recordEvents([&] { manager().apply("de", persist); });

        QStringList expected{"activeCode de"};
        // The flag decides only whether the preference is written, and with it whether the
        // notification appears between the two signals. The language list is stored in both
        // rounds.
        if (persist) expected << "notification (active de, rtl false)";
        expected << "changed";
        EXPECT_EQ(events, expected);
        EXPECT_EQ(manager().activeCode(), "de");
        EXPECT_TRUE(manager().bundle()->path().endsWith("de.lproj"))
            << manager().bundle()->path().toStdString();
        EXPECT_EQ(L(kProbeKey), "Allgemein");
        EXPECT_EQ(defaults().object(kAppleLanguages), Value(ValueList{Value("de")}));
        if (persist) {
            EXPECT_EQ(defaults().object(PrefKey::appLanguage), Value("de"));
        } else {
            // Looks at the stored values alone, so that a registered default cannot pass for a
            // written preference.
            EXPECT_FALSE(defaults().persistentDomain().count(PrefKey::appLanguage));
        }
    }
}

TEST_F(LanguagesTest, ApplyingACodeWithoutAFolderKeepsTheMainBundleYetBecomesActive) {
    for (bool persist : {false, true}) {
        SCOPED_TRACE(persist ? "persist" : "no persist");
        clearStoredDefaults();
        // Starts from de so that there is a bundle to give up and a language list to leave alone
        // when the unknown code comes.
        manager().apply("de", false);

        const QStringList events = recordEvents([&] { manager().apply("xx", persist); });

        QStringList expected{"activeCode xx"};
        if (persist) expected << "notification (active xx, rtl false)";
        expected << "changed";
        EXPECT_EQ(events, expected);
        EXPECT_EQ(manager().bundle(), platform::Bundle::main());
        EXPECT_EQ(manager().activeCode(), "xx");
        // The list the next start reads still names the last language that had a folder.
        EXPECT_EQ(defaults().object(kAppleLanguages), Value(ValueList{Value("de")}));
        if (persist) {
            EXPECT_EQ(Preferences::shared().appLanguage(), "xx");
        } else {
            EXPECT_FALSE(defaults().persistentDomain().count(PrefKey::appLanguage));
        }
    }
}

// The settings window compares the direction when the preferences notification comes; by then the
// new code must already be active.
TEST_F(LanguagesTest, TheActiveCodeIsSetBeforeThePreferenceIsAnnounced) {
    // A right-to-left code shows the order: the fixture starts with the empty code, so rtl true in
    // the notification is possible only if he is already active.
    const QStringList events = recordEvents([] { manager().apply("he", true); });
    EXPECT_EQ(events, (QStringList{"activeCode he", "notification (active he, rtl true)", "changed"}));
}

TEST_F(LanguagesTest, OnlyArabicAndHebrewReadRightToLeft) {
    // The code is compared exactly: another case (AR) or an added region (he-IL) does not count as
    // right-to-left.
    const std::pair<const char*, bool> cases[] = {{"ar", true},  {"he", true},     {"en", false},
                                                  {"AR", false}, {"he-IL", false}, {"", false}};
    for (const auto& [code, rtl] : cases) {
        manager().apply(code, false);
        EXPECT_EQ(manager().isRTL(), rtl) << code;
    }
}

TEST_F(LanguagesTest, ApplyStoredAppliesThePreferenceWithoutWritingIt) {
    // Set before the recording starts, so a notification in the list could only come from
    // applyStored writing the preference again.
    Preferences::shared().setAppLanguage("fr");
    const QStringList events = recordEvents([] { manager().applyStored(); });
    EXPECT_EQ(events, (QStringList{"activeCode fr", "changed"}));
    EXPECT_EQ(manager().activeCode(), "fr");
    EXPECT_EQ(L(kProbeKey), tableText("fr", kProbeKey));
    // Excludes a lookup that fell back to English and would match only because both tables held
    // the same text.
    EXPECT_NE(L(kProbeKey), tableText("en", kProbeKey));
    EXPECT_EQ(defaults().object(kAppleLanguages), Value(ValueList{Value("fr")}));
}

TEST_F(LanguagesTest, LookupsFallBackToTheKeyAndFormatWithoutALocale) {
    manager().apply("de", false);
    EXPECT_EQ(L("no.such.key"), "no.such.key");
    // The key returned by a failed lookup is still formatted, so its own %lld takes the 3.
    EXPECT_EQ(L("no.such.key %lld", {qint64(3)}), "no.such.key 3");
    EXPECT_EQ(L("general.seconds", {qint64(120)}), "120 s");
    EXPECT_EQ(L("about.version", {QString("1.0.0")}), "Version 1.0.0");
    // Arguments of the wrong type leave the conversion as written.
    EXPECT_EQ(L("general.seconds", {QString("x")}), "%lld s");
    EXPECT_EQ(L("about.version", {qint64(1)}), "Version %@");
    // A missing argument is treated like one of the wrong type: the conversion stays.
    EXPECT_EQ(L("general.seconds", {}), "%lld s");
}

// A translated text with the wrong conversion for its argument stays harmless: the conversion shows as
// written, nothing is read that was not passed.
TEST_F(LanguagesTest, AWrongConversionInATranslatedTextIsHarmless) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("xx.lproj");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/Localizable.strings");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "/* a careless translation */\n"
        "\"general.seconds\" = \"%@ Sekunden\";\n"
        "\"about.version\" = \"Version %lld\";\n"
        "\"menu.hide\" = \"%n%s%@\";\n"
        "\"menu.show\" = \"%1$@ %2$lld\";\n");
    // Writes the buffered text to disk before the bundle reads the file by its path.
    file.close();

    const std::shared_ptr<const platform::Bundle> bundle = platform::Bundle::atPath(folder);
    ASSERT_TRUE(bundle);
    const auto format = [&](const char* key, const std::vector<platform::FormatArg>& args) {
        return platform::formatString(bundle->localizedString(key), args);
    };
    EXPECT_EQ(format("general.seconds", {qint64(15)}), "%@ Sekunden");
    EXPECT_EQ(format("about.version", {QString("1.0.0")}), "Version %lld");
    // With no arguments at all, %n and %s must come out as plain text; C's printf would take
    // pointers for them that nobody passed.
    EXPECT_EQ(format("menu.hide", {}), "%n%s%@");
    // Numbered conversions are checked against the argument they name: the first wants a string
    // and gets 2, the second wants an integer and gets "a".
    EXPECT_EQ(format("menu.show", {qint64(2), QString("a")}), "%1$@ %2$lld");

    const platform::StringTable table =
        platform::StringTable::parse("\"general.seconds\" = \"%f s\";\n\"about.version\" = \"%d\";\n");
    EXPECT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    // An absent key would give an empty text and fail the comparison, so the parsed table must
    // really hold the entry. An integer does not fill %f, nor a string %d.
    EXPECT_EQ(platform::formatString(table.value("general.seconds").value_or(""), {qint64(7)}), "%f s");
    EXPECT_EQ(platform::formatString(table.value("about.version").value_or(""), {QString("9")}), "%d");
}

// The view framework's own texts come from the language the program started in, whatever was applied.
TEST_F(LanguagesTest, FrameworkTextReadsTheMainBundleNotTheAppliedLanguage) {
    const std::shared_ptr<const platform::Bundle> main = platform::Bundle::main();
    manager().apply("de", false);
    for (const char* key : {"Fertig", "Menüleiste anordnen", "links = versteckt", "Spotlight", "missing"}) {
        // The keys are themselves German texts, so a lookup that followed the applied language
        // could differ from the main bundle's answer.
        EXPECT_EQ(frameworkText(QString::fromUtf8(key)), main->localizedString(QString::fromUtf8(key)))
            << key;
    }
    EXPECT_EQ(frameworkText("missing"), "missing");
    EXPECT_EQ(frameworkText("%lld°", {qint64(22)}), QString::fromUtf8("22°"));
    EXPECT_EQ(frameworkText("%lld°", {qint64(-3)}), QString::fromUtf8("-3°"));

    // The literal texts below are the English ones, so they hold only for a program that started
    // in English. The comparisons above have run by then in any language.
    if (main->language() != "en")
        GTEST_SKIP() << "the main bundle started in " << main->language().toStdString();
    EXPECT_EQ(frameworkText("Fertig"), "Done");
    // The translation changes the letter T to L while the arguments keep their order: 24, then 11.
    EXPECT_EQ(frameworkText(QString::fromUtf8("H: %lld°  T: %lld°"), {qint64(24), qint64(11)}),
              QString::fromUtf8("H: 24°  L: 11°"));
}

// Lookups from worker threads read whole bundles while the main thread swaps them.
TEST_F(LanguagesTest, LookupsFromOtherThreadsAreSafeWhileTheBundleIsSwapped) {
    // The three texts that a reader may see, one for each code the main thread applies; the empty
    // code stands for the main bundle. They are collected before the threads start.
    const QSet<QString> possible{tableText("de", kProbeKey), tableText("fr", kProbeKey),
                                 platform::Bundle::main()->localizedString(kProbeKey)};
    std::atomic<bool> done{false};
    std::atomic<int> unexpected{0};
    std::atomic<int> lookups{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!done.load()) {
                if (!possible.contains(L(kProbeKey))) ++unexpected;
                // The same text is expected under all three codes, so a reader need not know which
                // one is active.
                if (L("general.seconds", {qint64(5)}) != "5 s") ++unexpected;
                ++lookups;
            }
        });
    }
    const char* codes[] = {"de", "fr", ""};
    // Goes on until both 300 switches and 100 lookups are done. With the first limit alone, the
    // switches could be over before the readers had run. The remainder of the round picks de, fr
    // and the main bundle in turn.
    for (int round = 0; round < 300 || lookups.load() < 100; ++round)
        manager().apply(codes[round % 3], false);
    // Has to precede the joins, since the readers loop until they see it. The joins in turn must
    // come before the captured locals go out of scope, and they make the count below final.
    done = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
