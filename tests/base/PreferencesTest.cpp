/*
 * Checks the preferences object against the real defaults store: what it reads from odd stored
 * values, what its setters write, and in which order they announce a change. Tests often write to
 * the store directly, bypassing the setters, to create values that a setter would not produce. The
 * preferences, the store and the fake login item are shared by all tests, so the fixture clears
 * the store before and after each one and registers the defaults again before the body runs.
 */
#include "base/Preferences.h"

#include "platform/api/Defaults.h"
#include "platform/api/Value.h"
#include "support/FakeLoginItem.h"
#include "support/LogCapture.h"
#include "support/PrefsChangedRecorder.h"
#include "support/QtPrinters.h"
#include "support/StoredDefaults.h"

#include <gtest/gtest.h>

#include <functional>

using platform::Value;
using platform::ValueList;
using platform::ValueMap;
using testSupport::clearStoredDefaults;
using testSupport::fakeLoginItem;
using testSupport::PrefsChangedRecorder;

namespace {

platform::Defaults& defaults() { return platform::Defaults::standard(); }
Preferences& prefs() { return Preferences::shared(); }

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearStoredDefaults();
        Preferences::registerDefaults();
        fakeLoginItem().reset();
    }
    void TearDown() override {
        // Null for receiver and slot matches everything, so this drops each remaining connection
        // to the signal. A lambda left connected would refer to locals of a test that has ended.
        QObject::disconnect(&prefs(), &Preferences::changed, nullptr, nullptr);
        clearStoredDefaults();
    }
};

TEST_F(PreferencesTest, FreshAccountReadsTheRegisteredDefaultsAndStoresNothing) {
    // Registered defaults are fallbacks for reading and are not part of the persistent domain,
    // which stays empty until something is set.
    EXPECT_TRUE(defaults().persistentDomain().empty());

    EXPECT_FALSE(prefs().launchAtLogin());
    EXPECT_TRUE(prefs().autoRehide());
    EXPECT_EQ(prefs().rehideInterval(), 15);
    EXPECT_FALSE(prefs().enableAlwaysHidden());
    EXPECT_FALSE(prefs().revealOnHover());
    EXPECT_EQ(prefs().appLanguage(), QString());
    EXPECT_EQ(prefs().tileStyle(), TileStyle::dashboard);
    EXPECT_TRUE(prefs().showSystemTiles());
    EXPECT_TRUE(prefs().showWeather());
    EXPECT_TRUE(prefs().hiddenItemKeys().empty());
    EXPECT_TRUE(prefs().barPinnedKeys().empty());
    EXPECT_TRUE(prefs().hiddenBundleIDs().empty());
    EXPECT_TRUE(prefs().hiddenSystemItemIDs().empty());
    EXPECT_FALSE(prefs().hideSpotlight());
}

TEST_F(PreferencesTest, KeysAreTheirNamesExceptHiddenSystemItems) {
    // This is the one key here whose constant and stored text differ. Values are found by the
    // text, so changing it would leave existing settings unread.
    EXPECT_EQ(PrefKey::hiddenSystemItems, "hiddenSystemItemIDs");
    EXPECT_EQ(PrefKey::hiddenItems, "hiddenItems");
    EXPECT_EQ(PrefKey::barPinnedItems, "barPinnedItems");
    EXPECT_EQ(NotificationName::briselPrefsChanged, "de.kalvun.Brisel.prefsChanged");
}

TEST_F(PreferencesTest, ReadsGoToTheDomainEveryTime) {
    // Writing past the setters shows that nothing is cached: a copy kept in the preferences object
    // would still give the old value here.
    defaults().set(PrefKey::autoRehide, false);
    EXPECT_FALSE(prefs().autoRehide());
    defaults().set(PrefKey::hiddenItems, Value(ValueList{Value("n:A")}));
    EXPECT_TRUE(prefs().isItemHidden("n:A"));
    defaults().remove(PrefKey::hiddenItems);
    EXPECT_FALSE(prefs().isItemHidden("n:A"));
}

TEST_F(PreferencesTest, RehideIntervalReadsAtLeastOneAndKeepsWhatIsStored) {
    struct Case {
        Value stored;
        qint64 read;
    };
    // The lower limit applies on reading: 0 and -7 read as 1, while 1 and 120 pass unchanged.
    const Case cases[] = {
        {Value(0), 1},
        {Value(-7), 1},
        {Value(1), 1},
        {Value(120), 120},
        // A value of another kind reads 0, and so 1.
        {Value("30"), 1},
        {Value(ValueList{Value(30)}), 1},
    };
    for (const Case& c : cases) {
        defaults().set(PrefKey::rehideInterval, c.stored);
        EXPECT_EQ(prefs().rehideInterval(), c.read) << platform::toJson(c.stored).constData();
        // Reading must not write the corrected number back, so the stored value is still the odd
        // one.
        EXPECT_EQ(defaults().object(PrefKey::rehideInterval), c.stored);
    }

    // The setter does not clamp either: 0 is stored as 0 and becomes 1 only when it is read.
    prefs().setRehideInterval(0);
    EXPECT_EQ(defaults().object(PrefKey::rehideInterval), Value(0));
    EXPECT_EQ(prefs().rehideInterval(), 1);
}

TEST_F(PreferencesTest, TileStyleRawValuesTitlesAndStoredReadings) {
    struct Row {
        TileStyle style;
        const char* raw;
        const char* title;
    };
    const Row rows[] = {
        {TileStyle::dashboard, "dashboard", "Dashboard (Ringe)"},
        {TileStyle::capsules, "capsules", "Kapseln"},
        {TileStyle::grid, "grid", "Raster"},
        {TileStyle::strip, "strip", "Leiste"},
    };
    // The loop below uses one index for both lists, so differing sizes have to end the test before
    // it starts.
    ASSERT_EQ(allTileStyles.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(allTileStyles[i], rows[i].style);
        EXPECT_EQ(toString(rows[i].style), rows[i].raw);
        EXPECT_EQ(title(rows[i].style), QString::fromUtf8(rows[i].title));
        EXPECT_EQ(fromString<TileStyle>(rows[i].raw), rows[i].style);
    }
    // Raw values match exactly, with no trimming or case folding, and a title such as "Raster" is
    // not a raw value. Whatever fails to match reads as dashboard.
    for (const char* text : {"Grid", "GRID", " grid", "", "Raster", "dashboard2"}) {
        EXPECT_EQ(fromString<TileStyle>(text), std::nullopt) << text;
        defaults().set(PrefKey::tileStyle, text);
        EXPECT_EQ(prefs().tileStyle(), TileStyle::dashboard) << text;
    }
    defaults().set(PrefKey::tileStyle, "grid");
    EXPECT_EQ(prefs().tileStyle(), TileStyle::grid);
    // The number 2 is the position of grid in the rows above, but a stored number is not taken as
    // an index, so the style falls back to dashboard.
    defaults().set(PrefKey::tileStyle, 2);
    EXPECT_EQ(prefs().tileStyle(), TileStyle::dashboard);

    prefs().setTileStyle(TileStyle::strip);
    EXPECT_EQ(defaults().object(PrefKey::tileStyle), Value("strip"));
}

TEST_F(PreferencesTest, HiddenSystemItemIDsDecodesEachElementOnItsOwn) {
    struct Case {
        const char* what;
        Value stored;
        std::set<qint64> read;
    };
    // An element counts if it is a whole number or a text made up of an optional sign and ASCII
    // digits that fits the integer. In "mixed", 6 and "3" are kept, while "a" and " 4" (leading
    // blank) are dropped without affecting the others. A real 2.0 reads as 2, but true does not
    // read as 1 and a nested list is not searched.
    const Case cases[] = {
        {"mixed", Value(ValueList{Value(6), Value("3"), Value("a"), Value(" 4")}), {6, 3}},
        {"signs", Value(ValueList{Value("+7"), Value("-2")}), {7, -2}},
        {"blank behind, empty, sign alone",
         Value(ValueList{Value("4 "), Value(""), Value("-"), Value("3.0"), Value("0x5")}),
         {}},
        {"digits of another script", Value(ValueList{Value(QString::fromUtf8("٣"))}), {}},
        {"too large for an integer", Value(ValueList{Value("99999999999999999999"), Value(1)}), {1}},
        {"real, boolean and nested",
         Value(ValueList{Value(2.0), Value(true), Value(ValueList{Value(5)})}),
         {2}},
        {"not an array", Value("6"), {}},
        {"empty array", Value(ValueList{}), {}},
    };
    for (const Case& c : cases) {
        defaults().set(PrefKey::hiddenSystemItems, c.stored);
        EXPECT_EQ(prefs().hiddenSystemItemIDs(), c.read) << c.what;
    }
    defaults().set(PrefKey::hiddenSystemItems, Value(ValueList{Value(6), Value("3"), Value("a")}));
    EXPECT_TRUE(prefs().isSystemItemHidden(3));
    EXPECT_TRUE(prefs().isSystemItemHidden(6));
    // The unreadable "a" is dropped and not turned into 0, which would have hidden item 0.
    EXPECT_FALSE(prefs().isSystemItemHidden(0));
}

TEST_F(PreferencesTest, TextSetsReadEmptyUnlessEveryElementIsAText) {
    // Each key is paired with its reader, so the same stored values are tried on all three sets.
    const std::pair<QString, std::function<std::set<QString>()>> sets[] = {
        {PrefKey::hiddenItems, [] { return prefs().hiddenItemKeys(); }},
        {PrefKey::barPinnedItems, [] { return prefs().barPinnedKeys(); }},
        {PrefKey::hiddenBundleIDs, [] { return prefs().hiddenBundleIDs(); }},
    };
    for (const auto& [key, read] : sets) {
        // The repeated "a" collapses, because the result is a set.
        defaults().set(key, Value(ValueList{Value("a"), Value("b"), Value("a")}));
        EXPECT_EQ(read(), (std::set<QString>{"a", "b"})) << key.toStdString();
        // Unlike the system item IDs, where a bad element is skipped, a single number here empties
        // the whole result: "a" is lost as well.
        defaults().set(key, Value(ValueList{Value("a"), Value(1)}));
        EXPECT_TRUE(read().empty()) << key.toStdString();
        defaults().set(key, Value("a"));
        EXPECT_TRUE(read().empty()) << key.toStdString();
        // A map does not count as a list, even though its key and its value are both texts.
        defaults().set(key, Value(ValueMap{{"a", Value("a")}}));
        EXPECT_TRUE(read().empty()) << key.toStdString();
    }
}

// Every setter writes its key at once, then sends the signal, then posts the notification, whose
// observers already read the new value.
TEST_F(PreferencesTest, EverySetterWritesThenSignalsThenNotifiesOnce) {
    struct Case {
        QString key;
        std::function<void()> set;
        Value stored;
    };
    // The values differ from the defaults checked for a fresh account, except the empty bundle
    // list, so a setter that wrote nothing would be noticed in the comparison with the stored
    // value.
    const Case cases[] = {
        {PrefKey::autoRehide, [] { prefs().setAutoRehide(false); }, Value(false)},
        {PrefKey::rehideInterval, [] { prefs().setRehideInterval(42); }, Value(42)},
        {PrefKey::enableAlwaysHidden, [] { prefs().setEnableAlwaysHidden(true); }, Value(true)},
        {PrefKey::revealOnHover, [] { prefs().setRevealOnHover(true); }, Value(true)},
        {PrefKey::appLanguage, [] { prefs().setAppLanguage("pt-BR"); }, Value("pt-BR")},
        {PrefKey::tileStyle, [] { prefs().setTileStyle(TileStyle::capsules); }, Value("capsules")},
        {PrefKey::showSystemTiles, [] { prefs().setShowSystemTiles(false); }, Value(false)},
        {PrefKey::showWeather, [] { prefs().setShowWeather(false); }, Value(false)},
        {PrefKey::hiddenItems,
         [] {
             prefs().setHiddenItemKeys({"b:x#y", "n:Z"});
         },
         Value(ValueList{Value("b:x#y"), Value("n:Z")})},
        {PrefKey::barPinnedItems, [] { prefs().setBarPinnedKeys({"o:A#B"}); },
         Value(ValueList{Value("o:A#B")})},
        {PrefKey::hiddenBundleIDs, [] { prefs().setHiddenBundleIDs({}); }, Value(ValueList{})},
        {PrefKey::hiddenSystemItems,
         [] {
             // The IDs are passed as 8, 1 and stored in ascending order as 1, 8, so the stored
             // list does not depend on the order in which they were given.
             prefs().setHiddenSystemItemIDs({8, 1});
         },
         Value(ValueList{Value(1), Value(8)})},
        {PrefKey::hideSpotlight, [] { prefs().setHideSpotlight(true); }, Value(true)},
        {PrefKey::launchAtLogin, [] { prefs().setLaunchAtLogin(true); }, Value(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Each case needs an empty store, because the size check at the end expects the case's own
        // key and no other.
        clearStoredDefaults();
        QStringList events;
        std::optional<Value> seenByObserver;
        // The connection has no context object, so it would last as long as the preferences
        // object. It is kept in a variable to be cut before the events list it refers to goes out
        // of scope.
        const QMetaObject::Connection connection =
            QObject::connect(&prefs(), &Preferences::changed, [&] { events << "signal"; });
        PrefsChangedRecorder recorder([&] {
            events << "notification";
            // The value is read inside the callback, since a read after the setter returns could
            // not show whether the write came before the notification.
            seenByObserver = defaults().object(c.key);
        });
        c.set();
        QObject::disconnect(connection);
        // Comparing the whole list checks the order and also that neither announcement was sent
        // twice.
        EXPECT_EQ(events, (QStringList{"signal", "notification"}));
        EXPECT_EQ(defaults().object(c.key), c.stored);
        EXPECT_EQ(seenByObserver, c.stored);
        // The setter must not store anything besides its own key.
        EXPECT_EQ(defaults().persistentDomain().size(), 1u);
    }
}

TEST_F(PreferencesTest, SetOperationsWriteAndNotifyAlsoWhenNothingChanges) {
    struct Case {
        QString key;
        std::function<void()> change;
        Value stored;
    };
    // The first three cases remove something that is not there: the set stays empty, yet an empty
    // list is written and one notification goes out. The other three add an element to an empty
    // set.
    const Case cases[] = {
        {PrefKey::hiddenItems, [] { prefs().setItemHidden("n:A", false); }, Value(ValueList{})},
        {PrefKey::hiddenBundleIDs, [] { prefs().setBundleHidden("com.x", false); }, Value(ValueList{})},
        {PrefKey::hiddenSystemItems, [] { prefs().setSystemItemHidden(4, false); }, Value(ValueList{})},
        {PrefKey::hiddenItems, [] { prefs().setItemHidden("sys.cpu", true); },
         Value(ValueList{Value("sys.cpu")})},
        {PrefKey::hiddenBundleIDs, [] { prefs().setBundleHidden("com.x", true); },
         Value(ValueList{Value("com.x")})},
        {PrefKey::hiddenSystemItems, [] { prefs().setSystemItemHidden(4, true); },
         Value(ValueList{Value(4)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        clearStoredDefaults();
        PrefsChangedRecorder recorder;
        c.change();
        EXPECT_EQ(recorder.count(), 1);
        EXPECT_EQ(defaults().object(c.key), c.stored);
    }

    // The last case cleared the store and touched only the system items, so the hidden item set
    // starts empty here. Adding B and C and then removing B leaves just C, which shows that each
    // call builds on the stored set and does not replace it.
    prefs().setItemHidden("n:B", true);
    prefs().setItemHidden("n:C", true);
    prefs().setItemHidden("n:B", false);
    EXPECT_EQ(prefs().hiddenItemKeys(), (std::set<QString>{"n:C"}));
    EXPECT_TRUE(prefs().isItemHidden("n:C"));
    EXPECT_FALSE(prefs().isItemHidden("n:B"));
}

TEST_F(PreferencesTest, SetPlacementMovesTheKeyBetweenBothSetsAndNotifiesOnce) {
    const QString key = "n:Item";
    struct Start {
        const char* name;
        bool pinned;
        bool hidden;
    };
    // Four starts and three targets give twelve moves, including those where the key is already in
    // place. "both" is a state that setPlacement does not leave behind but has to resolve.
    const Start starts[] = {
        {"neither", false, false}, {"pinned", true, false}, {"hidden", false, true}, {"both", true, true}};
    const ItemPlacement targets[] = {ItemPlacement::bar, ItemPlacement::panel, ItemPlacement::off};

    for (const Start& start : starts) {
        for (ItemPlacement target : targets) {
            SCOPED_TRACE(std::string(start.name) + " -> " + std::to_string(static_cast<int>(target)));
            clearStoredDefaults();
            // Other keys in the sets are left alone.
            std::set<QString> pinned{"n:OtherPinned"};
            std::set<QString> hidden{"n:OtherHidden"};
            if (start.pinned) pinned.insert(key);
            if (start.hidden) hidden.insert(key);
            // These two setters send notifications of their own, so the recorder is created after
            // them and counts only what setPlacement sends.
            prefs().setBarPinnedKeys(pinned);
            prefs().setHiddenItemKeys(hidden);

            // Both sets are already written when the single notification goes out.
            std::optional<Value> pinnedSeen, hiddenSeen;
            PrefsChangedRecorder recorder([&] {
                pinnedSeen = defaults().object(PrefKey::barPinnedItems);
                hiddenSeen = defaults().object(PrefKey::hiddenItems);
            });
            prefs().setPlacement(key, target);

            EXPECT_EQ(recorder.count(), 1);
            // Being in the pinned set means bar, being in the hidden set means off, and being in
            // neither means panel. From "both" to panel, the key therefore has to leave both sets.
            EXPECT_EQ(prefs().placement(key), target);
            EXPECT_EQ(prefs().isPinned(key), target == ItemPlacement::bar);
            EXPECT_EQ(prefs().isItemHidden(key), target == ItemPlacement::off);
            EXPECT_TRUE(prefs().isPinned("n:OtherPinned"));
            EXPECT_TRUE(prefs().isItemHidden("n:OtherHidden"));
            // What the observer saw has to equal the final contents. A set written after the
            // notification would differ here whenever the move changes it.
            EXPECT_EQ(pinnedSeen, defaults().object(PrefKey::barPinnedItems));
            EXPECT_EQ(hiddenSeen, defaults().object(PrefKey::hiddenItems));
        }
    }
}

TEST_F(PreferencesTest, SetPlacementWritesBothSetsOnAFreshAccount) {
    // Panel is expressed by absence from both sets, so placing a new key there gives two empty
    // lists and "n:New" itself appears in neither.
    prefs().setPlacement("n:New", ItemPlacement::panel);
    EXPECT_EQ(defaults().object(PrefKey::barPinnedItems), Value(ValueList{}));
    EXPECT_EQ(defaults().object(PrefKey::hiddenItems), Value(ValueList{}));
}

TEST_F(PreferencesTest, PlacementOfAKeyInBothSetsIsBar) {
    // The store is written directly because setPlacement takes the key out of one set when it puts
    // it into the other.
    defaults().set(PrefKey::barPinnedItems, Value(ValueList{Value("k")}));
    defaults().set(PrefKey::hiddenItems, Value(ValueList{Value("k")}));
    EXPECT_EQ(prefs().placement("k"), ItemPlacement::bar);
    // A key found in neither set counts as panel, so an item needs no entry to have a placement.
    EXPECT_EQ(prefs().placement("unknown"), ItemPlacement::panel);
}

// The login item is switched after the value is stored and before the change is announced, also when
// switching fails; the preference keeps the user's choice either way.
TEST_F(PreferencesTest, LaunchAtLoginSwitchesTheLoginItemBeforeNotifying) {
    for (bool fails : {false, true}) {
        for (bool wanted : {true, false}) {
            SCOPED_TRACE(std::string(fails ? "failing " : "") + (wanted ? "on" : "off"));
            clearStoredDefaults();
            fakeLoginItem().reset();
            // Starting from the opposite status makes the switch necessary; with the wanted status
            // already in place, the service would not be called and no event recorded.
            fakeLoginItem().currentStatus =
                wanted ? platform::LoginItemStatus::NotRegistered : platform::LoginItemStatus::Enabled;
            if (fails) fakeLoginItem().failure = "denied";
            testSupport::LogCapture log;

            QStringList events;
            // Runs while the login item is being switched, also in the failing passes, so the
            // check inside it shows that the preference was stored before the service was called.
            fakeLoginItem().onChange = [&] {
                events << "login item";
                EXPECT_EQ(defaults().object(PrefKey::launchAtLogin), Value(wanted));
            };
            PrefsChangedRecorder recorder([&] { events << "notification"; });
            prefs().setLaunchAtLogin(wanted);

            // Only the login item and the notification are recorded here; the signal is not
            // connected in this test.
            EXPECT_EQ(events, (QStringList{"login item", "notification"}));
            EXPECT_EQ(fakeLoginItem().registerCalls, wanted ? 1 : 0);
            EXPECT_EQ(fakeLoginItem().unregisterCalls, wanted ? 0 : 1);
            // In the pass "failing on", the service is called once and one line is logged, and the
            // preference still reads true although the login item was not registered.
            EXPECT_EQ(prefs().launchAtLogin(), wanted);
            EXPECT_EQ(log.lines().size(), fails ? 1 : 0);
        }
    }
}

}  // namespace
