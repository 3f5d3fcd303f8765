// The Language tab: the system's option, a divider and the 26 languages under their own names; a
// choice applied and stored at once; a stored code that is no option chosen by nothing and left alone;
// the tab's texts in the new language at once.

#include "settings/LanguageTab.h"

#include "base/Localization.h"

#include "platform/api/Value.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsState.h"

#include "settings/SettingsDesktop.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

class LanguageTabTest : public ::testing::Test {
protected:
    LanguageTabTest() : desk(SettingsDesktop::shared()) { desk.reset(); }

    std::unique_ptr<LanguageTab> make() { return desk.showTab<LanguageTab>(state); }
    static QJsonObject picker(const LanguageTab& tab) { return tab.describeRows().at(0).toObject(); }
    static std::optional<platform::Value> appleLanguages() {
        return platform::Defaults::standard().object(QStringLiteral("AppleLanguages"));
    }

    SettingsDesktop& desk;
    SettingsState state;
};

TEST_F(LanguageTabTest, TheMenuListsTheSystemADividerAndEveryLanguageUnderItsOwnName) {
    LanguageManager::shared().apply(QStringLiteral("de"));
    const auto tab = make();
    const QJsonArray options = picker(*tab).value(QStringLiteral("options")).toArray();
    ASSERT_EQ(options.size(), 28);
    EXPECT_EQ(options[0].toString(), QStringLiteral("Systemsprache"));
    EXPECT_EQ(options[1].toString(), QStringLiteral("—"));
    const auto& all = Languages::all();
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(options[int(i) + 2].toString(), all[i].autonym);
    EXPECT_EQ(options[2].toString(), QStringLiteral("English"));
    EXPECT_EQ(options[27].toString(), QStringLiteral("עברית"));
    EXPECT_EQ(picker(*tab).value(QStringLiteral("selection")).toString(), QStringLiteral("de"));
}

TEST_F(LanguageTabTest, AChoiceIsAppliedAndStoredAndTheSystemOptionForgetsTheLanguageList) {
    const auto tab = make();
    QComboBox* languages = tab->picker();
    languages->setCurrentIndex(languages->findText(QStringLiteral("Português (Brasil)")));
    desk.settle();
    EXPECT_EQ(Preferences::shared().appLanguage(), QStringLiteral("pt-BR"));
    EXPECT_EQ(LanguageManager::shared().activeCode(), QStringLiteral("pt-BR"));
    EXPECT_EQ(appleLanguages(),
              platform::Value(platform::ValueList{platform::Value(QStringLiteral("pt-BR"))}));
    EXPECT_EQ(picker(*tab).value(QStringLiteral("text")).toString(), QStringLiteral("Idioma"))
        << "drawn at once";

    languages->setCurrentIndex(0);
    desk.settle();
    EXPECT_EQ(Preferences::shared().appLanguage(), QString());
    EXPECT_FALSE(appleLanguages());
    EXPECT_EQ(picker(*tab).value(QStringLiteral("selection")).toString(), QString());
    EXPECT_EQ(picker(*tab).value(QStringLiteral("text")).toString(), QStringLiteral("Language"));
}

TEST_F(LanguageTabTest, AStoredCodeThatIsNoOptionChoosesNothingAndIsKept) {
    Preferences::shared().setAppLanguage(QStringLiteral("tlh"));
    const auto tab = make();
    EXPECT_TRUE(picker(*tab).value(QStringLiteral("selection")).isNull());
    EXPECT_EQ(tab->picker()->currentIndex(), -1);
    tab->redraw();
    EXPECT_EQ(Preferences::shared().appLanguage(), QStringLiteral("tlh"));
}

TEST_F(LanguageTabTest, ChoosingGermanChangesTheTabsOwnTexts) {
    const auto tab = make();
    tab->picker()->setCurrentIndex(tab->picker()->findText(QStringLiteral("Deutsch")));
    desk.settle();
    const QJsonArray rows = tab->describeRows();
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Sprache"));
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Brisel neu starten"));
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("text")).toString(),
              L(QStringLiteral("language.note")));
}

}  // namespace
