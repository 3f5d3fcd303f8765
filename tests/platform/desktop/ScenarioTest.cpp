// Scenario files: defaults of every field, refusals that name the field, and the built-in desktop.

#include "platform/desktop/Scenario.h"
#include "platform/desktop/MenuBarGlyphs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

// One row of the refusal table: a scenario text and the complete error it must produce. Both
// members point at string literals, which live as long as the program, so googletest may copy and
// keep the rows freely.
struct RefusalCase {
    const char* json;
    // A path, a colon and the reason. Array indexes count from 0, so a fault in the fourth
    // application reads `applications[3]`. A fault of the whole document is reported under
    // `scenario`, and broken JSON under its line number.
    const char* message;
};

class ScenarioRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Runs once for each row, so one wrong message does not hide the others. The refusal has to show
// twice: the result tests false and `error` holds the text.
TEST_P(ScenarioRefusalTest, NamesTheField) {
    QString error;
    EXPECT_FALSE(parseScenario(GetParam().json, &error));
    // Converting to std::string makes this a comparison of contents, and of the whole message, so
    // rewording a refusal in the parser means changing its row too.
    EXPECT_EQ(error.toStdString(), GetParam().message);
}

// Misspelt keys such as `widht` are refused rather than ignored. Several range rows sit just past
// a limit: 41 for a bar height of 1 to 40, 91 for a latitude up to 90. For two applications named
// A the second is blamed, `applications[1]`. An item's `pid` has the range 0 to 0, so 0 is the one
// number it accepts.
INSTANTIATE_TEST_SUITE_P(
    Fields, ScenarioRefusalTest,
    ::testing::Values(
        RefusalCase{
            R"({"applications":[{"name":"A"},{"name":"B"},{"name":"C"},{"name":"D","items":[{"width":"wide"}]}]})",
            "applications[3].items[0].width: expected a number"},
        RefusalCase{R"({"colour":"blue"})", "colour: unknown field"},
        RefusalCase{R"({"applications":[{"name":"A","items":[{"widht":22}]}]})",
                    "applications[0].items[0].widht: unknown field"},
        RefusalCase{R"({"applications":[{"bundleId":"x"}]})", "applications[0].name: is required"},
        RefusalCase{R"({"applications":[{"name":"A"},{"name":"A"}]})",
                    "applications[1].name: another application has this name"},
        RefusalCase{R"({"displays":[{"width":1440}]})", "displays[0].height: is required"},
        RefusalCase{R"({"displays":[{"width":1440,"height":900,"menuBarHeight":41}]})",
                    "displays[0].menuBarHeight: out of range (1 to 40)"},
        RefusalCase{R"({"displays":[]})", "displays: expected at least one display"},
        RefusalCase{R"({"appearance":"sepia"})", R"(appearance: expected one of "light", "dark")"},
        RefusalCase{R"({"clock":{"start":"yesterday"}})", "clock.start: expected an ISO 8601 instant"},
        RefusalCase{R"({"permissions":{"screenRecording":"yes"}})",
                    "permissions.screenRecording: expected true or false"},
        RefusalCase{R"({"permissions":{"prompts":{"location":"maybe"}}})",
                    R"(permissions.prompts.location: expected one of "grant", "deny", "ignore")"},
        RefusalCase{R"({"privateFramework":{"activationDelay":-1}})",
                    "privateFramework.activationDelay: out of range (0 to 3600)"},
        RefusalCase{R"({"location":{"latitude":91,"longitude":0}})",
                    "location.latitude: out of range (-90 to 90)"},
        RefusalCase{R"({"location":{"latitude":52}})",
                    "location.longitude: is required with the other coordinate"},
        RefusalCase{R"({"hostStatistics":"guest"})", R"(hostStatistics: expected "host" or fixed figures)"},
        RefusalCase{R"({"hostStatistics":{"cpu":120}})", "hostStatistics.cpu: out of range (0 to 100)"},
        RefusalCase{R"({"weatherBaseUrl":"not a url"})",
                    R"(weatherBaseUrl: expected an address such as "http://127.0.0.1:8080")"},
        RefusalCase{R"({"installedApplications":[{"name":"Monitor"}]})",
                    "installedApplications[0].bundleId: is required"},
        RefusalCase{R"({"applications":[{"name":"A","items":[{"systemItem":2.5}]}]})",
                    "applications[0].items[0].systemItem: expected a whole number"},
        RefusalCase{R"({"applications":[{"name":"A","items":[{"pid":3}]}]})",
                    "applications[0].items[0].pid: out of range (0 to 0)"},
        RefusalCase{R"({"applications":[{"name":"A","items":[{"actions":["AXPress",3]}]}]})",
                    "applications[0].items[0].actions[1]: expected a text"},
        RefusalCase{R"({"applications":[{"name":"A","items":[{"color":"notacolour"}]}]})",
                    R"(applications[0].items[0].color: expected a colour such as "#ff8800")"},
        RefusalCase{R"({"applications":[{"name":"A","policy":"background"}]})",
                    R"(applications[0].policy: expected one of "regular", "accessory", "prohibited")"},
        RefusalCase{R"({"applications":[{"name":"Brisel"}]})",
                    "applications[0].name: is the program's own name"},
        RefusalCase{R"({"windows":[{"layer":0,"bounds":[1,2,3]}]})",
                    "windows[0].bounds: expected [x, y, width, height]"},
        RefusalCase{R"({"windows":[{"layer":0,"bounds":[1,2,"3",4]}]})",
                    "windows[0].bounds[2]: expected a number"},
        RefusalCase{R"({"windows":[{"raw":[1]}]})", "windows[0].raw: expected an object"},
        RefusalCase{R"([1,2])", "scenario: expected an object"},
        RefusalCase{"{\n\"displays\": [\n}", "line 3: object is missing after a comma"}));

// The scenario gives little more than names, so nearly every value checked below has to come from
// the parser's defaults.
TEST(ScenarioTest, FillsInTheDefaults) {
    QString error;
    // Three items for A (bare, fixed, and with its own position) and a bare one for B: the mix
    // that the position checks at the end rely on.
    const auto s = parseScenario(R"({"applications":[
        {"name":"A","items":[{},{"fixed":true},{"position":5}]},
        {"name":"B","items":[{}]}]})",
                                 &error);
    ASSERT_TRUE(s) << error.toStdString();
    // Leaving out `displays` gives one standard display, whereas an empty list is refused.
    ASSERT_EQ(s->displays.size(), 1u);
    EXPECT_EQ(s->displays[0].width, 1440);
    EXPECT_EQ(s->displays[0].height, 900);
    EXPECT_EQ(s->displays[0].menuBarHeight, 24);
    // With no reserved top given, the result equals the menu bar's height.
    EXPECT_EQ(s->displays[0].reservedTopOrDefault(), 24);
    EXPECT_EQ(s->displays[0].appMenuWidth, 320);
    EXPECT_FALSE(s->dark);
    EXPECT_TRUE(s->permissions.screenRecording);
    EXPECT_EQ(s->permissions.location, LocationAuthorization::AuthorizedAlways);
    // Permissions start out granted, and a location prompt, should one be needed, counts as
    // unanswered.
    EXPECT_EQ(s->permissions.locationPrompt, PromptAnswer::Ignore);
    EXPECT_FALSE(s->privateFramework.present);
    // The delay has its default even though the framework is absent, so a scenario can switch the
    // framework on without giving a delay.
    EXPECT_DOUBLE_EQ(s->privateFramework.activationDelay, 0.05);
    EXPECT_DOUBLE_EQ(s->location.delay, 0.2);
    // Unset, as opposed to the fixed figures that the next test supplies.
    EXPECT_FALSE(s->hostStatistics);

    const ApplicationConfig& a = s->applications[0];
    EXPECT_EQ(a.policy, ActivationPolicy::Regular);
    EXPECT_TRUE(a.running);
    EXPECT_TRUE(a.responsive);
    const ItemConfig& item = a.items[0];
    EXPECT_EQ(item.name, "Item-0");
    EXPECT_EQ(item.width, 22);
    EXPECT_EQ(item.actions, QStringList{"AXPress"});
    EXPECT_EQ(item.actionStatus, AXError::Success);
    EXPECT_TRUE(item.picture);
    EXPECT_TRUE(item.answersPid);
    // A title that is left out stays unset. That differs from a title given as null, which the
    // next test covers.
    EXPECT_FALSE(item.title);
    // Positions 100, 130, 160, … in file order for the movable items that give none.
    EXPECT_EQ(a.items[0].position, 100);
    EXPECT_EQ(a.items[2].position, 5);
    // The count runs on across applications, and only items needing a position use up a step. A's
    // first item takes 100, its fixed item and the one at 5 take nothing, so B's first gets 130.
    // Had the fixed item counted, it would be 160.
    EXPECT_EQ(s->applications[1].items[0].position, 130);
}

// Null means different things by field: for a placemark or a battery it means there is none, while
// for an item's attribute it is a value to be kept.
TEST(ScenarioTest, KeepsAttributesOfEveryKindAndNullPlacemarks) {
    QString error;
    const auto s = parseScenario(R"({
        "location": {"latitude": 1, "longitude": 2, "placemark": null},
        "hostStatistics": {"cpu": 10, "ram": 20, "disk": 30, "battery": null, "netDown": 1, "netUp": 2},
        "applications":[{"name":"A","items":[{"title":null,"description":"Wi-Fi, on","help":7,"pid":0}]}]})",
                                 &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_FALSE(s->location.placemark);
    ASSERT_TRUE(s->hostStatistics);
    EXPECT_FALSE(s->hostStatistics->battery);
    const ItemConfig& item = s->applications[0].items[0];
    // Two levels: the attribute is present, and the value it holds is null. Merging them would
    // lose the difference from an item without a title.
    ASSERT_TRUE(item.title);
    EXPECT_TRUE(item.title->isNull());
    EXPECT_EQ(item.description->toString(), "Wi-Fi, on");
    // The number 7 stays a number instead of being turned into text, so a scenario can give an
    // attribute an unexpected kind.
    EXPECT_TRUE(item.help->isDouble());
    // A `pid` of 0 is how a scenario says that the item does not answer with its process.
    EXPECT_FALSE(item.answersPid);
}

// Guards the properties of the default desktop that make it useful: many applications, awkward
// titles, wide text and too little room. Editing its items can break this test without any change
// to code.
TEST(ScenarioTest, TheBuiltInDesktopLoadsAndOverflowsWithEverythingShown) {
    const Scenario s = defaultScenario();
    EXPECT_EQ(s.name, "default");
    ASSERT_EQ(s.displays.size(), 1u);
    EXPECT_EQ(s.displays[0].width, 1440);
    EXPECT_EQ(s.displays[0].height, 900);
    // Widths are summed apart because fixed items reduce the room, while movable ones compete for
    // what is left.
    double movable = 0, fixed = 0;
    int others = 0;
    bool commaTitle = false, wideText = false;
    QStringList names;
    for (const auto& app : s.applications) {
        // An application that is not running must not count, or its widths would make the bar look
        // fuller than it is.
        if (!app.running) continue;
        // Counts applications, not items. One without a bundle identifier is left out, as is one
        // without items.
        if (app.bundleId && !app.bundleId->startsWith("com.apple.") && !app.items.empty()) ++others;
        for (const auto& item : app.items) {
            names << item.name;
            (item.fixed ? fixed : movable) += item.width;
            if (item.title && item.title->toString().contains(',')) commaTitle = true;
            if (!item.text.isEmpty() && item.width >= 100 && !item.fixed) wideText = true;
        }
    }
    for (const char* name : {"Clock", "BentoBox-0", "WiFi", "Battery", "Bluetooth", "NowPlaying", "Item-0"}) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
    EXPECT_GE(others, 10);
    EXPECT_TRUE(commaTitle);
    EXPECT_TRUE(wideText);
    // Brisel's chevron (24) and two shown separators (10 each) on top of the others' items.
    EXPECT_GT(movable + 44, s.displays[0].width - s.displays[0].appMenuWidth - fixed);
}

TEST(ScenarioTest, EveryShippedScenarioIsBuiltInAndLoadsWithAGlyphForEverySymbol) {
    const QStringList names = builtInScenarioNames();
    // Compares the order as well as the names, so adding a scenario means adding it here at its
    // place.
    EXPECT_EQ(names, QStringList({"default", "engine", "hung-app", "malformed-windows", "no-permissions"}));
    for (const QString& name : names) {
        QString error;
        const auto s = loadScenarioFile(scenarioFile(name), &error);
        EXPECT_TRUE(s) << name.toStdString() << ": " << error.toStdString();
        // Moves on to the next scenario instead of ending the test, so one run reports every file
        // that fails to load.
        if (!s) continue;
        // The name inside the file has to match the name it is asked for by.
        EXPECT_EQ(s->name, name);
        // A symbol without a glyph of its own shows as a letter in a box.
        for (const auto& app : s->applications) {
            for (const auto& item : app.items) {
                if (item.symbol.isEmpty()) continue;
                EXPECT_TRUE(hasSymbolGlyph(item.symbol))
                    << name.toStdString() << ": " << item.symbol.toStdString();
            }
        }
    }
}

// An installed program has no source tree: `--desktop engine` reads the scenario compiled in, while a
// file of the name, or any path, is read as it stands.
TEST(ScenarioTest, ADesktopArgumentNamesAFileElseABuiltInScenario) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The current directory belongs to the whole process, so it is remembered here and put back
    // after the table.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // An empty file is enough: `scenarioFile` is only asked for a path here, and this file is
    // never parsed.
    QFile own(QStringLiteral("hung-app"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    const struct {
        const char* given;
        const char* file;
    } cases[] = {
        {"engine", ":/resources/scenarios/engine.json"},
        {"engine.json", ":/resources/scenarios/engine.json"},
        {"hung-app", "hung-app"},
        {"scenarios/engine.json", "scenarios/engine.json"},
        {"/no/such/engine", "/no/such/engine"},
        {"nonesuch", "nonesuch"},
    };
    // `hung-app` is also built in, yet the file in the current directory wins.
    // `scenarios/engine.json` stays a path although its last part names a built-in scenario.
    // `nonesuch` comes back unchanged.
    for (const auto& c : cases) EXPECT_EQ(scenarioFile(c.given), QString::fromLatin1(c.file)) << c.given;
    // Done before `dir` goes out of scope and deletes the directory that the process would
    // otherwise still be standing in.
    QDir::setCurrent(previous);

    QString error;
    const auto engine = loadScenarioFile(scenarioFile(QStringLiteral("engine")), &error);
    ASSERT_TRUE(engine) << error.toStdString();
    EXPECT_EQ(engine->name, "engine");
    // The framework is absent by default, so this also shows that the file's own content was read.
    EXPECT_TRUE(engine->privateFramework.present);
}

}  // namespace
}  // namespace platform::desktop
