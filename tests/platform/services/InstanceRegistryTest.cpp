// The registry of running instances, with several registrations in one process (each under an id of
// its own): finding each other, requests on the wire and their answers, silent peers, leaving, leftovers
// of ended runs, and the privacy of the folder and the socket.

#include "platform/services/InstanceRegistry.h"
#include "platform/core/VirtualTime.h"
#include "platform/services/InstanceSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::services::Delivery;
using platform::services::InstanceRegistry;
using platform::services::InstanceRequest;

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

// Lets the registries' sockets deliver what is already waiting in them; nothing here waits for time.
template <class Predicate>
bool pumpUntil(Predicate done) {
    for (int round = 0; round < 200 && !done(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return done();
}

void pumpAWhile() {
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Sends from another thread, as another instance would, while this thread lets the registries take the
// request and answer.
Delivery sendAsAnotherInstance(std::function<Delivery()> send) {
    std::future<Delivery> delivery = std::async(std::launch::async, std::move(send));
    while (delivery.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return delivery.get();
}

Delivery send(const QString& folder, qint32 id, InstanceRequest request) {
    return sendAsAnotherInstance([=] { return InstanceRegistry::send(folder, id, request); });
}

// A connection that says nothing.
int connectSilently(const platform::services::InstanceAddress& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Registration {
    Registration(const QString& folder, qint32 id) : registry(folder, id) {}
    std::optional<QString> join() {
        return registry.join([this](InstanceRequest request) { received.push_back(request); });
    }
    InstanceRegistry registry;
    std::vector<InstanceRequest> received;
};

class InstanceRegistryTest : public ::testing::Test {
protected:
    QString folder() const { return base.path() + QStringLiteral("/run/brisel"); }
    // The registry's limit on silent connections runs on the time source.
    platform::VirtualTime& time = platform::VirtualTime::install();
    QTemporaryDir base;
};

TEST_F(InstanceRegistryTest, InstancesFindEachOtherAndTakeRequests) {
    Registration first(folder(), 101);
    Registration second(folder(), 202);
    ASSERT_EQ(first.join(), std::nullopt);
    ASSERT_EQ(second.join(), std::nullopt);

    EXPECT_EQ(InstanceRegistry::runningInstances(folder(), 101), std::vector<qint32>{202});
    EXPECT_EQ(InstanceRegistry::runningInstances(folder(), 202), std::vector<qint32>{101});
    EXPECT_EQ(InstanceRegistry::runningInstances(folder(), 0), (std::vector<qint32>{101, 202}));

    EXPECT_EQ(send(folder(), 101, InstanceRequest::Reopen), Delivery::Taken);
    EXPECT_EQ(send(folder(), 101, InstanceRequest::Activate), Delivery::Taken);
    ASSERT_TRUE(pumpUntil([&] { return first.received.size() == 2; }));
    EXPECT_EQ(first.received,
              (std::vector<InstanceRequest>{InstanceRequest::Reopen, InstanceRequest::Activate}));
    EXPECT_TRUE(second.received.empty());
}

TEST_F(InstanceRegistryTest, FolderAndSocketAreTheUsersOnly) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    Registration instance(folder(), 101);
    ASSERT_EQ(instance.join(), std::nullopt);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(folder() + QStringLiteral("/101.sock")), 0600u);
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/101.lock")));
}

TEST_F(InstanceRegistryTest, FolderThatIsALinkIsRefused) {
    const QString elsewhere = base.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(base.path() + QStringLiteral("/run")));
    ASSERT_TRUE(QFile::link(elsewhere, folder()));
    Registration instance(folder(), 101);
    EXPECT_TRUE(instance.join());
    EXPECT_FALSE(instance.registry.isJoined());
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(InstanceRegistryTest, AnIdIsTakenOnce) {
    Registration first(folder(), 101);
    Registration twin(folder(), 101);
    ASSERT_EQ(first.join(), std::nullopt);
    const std::optional<QString> error = twin.join();
    ASSERT_TRUE(error);
    EXPECT_FALSE(twin.registry.isJoined());
    EXPECT_TRUE(first.registry.isJoined());
}

TEST_F(InstanceRegistryTest, LeavingRemovesTheInstance) {
    Registration first(folder(), 101);
    ASSERT_EQ(first.join(), std::nullopt);
    {
        Registration second(folder(), 202);
        ASSERT_EQ(second.join(), std::nullopt);
        second.registry.leave();
        EXPECT_EQ(send(folder(), 202, InstanceRequest::Reopen), Delivery::Unreachable);
        EXPECT_EQ(InstanceRegistry::runningInstances(folder(), 101), std::vector<qint32>{});
        ASSERT_EQ(second.join(), std::nullopt) << "an instance can join again";
    }
    // Destroyed: gone as well.
    EXPECT_EQ(InstanceRegistry::runningInstances(folder(), 101), std::vector<qint32>{});
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("101.lock"), QStringLiteral("101.sock")}));
}

TEST_F(InstanceRegistryTest, LeftoversOfEndedRunsAreNotInstances) {
    Registration live(folder(), 101);
    ASSERT_EQ(live.join(), std::nullopt);
    // What a run that was killed leaves: its lock file, no longer held, and its socket file; and names
    // that only spell a number loosely, which are no instance's.
    for (const char* name :
         {"/4242.lock", "/4242.sock", "/notanumber.lock", "/0101.lock", "/+101.lock", "/ 101.lock"}) {
        QFile file(folder() + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(InstanceRegistry::runningInstances(folder(), 0), std::vector<qint32>{101});
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/4242.lock")));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/4242.sock")));
    EXPECT_EQ(send(folder(), 4242, InstanceRequest::Reopen), Delivery::Unreachable);

    // A new run with that id starts cleanly.
    Registration reborn(folder(), 4242);
    EXPECT_EQ(reborn.join(), std::nullopt);
}

TEST_F(InstanceRegistryTest, OnlyTheExactRequestsAreTaken) {
    Registration instance(folder(), 101);
    ASSERT_EQ(instance.join(), std::nullopt);
    const platform::services::InstanceAddress address = platform::services::instanceAddress(folder(), 101);

    struct Case {
        QByteArray bytes;
        std::optional<InstanceRequest> taken;
        // Without a line end the instance waits for the peer to close, which then hears no answer.
        Delivery delivery = taken ? Delivery::Taken : Delivery::NotTaken;
    };
    const Case cases[] = {
        {"reopen\n", InstanceRequest::Reopen},
        {"reopen", InstanceRequest::Reopen, Delivery::NotTaken},
        {"activate\n", InstanceRequest::Activate},
        {"REOPEN\n", std::nullopt},
        {"reopen \n", std::nullopt},
        {" activate\n", std::nullopt},
        {"reopen\nreopen\n", std::nullopt},
        {QByteArray("activate\0\n", 10), std::nullopt},
        {"quit\n", std::nullopt},
        {"", std::nullopt},
        {QByteArray(4096, 'r'), std::nullopt},
        {"reopen" + QByteArray(64, ' '), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(20).toStdString());
        instance.received.clear();
        const int answerMilliseconds = c.bytes.endsWith('\n') ? platform::services::kAnswerMilliseconds : 50;
        EXPECT_EQ(sendAsAnotherInstance(
                      [&] { return platform::services::sendTo(address, c.bytes, answerMilliseconds); }),
                  c.delivery);
        if (c.taken) {
            ASSERT_TRUE(pumpUntil([&] { return !instance.received.empty(); }));
            EXPECT_EQ(instance.received, std::vector<InstanceRequest>{*c.taken});
        } else {
            pumpAWhile();
            EXPECT_TRUE(instance.received.empty());
        }
    }
    // Still listening after all that.
    instance.received.clear();
    EXPECT_EQ(send(folder(), 101, InstanceRequest::Reopen), Delivery::Taken);
    EXPECT_TRUE(pumpUntil([&] { return instance.received.size() == 1; }));
}

TEST_F(InstanceRegistryTest, LongFolderPathsStillWork) {
    // Longer than a socket file path may be: the socket gets an abstract name instead.
    const QString deep =
        base.path() + u'/' + QString(60, u'd') + u'/' + QString(60, u'e') + QStringLiteral("/brisel");
    Registration first(deep, 101);
    Registration second(deep, 202);
    ASSERT_EQ(first.join(), std::nullopt);
    ASSERT_EQ(second.join(), std::nullopt);
    EXPECT_TRUE(platform::services::instanceAddress(deep, 101).path.isEmpty());
    EXPECT_EQ(InstanceRegistry::runningInstances(deep, 202), std::vector<qint32>{101});
    EXPECT_EQ(send(deep, 101, InstanceRequest::Reopen), Delivery::Taken);
    ASSERT_TRUE(pumpUntil([&] { return first.received.size() == 1; }));
    EXPECT_TRUE(second.received.empty());
    // Another folder's instance with the same id is another name.
    Registration other(base.path() + QStringLiteral("/other") + QString(120, u'o'), 101);
    ASSERT_EQ(other.join(), std::nullopt);
}

TEST_F(InstanceRegistryTest, SilentConnectionsAreCutOffAndKeepNobodyOutForGood) {
    Registration instance(folder(), 101);
    ASSERT_EQ(instance.join(), std::nullopt);
    const platform::services::InstanceAddress address = platform::services::instanceAddress(folder(), 101);
    std::vector<int> silent;
    for (int i = 0; i < 8; ++i) silent.push_back(connectSilently(address));
    pumpAWhile();

    // While they stay, a request is not taken, and the sender learns so.
    EXPECT_EQ(send(folder(), 101, InstanceRequest::Reopen), Delivery::NotTaken);
    EXPECT_TRUE(instance.received.empty());

    // A second later they are cut off, and requests are taken again. (The clock would wait for a silent
    // peer up to the limit on external work; here it need not.)
    time.setExternalWorkCap(0);
    time.runFor(1.0);
    pumpAWhile();
    for (int fd : silent) {
        char byte;
        // Without waiting: a connection still open fails here instead of blocking the test.
        EXPECT_EQ(::recv(fd, &byte, 1, MSG_DONTWAIT), 0) << "closed by the instance";
        ::close(fd);
    }
    EXPECT_EQ(send(folder(), 101, InstanceRequest::Reopen), Delivery::Taken);
    EXPECT_TRUE(pumpUntil([&] { return instance.received.size() == 1; }));
}

TEST_F(InstanceRegistryTest, AnInstanceThatDoesNotAnswerLeavesTheRequestNotTaken) {
    // Listening, but never reading: what a hung instance looks like from outside.
    QString error;
    const platform::services::InstanceAddress address = platform::services::instanceAddress(folder(), 303);
    ASSERT_TRUE(QDir().mkpath(folder()));
    const int fd = platform::services::listenAt(address, &error);
    ASSERT_GE(fd, 0) << error.toStdString();
    EXPECT_EQ(platform::services::sendTo(address, "reopen\n", 50), Delivery::NotTaken);
    ::close(fd);
}

}  // namespace
