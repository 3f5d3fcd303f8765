// The move engine and its self-test on the simulated desktop: the command-drag lands the item, the
// pointer comes back, two movers at once both land, and the report says so.

#include "engines/MoveEngine.h"
#include "engines/CaptureEngine.h"
#include "support/QtPrinters.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// Moves items on a simulated menu bar and reads the result back from the desktop's model, not from
// recorded events. The four applications have one item each, and a larger position lies further
// left, so the bar starts as Delta, Gamma, Beta, Alpha. Only Alpha's item has a name of its own,
// which makes Beta the rightmost candidate for the self-test. Moves run on workers while virtual
// time advances, and the order of the owners shows where each item landed.
const char* kBar = R"({
  "applications": [
    { "name": "Alpha", "bundleId": "com.example.alpha", "policy": "accessory",
      "items": [ { "name": "AlphaStatus", "position": 100, "text": "A" } ] },
    { "name": "Beta", "bundleId": "com.example.beta", "policy": "accessory",
      "items": [ { "position": 130, "text": "B" } ] },
    { "name": "Gamma", "bundleId": "com.example.gamma", "policy": "accessory",
      "items": [ { "position": 160, "text": "G" } ] },
    { "name": "Delta", "bundleId": "com.example.delta", "policy": "accessory",
      "items": [ { "position": 190, "text": "D" } ] }
  ]
})";

class MoveEngineDesktopTest : public ::testing::Test {
protected:
    // Gives the owners from left to right, as the model lists its items.
    QStringList order() {
        QStringList owners;
        for (const auto& item : desk.model().barItems()) owners.append(item.owner);
        return owners;
    }
    TestDesktop desk{kBar};
};

TEST_F(MoveEngineDesktopTest, DragsTheItemAndPutsThePointerBack) {
    ASSERT_EQ(order(), QStringList({"Delta", "Gamma", "Beta", "Alpha"}));
    desk.model().warpPointer(QPointF(700, 400));
    const auto delta = *desk.item("Delta");
    const auto alpha = *desk.item("Alpha", "AlphaStatus");
    // The drop point leaves room for Delta's width and a gap of 2 to the left of Alpha: with Alpha
    // at 500 and a width of 22 it would be 476.
    desk.onWorker([&] { MoveEngine::move(delta.window, delta.pid, alpha.x - delta.width - 2, 12); });
    EXPECT_EQ(order(), QStringList({"Gamma", "Beta", "Delta", "Alpha"}));
    EXPECT_EQ(desk.model().pointer(), QPointF(700, 400));
}

TEST_F(MoveEngineDesktopTest, TwoMoversAtOnceBothLand) {
    const auto delta = *desk.item("Delta");
    const auto gamma = *desk.item("Gamma");
    const auto alpha = *desk.item("Alpha", "AlphaStatus");
    // The workers hold a reference to this counter, so the clock must run until both are done
    // before the test returns.
    std::atomic<int> done = 0;
    for (const auto& item : {delta, gamma}) {
        platform::globalQueue::async([item, alpha, &done] {
            MoveEngine::move(item.window, item.pid, alpha.x - item.width - 2, 12);
            ++done;
        });
    }
    desk.time().runFor(2);
    ASSERT_EQ(done, 2);
    // Both targets were computed from Alpha's place before any move. Delta lands beside Alpha
    // first, then Gamma drops between the two.
    EXPECT_EQ(order(), QStringList({"Beta", "Delta", "Gamma", "Alpha"}));
}

TEST_F(MoveEngineDesktopTest, SelfTestMovesTheRightmostUnnamedItemAndBack) {
    const auto beta = *desk.item("Beta");
    desk.onWorker([] { MoveEngine::runSelfTest(); });
    QFile report(desk.reportPath(QStringLiteral("brisel_move.log")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split(QLatin1Char('\n'));
    // Six lines of text, each ended by a line break, split into seven parts, the last one empty.
    ASSERT_EQ(lines.size(), 7) << lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("MoveEngine self-test @ 2026-12-19 08:00:00 +0000"));
    EXPECT_EQ(lines[1], QStringLiteral("  AXIsProcessTrusted=true"));
    // The report gives whole numbers, and the cast cuts the fraction off instead of rounding:
    // 111.75 becomes 111.
    const int centre = static_cast<int>(beta.x + beta.width / 2);
    EXPECT_EQ(
        lines[2],
        QStringLiteral("  target id=%1 pid=%2 before x=%3 y=12").arg(beta.window).arg(beta.pid).arg(centre));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("  after x="))) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QStringLiteral("  ✅ Item verschoben — Technik funktioniert auf diesem macOS!"));
    EXPECT_EQ(lines[5], QStringLiteral("  zurückgeschoben → x=%1").arg(centre));
    EXPECT_EQ(desk.item("Beta")->x, beta.x);
}

TEST(MoveEngineSelfTestTest, WithoutUnnamedItemsItSaysSo) {
    TestDesktop desk(
        R"({ "applications": [ { "name": "Alpha", "items": [ { "name": "AlphaStatus" } ] } ] })");
    // This changes only the second line of the report. The scan still runs, and it finds no target
    // because the sole item has a name of its own.
    desk.model().setAccessibility(false);
    desk.onWorker([] { MoveEngine::runSelfTest(); });
    QFile report(desk.reportPath(QStringLiteral("brisel_move.log")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(report.readAll()),
              QStringLiteral("MoveEngine self-test @ 2026-12-19 08:00:00 +0000\n"
                             "  AXIsProcessTrusted=false\n"
                             "  no movable Item-0 found\n"));
}

}  // namespace
