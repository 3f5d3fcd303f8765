// The platform integration: what each kind of run makes of the platform, that a person's run leaves
// HTTP to the network stack's own time-outs, that a scripted run keeps everything inside the process and
// stamps a corrupt defaults file with its own clock, and that a desktop's services stand in their slots
// while it lives. Runs other than the test's own are made in a child process (death-test style), so
// that they do not change the platform under the other tests.

#include "platform/integration/PlatformIntegration.h"

#include "platform/api/Accessibility.h"
#include "platform/api/Defaults.h"
#include "platform/api/DynamicRuntime.h"
#include "platform/api/EventMonitor.h"
#include "platform/api/Location.h"
#include "platform/api/LoginItem.h"
#include "platform/api/OwnWindows.h"
#include "platform/api/Paths.h"
#include "platform/api/Process.h"
#include "platform/api/Screens.h"
#include "platform/api/StatusBar.h"
#include "platform/api/SyntheticEvents.h"
#include "platform/api/WindowServer.h"
#include "platform/api/Workspace.h"
#include "platform/services/HttpClient.h"
#include "platform/services/UrlOpener.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(PlatformIntegrationTest, EachKindOfRunSetsUpThePlatformItsWay) {
    struct Case {
        RunKind kind;
        bool virtualTime, defaultsOnDisk, loopbackOnlyHttp;
        std::optional<double> httpTimeLimit;
        bool reachesOutsideProcess, scenarioSettings;
    };
    const Case cases[] = {
        // Only virtual time, which waits for a request in flight, caps it.
        {RunKind::Person, false, true, false, std::nullopt, true, true},
        {RunKind::Scripted, true, true, true, 5.0, false, true},
        {RunKind::Test, true, false, true, 5.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const RunPolicy policy = RunPolicy::of(c.kind);
        EXPECT_EQ(policy.virtualTime, c.virtualTime);
        EXPECT_EQ(policy.defaultsOnDisk, c.defaultsOnDisk);
        EXPECT_EQ(policy.loopbackOnlyHttp, c.loopbackOnlyHttp);
        EXPECT_EQ(policy.httpTimeLimit, c.httpTimeLimit);
        EXPECT_EQ(policy.reachesOutsideProcess, c.reachesOutsideProcess);
        EXPECT_EQ(policy.scenarioSettings, c.scenarioSettings);
    }
}

TEST(PlatformIntegrationTest, ATestRunKeepsEverythingInside) {
    PlatformIntegration& integration = testSupport::testPlatform();
    EXPECT_EQ(integration.kind(), RunKind::Test);
    ASSERT_NE(integration.virtualTime(), nullptr);
    EXPECT_FALSE(paths::home().isEmpty()) << "a test run has a home of its own";
    EXPECT_TRUE(http::isLoopbackOnly());
    EXPECT_EQ(http::timeLimit(), 5.0);
    EXPECT_FALSE(services::opensOutsideProcess());
    EXPECT_EQ(process::launchNewInstance({}), process::LaunchOutcome::skipped);
    EXPECT_FALSE(services::openWithDesktopOpener(QUrl(QStringLiteral("https://example.com/"))));
    EXPECT_EQ(LoginItemService::mainApp().status(), LoginItemStatus::NotRegistered);
}

RunSettings runIn(RunKind kind, const QString& home) {
    RunSettings settings;
    settings.kind = kind;
    settings.home = home;
    return settings;
}

// Runs `check` in a child process that makes an integration of its own first; the child ends with 0
// when `check` answers true.
template <class Check>
void inChild(const RunSettings& settings, Check check) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PlatformIntegration child(settings);
            std::exit(check(child) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PlatformIntegrationTest, APersonsRunLeavesHttpToTheNetworkStackAndReachesOutside) {
    QTemporaryDir home;
    inChild(runIn(RunKind::Person, home.path()), [](PlatformIntegration& person) {
        return person.virtualTime() == nullptr && !http::timeLimit() && !http::isLoopbackOnly() &&
               services::opensOutsideProcess();
    });
}

TEST(PlatformIntegrationTest, AScriptedRunStampsACorruptDefaultsFileWithItsOwnClock) {
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral(".config/brisel"));
    QFile corrupt(home.filePath(QStringLiteral(".config/brisel/defaults.json")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("{ not json");
    corrupt.close();
    RunSettings settings = runIn(RunKind::Scripted, home.path());
    settings.clockStart = QDateTime(QDate(2031, 3, 4), QTime(5, 6, 7), Qt::UTC);
    inChild(settings, [&home](PlatformIntegration& scripted) {
        return scripted.virtualTime() != nullptr && http::isLoopbackOnly() && http::timeLimit() == 5.0 &&
               !services::opensOutsideProcess() &&
               process::launchNewInstance({}) == process::LaunchOutcome::skipped &&
               QFile::exists(
                   home.filePath(QStringLiteral(".config/brisel/defaults.json.corrupt-20310304-050607")));
    });
}

TEST(PlatformIntegrationTest, AScenariosForecastAddressIsForItsRunOnlyAndNeverStored) {
    QTemporaryDir home;
    inChild(runIn(RunKind::Scripted, home.path()), [&home](PlatformIntegration& scripted) {
        desktop::Scenario scenario;
        scenario.weatherBaseUrl = QStringLiteral("http://127.0.0.1:8080");
        const auto desktop = scripted.makeDesktop(scenario);
        Defaults& defaults = Defaults::standard();
        const bool inForce =
            defaults.stringForKey(QStringLiteral("weatherBaseURL")) == *scenario.weatherBaseUrl;
        defaults.set(QStringLiteral("written"), true);
        QFile stored(home.filePath(QStringLiteral(".config/brisel/defaults.json")));
        const bool fileHasIt =
            stored.open(QIODevice::ReadOnly) && stored.readAll().contains("weatherBaseURL");
        return inForce && !defaults.persistentDomain().contains(QStringLiteral("weatherBaseURL")) &&
               !fileHasIt;
    });
}

template <class Interface>
bool installed() {
    return ServiceSlot<Interface>::isInstalled();
}

bool everyDesktopServiceInstalled() {
    return installed<Workspace>() && installed<Screens>() && installed<StatusBar>() &&
           installed<EventMonitors>() && installed<WindowServer>() && installed<SyntheticEvents>() &&
           installed<Accessibility>() && installed<DynamicRuntime>() && installed<LocationServices>() &&
           installed<OwnWindows>();
}

TEST(PlatformIntegrationTest, ADesktopsServicesStandInTheirSlotsWhileItLives) {
    PlatformIntegration& integration = testSupport::testPlatform();
    desktop::DesktopOptions options;
    options.persistState = false;
    auto first = integration.makeDesktop(desktop::Scenario{}, options);
    ASSERT_TRUE(everyDesktopServiceInstalled());
    Workspace* firstWorkspace = &Workspace::shared();

    // A later desktop takes the slots over; when it goes, they are empty rather than its predecessor's.
    auto second = integration.makeDesktop(desktop::Scenario{}, options);
    EXPECT_NE(&Workspace::shared(), firstWorkspace);
    first.reset();
    EXPECT_TRUE(everyDesktopServiceInstalled());
    second.reset();
    EXPECT_FALSE(installed<Workspace>());
    EXPECT_FALSE(installed<LocationServices>());
    EXPECT_FALSE(installed<OwnWindows>());
}

}  // namespace
}  // namespace platform
