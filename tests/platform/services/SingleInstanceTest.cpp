// One instance per user session: the launch rules at start (a plain start hands the running instance a
// reopen and ends, a new instance goes on, a restart waits for the instance it replaces) and the
// delivery of requests to the application object, also between two real processes.

#include "platform/services/SingleInstance.h"
#include "platform/api/Application.h"
#include "platform/api/Paths.h"
#include "platform/api/Process.h"
#include "platform/core/VirtualTime.h"
#include "platform/services/InstanceRegistry.h"
#include "platform/services/InstanceSocket.h"
#include "support/LogCapture.h"
#include "support/ScopedHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

using platform::services::Delivery;
using platform::services::InstanceRegistry;
using platform::services::InstanceRequest;

namespace {

class RecordingDelegate : public platform::ApplicationDelegate {
public:
    bool applicationShouldHandleReopen(bool) override {
        ++reopens;
        return true;
    }
    int reopens = 0;
};

// Stands for another running instance, under an id that is not this process's.
struct OtherInstance {
    explicit OtherInstance(qint32 id) : registry(platform::services::instanceRegistryFolder(), id) {
        joined = !registry.join([this](InstanceRequest request) { received.push_back(request); });
    }
    InstanceRegistry registry;
    std::vector<InstanceRequest> received;
    bool joined = false;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        time = &platform::VirtualTime::install();
        ownHome.emplace(home.path());
        platform::Application::shared().setDelegate(delegate);
        platform::Application::shared().resignActive();
    }
    void TearDown() override {
        platform::services::leaveInstanceRegistry();
        platform::Application::shared().setDelegate({});
        ownHome.reset();
    }

    // Lets what already waits in the sockets arrive and the main queue deliver it.
    template <class Predicate>
    bool pumpUntil(Predicate done) {
        for (int round = 0; round < 200 && !done(); ++round) pump();
        return done();
    }
    void pump() {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        time->runUntilIdle();
    }

    // Runs `work` on another thread, as another instance would, while this thread lets the registered
    // instances take their requests and answer.
    template <class Work>
    auto asAnotherInstance(Work work) {
        auto result = std::async(std::launch::async, std::move(work));
        while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) pump();
        return result.get();
    }
    platform::services::LaunchDecision decideLaunchElsewhere(const QStringList& arguments) {
        return asAnotherInstance([arguments] { return platform::services::decideLaunch(arguments); });
    }

    std::pair<int, QString> runSecondInstance(const QStringList& arguments);

    QTemporaryDir home;
    std::optional<testSupport::ScopedHome> ownHome;
    platform::VirtualTime* time = nullptr;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(SingleInstanceTest, PlainStartWhileAnInstanceRunsReopensItAndExits) {
    OtherInstance running(900001);
    ASSERT_TRUE(running.joined);
    const platform::services::LaunchDecision decision = decideLaunchElsewhere({QStringLiteral("brisel")});
    EXPECT_FALSE(decision.proceed);
    EXPECT_EQ(decision.exitCode, 0);
    EXPECT_FALSE(platform::services::isInInstanceRegistry());
    ASSERT_TRUE(pumpUntil([&] { return !running.received.empty(); }));
    EXPECT_EQ(running.received, std::vector<InstanceRequest>{InstanceRequest::Reopen});
}

TEST_F(SingleInstanceTest, APlainStartWhoseReopenIsNotTakenSaysSoAndExitsWithAFailure) {
    OtherInstance running(900001);
    ASSERT_TRUE(running.joined);
    // Silent peers fill the running instance's connections, so it takes nothing more for the moment. (The
    // clock would wait for them up to the limit on external work; here it need not.)
    time->setExternalWorkCap(0);
    const auto address =
        platform::services::instanceAddress(platform::services::instanceRegistryFolder(), 900001);
    std::vector<int> silent;
    for (int i = 0; i < 8; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length), 0);
        silent.push_back(fd);
    }
    pumpUntil([] { return false; });

    testSupport::LogCapture log;
    const platform::services::LaunchDecision decision = decideLaunchElsewhere({QStringLiteral("brisel")});
    EXPECT_FALSE(decision.proceed);
    EXPECT_EQ(decision.exitCode, 1);
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("Brisel: the running instance did not take the request to reopen")});
    EXPECT_FALSE(platform::services::isInInstanceRegistry());
    EXPECT_TRUE(running.received.empty());
    for (int fd : silent) ::close(fd);
}

TEST_F(SingleInstanceTest, FirstStartAndNewInstanceGoOnAndRegister) {
    EXPECT_TRUE(platform::services::decideLaunch({QStringLiteral("brisel")}).proceed);
    EXPECT_TRUE(platform::services::isInInstanceRegistry());
    platform::services::leaveInstanceRegistry();

    OtherInstance running(900001);
    const platform::services::LaunchDecision decision =
        platform::services::decideLaunch({QStringLiteral("brisel"), QStringLiteral("--new-instance")});
    EXPECT_TRUE(decision.proceed);
    EXPECT_TRUE(platform::services::isInInstanceRegistry());
    EXPECT_EQ(platform::services::otherRunningInstances(), std::vector<qint32>{900001});
    EXPECT_EQ(InstanceRegistry::runningInstances(platform::services::instanceRegistryFolder(), 900001),
              std::vector<qint32>{platform::process::currentId()});
    pumpUntil([] { return false; });
    EXPECT_TRUE(running.received.empty());
}

TEST_F(SingleInstanceTest, ArgumentsMatchOnlyWhole) {
    OtherInstance running(900001);
    for (const char* argument : {"--new-instance=1", "--New-Instance", "-new-instance"}) {
        SCOPED_TRACE(argument);
        EXPECT_FALSE(
            decideLaunchElsewhere({QStringLiteral("brisel"), QString::fromLatin1(argument)}).proceed);
    }
}

TEST_F(SingleInstanceTest, RequestsReachTheApplicationObject) {
    ASSERT_TRUE(platform::services::decideLaunch({QStringLiteral("brisel")}).proceed);
    OtherInstance other(900001);
    const qint32 self = platform::process::currentId();

    const auto sendToSelf = [&](InstanceRequest request) {
        return asAnotherInstance([self, request] {
            return InstanceRegistry::send(platform::services::instanceRegistryFolder(), self, request);
        });
    };
    EXPECT_EQ(sendToSelf(InstanceRequest::Reopen), Delivery::Taken);
    ASSERT_TRUE(pumpUntil([&] { return delegate->reopens == 1; }));
    EXPECT_FALSE(platform::Application::shared().isActive()) << "a reopen does not activate by itself";

    EXPECT_TRUE(asAnotherInstance(
        [] { return platform::services::sendInstanceRequest(900001, InstanceRequest::Activate); }));
    EXPECT_EQ(sendToSelf(InstanceRequest::Activate), Delivery::Taken);
    ASSERT_TRUE(pumpUntil([] { return platform::Application::shared().isActive(); }));
    EXPECT_EQ(delegate->reopens, 1) << "activating calls no delegate";
    EXPECT_TRUE(
        pumpUntil([&] { return other.received == std::vector<InstanceRequest>{InstanceRequest::Activate}; }));
}

TEST_F(SingleInstanceTest, TerminatingLeavesTheRegistry) {
    ASSERT_TRUE(platform::services::decideLaunch({QStringLiteral("brisel")}).proceed);
    // The application's own terminate() also stops the shared clock; its announcement is what counts here.
    Q_EMIT platform::Application::shared().terminating();
    EXPECT_FALSE(platform::services::isInInstanceRegistry());
    OtherInstance later(900001);
    EXPECT_TRUE(platform::services::otherRunningInstances() == std::vector<qint32>{900001});
}

TEST_F(SingleInstanceTest, RestartWaitsForTheInstanceItReplaces) {
    // A process that has ended: no wait.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    double before = time->monotonicNow();
    EXPECT_TRUE(platform::services::decideLaunch({QStringLiteral("--new-instance"),
                                                  QStringLiteral("--after-pid"), QString::number(endedPid)})
                    .proceed);
    EXPECT_LT(time->monotonicNow() - before, 0.1);
    platform::services::leaveInstanceRegistry();

    // A process that stays (the one that started this test): at most five seconds, then the start goes on.
    before = time->monotonicNow();
    EXPECT_TRUE(
        platform::services::decideLaunch(
            {QStringLiteral("--new-instance"), QStringLiteral("--after-pid"), QString::number(::getppid())})
            .proceed);
    EXPECT_NEAR(time->monotonicNow() - before, 5.0, 0.06);
    EXPECT_TRUE(platform::services::isInInstanceRegistry());
}

#ifdef BRISEL_INSTANCE_HELPER
// Runs the helper program as another instance in the same home, while this instance answers; answers
// the helper's exit code and output.
std::pair<int, QString> SingleInstanceTest::runSecondInstance(const QStringList& arguments) {
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(BRISEL_INSTANCE_HELPER), QStringList{home.path()} + arguments);
    for (int round = 0; round < 3000 && !helper.waitForFinished(10); ++round) pump();
    if (helper.state() != QProcess::NotRunning) return {-1, QString()};
    return {helper.exitCode(), QString::fromUtf8(helper.readAllStandardOutput())};
}

TEST_F(SingleInstanceTest, SecondProcessFindsTheFirstAndTheFirstReopens) {
    ASSERT_TRUE(platform::services::decideLaunch({QStringLiteral("brisel")}).proceed);
    const QString self = QString::number(platform::process::currentId());

    const auto [exitCode, output] = runSecondInstance({QStringLiteral("brisel")});
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, QStringLiteral("others: %1\nexit 0\n").arg(self));
    ASSERT_TRUE(pumpUntil([&] { return delegate->reopens == 1; }));

    const auto [newExitCode, newOutput] =
        runSecondInstance({QStringLiteral("brisel"), QStringLiteral("--new-instance")});
    EXPECT_EQ(newExitCode, 10);
    EXPECT_EQ(newOutput, QStringLiteral("others: %1\nproceed registered\n").arg(self));
    pumpUntil([] { return false; });
    EXPECT_EQ(delegate->reopens, 1);
    // The second one left as it ended.
    EXPECT_TRUE(platform::services::otherRunningInstances().empty());
}
#endif

}  // namespace
