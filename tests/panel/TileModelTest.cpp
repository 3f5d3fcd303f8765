// The stored tile order: ranking a section's items, and moving a dropped tile within its section.

#include "panel/TileModel.h"
#include "platform/api/Defaults.h"

#include <QSignalSpy>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The tests write and read the standard domain under this key themselves, so it has to be the key
// that TileModel uses; with another one, the stored orders set up here would not reach the model.
const QString kKey = QStringLiteral("brisel.tileOrder");

// The standard domain is shared by the whole process, so the order is removed both before and
// after a test; a leftover would change the ranking in whichever test runs next.
class TileModelTest : public ::testing::Test {
protected:
    TileModelTest() { platform::Defaults::standard().remove(kKey); }
    ~TileModelTest() override { platform::Defaults::standard().remove(kKey); }

    void store(const QStringList& order) {
        platform::ValueList list;
        for (const QString& key : order) list.emplace_back(key);
        platform::Defaults::standard().set(kKey, platform::Value(list));
    }
    // Ids count up from 1 in input order, which lets a test tell apart two items that carry the
    // same key.
    static std::vector<BarItem> items(const QStringList& keys) {
        std::vector<BarItem> result;
        qint64 id = 1;
        for (const QString& key : keys)
            result.push_back(BarItem{MenuBarItemInfo{id++, 0, 0, 22, 24, "O", key}, {}, {}, key, false, key});
        return result;
    }
    static QStringList keys(const std::vector<BarItem>& items) {
        QStringList result;
        for (const BarItem& item : items) result.append(item.key);
        return result;
    }
    static std::vector<qint64> ids(const std::vector<BarItem>& items) {
        std::vector<qint64> result;
        for (const BarItem& item : items) result.push_back(item.id());
        return result;
    }
};

TEST_F(TileModelTest, OrderedRanksPlacedKeysFirst) {
    struct Case {
        const char* what;
        std::optional<QStringList> stored;
        QStringList input;
        QStringList expected;
    };
    // In the last case the stored a, x, a, c ranks x at 1, a at 2 (its later index wins over 0)
    // and c at 3, so the input c, x, a comes out as x, a, c. Keys without a rank follow the ranked
    // ones in their input order.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, {"c", "a", "b"}, {"c", "a", "b"}},
        {"none of the section's keys", QStringList{"x", "y"}, {"c", "a", "b"}, {"c", "a", "b"}},
        {"placed first, others after", QStringList{"b", "a"}, {"a", "c", "b"}, {"b", "a", "c"}},
        {"repeated key ranks at its last index",
         QStringList{"a", "x", "a", "c"},
         {"c", "x", "a"},
         {"x", "a", "c"}},
    };
    for (const Case& c : cases) {
        // The previous case's order would otherwise still stand for the case that stores nothing.
        // Storing has to come before the model is made, because the constructor reads the order.
        platform::Defaults::standard().remove(kKey);
        if (c.stored) store(*c.stored);
        TileModel model;
        EXPECT_EQ(keys(model.ordered(items(c.input))), c.expected) << c.what;
    }
}

TEST_F(TileModelTest, EqualKeysKeepTheirInputOrder) {
    store({"z", "a"});
    TileModel model;
    auto input = items({"a", "b", "a"});
    // The input has the ids a=1, b=2, a=3. Both a's share rank 1 and b has none, so a stable sort
    // gives 1, 3, 2.
    EXPECT_EQ(ids(model.ordered(input)), (std::vector<qint64>{1, 3, 2}));
}

TEST_F(TileModelTest, AStoredValueOfAnotherKindIsNoOrder) {
    platform::Defaults::standard().set(
        kKey, platform::Value(platform::ValueList{platform::Value("b"), platform::Value(1)}));
    TileModel model;
    EXPECT_EQ(keys(model.ordered(items({"a", "b"}))), QStringList({"a", "b"}));
}

TEST_F(TileModelTest, MovePutsTheDraggedKeyBeforeTheTarget) {
    struct Case {
        QString dragged, before;
        QStringList expected;
    };
    // Moving a before c takes a out of a, b, c and puts it back in front of c: b, a, c. A target
    // that is not in the section, such as q, sends the dragged key to the end.
    const std::vector<Case> cases = {
        {"a", "c", {"b", "a", "c"}},
        {"c", "a", {"c", "a", "b"}},
        {"a", "q", {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        platform::Defaults::standard().remove(kKey);
        TileModel model;
        model.move(c.dragged, c.before, {"a", "b", "c"});
        EXPECT_EQ(keys(model.ordered(items({"a", "b", "c"}))), c.expected) << c.dragged.toStdString();
        EXPECT_EQ(platform::Defaults::standard().stringArrayForKey(kKey), c.expected);
    }
}

TEST_F(TileModelTest, MoveKeepsOtherSectionsKeysInFront) {
    store({"x", "a", "y", "b"});
    TileModel model;
    QSignalSpy changed(&model, &TileModel::changed);
    // The section's keys are taken out of x, a, y, b, which leaves x, y; the section's new order
    // b, a is then appended.
    model.move("b", "a", {"a", "b"});
    EXPECT_EQ(platform::Defaults::standard().stringArrayForKey(kKey), QStringList({"x", "y", "b", "a"}));
    EXPECT_EQ(model.rev(), 1);
    EXPECT_EQ(changed.count(), 1);
    // The section list passed in already reads a, b, yet the stored order still goes from b, a to
    // a, b and the revision rises.
    model.move("a", "b", {"a", "b"});
    EXPECT_EQ(platform::Defaults::standard().stringArrayForKey(kKey), QStringList({"x", "y", "a", "b"}));
    EXPECT_EQ(model.rev(), 2);
}

TEST_F(TileModelTest, IneffectiveMovesChangeNothing) {
    store({"b", "a"});
    TileModel model;
    QSignalSpy changed(&model, &TileModel::changed);
    // A tile dropped on itself and a dragged key outside the section both leave the revision, the
    // signal count and the stored order alone.
    model.move("a", "a", {"a", "b"});
    model.move("q", "a", {"a", "b"});
    EXPECT_EQ(model.rev(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(platform::Defaults::standard().stringArrayForKey(kKey), QStringList({"b", "a"}));
}

TEST_F(TileModelTest, TheStoredOrderIsReadOnlyWhenMade) {
    TileModel model;
    store({"b", "a"});
    EXPECT_EQ(keys(model.ordered(items({"a", "b"}))), QStringList({"a", "b"}));
}

}  // namespace
