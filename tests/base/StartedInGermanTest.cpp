// A run whose stored language list names German when the program starts: the main bundle, and with it
// the view framework's own texts, stay German whatever language is applied later. Its own executable,
// since the main bundle's language is fixed on first use.

#include "base/Languages.h"
#include "base/Localization.h"
#include "base/Preferences.h"
#include "platform/api/Bundle.h"
#include "platform/api/Defaults.h"
#include "platform/api/Value.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class StartedInGermanTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::Defaults::standard().set("AppleLanguages",
                                           platform::Value(platform::ValueList{platform::Value("de")}));
        Preferences::registerDefaults();
        LanguageManager::shared().applyStored();
    }
};

TEST_F(StartedInGermanTest, FrameworkTextsFollowTheStartLanguageAndLookupsTheAppliedOne) {
    ASSERT_EQ(platform::Bundle::main()->language(), "de");

    // The system's language is the main bundle's: German, with the German keys shown as written.
    EXPECT_EQ(LanguageManager::shared().activeCode(), QString());
    EXPECT_EQ(L("tab.general"), "Allgemein");
    EXPECT_EQ(frameworkText("Fertig"), "Fertig");
    EXPECT_EQ(frameworkText(QString::fromUtf8("H: %lld°  T: %lld°"), {qint64(22), qint64(-4)}),
              QString::fromUtf8("H: 22°  T: -4°"));

    LanguageManager::shared().apply("en", false);
    EXPECT_EQ(L("tab.general"), "General");
    EXPECT_EQ(frameworkText("Fertig"), "Fertig");
    EXPECT_EQ(frameworkText("links = versteckt"), "links = versteckt");
}

}  // namespace
