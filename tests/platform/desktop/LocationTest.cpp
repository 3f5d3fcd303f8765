// Location on the simulated desktop: the status once after a manager is made and after every change,
// the prompt and its answer, one-shot requests after their delay, reverse geocoding.

#include "platform/api/Location.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;

TEST(LocationTest, ReportsTheStatusOnceAfterTheManagerIsMadeAndAfterEveryChange) {
    TestDesktop desk(R"({"permissions":{"location":"notDetermined","prompts":{"location":"grant"}},
        "location":{"latitude":52.52,"longitude":13.405,"delay":0.2,"placemark":{"locality":"Berlin"}}})");
    auto manager = LocationServices::shared().makeManager();
    std::vector<LocationAuthorization> statuses;
    // The handler can be set after the manager is made because the first status arrives only when
    // the queue runs. It has to be set before that, or the first report would be missed.
    manager->onAuthorizationChange = [&](LocationAuthorization s) { statuses.push_back(s); };
    EXPECT_TRUE(statuses.empty());
    desk.time().runUntilIdle();
    EXPECT_EQ(statuses, (std::vector<LocationAuthorization>{LocationAuthorization::NotDetermined}));
    manager->requestWhenInUseAuthorization();
    desk.time().runUntilIdle();
    // The status goes from not determined to always through a single prompt, which the model logs.
    EXPECT_EQ(statuses.back(), LocationAuthorization::AuthorizedAlways) << "a granted prompt gives always";
    EXPECT_EQ(desk.model().log("prompt").size(), 1u);
    desk.model().setLocationAuthorization(LocationAuthorization::Denied);
    desk.time().runUntilIdle();
    // Three reports in all: not determined, always and denied. The change after the manager's
    // release must leave the count at three.
    EXPECT_EQ(statuses.size(), 3u);
    manager.reset();
    desk.model().setLocationAuthorization(LocationAuthorization::AuthorizedAlways);
    desk.time().runUntilIdle();
    EXPECT_EQ(statuses.size(), 3u) << "a released manager hears nothing";
}

// The scenario names no permissions, and the request is still answered. The delay of 0.2 s is
// tested from both sides: nothing at 0.19 s, the coordinate after another 0.01 s.
TEST(LocationTest, ARequestAnswersTheCoordinateAfterItsDelayAndGeocodingThePlacemark) {
    TestDesktop desk(R"({"location":{"latitude":52.52,"longitude":13.405,"delay":0.2,
        "placemark":{"locality":"Berlin","administrativeArea":"Land Berlin"}}})");
    auto manager = LocationServices::shared().makeManager();
    std::optional<Coordinate> got;
    manager->onLocation = [&](const Coordinate& c) { got = c; };
    manager->requestLocation();
    desk.time().runFor(0.19);
    EXPECT_FALSE(got);
    desk.time().runFor(0.01);
    ASSERT_TRUE(got);
    EXPECT_DOUBLE_EQ(got->latitude, 52.52);
    // The outer optional tells whether the callback ran, the inner one whether a placemark was
    // found. One level could not tell "not answered yet" from "nothing there".
    std::optional<std::optional<Placemark>> placemark;
    LocationServices::shared().reverseGeocode(*got,
                                              [&](const std::optional<Placemark>& p) { placemark = p; });
    desk.time().runFor(0.2);
    ASSERT_TRUE(placemark && *placemark);
    EXPECT_EQ((*placemark)->locality, "Berlin");
    // A field that the scenario leaves out stays empty in the placemark.
    EXPECT_FALSE((*placemark)->subAdministrativeArea);
}

TEST(LocationTest, ErrorsAndMissingPlacemarks) {
    TestDesktop desk(R"({"location":{"error":"no fix","placemark":null}})");
    auto manager = LocationServices::shared().makeManager();
    std::optional<QString> error;
    manager->onError = [&](const QString& e) { error = e; };
    // A request ends in either a location or an error, so this handler fails the test if it is
    // called along with the error.
    manager->onLocation = [&](const Coordinate&) { ADD_FAILURE() << "no location expected"; };
    manager->requestLocation();
    desk.time().runFor(0.2);
    EXPECT_EQ(error, "no fix");
    std::optional<std::optional<Placemark>> placemark;
    LocationServices::shared().reverseGeocode({1, 2},
                                              [&](const std::optional<Placemark>& p) { placemark = p; });
    desk.time().runFor(0.2);
    // A null placemark is still an answer: the callback runs, with nothing in it.
    ASSERT_TRUE(placemark);
    EXPECT_FALSE(*placemark);

    // This scenario has a coordinate and no error text, so the refusal can only come from the
    // denied permission. The wording of the message is left open.
    TestDesktop denied(R"({"permissions":{"location":"denied"},"location":{"latitude":1,"longitude":2}})");
    auto other = LocationServices::shared().makeManager();
    std::optional<QString> refused;
    other->onError = [&](const QString& e) { refused = e; };
    other->requestLocation();
    denied.time().runFor(0.2);
    EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace platform::desktop
