#pragma once
// Location of the simulated desktop: managers that report their authorisation on the main thread, one-shot
// location requests answered after the scenario's delay, and reverse geocoding of its placemark.

#include "platform/api/Location.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedLocation : public LocationServices {
public:
    explicit SimulatedLocation(DesktopModel& model) : model(model) {}
    std::shared_ptr<LocationManager> makeManager() override;
    void reverseGeocode(const Coordinate& coordinate,
                        std::function<void(const std::optional<Placemark>&)> completion) override;

private:
    DesktopModel& model;
    // Managers may outlive the desktop; they check this before they reach the model.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace platform::desktop
