// Item recognition and naming over fake accessibility, workspace and window server: which windows are
// refused, the label rules and their fallbacks, the three key forms, the label cache, symbols and
// grouping, with the text semantics of the tests (canonical equivalence, lower-casing, trimming).

#include "base/Localization.h"
#include "panel/BriselBar.h"
#include "platform/api/Defaults.h"
#include "support/FakeAccessibility.h"
#include "support/FakeServicesTest.h"
#include "support/FakeWindowServer.h"
#include "support/FakeWorkspace.h"
#include "support/ScopedService.h"

#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testSupport;

namespace {

// What accessibility answers at the window's centre; absent: nothing answers there.
struct Reading {
    // An absent title leaves the element without an AXTitle, while a present empty one sets the
    // attribute to empty text.
    std::optional<QString> title;
    // A bundle identifier or an application name is enough for the fake workspace to list an
    // application. With neither, the element belongs to no listed application and only the title
    // can be resolved.
    std::optional<QString> bundleId;
    std::optional<QString> appName;
};

// Runs the recognition code against the fakes. Each test sets what accessibility answers, passes a
// window through BriselBar::makeItem, and inspects the item or the stored label.
class RecognitionTest : public FakeServicesTest {
protected:
    // The label cache lives in the standard defaults, which outlast a single test. Removing its
    // key before and after each test keeps a label stored by one from becoming the fallback of
    // another.
    RecognitionTest() { platform::Defaults::standard().remove(BriselBar::labelCacheKey); }
    ~RecognitionTest() override { platform::Defaults::standard().remove(BriselBar::labelCacheKey); }

    void answer(const std::optional<Reading>& reading) {
        // Applications from the previous call go first, so a reading without bundle and name
        // cannot resolve to the application of an earlier row.
        workspace.apps.clear();
        if (!reading) {
            ax.hitElement = nullptr;
            return;
        }
        auto element = std::make_shared<FakeElement>();
        if (reading->title) element->setText(QStringLiteral("AXTitle"), *reading->title);
        // The process id ties the two fakes together: the element reports 4242 and the workspace
        // lists an application under the same number. Both must change together.
        if (reading->bundleId || reading->appName) {
            element->pid = 4242;
            workspace.add(4242, reading->bundleId, reading->appName);
        }
        ax.hitElement = element;
    }
    // Sets the reading and recognises one window at a fixed place. Id 77 is relied on elsewhere:
    // the naming table compares it, and the picture test registers its picture under it. The label
    // cache is not cleared here, so repeated calls within a test see what earlier ones stored.
    std::optional<BarItem> recognise(const QString& owner, const QString& name,
                                     const std::optional<Reading>& reading) {
        answer(reading);
        return BriselBar::makeItem(MenuBarItemInfo{77, 100, 0, 22, 24, owner, name});
    }
    std::optional<QString> cached(const QString& key) { return BriselBar::cachedLabel(key); }
};

// One row of the naming table: the window's owner and name plus the reading go in, and label, key,
// Apple flag and symbol are expected out.
struct NamingCase {
    const char* what;
    QString owner;
    QString name;
    std::optional<Reading> reading;
    QString label;
    QString key;
    bool isApple;
    // Absent for items that are not Apple's. An Apple item has a symbol in every row, the generic
    // circle.grid.2x2 when no keyword matches.
    std::optional<QString> symbol;
};

TEST_F(RecognitionTest, LabelsKeysAndSymbols) {
    // Expected texts that are localised come from the same lookup as the labels, so the rows do
    // not depend on the language in use.
    const QString wifi = L(QStringLiteral("sysitem.wifi"));
    // The rows share one label cache and run in order. Rows that expect the application name as
    // fallback, such as the Siri one, need a key under which no earlier row stored a label;
    // otherwise the remembered label would win. Keywords match anywhere in the text, so "Big
    // Button" gets the speaker symbol through "ton" and "Software Update" the clock through
    // "date".
    const std::vector<NamingCase> cases = {
        {"unnamed item with a helper application", "Notefox Helper", "Item-0",
         Reading{std::nullopt, "com.example.notefox", "Notefox Helper"}, "Notefox",
         "b:com.example.notefox#Item-0", false, std::nullopt},
        {"unnamed item without bundle", "Notefox", "Item-0",
         Reading{"Notes, 3 new", std::nullopt, std::nullopt}, "Notes", "o:Notefox#Notes", false,
         std::nullopt},
        {"named item of an application", "Notefox", "NotefoxStatus",
         Reading{"Notes", "com.example.notefox", "Notefox"}, "Notefox", "n:NotefoxStatus", false,
         std::nullopt},
        {"no reading: the window name", "Notefox", "NotefoxStatus", std::nullopt, "NotefoxStatus",
         "n:NotefoxStatus", false, std::nullopt},
        {"control centre name is no label", "Helper", "Item-0",
         Reading{"Steuerung", "com.example.cc", "Kontrollzentrum"}, "Steuerung", "b:com.example.cc#Item-0",
         false, std::nullopt},
        {"control centre name, window name", "Helper", "Panel",
         Reading{std::nullopt, "com.example.cc", "Control Center"}, "Panel", "n:Panel", false, std::nullopt},
        {"apple title before ', '", "SystemUIServer", "com.apple.menuextra.airport",
         Reading{"Wi-Fi, connected", "com.apple.systemuiserver", "SystemUIServer"}, "Wi-Fi",
         "n:com.apple.menuextra.airport", true, "wifi"},
        {"module name wins over the title", "Control Center", "WiFi",
         Reading{"Something else", std::nullopt, std::nullopt}, wifi, "n:WiFi", true, "wifi"},
        {"bluetooth module", "Control Center", "Bluetooth", std::nullopt, "Bluetooth", "n:Bluetooth", true,
         "dot.radiowaves.right"},
        {"now playing module", "Control Center", "NowPlaying", std::nullopt,
         L(QStringLiteral("sysitem.nowplaying")), "n:NowPlaying", false, std::nullopt},
        {"input menu by bundle", "TextInputMenuAgent", "Item-0",
         Reading{std::nullopt, "com.apple.TextInputMenuAgent", "TextInputMenuAgent"},
         L(QStringLiteral("sysitem.inputmenu")), "b:com.apple.TextInputMenuAgent#Item-0", true, "keyboard"},
        {"an empty cleaned apple title is the label all the same", "TextInputMenuAgent", "",
         Reading{", more", "com.apple.TextInputMenuAgent", "TextInputMenuAgent"}, "TextInputMenu",
         "b:com.apple.TextInputMenuAgent#", true, "keyboard"},
        {"apple item with a title that begins with ', '", "SystemUIServer", "Item-0",
         Reading{", nothing", "com.apple.siri", "Siri Agent"}, "Siri", "b:com.apple.siri#Item-0", true,
         "circle.grid.2x2"},
        {"ton inside button", "SystemUIServer", "com.apple.x",
         Reading{"Big Button", std::nullopt, std::nullopt}, "Big Button", "n:com.apple.x", true,
         "speaker.wave.2"},
        {"date inside update", "SystemUIServer", "com.apple.x",
         Reading{"Software Update", std::nullopt, std::nullopt}, "Software Update", "n:com.apple.x", true,
         "clock"},
        {"symbol from the title after the label", "SystemUIServer", "com.apple.y",
         Reading{"Display, Helligkeit", std::nullopt, std::nullopt}, "Display", "n:com.apple.y", true,
         "sun.max"},
        {"decomposed umlaut matches", "SystemUIServer", "com.apple.z",
         Reading{QString::fromUtf8("Musik La\xcc\x88uft"), std::nullopt, std::nullopt},
         QString::fromUtf8("Musik La\xcc\x88uft"), "n:com.apple.z", true, "play.circle"},
        {"decomposed umlaut matches through the composed keyword alone", "SystemUIServer", "com.apple.z",
         Reading{QString::fromUtf8("La\xcc\x88uft"), std::nullopt, std::nullopt},
         QString::fromUtf8("La\xcc\x88uft"), "n:com.apple.z", true, "play.circle"},
        {"kelvin sign is a K", "Helper", "Item-0",
         Reading{"Steuerung", "com.example.cc", QString::fromUtf8("\xe2\x84\xaa") + "ontrollzentrum"},
         "Steuerung", "b:com.example.cc#Item-0", false, std::nullopt},
        {"battery of another application is kept", "Juice", "Item-0",
         Reading{std::nullopt, "com.example.juice", "Battery Monitor"}, "Battery Monitor",
         "b:com.example.juice#Item-0", false, std::nullopt},
    };
    for (const NamingCase& c : cases) {
        auto item = recognise(c.owner, c.name, c.reading);
        // Fatal, because the checks below dereference the item. A refused row therefore also ends
        // the rows after it.
        ASSERT_TRUE(item.has_value()) << c.what;
        EXPECT_EQ(item->label, c.label) << c.what;
        EXPECT_EQ(item->key, c.key) << c.what;
        EXPECT_EQ(item->isApple, c.isApple) << c.what;
        EXPECT_EQ(item->symbolName, c.symbol) << c.what;
        EXPECT_EQ(item->info.id, 77) << c.what;
    }
}

// One row of the refusal table. It has no expected values, since a refused window yields no item
// at all.
struct RefusalCase {
    const char* what;
    QString owner;
    QString name;
    std::optional<Reading> reading;
};

TEST_F(RecognitionTest, RefusedWindows) {
    // Most rows carry a reading that would give a usable label by itself ("x" from application
    // "A"), so the refusal must come from the owner, name, title or bundle that the row varies.
    // The battery and weather rows have Apple owners; the naming table holds the counterpart, a
    // battery item of another application that is kept.
    const std::vector<RefusalCase> cases = {
        {"own owner", "Brisel", "Item-0", Reading{"x", "com.example.a", "A"}},
        {"own window name", "Other", "Brisel.Main", Reading{"x", "com.example.a", "A"}},
        {"istat menus", "iStat", "com.bjango.istatmenus.cpu", Reading{"x", "com.example.a", "A"}},
        {"clock", "Control Center", "Clock", Reading{"x", "com.example.a", "A"}},
        {"control centre box", "Control Center", "BentoBox-0", Reading{"x", "com.example.a", "A"}},
        {"own bundle", "Other", "Item-0", Reading{"x", "de.kalvun.Brisel", "Brisel"}},
        {"recording indicator", "Other", "Item-0", Reading{"Screen RECORDING", "com.example.a", "A"}},
        {"german recording indicator", "Other", "Item-0",
         Reading{"Bildschirmaufnahme", "com.example.a", "A"}},
        {"no name, no reading", "Notefox", "", std::nullopt},
        {"apple battery", "Control Center", "Battery", Reading{"Battery 80 %", std::nullopt, std::nullopt}},
        {"apple akku by title", "SystemUIServer", "com.apple.power",
         Reading{"Akku", std::nullopt, std::nullopt}},
        {"apple weather", "Weather", "Item-0", Reading{"Wetter, 3 Grad", "com.apple.weather", "Weather"}},
        {"apple fallback name is control centre", "Control Center", "Item-0",
         Reading{std::nullopt, "com.apple.controlcenter", "Control Center"}},
    };
    for (const RefusalCase& c : cases) {
        EXPECT_FALSE(recognise(c.owner, c.name, c.reading).has_value()) << c.what;
    }
}

TEST_F(RecognitionTest, OnlyNamesWithTheProgramsDottedPrefixAreItsOwn) {
    // Recognition refuses "Brisel." names only; the scans before it are stricter.
    EXPECT_FALSE(recognise("Other", "Brisel.", Reading{"x", "com.example.a", "A"}).has_value());
    // The dot belongs to the prefix: "Brisel." alone is refused, "BriselStatus" is not.
    EXPECT_TRUE(recognise("Other", "BriselStatus", Reading{"x", "com.example.a", "A"}).has_value());
    // The owner is compared as a whole, so a longer owner that merely starts with the program's
    // name is accepted.
    EXPECT_TRUE(recognise("Brisel Helper", "Item-0", Reading{"x", "com.example.a", "A"}).has_value());
}

// The recording check looks at the title and has to run before the label is cached. If the order
// were swapped, the refused window would leave an entry under "n:Recorder".
TEST_F(RecognitionTest, RecordingIsRefusedBeforeAnyLabelIsStored) {
    EXPECT_FALSE(
        recognise("Other", "Recorder", Reading{"Recording", std::nullopt, std::nullopt}).has_value());
    EXPECT_FALSE(cached("n:Recorder").has_value());
}

// The battery check comes after the label has been stored, so the refused item still leaves its
// entry. The word matches in any case, yet the label is stored as it was read, in capitals.
TEST_F(RecognitionTest, AppleBatteryIsRefusedAfterItsLabelWasStored) {
    EXPECT_FALSE(
        recognise("SystemUIServer", "com.apple.power", Reading{"BATTERY", std::nullopt, std::nullopt}));
    EXPECT_EQ(cached("n:com.apple.power"), QStringLiteral("BATTERY"));
}

TEST_F(RecognitionTest, EmptyLabelFallsBackToTheCacheThenTheApplicationName) {
    // Must run while the cache is still empty: without name, reading and remembered label there is
    // nothing to show, and the window is refused.
    EXPECT_FALSE(recognise("Notefox", "", std::nullopt).has_value());

    // The key is built from the empty label, hence nothing after the "#". The same window is now
    // accepted, because this entry supplies its label.
    BriselBar::cacheLabel(QStringLiteral("o:Notefox#"), QStringLiteral("Remembered"));
    auto item = recognise("Notefox", "", std::nullopt);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->label, QStringLiteral("Remembered"));
    EXPECT_EQ(item->key, QStringLiteral("o:Notefox#"));

    // An Apple item without title: no label rule applies, the application name is the fallback, the key
    // keeps the empty label and nothing is stored.
    auto siri = recognise("Siri", "", Reading{QString(), "com.apple.siri", "Siri Helper"});
    ASSERT_TRUE(siri.has_value());
    EXPECT_EQ(siri->label, QStringLiteral("Siri"));
    EXPECT_EQ(siri->key, QStringLiteral("b:com.apple.siri#"));
    EXPECT_FALSE(cached("b:com.apple.siri#").has_value());
}

// The key consists of bundle and window name and leaves the label out, so all three recognitions
// address the same entry although the application name changes.
TEST_F(RecognitionTest, LabelsAreStoredUnderTheirKeys) {
    recognise("Notefox Helper", "Item-0", Reading{std::nullopt, "com.example.notefox", "Notefox Helper"});
    EXPECT_EQ(cached("b:com.example.notefox#Item-0"), QStringLiteral("Notefox"));
    recognise("Notefox Helper", "Item-0", Reading{std::nullopt, "com.example.notefox", "Notefox Agent"});
    EXPECT_EQ(cached("b:com.example.notefox#Item-0"), QStringLiteral("Notefox")) << "the suffix is cut";
    recognise("Notefox Helper", "Item-0", Reading{std::nullopt, "com.example.notefox", "Notes"});
    EXPECT_EQ(cached("b:com.example.notefox#Item-0"), QStringLiteral("Notes")) << "a changed label is stored";
}

TEST_F(RecognitionTest, AnUnchangedLabelWritesNothing) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("defaults.json"));
    // Has to precede the first recognition, so that its write creates the file in the temporary
    // folder.
    platform::Defaults::setStandardPath(file);
    recognise("Notefox", "NotefoxStatus", std::nullopt);
    ASSERT_TRUE(QFile::exists(file));
    // With the file gone, any later write would bring it back. The second recognition must also
    // still know the stored label without the file; otherwise the label would look new and be
    // written again.
    ASSERT_TRUE(QFile::remove(file));
    recognise("Notefox", "NotefoxStatus", std::nullopt);
    EXPECT_FALSE(QFile::exists(file)) << "the second recognition rewrote the defaults";
    // The folder is deleted at the end of the test body, before the fixture's destructor touches
    // the standard defaults again, so the path is moved away from it here.
    platform::Defaults::setStandardPath(QString());
}

TEST_F(RecognitionTest, ACanonicallyEqualLabelIsNotStoredAgain) {
    // The same word in two spellings: one code point for the umlaut (5 in all) against "a" plus
    // combining diaeresis (6 in all). The hex escapes end properly only because the next letter,
    // "u", is no hex digit.
    const QString composed = QString::fromUtf8("M\xc3\xa4use");
    const QString decomposed = QString::fromUtf8("Ma\xcc\x88use");
    BriselBar::cacheLabel(QStringLiteral("n:Mice"), composed);
    BriselBar::cacheLabel(QStringLiteral("n:Mice"), decomposed);
    // The first spelling stays, since the second counts as unchanged.
    EXPECT_EQ(platform::Defaults::standard().object(BriselBar::labelCacheKey),
              platform::Value(platform::ValueMap{{"n:Mice", platform::Value(composed)}}));
}

TEST_F(RecognitionTest, AnUnreadableCacheCountsAsEmptyAndIsReplaced) {
    // Two ways to be unreadable: a value that is no dictionary, and a dictionary with one entry
    // that is no string. In the second, the number under "n:B" spoils the whole cache, so even the
    // valid "n:A" is not found.
    const std::vector<platform::Value> unreadable = {
        platform::Value("labels"),
        platform::Value(platform::ValueMap{{"n:A", platform::Value("A")}, {"n:B", platform::Value(3)}}),
    };
    for (const auto& stored : unreadable) {
        platform::Defaults::standard().set(BriselBar::labelCacheKey, stored);
        EXPECT_FALSE(cached("n:A").has_value());
        BriselBar::cacheLabel(QStringLiteral("n:C"), QStringLiteral("C"));
        // Only the new entry remains; nothing of the unreadable value is merged into it.
        EXPECT_EQ(platform::Defaults::standard().object(BriselBar::labelCacheKey),
                  platform::Value(platform::ValueMap{{"n:C", platform::Value("C")}}));
    }
}

// Storing a label reads the dictionary, adds an entry and writes it back. Without mutual exclusion
// two threads could start from the same state and one entry would vanish. Thread and counter make
// each key distinct, so 8 times 100 writes must leave 800 entries.
TEST_F(RecognitionTest, ConcurrentCacheWritesLoseNothing) {
    constexpr int kThreads = 8;
    constexpr int kKeysPerThread = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int k = 0; k < kKeysPerThread; ++k)
                BriselBar::cacheLabel(QStringLiteral("n:%1.%2").arg(t).arg(k), QStringLiteral("L%1").arg(k));
        });
    }
    // All writers must have finished before the entries are counted.
    for (auto& thread : threads) thread.join();
    auto cache = platform::Defaults::standard().dictionaryForKey(BriselBar::labelCacheKey);
    ASSERT_TRUE(cache.has_value());
    EXPECT_EQ(cache->size(), static_cast<size_t>(kThreads * kKeysPerThread));
}

TEST_F(RecognitionTest, PictureOnlyWithScreenRecording) {
    // Registered under 77, the window id that recognise() uses.
    server.setPicture(77, QSize(22, 24));
    auto item = recognise("Notefox", "NotefoxStatus", std::nullopt);
    ASSERT_TRUE(item && item->image);
    EXPECT_EQ(item->image->size(), QSize(22, 24));
    // Without the permission the item is still recognised and merely lacks its picture.
    server.screenRecording = false;
    item = recognise("Notefox", "NotefoxStatus", std::nullopt);
    ASSERT_TRUE(item.has_value());
    EXPECT_FALSE(item->image.has_value());
}

// One suffix at most is cut: "Agent Helper" becomes "Agent" and "Renderer Helper (GPU)" keeps its
// "Helper". If nothing but space would remain, the name comes back untouched, as " Helper" does
// with its leading space. Trimming covers tabs and the ideographic space but not line breaks, so
// "Notes\nHelper" keeps its newline.
TEST(NamingTest, CleanAppName) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"Google Chrome", "Chrome"},
        {"Microsoft Edge", "Edge"},
        {"Notefox Helper", "Notefox"},
        {"NotefoxHelper", "Notefox"},
        {"Sync Agent", "Sync"},
        {"SyncAgent", "Sync"},
        {"Renderer Helper (GPU)", "Renderer Helper"},
        {"Helper", "Helper"},
        {" Helper", " Helper"},
        {"Agent Helper", "Agent"},
        {QString::fromUtf8("Clock\xe3\x80\x80Helper"), "Clock"},
        {"\tNotes\t", "Notes"},
        {"Notes\nHelper", "Notes\n"},
        {"Plain", "Plain"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(BriselBar::cleanAppName(name), expected) << name.toStdString();
}

// The cut is made at the first comma followed by a space. A comma alone does not count, and a text
// that begins with the separator becomes empty, which makes the fallbacks of recognition
// necessary.
TEST(NamingTest, Clean) {
    EXPECT_EQ(BriselBar::clean("Wi-Fi, connected, strong"), "Wi-Fi");
    EXPECT_EQ(BriselBar::clean("Wi-Fi,connected"), "Wi-Fi,connected");
    EXPECT_EQ(BriselBar::clean(", leading"), "");
    EXPECT_EQ(BriselBar::clean(""), "");
}

// The forms are tried in order: a telling window name, then the bundle with the window name, then
// the owner with the label. An empty name and "Item-0" are not telling. Only the last form
// contains the label, so only there does a changed label change the key.
TEST(NamingTest, StableKeyForms) {
    const ResolvedItem withBundle{std::nullopt, QStringLiteral("com.example.a"), QStringLiteral("A"), 5};
    // The bundle identifier is present but empty and has to count as missing, which leads to the
    // owner form.
    const ResolvedItem emptyBundle{std::nullopt, QString(), QStringLiteral("A"), 5};
    auto info = [](const QString& name) { return MenuBarItemInfo{1, 0, 0, 22, 24, "Owner", name}; };
    EXPECT_EQ(BriselBar::stableKey(info("Status"), withBundle, "Label"), "n:Status");
    EXPECT_EQ(BriselBar::stableKey(info("Item-0"), withBundle, "Label"), "b:com.example.a#Item-0");
    EXPECT_EQ(BriselBar::stableKey(info(""), withBundle, "Label"), "b:com.example.a#");
    EXPECT_EQ(BriselBar::stableKey(info("Item-0"), emptyBundle, "Label"), "o:Owner#Label");
    EXPECT_EQ(BriselBar::stableKey(info("Item-0"), std::nullopt, ""), "o:Owner#");
}

// The first matching row wins: "AirPort Bluetooth" contains keywords of two rows and gets "wifi".
// Matching ignores case beyond ASCII too, as the capital umlaut in the "play.circle" row shows.
TEST(NamingTest, SymbolTableRowsInOrder) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"WLAN", "wifi"},
        {"AirPort Bluetooth", "wifi"},
        {"Bluetooth", "dot.radiowaves.right"},
        {"Spotlight", "magnifyingglass"},
        {"Suche", "magnifyingglass"},
        {"Weather", "cloud.sun"},
        {QString::fromUtf8("L\xc3\x84UFT"), "play.circle"},
        {"Audio", "play.circle"},
        {QString::fromUtf8("Lautst\xc3\xa4rke"), "speaker.wave.2"},
        {"Focus", "moon"},
        {QString::fromUtf8("Nicht st\xc3\xb6ren"), "moon"},
        {"Datum", "clock"},
        {"Input Sources", "keyboard"},
        {"Kontrollzentrum", "switch.2"},
        {"Display", "sun.max"},
        {"VPN", "network"},
        {"Netzwerk", "network"},
        {"Something", "circle.grid.2x2"},
    };
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(BriselBar::symbol(label, std::nullopt), expected) << label.toStdString();
    // The label matches no keyword here, so the symbol comes from the resolved title instead.
    EXPECT_EQ(
        BriselBar::symbol("Something", ResolvedItem{QStringLiteral("Clock"), std::nullopt, std::nullopt, 0}),
        "clock");
}

// Builds an item for the grouping test, where only the id and the Apple flag matter; the other
// values are fillers.
BarItem barItem(qint64 id, bool isApple) {
    return BarItem{
        MenuBarItemInfo{id, 0, 0, 22, 24, "O", "N"}, std::nullopt, std::nullopt, "L", isApple, "k"};
}

TEST(GroupingTest, AppsFirstThenApple) {
    EXPECT_TRUE(BriselBar::group({}).empty());

    // A group without items is left out, so the Apple group stands first here and not behind an
    // empty one.
    auto onlyApple = BriselBar::group({barItem(1, true), barItem(2, true)});
    ASSERT_EQ(onlyApple.size(), 1u);
    EXPECT_EQ(onlyApple[0].title, L(QStringLiteral("bar.apple")));

    // The input alternates to show that order is kept within each group: 1, 2, 3, 4 becomes 2, 4
    // for the applications and 1, 3 for Apple.
    auto both = BriselBar::group({barItem(1, true), barItem(2, false), barItem(3, true), barItem(4, false)});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].title, QStringLiteral("Apps"));
    EXPECT_EQ(both[0].items[0].id(), 2);
    EXPECT_EQ(both[0].items[1].id(), 4);
    EXPECT_EQ(both[1].items[0].id(), 1);
    EXPECT_EQ(both[1].items[1].id(), 3);
}

TEST_F(RecognitionTest, MakeGroupsDropsRefusedWindows) {
    // With nothing answering, labels can come only from owner and window name. The clock window is
    // refused and drops out, which leaves one item in each group.
    answer(std::nullopt);
    auto groups = BriselBar::makeGroups({MenuBarItemInfo{1, 0, 0, 22, 24, "Notefox", "NotefoxStatus"},
                                         MenuBarItemInfo{2, 30, 0, 22, 24, "Control Center", "Clock"},
                                         MenuBarItemInfo{3, 60, 0, 22, 24, "Control Center", "WiFi"}});
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[0].items.size(), 1u);
    EXPECT_EQ(groups[0].items[0].id(), 1);
    ASSERT_EQ(groups[1].items.size(), 1u);
    EXPECT_EQ(groups[1].items[0].id(), 3);
}

}  // namespace
