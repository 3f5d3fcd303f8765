// The two window-list scans against a crafted window list: which malformed or foreign windows each
// keeps, the fallbacks for missing texts, the order, and the records' derived values.

#include "engines/CaptureEngine.h"
#include "engines/MenuBarScanner.h"
#include "support/FakeWindowServer.h"
#include "support/ScopedService.h"
#include "support/WindowEntries.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace testSupport;

using platform::Value;
using platform::ValueMap;

namespace {

// Feeds crafted window lists to the fake window server and compares what CaptureEngine::scanAll()
// and MenuBarScanner::scan() make of them. Both insist on the layer, the maximum height and
// well-formed bounds. Beyond that scanAll() is strict about numbers, sizes and the program's own
// windows, whereas scan() keeps such windows and fills in fallbacks. CaptureEngine::current() is
// checked as a lookup that follows the strict rules. The last tests cover the derived values, the
// classification and the equality of the item record.
class WindowListScanTest : public ::testing::Test {
protected:
    FakeWindowServer server;
    ScopedService<platform::WindowServer> installed{&server};
};

// One crafted window with the verdict expected of each scan. In the cases below, whatever
// scanAll() keeps is also kept by scan(), but not the other way round.
struct FilterCase {
    const char* what;
    WindowEntry entry;
    bool inScanAll;
    bool inScan;
};

class ScanFilterTest : public WindowListScanTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ScanFilterTest, KeepsOrDropsTheWindow) {
    server.setList(windowList({GetParam().entry}));
    // The list holds just this one window, so a size of 1 means kept and 0 means dropped.
    EXPECT_EQ(CaptureEngine::scanAll().size(), GetParam().inScanAll ? 1u : 0u);
    EXPECT_EQ(MenuBarScanner::scan().size(), GetParam().inScan ? 1u : 0u);
}

// Starts from valid bounds and either replaces an entry, as with "X", or adds one the scans do not
// expect, as with "Note".
Value boundsWith(const char* key, Value value) {
    ValueMap map = *WindowEntry::rect(100, 0, 22, 24).toDictionary();
    map[QString::fromLatin1(key)] = std::move(value);
    return Value(map);
}

Value boundsWithout(const char* key) {
    ValueMap map = *WindowEntry::rect(100, 0, 22, 24).toDictionary();
    map.erase(QString::fromLatin1(key));
    return Value(map);
}

// The cases sit on the edges of the rules. A height of 40 passes and 40.5 does not; 4294967295 is
// the largest window number that fits 32 unsigned bits, and a process number of 2147483648 is one
// too many for 32 signed bits. Types count as much as values: layer 25.0 fails although the
// integer 25 passes, and bounds fail if any entry is not a real, even an extra one. The owner must
// match "Brisel" exactly to be dropped by scanAll(), while for the name the beginning is enough.
INSTANTIATE_TEST_SUITE_P(
    MalformedWindows, ScanFilterTest,
    ::testing::Values(
        FilterCase{"well formed", WindowEntry::item(1, 100), true, true},
        FilterCase{"height 40", WindowEntry::item(1, 100, 22, 40), true, true},
        FilterCase{"height 40.5", WindowEntry::item(1, 100, 22, 40.5), false, false},
        FilterCase{"height 0", WindowEntry::item(1, 100, 22, 0), false, true},
        FilterCase{"negative height", WindowEntry::item(1, 100, 22, -3), false, true},
        FilterCase{"width 0", WindowEntry::item(1, 100, 0, 24), false, true},
        FilterCase{"layer 24", WindowEntry::item(1, 100).withLayer(Value(24)), false, false},
        FilterCase{"layer 26", WindowEntry::item(1, 100).withLayer(Value(26)), false, false},
        FilterCase{"layer missing", WindowEntry::item(1, 100).withLayer(std::nullopt), false, false},
        FilterCase{"layer as a real", WindowEntry::item(1, 100).withLayer(Value(25.0)), false, false},
        FilterCase{"number missing", WindowEntry::item(1, 100).withNumber(std::nullopt), false, true},
        FilterCase{"number as a real", WindowEntry::item(1, 100).withNumber(Value(7.0)), false, true},
        FilterCase{"number negative", WindowEntry::item(-1, 100), false, true},
        FilterCase{"number beyond 32 bits", WindowEntry::item(4294967296ll, 100), false, true},
        FilterCase{"largest number", WindowEntry::item(4294967295ll, 100), true, true},
        FilterCase{"process missing", WindowEntry::item(1, 100).withPid(std::nullopt), false, true},
        FilterCase{"process as text", WindowEntry::item(1, 100).withPid(Value("500")), false, true},
        FilterCase{"process beyond 32 bits", WindowEntry::item(1, 100).withPid(Value(qint64(1) << 31)), false,
                   true},
        FilterCase{"owner Brisel", WindowEntry::item(1, 100).withOwner(Value("Brisel")), false, true},
        FilterCase{"name Brisel.Main", WindowEntry::item(1, 100).withName(Value("Brisel.Main")), false, true},
        // The scans take every name that begins with "Brisel" for the program's own, with or without a dot.
        FilterCase{"name BriselStatus", WindowEntry::item(1, 100).withName(Value("BriselStatus")), false,
                   true},
        FilterCase{"owner Brisel Helper", WindowEntry::item(1, 100).withOwner(Value("Brisel Helper")), true,
                   true},
        FilterCase{"owner missing", WindowEntry::item(1, 100).withOwner(std::nullopt), true, true},
        FilterCase{"name missing", WindowEntry::item(1, 100).withName(std::nullopt), true, true},
        FilterCase{"bounds missing", WindowEntry::item(1, 100).withBounds(std::nullopt), false, false},
        FilterCase{"bounds not a dictionary", WindowEntry::item(1, 100).withBounds(Value("0 0 22 24")), false,
                   false},
        FilterCase{"bounds without Height", WindowEntry::item(1, 100).withBounds(boundsWithout("Height")),
                   false, false},
        FilterCase{"bounds without X", WindowEntry::item(1, 100).withBounds(boundsWithout("X")), false,
                   false},
        FilterCase{"bounds with an integer",
                   WindowEntry::item(1, 100).withBounds(boundsWith("X", Value(100))), false, false},
        FilterCase{"bounds with a text entry",
                   WindowEntry::item(1, 100).withBounds(boundsWith("Note", Value("front"))), false, false}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "height 40.5"
        // becomes height_40_5. Names must be unique within the suite, so two labels may not differ
        // in punctuation alone. The cast is needed because isalnum is undefined for negative char
        // values.
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(WindowListScanTest, MissingTextsFallBackDifferentlyInEachScan) {
    // The first window lacks both texts and the second has values of other types, an integer and a
    // boolean. Both count as missing: scanAll() then gives an empty owner and scan() gives "?",
    // while a missing name is empty in either.
    server.setList(windowList({WindowEntry::item(9, 100).withOwner(std::nullopt).withName(std::nullopt),
                               WindowEntry::item(10, 150).withOwner(Value(3)).withName(Value(true))}));
    auto raws = CaptureEngine::scanAll();
    ASSERT_EQ(raws.size(), 2u);
    EXPECT_EQ(raws[0].owner, QString());
    EXPECT_EQ(raws[0].name, QString());
    EXPECT_EQ(raws[1].owner, QString());
    auto infos = MenuBarScanner::scan();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].owner, QStringLiteral("?"));
    EXPECT_EQ(infos[0].name, QString());
    EXPECT_EQ(infos[1].owner, QStringLiteral("?"));
    EXPECT_EQ(infos[1].name, QString());
}

TEST_F(WindowListScanTest, MissingNumberIsZeroInTheCandidateScan) {
    server.setList(windowList({WindowEntry::item(1, 100).withNumber(std::nullopt)}));
    auto infos = MenuBarScanner::scan();
    ASSERT_EQ(infos.size(), 1u);
    // An identifier of 0 can thus stand for several windows without a number, so the identifiers
    // from this scan are not necessarily unique.
    EXPECT_EQ(infos[0].id, 0);
}

TEST_F(WindowListScanTest, RecordsCarryEveryField) {
    server.setList(windowList({WindowEntry::item(4294967295ll, 100.5, 22, 24)
                                   .withPid(Value(-7))
                                   .withOwner(Value("Notefox"))
                                   .withName(Value("Item-0"))
                                   .withBounds(WindowEntry::rect(100.5, 1, 22, 24))}));
    auto raws = CaptureEngine::scanAll();
    ASSERT_EQ(raws.size(), 1u);
    const CaptureEngine::Raw& raw = raws[0];
    // The largest window number and a negative process number must survive the conversion. The
    // number must also stay positive when info() widens it to 64 bits.
    EXPECT_EQ(raw.id, 4294967295u);
    EXPECT_EQ(raw.pid, -7);
    EXPECT_EQ(raw.x, 100.5);
    EXPECT_EQ(raw.y, 1);
    EXPECT_EQ(raw.w, 22);
    EXPECT_EQ(raw.h, 24);
    EXPECT_EQ(raw.info(), (MenuBarItemInfo{4294967295ll, 100.5, 1, 22, 24, "Notefox", "Item-0"}));
}

TEST_F(WindowListScanTest, BothScansSortByXKeepingTheListOrderOnTies) {
    server.setList(
        windowList({WindowEntry::item(3, 300), WindowEntry::item(1, 100), WindowEntry::item(21, 200),
                    WindowEntry::item(22, 200), WindowEntry::item(2, 100.25)}));
    std::vector<qint64> fromScanAll, fromScan;
    for (const auto& raw : CaptureEngine::scanAll()) fromScanAll.push_back(raw.id);
    for (const auto& info : MenuBarScanner::scan()) fromScan.push_back(info.id);
    // Windows 21 and 22 share x = 200 and must come out in the order of the list, which an
    // unstable sort would not guarantee.
    const std::vector<qint64> expected = {1, 2, 21, 22, 3};
    EXPECT_EQ(fromScanAll, expected);
    EXPECT_EQ(fromScan, expected);
}

TEST_F(WindowListScanTest, AskTheWindowServerForTheirOwnWindows) {
    server.setList(windowList({}));
    CaptureEngine::scanAll();
    MenuBarScanner::scan();
    // The options are recorded in the order of the calls: 0 comes from scanAll() and 17 from
    // scan(). Swapping the calls above would break this expectation.
    EXPECT_EQ(server.listOptions, (std::vector<std::uint32_t>{0, 17}));
}

TEST_F(WindowListScanTest, NoListOrAListOfAnotherKindGivesNothing) {
    // These are no answer at all, a dictionary in place of a list, and a list with one good window
    // and one integer. The last shows that a single foreign element voids the whole list instead
    // of just being skipped.
    const std::vector<std::optional<Value>> lists = {
        std::nullopt,
        Value(ValueMap{}),
        Value(platform::ValueList{WindowEntry::item(1, 100).value(), Value(5)}),
    };
    for (const auto& list : lists) {
        server.setList(list);
        EXPECT_TRUE(CaptureEngine::scanAll().empty());
        EXPECT_TRUE(MenuBarScanner::scan().empty());
    }
}

TEST_F(WindowListScanTest, CurrentFindsAWindowOnlyWhileItIsListed) {
    server.setList(windowList({WindowEntry::item(5, 100), WindowEntry::item(6, 130)}));
    auto found = CaptureEngine::current(6);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->x, 130);
    server.setList(windowList({WindowEntry::item(5, 100)}));
    EXPECT_FALSE(CaptureEngine::current(6).has_value());
    // Window 6 is listed again, but with a width of 0, which scanAll() drops. The lookup must
    // apply the same filter and not just search for the number.
    server.setList(windowList({WindowEntry::item(6, 130, 0, 24)}));
    EXPECT_FALSE(CaptureEngine::current(6).has_value()) << "a window that no longer qualifies";
}

TEST(MenuBarItemInfoTest, DerivedValues) {
    MenuBarItemInfo info{1, 100, 0, 22, 24, "Notefox", "Item-0"};
    // Left edge plus half the width: 100 + 22 / 2 = 111. Likewise 0 + 24 / 2 = 12 for the vertical
    // centre.
    EXPECT_EQ(info.centerX(), 111);
    EXPECT_EQ(info.centerY(), 12);
}

TEST(MenuBarItemInfoTest, IsSystemByExactName) {
    // Fixed names must match in full, including case and spaces, whereas "com.apple." counts as a
    // prefix and needs its final dot.
    const std::vector<std::pair<QString, bool>> cases = {
        {"Battery", true},
        {"Bluetooth", true},
        {"WiFi", true},
        {"Clock", true},
        {"BentoBox-0", true},
        {"Control Center", true},
        {"com.apple.menuextra.x", true},
        {"com.apple.", true},
        {"wifi", false},
        {"Item-0", false},
        {"", false},
        {"com.apple", false},
        {"xcom.apple.", false},
        {"WiFi ", false},
    };
    for (const auto& [name, expected] : cases) {
        // The owner is Control Center in every case, yet "Item-0" is not a system item, so the
        // name alone decides.
        EXPECT_EQ((MenuBarItemInfo{1, 0, 0, 22, 24, "Control Center", name}).isSystem(), expected)
            << name.toStdString();
    }
}

TEST(MenuBarItemInfoTest, EqualOnlyWhenEveryFieldIs) {
    const MenuBarItemInfo base{1, 100, 0, 22, 24, "Notefox", "Item-0"};
    EXPECT_EQ(base, base);
    // Equal records must have equal hashes, or hash-based containers would not find them. Unequal
    // hashes are not demanded below, since collisions are allowed.
    EXPECT_EQ(qHash(base), qHash(MenuBarItemInfo(base)));
    // Each call alters a fresh copy of the base, so every comparison below differs in exactly one
    // field and a field left out of the equality would be noticed.
    auto changed = [&](auto change) {
        MenuBarItemInfo other = base;
        change(other);
        return other;
    };
    EXPECT_NE(base, changed([](auto& i) { i.id = 2; }));
    EXPECT_NE(base, changed([](auto& i) { i.x = 101; }));
    EXPECT_NE(base, changed([](auto& i) { i.y = 1; }));
    EXPECT_NE(base, changed([](auto& i) { i.width = 23; }));
    EXPECT_NE(base, changed([](auto& i) { i.height = 23; }));
    EXPECT_NE(base, changed([](auto& i) { i.owner = "Other"; }));
    EXPECT_NE(base, changed([](auto& i) { i.name = "Item-1"; }));
}

}  // namespace
