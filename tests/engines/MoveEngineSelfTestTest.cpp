// The move engine's self-test over a window list the test sets: which window its own scan takes as the
// target, and what the report says when the item does not move, when its window is gone afterwards, and
// when the window list gives bounds far beyond any display.

#include "engines/MoveEngine.h"
#include "platform/api/Paths.h"
#include "platform/core/VirtualTime.h"
#include "support/FakeAccessibility.h"
#include "support/FakeSyntheticEvents.h"
#include "support/FakeWindowServer.h"
#include "support/ScopedHome.h"
#include "support/ScopedService.h"
#include "support/WindowEntries.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

using platform::Value;

class MoveEngineSelfTestTest : public ::testing::Test {
protected:
    MoveEngineSelfTestTest() : time(platform::VirtualTime::install()) {}

    // The report's lines after the first two (the time stamp and the permission).
    QStringList run() {
        platform::globalQueue::async([] { MoveEngine::runSelfTest(); });
        time.runFor(5.0);
        QFile report(platform::paths::reportPath(QStringLiteral("brisel_move.log")));
        if (!report.open(QIODevice::ReadOnly)) return {QStringLiteral("no report")};
        QStringList lines = QString::fromUtf8(report.readAll()).split(u'\n');
        return lines.mid(2);
    }

    // The mouse-ups of the moves so far, which name the window they went to.
    std::vector<platform::MouseEvent> drops() const {
        std::vector<platform::MouseEvent> ups;
        for (const auto& posted : events.postedEvents()) {
            if (posted.event.type == platform::EventType::LeftMouseUp) ups.push_back(posted.event);
        }
        return ups;
    }

    platform::VirtualTime& time;
    QTemporaryDir home;
    ScopedHome ownHome{home.path()};
    FakeWindowServer windows;
    FakeSyntheticEvents events;
    FakeAccessibility ax;
    ScopedService<platform::WindowServer> installedWindows{&windows};
    ScopedService<platform::SyntheticEvents> installedEvents{&events};
    ScopedService<platform::Accessibility> installedAx{&ax};
};

TEST_F(MoveEngineSelfTestTest, TheTargetIsTheRightmostItemZeroThatTheScanKeeps) {
    // Every window but the one named in `target` is further right and broken in one way; the scan must
    // drop it, or the self-test would take it.
    struct Case {
        const char* name;
        WindowEntry broken;
        qint64 target;
    };
    const WindowEntry kept = WindowEntry::item(1, 100);
    const Case cases[] = {
        {"another layer", WindowEntry::item(2, 300).withLayer(Value(24)), 1},
        {"a layer that is no integer", WindowEntry::item(2, 300).withLayer(Value(25.0)), 1},
        {"taller than a menu bar", WindowEntry::item(2, 300, 22, 40.5), 1},
        {"exactly as tall as the bar", WindowEntry::item(2, 300, 22, 40), 2},
        {"no width", WindowEntry::item(2, 300, 0), 2},
        {"the program's own", WindowEntry::item(2, 300).withOwner(Value("Brisel")), 1},
        {"no owner process", WindowEntry::item(2, 300).withPid(std::nullopt), 1},
        {"a window number beyond 32 bits", WindowEntry::item(0x100000000ll, 300), 1},
        {"another name", WindowEntry::item(2, 300).withName(Value("Item-1")), 1},
        {"no name", WindowEntry::item(2, 300).withName(std::nullopt), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.setList(windowList({kept, c.broken}));
        const QStringList lines = run();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("  target id=%1 ").arg(c.target)))
            << lines[0].toStdString();
        ASSERT_FALSE(drops().empty());
        EXPECT_EQ(drops().back().integerValueField(platform::EventField::windowNumber), c.target);
    }
}

TEST_F(MoveEngineSelfTestTest, OfTwoAtTheSameCentreTheFirstInTheListIsTaken) {
    windows.setList(
        windowList({WindowEntry::item(7, 100), WindowEntry::item(8, 99, 24), WindowEntry::item(9, 50)}));
    const QStringList lines = run();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("  target id=7 pid=500 before x=111 y=12"));
}

TEST_F(MoveEngineSelfTestTest, AnItemThatStaysSaysSoAndIsNotMovedBack) {
    windows.setList(windowList({WindowEntry::item(7, 100.75)}));
    EXPECT_EQ(run(), (QStringList{QStringLiteral("  target id=7 pid=500 before x=111 y=12"),
                                  QStringLiteral("  after x=111  Δ=0"), QStringLiteral("  ❌ nicht bewegt"),
                                  QString()}));
    EXPECT_EQ(drops().size(), 1u) << "no move back";
}

TEST_F(MoveEngineSelfTestTest, AWindowThatIsGoneAfterTheMoveHasNoPosition) {
    windows.setList(windowList({WindowEntry::item(7, 100)}));
    platform::mainQueue::asyncAfter(0.2,
                                    [this] { windows.setList(windowList({WindowEntry::item(8, 100)})); });
    EXPECT_EQ(run(), (QStringList{QStringLiteral("  target id=7 pid=500 before x=111 y=12"),
                                  QStringLiteral("  after x=nil  Δ=?"), QStringLiteral("  ❌ nicht bewegt"),
                                  QString()}));
}

TEST_F(MoveEngineSelfTestTest, BoundsFarBeyondAnyDisplayAreWrittenInFull) {
    WindowEntry far = WindowEntry::item(7, 0).withBounds(WindowEntry::rect(1.2e112, -3e19, 22, 24));
    windows.setList(windowList({far}));
    const QStringList lines = run();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("  target id=7 pid=500 before x=%1 y=-30000000000000000000")
                            .arg(QString::number(1.2e112, 'f', 0)));
}

}  // namespace
