// Launching: a twin instance is brought forward and this one ends; "--hidetest" runs only the hide
// engine's diagnostic with its report and exit status; otherwise the start-up makes the status items,
// takes the first statistics samples, asks for screen recording and registers the login item.

#include "support/AppDesk.h"

#include "app/AppDelegate.h"
#include "app/HideEngineDiagnostic.h"
#include "base/LaunchAtLogin.h"
#include "platform/api/Application.h"
#include "platform/api/Process.h"
#include "platform/api/Workspace.h"
#include "settings/SettingsWindow.h"
#include "settings/SettingsWindowController.h"
#include "stats/SystemStats.h"
#include "support/ScopedService.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace testSupport;

namespace {

const QString kBundle = QStringLiteral("de.kalvun.Brisel");

// Only the two fields given here are set; `std::nullopt` makes an application without an
// identifier.
platform::RunningApplication running(qint32 pid, std::optional<QString> bundle) {
    platform::RunningApplication app;
    app.processIdentifier = pid;
    app.bundleIdentifier = std::move(bundle);
    return app;
}

// The workspace with running twins of the program; it records the activations.
class TwinWorkspace : public platform::Workspace {
public:
    explicit TwinWorkspace(std::vector<platform::RunningApplication> others) : others(std::move(others)) {}

    // The own process is in the list under the same bundle identifier as the twins, so the
    // delegate has to tell itself apart by process identifier. Otherwise even a launch without
    // twins would activate something and end.
    std::vector<platform::RunningApplication> runningApplications() const override {
        std::vector<platform::RunningApplication> all = {running(platform::process::currentId(), kBundle)};
        all.insert(all.end(), others.begin(), others.end());
        return all;
    }
    std::optional<platform::RunningApplication> runningApplication(qint32) const override {
        return std::nullopt;
    }
    bool activate(qint32 pid) override {
        activated.push_back(pid);
        return true;
    }
    bool open(const QUrl&) override { return false; }
    bool openApplication(const QString&) override { return false; }

    std::vector<platform::RunningApplication> others;
    std::vector<qint32> activated;
    // Declared last, it is built after the two lists and destroyed before them, so the workspace
    // is never installed without them.
    testSupport::ScopedService<platform::Workspace> installed{this};
};

class AppDelegateLaunch : public ::testing::Test {
protected:
    // Runs the application's loop with the delegate until it terminates, as the entry point does.
    void launchUntilTerminated(AppDelegate& delegate) {
        // The delegate belongs to the calling test, so the shared pointer gets a deleter that does
        // nothing.
        auto shared = std::shared_ptr<AppDelegate>(&delegate, [](AppDelegate*) {});
        platform::Application::shared().setDelegate(shared);
        platform::Application::shared().run();
        // The application must not keep a pointer to a delegate that ends with its test.
        platform::Application::shared().setDelegate({});
    }
    // The delegate is built directly in the caller's variable, without a move. Its exit handler
    // only records the status, so the test process goes on; it captures the fixture, which
    // outlives a delegate local to the test.
    AppDelegate delegate(const QStringList& arguments) {
        return AppDelegate(
            *app.engine, [this](int status) { exitStatus = status; }, arguments);
    }
    // A file that cannot be opened reads as an empty string, so the tests take an empty report to
    // mean that no diagnostic ran.
    QString report() const {
        QFile file(app.desk.reportPath(HideEngineDiagnostic::reportName));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool hasOwnItems() {
        for (const auto& item : app.model().barItems()) {
            if (item.own) return true;
        }
        return false;
    }

    AppDesk app{kEngineDesktop};
    // Absent until the delegate asks to exit, which keeps "not ended yet" apart from status 0.
    // Each test has a fixture of its own and starts with it absent.
    std::optional<int> exitStatus;
};

TEST_F(AppDelegateLaunch, ATwinIsBroughtForwardAndThisInstanceEnds) {
    struct Case {
        const char* name;
        QStringList arguments;
    };
    // The single-instance test comes first: with a twin, "--hidetest" runs no diagnostic.
    for (const Case& c : {Case{"plain", {QStringLiteral("brisel")}},
                          Case{"--hidetest", {QStringLiteral("brisel"), QStringLiteral("--hidetest")}}}) {
        TwinWorkspace workspace({running(4242, kBundle), running(4243, kBundle),
                                 running(4244, QStringLiteral("com.example.other"))});
        AppDelegate twin = delegate(c.arguments);
        // That this call returns is itself part of the test: the loop ends only when the delegate
        // terminates the application.
        launchUntilTerminated(twin);
        // Of the two twins only the first listed is activated, and the application with another
        // identifier is left alone.
        EXPECT_EQ(workspace.activated, std::vector<qint32>{4242}) << c.name;
        EXPECT_FALSE(twin.controller()) << c.name;
        EXPECT_FALSE(hasOwnItems()) << c.name;
        // A diagnostic takes about 7.05 s from start to exit, so after 8 s a wrongly started one
        // would have left its report and status.
        app.wait(8);
        EXPECT_TRUE(report().isEmpty()) << c.name;
        EXPECT_FALSE(exitStatus) << c.name;
    }
}

TEST_F(AppDelegateLaunch, TwinsMatchByBundleIdentifierAbsentOnesIncluded) {
    // Another application without an identifier is no twin of a program that has one.
    TwinWorkspace workspace({running(4242, std::nullopt)});
    AppDelegate plain = delegate({QStringLiteral("brisel")});
    // Called directly instead of through the loop, because a launch without a twin does not
    // terminate and `run()` would not return.
    plain.applicationDidFinishLaunching();
    EXPECT_TRUE(workspace.activated.empty());
    EXPECT_TRUE(plain.controller());
}

TEST_F(AppDelegateLaunch, TheDiagnosticRestrictsReleasesAndEndsWithItsReport) {
    AppDelegate diagnostic =
        delegate({QStringLiteral("brisel"), QStringLiteral("--hidetest"), QStringLiteral("--settings")});
    // "--settings" is given as well, to show that the diagnostic still makes no controller and no
    // status items.
    diagnostic.applicationDidFinishLaunching();
    EXPECT_FALSE(diagnostic.controller());
    EXPECT_FALSE(hasOwnItems());
    app.wait(1);
    EXPECT_TRUE(app.engine->active());
    // The whole text is compared, so this also shows that no release line is written after 1 s.
    EXPECT_EQ(report(), QStringLiteral("HideEngine test @ 2026-12-19 08:00:00 +0000\n"
                                       "  isAvailable=true\n"
                                       "  AXTrusted=true\n"
                                       "  ✅ restrict OK — Drittanbieter-Items ausgeblendet (6s)\n"));
    // Released 6 s after the engine answered (0.05 s after the start), ended 1 s later.
    app.wait(5.04);
    // The waits add up to 6.04 s here, just before the release at 6.05 s, and to 6.06 s after the
    // next one. The same bracket follows for the exit due at 7.05 s: nothing at 7.04 s, the status
    // at 7.08 s.
    EXPECT_TRUE(app.engine->active());
    app.wait(0.02);
    EXPECT_FALSE(app.engine->active());
    // U+FE0E asks for the arrow's text form and is invisible in an editor, hence the escape.
    EXPECT_TRUE(report().endsWith(QStringLiteral("  ↩\uFE0E release — Items wieder eingeblendet\n")));
    app.wait(0.98);
    // This tests that no status is present; a status of 0 would fail it too.
    EXPECT_FALSE(exitStatus);
    app.wait(0.04);
    EXPECT_EQ(exitStatus, 0);
}

TEST_F(AppDelegateLaunch, OnlyWholeArgumentsInTheirOwnCaseCount) {
    const auto settingsShown = [] {
        // The window pointer is null while no settings window has been made, which counts as not
        // shown.
        const SettingsWindow* window = SettingsWindowController::shared().window();
        return window && window->isVisible();
    };
    // The settings controller is shared, so a window already open would make the checks in the
    // loop meaningless.
    ASSERT_FALSE(settingsShown());
    // Each starts the program as usual: no diagnostic, no settings window.
    for (const char* argument : {"--hidetest=1", "--HIDETEST", "-hidetest", "--settingsX", "--Settings"}) {
        AppDelegate normal = delegate({QStringLiteral("brisel"), QString::fromLatin1(argument)});
        normal.applicationDidFinishLaunching();
        EXPECT_TRUE(normal.controller()) << argument;
        EXPECT_FALSE(settingsShown()) << argument;
    }
    // One wait serves all five launches, since it is longer than a whole diagnostic run.
    app.wait(8);
    EXPECT_TRUE(report().isEmpty());
    EXPECT_FALSE(exitStatus);
}

// Not a fixture test, because the fixture always sets up the engine desktop, while this one needs
// a desktop where the engine is unavailable.
TEST(AppDelegateDiagnostic, AFailedRestrictionIsReportedAndEndsWithStatusOne) {
    AppDesk app(kSeparatorDesktop);
    std::optional<int> exitStatus;
    AppDelegate diagnostic(
        *app.engine, [&](int status) { exitStatus = status; },
        QStringList{QStringLiteral("brisel"), QStringLiteral("--hidetest")});
    diagnostic.applicationDidFinishLaunching();
    // Long enough for the whole run, so the report is read once, complete with its last line.
    app.desk.time().runFor(7.5);
    QFile file(app.desk.reportPath(HideEngineDiagnostic::reportName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The release line is written after a failed restriction as well; the error line and the exit
    // status 1 set this run apart from a successful one.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("HideEngine test @ 2026-12-19 08:00:00 +0000\n"
                             "  isAvailable=false\n"
                             "  AXTrusted=true\n"
                             "  ❌ restrict error: MenuBarClientCore nicht verfügbar\n"
                             "  ↩\uFE0E release — Items wieder eingeblendet\n"));
    EXPECT_EQ(exitStatus, 1);
}

TEST_F(AppDelegateLaunch, StartUpMakesTheItemsAndTakesTheFirstSamples) {
    // With weather off, the empty "locationRequest" log further down shows that the start-up asks
    // for no position.
    platform::Defaults::standard().set(PrefKey::showWeather, false);
    platform::Defaults::standard().set(PrefKey::launchAtLogin, true);
    // Without the permission the start-up has a reason to ask, and the log must then hold exactly
    // one prompt.
    app.model().setScreenRecording(false);
    // The login item must be off beforehand, or its being enabled later would not prove that the
    // start-up registered it.
    ASSERT_FALSE(LaunchAtLogin::isEnabled());
    AppDelegate normal = delegate({QStringLiteral("brisel")});
    normal.applicationDidFinishLaunching();
    ASSERT_TRUE(normal.controller());
    EXPECT_EQ(StatusBarController::shared(), normal.controller());
    EXPECT_TRUE(app.own(QStringLiteral("Brisel.Main")));
    EXPECT_TRUE(SystemStats::shared().isSampling());
    EXPECT_TRUE(LaunchAtLogin::isEnabled());
    EXPECT_EQ(app.model().log(QStringLiteral("prompt")).size(), 1u);
    // Sampling is on right after the launch and has stopped 1.01 s later, with no panel open to
    // need it.
    app.wait(1.01);
    EXPECT_FALSE(SystemStats::shared().isSampling());
    EXPECT_TRUE(app.model().log(QStringLiteral("locationRequest")).empty());
    // `false` says that no window is visible; the delegate answers true and opens the settings on
    // the general tab.
    EXPECT_TRUE(normal.applicationShouldHandleReopen(false));
    EXPECT_TRUE(SettingsWindowController::shared().window()->isVisible()) << "a reopen opens the settings";
    EXPECT_EQ(SettingsWindowController::shared().currentTab(), SettingsTab::general);
}

}  // namespace
