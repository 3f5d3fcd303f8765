// The shared scanner model tells its observers of every assignment and every refresh.

#include "engines/ScannerModel.h"
#include "support/FakeAccessibility.h"
#include "support/FakeServicesTest.h"
#include "support/FakeWindowServer.h"
#include "support/FakeWorkspace.h"
#include "support/QtPrinters.h"
#include "support/ScopedService.h"
#include "support/WindowEntries.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

using ScannerModelTest = FakeServicesTest;

// Replaces the detected items of the process-wide model, then refreshes it twice in different
// ways, and expects the count of change signals to grow by one at each step. Since the shared
// model outlives the test, the last step empties its list again so that later tests do not inherit
// the item.
TEST_F(ScannerModelTest, EveryAssignmentAndRefreshReachesTheObservers) {
    server.setList(windowList({WindowEntry::item(1, 100)}));

    ScannerModel& model = ScannerModel::shared();
    EXPECT_EQ(&model, &ScannerModel::shared());
    QSignalSpy changed(&model, &ScannerModel::changed);

    BarItem item{
        MenuBarItemInfo{1, 100, 0, 22, 24, "Notefox", "Item-0"}, {}, {}, "Notefox", false, "b:x#Item-0"};
    model.setDetected({item});
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(model.detected().size(), 1u);
    EXPECT_EQ(model.detected()[0].key, QStringLiteral("b:x#Item-0"));

    model.refresh();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.detected().size(), 1u) << "a refresh keeps nothing of its scan";
    // The single request shows that refresh() really scanned, while the detected list kept the one
    // item assigned before.
    EXPECT_EQ(server.listOptions, (std::vector<std::uint32_t>{17}));

    model.refreshMenuBarApps();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(model.menuBarApps().empty());
    model.setDetected({});
}

}  // namespace
