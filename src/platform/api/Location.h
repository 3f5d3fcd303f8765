#pragma once
// Location: the authorisation, one-shot location requests and reverse geocoding. Callbacks come on the
// main thread.

#include "platform/api/ServiceSlot.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

enum class LocationAuthorization {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
};

struct Placemark {
    std::optional<QString> locality;
    std::optional<QString> subAdministrativeArea;
    std::optional<QString> administrativeArea;
};

class LocationManager {
public:
    virtual ~LocationManager() = default;

    // Called once shortly after the manager is made, and again after every change.
    std::function<void(LocationAuthorization)> onAuthorizationChange;
    std::function<void(const Coordinate&)> onLocation;
    std::function<void(const QString& error)> onError;

    virtual LocationAuthorization authorizationStatus() const = 0;
    virtual void requestWhenInUseAuthorization() = 0;
    virtual void requestLocation() = 0;
};

class LocationServices {
public:
    static LocationServices& shared() { return ServiceSlot<LocationServices>::get(); }
    // Whether the run has location services (a test without a desktop has none).
    static bool isInstalled() { return ServiceSlot<LocationServices>::isInstalled(); }
    virtual ~LocationServices() = default;

    virtual std::shared_ptr<LocationManager> makeManager() = 0;
    // The completion gets the placemark, or nothing when there is none or the lookup failed.
    virtual void reverseGeocode(const Coordinate& coordinate,
                                std::function<void(const std::optional<Placemark>&)> completion) = 0;
};

}  // namespace platform
