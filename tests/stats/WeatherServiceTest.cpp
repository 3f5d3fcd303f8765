// The weather service against a loopback forecast server and fake location services, in virtual time.

#include "stats/WeatherService.h"

#include "base/Preferences.h"
#include "platform/api/Defaults.h"
#include "platform/core/VirtualTime.h"
#include "platform/services/HttpClient.h"
#include "support/FakeLocation.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace testSupport;

namespace {

using platform::LocationAuthorization;
using Reply = LoopbackHttpServer::Reply;

// Sets nothing but status and body; tests that want a withheld reply set `never` or `held` on the
// result themselves.
Reply answer(const QByteArray& body, int status = 200) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// Four distinct values, 20.5, 61, 25 and 10, so a later check can tell a value kept from this
// answer from one that a second answer brought.
const QByteArray kBaseline =
    R"({"current":{"temperature_2m":20.5,"weather_code":61},"daily":{"temperature_2m_max":[25],"temperature_2m_min":[10]}})";

class WeatherServiceTest : public ::testing::Test {
protected:
    WeatherServiceTest() {
        // The tests drive the refreshes themselves; what a new manager's status report does is tested
        // on its own.
        location.reportsOnCreation = false;
        // The preferences and defaults are shared by the process and not by the fixture, so each
        // test sets up what it relies on: weather on, and the forecast address pointing at the
        // loopback server.
        Preferences::registerDefaults();
        Preferences::shared().setShowWeather(true);
        platform::Defaults::standard().set(WeatherService::baseUrlKey, server.baseUrl());
    }
    ~WeatherServiceTest() override {
        // The service goes first, while the location fake and the server it may still have
        // business with are alive; the members themselves are destroyed after this body.
        service.reset();
        // Without this the address of a server that no longer exists would stay stored for the
        // next test.
        platform::Defaults::standard().remove(WeatherService::baseUrlKey);
    }

    // The replies of the next requests in order of arrival; the last one repeats.
    void reply(Reply next) {
        // The server's handler reads the list on its own thread, possibly while the test is still
        // adding to it.
        std::lock_guard lock(repliesMutex);
        replies.push_back(std::move(next));
    }
    void answerWith(const QByteArray& body, int status = 200) { reply(answer(body, status)); }

    // Makes the service and lets its location manager report the status it starts with.
    WeatherService& makeService() {
        // The new service is constructed before the assignment destroys the old one, so for a
        // moment both exist. A new service starts without data and is therefore stale, which is
        // why tests that loop over cases call this again instead of waiting for the data to age.
        service = std::make_unique<WeatherService>();
        time.runUntilIdle();
        return *service;
    }

    // Needs makeService() first. The one virtual second covers the location, the request and the
    // publishing, and it counts towards the age of the data, so the staleness tests have to reckon
    // with it.
    void refreshAndSettle() {
        service->refreshIfStale();
        time.runFor(1.0);
    }

    // Whether a refresh now asks for a location, which it does only while the data are stale.
    bool isStale() {
        // The count is compared before time runs, because the location is asked for within the
        // call itself. Asking has a side effect: a stale service really refreshes in the second
        // that follows, so a true result is normally followed by false unless the refresh fails.
        // It also needs weather on and access granted, as otherwise no location is asked for and
        // the result is false.
        const int before = location.locationRequests;
        service->refreshIfStale();
        const bool asked = location.locationRequests > before;
        time.runFor(1.0);
        return asked;
    }

    // Declared first so that virtual time is installed before the server, the location fake and
    // any service come into being.
    platform::VirtualTime& time = platform::VirtualTime::install();
    std::mutex repliesMutex;
    std::vector<Reply> replies;
    // Chooses a reply by the request's target; when it has none, the replies go by order of arrival.
    std::function<std::optional<Reply>(const QString& target)> byTarget;
    // The handler uses the mutex, the replies and `byTarget` from the server's thread. They are
    // declared above the server, so they are constructed before it and destroyed after it.
    LoopbackHttpServer server{[this](int index, const QString& target) {
        std::lock_guard lock(repliesMutex);
        if (byTarget) {
            if (auto chosen = byTarget(target)) return *chosen;
        }
        // With no reply prepared, a request gets an error status, which leaves the service's
        // values and staleness as they were.
        if (replies.empty()) return answer("{}", 404);
        // The index counts from zero over the server's whole life, not per service. With two
        // replies, requests 0, 1 and 2 get replies 0, 1 and 1.
        return replies[std::min<std::size_t>(std::size_t(index), replies.size() - 1)];
    }};
    FakeLocationServices location;
    std::unique_ptr<WeatherService> service;
};

// ---- The request

struct QueryCase {
    double latitude, longitude;
    // The part of the expected query that varies; the fixed items are appended in the test.
    const char* coordinates;
};

TEST_F(WeatherServiceTest, TheRequestCarriesTheCoordinatesWithThreeDecimalsAndTheFixedItems) {
    // The rows pin rounding rather than cutting off: 151.20929 becomes 151.209, but 89.9996
    // becomes 90.000 and -179.9999 becomes -180.000. A tiny negative value keeps its sign, so
    // -0.0004 is sent as -0.000.
    const std::vector<QueryCase> cases = {
        {52.52, 13.405, "latitude=52.520&longitude=13.405"},
        {-33.86882, 151.20929, "latitude=-33.869&longitude=151.209"},
        {-0.0004, 0.0004, "latitude=-0.000&longitude=0.000"},
        {89.9996, -179.9999, "latitude=90.000&longitude=-180.000"},
    };
    answerWith(kBaseline);
    // A locale with a decimal comma changes nothing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases) {
        location.coordinates = {{c.latitude, c.longitude}};
        makeService();
        refreshAndSettle();
        // An assertion and not an expectation, because last() on an empty list is invalid.
        ASSERT_FALSE(server.targets().isEmpty());
        EXPECT_EQ(server.targets().last(),
                  QString("/v1/forecast?") + c.coordinates +
                      "&current=temperature_2m,weather_code&daily=temperature_2m_max,temperature_2m_min"
                      "&timezone=auto&forecast_days=1");
    }
    // The default locale belongs to the process, so the tests that follow would otherwise run with
    // the German one.
    QLocale::setDefault(QLocale::c());
}

TEST_F(WeatherServiceTest, TheBaseAddressIsASettingWithThePublicServiceAsItsDefault) {
    // The fixture has stored the loopback address, which would hide the registered default.
    // Nothing is refreshed until an address is stored again, so no request leaves for the public
    // service.
    platform::Defaults::standard().remove(WeatherService::baseUrlKey);
    makeService();
    EXPECT_EQ(platform::Defaults::standard().stringForKey(WeatherService::baseUrlKey),
              QString("https://api.open-meteo.com"));

    // A stored address wins over the registered one, also when it was stored before the service was made.
    platform::Defaults::standard().set(WeatherService::baseUrlKey, server.baseUrl());
    answerWith(kBaseline);
    makeService();
    refreshAndSettle();
    // The loopback server can count this request only if the stored address was used.
    EXPECT_EQ(server.targets().size(), 1);
    EXPECT_EQ(service->temp(), 20.5);
}

TEST_F(WeatherServiceTest, AnAddressThatCannotBeFormedMakesNoRequestAndIsLoggedOnce) {
    for (const char* base : {"", "no address", "ftp://127.0.0.1", "http://", "https:/", "http:///v1"}) {
        SCOPED_TRACE(base);
        testSupport::LogCapture log;
        platform::Defaults::standard().set(WeatherService::baseUrlKey, QString(base));
        makeService();
        refreshAndSettle();
        EXPECT_TRUE(server.targets().isEmpty());
        // This makes a second attempt with the same service. It shows that the data stay stale,
        // and the log below must still hold a single line after both attempts.
        EXPECT_TRUE(isStale());
        EXPECT_EQ(
            log.lines(),
            QStringList{QStringLiteral("Brisel: the forecast address \"%1\" cannot be used").arg(base)});
    }
}

TEST_F(WeatherServiceTest, ThePathGoesBelowTheBasesPathAndTheQueryIsTheRequestsOwn) {
    // The coordinates are those the location fake starts with, since the test sets none.
    const QString query =
        "?latitude=52.520&longitude=13.405&current=temperature_2m,weather_code"
        "&daily=temperature_2m_max,temperature_2m_min&timezone=auto&forecast_days=1";
    struct Case {
        QString base;
        QString target;
    };
    // Trailing slashes collapse, and a query or fragment on the base is dropped, so "?x=1#y"
    // leaves no trace. A path on the base is kept in front of the request's own, and its escapes
    // pass through unchanged: "%20" is neither decoded nor escaped a second time.
    const std::vector<Case> cases = {
        {server.baseUrl() + "/", "/v1/forecast" + query},
        {server.baseUrl() + "//", "/v1/forecast" + query},
        {server.baseUrl() + "?x=1#y", "/v1/forecast" + query},
        {server.baseUrl() + "/weather/", "/weather/v1/forecast" + query},
        {server.baseUrl() + "/a%20b", "/a%20b/v1/forecast" + query},
    };
    answerWith(kBaseline);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        platform::Defaults::standard().set(WeatherService::baseUrlKey, c.base);
        makeService();
        refreshAndSettle();
        ASSERT_FALSE(server.targets().isEmpty());
        EXPECT_EQ(server.targets().last(), c.target);
    }
}

// ---- The answer

struct AnswerCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* name;
    int status;
    QByteArray body;
    // The four values expected after the case's answer has followed the baseline. 20.5, 61, 25 and
    // 10 mean that the baseline's value survived; an empty optional means that it was cleared.
    std::optional<double> temp;
    std::optional<qint64> code;
    std::optional<double> high;
    std::optional<double> low;
    // Whether the answer counts as a successful refresh and so makes the data fresh, even if it
    // brought no usable value.
    bool accepted;
};

class WeatherAnswerTest : public WeatherServiceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(WeatherAnswerTest, AnAnswerIsReadAsTheForecastSays) {
    const AnswerCase& c = GetParam();
    // The first request gets the baseline and the second the case's answer, so every case starts
    // from known values.
    answerWith(kBaseline);
    answerWith(c.body, c.status);
    makeService();
    refreshAndSettle();
    ASSERT_EQ(service->temp(), 20.5);

    // One second past the 600 for which data stay fresh; otherwise the second refresh would send
    // nothing.
    time.runFor(601.0);
    refreshAndSettle();
    EXPECT_EQ(server.targets().size(), 2);
    EXPECT_EQ(service->temp(), c.temp);
    EXPECT_EQ(service->code(), c.code);
    EXPECT_EQ(service->high(), c.high);
    EXPECT_EQ(service->low(), c.low);
    EXPECT_EQ(isStale(), !c.accepted);
}

// Two rules meet in an accepted answer. A current value that is missing or unusable keeps the old
// one: code 3.0 is read as 3, while 3.5 and 1e19, which exceeds a qint64, leave 61. A daily value
// that is missing or unusable is cleared instead, and one null spoils its whole array, so [5,null]
// gives no high while [1] still gives a low of 1. A rejected answer, by status or because the body
// is not one JSON object, touches none of the four.
INSTANTIATE_TEST_SUITE_P(
    Answers, WeatherAnswerTest,
    ::testing::Values(
        AnswerCase{
            "Complete", 200,
            R"({"current":{"temperature_2m":12,"weather_code":3.0},"daily":{"temperature_2m_max":[15.5,16],"temperature_2m_min":[-2,0]}})",
            12.0, 3, 15.5, -2.0, true},
        AnswerCase{"WithoutCurrent", 200,
                   R"({"daily":{"temperature_2m_max":[14],"temperature_2m_min":[4.25]}})", 20.5, 61, 14.0,
                   4.25, true},
        AnswerCase{
            "CodeNotWhole", 200,
            R"({"current":{"temperature_2m":1.5,"weather_code":3.5},"daily":{"temperature_2m_max":[2],"temperature_2m_min":[1]}})",
            1.5, 61, 2.0, 1.0, true},
        AnswerCase{"CodeOutOfRange", 200, R"({"current":{"temperature_2m":0,"weather_code":1e19}})", 0.0, 61,
                   std::nullopt, std::nullopt, true},
        AnswerCase{
            "ValuesOfAnotherKind", 200,
            R"({"current":{"temperature_2m":"12","weather_code":"3"},"daily":{"temperature_2m_max":7,"temperature_2m_min":{"a":1}}})",
            20.5, 61, std::nullopt, std::nullopt, true},
        AnswerCase{
            "NullInTheDailyArrays", 200,
            R"({"current":{"temperature_2m":-3},"daily":{"temperature_2m_max":[5,null],"temperature_2m_min":[1]}})",
            -3.0, 61, std::nullopt, 1.0, true},
        AnswerCase{"EmptyDailyArrays", 200, R"({"daily":{"temperature_2m_max":[],"temperature_2m_min":[]}})",
                   20.5, 61, std::nullopt, std::nullopt, true},
        AnswerCase{"EmptyObject", 200, "{}", 20.5, 61, std::nullopt, std::nullopt, true},
        AnswerCase{"ErrorStatus", 500, R"({"error":true,"reason":"overloaded"})", 20.5, 61, 25.0, 10.0,
                   false},
        AnswerCase{"NotFound", 404, "{}", 20.5, 61, 25.0, 10.0, false},
        AnswerCase{"TopLevelArray", 200, R"([{"current":{"temperature_2m":1}}])", 20.5, 61, 25.0, 10.0,
                   false},
        AnswerCase{"Garbage", 200, QByteArray("\xff\xfe<html>\0oops", 14), 20.5, 61, 25.0, 10.0, false},
        AnswerCase{"TrailingGarbage", 200, R"({"current":{"temperature_2m":1}} x)", 20.5, 61, 25.0, 10.0,
                   false},
        AnswerCase{"EmptyBody", 200, "", 20.5, 61, 25.0, 10.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeatherServiceTest, AnAnswerThatDoesNotComeInTimeChangesNothingAndTheNextRefreshAsksAgain) {
    // Short enough for the unanswered request to be given up before the second refresh.
    platform::http::setTimeLimit(0.3);
    Reply silence = answer(kBaseline);
    silence.never = true;
    reply(silence);
    answerWith(kBaseline);
    makeService();
    refreshAndSettle();
    EXPECT_EQ(service->temp(), std::nullopt);
    // The request was received although it was never answered, so the count of two further down
    // means that a new one was sent.
    EXPECT_EQ(server.targets().size(), 1);

    refreshAndSettle();
    EXPECT_EQ(server.targets().size(), 2);
    EXPECT_EQ(service->temp(), 20.5);
    // The limit is set through a free function and outlasts the test, so it must not stay this
    // short for the others.
    platform::http::setTimeLimit(5.0);
}

// All four values are the same number within an answer, so whichever value a test looks at tells
// which answer it came from.
const QByteArray kOne =
    R"({"current":{"temperature_2m":1,"weather_code":1},"daily":{"temperature_2m_max":[1],"temperature_2m_min":[1]}})";
const QByteArray kTwo =
    R"({"current":{"temperature_2m":2,"weather_code":2},"daily":{"temperature_2m_max":[2],"temperature_2m_min":[2]}})";

// Two overlapping refreshes, for latitude 1 and then 2; the answer to one of them is held until the
// other answer has been published, so that it arrives last.
class WeatherOverlapTest : public WeatherServiceTest {
protected:
    // Shared run of both tests: two refreshes start before any answer exists, the server holds one
    // reply, and the service's own signal releases it. Expects both requests to have arrived by
    // the end, and leaves the geocodes held for the test to release.
    void runOverlapping(bool olderArrivesLast) {
        const double first = 1.0, second = 2.0;
        const QByteArray firstBody = kOne, secondBody = kTwo;
        // One entry for each location request, in order, so that the latitude in the target
        // identifies the refresh.
        location.coordinates = {{first, first}, {second, second}};
        location.placemarks = {platform::Placemark{QString("Erster"), {}, {}},
                               platform::Placemark{QString("Zweiter"), {}, {}}};
        location.holdGeocodes = true;
        {
            // The server's thread reads it.
            std::lock_guard lock(repliesMutex);
            byTarget = [olderArrivesLast, firstBody, secondBody](const QString& target) {
                const bool isFirst = target.contains("latitude=1.000");
                Reply reply = answer(isFirst ? firstBody : secondBody);
                // With `olderArrivesLast` true the reply for latitude 1 is held and the one for 2
                // goes out; with false it is the reverse. Exactly one of the two is held either
                // way.
                reply.held = isFirst == olderArrivesLast;
                return std::optional<Reply>(reply);
            };
        }
        makeService();
        QObject::connect(service.get(), &WeatherService::changed, [this] {
            // Runs at every signal, not once per answer, so an answer that is published in full
            // leaves four entries.
            if (service->temp()) temperatures.push_back(*service->temp());
            // The low is the last of the four values to be published, so its presence means that
            // the first answer is complete before the held one may go.
            if (service->low()) server.releaseHeld();
        });
        // No time passes between the two calls, so the second still finds the data stale and
        // starts a refresh of its own.
        service->refreshIfStale();
        service->refreshIfStale();
        time.runFor(1.0);
        ASSERT_EQ(server.targets().size(), 2);
    }

    std::vector<double> temperatures;
};

TEST_F(WeatherOverlapTest, AnOlderAnswerThatArrivesLastDoesNotReplaceTheNewerOne) {
    runOverlapping(true);
    // Four signals from the newer answer and none from the older one, which is dropped as a whole
    // and not merged.
    EXPECT_EQ(temperatures, (std::vector<double>(4, 2.0)));
    EXPECT_EQ(service->code(), 2);
    EXPECT_EQ(service->high(), 2.0);
    EXPECT_FALSE(isStale());

    location.releaseGeocodes(true);
    time.runFor(1.0);
    EXPECT_EQ(service->city(), QString("Zweiter"));
}

TEST_F(WeatherOverlapTest, AnswersThatArriveInTheirOwnOrderAreAllPublished) {
    runOverlapping(false);
    // The temperature is published first, so the first signal of the second answer already shows
    // 2.0 and no mixed entry appears.
    EXPECT_EQ(temperatures, (std::vector<double>{1.0, 1.0, 1.0, 1.0, 2.0, 2.0, 2.0, 2.0}));
    EXPECT_EQ(service->temp(), 2.0);

    location.releaseGeocodes(false);
    time.runFor(1.0);
    EXPECT_EQ(service->city(), QString("Zweiter"));
}

TEST_F(WeatherServiceTest, ValuesArePublishedInOrderOnTheMainThread) {
    answerWith(kBaseline);
    // No placemark, so that the recorded signals are those of the four values alone.
    location.placemarks = {std::nullopt};
    makeService();
    std::vector<QString> seen;
    QObject::connect(service.get(), &WeatherService::changed, [&] {
        EXPECT_TRUE(platform::timeSource().isMainThread());
        // A snapshot of all four values at each signal, with -1 for one that is not there yet. It
        // shows that the signal comes after every single value, so an observer must cope with a
        // partly filled service.
        seen.push_back(QString("%1 %2 %3 %4")
                           .arg(service->temp().value_or(-1))
                           .arg(service->code().value_or(-1))
                           .arg(service->high().value_or(-1))
                           .arg(service->low().value_or(-1)));
    });
    refreshAndSettle();
    EXPECT_EQ(seen,
              (std::vector<QString>{"20.5 -1 -1 -1", "20.5 61 -1 -1", "20.5 61 25 -1", "20.5 61 25 10"}));
}

TEST_F(WeatherServiceTest, AServiceThatIsGoneIgnoresItsAnswers) {
    Reply held = answer(kBaseline);
    held.held = true;
    reply(held);
    location.holdGeocodes = true;
    makeService();
    // Once the request is out, the service goes; then the answers come.
    time.setIdleHandler([&] {
        // Waits until the request has reached the server, and does nothing more once the service
        // is gone.
        if (!service || server.targets().isEmpty()) return false;
        // The order matters: the service must be destroyed before its answers are let go, or they
        // would reach a living one.
        service.reset();
        server.releaseHeld();
        location.releaseGeocodes(false);
        return true;
    });
    WeatherService* gone = service.get();
    gone->refreshIfStale();
    time.runFor(1.0);
    // The handler refers to the fixture's members, while virtual time is merely referenced by the
    // fixture, so it is taken out before they are destroyed.
    time.setIdleHandler(nullptr);
    // Proves that the handler did its work; without it the test would pass with nothing tried.
    EXPECT_EQ(service, nullptr);
    EXPECT_EQ(server.targets().size(), 1);
}

// ---- Staleness

TEST_F(WeatherServiceTest, DataStayFreshFor600SecondsExactly) {
    answerWith(kBaseline);
    makeService();
    // Each signal overwrites it, so it ends as the time of the last one.
    double publishedAt = 0;
    QObject::connect(service.get(), &WeatherService::changed,
                     [&] { publishedAt = platform::clock::monotonic(); });
    refreshAndSettle();
    ASSERT_EQ(service->temp(), 20.5);

    // Part of the settling second has already aged the data. If 0.4 of it had passed since
    // publishing, 599.6 would run here, for an age of 600 exactly.
    time.runFor(600.0 - (platform::clock::monotonic() - publishedAt));
    const int before = location.locationRequests;
    // Called directly because isStale() would let another second pass and overshoot the limit. At
    // 600 the data are still fresh, and a thousandth later they are not.
    service->refreshIfStale();
    EXPECT_EQ(location.locationRequests, before);
    time.runFor(0.001);
    service->refreshIfStale();
    EXPECT_EQ(location.locationRequests, before + 1);
}

TEST_F(WeatherServiceTest, SettingTheWallClockBackDoesNotFreezeTheWeather) {
    answerWith(kBaseline);
    makeService();
    refreshAndSettle();
    // If age were taken from the wall clock alone, it would now be about minus an hour and the
    // data would stay fresh for that much longer.
    time.setWallClock(platform::clock::now().addSecs(-3600));
    // The refresh began at 0 and settled at 1, so the first check comes at 598 and ends at 599.
    // Three more seconds make 602, past the limit wherever in the first second the data were
    // published.
    time.runFor(597.0);
    EXPECT_FALSE(isStale());
    time.runFor(3.0);
    EXPECT_TRUE(isStale());
}

TEST_F(WeatherServiceTest, AWallClockThatMovedOnAsAfterSleepMakesTheDataStale) {
    answerWith(kBaseline);
    makeService();
    refreshAndSettle();
    EXPECT_FALSE(isStale());
    // Hardly any monotonic time has passed since the check above, so it is the wall clock's jump
    // of an hour that makes the data stale.
    time.setWallClock(platform::clock::now().addSecs(3600));
    EXPECT_TRUE(isStale());
}

TEST_F(WeatherServiceTest, FailuresLeaveTheDataStale) {
    location.locationFails = true;
    answerWith(kBaseline);
    makeService();
    EXPECT_TRUE(isStale());
    // Repeated because a failed attempt must not count as a refresh: the next call asks again at
    // once.
    EXPECT_TRUE(isStale());
    EXPECT_TRUE(server.targets().isEmpty());

    location.locationFails = false;
    refreshAndSettle();
    EXPECT_FALSE(isStale());
}

// ---- Location access

struct AuthorizationCase {
    LocationAuthorization status;
    // The requests expected from a single refreshIfStale(); an undetermined state leads to the
    // prompt and not yet to a location.
    int authorizationRequests;
    int locationRequests;
};

TEST_F(WeatherServiceTest, EitherAuthorizedStateLeadsToALocation) {
    location.reportsOnCreation = true;
    // Failed locations keep the data stale from one call to the next.
    location.locationFails = true;
    const std::vector<AuthorizationCase> cases = {
        {LocationAuthorization::NotDetermined, 1, 0},
        {LocationAuthorization::Restricted, 0, 0},
        {LocationAuthorization::Denied, 0, 0},
        {LocationAuthorization::AuthorizedAlways, 0, 1},
        {LocationAuthorization::AuthorizedWhenInUse, 0, 1},
    };
    for (const auto& c : cases) {
        location.status = c.status;
        // The fake is shared by all cases, so its counters start from zero for each.
        location.locationRequests = 0;
        location.authorizationRequests = 0;
        makeService();
        // The status report of a new manager asks for a location once access is granted.
        EXPECT_EQ(location.locationRequests, c.locationRequests) << int(c.status);
        // Cleared again to separate the request caused by the status report from the one the
        // refresh makes.
        location.locationRequests = 0;
        service->refreshIfStale();
        EXPECT_EQ(location.authorizationRequests, c.authorizationRequests) << int(c.status);
        EXPECT_EQ(location.locationRequests, c.locationRequests) << int(c.status);
        // Lets the failing location arrive before the next case replaces the service.
        time.runFor(1.0);
    }
}

TEST_F(WeatherServiceTest, GrantingAccessAtThePromptBringsTheWeatherWithoutASecondCall) {
    answerWith(kBaseline);
    // Access is asked for while in use; granting exactly that, or more, brings the weather.
    for (auto answer :
         {LocationAuthorization::AuthorizedWhenInUse, LocationAuthorization::AuthorizedAlways}) {
        SCOPED_TRACE(int(answer));
        location.status = LocationAuthorization::NotDetermined;
        location.promptAnswer = answer;
        location.authorizationRequests = 0;
        makeService();
        // The one refresh finds access undetermined and prompts; the location request then follows
        // from the answer to the prompt, within the same second.
        refreshAndSettle();
        EXPECT_EQ(location.authorizationRequests, 1);
        EXPECT_EQ(service->temp(), 20.5);
        EXPECT_EQ(service->city(), QString("Berlin"));
    }
}

TEST_F(WeatherServiceTest, RefusingAccessBringsNothing) {
    answerWith(kBaseline);
    location.status = LocationAuthorization::NotDetermined;
    location.promptAnswer = LocationAuthorization::Denied;
    makeService();
    refreshAndSettle();
    EXPECT_EQ(location.locationRequests, 0);
    EXPECT_EQ(service->temp(), std::nullopt);
    EXPECT_TRUE(server.targets().isEmpty());
}

TEST_F(WeatherServiceTest, WithWeatherOffNoLocationIsAskedForOrSent) {
    answerWith(kBaseline);
    location.reportsOnCreation = true;
    Preferences::shared().setShowWeather(false);
    // Made because the panel's view holds it, with access already granted.
    makeService();
    service->refreshIfStale();
    // A grant normally asks for a location even when the data are fresh, so it has to respect the
    // setting too.
    location.grant(LocationAuthorization::AuthorizedAlways);
    time.runFor(1.0);
    // With weather off the undetermined state must not bring up the prompt either.
    location.status = LocationAuthorization::NotDetermined;
    service->refreshIfStale();
    EXPECT_EQ(location.locationRequests, 0);
    EXPECT_EQ(location.authorizationRequests, 0);

    // Switched off while a location was on its way.
    location.status = LocationAuthorization::AuthorizedAlways;
    Preferences::shared().setShowWeather(true);
    service->refreshIfStale();
    // No time has passed since the refresh, so the location was asked for but has not arrived.
    // When it does, it must be neither geocoded nor sent, which is why one location request is
    // expected but no target.
    Preferences::shared().setShowWeather(false);
    time.runFor(1.0);
    EXPECT_EQ(location.locationRequests, 1);
    EXPECT_TRUE(location.geocoded.empty());
    EXPECT_TRUE(server.targets().isEmpty());
    Preferences::shared().setShowWeather(true);
}

TEST_F(WeatherServiceTest, AGrantOfAccessAsksForALocationEvenWhenFresh) {
    answerWith(kBaseline);
    makeService();
    refreshAndSettle();
    for (auto status :
         {LocationAuthorization::AuthorizedAlways, LocationAuthorization::AuthorizedWhenInUse}) {
        // The data were refreshed a moment ago, so refreshIfStale() would ask for nothing here;
        // the grant bypasses that check, once for each report.
        const int before = location.locationRequests;
        location.grant(status);
        time.runFor(1.0);
        EXPECT_EQ(location.locationRequests, before + 1) << int(status);
    }
}

// ---- The place name

struct PlaceCase {
    const char* name;
    std::optional<platform::Placemark> placemark;
    std::optional<QString> city;
};

TEST_F(WeatherServiceTest, ThePlaceIsTheLocalityElseTheSubAdministrativeElseTheAdministrativeArea) {
    answerWith(kBaseline);
    // Only an absent field falls through to the next one; an empty locality is taken as it is. The
    // order of the rows matters: a placemark without any of the three clears the name, and the
    // last row expects what that row left behind.
    const std::vector<PlaceCase> cases = {
        {"locality", platform::Placemark{"Berlin", "Kreis", "Land"}, QString("Berlin")},
        {"sub-administrative area", platform::Placemark{{}, "Kreis", "Land"}, QString("Kreis")},
        {"administrative area", platform::Placemark{{}, {}, "Land"}, QString("Land")},
        {"empty locality is a name", platform::Placemark{"", "Kreis", {}}, QString("")},
        {"none of the three", platform::Placemark{}, std::nullopt},
        {"no placemark keeps the name", std::nullopt, std::nullopt},
    };
    // One service for all rows, since whether a name is kept or cleared shows only against the row
    // before.
    makeService();
    for (const auto& c : cases) {
        location.placemarks = {c.placemark};
        // Makes the data stale again, without which the refresh would not ask for a location and
        // the row's placemark would go unused.
        time.runFor(601.0);
        refreshAndSettle();
        EXPECT_EQ(service->city(), c.city) << c.name;
    }
}

// ---- Descriptions

struct DescribeCase {
    std::vector<qint64> codes;
    const char* symbol;
    QString text;
};

TEST(WeatherDescribe, EveryCodeOfTheTableAndTheFallback) {
    // The last row holds codes outside the table: gaps and neighbours such as 4, 44, 97 and 100, a
    // negative one, and both ends of the range. They all get the plain cloud and a dash.
    const std::vector<DescribeCase> cases = {
        {{0}, "sun.max.fill", "Klar"},
        {{1}, "sun.max.fill", QString::fromUtf16(u"\u00DCberwiegend klar")},
        {{2}, "cloud.sun.fill", QString::fromUtf16(u"Teils bew\u00F6lkt")},
        {{3}, "cloud.fill", QString::fromUtf16(u"Bew\u00F6lkt")},
        {{45, 48}, "cloud.fog.fill", "Nebel"},
        {{51, 53, 55}, "cloud.drizzle.fill", "Nieselregen"},
        {{56, 57}, "cloud.sleet.fill", "Gefrierender Niesel"},
        {{61, 63, 65}, "cloud.rain.fill", "Regen"},
        {{66, 67}, "cloud.sleet.fill", "Gefrierender Regen"},
        {{71, 73, 75, 77}, "cloud.snow.fill", "Schnee"},
        {{80, 81, 82}, "cloud.heavyrain.fill", "Schauer"},
        {{85, 86}, "cloud.snow.fill", "Schneeschauer"},
        {{95}, "cloud.bolt.fill", "Gewitter"},
        {{96, 99}, "cloud.bolt.rain.fill", "Gewitter mit Hagel"},
        {{4, 97, -1, 44, 100, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
         "cloud.fill",
         QString::fromUtf16(u"\u2014")},
    };
    for (const auto& c : cases) {
        for (qint64 code : c.codes) {
            const auto description = WeatherService::describe(code);
            EXPECT_EQ(description.symbol, QString(c.symbol)) << code;
            EXPECT_EQ(description.text, c.text) << code;
        }
    }
    // An absent code is described like an unknown one.
    const auto absent = WeatherService::describe(std::nullopt);
    EXPECT_EQ(absent.symbol, QString("cloud.fill"));
    ASSERT_EQ(absent.text.size(), 1);
    // Compares the code point as a number, so the check does not depend on how the string literals
    // are decoded.
    EXPECT_EQ(absent.text[0].unicode(), 0x2014);
    EXPECT_EQ(WeatherService::describe(1).text[0].unicode(), 0x00DC);
}

}  // namespace
