/*
 * Checks how a language code is matched to one of a fixed list of folder names, and how
 * chooseLanguage builds a choice from two lists of such codes. The first test covers one code at a
 * time, with an empty result meaning no match; the second covers the order in which the lists are
 * tried.
 */
#include "platform/core/LanguageMatch.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::chooseLanguage;
using platform::matchLanguage;

namespace {

const QStringList kFolders{"ar", "de", "en", "fr", "he", "id", "nb", "pt-BR", "zh-Hans", "zh-Hant"};

}  // namespace

TEST(LanguageMatchTest, MatchesTheSpellingsOfACode) {
    struct Case {
        const char* preferred;
        const char* folder;
    };
    // A region without its own folder falls back to the language, so de-AT gives de and pt-PT
    // gives pt-BR. Chinese is split by script: CN and SG lead to zh-Hans, TW and HK to zh-Hant.
    const Case cases[] = {
        {"pt-BR", "pt-BR"},
        {"pt_BR", "pt-BR"},
        {"pt-br", "pt-BR"},
        {"pt", "pt-BR"},
        {"pt-PT", "pt-BR"},
        {"de", "de"},
        {"de-AT", "de"},
        {"de_DE.UTF-8", "de"},
        {"de_DE@euro", "de"},
        {"en-US", "en"},
        {"EN", "en"},
        {"zh-Hans", "zh-Hans"},
        {"zh-Hans-CN", "zh-Hans"},
        {"zh-CN", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"zh", "zh-Hans"},
        {"zh-TW", "zh-Hant"},
        {"zh-HK", "zh-Hant"},
        {"zh-Hant-HK", "zh-Hant"},
        {"ZH-HANT", "zh-Hant"},
        {"nb-NO", "nb"},
        {"no", "nb"},
        {"nn", "nb"},
        {"iw", "he"},
        {"in", "id"},
        {"ar-EG", "ar"},
        {"fr-CA", "fr"},
        {" fr ", "fr"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"xx", ""},
        {"ja-JP", ""},
        {"-", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchLanguage(c.preferred, kFolders), QString::fromUtf8(c.folder)) << c.preferred;
}

TEST(LanguageMatchTest, ChoosesTheStoredLanguageThenTheSessionsThenEnglish) {
    EXPECT_EQ(chooseLanguage({"xx", "fr"}, {"de"}, kFolders), QStringLiteral("fr"));
    EXPECT_EQ(chooseLanguage({"xx"}, {"ja", "de-CH", "fr"}, kFolders), QStringLiteral("de"));
    EXPECT_EQ(chooseLanguage({}, {"C"}, kFolders), QStringLiteral("en"));
    // English is returned even when there are no folders, so the result does not prove that a
    // folder exists.
    EXPECT_EQ(chooseLanguage({}, {}, {}), QStringLiteral("en"));
}
