/*
 * Passes the program's own windows on to the desktop's model and keeps no window state of its own.
 * The number the model returns from add identifies the window in the later calls. Changes of key
 * window and appearance travel the other way, as signals of the model re-emitted by this object.
 */
#include "platform/desktop/SimulatedOwnWindows.h"

#include "platform/desktop/ScriptWidgets.h"

namespace platform::desktop {

namespace {

OwnWindowRole roleOf(OwnWindowKind kind) {
    switch (kind) {
        case OwnWindowKind::panel:
            return OwnWindowRole::Panel;
        case OwnWindowKind::settings:
            return OwnWindowRole::Settings;
        case OwnWindowKind::overlay:
            return OwnWindowRole::Overlay;
        case OwnWindowKind::other:
            // Leaves the switch for the common return below, which also catches a value outside
            // the enumeration.
            break;
    }
    return OwnWindowRole::Other;
}

OwnWindow modelWindow(const OwnWindowInfo& window) {
    // Filled by position, so the order here has to follow the order of OwnWindow's fields.
    return OwnWindow{roleOf(window.kind), window.name,         window.level,
                     window.frame,        window.canBecomeKey, window.visible};
}

}  // namespace

SimulatedOwnWindows::SimulatedOwnWindows(DesktopModel& model) : model(model) {
    connect(&model, &DesktopModel::keyWindowChanged, this, &OwnWindows::keyWindowChanged);
    connect(&model, &DesktopModel::appearanceChanged, this, &OwnWindows::appearanceChanged);
}

quint32 SimulatedOwnWindows::add(const OwnWindowInfo& window) {
    return model.registerOwnWindow(modelWindow(window));
}

void SimulatedOwnWindows::update(quint32 number, const OwnWindowInfo& window) {
    model.updateOwnWindow(number, modelWindow(window));
}

void SimulatedOwnWindows::remove(quint32 number) { model.removeOwnWindow(number); }

std::optional<quint32> SimulatedOwnWindows::keyWindow() const { return model.keyWindow(); }

bool SimulatedOwnWindows::makeKey(quint32 number) { return model.makeKeyWindow(number); }

void SimulatedOwnWindows::resignKey(quint32 number) { model.resignKeyWindow(number); }

bool SimulatedOwnWindows::isDarkAppearance() const { return model.isDark(); }

// Taken from the script widgets, not from the model.
QPoint SimulatedOwnWindows::toolkitOrigin() const { return scriptWidgets::desktopOrigin(); }

}  // namespace platform::desktop
