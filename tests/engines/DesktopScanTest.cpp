// Both window-list scans on the simulated desktop's malformed-windows scenario: the window server's
// own filters (on screen, desktop elements) together with the scans' key and kind tests.

#include "engines/CaptureEngine.h"
#include "engines/MenuBarScanner.h"
#include "support/TestDesktop.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// Runs CaptureEngine::scanAll and MenuBarScanner::scan on one desktop loaded from a JSON resource
// and compares the owners and fields they return. The scans take no argument and find the desktop
// through the platform services, so `desk` must exist while they run. Each test gets a newly
// loaded one.
class DesktopScanTest : public ::testing::Test {
protected:
    TestDesktop desk{TestDesktop::resource(QStringLiteral("malformed-windows.json"))};
};

// The whole list is compared, so order and surplus records count too. An empty owner is kept here,
// and so is "Offscreen", which the other scan drops.
TEST_F(DesktopScanTest, ScanAllKeepsOnlyCompleteStatusWindowsOfOthers) {
    QStringList owners;
    for (const auto& raw : CaptureEngine::scanAll()) owners.append(raw.owner);
    EXPECT_EQ(owners,
              QStringList({"Tall40", "", "Unnamed", "Offscreen", "SameXFirst", "SameXSecond", "Notefox"}))
        << owners.join(", ").toStdString();
}

TEST_F(DesktopScanTest, TheCandidateScanIsLooser) {
    QStringList owners;
    for (const auto& info : MenuBarScanner::scan()) owners.append(info.owner);
    EXPECT_TRUE(owners.contains("Notefox"));
    for (const char* kept : {"Tall40", "Flat", "Thin", "?", "Unnamed", "SameXFirst", "SameXSecond", "Brisel",
                             "Impostor", "NoNumber", "NoProcess", "HugeNumber"})
        EXPECT_TRUE(owners.contains(QString::fromLatin1(kept))) << kept;
    for (const char* dropped : {"Tall405", "Layer24", "Layer26", "Offscreen", "Finder", "TextLayer",
                                "TextBounds", "MissingHeight", "TextHeight"})
        EXPECT_FALSE(owners.contains(QString::fromLatin1(dropped))) << dropped;
    // A missing owner and an owner of the wrong type both become "?" instead of dropping the
    // window.
    EXPECT_EQ(owners.count("?"), 2) << "the window without owner and the one whose owner is a number";
    EXPECT_LT(owners.indexOf("SameXFirst"), owners.indexOf("SameXSecond"));
}

// The test above checks that these owners are listed; this one checks their fields. A missing
// number becomes 0, and fractions of a point survive.
TEST_F(DesktopScanTest, RecordsOfTheCandidateScan) {
    for (const auto& info : MenuBarScanner::scan()) {
        if (info.owner == "NoNumber") {
            EXPECT_EQ(info.id, 0);
            EXPECT_EQ(info.x, 400.5);
            EXPECT_EQ(info.height, 24.5);
        }
        if (info.owner == "HugeNumber") {
            // This is 2^32, which an id of 32 bits would turn into 0.
            EXPECT_EQ(info.id, 4294967296ll);
        }
        if (info.owner == "Unnamed") {
            EXPECT_EQ(info.name, QString());
        }
    }
}

}  // namespace
