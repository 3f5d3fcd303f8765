#pragma once
// Menus that open over a control of one of the program's windows (the menu of a picker) rather than
// under a status item. The desktop draws and tracks them as it does the status items' menus: in its
// appearance, closed by a click outside them, tracked in the run loop's event-tracking mode. Main
// thread only.

#include "platform/api/Menu.h"
#include "platform/api/ServiceSlot.h"

#include <QRectF>

#include <memory>

namespace platform {

class PopUpMenus {
public:
    static PopUpMenus& shared() { return ServiceSlot<PopUpMenus>::get(); }
    static bool isInstalled() { return ServiceSlot<PopUpMenus>::isInstalled(); }
    virtual ~PopUpMenus() = default;

    // Opens `menu` over `control` (a frame in global coordinates): at least as wide as the control, with
    // its leading edge at the control's and the row of `positioning` (the first row when that is none
    // of the menu's items) over the control and highlighted, moved as little as keeps it on the main
    // display below the menu bar. Tracks it until it closes (the main loop runs nested in event-tracking
    // mode), then runs the chosen item's action. Answers whether an item was chosen; false at once while
    // another of the program's menus is open.
    virtual bool popUp(std::shared_ptr<Menu> menu, const std::shared_ptr<MenuItem>& positioning,
                       const QRectF& control) = 0;
};

}  // namespace platform
