#pragma once
// The status bar for Brisel's own items, served from the desktop's model: every property of an item and
// its button lives in the model, so the bar, the window list and accessibility see the same item.

#include "platform/api/StatusBar.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedStatusBar : public StatusBar {
public:
    explicit SimulatedStatusBar(DesktopModel& model) : model(model) {}
    std::shared_ptr<StatusItem> statusItem(double length) override;
    void removeStatusItem(const std::shared_ptr<StatusItem>& item) override;
    double thickness() const override { return model.menuBarHeight(); }

private:
    DesktopModel& model;
    // Items may outlive the desktop (the program keeps its items until exit); they check this first.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace platform::desktop
