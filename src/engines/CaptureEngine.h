#pragma once
// The capture engine's full window-list scan of other applications' menu-bar windows. No state; every
// call asks the window server afresh. The capture pass that recognises what the scan finds is the
// panel's (panel/CapturePass.h), since the recognition is.

#include "items/MenuBarItemInfo.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace CaptureEngine {

// One status-layer window as the full scan reads it, with its owning process.
struct Raw {
    std::uint32_t id = 0;
    std::int32_t pid = 0;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    QString owner;
    QString name;

    MenuBarItemInfo info() const;
};

// Every status-layer window of other applications, on screen or off, ascending x.
std::vector<Raw> scanAll();
// The window with this number in a new full scan; absent when it is gone or no longer qualifies.
std::optional<Raw> current(std::uint32_t windowNumber);

}  // namespace CaptureEngine
