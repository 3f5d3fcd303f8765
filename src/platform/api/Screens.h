#pragma once
// Screens in screen coordinates (origin at the bottom left of the primary screen, y up).

#include "platform/api/ServiceSlot.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace platform {

struct Screen {
    QRectF frame;
    QRectF visibleFrame;  // the frame less the menu bar's reserved top
    bool operator==(const Screen&) const = default;
};

class Screens {
public:
    static Screens& shared() { return ServiceSlot<Screens>::get(); }
    // Whether the run has screens (a test without a desktop has none).
    static bool isInstalled() { return ServiceSlot<Screens>::isInstalled(); }
    virtual ~Screens() = default;
    // Empty while no display is plugged in.
    virtual std::vector<Screen> screens() const = 0;
    // The screen that holds the program's key window, else the primary one; absent with no display.
    virtual std::optional<Screen> mainScreen() const = 0;
    // Height of the primary display, for converting between screen and global coordinates.
    virtual double primaryHeight() const = 0;
};

}  // namespace platform
