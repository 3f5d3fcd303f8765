/*
 * Hands out location managers that share one settable status and answers their requests from
 * queues the test fills. The content of an answer is fixed when the request is made, while its
 * callback runs later on the main queue. Pending callbacks hold managers weakly, so a manager
 * destroyed in the meantime hears nothing. Managers refer to the services object, which must
 * outlive them.
 */
#include "support/FakeLocation.h"

#include "platform/api/Time.h"

#include <algorithm>

namespace testSupport {

class FakeLocationServices::Manager : public platform::LocationManager {
public:
    explicit Manager(FakeLocationServices& services) : services(services) {}

    platform::LocationAuthorization authorizationStatus() const override { return services.status; }

    void requestWhenInUseAuthorization() override {
        ++services.authorizationRequests;
        // The new status is readable at once, before the change callbacks have run.
        if (services.promptAnswer) services.grant(*services.promptAnswer);
    }

    void requestLocation() override {
        ++services.locationRequests;
        // Needs at least one coordinate in the queue. With A and B lined up, three requests answer
        // A, B, B; a failing request uses up its coordinate too.
        const platform::Coordinate coordinate = services.coordinates.front();
        if (services.coordinates.size() > 1) services.coordinates.pop_front();
        const bool fails = services.locationFails;
        std::weak_ptr<Manager> weak = self;
        platform::mainQueue::async([weak, coordinate, fails] {
            auto manager = weak.lock();
            if (!manager) return;
            // The handlers are looked up on delivery, so one set after the request but before the
            // queue runs is still called.
            if (fails && manager->onError) manager->onError(QStringLiteral("no location"));
            if (!fails && manager->onLocation) manager->onLocation(coordinate);
        });
    }

    void report(platform::LocationAuthorization status) {
        std::weak_ptr<Manager> weak = self;
        platform::mainQueue::async([weak, status] {
            auto manager = weak.lock();
            if (manager && manager->onAuthorizationChange) manager->onAuthorizationChange(status);
        });
    }

    FakeLocationServices& services;
    std::weak_ptr<Manager> self;
};

std::shared_ptr<platform::LocationManager> FakeLocationServices::makeManager() {
    auto manager = std::make_shared<Manager>(*this);
    // Must be set before report, which copies this pointer into its callback; with it unset the
    // creation report would be dropped. It is weak so that the manager does not keep itself alive.
    manager->self = manager;
    managers.push_back(manager);
    if (reportsOnCreation) manager->report(status);
    return manager;
}

void FakeLocationServices::grant(platform::LocationAuthorization newStatus) {
    status = newStatus;
    for (const auto& weak : managers) {
        if (auto manager = weak.lock()) manager->report(newStatus);
    }
}

void FakeLocationServices::reverseGeocode(
    const platform::Coordinate& coordinate,
    std::function<void(const std::optional<platform::Placemark>&)> completion) {
    geocoded.push_back(coordinate);
    std::optional<platform::Placemark> place = placemarks.front();
    if (placemarks.size() > 1) placemarks.pop_front();
    // Carries its own completion and placemark, so a held answer keeps the place chosen at request
    // time, whatever order it is released in.
    auto answer = [completion = std::move(completion), place] { completion(place); };
    if (holdGeocodes) {
        heldGeocodes.push_back(std::move(answer));
    } else {
        platform::mainQueue::async(std::move(answer));
    }
}

void FakeLocationServices::releaseGeocodes(bool newestFirst) {
    auto held = std::move(heldGeocodes);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. holdGeocodes is
    // left alone: while it stays set, later requests are held again.
    heldGeocodes.clear();
    if (newestFirst) std::reverse(held.begin(), held.end());
    for (auto& answer : held) platform::mainQueue::async(std::move(answer));
}

}  // namespace testSupport
