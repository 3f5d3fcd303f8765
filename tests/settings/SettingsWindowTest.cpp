// The settings window's controller: made once and hidden, shown on a tab as the key window with the
// regular activation policy, back to the accessory policy when it closes, the tab kept in its state,
// and its content rebuilt only when the writing direction or the desktop's appearance changes.

#include "settings/SettingsWindow.h"
#include "platform/api/Application.h"
#include "platform/api/Time.h"
#include "platform/ui/MenuPicker.h"
#include "settings/ChoicePicker.h"
#include "settings/SettingsPalette.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindowController.h"

#include "settings/SettingsDesktop.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

using platform::ActivationPolicy;
using platform::Application;

// Each test starts from a reset desktop, but the desktop and the controller are shared by the
// whole program. The count of content builds therefore carries over from test to test, and the
// later tests compare it with a value they read at their own start.
class SettingsWindowTest : public ::testing::Test {
protected:
    SettingsWindowTest() : desk(SettingsDesktop::shared()) { desk.reset(); }
    SettingsWindowController& controller() { return SettingsWindowController::shared(); }
    SettingsDesktop& desk;
};

// Relies on GoogleTest running the tests of a suite in the order they are written. Under another
// order the controller could already have been shown or rebuilt, and the absolute count of one
// build would not hold.
TEST_F(SettingsWindowTest, TheFirstAccessMakesTheWindowHiddenAndLeavesThePolicyAlone) {
    // This must be the first use of the controller in this program.
    SettingsWindowController& made = controller();
    // An assertion that ends the test, since the lines below dereference the window.
    ASSERT_NE(made.window(), nullptr);
    EXPECT_FALSE(made.window()->isVisible());
    EXPECT_EQ(Application::shared().activationPolicy(), ActivationPolicy::Accessory);
    // The content is built together with the window, before it is ever shown.
    EXPECT_EQ(made.contentBuilds(), 1);
    EXPECT_EQ(made.window()->windowTitle(), QStringLiteral("Brisel"));
    EXPECT_EQ(made.window()->size(), QSize(560, 484));
}

// Follows one full cycle of the activation policy, from accessory to regular on showing and back
// on closing, and checks the window's own state against the dump.
TEST_F(SettingsWindowTest, ShowMakesItTheKeyWindowOfARegularApplicationOnTheTab) {
    controller().show(SettingsTab::about);
    desk.settle();
    EXPECT_TRUE(controller().window()->isKeyWindow());
    EXPECT_EQ(Application::shared().activationPolicy(), ActivationPolicy::Regular);
    EXPECT_TRUE(Application::shared().isActive());
    EXPECT_TRUE(desk.model().dumpWindows().contains("\"settings\""));
    const QJsonObject dump = desk.dumpSettings();
    EXPECT_TRUE(dump.value(QStringLiteral("visible")).toBool());
    EXPECT_TRUE(dump.value(QStringLiteral("key")).toBool());
    EXPECT_EQ(dump.value(QStringLiteral("tab")).toString(), QStringLiteral("about"));

    controller().window()->performClose();
    // Checked without settling in between, so the policy has to change within performClose and not
    // in a later turn of the event loop.
    EXPECT_EQ(Application::shared().activationPolicy(), ActivationPolicy::Accessory);
    EXPECT_FALSE(desk.dumpSettings().value(QStringLiteral("visible")).toBool());
}

// Separates minimising from closing: both take the window off the screen, but only closing may
// give up the regular policy. A later show must also restore the minimised window, not just make
// it the key window.
TEST_F(SettingsWindowTest, MinimisingIsNoClosingAndKeepsTheRegularPolicy) {
    controller().show();
    desk.settle();
    controller().window()->miniaturize();
    desk.settle();
    EXPECT_TRUE(controller().window()->isMinimized());
    EXPECT_EQ(Application::shared().activationPolicy(), ActivationPolicy::Regular);
    controller().show();
    desk.settle();
    EXPECT_TRUE(controller().window()->isKeyWindow());
    EXPECT_FALSE(controller().window()->isMinimized()) << "showing it brings it back";
}

// The unchanged count and the unchanged root pointer together show that the tab was switched
// inside the existing view. That is also why root may still be used for the tab strip at the end.
TEST_F(SettingsWindowTest, ShowWhileOpenOnlySwitchesTheTabAndNeverRebuilds) {
    controller().show(SettingsTab::general);
    desk.settle();
    const int builds = controller().contentBuilds();
    SettingsView* root = controller().rootView();
    controller().show(SettingsTab::about);
    desk.settle();
    EXPECT_EQ(controller().currentTab(), SettingsTab::about);
    EXPECT_EQ(controller().rootView(), root);
    EXPECT_EQ(controller().contentBuilds(), builds);
    EXPECT_EQ(root->tabStrip()->selection(), QStringLiteral("about"));
}

TEST_F(SettingsWindowTest, AClickedTabIsKeptUntilShowSelectsGeneralAgain) {
    controller().show();
    desk.settle();
    // Found by object name, so the test goes through the real button and proves that a click in
    // the strip reaches the controller's state.
    QAbstractButton* menubar =
        controller().rootView()->tabStrip()->findChild<QAbstractButton*>(QStringLiteral("tab.menubar"));
    ASSERT_NE(menubar, nullptr);
    menubar->click();
    desk.settle();
    EXPECT_EQ(controller().currentTab(), SettingsTab::menubar);
    EXPECT_EQ(desk.dumpSettings().value(QStringLiteral("tab")).toString(), QStringLiteral("menubar"));
    controller().window()->performClose();
    controller().show();
    // Calling show without a tab selects General, even though the Menu bar tab was current when
    // the window closed. The state is read without settling, so show must set it before it
    // returns.
    EXPECT_EQ(controller().currentTab(), SettingsTab::general);
}

TEST_F(SettingsWindowTest, OnlyAChangeOfWritingDirectionRebuildsTheContent) {
    controller().show();
    desk.settle();
    const auto builds = [this] { return controller().contentBuilds(); };
    const auto rtl = [this] { return desk.dumpSettings().value(QStringLiteral("rtl")).toBool(); };
    // Reads the label of the first tab, General, from the dump. It shows whether the texts were
    // translated, independently of whether the content was rebuilt.
    const auto firstTab = [this] {
        return desk.dumpSettings()
            .value(QStringLiteral("tabs"))
            .toArray()
            .at(0)
            .toObject()
            .value(QStringLiteral("text"))
            .toString();
    };
    const int start = builds();

    Preferences::shared().setAutoRehide(false);
    desk.settle();
    EXPECT_EQ(builds(), start) << "a preference other than the language";

    // The rebuilds are counted from the start of the loop, not per step, so each value includes
    // those of the steps before it.
    struct Step {
        const char* code;
        int rebuilds;
        bool rtl;
        const char* generalTab;
    };
    // German and French keep the direction and add nothing. Arabic turns it, which makes 1; Hebrew
    // is also right to left and stays at 1; English turns it back, which makes 2. The empty code
    // is expected to give the English label on this desktop, with no further rebuild.
    const Step steps[] = {
        {"de", 0, false, "Allgemein"}, {"fr", 0, false, "Général"}, {"ar", 1, true, "عام"},
        {"he", 1, true, "כללי"},       {"en", 2, false, "General"}, {"", 2, false, "General"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        LanguageManager::shared().apply(QString::fromLatin1(step.code));
        desk.settle();
        EXPECT_EQ(builds() - start, step.rebuilds);
        EXPECT_EQ(rtl(), step.rtl);
        // The window's own parts, such as a drawn title bar, follow the content's direction.
        EXPECT_EQ(controller().window()->layoutDirection(), step.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // The label must change at steps without a rebuild too, so the existing widgets have to
        // take over the new language in place.
        EXPECT_EQ(firstTab(), QString::fromUtf8(step.generalTab));
    }
}

TEST_F(SettingsWindowTest, ASwitchOfTheAppearanceRebuildsTheContentInItAndKeepsAnOpenMenusChoice) {
    controller().show(SettingsTab::language);
    desk.settle();
    const int start = controller().contentBuilds();
    // Asks for the root view at each call, because a rebuild replaces it.
    const auto background = [this] { return controller().rootView()->palette().color(QPalette::Window); };
    EXPECT_EQ(background(), settingsLook::windowBackground(platform::ui::Appearance::light));

    // The language picker's menu is open while the appearance switches: the content is made anew
    // under it, and the choice made in it still counts.
    auto* picker = controller().rootView()->findChild<platform::ui::MenuPicker*>(QStringLiteral("language"));
    ASSERT_NE(picker, nullptr);
    // Queued before the click, since the block expects an open menu and has to run after the click
    // has opened it. Inside it the appearance switches first, so the choice is made while the
    // content is being replaced.
    platform::mainQueue::async([this] {
        desk.model().setDark(true);
        EXPECT_TRUE(desk.model().openMenu());
        desk.model().chooseMenuItem(QStringLiteral("Deutsch"));
    });
    picker->click();
    desk.settle();
    // One rebuild for the appearance. The change to German adds none, as the direction stays the
    // same.
    EXPECT_EQ(controller().contentBuilds(), start + 1);
    EXPECT_EQ(background(), settingsLook::windowBackground(platform::ui::Appearance::dark));
    EXPECT_EQ(controller().currentTab(), SettingsTab::language);
    EXPECT_EQ(Preferences::shared().appLanguage(), QStringLiteral("de"));
    // Looked up again because the first picker belonged to the content that was replaced. The new
    // one must show the choice made in the old one's menu.
    auto* shown = controller().rootView()->findChild<platform::ui::MenuPicker*>(QStringLiteral("language"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->currentTitle(), QStringLiteral("Deutsch"));

    // Switching back must rebuild once more, which shows that the appearance counts in both
    // directions.
    desk.model().setDark(false);
    desk.settle();
    EXPECT_EQ(controller().contentBuilds(), start + 2);
    EXPECT_EQ(background(), settingsLook::windowBackground(platform::ui::Appearance::light));
}

// The window is hidden on closing and not destroyed, so the pointer taken before stays valid and
// the position survives.
TEST_F(SettingsWindowTest, ClosingKeepsTheWindowWhereTheUserMovedIt) {
    controller().show();
    desk.settle();
    SettingsWindow* window = controller().window();
    window->move(window->pos() + QPoint(-200, 90));
    // Read back after the move instead of computed, so the comparison uses the position the window
    // really got.
    const QPoint moved = window->pos();
    window->performClose();
    controller().show(SettingsTab::language);
    desk.settle();
    EXPECT_EQ(window->pos(), moved);
    EXPECT_EQ(controller().window(), window);
    EXPECT_TRUE(window->isKeyWindow());
}

}  // namespace
