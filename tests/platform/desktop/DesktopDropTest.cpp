// Where a command-dragged item lands: every case of the drop rule that the product relies on, posted as
// the move engine posts them (mouse-down at the parking spot with the command flag, mouse-up at the
// target x, both addressed to the item's window and process).

#include "platform/api/Defaults.h"
#include "platform/api/StatusBar.h"
#include "support/TestDesktop.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

// Others' items as "Label:position" pairs, each the single 22-point item of an application of that name.
QByteArray scenarioWith(const QString& others) {
    // The fixed clock takes 100 points at the right of the bar. The row helper skips it, but its
    // width still shifts the x of the items to its left.
    QStringList apps{R"({"name":"Control Center","bundleId":"com.apple.controlcenter","policy":"accessory",
        "items":[{"name":"Clock","width":100,"fixed":true}]})"};
    for (const QString& entry : others.split(' ', Qt::SkipEmptyParts)) {
        // An entry needs its colon, because parts[1] is read without a check. "Vis:5" becomes an
        // application named Vis with one item of width 22 at position 5.
        const QStringList parts = entry.split(':');
        apps << QStringLiteral(R"({"name":"%1","bundleId":"com.example.%1","policy":"accessory",
            "items":[{"width":22,"position":%2}]})")
                    .arg(parts[0], parts[1]);
    }
    return (QStringLiteral(R"({"applications":[)") + apps.join(',') + "]}").toUtf8();
}

// The movable items found by label, together with their labels joined from left to right. Looking
// up a label that is not in the row throws std::out_of_range, since the operator goes through
// at().
struct Row {
    std::map<QString, StatusItemRecord> byLabel;
    QString order;
    const StatusItemRecord& operator[](const QString& label) const { return byLabel.at(label); }
};

// Own items are labelled by what follows the first dot of their name, so "Brisel.Main" becomes
// "Main"; other items take their owner's name. Labels have to be unique in a scenario: a repeated
// one would stand twice in the order while the map kept just the later record.
Row row(const DesktopModel& model) {
    Row r;
    QStringList labels;
    for (const auto& item : model.barItems()) {
        // Items pushed past the display's left edge still pass this check. With a 10000-point
        // separator and E1 shown, Sep starts at 1294 - 10000 = -8706, and the expected orders
        // still list it and its left neighbours.
        if (!item.onScreen || item.fixed) continue;
        QString label = item.own ? item.name.section('.', 1) : item.owner;
        if (label == "HiddenSeparator") label = "Sep";
        if (label == "AlwaysHiddenSeparator") label = "Always";
        r.byLabel[label] = item;
        labels << label;
    }
    r.order = labels.join(' ');
    return r;
}

// One arrangement of the bar, built in a fixed sequence: stored positions, then the desktop, then
// the own items. A smaller position stands further right, so 0, 32 and 64 put Main rightmost, then
// Sep, then Always. An item of another application at 40 therefore starts between Always and Sep,
// and one at 5 between Sep and Main.
class DropFixture {
public:
    DropFixture(const QString& others, double separator, std::optional<double> always) {
        testSupport::clearStoredDefaults();
        Defaults& defaults = Defaults::standard();
        // The positions are stored before any item exists, so that an item finds its place once it
        // gets its autosave name. The third one is stored even when the case has no such item.
        defaults.set("NSStatusItem Preferred Position Brisel.Main", Value(0));
        defaults.set("NSStatusItem Preferred Position Brisel.HiddenSeparator", Value(32));
        defaults.set("NSStatusItem Preferred Position Brisel.AlwaysHiddenSeparator", Value(64));
        desk = std::make_unique<TestDesktop>(scenarioWith(others));
        make("Brisel.Main", 24);
        make("Brisel.HiddenSeparator", separator);
        if (always) make("Brisel.AlwaysHiddenSeparator", *always);
    }
    // The items are released while the desktop still exists. The defaults are cleared last, so
    // positions that a drag wrote back do not leak into the next test.
    ~DropFixture() {
        items.clear();
        desk.reset();
        testSupport::clearStoredDefaults();
    }
    // The stored position is keyed by the autosave name, so the name must match one of the keys
    // set in the constructor. The vector keeps a reference to the item for the life of the
    // fixture.
    void make(const QString& name, double length) {
        auto item = StatusBar::system().statusItem(length);
        item->setAutosaveName(name);
        items.push_back(item);
    }
    Row now() const { return row(desk->model()); }
    void drag(const QString& label, double toX) {
        // The record is copied on purpose: now() returns a temporary row, and a reference into it
        // would dangle after this statement.
        const StatusItemRecord item = now()[label];
        desk->commandDrag(item.window, item.pid, toX);
    }

    std::unique_ptr<TestDesktop> desk;
    std::vector<std::shared_ptr<StatusItem>> items;
};

// One scenario, the drags to perform on it and the order expected on either side of them.
struct DropCase {
    const char* name;
    const char* others;
    // The length of Sep: 1 or 10 leaves its left neighbours on the display, while 10000 pushes
    // them off it. The next field does the same for Always, and nullopt means that item is not
    // created.
    double separator;
    std::optional<double> always;
    // Each step drags an item to the x that the function computes from the row as it stands.
    std::vector<std::pair<const char*, std::function<double(const Row&)>>> steps;
    // Labels from left to right, separated by single spaces, compared as whole strings with the
    // row's order.
    const char* before;
    const char* after;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

// The row's first x values that the back moves aim at (checked below).
constexpr double kHid2FirstX = 1227;
// Counted leftwards from the clock's left edge at 1340: Main takes 24 points (1316), Sep 1 (1315)
// and Hid1 22, which gives 1293.
constexpr double kLoneHiddenFirstX = 1293;
// Main starts at 1316, V1 at 1294 and V2 at 1272; half of V2's 22 points more is 1283.
constexpr double kV2FirstCentre = 1283;

// The x that leaves the item's right edge 2 points short of Main. With Main at 1316 and a 22-point
// item this is 1292.
double pinX(const Row& r, const char* item) { return r["Main"].x - r[item].width - 2; }
// The same distance measured from Sep. With Vis shown and a 1-point separator, Sep starts at 1293
// and the target is 1269.
double unpinX(const Row& r, const char* item) { return r["Sep"].x - r[item].width - 2; }

class DropRuleTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropRuleTest, LandsWhereTheProductExpects) {
    const DropCase& c = GetParam();
    DropFixture fixture(c.others, c.separator, c.always);
    // Checking the start order separately shows whether a failure comes from the scenario's setup
    // or from the drop.
    EXPECT_EQ(fixture.now().order.toStdString(), c.before);
    for (const auto& [label, toX] : c.steps) {
        // The target is computed from a fresh row at each step, because an earlier drag may have
        // moved the item or its neighbours. The functions that return a constant ignore the row
        // and aim at a place from before the first drag.
        fixture.drag(label, toX(fixture.now()));
        // Lets work that the drag queued run before the next step reads the row.
        fixture.desk->time().runFor(0.3);
    }
    EXPECT_EQ(fixture.now().order.toStdString(), c.after);
}

// In the staging case Main starts at 1316, so Alw is dragged to 1276 and ends between V2 and V1,
// not beside Main. In the case with both separators collapsed, E1 leaves the right side of Sep,
// which moves Sep 22 points to the right; E2's target of Sep.x - 240 is taken from that new place
// and puts E2 left of E1.
const std::vector<DropCase> kCases = {
    {"pinJustLeftOfTheChevron",
     "Vis:5 Hid1:40 Hid2:50 Alw:100",
     1,
     1,
     {{"Hid2", [](const Row& r) { return pinX(r, "Hid2"); }}},
     "Alw Always Hid2 Hid1 Sep Vis Main",
     "Alw Always Hid1 Sep Vis Hid2 Main"},
    {"unpinJustLeftOfTheSeparator",
     "Vis:5 Hid1:40 Alw:100",
     1,
     1,
     {{"Vis", [](const Row& r) { return unpinX(r, "Vis"); }}},
     "Alw Always Hid1 Sep Vis Main",
     "Alw Always Hid1 Vis Sep Main"},
    {"unpinWithTheAlwaysHiddenSeparatorAndAnEmptyHiddenZone",
     "Vis:5 Alw:100",
     1,
     1,
     {{"Vis", [](const Row& r) { return unpinX(r, "Vis"); }}},
     "Alw Always Sep Vis Main",
     "Alw Always Vis Sep Main"},
    {"unpinWithoutTheAlwaysHiddenSeparator",
     "Vis:5 Hid1:40",
     1,
     std::nullopt,
     {{"Vis", [](const Row& r) { return unpinX(r, "Vis"); }}},
     "Hid1 Sep Vis Main",
     "Hid1 Vis Sep Main"},
    {"stagingAtChevronLess40",
     "V1:5 V2:6 V3:7 Hid1:40 Alw:100",
     1,
     1,
     {{"Alw", [](const Row& r) { return r["Main"].x - 40; }}},
     "Alw Always Hid1 Sep V3 V2 V1 Main",
     "Always Hid1 Sep V3 V2 Alw V1 Main"},
    {"backToTheFirstXRestoresTheSlotNextToAOnePointSeparator",
     "V1:5 V2:6 Hid1:40 Hid2:50 Alw:100",
     1,
     1,
     {{"Hid2", [](const Row& r) { return r["Main"].x - 40; }},
      {"Hid2", [](const Row&) { return kHid2FirstX; }}},
     "Alw Always Hid2 Hid1 Sep V2 V1 Main",
     "Alw Always Hid2 Hid1 Sep V2 V1 Main"},
    {"aStagingThatMovedNothingThenBackKeepsTheSlotNextToAOnePointSeparator",
     "Hid1:40",
     1,
     std::nullopt,
     {{"Hid1", [](const Row& r) { return r["Main"].x - 40; }},
      {"Hid1", [](const Row&) { return kLoneHiddenFirstX; }}},
     "Hid1 Sep Main",
     "Hid1 Sep Main"},
    {"reHidingWithBothSeparatorsCollapsed",
     "E1:5 E2:6 Hid1:40 Alw:100",
     10000,
     10000,
     {{"E1", [](const Row& r) { return r["Sep"].x - 200; }},
      {"E2", [](const Row& r) { return r["Sep"].x - 240; }}},
     "Alw Always Hid1 Sep E2 E1 Main",
     "Alw Always E2 E1 Hid1 Sep Main"},
    {"reHidingIntoAFullHiddenZone",
     "E1:5 H1:40 H2:41 H3:42 H4:43 H5:44 H6:45 H7:46 H8:47 H9:48",
     10000,
     std::nullopt,
     {{"E1", [](const Row& r) { return r["Sep"].x - 200; }}},
     "H9 H8 H7 H6 H5 H4 H3 H2 H1 Sep E1 Main",
     "H9 E1 H8 H7 H6 H5 H4 H3 H2 H1 Sep Main"},
    {"selfTestCentreLess55AndBack",
     "V1:5 V2:6 V3:7",
     10,
     std::nullopt,
     {{"V2", [](const Row& r) { return std::trunc(r["V2"].x + r["V2"].width / 2) - 55; }},
      {"V2", [](const Row&) { return kV2FirstCentre; }}},
     "Sep V3 V2 V1 Main",
     "Sep V3 V2 V1 Main"},
    {"aDropInsideItsOwnFrameMovesNothing",
     "V1:5 V2:6 V3:7",
     10,
     std::nullopt,
     {{"V2", [](const Row& r) { return r["V2"].x - 20; }}},
     "Sep V3 V2 V1 Main",
     "Sep V3 V2 V1 Main"},
    {"farLeftGoesToTheLeftEnd",
     "V1:5 Hid1:40",
     10,
     std::nullopt,
     {{"V1", [](const Row&) { return -30000.0; }}},
     "Hid1 Sep V1 Main",
     "V1 Hid1 Sep Main"},
    {"farRightStopsLeftOfTheFixedItems",
     "V1:5 Hid1:40",
     10,
     std::nullopt,
     {{"Hid1", [](const Row&) { return 1430.0; }}},
     "Hid1 Sep V1 Main",
     "Sep V1 Main Hid1"},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DropRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ties the constants to the layout: if a width or the clock changes, this test fails and shows
// which constant is stale. The checks on a fixture come before the next one is built, because a
// new fixture clears and rewrites the shared defaults.
TEST(DropTest, TheBackMoveInTheTableUsesTheFirstX) {
    // The x the table's back move aims at is the item's left edge before it was staged.
    DropFixture fixture("V1:5 V2:6 Hid1:40 Hid2:50 Alw:100", 1, 1);
    EXPECT_EQ(fixture.now()["Hid2"].x, kHid2FirstX);
    // Directly left of the separator with nothing shown: staging at chevron − 40 lands in its own frame.
    DropFixture lone("Hid1:40", 1, std::nullopt);
    EXPECT_EQ(lone.now()["Hid1"].x, kLoneHiddenFirstX);
    EXPECT_EQ(lone.now()["Sep"].x, kLoneHiddenFirstX + 22);
    // With Main at 1316 this is 1300, which lies between Hid1's edges at 1293 and 1315.
    const double staged = lone.now()["Main"].x - 40 + 22 + 2;
    EXPECT_GT(staged, kLoneHiddenFirstX);
    EXPECT_LT(staged, kLoneHiddenFirstX + 22);
    DropFixture selfTest("V1:5 V2:6 V3:7", 10, std::nullopt);
    EXPECT_EQ(std::trunc(selfTest.now()["V2"].x + 11), kV2FirstCentre);
}

// Posts the two halves of a drag separately, which commandDrag does not allow, to show which
// mouse-up completes which mouse-down.
TEST(DropTest, OneDragIsPendingAndAnUpForAnotherWindowDoesNothing) {
    DropFixture fixture("A:5 B:6 C:7", 10, std::nullopt);
    const Row before = fixture.now();
    auto& events = SyntheticEvents::shared();
    const auto post = [&](EventType type, QPointF at, std::uint64_t flags, const StatusItemRecord& item) {
        events.post(EventTap::Session, TestDesktop::addressed(type, at, flags, item.window, item.pid));
    };
    post(EventType::LeftMouseDown, {-32000, -32000}, ModifierFlag::Command, before["A"]);
    post(EventType::LeftMouseDown, {-32000, -32000}, ModifierFlag::Command, before["C"]);  // replaces A's
    post(EventType::LeftMouseUp, {before["Main"].x - 24, 12}, 0, before["A"]);
    EXPECT_EQ(fixture.now().order, before.order) << "the up addresses a window that is not the pending one";
    EXPECT_EQ(fixture.now()["A"].window, before["A"].window);
    // The same point as the ignored mouse-up, now addressed to C. It still completes the drag, so
    // the mismatched one before it did not cancel what was pending. C goes from the left of B to
    // the place beside Main.
    post(EventType::LeftMouseUp, {before["Main"].x - 24, 12}, 0, before["C"]);
    EXPECT_EQ(fixture.now().order.toStdString(), "Sep B A C Main");
    EXPECT_EQ(fixture.now()["C"].window, before["C"].window) << "the window number is kept across moves";
    // The drag is over: another up does nothing.
    post(EventType::LeftMouseUp, {-5000, 12}, 0, before["C"]);
    EXPECT_EQ(fixture.now().order.toStdString(), "Sep B A C Main");
}

// Posts a mouse-down with no mouse-up, so the item must keep its x although the event's location
// is far off the display.
TEST(DropTest, TheItemStaysInPlaceBetweenDownAndUp) {
    DropFixture fixture("A:5 B:6", 10, std::nullopt);
    const Row before = fixture.now();
    SyntheticEvents::shared().post(
        EventTap::Session,
        TestDesktop::addressed(EventType::LeftMouseDown, {-32000, -32000}, ModifierFlag::Command,
                               before["B"].window, before["B"].pid));
    EXPECT_EQ(fixture.now()["B"].x, before["B"].x);
    EXPECT_EQ(SyntheticEvents::shared().pointerLocation(), QPointF(0, 0))
        << "the parking spot clamps to the main display's top-left corner";
}

TEST(DropTest, FixedItemsAndMisaddressedDragsNeverMove) {
    DropFixture fixture("A:5 B:6", 10, std::nullopt);
    const auto clock = fixture.desk->item("Control Center", "Clock").value();
    fixture.desk->commandDrag(clock.window, clock.pid, 400);
    EXPECT_EQ(fixture.desk->item("Control Center", "Clock")->x, clock.x);
    const Row before = fixture.now();
    // The window is A's but the process is B's, so the pair does not match and the order has to
    // stay.
    fixture.desk->commandDrag(before["A"].window, before["B"].pid, 400);  // another process
    EXPECT_EQ(fixture.now().order, before.order);
    MouseEvent up =
        TestDesktop::addressed(EventType::LeftMouseUp, {400, 12}, 0, before["A"].window, before["A"].pid);
    // The mouse-down posted next is complete, so this one missing field is what keeps the mouse-up
    // from dropping A at 400.
    up.integerFields.erase(EventField::windowUnderMousePointer);
    SyntheticEvents::shared().post(
        EventTap::Session,
        TestDesktop::addressed(EventType::LeftMouseDown, {-32000, -32000}, ModifierFlag::Command,
                               before["A"].window, before["A"].pid));
    SyntheticEvents::shared().post(EventTap::Session, up);
    EXPECT_EQ(fixture.now().order, before.order) << "an up without every addressing field is no drop";
}

TEST(DropTest, PositionsBecomeDistancesAndBriselsAreWrittenBack) {
    DropFixture fixture("A:5 B:6", 10, std::nullopt);
    const Row before = fixture.now();
    EXPECT_EQ(before.order.toStdString(), "Sep B A Main");
    fixture.drag("Sep", 1430);
    EXPECT_EQ(fixture.now().order.toStdString(), "B A Main Sep");
    const Row after = fixture.now();
    // After the drop a position is the total width of the movable items to the right: nothing for
    // Sep, Sep's 10 for Main, and 10 + 24 = 34 for A. The fixed clock is not counted.
    EXPECT_EQ(after["Sep"].position, 0);
    EXPECT_EQ(after["Main"].position, 10);
    EXPECT_EQ(after["A"].position, 34);
    // The stored values are read after queued work has run. Main's then changes from the 0 set by
    // the fixture to 10, and the separator's from 32 to 0.
    fixture.desk->time().runUntilIdle();
    const auto stored = Defaults::standard().object("NSStatusItem Preferred Position Brisel.Main");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toInteger(), 10);
    EXPECT_EQ(
        Defaults::standard().object("NSStatusItem Preferred Position Brisel.HiddenSeparator")->toInteger(),
        0);
}

TEST(DropTest, OtherApplicationsPositionsPersistForTheNextStartOnTheScenario) {
    const QString path = QDir::tempPath() + "/brisel-desktop-state-test.json";
    // A file left by an earlier run would replace the scenario's positions and spoil the first
    // arrangement.
    QFile::remove(path);
    DesktopOptions options;
    options.statePath = path;
    {
        // The inner scope destroys the first desktop before the second one starts from the same
        // state file.
        testSupport::clearStoredDefaults();
        TestDesktop desk(scenarioWith("A:100 B:130"), options);
        const auto a = desk.item("A").value();
        const auto b = desk.item("B").value();
        // A starts at 1318 and B at 1296, left of the clock at 1340. The drag aims at 1317, and B
        // ends at 1318, where A was.
        desk.commandDrag(b.window, b.pid,
                         a.x + a.width - 1 - b.width);  // p just inside A, right of its left edge
        ASSERT_EQ(desk.item("B")->x, a.x + a.width - b.width);
    }
    // The scenario text is the same as before and by itself would put B (130) left of A (100), so
    // finding B on the right shows that the saved state takes precedence.
    TestDesktop again(scenarioWith("A:100 B:130"), options);
    EXPECT_GT(again.item("B")->x, again.item("A")->x) << "the arrangement survives the restart";
    QFile::remove(path);
}

}  // namespace
}  // namespace platform::desktop
