// The launch and quit watcher: 1.5 s after the last of a burst of launches and quits it compares the
// bar's signature with the last one and, when it changed, updates the detected items without revealing
// anything: vanished windows go, the others keep their order, new items come at the end, once per key.

#include "ControllerDesk.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// The applications that start later stand between the separator and the chevron, where the window
// server can picture them while the bar is collapsed. "Twins" has two unnamed items of one key;
// "Quiet" has none.
const QByteArray kWatchDesktop = clockDesktop(800, 300, R"(
  { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
    "items": [ { "symbol": "note", "title": "Notefox", "position": 130 } ] },
  { "name": "Passkeep", "bundleId": "com.example.passkeep", "policy": "accessory",
    "items": [ { "symbol": "key", "title": "Passkeep", "position": 160 } ] },
  { "name": "Later", "bundleId": "com.example.later", "policy": "accessory", "running": false,
    "items": [ { "name": "Later", "symbol": "timer", "position": 5 } ] },
  { "name": "Twins", "bundleId": "com.example.twins", "policy": "accessory", "running": false,
    "items": [ { "name": "Twin", "symbol": "star", "position": 6 },
               { "name": "Twin", "symbol": "star", "position": 7 } ] },
  { "name": "Quiet", "bundleId": "com.example.quiet", "policy": "accessory", "running": false })");

const QString kNotefox = QStringLiteral("b:com.example.notefox#Item-0");
const QString kPasskeep = QStringLiteral("b:com.example.passkeep#Item-0");

class StatusBarWatch : public ::testing::Test {
protected:
    void SetUp() override {
        app.startPastFirstPass();
        ASSERT_EQ(ControllerDesk::detectedKeys(), QStringList({kPasskeep, kNotefox}));
        QObject::connect(&ScannerModel::shared(), &ScannerModel::changed, &receiver, [this] { ++published; });
        app.model().clearLog();
    }
    void launch(const char* name) { app.model().launch(QString::fromLatin1(name)); }
    void quit(const char* name) { app.model().quit(QString::fromLatin1(name)); }

    ControllerDesk app{kWatchDesktop};
    QObject receiver;
    int published = 0;
};

TEST_F(StatusBarWatch, ABurstIsLookedAtOnceAfterTheLastLaunchOrQuit) {
    launch("Later");
    app.wait(0.5);
    quit("Passkeep");
    app.wait(0.5);
    launch("Twins");
    app.wait(1.49);
    EXPECT_EQ(published, 0);
    app.wait(0.02);
    EXPECT_EQ(published, 1);
    // New items in the order of the scan, left to right.
    EXPECT_EQ(ControllerDesk::detectedKeys(), QStringList({kNotefox, "n:Twin", "n:Later"}));
    // Nothing was revealed or moved for it.
    EXPECT_EQ(app.hiddenSeparator(), 10000);
    EXPECT_TRUE(app.drags().empty());
    app.wait(5);
    EXPECT_EQ(published, 1);
}

TEST_F(StatusBarWatch, AnUnchangedBarIsNotLookedAtAgain) {
    launch("Quiet");
    app.wait(2);
    launch("Later");
    app.wait(0.5);
    quit("Later");
    app.wait(2);
    EXPECT_EQ(published, 0);
}

TEST_F(StatusBarWatch, ALaunchWhileThePanelIsOpenIsLookedAtOnceItCloses) {
    app.click(app.chevron());
    ASSERT_TRUE(AppDesk::panelShown());
    launch("Later");
    app.wait(4);
    EXPECT_EQ(published, 0) << "looked at while the panel was open";
    app.click(app.chevron());
    ASSERT_FALSE(AppDesk::panelShown());
    app.wait(1.6);
    EXPECT_EQ(published, 1);
    EXPECT_EQ(ControllerDesk::detectedKeys(), QStringList({kPasskeep, kNotefox, "n:Later"}));
}

}  // namespace
