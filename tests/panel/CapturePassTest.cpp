// The full capture pass: with fakes, which windows are staged, the two moves and pauses, and the one
// item per key; on the simulated desktop, an off-display unnamed item staged, captured at the stage and
// put back with the row's order unchanged; and the self-test's report, written without following a
// planted link.

#include "panel/CapturePass.h"
#include "panel/BriselBar.h"
#include "platform/api/Defaults.h"
#include "platform/api/Paths.h"
#include "support/FakeAccessibility.h"
#include "support/FakeServicesTest.h"
#include "support/FakeSyntheticEvents.h"
#include "support/FakeWindowServer.h"
#include "support/FakeWorkspace.h"
#include "support/ScopedHome.h"
#include "support/ScopedService.h"
#include "support/TestDesktop.h"
#include "support/WindowEntries.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace testSupport;

using platform::EventType;
using platform::Value;

namespace {

// Replaces the system services with fakes, so a window list is whatever the test sets and a posted
// drag moves nothing. Staging is therefore judged by the recorded mouse events.
class CapturePassFakeTest : public FakeServicesTest {
protected:
    CapturePassFakeTest() : time(platform::VirtualTime::install()) {
        // A cached label lets an unnamed window through, so one left by another test would change
        // which items are accepted.
        platform::Defaults::standard().remove(BriselBar::labelCacheKey);
    }

    // Runs the pass as a job on the global queue while this thread advances virtual time. The job
    // writes to a local by reference and so must end within the 30 seconds; one staged window
    // takes 0.84 of them.
    std::vector<BarItem> capture(double stageX = 1200, double thresholdX = 0) {
        std::vector<BarItem> items;
        platform::globalQueue::async([&] { items = CaptureEngine::captureAll(stageX, 12, thresholdX); });
        time.runFor(30);
        return items;
    }
    // The moves as (window, drop x, time of the mouse-up).
    struct Move {
        std::int64_t window;
        double toX;
        double at;
    };
    // Reduces the posted events to one entry per finished drag, because each drag ends in one
    // mouse-up. A staged window thus gives two entries in a row, the way out and the way back.
    std::vector<Move> moves() {
        std::vector<Move> result;
        for (const auto& posted : events.postedEvents()) {
            if (posted.event.type == EventType::LeftMouseUp)
                result.push_back({posted.event.integerValueField(platform::EventField::windowNumber),
                                  posted.event.location.x(), posted.time});
        }
        return result;
    }

    platform::VirtualTime& time;
    FakeSyntheticEvents events;
    // Declared after the fake it points to, so it is destroyed first and the service is released
    // while the fake still exists.
    ScopedService<platform::SyntheticEvents> installedEvents{&events};
};

// Of six windows, two belong to Control Center, one has a picture and one has a telling name. That
// leaves windows 5 and 6 for staging, with two moves each.
TEST_F(CapturePassFakeTest, StagesOnlyUnnamedWindowsWithoutPicture) {
    server.setList(windowList({
        WindowEntry::item(1, 100).withOwner(Value("Control Center")).withName(Value("Clock")),
        WindowEntry::item(2, 130).withOwner(Value("Control Center")).withName(Value("BentoBox-0")),
        WindowEntry::item(3, 160).withOwner(Value("Pictured")),
        WindowEntry::item(4, 190).withOwner(Value("Named")).withName(Value("NamedStatus")),
        WindowEntry::item(5, 220).withOwner(Value("Staged")),
        WindowEntry::item(6, 250).withOwner(Value("AlsoStaged")),
    }));
    // The picture alone spares window 3 from staging. It does not make the item acceptable, as its
    // key is absent from the result.
    server.setPicture(3, QSize(22, 24));
    const double start = platform::clock::monotonic();
    auto items = capture();

    auto staged = moves();
    ASSERT_EQ(staged.size(), 4u);
    EXPECT_EQ(staged[0].window, 5);
    EXPECT_EQ(staged[0].toX, 1200);
    EXPECT_EQ(staged[1].window, 5);
    EXPECT_EQ(staged[1].toX, 220) << "back to the x of the first scan";
    EXPECT_EQ(staged[2].window, 6);
    EXPECT_EQ(staged[3].toX, 250);
    // Each move holds 0.15 s; the pass waits 0.3 s after the first and 0.24 s after the second.
    EXPECT_NEAR(staged[0].at - start, 0.15, 1e-6);
    EXPECT_NEAR(staged[1].at - staged[0].at, 0.3 + 0.15, 1e-6);
    // Counted from the start, the four mouse-ups fall at 0.15, 0.60, 0.99 and 1.44 seconds. The
    // second window begins only when the first has been put back and its pause is over.
    EXPECT_NEAR(staged[2].at - staged[1].at, 0.24 + 0.15, 1e-6);

    QStringList keys;
    for (const auto& item : items) keys.append(item.key);
    EXPECT_EQ(keys, QStringList({"n:NamedStatus"}))
        << "unnamed windows without reading and without cached label are refused";
}

TEST_F(CapturePassFakeTest, TheRecordOfAStagedWindowIsReadAgain) {
    server.setList(windowList({WindowEntry::item(5, 220).withOwner(Value("Staged"))}));
    // The fake desktop offers no accessibility reading for this window, so the cached label is
    // what keeps the item from being refused.
    BriselBar::cacheLabel(QStringLiteral("o:Staged#"), QStringLiteral("Staged"));
    auto items = capture();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, QStringLiteral("Staged"));
    // The first scan finds the window and a further one reads it at the stage. The bound is open
    // upwards because the exact number of scans is not the point here.
    EXPECT_GE(server.listOptions.size(), 2u) << "a scan for the staged window";
}

TEST_F(CapturePassFakeTest, AStagedWindowThatVanishedAddsNothingAndIsStillMovedBack) {
    server.setList(windowList({WindowEntry::item(5, 220).withOwner(Value("Staged"))}));
    // With the label cached, a refusal for want of a name is ruled out, and the empty result comes
    // from the missing record.
    BriselBar::cacheLabel(QStringLiteral("o:Staged#"), QStringLiteral("Staged"));
    // At 0.2 seconds the window has been dropped at the stage, which happens at 0.15, and the
    // pause of 0.3 after that is still running.
    platform::mainQueue::asyncAfter(0.2, [this] { server.setList(windowList({})); });
    auto items = capture();
    EXPECT_TRUE(items.empty());
    auto staged = moves();
    ASSERT_EQ(staged.size(), 2u);
    // The way back uses the position from the first scan, so it needs no record of the window as
    // it is now.
    EXPECT_EQ(staged[1].toX, 220);
}

TEST_F(CapturePassFakeTest, SelfTestReportsAChangedOrder) {
    QTemporaryDir home;
    const testSupport::ScopedHome ownHome(home.path());
    // Two windows trade places while the pass runs; then one of them is gone.
    const std::vector<std::vector<WindowEntry>> afterwards = {
        {WindowEntry::item(2, 100), WindowEntry::item(1, 130)},
        {WindowEntry::item(1, 100)},
    };
    for (const auto& after : afterwards) {
        server.setList(windowList({WindowEntry::item(1, 100), WindowEntry::item(2, 130)}));
        platform::mainQueue::asyncAfter(0.1, [this, after] {
            platform::ValueList list;
            for (const WindowEntry& entry : after) list.push_back(entry.value());
            server.setList(platform::Value(std::move(list)));
        });
        platform::globalQueue::async([] { CaptureEngine::runSelfTest(1200, 12, 0); });
        time.runFor(30);
        QFile report(platform::paths::reportPath(QStringLiteral("brisel_capture_all.log")));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(report.readAll()).split(u'\n');
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[1], QStringLiteral("  vorher: 2 Items, Reihenfolge-IDs: [1, 2]"));
        EXPECT_EQ(lines[4], QStringLiteral("  ⚠️ Reihenfolge verändert!")) << lines[3].toStdString();
    }
}

TEST_F(CapturePassFakeTest, OneItemPerKeyTheLeftmostWins) {
    // Two unnamed items of one application share the key of that application.
    auto element = std::make_shared<FakeElement>();
    element->pid = 900;
    // Every hit test answers with this one element, so both windows are traced to process 900 and
    // get the same key.
    ax.hitElement = element;
    workspace.add(900, QStringLiteral("com.example.twins"), QStringLiteral("Twins"));
    // The right-hand window is listed first on purpose: if the list's order decided, window 11
    // would win instead of 10.
    server.setList(windowList({WindowEntry::item(11, 300).withOwner(Value("Twins")),
                               WindowEntry::item(10, 200).withOwner(Value("Twins"))}));
    // With pictures, neither window is staged, so both keep their positions from the scan.
    server.setPicture(10, QSize(22, 24));
    server.setPicture(11, QSize(22, 24));
    auto items = capture();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].info.id, 10);
    EXPECT_EQ(items[0].key, QStringLiteral("b:com.example.twins#Item-0"));
}

TEST_F(CapturePassFakeTest, ThresholdHasNoEffectAndAnEmptyBarGivesNothingAtOnce) {
    server.setList(windowList({WindowEntry::item(4, 190).withName(Value("NamedStatus"))}));
    auto keysFor = [this](double threshold) {
        QStringList keys;
        for (const auto& item : capture(1200, threshold)) keys.append(item.key);
        return keys;
    };
    // The calls share one window list, so any difference in the keys could come only from the
    // threshold.
    EXPECT_EQ(keysFor(0), keysFor(-5000));
    EXPECT_EQ(keysFor(0), keysFor(1e9));

    server.setList(windowList({}));
    // The initial -1 tells a job that has not run from one that took no time.
    double took = -1;
    platform::globalQueue::async([&took] {
        const double start = platform::clock::monotonic();
        CaptureEngine::captureAll(1200, 12, 0);
        took = platform::clock::monotonic() - start;
    });
    time.runFor(1);
    // Virtual time moves only through waits, so exactly 0 means that the pass returned without a
    // single pause.
    EXPECT_EQ(took, 0);
}

// Three wide items push an unnamed item left of the application-menu zone, off display, where the
// window server gives no picture of it.
const char* kCrowdedBar = R"({
  "applications": [
    { "name": "Control Center", "bundleId": "com.apple.controlcenter", "policy": "accessory",
      "items": [ { "name": "Clock", "width": 110, "fixed": true, "systemItem": 2, "text": "Sat 09:00" } ] },
    { "name": "Alpha", "bundleId": "com.example.alpha", "policy": "accessory",
      "items": [ { "name": "AlphaStatus", "width": 340, "position": 100, "text": "Alpha" } ] },
    { "name": "Beta", "bundleId": "com.example.beta", "policy": "accessory",
      "items": [ { "name": "BetaStatus", "width": 340, "position": 130, "text": "Beta" } ] },
    { "name": "Gamma", "bundleId": "com.example.gamma", "policy": "accessory",
      "items": [ { "name": "GammaStatus", "width": 340, "position": 160, "text": "Gamma" } ] },
    { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory",
      "items": [ { "width": 22, "position": 190, "symbol": "note", "title": "Notefox" } ] }
  ]
})";

// Runs the pass against a simulated menu bar in which drags really move items, so the order and
// positions afterwards can be checked and not just the posted events.
class CapturePassDesktopTest : public ::testing::Test {
protected:
    // The label cache is cleared so that Notefox gets its label from the desktop and not from an
    // earlier test.
    CapturePassDesktopTest() { platform::Defaults::standard().remove(BriselBar::labelCacheKey); }
    TestDesktop desk{kCrowdedBar};
};

TEST_F(CapturePassDesktopTest, StagesAnOffDisplayItemAndPutsItBack) {
    const auto notefox = desk.item("Notefox");
    // The rest of the test depends on this layout: an item that stood on the display would have a
    // picture and would not need the stage.
    ASSERT_TRUE(notefox && !notefox->onDisplay);
    const auto rowBefore = desk.row();
    // The drags are made with the mouse, so the pass has to bring the pointer back to where it
    // found it.
    const QPointF pointer = desk.model().pointer();

    std::vector<BarItem> items;
    desk.onWorker([&] { items = CaptureEngine::captureAll(1200, 12, 0); });

    QStringList keys;
    for (const auto& item : items) keys.append(item.key);
    // The items run from left to right as they stood before the pass. Notefox stays first although
    // its record now holds the position at the stage. Clock, a fixed system item, is left out.
    EXPECT_EQ(keys, QStringList(
                        {"b:com.example.notefox#Item-0", "n:GammaStatus", "n:BetaStatus", "n:AlphaStatus"}));
    ASSERT_FALSE(items.empty());
    const BarItem& staged = items[0];
    EXPECT_GT(staged.info.x, 900) << "the record read at the staging point";
    ASSERT_TRUE(staged.image.has_value()) << "pictured at the stage";
    EXPECT_EQ(staged.image->size(), QSize(22, 24));
    EXPECT_EQ(staged.label, QStringLiteral("Notefox"));
    EXPECT_FALSE(items[1].image.has_value()) << "Gamma stands off display and is not moved";

    EXPECT_EQ(desk.row(), rowBefore);
    // Checked besides the row, because an equal order alone would allow the item to come back at
    // another position.
    EXPECT_EQ(desk.item("Notefox")->x, notefox->x);
    EXPECT_EQ(desk.model().pointer(), pointer);
    // One drag out and one back, both for Notefox; the named items are left where they are.
    EXPECT_EQ(desk.model().log(QStringLiteral("drag")).size(), 2u);
}

// Without the permission no item has a picture, so the name alone decides. The three named items
// are taken as they are and Notefox is still the one to be staged, hence two drags.
TEST_F(CapturePassDesktopTest, WithoutScreenRecordingEveryUnnamedItemIsStaged) {
    desk.model().setScreenRecording(false);
    const auto rowBefore = desk.row();
    std::vector<BarItem> items;
    desk.onWorker([&] { items = CaptureEngine::captureAll(1200, 12, 0); });
    ASSERT_EQ(items.size(), 4u);
    for (const auto& item : items) EXPECT_FALSE(item.image.has_value()) << item.key.toStdString();
    EXPECT_EQ(desk.model().log(QStringLiteral("drag")).size(), 2u);
    EXPECT_EQ(desk.row(), rowBefore);
}

TEST_F(CapturePassDesktopTest, SelfTestReportsTheOrder) {
    // The self-test returns nothing; its result is the report file, which is read back below.
    desk.onWorker([] { CaptureEngine::runSelfTest(1200, 12, 0); });
    QFile report(desk.reportPath(QStringLiteral("brisel_capture_all.log")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("CaptureEngine self-test @ 2026-12-19 08:00:00 +0000"));
    // Five items are counted here against four captured, because this count includes Clock.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  vorher: 5 Items, Reihenfolge-IDs: [")))
        << lines[1].toStdString();
    // The list shows labels and not keys: Gamma, which stands off display, appears under its
    // window name, Beta and Alpha under their application names.
    EXPECT_EQ(lines[2],
              QStringLiteral("  → 4 Items captured: [\"Notefox\", \"GammaStatus\", \"Beta\", \"Alpha\"]"));
    // Replacing the one word makes this a comparison of the count and of every window number in
    // its order.
    EXPECT_EQ(lines[3], QString(lines[1]).replace(QStringLiteral("vorher"), QStringLiteral("nachher")));
    EXPECT_EQ(lines[4], QStringLiteral("  ✅ Reihenfolge erhalten"));
    EXPECT_EQ(lines[5], QString());
}

TEST_F(CapturePassDesktopTest, TheReportReplacesAPlantedLinkInsteadOfFollowingIt) {
    const QString path = desk.reportPath(QStringLiteral("brisel_capture_all.log"));
    // No report has been written yet, so its directory may not exist, and the link below needs it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString victim = desk.homePath() + QStringLiteral("/victim.txt");
    {
        // The inner scope closes the file, so its text is on disk before the pass runs.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    ASSERT_TRUE(QFile::link(victim, path));
    desk.onWorker([] { CaptureEngine::runSelfTest(1200, 12, 0); });
    // The path must now hold a file of its own. A write through the link would leave the link
    // standing and change the file it points to.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
    // Lists the directory to show that writing the report leaves no helper file beside it. The
    // System flag adds entries that are not regular files, such as a broken link.
    const QStringList leftovers = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::System);
    EXPECT_EQ(leftovers, QStringList({"brisel_capture_all.log"})) << leftovers.join(", ").toStdString();
}

}  // namespace
