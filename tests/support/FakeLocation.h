#pragma once
// Location services for tests: a status that the test sets and grants, location requests answered with
// the coordinates the test lines up, and reverse geocoding answered with a placemark. Every callback
// comes on the main queue, as the platform's do. In the location services' slot while it lives.

#include "platform/api/Location.h"
#include "support/ScopedService.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace testSupport {

class FakeLocationServices : public platform::LocationServices {
public:
    std::shared_ptr<platform::LocationManager> makeManager() override;
    void reverseGeocode(const platform::Coordinate& coordinate,
                        std::function<void(const std::optional<platform::Placemark>&)> completion) override;

    // Changes the status and reports it to every manager, as a user's decision or a settings change does.
    void grant(platform::LocationAuthorization status);
    // The answer to a when-in-use prompt: absent leaves the prompt unanswered.
    std::optional<platform::LocationAuthorization> promptAnswer;

    platform::LocationAuthorization status = platform::LocationAuthorization::AuthorizedAlways;
    // Whether a new manager reports its status shortly after it is made, as the platform's do.
    bool reportsOnCreation = true;
    // The coordinates that the next location requests answer, in order; the last one repeats.
    std::deque<platform::Coordinate> coordinates{{52.52, 13.405}};
    bool locationFails = false;
    // The answers of the next geocodings, in order; the last one repeats.
    std::deque<std::optional<platform::Placemark>> placemarks{
        platform::Placemark{QStringLiteral("Berlin"), {}, {}}};
    // While set, geocoding answers wait for `releaseGeocodes`.
    bool holdGeocodes = false;
    void releaseGeocodes(bool newestFirst);

    int authorizationRequests = 0;
    int locationRequests = 0;
    std::vector<platform::Coordinate> geocoded;

private:
    class Manager;
    std::vector<std::weak_ptr<Manager>> managers;
    std::vector<std::function<void()>> heldGeocodes;
    ScopedService<platform::LocationServices> installed{this};
};

}  // namespace testSupport
