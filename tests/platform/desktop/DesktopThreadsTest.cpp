// The model from background work: moves, window lists, pictures, accessibility and button frames from
// global-queue workers while the main thread changes lengths and launches applications.

#include "platform/api/Accessibility.h"
#include "platform/api/StatusBar.h"
#include "platform/api/Time.h"
#include "platform/api/WindowServer.h"
#include "support/TestDesktop.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

// Twelve applications and the separator make 13 items. Late is in the scenario but does not run at
// first, so its launch and quit change the list while the workers read it.
TEST(DesktopThreadsTest, BackgroundWorkAndTheMainThreadShareTheModel) {
    testSupport::clearStoredDefaults();
    QStringList apps;
    for (int i = 0; i < 12; ++i) {
        apps << QStringLiteral(R"({"name":"App%1","bundleId":"com.example.app%1","items":[{"width":22}]})")
                    .arg(i);
    }
    apps << R"({"name":"Late","running":false,"items":[{"width":22}]})";
    TestDesktop desk((QStringLiteral(R"({"applications":[%1]})").arg(apps.join(','))).toUtf8());
    auto separator = StatusBar::system().statusItem(10);
    const auto items = desk.model().barItems();
    std::atomic<int> done{0};
    for (int worker = 0; worker < 4; ++worker) {
        // Indexes 0, 3, 6 and 9 give each worker an item of its own to drag. The record is copied
        // into the closure because it ends with this loop pass; the objects captured by reference
        // live until the end of the test.
        const StatusItemRecord mover = items[size_t(worker * 3)];
        globalQueue::async([&, mover, worker] {
            for (int round = 0; round < 5; ++round) {
                desk.commandDrag(mover.window, mover.pid, 700 + 30 * worker + round, 12, false);
                sleepFor(0.15);
                const auto list = WindowServer::shared().windowList(WindowListOption::OnScreenOnly);
                EXPECT_TRUE(list && list->isArray());
                // The picture, the element and the frame are not checked. These calls only have to
                // run while other threads change the row.
                WindowServer::shared().windowImage(WindowListOption::IncludingWindow, mover.window, 17);
                AXElementRef element;
                Accessibility::shared().elementAtPosition(Accessibility::shared().systemWide(), 1000, 12,
                                                          element);
                separator->button()->windowFrame();
                sleepFor(0.1);
            }
            ++done;
        });
    }
    // The length flips between 10 and 40 every 0.07 s, so the row is laid out again many times
    // during the drags.
    TimerRef timer = Timer::scheduled(0.07, true, TimerMode::Default, [&](Timer&) {
        separator->setLength(separator->length() == 10 ? 40 : 10);
    });
    mainQueue::asyncAfter(0.3, [&] { desk.model().launch("Late"); });
    mainQueue::asyncAfter(0.9, [&] { desk.model().quit("Late"); });
    // A worker sleeps 5 * (0.15 + 0.1) = 1.25 s in all, so 3 s let all four finish. The launch at
    // 0.3 s and the quit at 0.9 s both fall within their work.
    desk.time().runFor(3);
    timer->invalidate();
    EXPECT_EQ(done.load(), 4);
    // A set drops duplicates, so 13 entries prove both that no item was lost and that no two share
    // a window. Late has quit by then and does not count.
    std::set<quint32> windows;
    for (const auto& item : desk.model().barItems()) {
        EXPECT_TRUE(item.onScreen);
        windows.insert(item.window);
    }
    EXPECT_EQ(windows.size(), 13u) << "every item still there, each with its own window";
    // The separator is released after its timer has stopped, since the timer's closure uses it,
    // and while the desktop still exists.
    separator.reset();
    testSupport::clearStoredDefaults();
}

}  // namespace
}  // namespace platform::desktop
