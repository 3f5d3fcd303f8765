// The Language tab: the system's option, a divider and the 26 languages under their own names, in a
// menu of the platform that opens over the picker (by a click, Space or Return) with the current choice
// checked; a choice applied and stored at once; a stored code that is no option chosen by nothing and
// left alone; the tab's texts in the new language at once.

#include "settings/LanguageTab.h"

#include "base/Localization.h"

#include "platform/api/Time.h"
#include "platform/api/Value.h"
#include "platform/ui/MenuPicker.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsState.h"

#include "settings/SettingsDesktop.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::desktop::MenuRow;

// The tests open the picker's menu as a user would, look at the open menu through the desktop's
// model, and compare it with the tab's description, the stored preference and the active language.
// choose() carries most of this: it queues the look and the choice first, then opens the menu,
// then settles, so its caller sees the finished result. The first row of the description is the
// picker, followed by the note and the restart button, and the tests rely on that order.
class LanguageTabTest : public ::testing::Test {
protected:
    LanguageTabTest() : desk(SettingsDesktop::shared()) { desk.reset(); }

    std::unique_ptr<LanguageTab> make() { return desk.showTab<LanguageTab>(state); }
    static QJsonObject picker(const LanguageTab& tab) { return tab.describeRows().at(0).toObject(); }
    // Empty when the key is not stored at all, which is different from a stored list without
    // entries.
    static std::optional<platform::Value> appleLanguages() {
        return platform::Defaults::standard().object(QStringLiteral("AppleLanguages"));
    }
    // Opens the picker's menu as `open` does (a click by default), looks at it, and chooses `title` in
    // it (none: closes it).
    std::optional<platform::desktop::OpenMenuInfo> choose(
        LanguageTab& tab, const QString& title,
        const std::function<void(platform::ui::MenuPicker*)>& open = [](platform::ui::MenuPicker* p) {
            p->click();
        }) {
        // Stays empty if no menu was open when the queued block ran, so callers that look into the
        // result assert it first.
        std::optional<platform::desktop::OpenMenuInfo> shown;
        // Queued before the menu is opened, because the call that opens it may not return until
        // the menu has closed; queued afterwards, the block could come too late. It captures the
        // locals by reference, so it has to run before this function returns, which the settle()
        // below provides for.
        platform::mainQueue::async([&] {
            shown = desk.model().openMenu();
            if (title.isEmpty()) {
                desk.model().closeMenu();
            } else {
                EXPECT_TRUE(desk.model().chooseMenuItem(title)) << title.toStdString();
            }
        });
        open(tab.picker());
        desk.settle();
        return shown;
    }

    SettingsDesktop& desk;
    SettingsState state;
};

TEST_F(LanguageTabTest, TheMenuListsTheSystemADividerAndEveryLanguageUnderItsOwnName) {
    // With German active, the system's option must be translated while the languages keep their
    // own names: "Systemsprache" but still "English".
    LanguageManager::shared().apply(QStringLiteral("de"));
    const auto tab = make();
    const QJsonArray options = picker(*tab).value(QStringLiteral("options")).toArray();
    // One system option, one divider and 26 languages. Language i therefore stands at i + 2, and
    // the last, number 25, at 27.
    ASSERT_EQ(options.size(), 28);
    EXPECT_EQ(options[0].toString(), QStringLiteral("Systemsprache"));
    EXPECT_EQ(options[1].toString(), QStringLiteral("—"));
    const auto& all = Languages::all();
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(options[int(i) + 2].toString(), all[i].autonym);
    EXPECT_EQ(options[2].toString(), QStringLiteral("English"));
    EXPECT_EQ(options[27].toString(), QStringLiteral("עברית"));
    EXPECT_EQ(picker(*tab).value(QStringLiteral("selection")).toString(), QStringLiteral("de"));
}

TEST_F(LanguageTabTest, ThePickerOpensAMenuOverItselfWithTheCurrentChoiceCheckedAndShowsIt) {
    Preferences::shared().setAppLanguage(QStringLiteral("ja"));
    const auto tab = make();
    // Low enough for the menu to put its 23rd row over the button.
    tab->move(300, 520);
    desk.settle();
    platform::ui::MenuPicker* picker = tab->picker();
    EXPECT_EQ(picker->currentTitle(), QStringLiteral("日本語"));
    // Taken in global coordinates after the move has settled, since the menu's frames below are
    // compared with it.
    const QRectF plate = picker->globalPlate();
    const auto shown = choose(*tab, QString());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->own);
    EXPECT_FALSE(shown->rightToLeft);
    ASSERT_EQ(shown->rows.size(), 28u);
    EXPECT_TRUE(shown->rows[1].separator);
    for (std::size_t i = 0; i < shown->rows.size(); ++i) {
        // Compared in both directions, so a second checked row fails as well as a missing check.
        EXPECT_EQ(shown->rows[i].checked, shown->rows[i].title == QStringLiteral("日本語")) << i;
    }
    const MenuRow& current = shown->rows[static_cast<std::size_t>(shown->highlighted)];
    EXPECT_EQ(current.title, QStringLiteral("日本語"));
    EXPECT_DOUBLE_EQ(current.frame.center().y(), plate.center().y()) << "the current choice over the button";
    EXPECT_DOUBLE_EQ(shown->frame.left(), plate.left());
    EXPECT_GE(shown->frame.width(), plate.width());
    EXPECT_EQ(Preferences::shared().appLanguage(), QStringLiteral("ja")) << "closed without a choice";

    // Right to left the menu runs from the button's right edge.
    tab->setLayoutDirection(Qt::RightToLeft);
    desk.settle();
    // The plate is read again for the check below, because the new direction may have moved the
    // button within the tab.
    const auto mirrored = choose(*tab, QString());
    ASSERT_TRUE(mirrored);
    EXPECT_TRUE(mirrored->rightToLeft);
    EXPECT_DOUBLE_EQ(mirrored->frame.right(), picker->globalPlate().right());
}

TEST_F(LanguageTabTest, SpaceAndReturnOpenTheMenu) {
    const auto tab = make();
    tab->picker()->setFocus();
    choose(*tab, QStringLiteral("Deutsch"),
           [](platform::ui::MenuPicker* p) { QTest::keyClick(p, Qt::Key_Space); });
    EXPECT_EQ(Preferences::shared().appLanguage(), QStringLiteral("de"));
    // A different language from the one before: if Return did not open the menu, the preference
    // would still be "de".
    choose(*tab, QStringLiteral("Français"),
           [](platform::ui::MenuPicker* p) { QTest::keyClick(p, Qt::Key_Return); });
    EXPECT_EQ(Preferences::shared().appLanguage(), QStringLiteral("fr"));
    EXPECT_EQ(tab->picker()->currentTitle(), QStringLiteral("Français"));
}

TEST_F(LanguageTabTest, AChoiceIsAppliedAndStoredAndTheSystemOptionForgetsTheLanguageList) {
    const auto tab = make();
    choose(*tab, QStringLiteral("Português (Brasil)"));
    EXPECT_EQ(Preferences::shared().appLanguage(), QStringLiteral("pt-BR"));
    EXPECT_EQ(LanguageManager::shared().activeCode(), QStringLiteral("pt-BR"));
    // The list is replaced by the one chosen code, with no further languages behind it.
    EXPECT_EQ(appleLanguages(),
              platform::Value(platform::ValueList{platform::Value(QStringLiteral("pt-BR"))}));
    EXPECT_EQ(picker(*tab).value(QStringLiteral("text")).toString(), QStringLiteral("Idioma"))
        << "drawn at once";

    // The title is looked up now, while Portuguese is active, because the menu shows the system's
    // option in the current language. The English title would not be found in it.
    choose(*tab, L(QStringLiteral("language.system")));
    EXPECT_EQ(Preferences::shared().appLanguage(), QString());
    // The key itself must be gone, so that the system's own language list applies again.
    EXPECT_FALSE(appleLanguages());
    EXPECT_EQ(picker(*tab).value(QStringLiteral("selection")).toString(), QString());
    EXPECT_EQ(picker(*tab).value(QStringLiteral("text")).toString(), QStringLiteral("Language"));
}

TEST_F(LanguageTabTest, AStoredCodeThatIsNoOptionChoosesNothingAndIsKept) {
    Preferences::shared().setAppLanguage(QStringLiteral("tlh"));
    const auto tab = make();
    // A JSON null has to be present: a missing key would read as undefined, for which isNull() is
    // false. It also keeps an unknown code apart from the system's option, whose selection is a
    // string.
    EXPECT_TRUE(picker(*tab).value(QStringLiteral("selection")).isNull());
    EXPECT_EQ(tab->picker()->currentIndex(), -1);
    EXPECT_EQ(tab->picker()->currentTitle(), QString());
    const auto shown = choose(*tab, QString());
    ASSERT_TRUE(shown);
    for (const MenuRow& row : shown->rows) EXPECT_FALSE(row.checked) << row.title.toStdString();
    // Drawing again gives the tab a further chance to write "no choice" back, which would lose the
    // stored code.
    tab->redraw();
    EXPECT_EQ(Preferences::shared().appLanguage(), QStringLiteral("tlh"));
}

TEST_F(LanguageTabTest, ChoosingGermanChangesTheTabsOwnTexts) {
    const auto tab = make();
    choose(*tab, QStringLiteral("Deutsch"));
    // Described once after the choice and without a redraw() by the test, so the tab must have
    // followed the new language by itself.
    const QJsonArray rows = tab->describeRows();
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Sprache"));
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Brisel neu starten"));
    // L() runs after the change, so this compares the note with the text of the language now
    // active.
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("text")).toString(),
              L(QStringLiteral("language.note")));
}

}  // namespace
