/*
 * Answers location requests from the scenario through callbacks on the main queue. makeManager
 * creates a manager and starts it, which registers an observer for authorisation changes and
 * queues a first status report. Requests work out their answer at once and deliver it after the
 * configured delay. Queued blocks hold managers weakly, so a dropped manager gets no late
 * callback.
 */
#include "platform/desktop/SimulatedLocation.h"

#include "platform/api/Time.h"

namespace platform::desktop {

namespace {

class Manager : public LocationManager, public std::enable_shared_from_this<Manager> {
public:
    Manager(DesktopModel& model, std::weak_ptr<int> lifetime) : model(model), lifetime(std::move(lifetime)) {}
    ~Manager() override {
        // The model reference may dangle once the service is gone, so the observer is removed only
        // while lifetime holds. A zero token means start has not registered one.
        if (token && !lifetime.expired()) model.removeLocationObserver(token);
    }

    // Kept apart from the constructor because weak_from_this yields an empty pointer until a
    // shared_ptr owns the object.
    void start() {
        std::weak_ptr<Manager> weak = weak_from_this();
        // A strong capture would let the stored observer keep its own manager alive, and the
        // destructor that removes it would not run.
        token = model.addLocationObserver([weak](LocationAuthorization status) {
            if (auto self = weak.lock(); self && self->onAuthorizationChange)
                self->onAuthorizationChange(status);
        });
        // Queued rather than called directly, so whoever receives the manager can set
        // onAuthorizationChange first. The status is read when the block runs, not when it is
        // queued.
        mainQueue::async([weak] {
            auto self = weak.lock();
            if (self && self->onAuthorizationChange) self->onAuthorizationChange(self->authorizationStatus());
        });
    }

    LocationAuthorization authorizationStatus() const override {
        return lifetime.expired() ? LocationAuthorization::NotDetermined : model.locationAuthorization();
    }
    void requestWhenInUseAuthorization() override {
        if (!lifetime.expired()) model.requestLocationAuthorization();
    }

    void requestLocation() override {
        if (lifetime.expired()) return;
        const LocationConfig& config = model.scenario().location;
        const LocationAuthorization status = authorizationStatus();
        const bool authorized = status == LocationAuthorization::AuthorizedAlways ||
                                status == LocationAuthorization::AuthorizedWhenInUse;
        model.appendLog(QStringLiteral("locationRequest"), {{QStringLiteral("authorized"), authorized}});
        std::weak_ptr<Manager> weak = weak_from_this();
        std::optional<QString> error;
        // The first match wins: missing authorisation hides a configured error, which in turn
        // hides missing coordinates.
        if (!authorized) {
            error = QStringLiteral("location access denied");
        } else if (config.error) {
            error = config.error;
        } else if (!config.latitude || !config.longitude) {
            error = QStringLiteral("location unknown");
        }
        // The zeros are only fillers: with latitude 48 and no longitude this holds (48, 0), but
        // error is already set and the coordinate is not delivered.
        const Coordinate coordinate{config.latitude.value_or(0), config.longitude.value_or(0)};
        mainQueue::asyncAfter(config.delay, [weak, error, coordinate] {
            auto self = weak.lock();
            if (!self) return;
            if (error) {
                if (self->onError) self->onError(*error);
            } else if (self->onLocation) {
                self->onLocation(coordinate);
            }
        });
    }

private:
    DesktopModel& model;
    std::weak_ptr<int> lifetime;
    std::uint64_t token = 0;
};

}  // namespace

std::shared_ptr<LocationManager> SimulatedLocation::makeManager() {
    auto manager = std::make_shared<Manager>(model, lifetime);
    manager->start();
    return manager;
}

void SimulatedLocation::reverseGeocode(const Coordinate& coordinate,
                                       std::function<void(const std::optional<Placemark>&)> completion) {
    const LocationConfig& config = model.scenario().location;
    model.appendLog(QStringLiteral("reverseGeocode"), {{QStringLiteral("latitude"), coordinate.latitude},
                                                       {QStringLiteral("longitude"), coordinate.longitude}});
    // Copied now so that the delayed block needs neither the model nor this service. The
    // coordinate is only logged and does not affect which placemark is returned.
    const std::optional<Placemark> placemark = config.placemark;
    mainQueue::asyncAfter(config.delay, [completion = std::move(completion), placemark] {
        if (completion) completion(placemark);
    });
}

}  // namespace platform::desktop
