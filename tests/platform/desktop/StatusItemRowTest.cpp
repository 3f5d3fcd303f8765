// The row of status items on its own: the right-anchored layout by preferred position with the fixed
// items at the right end, what is on display, and every case of where a dropped item lands.

#include "platform/desktop/StatusItemRow.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace platform::desktop {
namespace {

// A row on a 1440×900 display with a 320-point application-menu zone, described item by item in the
// order the items were made: "Label" is 22 points wide, "Label:W" W points; "@P" gives the preferred
// position, "!" makes the item fixed. Example: "Clock:100! Vis@5 Main:24@0".
class Row {
public:
    explicit Row(const QString& items) : row(DisplayConfig{}) {
        // The parts have a fixed order: label, width, position, mark. "Main:24@0" gives Main, 24
        // and 0; "Clock:100!" gives Clock and 100, no position, and the mark. A position may be
        // negative, a width may not.
        static const QRegularExpression itemPattern(
            QStringLiteral(R"(^(\w+)(?::([\d.]+))?(?:@(-?[\d.]+))?(!?)$)"));
        // Windows are numbered from 100 in the order of the description, and `order` takes the
        // same number. That order settles where items with equal positions stand, so moving an
        // entry within a description can change the layout.
        quint32 window = 100;
        for (const QString& entry : items.split(' ', Qt::SkipEmptyParts)) {
            const auto match = itemPattern.match(entry);
            if (!match.hasMatch()) {
                // A badly written entry fails the test but does not stop it. The label stays
                // unknown, and a later lookup of it throws from at().
                ADD_FAILURE() << "bad item " << entry.toStdString();
                continue;
            }
            RowItem item;
            item.window = window++;
            item.order = item.window;
            // An entry without a width or a position keeps the default that RowItem brings.
            if (match.hasCaptured(2)) item.width = match.captured(2).toDouble();
            if (match.hasCaptured(3)) item.position = match.captured(3).toDouble();
            // The last group takes part in every match, if only with empty text, so it is tested
            // for being empty and not with hasCaptured.
            item.fixed = !match.captured(4).isEmpty();
            windows[match.captured(1)] = item.window;
            labels[item.window] = match.captured(1);
            row.add(item);
        }
        // Laid out once after the last add, so a test can read x values right after making the
        // row.
        row.layout();
    }

    const RowItem& operator[](const QString& label) const { return *row.find(windows.at(label)); }
    // For changing an item in place. A new width, `hidden` or `exists` shows in the places of the
    // row only after the next layout().
    RowItem& item(const QString& label) { return *row.find(windows.at(label)); }
    bool drop(const QString& label, double toX) { return row.drop(windows.at(label), toX); }
    bool onDisplay(const QString& label) const { return row.onDisplay((*this)[label]); }
    // The labels of the movable items in the row, left to right.
    QString order() const {
        // Fixed items are left out, so the expected orders below never name the clock. A movable
        // item added past the constructor needs an entry in `labels` first, or at() throws here.
        QStringList order;
        for (const RowItem* item : row.leftToRight()) {
            if (!item->fixed) order << labels.at(item->window);
        }
        return order.join(' ');
    }

    StatusItemRow row;
    std::map<QString, quint32> windows;
    std::map<quint32, QString> labels;
};

// Brisel's chevron, its separator and, when given, the always-hidden separator, as the product first places
// them (positions 0, 32, 64), after other applications' items and the fixed clock.
QString withBrisel(const QString& others, double separator, std::optional<double> always) {
    // With "Vis@5", 1 and no third argument this gives "Clock:100! Vis@5 Main:24@0 Sep:1@32".
    // Positions grow to the left, so what the caller puts between 0 and 32 stands between chevron
    // and separator, between 32 and 64 in the hidden zone, and above 64 left of the always-hidden
    // separator.
    QString items =
        QStringLiteral("Clock:100! ") + others + QStringLiteral(" Main:24@0 Sep:%1@32").arg(separator);
    if (always) items += QStringLiteral(" Always:%1@64").arg(*always);
    return items;
}

// ---------------------------------------------------------------- layout

struct LayoutCase {
    const char* name;
    const char* items;
    const char* xs;         // "Label=x …"
    const char* onDisplay;  // "Label …" on display, "!Label" not
};

// GoogleTest finds this by its name and prints the case by its name when a test fails.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RowLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RowLayoutTest, PlacesEveryItem) {
    const LayoutCase& c = GetParam();
    const Row row(QString::fromUtf8(c.items));
    for (const QString& pair : QString::fromUtf8(c.xs).split(' ', Qt::SkipEmptyParts)) {
        // Splits "Sep=-8684" at the sign: the first section is the label, the rest the x, which
        // may be negative.
        const QString label = pair.section('=', 0, 0);
        EXPECT_EQ(row[label].x, pair.section('=', 1).toDouble()) << label.toStdString();
        // The frame starts at the top of the display and is 24 high, whatever the item's width.
        EXPECT_EQ(row.row.frame(row[label]), QRectF(row[label].x, 0, row[label].width, 24));
    }
    for (QString label : QString::fromUtf8(c.onDisplay).split(' ', Qt::SkipEmptyParts)) {
        const bool expected = !label.startsWith('!');
        if (!expected) label.remove(0, 1);
        EXPECT_EQ(row.onDisplay(label), expected) << label.toStdString();
    }
}

// Places are counted from 1440 leftwards, fixed items first. In the first case they take 130, so
// the movable row ends at 1310: A stands at 1310 - 22 = 1288 and B at 1266. In the fourth, Sep's
// 10000 points lead from 1316 to -8684 and take A along. In the last, Wide starts exactly at 320,
// the end of the menu zone, and is on display, while In at 319 is not. An empty last field checks
// no display state.
const LayoutCase kLayoutCases[] = {
    {"fixedItemsStandAtTheRightEndInTheirOrder", "Bento:30! Clock:100! A@100 B@130",
     "Bento=1310 Clock=1340 A=1288 B=1266", "Bento Clock A B"},
    {"ascendingPositionsFromTheRight", "C@160 A@100 B@130", "A=1418 B=1396 C=1374", "A B C"},
    {"onEqualPositionsTheItemMadeEarlierStandsFurtherRight", "A@10 B@10 C@5", "C=1418 A=1396 B=1374", ""},
    {"aLongItemPushesTheItemsLeftOfItOffTheDisplay", "Clock:100! A@100 Main:24@0 Sep:10000@32",
     "Main=1316 Sep=-8684 A=-8706", "Main !Sep !A"},
    {"theApplicationMenuZoneIsNotOnDisplay", "Clock:100! Wide:1020@0 In:1@5", "Wide=320 In=319", "Wide !In"},
};

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RowLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatusItemRowTest, ItemsThatDoNotExistOrAreHiddenLeaveTheRowAndItClosesRanks) {
    Row row("Clock:100! A@5 B@10 C@15");
    row.item("A").hidden = true;
    row.item("Clock").exists = false;
    // True says that something moved. B goes from 1296 to 1418, since both the clock's 100 points
    // and A's 22 are free.
    EXPECT_TRUE(row.row.layout());
    EXPECT_EQ(row.order(), "C B");
    EXPECT_EQ(row["B"].x, 1418) << "the fixed item's width is free again";
    EXPECT_FALSE(row.onDisplay("A"));
    // A stood at 1318 before it was hidden. The row now begins at 1396 with C, so a point in A's
    // old place hits nothing.
    EXPECT_FALSE(row.row.itemAt({row["A"].x + 5, 12}));
    // With no fixed item left, the movable row reaches the edge of the display.
    EXPECT_EQ(row.row.movableRight(), 1440);
    EXPECT_FALSE(row.row.layout()) << "nothing moved";
    row.item("A").hidden = false;
    EXPECT_TRUE(row.row.layout());
    // Hiding did not touch A's position of 5, so it comes back at the right end.
    EXPECT_EQ(row.order(), "C B A");
}

TEST(StatusItemRowTest, AnItemHiddenSinceItWasMadeIsPlacedWhereItWouldJoinWithoutMovingTheOthers) {
    Row row("Clock:100! A@100 B@130");
    RowItem late;
    late.window = 7;
    late.order = 7;
    late.position = 115;  // between A and B
    late.hidden = true;
    RowItem lateFixed;
    lateFixed.window = 8;
    lateFixed.order = 8;
    lateFixed.width = 30;
    lateFixed.fixed = true;
    lateFixed.hidden = true;
    row.row.add(late);
    row.row.add(lateFixed);
    // The item was added past the constructor, so its label is entered by hand; order() needs it
    // once Late is shown.
    row.windows["Late"] = 7;
    row.labels[7] = "Late";
    // True although no shown item moved: the two new items got their first places.
    EXPECT_TRUE(row.row.layout());
    const RowItem& hidden = *row.row.find(7);
    const RowItem& hiddenFixed = *row.row.find(8);
    ASSERT_TRUE(hidden.placed);
    ASSERT_TRUE(hiddenFixed.placed);
    EXPECT_EQ(row["A"].x, 1318);
    EXPECT_EQ(row["B"].x, 1296);
    EXPECT_EQ(row["Clock"].x, 1340);
    EXPECT_FALSE(row.row.onDisplay(hidden));
    // Late would join directly left of A, at 1318 - 22 = 1296, which is just where B stands. Its
    // frame therefore covers B's, and the point belongs to B because a hidden item is not hit.
    EXPECT_EQ(row.row.itemAt(row.row.frame(hidden).center())->window, row["B"].window);
    const QRectF hiddenFrame = row.row.frame(hidden);
    const QRectF hiddenFixedFrame = row.row.frame(hiddenFixed);
    EXPECT_FALSE(row.row.layout()) << "hidden, they keep their places";

    row.item("A").hidden = true;
    row.row.layout();
    // With A gone the place at A's left is further right, yet an item that is already placed does
    // not follow while it is hidden.
    EXPECT_EQ(row.row.frame(hidden), hiddenFrame);
    row.item("A").hidden = false;
    row.row.find(7)->hidden = false;
    EXPECT_TRUE(row.row.layout());
    EXPECT_EQ(row.row.frame(hidden), hiddenFrame) << "it joins where it stood";
    EXPECT_EQ(row.order(), "B Late A");
    // Late takes 1296 and pushes B one item width to the left, from 1296 to 1274.
    EXPECT_EQ(row["B"].x, 1274);
    row.row.find(8)->hidden = false;
    EXPECT_TRUE(row.row.layout());
    EXPECT_EQ(row.row.frame(hiddenFixed), hiddenFixedFrame);
}

TEST(StatusItemRowTest, LengthsRelayTheRowAndTheItemAtAPointIsOnDisplay) {
    Row row("Clock:100! A@100 Sep:10@32");
    EXPECT_EQ(row["A"].x, 1308);
    row.item("Sep").width = 40;
    EXPECT_TRUE(row.row.layout());
    // The right end stays at 1340, so Sep at 40 points begins at 1300 and A at 1278. The points
    // below use this: 1290 lies in A, 1301 just inside Sep.
    EXPECT_EQ(row["A"].x, 1278);
    EXPECT_EQ(row.row.itemAt({1290, 12})->window, row["A"].window);
    EXPECT_EQ(row.row.itemAt({1301, 23})->window, row["Sep"].window);
    EXPECT_FALSE(row.row.itemAt({1290, 24.5})) << "below the bar";
    // Left of the row's first item, where nothing stands.
    EXPECT_FALSE(row.row.itemAt({200, 12}));
}

TEST(StatusItemRowTest, TheLeftEndPositionLiesBeyondEveryMovableItemThatExists) {
    Row row("Clock:100! A@100 B@130 C@500");
    row.item("C").exists = false;
    row.item("B").hidden = true;
    // One more than the largest position that counts: 130 of the hidden B, not 500 of the missing
    // C. The argument is a window to leave out, 0 for none, so without B the answer comes from A's
    // 100. A row with just fixed items gives 0.
    EXPECT_EQ(row.row.leftEndPosition(0), 131) << "hidden items keep their place, missing ones do not";
    EXPECT_EQ(row.row.leftEndPosition(row["B"].window), 101);
    EXPECT_EQ(Row("Clock:100!").row.leftEndPosition(0), 0);
}

TEST(StatusItemRowTest, UnpluggedTheFramesKeepTheirLastValuesUntilTheDisplaysComeBack) {
    Row row("Clock:100! A@100 Sep:10@32");
    const QRectF before = row.row.frame(row["A"]);
    row.row.setPlugged(false);
    row.item("Sep").width = 40;
    row.row.layout();
    EXPECT_EQ(row.row.frame(row["A"]), before);
    // The frame keeps the old 10 points although the item's width is already 40, so frame and
    // width can differ while unplugged.
    EXPECT_EQ(row.row.frame(row["Sep"]).width(), 10);
    EXPECT_FALSE(row.onDisplay("A"));
    EXPECT_FALSE(row.row.itemAt(before.center()));
    row.row.setPlugged(true);
    EXPECT_TRUE(row.row.layout());
    // The new width takes effect with the first layout after plugging in: 1340 - 40 - 22 = 1278.
    EXPECT_EQ(row["A"].x, 1278);
    EXPECT_TRUE(row.onDisplay("A"));
}

TEST(StatusItemRowTest, AnItemMadeWhileUnpluggedTakesItsPlaceAndTheOthersKeepTheirFrames) {
    Row row("Clock:100! A@100");
    row.row.setPlugged(false);
    RowItem late;
    late.window = 7;
    late.order = 7;
    late.width = 30;
    late.position = 0;  // the right end of the movable row, where A stands
    row.row.add(late);
    // An item without a place still gets one while unplugged, and that counts as a change. It
    // stands at 1340 - 30 = 1310 and overlaps A, whose frame stays at 1318 to 1340.
    EXPECT_TRUE(row.row.layout());
    const RowItem& placed = *row.row.find(7);
    ASSERT_TRUE(placed.placed);
    EXPECT_EQ(placed.x, 1310);
    EXPECT_EQ(row.row.frame(placed), QRectF(1310, 0, 30, 24));
    EXPECT_FALSE(row.row.onDisplay(placed));
    EXPECT_EQ(row["A"].x, 1318) << "A keeps its last frame while unplugged";
    EXPECT_FALSE(row.row.layout()) << "nothing more to place";
    row.row.setPlugged(true);
    EXPECT_TRUE(row.row.layout());
    // The overlap is resolved with the display back: A moves left of the new item, to 1310 - 22 =
    // 1288, and the new item stays.
    EXPECT_EQ(row["A"].x, 1288);
    EXPECT_EQ(placed.x, 1310);
    EXPECT_TRUE(row.row.onDisplay(placed));
}

// ---------------------------------------------------------------- where a dropped item lands

using ToX = std::function<double(const Row& now, const Row& first)>;

// `before` is checked ahead of the steps, so a case whose description does not give the intended
// row fails there and not with a puzzling result. The targets are functions because an earlier
// step shifts the items that a later one aims at.
struct DropCase {
    const char* name;
    QString items;
    // Each step drags an item to the x computed from the row as it stands and as it stood first.
    std::vector<std::pair<const char*, ToX>> steps;
    const char* before;
    const char* after;
    const char* onDisplay = "";  // after the steps: "Label …" on display, "!Label" not
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

// Directly left of the chevron, and directly left of the separator.
double pinX(const Row& r, const char* item) { return r["Main"].x - r[item].width - 2; }
// Puts the item's right edge two points left of the separator. With Sep at 1293 and an item 22
// wide this gives 1269.
double unpinX(const Row& r, const char* item) { return r["Sep"].x - r[item].width - 2; }
// An x from before the first step, for dragging an item back to where it stood; the offset makes
// it miss by a chosen amount.
ToX firstX(const char* item, double offset = 0) {
    return [item, offset](const Row&, const Row& first) { return first[item].x + offset; };
}

class RowDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(RowDropTest, LandsByTheDropRule) {
    const DropCase& c = GetParam();
    Row row(c.items);
    // A second row from the same description that is never dragged, so it keeps the starting
    // places.
    const Row first(c.items);
    EXPECT_EQ(row.order().toStdString(), c.before);
    // The target is computed just before each drop, from the row as the earlier steps left it.
    for (const auto& [label, toX] : c.steps) row.drop(label, toX(row, first));
    EXPECT_EQ(row.order().toStdString(), c.after);
    for (QString label : QString::fromUtf8(c.onDisplay).split(' ', Qt::SkipEmptyParts)) {
        const bool expected = !label.startsWith('!');
        if (!expected) label.remove(0, 1);
        EXPECT_EQ(row.onDisplay(label), expected) << label.toStdString();
    }
}

// The moves back show why an item's previous slot matters. Hid2 starts at 1227 with Hid1 at 1249.
// Staged at 1316 - 40 = 1276, it lands between V2 and V1 and pushes Hid1 to 1227, so its old x now
// lies on Hid1. Dropped there it still returns to the left of Hid1; 0.5 off does too, but 0.6 off
// it lands right of the separator. In the self-test case the way back aims at the old centre,
// 1283, which is 11 points off the old x of 1272, yet the order is restored.
const DropCase kDropCases[] = {
    {"aPinLandsDirectlyLeftOfTheChevron",
     withBrisel("Vis@5 Hid1@40 Hid2@50 Alw@100", 1, 1),
     {{"Hid2", [](const Row& r, const Row&) { return pinX(r, "Hid2"); }}},
     "Alw Always Hid2 Hid1 Sep Vis Main",
     "Alw Always Hid1 Sep Vis Hid2 Main",
     "Hid2"},
    {"anUnpinLandsDirectlyLeftOfTheSeparator",
     withBrisel("Vis@5 Hid1@40 Alw@100", 1, 1),
     {{"Vis", [](const Row& r, const Row&) { return unpinX(r, "Vis"); }}},
     "Alw Always Hid1 Sep Vis Main",
     "Alw Always Hid1 Vis Sep Main"},
    {"anUnpinWithTheAlwaysHiddenSeparatorAndAnEmptyHiddenZone",
     withBrisel("Vis@5 Alw@100", 1, 1),
     {{"Vis", [](const Row& r, const Row&) { return unpinX(r, "Vis"); }}},
     "Alw Always Sep Vis Main",
     "Alw Always Vis Sep Main"},
    {"anUnpinWithoutTheAlwaysHiddenSeparator",
     withBrisel("Vis@5 Hid1@40", 1, std::nullopt),
     {{"Vis", [](const Row& r, const Row&) { return unpinX(r, "Vis"); }}},
     "Hid1 Sep Vis Main",
     "Hid1 Vis Sep Main"},
    {"stagingAtTheChevronLess40IsOnDisplay",
     withBrisel("V1@5 V2@6 V3@7 Hid1@40 Alw@100", 1, 1),
     {{"Alw", [](const Row& r, const Row&) { return r["Main"].x - 40; }}},
     "Alw Always Hid1 Sep V3 V2 V1 Main",
     "Always Hid1 Sep V3 V2 Alw V1 Main",
     "Alw"},
    {"theMoveBackRestoresTheSlotNextToAOnePointSeparator",
     withBrisel("V1@5 V2@6 Hid1@40 Hid2@50 Alw@100", 1, 1),
     {{"Hid2", [](const Row& r, const Row&) { return r["Main"].x - 40; }}, {"Hid2", firstX("Hid2")}},
     "Alw Always Hid2 Hid1 Sep V2 V1 Main",
     "Alw Always Hid2 Hid1 Sep V2 V1 Main",
     "Hid2"},
    {"aStagingThatMovedNothingIsThePreviousMoveNextToAOnePointSeparator",
     withBrisel("Hid1@40", 1, std::nullopt),
     {{"Hid1", [](const Row& r, const Row&) { return r["Main"].x - 40; }}, {"Hid1", firstX("Hid1")}},
     "Hid1 Sep Main",
     "Hid1 Sep Main",
     "Hid1"},
    {"theMoveBackWithinHalfAPoint",
     withBrisel("V1@5 V2@6 Hid1@40 Hid2@50 Alw@100", 1, 1),
     {{"Hid2", [](const Row& r, const Row&) { return r["Main"].x - 40; }}, {"Hid2", firstX("Hid2", 0.5)}},
     "Alw Always Hid2 Hid1 Sep V2 V1 Main",
     "Alw Always Hid2 Hid1 Sep V2 V1 Main"},
    {"moreThanHalfAPointOffIsNoMoveBack",
     withBrisel("V1@5 V2@6 Hid1@40 Hid2@50 Alw@100", 1, 1),
     {{"Hid2", [](const Row& r, const Row&) { return r["Main"].x - 40; }}, {"Hid2", firstX("Hid2", 0.6)}},
     "Alw Always Hid2 Hid1 Sep V2 V1 Main",
     "Alw Always Hid1 Sep Hid2 V2 V1 Main"},
    {"theMoveBackToTheLeftEnd",
     "Clock:100! V1@5 V2@6 L@50 Main:24@0",
     {{"L", [](const Row& r, const Row&) { return r["Main"].x - 40; }}, {"L", firstX("L")}},
     "L V2 V1 Main",
     "L V2 V1 Main"},
    {"reHidingWithBothSeparatorsCollapsed",
     withBrisel("E1@5 E2@6 Hid1@40 Alw@100", 10000, 10000),
     {{"E1", [](const Row& r, const Row&) { return r["Sep"].x - 200; }},
      {"E2", [](const Row& r, const Row&) { return r["Sep"].x - 240; }}},
     "Alw Always Hid1 Sep E2 E1 Main",
     "Alw Always E2 E1 Hid1 Sep Main",
     "!E1 !E2 Main"},
    {"reHidingIntoAFullHiddenZone",
     withBrisel("E1@5 H1@40 H2@41 H3@42 H4@43 H5@44 H6@45 H7@46 H8@47 H9@48", 10000, std::nullopt),
     {{"E1", [](const Row& r, const Row&) { return r["Sep"].x - 200; }}},
     "H9 H8 H7 H6 H5 H4 H3 H2 H1 Sep E1 Main",
     "H9 E1 H8 H7 H6 H5 H4 H3 H2 H1 Sep Main",
     "!E1"},
    {"insideACollapsedSeparatorLandsDirectlyRightOfIt",
     withBrisel("V1@5 H1@40", 10000, std::nullopt),
     {{"H1", [](const Row& r, const Row&) { return r["Sep"].x + 100; }}},
     "H1 Sep V1 Main",
     "Sep H1 V1 Main",
     "H1"},
    {"theSelfTestsCentreLess55AndBack",
     withBrisel("V1@5 V2@6 V3@7", 10, std::nullopt),
     {{"V2", [](const Row& r, const Row&) { return std::trunc(r["V2"].x + r["V2"].width / 2) - 55; }},
      {"V2", [](const Row&, const Row& first) { return std::trunc(first["V2"].x + first["V2"].width / 2); }}},
     "Sep V3 V2 V1 Main",
     "Sep V3 V2 V1 Main"},
    {"insideItsOwnFrameNothingMoves",
     withBrisel("V1@5 V2@6 V3@7", 10, std::nullopt),
     {{"V2", [](const Row& r, const Row&) { return r["V2"].x - 20; }}},
     "Sep V3 V2 V1 Main",
     "Sep V3 V2 V1 Main"},
    {"withNoSeamItGoesToTheLeftEnd",
     withBrisel("V1@5 Hid1@40", 10, std::nullopt),
     {{"V1", [](const Row&, const Row&) { return -30000.0; }}},
     "Hid1 Sep V1 Main",
     "V1 Hid1 Sep Main",
     "V1"},
    {"theRightEndOfTheRowIsASeamLeftOfTheFixedItems",
     withBrisel("V1@5 Hid1@40", 10, std::nullopt),
     {{"Hid1", [](const Row&, const Row&) { return 1430.0; }}},
     "Hid1 Sep V1 Main",
     "Sep V1 Main Hid1",
     "Hid1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RowDropTest, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The row starts with Main at 1316, A at 1294, B at 1272 and Sep at 1262, and the drop brings Sep
// to the right end. The new positions measure from 1340 to each item's right edge: Sep 0, Main 10
// behind Sep's width, A 10 + 24 = 34, B 34 + 22 = 56. The positions given in the description are
// replaced, also for items that were not dragged.
TEST(StatusItemRowDropTest, PositionsBecomeDistancesFromTheRightEndAndTheWindowIsKept) {
    Row row(withBrisel("A@5 B@6", 10, std::nullopt));
    const quint32 sep = row["Sep"].window;
    ASSERT_TRUE(row.drop("Sep", 1430));
    EXPECT_EQ(row.order(), "B A Main Sep");
    EXPECT_EQ(row["Sep"].position, 0);
    EXPECT_EQ(row["Main"].position, 10);
    EXPECT_EQ(row["A"].position, 34);
    EXPECT_EQ(row["B"].position, 56);
    EXPECT_EQ(row["Sep"].window, sep);
    EXPECT_EQ(row["Sep"].x, 1330);
    // The drop remembers where the item stood: its left edge and the item directly left of it.
    // Both serve a later move back.
    ASSERT_TRUE(row["Sep"].previous);
    EXPECT_EQ(row["Sep"].previous->left, 1262);
    EXPECT_FALSE(row["Sep"].previous->leftNeighbour) << "it stood at the left end";
}

TEST(StatusItemRowDropTest, NoMoveBackWhenTheItemThatStoodLeftOfItHasGone) {
    Row row(withBrisel("V1@5 V2@6 Hid1@40 Hid2@50 Alw@100", 1, 1));
    const double first = row["Hid2"].x;
    ASSERT_TRUE(row.drop("Hid2", row["Main"].x - 40));
    // The remembered slot is tied to this neighbour, so the x of 1227 alone is not enough to
    // return to it.
    row.item("Always").exists = false;  // the item that stood directly left of Hid2
    row.row.layout();
    EXPECT_EQ(row.order(), "Alw Hid1 Sep V2 Hid2 V1 Main");
    row.drop("Hid2", first);
    // With the neighbour still there, the same drop would put Hid2 left of Hid1, as in the table's
    // case of the move back. Here it ends right of Sep.
    EXPECT_EQ(row.order(), "Alw Hid1 Sep Hid2 V2 V1 Main") << "by the seams, not by the previous slot";
}

TEST(StatusItemRowDropTest, FixedHiddenAndUnknownItemsDoNotMove) {
    Row row(withBrisel("A@5 B@6", 10, std::nullopt));
    const QString before = row.order();
    EXPECT_FALSE(row.drop("Clock", 400));
    EXPECT_EQ(row["Clock"].x, 1340);
    row.item("A").hidden = true;
    // Hiding takes effect with a layout, so the row is laid out before the drop is tried.
    row.row.layout();
    EXPECT_FALSE(row.drop("A", 400));
    // The row's windows are numbered from 100 upwards, so this number belongs to no item.
    EXPECT_FALSE(row.row.drop(9999, 400));
    row.item("A").hidden = false;
    row.row.layout();
    // A refused drop leaves the positions alone too: shown again, A returns to its old place.
    EXPECT_EQ(row.order(), before);
}

// While no display is plugged the frames stay as they were, but each drop lands as it would on the
// display: after the same drags the row comes back laid out as a row that was never unplugged.
TEST(StatusItemRowDropTest, UnpluggedDropsLandAsTheyWouldOnTheDisplay) {
    // The target depends on the starting row alone, since the unplugged row's frames do not change
    // between drags and both rows must be given the same x.
    struct Drag {
        const char* item;
        std::function<double(const Row& first)> toX;
    };
    // With this row the chevron stands at 1316, so items are staged at 1276.
    const auto chevronLess40 = [](const Row& first) { return first["Main"].x - 40; };
    const std::vector<std::pair<const char*, std::vector<Drag>>> cases = {
        {"staged and back", {{"Hid2", chevronLess40}, {"Hid2", [](const Row& f) { return f["Hid2"].x; }}}},
        {"two staged and back",
         {{"Hid2", chevronLess40},
          {"Hid2", [](const Row& f) { return f["Hid2"].x; }},
          {"Hid1", chevronLess40},
          {"Hid1", [](const Row& f) { return f["Hid1"].x; }}}},
        {"pinned, then another unpinned",
         {{"Hid1", [](const Row& f) { return pinX(f, "Hid1"); }},
          {"V1", [](const Row& f) { return unpinX(f, "V1"); }}}},
    };
    const QString items = withBrisel("V1@5 Hid1@40 Hid2@50", 1, std::nullopt);
    for (const auto& [name, drags] : cases) {
        SCOPED_TRACE(name);
        const Row first(items);
        Row plugged(items);
        Row unplugged(items);
        unplugged.row.setPlugged(false);
        for (const Drag& drag : drags) {
            const double toX = drag.toX(first);
            // The two rows have to agree on whether each drop was carried out, not just on the
            // final order.
            EXPECT_EQ(unplugged.drop(drag.item, toX), plugged.drop(drag.item, toX)) << drag.item;
        }
        // Checked before plugging in again: after the drags each item, the dragged ones included,
        // still has the frame it started with.
        for (const auto& [label, window] : first.windows)
            EXPECT_EQ(unplugged.row.frame(unplugged[label]), first.row.frame(first[label]))
                << label.toStdString();
        unplugged.row.setPlugged(true);
        // The drops took effect in the row's order while the frames stood still, and this layout
        // turns that order into places. If a drop had been lost while unplugged, the comparison
        // with the plugged row would fail here.
        unplugged.row.layout();
        EXPECT_EQ(unplugged.order().toStdString(), plugged.order().toStdString());
        for (const auto& [label, window] : first.windows)
            EXPECT_EQ(unplugged[label].x, plugged[label].x) << label.toStdString();
    }
}

}  // namespace
}  // namespace platform::desktop
