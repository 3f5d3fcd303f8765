// Which detected items the overflow panel offers: those the user neither hid nor pinned.

#include "app/PanelFilter.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds lists of keys through the filter and compares the keys that come out, so both the choice
// and the order of the items are checked. This helper turns keys into items with window numbers
// counting up from 100; `keysOf` turns the result back.
std::vector<BarItem> items(const QStringList& keys) {
    std::vector<BarItem> result;
    qint64 window = 100;
    for (const QString& key : keys) {
        BarItem item;
        item.info.id = window++;
        item.key = key;
        result.push_back(item);
    }
    return result;
}

QStringList keysOf(const std::vector<BarItem>& items) {
    QStringList keys;
    for (const BarItem& item : items) keys << item.key;
    return keys;
}

TEST(PanelFilter, LeavesOutHiddenAndPinnedItemsInOrder) {
    struct Case {
        const char* what;
        std::set<QString> hidden;
        std::set<QString> pinned;
        QStringList shown;
    };
    const QStringList all = {"n:WiFi", "b:com.example.notefox#Item-0", "o:Passkeep#Passkeep", "n:Meter"};
    // An item in both sets goes without taking another with it. In the exact-match case "n:wifi"
    // differs from "n:WiFi" in case, and "b:com.example.notefox" and "o:Passkeep#" are mere
    // beginnings of real keys, so all four items stay.
    const Case cases[] = {
        {"nothing set", {}, {}, all},
        {"one hidden, one pinned",
         {"n:WiFi"},
         {"n:Meter"},
         {"b:com.example.notefox#Item-0", "o:Passkeep#Passkeep"}},
        {"hidden and pinned at once",
         {"n:Meter"},
         {"n:Meter"},
         {"n:WiFi", "b:com.example.notefox#Item-0", "o:Passkeep#Passkeep"}},
        {"system tiles and unknown keys change nothing", {"sys.cpu", "n:Gone"}, {"b:gone#Item-0"}, all},
        {"keys match exactly", {"n:wifi", "b:com.example.notefox"}, {"o:Passkeep#"}, all},
        {"everything", {"n:WiFi", "n:Meter"}, {"b:com.example.notefox#Item-0", "o:Passkeep#Passkeep"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(PanelFilter::shown(items(all), c.hidden, c.pinned)), c.shown) << c.what;
}

}  // namespace
