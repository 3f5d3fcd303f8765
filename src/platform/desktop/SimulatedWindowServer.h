/*
 * Answers window queries from the desktop model and puts the screen recording permission in front
 * of window pictures. The window list is not checked here.
 */
#pragma once
// The window server of the simulated desktop: the window list, window pictures and screen recording.

#include "platform/api/WindowServer.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedWindowServer : public WindowServer {
public:
    explicit SimulatedWindowServer(DesktopModel& model) : model(model) {}
    std::optional<Value> windowList(std::uint32_t options, std::uint32_t) const override {
        return model.windowList(options);
    }
    std::optional<QImage> windowImage(std::uint32_t listOption, std::uint32_t windowNumber,
                                      std::uint32_t) const override {
        // Only requests that include the named window are served; any other list option yields no
        // picture, even with permission granted.
        if (!(listOption & WindowListOption::IncludingWindow)) return std::nullopt;
        if (!model.permissionGranted(Permission::ScreenRecording)) return std::nullopt;
        return model.windowImage(windowNumber);
    }
    bool preflightScreenCaptureAccess() const override {
        // Reads the same permission that windowImage checks, without making a request.
        return model.permissionGranted(Permission::ScreenRecording);
    }
    bool requestScreenCaptureAccess() override { return model.requestScreenRecording(); }

private:
    DesktopModel& model;
};

}  // namespace platform::desktop
