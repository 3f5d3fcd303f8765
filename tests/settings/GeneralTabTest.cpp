// The General tab: its rows in each hiding mode, every switch bound to its preference (it shows the
// stored value at each drawing and writes at once), the interval stepper's range, label and enabled
// state, a stored interval outside the range left alone, and the start-at-login switch showing the
// login item's real state with a note while it differs from the preference.

#include "settings/GeneralTab.h"

#include "base/Localization.h"

#include "platform/ui/Stepper.h"
#include "platform/ui/Switch.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsState.h"

#include "settings/SettingsDesktop.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::ui::Stepper;
using platform::ui::Switch;

// The tests build the tab on a desktop shared by the whole program, work its real switches and
// stepper or write to the preferences behind them, and compare the two sides. What the tab shows
// is read from describeRows(), and what is stored from Preferences or, where the raw value
// matters, from platform::Defaults. A change made from outside reaches the drawing through
// desk.settle() or redraw(), so one of them stands between the change and a check of the rows,
// while a stored value can be read straight after a press.
class GeneralTabTest : public ::testing::Test {
protected:
    GeneralTabTest() : desk(SettingsDesktop::shared()) { desk.reset(); }

    std::unique_ptr<GeneralTab> make(bool engine = false) { return desk.showTab<GeneralTab>(state, engine); }
    // A name that no row has gives an empty object, from which on() reads false and a text reads
    // empty. That a row is there at all is shown by the comparison of the whole shape or by an
    // expected true.
    static QJsonObject row(const GeneralTab& tab, const QString& name) {
        return findRow(tab.describeRows(), name).value_or(QJsonObject());
    }
    static bool on(const GeneralTab& tab, const QString& name) {
        return row(tab, name).value(QStringLiteral("on")).toBool();
    }
    Preferences& prefs() { return Preferences::shared(); }

    SettingsDesktop& desk;
    SettingsState state;
};

// Dividers stand in the list under their kind and other rows under their name, so one comparison
// covers which rows there are, their order and where the dividers fall.
QStringList shape(const GeneralTab& tab) {
    QStringList out;
    for (const QJsonValue& value : tab.describeRows()) {
        const QJsonObject row = value.toObject();
        const QString kind = row.value(QStringLiteral("kind")).toString();
        out << (kind == u"divider" ? kind : row.value(QStringLiteral("name")).toString());
    }
    return out;
}

TEST_F(GeneralTabTest, EngineModeLeavesOutTheRowsOfSeparatorMode) {
    // The tab is a temporary that ends with this check, so the second check draws a new one in the
    // other mode.
    EXPECT_EQ(shape(*make(true)),
              (QStringList{"launchAtLogin", "divider", "autoRehide", "rehideInterval", "revealOnHover"}));
    EXPECT_EQ(shape(*make(false)),
              (QStringList{"launchAtLogin", "enableAlwaysHidden", "divider", "autoRehide", "rehideInterval",
                           "revealOnHover", "divider", "showSystemTiles", "showWeather"}));
}

TEST_F(GeneralTabTest, WithNothingStoredTheControlsShowTheRegisteredDefaults) {
    const auto tab = make();
    EXPECT_FALSE(on(*tab, PrefKey::launchAtLogin));
    EXPECT_FALSE(on(*tab, PrefKey::enableAlwaysHidden));
    EXPECT_TRUE(on(*tab, PrefKey::autoRehide));
    EXPECT_FALSE(on(*tab, PrefKey::revealOnHover));
    EXPECT_TRUE(on(*tab, PrefKey::showSystemTiles));
    EXPECT_TRUE(on(*tab, PrefKey::showWeather));
    const QJsonObject interval = row(*tab, PrefKey::rehideInterval);
    EXPECT_EQ(interval.value(QStringLiteral("value")).toInt(), 15);
    EXPECT_EQ(interval.value(QStringLiteral("label")).toString(), QStringLiteral("15 s"));
    EXPECT_EQ(interval.value(QStringLiteral("text")).toString(), QStringLiteral("Hide again after"));
    EXPECT_EQ(row(*tab, PrefKey::autoRehide).value(QStringLiteral("text")).toString(),
              QStringLiteral("Hide items again automatically"));
    // The values above come from the registered defaults, which are read without being stored. A
    // control that wrote its value back while being drawn would turn a default into a stored
    // choice and leave an entry here.
    EXPECT_TRUE(platform::Defaults::standard().persistentDomain().empty()) << "showing wrote something";
}

// Reads and writes one preference without going through its switch, so the loop below can check
// both directions for each switch with the same steps.
struct Binding {
    QString name;
    std::function<bool()> read;
    std::function<void(bool)> write;
};

TEST_F(GeneralTabTest, EverySwitchWritesItsPreferenceAndFollowsOutsideChanges) {
    Preferences& p = prefs();
    const Binding bindings[] = {
        {PrefKey::launchAtLogin, [&] { return p.launchAtLogin(); }, [&](bool v) { p.setLaunchAtLogin(v); }},
        {PrefKey::enableAlwaysHidden, [&] { return p.enableAlwaysHidden(); },
         [&](bool v) { p.setEnableAlwaysHidden(v); }},
        {PrefKey::autoRehide, [&] { return p.autoRehide(); }, [&](bool v) { p.setAutoRehide(v); }},
        {PrefKey::revealOnHover, [&] { return p.revealOnHover(); }, [&](bool v) { p.setRevealOnHover(v); }},
        {PrefKey::showSystemTiles, [&] { return p.showSystemTiles(); },
         [&](bool v) { p.setShowSystemTiles(v); }},
        {PrefKey::showWeather, [&] { return p.showWeather(); }, [&](bool v) { p.setShowWeather(v); }},
    };
    const auto tab = make();
    // One tab serves the whole loop, and each round puts its preference back before the next. For
    // autoRehide, which starts true, the click must make both the preference and the row false,
    // and the write must then bring the row back to true.
    for (const Binding& binding : bindings) {
        SCOPED_TRACE(binding.name.toStdString());
        Switch* control = tab->findChild<Switch*>(binding.name);
        ASSERT_NE(control, nullptr);
        const bool before = binding.read();
        control->click();
        desk.settle();
        EXPECT_EQ(binding.read(), !before);
        EXPECT_EQ(on(*tab, binding.name), !before);
        // This write goes past the switch, which can learn of it only from the preference.
        binding.write(before);
        desk.settle();
        EXPECT_EQ(on(*tab, binding.name), before) << "the switch shows the stored value";
    }
}

TEST_F(GeneralTabTest, TheStepperStaysBetweenOneAndHundredTwentyAndWritesEachStep) {
    const auto tab = make();
    Stepper* stepper = tab->findChild<Stepper*>(PrefKey::rehideInterval);
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->minimum(), 1);
    EXPECT_EQ(stepper->maximum(), 120);
    // From the default of 15 one step up gives 16, in the preference as well as in the label.
    stepper->stepUp();
    desk.settle();
    EXPECT_EQ(prefs().rehideInterval(), 16);
    EXPECT_EQ(row(*tab, PrefKey::rehideInterval).value(QStringLiteral("label")).toString(),
              QStringLiteral("16 s"));

    prefs().setRehideInterval(120);
    desk.settle();
    EXPECT_FALSE(stepper->incrementButton()->isEnabled());
    // Called directly, so the disabled button does not stand in the way: the stepper itself must
    // also hold the limit, and 120 must not become 121.
    stepper->stepUp();
    EXPECT_EQ(prefs().rehideInterval(), 120);

    prefs().setRehideInterval(1);
    desk.settle();
    EXPECT_FALSE(stepper->decrementButton()->isEnabled());
    stepper->stepDown();
    EXPECT_EQ(prefs().rehideInterval(), 1);
}

TEST_F(GeneralTabTest, AnIntervalStoredOutsideTheRangeIsShownAndNotWrittenBack) {
    // Stored under the raw key, past the setter in Preferences, the way a value from elsewhere
    // would arrive.
    platform::Defaults::standard().set(PrefKey::rehideInterval, platform::Value(qint64(300)));
    const auto tab = make();
    EXPECT_EQ(row(*tab, PrefKey::rehideInterval).value(QStringLiteral("label")).toString(),
              QStringLiteral("300 s"));
    tab->redraw();
    // Read from the defaults and not through prefs(), so that an adjustment made while reading
    // could not hide a value written back by the drawing.
    EXPECT_EQ(platform::Defaults::standard().integerForKey(PrefKey::rehideInterval), 300);
    Stepper* stepper = tab->findChild<Stepper*>(PrefKey::rehideInterval);
    EXPECT_FALSE(stepper->incrementButton()->isEnabled());
    // The step starts from the nearest end of the range and not from the stored value: 300 counts
    // as 120, and one step down stores 119, not 299.
    stepper->stepDown();
    EXPECT_EQ(prefs().rehideInterval(), 119) << "a press steps within the range";

    platform::Defaults::standard().set(PrefKey::rehideInterval, platform::Value(qint64(0)));
    tab->redraw();
    // Below the range the label shows the minimum, unlike 300 above, which was shown as stored.
    // The stored 0 still has to survive the drawing.
    EXPECT_EQ(row(*tab, PrefKey::rehideInterval).value(QStringLiteral("label")).toString(),
              QStringLiteral("1 s"));
    EXPECT_EQ(platform::Defaults::standard().integerForKey(PrefKey::rehideInterval), 0);
}

TEST_F(GeneralTabTest, TheIntervalRowIsDisabledWhileReHidingIsOffAndKeepsItsValue) {
    // Any value other than the default of 15 will do: if switching off and on again reset the
    // interval, 42 would be lost and the last check would notice.
    prefs().setRehideInterval(42);
    const auto tab = make();
    Switch* rehide = tab->findChild<Switch*>(PrefKey::autoRehide);
    rehide->click();
    desk.settle();
    EXPECT_FALSE(row(*tab, PrefKey::rehideInterval).value(QStringLiteral("enabled")).toBool());
    EXPECT_FALSE(tab->findChild<Stepper*>(PrefKey::rehideInterval)->isEnabled());
    rehide->click();
    desk.settle();
    EXPECT_TRUE(row(*tab, PrefKey::rehideInterval).value(QStringLiteral("enabled")).toBool());
    EXPECT_EQ(prefs().rehideInterval(), 42);
}

TEST_F(GeneralTabTest, StartAtLoginShowsTheLoginItemsRealStateAfterAFailedRegistration) {
    const auto tab = make();
    Switch* login = tab->findChild<Switch*>(PrefKey::launchAtLogin);
    login->click();
    desk.settle();
    EXPECT_EQ(desk.loginItem.currentStatus, platform::LoginItemStatus::Enabled);
    EXPECT_TRUE(on(*tab, PrefKey::launchAtLogin));
    EXPECT_FALSE(row(*tab, PrefKey::launchAtLogin).contains(QStringLiteral("note")));

    desk.loginItem.failure = QStringLiteral("read-only autostart folder");
    // The switch goes from on to off and the preference follows, but the login item cannot be
    // removed. The two now differ, so the switch goes back to on and the note appears.
    login->click();
    desk.settle();
    EXPECT_FALSE(prefs().launchAtLogin());
    EXPECT_TRUE(on(*tab, PrefKey::launchAtLogin)) << "still registered";
    EXPECT_FALSE(row(*tab, PrefKey::launchAtLogin).value(QStringLiteral("note")).toString().isEmpty());

    desk.loginItem.failure.reset();
    // The switch shows on while the preference is already false, so this press asks for off a
    // second time. The stored value does not change, yet the unregistering has to be tried again;
    // a reaction to changed values alone would leave the login item in place.
    login->click();  // off: unregistering now works
    desk.settle();
    desk.loginItem.failure = QStringLiteral("read-only autostart folder");
    // The opposite difference: the preference becomes true, but nothing is registered, so the
    // switch must read off.
    login->click();
    desk.settle();
    EXPECT_TRUE(prefs().launchAtLogin());
    EXPECT_FALSE(on(*tab, PrefKey::launchAtLogin)) << "the registration failed";
    EXPECT_EQ(row(*tab, PrefKey::launchAtLogin).value(QStringLiteral("note")).toString(),
              L(QStringLiteral("general.launchAtLoginNote")));
}

TEST_F(GeneralTabTest, ALanguageChangeRedrawsEveryTextInPlace) {
    const auto tab = make();
    // Kept only to compare addresses at the end, which shows that the texts changed without the
    // switch being built again.
    QWidget* rehide = tab->findChild<Switch*>(PrefKey::autoRehide);
    LanguageManager::shared().apply(QStringLiteral("de"));
    desk.settle();
    EXPECT_EQ(row(*tab, PrefKey::launchAtLogin).value(QStringLiteral("text")).toString(),
              QStringLiteral("Beim Anmelden starten"));
    EXPECT_EQ(row(*tab, PrefKey::rehideInterval).value(QStringLiteral("text")).toString(),
              QStringLiteral("Wieder ausblenden nach"));
    EXPECT_EQ(tab->findChild<Switch*>(PrefKey::autoRehide), rehide) << "the same views, drawn again";
}

}  // namespace
