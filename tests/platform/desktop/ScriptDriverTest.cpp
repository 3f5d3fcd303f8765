// The script driver on a small desktop in virtual time: waits let exactly their time pass, a script goes
// on inside a nested tracking loop so that it can choose in one of Brisel's menus, and the first failing
// command ends the run with its line, also from inside that loop; a screenshot never writes through a
// link.

#include "platform/desktop/ScriptDriver.h"
#include "platform/api/Application.h"
#include "platform/api/Menu.h"
#include "platform/api/Time.h"
#include "platform/core/VirtualTime.h"
#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/Scenario.h"
#include "platform/desktop/ScriptCommand.h"
#include "support/PlantedLink.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace platform::desktop {
namespace {

// One foreign application with a single item, 22 points wide. The tests click that item and look
// for its names in the dumps, and choosing "Quit Notefox" has to end the application.
const char* const kScenario = R"({
  "applications": [
    { "name": "Notefox", "bundleId": "com.example.notefox",
      "items": [ { "width": 22, "symbol": "note", "menu": ["About Notefox", "Quit Notefox"] } ] }
  ]
})";

QString readAll(std::FILE* file) {
    // The stream stands at the end of what was written. The flush brings out buffered text and the
    // rewind goes to the start; C also requires such a step between writing and reading one
    // stream.
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    // A block is appended by the length really read, so a short last block adds no leftovers from
    // the buffer. Zero ends the loop.
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(n));
    return QString::fromUtf8(bytes);
}

// Each test gets its own model and two temporary files for the driver's output and errors. A test
// prepares the model, calls run() once its menus and timers are in place, and reads the files
// after run() has returned.
class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the model and the driver are made and before a test schedules work, so
        // that they start under virtual time.
        time = &VirtualTime::install();
        QString error;
        auto scenario = parseScenario(kScenario, &error);
        ASSERT_TRUE(scenario) << error.toStdString();
        model = std::make_unique<DesktopModel>(*scenario, DesktopModel::Hooks{});
        out = std::tmpfile();
        err = std::tmpfile();
    }

    void TearDown() override {
        // The driver was given the model and both files, so it goes first, then the model, and the
        // files are closed last.
        driver.reset();
        model.reset();
        std::fclose(out);
        std::fclose(err);
    }

    // Runs a script to its end as the program does: the application's run loop, ended by the driver.
    int run(const QString& script) {
        QString error;
        auto commands = parseScript(script, &error);
        EXPECT_TRUE(commands) << error.toStdString();
        // -1 stands apart from the 0 and 1 the tests expect, so a script that does not parse
        // cannot pass for a run.
        if (!commands) return -1;
        driver = std::make_unique<ScriptDriver>(*model, std::move(*commands), out, err);
        // Attached before the loop starts: run() returns when the loop has ended, and it is the
        // driver that ends it.
        driver->attach(*time);
        Application::shared().run();
        EXPECT_TRUE(driver->isFinished());
        return driver->exitCode();
    }

    // Brisel's own item with a two-entry menu; answers its centre in global coordinates.
    QPointF ownItemWithMenu(std::shared_ptr<Menu> menu) {
        const quint32 window = model->createOwnItem(24);
        // The parameter is the function's own share of the menu, so it can be moved on while the
        // caller keeps another.
        model->setOwnItemMenu(window, std::move(menu));
        const auto item = model->barItem(window);
        EXPECT_TRUE(item && item->onDisplay);
        // Without an item there is nothing to measure, so the failed expectation is followed by
        // the point (0, 0).
        return item ? QPointF(item->x + item->width / 2, 12) : QPointF();
    }

    VirtualTime* time = nullptr;
    std::unique_ptr<DesktopModel> model;
    std::unique_ptr<ScriptDriver> driver;
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
};

TEST_F(ScriptDriverTest, WaitsLetTheirVirtualTimePass) {
    const double start = clock::monotonic();
    double fired = -1;
    // Due half a second into the second wait, which lasts from 1.5 to 3.0. Work held back until a
    // wait had ended would report 3.0.
    mainQueue::asyncAfter(2.0, [&] { fired = clock::monotonic() - start; });
    EXPECT_EQ(run(QStringLiteral("wait 1.5\nwait 1.5\ndump pointer\n")), 0);
    EXPECT_DOUBLE_EQ(clock::monotonic() - start, 3.0);
    // What falls due during a wait runs during it.
    EXPECT_DOUBLE_EQ(fired, 2.0);
    EXPECT_EQ(readAll(err), QString());
}

TEST_F(ScriptDriverTest, ChoosesInBriselsTrackedMenuFromInsideTheTrackingLoop) {
    int chosen = 0;
    // Starts as a mode the test does not expect, so a probe that did not run fails the comparison
    // below. The probe is due at 0.5, inside the one-second wait that follows the click.
    RunLoopMode modeWhileOpen = RunLoopMode::Default;
    auto menu = std::make_shared<Menu>();
    menu->addItem(QStringLiteral("Settings…"), [&](MenuItem&) { ++chosen; });
    menu->addItem(QStringLiteral("Quit Brisel"), [&](MenuItem&) { ADD_FAILURE() << "the wrong item ran"; });
    const QPointF at = ownItemWithMenu(menu);
    // A common-mode timer that looks at the loop's mode while the menu is open.
    auto probe = Timer::scheduled(0.5, false, TimerMode::Common,
                                  [&](Timer&) { modeWhileOpen = timeSource().currentMode(); });

    // The first dump is taken while the menu is open and the second after the choice, which gives
    // the two lines examined below.
    const QString script =
        QStringLiteral("click %1 %2\nwait 1\ndump menu\nmenu choose Settings…\ndump menu\n")
            .arg(at.x())
            .arg(at.y());
    EXPECT_EQ(run(script), 0) << readAll(err).toStdString();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(modeWhileOpen, RunLoopMode::EventTracking);
    const QStringList lines = readAll(out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"open\":true")) &&
                lines[0].contains(QStringLiteral("\"own\":true")))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("{\"open\":false}"));
}

TEST_F(ScriptDriverTest, MenuCloseEndsTrackingWithoutAChoice) {
    int chosen = 0;
    auto menu = std::make_shared<Menu>();
    menu->addItem(QStringLiteral("Settings…"), [&](MenuItem&) { ++chosen; });
    const QPointF at = ownItemWithMenu(menu);
    // Exit code 0 shows that there was an open menu to close; with none open the same command
    // fails, as the next test expects.
    EXPECT_EQ(run(QStringLiteral("click %1 %2\nmenu close\ndump menu\n").arg(at.x()).arg(at.y())), 0);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(readAll(out), QStringLiteral("{\"open\":false}\n"));
}

TEST_F(ScriptDriverTest, TheFirstFailingCommandEndsTheRunWithItsLine) {
    EXPECT_EQ(run(QStringLiteral("dump pointer\n\nmenu close\ndump pointer\n")), 1);
    EXPECT_EQ(readAll(err), QStringLiteral("script:3: menu close: no open menu\n"));
    EXPECT_EQ(readAll(out).count(u'\n'), 1);
}

TEST_F(ScriptDriverTest, AFailureInsideTheTrackingLoopEndsTheRun) {
    auto menu = std::make_shared<Menu>();
    menu->addItem(QStringLiteral("Settings…"), [](MenuItem&) {});
    const QPointF at = ownItemWithMenu(menu);
    // That run() comes back at all shows that the menu's nested loop ended too, since the
    // application's loop cannot return while a call inside it is still running.
    EXPECT_EQ(run(QStringLiteral("click %1 %2\nmenu choose Nothing\n").arg(at.x()).arg(at.y())), 1);
    EXPECT_EQ(readAll(err), QStringLiteral("script:2: menu choose: no item \"Nothing\" in the open menu\n"));
}

TEST_F(ScriptDriverTest, ForeignMenusOpenWithoutBlockingAndAreChosenFrom) {
    const auto items = model->barItems();
    ASSERT_FALSE(items.empty());
    const StatusItemRecord note = items.front();
    const QString script = QStringLiteral("click %1 12\ndump menu\nmenu choose Quit Notefox\ndump menu\n")
                               .arg(note.x + note.width / 2);
    EXPECT_EQ(run(script), 0) << readAll(err).toStdString();
    const QStringList lines = readAll(out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"owner\":\"Notefox\""))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("{\"open\":false}"));
    // The choice did more than close the menu: it took effect on the application.
    EXPECT_FALSE(model->isRunning(QStringLiteral("Notefox")));
}

// A screenshot is written like every other file of the program: a link standing at its path is
// replaced by the picture, and what the link led to stays as it was.
TEST_F(ScriptDriverTest, AScreenshotReplacesALinkAtItsPathInsteadOfFollowingIt) {
    QTemporaryDir folder;
    const QString shot = folder.filePath(QStringLiteral("shots/desktop.png"));
    const testSupport::PlantedLink link(shot, folder.filePath(QStringLiteral("victim")), "keep me");
    ASSERT_TRUE(link.isPlanted());

    EXPECT_EQ(run(QStringLiteral("screenshot %1\n").arg(shot)), 0) << readAll(err).toStdString();
    EXPECT_FALSE(QFileInfo(shot).isSymLink());
    EXPECT_FALSE(QImage(shot).isNull());
    EXPECT_FALSE(link.followed());
}

}  // namespace
}  // namespace platform::desktop
