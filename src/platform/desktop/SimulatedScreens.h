#pragma once
// Screens of the simulated desktop in screen coordinates (origin at the bottom left of the main display).

#include "platform/api/Screens.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedScreens : public Screens {
public:
    explicit SimulatedScreens(DesktopModel& model) : model(model) {}
    std::vector<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;
    double primaryHeight() const override { return model.mainDisplayHeight(); }

private:
    DesktopModel& model;
};

}  // namespace platform::desktop
