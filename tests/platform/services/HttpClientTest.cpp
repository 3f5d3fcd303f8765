// HTTP GET against a loopback server, in virtual time: answers, failures, the time-out cap, the
// loopback-only rule of scripted runs and TLS verification.

#include "platform/api/Http.h"
#include "platform/core/VirtualTime.h"
#include "platform/services/HttpAddressRules.h"
#include "platform/services/HttpClient.h"
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

using namespace testSupport;

using platform::HttpResponse;

namespace {

// The fixture's tests make one GET at a time through fetch, which starts the request, runs virtual
// time until nothing is left to do and returns an Outcome: the response, and whether the
// completion ran on the main thread. The loopback server answers by path, so a test registers its
// answer before it fetches. The loopback rule and the time limit are set through free functions
// and outlive a test, so the fixture sets them before and after each one. The last two tests call
// the address rules directly, without a request.
struct Outcome {
    HttpResponse response;
    bool onMainThread = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Starts with the loopback rule off, so a failure in a test that leaves it off does not come
    // from that rule.
    void SetUp() override {
        time = &platform::VirtualTime::install();
        platform::http::setLoopbackOnly(false);
        platform::http::setTimeLimit(5.0);
    }
    // Undoes what a test changed, such as the 0.2 s limit, which would otherwise carry over into
    // later tests in the same process.
    void TearDown() override {
        platform::http::setLoopbackOnly(false);
        platform::http::setTimeLimit(5.0);
    }

    // Starts a request and lets the clock run until its completion has run (the clock waits for a request
    // in flight, then runs the completion on a worker).
    std::optional<Outcome> fetch(const QUrl& url) {
        // Shared ownership keeps the slot alive for the completion even if it runs after fetch has
        // returned. The mutex is needed because a worker writes the slot while the test's thread
        // reads it.
        auto result = std::make_shared<std::pair<std::mutex, std::optional<Outcome>>>();
        platform::http::get(url, [result](const HttpResponse& response) {
            // Compared inside the completion, since only there is the current thread the one that
            // delivers the response.
            Outcome outcome{response, QThread::currentThread() == QCoreApplication::instance()->thread()};
            std::lock_guard lock(result->first);
            result->second = outcome;
        });
        time->runUntilIdle();
        std::lock_guard lock(result->first);
        // Still empty if the completion never ran, which is why the tests assert the outcome
        // before they read it.
        return result->second;
    }

    platform::VirtualTime* time = nullptr;
    LoopbackHttpServer server;
};

TEST_F(HttpClientTest, AnswersCarryStatusAndBodyAndNoErrorWhateverTheStatus) {
    struct Case {
        int status;
        QByteArray body;
    };
    // 404 and 500 count as answers, not errors, and 204 covers an empty body. All cases use the
    // same path, so each answer replaces the one before.
    const Case cases[] = {{200, R"({"ok":true})"}, {404, "not here"}, {500, "broken"}, {204, ""}};
    ASSERT_TRUE(server.isListening());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.answer(QStringLiteral("/answer"), c.status, c.body);
        const std::optional<Outcome> outcome = fetch(server.url(QStringLiteral("/answer")));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->response.status, c.status);
        EXPECT_EQ(outcome->response.body, c.body);
        // The message is evaluated only when the check fails, that is, when there is an error to
        // dereference.
        EXPECT_FALSE(outcome->response.error) << outcome->response.error->toStdString();
        EXPECT_FALSE(outcome->onMainThread);
    }
}

TEST_F(HttpClientTest, ClockIsFreeAgainOnceTheRequestHasEnded) {
    server.answer(QStringLiteral("/"), 200, "x");
    ASSERT_TRUE(fetch(server.url(QStringLiteral("/"))));
    // A request still counted as running would hold the clock for seconds of real time.
    QElapsedTimer real;
    real.start();
    const double before = time->monotonicNow();
    time->runFor(600);
    // The clock has to cover the full 600 virtual seconds while less than two real seconds pass.
    EXPECT_DOUBLE_EQ(time->monotonicNow() - before, 600);
    EXPECT_LT(real.elapsed(), 2000);
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    // Listening without a port number lets the system choose a free one. Once closed, that port
    // has no listener, so the connection is refused straight away.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const std::optional<Outcome> outcome = fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->response.status);
    EXPECT_TRUE(outcome->response.error);
    EXPECT_FALSE(outcome->onMainThread);
}

TEST_F(HttpClientTest, SilentServerRunsIntoTheTimeLimit) {
    // Replaces the fixture's 5 s to keep the test short. The server never answers this path, so
    // the limit is what ends the request and lets fetch return.
    platform::http::setTimeLimit(0.2);
    server.hang(QStringLiteral("/slow"));
    const std::optional<Outcome> outcome = fetch(server.url(QStringLiteral("/slow")));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->response.status);
    ASSERT_TRUE(outcome->response.error);
    EXPECT_TRUE(outcome->response.error->contains(QStringLiteral("timed out")));
}

TEST_F(HttpClientTest, LoopbackOnlyRefusesOtherHostsAtOnce) {
    platform::http::setLoopbackOnly(true);
    server.answer(QStringLiteral("/"), 200, "here");
    // Checked first, to show that the rule still lets the test's own server through.
    const std::optional<Outcome> local = fetch(server.url(QStringLiteral("/")));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->response.status, 200);

    // Reserved names that never resolve: were the rule broken, nothing would be reached either.
    for (const char* address : {"http://brisel.invalid/v1/forecast", "https://forecast.invalid/"}) {
        SCOPED_TRACE(address);
        const std::optional<Outcome> outcome = fetch(QUrl(QString::fromLatin1(address)));
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->response.status);
        ASSERT_TRUE(outcome->response.error);
        // The wording is checked because a failed name look-up would also give an error; only this
        // text shows that the rule refused the address.
        EXPECT_TRUE(outcome->response.error->contains(QStringLiteral("scripted run")));
        // A refusal needs no network, yet it must reach the completion on a worker just as a real
        // answer does.
        EXPECT_FALSE(outcome->onMainThread);
    }
}

TEST_F(HttpClientTest, RedirectsFollowTheSameRules) {
    platform::http::setLoopbackOnly(true);
    server.answer(QStringLiteral("/target"), 200, "arrived");
    server.answer(QStringLiteral("/inside"), 302, "",
                  {{"Location", server.url(QStringLiteral("/target")).toEncoded()}});
    server.answer(QStringLiteral("/outside"), 302, "", {{"Location", "http://brisel.invalid/target"}});

    const std::optional<Outcome> inside = fetch(server.url(QStringLiteral("/inside")));
    ASSERT_TRUE(inside);
    // The status is that of the last hop: 302 from /inside is followed to /target, which answers
    // 200.
    EXPECT_EQ(inside->response.status, 200);
    EXPECT_EQ(inside->response.body, "arrived");

    const std::optional<Outcome> outside = fetch(server.url(QStringLiteral("/outside")));
    ASSERT_TRUE(outside);
    ASSERT_TRUE(outside->response.error);
    // The first address is loopback and passes, so the refusal must come from checking the
    // redirect's target as well.
    EXPECT_TRUE(outside->response.error->contains(QStringLiteral("Redirect refused")));
}

TEST_F(HttpClientTest, OnlyWebAddressesAreRequested) {
    // The loopback rule is off here and the ftp address is local, so the host is no reason to
    // refuse. The data address carries its own content, "hi", and the empty body shows that it was
    // not read.
    for (const char* address :
         {"file:///etc/hostname", "ftp://127.0.0.1/", "data:text/plain,hi", "not an address"}) {
        SCOPED_TRACE(address);
        const std::optional<Outcome> outcome = fetch(QUrl(QString::fromLatin1(address)));
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->response.error);
        EXPECT_TRUE(outcome->response.body.isEmpty());
    }
}

TEST_F(HttpClientTest, CertificateThatIsNotTrustedFailsTheRequest) {
    const QString fixtures =
        qEnvironmentVariable("BRISEL_SOURCE_DIR") + QStringLiteral("/tests/platform/services/fixtures");
    // Without a TLS backend there is no handshake to test, so the test is skipped and does not
    // fail.
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    // A second server is needed because the fixture's own was made without a certificate.
    LoopbackHttpServer tls(fixtures + QStringLiteral("/self-signed-cert.pem"),
                           fixtures + QStringLiteral("/self-signed-key.pem"));
    ASSERT_TRUE(tls.isListening());
    tls.answer(QStringLiteral("/"), 200, "secret");
    const std::optional<Outcome> outcome = fetch(tls.url(QStringLiteral("/")));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->response.status);
    EXPECT_TRUE(outcome->response.error);
    EXPECT_TRUE(outcome->response.body.isEmpty());
    // The handshake fails before any HTTP is sent, so the server must not have counted a request.
    EXPECT_EQ(tls.requestCount(), 0);
}

TEST(HttpAddressRulesTest, LoopbackHosts) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {{"localhost", true},      {"LocalHost", true}, {"127.0.0.1", true},
                          {"127.8.9.10", true},     {"::1", true},       {"example.com", false},
                          {"10.0.0.1", false},      {"0.0.0.0", false},  {"localhost.example.com", false},
                          {"127.0.0.1.nip", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::http::isLoopbackHost(QString::fromLatin1(c.host)), c.loopback) << c.host;
    }
}

TEST(HttpAddressRulesTest, RedirectFromHttpsDownToHttpIsRefused) {
    const QUrl secure(QStringLiteral("https://127.0.0.1/a"));
    EXPECT_TRUE(platform::http::redirectRefusal(secure, QUrl(QStringLiteral("http://127.0.0.1/b")), false));
    EXPECT_FALSE(platform::http::redirectRefusal(secure, QUrl(QStringLiteral("https://127.0.0.1/b")), true));
    // The opposite step, from http up to https, is allowed even to a different host.
    EXPECT_FALSE(platform::http::redirectRefusal(QUrl(QStringLiteral("http://a.example/")),
                                                 QUrl(QStringLiteral("https://b.example/")), false));
}

}  // namespace
