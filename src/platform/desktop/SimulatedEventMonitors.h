/*
 * Passes monitor registration and removal straight to the desktop model, which issues the tokens,
 * so no monitor state is kept here.
 */
#pragma once
// Global event monitors and the pointer location of the simulated desktop.

#include "platform/api/EventMonitor.h"
#include "platform/desktop/DesktopModel.h"

namespace platform::desktop {

class SimulatedEventMonitors : public EventMonitors {
public:
    explicit SimulatedEventMonitors(DesktopModel& model) : model(model) {}
    Token addGlobalMonitor(std::uint64_t mask, std::function<void(const Event&)> handler) override {
        return model.addMonitor(mask, std::move(handler));
    }
    void removeMonitor(Token token) override { model.removeMonitor(token); }
    // Converted with toScreen, unlike SimulatedSyntheticEvents, which returns the same pointer
    // unconverted.
    QPointF pointerLocation() const override { return model.toScreen(model.pointer()); }

private:
    DesktopModel& model;
};

}  // namespace platform::desktop
