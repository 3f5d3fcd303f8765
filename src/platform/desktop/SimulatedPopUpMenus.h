#pragma once
// Menus over a control, opened and tracked by the desktop's model like the status items' menus.

#include "platform/api/PopUpMenus.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedPopUpMenus : public PopUpMenus {
public:
    explicit SimulatedPopUpMenus(DesktopModel& model) : model(model) {}
    bool popUp(std::shared_ptr<Menu> menu, const std::shared_ptr<MenuItem>& positioning,
               const QRectF& control) override {
        return model.popUpMenu(std::move(menu), positioning, control);
    }

private:
    DesktopModel& model;
};

}  // namespace platform::desktop
