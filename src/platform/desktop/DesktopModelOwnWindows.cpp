// Brisel's own windows as the view kit registers them, and Brisel's key window.

#include "platform/desktop/DesktopModel.h"
#include "platform/api/Application.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"

#include <algorithm>

namespace platform::desktop {

// Keeps the list of Brisel's own windows and the number of the one that is key. Registering draws
// numbers from the counter that status items use too, and later calls find the record by that
// number. Key changes here go through setKeyWindow, which ignores a repeated value and reports "no
// window" as 0. A window gives up the key state when it is removed, ordered out or can no longer
// become key.
void setKeyWindow(ModelScope& scope, std::optional<quint32> key) {
    ModelState& s = scope.state;
    if (s.keyWindow == key) return;
    const quint32 previous = s.keyWindow.value_or(0);
    s.keyWindow = key;
    scope.emitKeyWindowChanged(previous, key.value_or(0));
}

quint32 DesktopModel::registerOwnWindow(const OwnWindow& window) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    const quint32 number = s.nextWindow++;
    s.ownWindows.push_back({number, window, s.nextOrder++});
    scope.emitChanged();
    return number;
}

void DesktopModel::updateOwnWindow(quint32 number, const OwnWindow& window) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    for (auto& record : s.ownWindows) {
        if (record.number != number) continue;
        // Compared before the record is overwritten below: only the step from visible to invisible
        // counts, so updating a hidden window again has no such effect.
        const bool orderedOut = record.window.visible && !window.visible;
        const bool settingsClosed = orderedOut && record.window.role == OwnWindowRole::Settings;
        record.window = window;
        if ((orderedOut || !window.canBecomeKey) && s.keyWindow == number) setKeyWindow(scope, std::nullopt);
        if (settingsClosed && s.briselActive) {
            s.briselActive = false;
            // The flag changes under the lock, but the application hears of it on the main thread
            // after the lock is released.
            scope.onMain([] { Application::shared().resignActive(); });
        }
        scope.emitChanged();
        return;
    }
}

void DesktopModel::removeOwnWindow(quint32 number) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    s.ownWindows.erase(std::remove_if(s.ownWindows.begin(), s.ownWindows.end(),
                                      [&](const OwnWindowRecord& r) { return r.number == number; }),
                       s.ownWindows.end());
    if (s.keyWindow == number) setKeyWindow(scope, std::nullopt);
    scope.emitChanged();
}

std::optional<OwnWindow> DesktopModel::ownWindow(quint32 number) const {
    std::lock_guard lock(mutex);
    for (const auto& record : state->ownWindows) {
        if (record.number == number) return record.window;
    }
    return std::nullopt;
}

std::optional<quint32> DesktopModel::keyWindow() const {
    std::lock_guard lock(mutex);
    return state->keyWindow;
}

// Answers true for a window that is key already, without a second signal. On false the present key
// window keeps its state.
bool DesktopModel::makeKeyWindow(quint32 number) {
    ModelScope scope(*this);
    for (const auto& record : scope.state.ownWindows) {
        if (record.number == number && record.window.canBecomeKey) {
            setKeyWindow(scope, number);
            return true;
        }
    }
    return false;
}

// Only the current key window can resign, so a late call for another one changes nothing.
void DesktopModel::resignKeyWindow(quint32 number) {
    ModelScope scope(*this);
    if (scope.state.keyWindow == number) setKeyWindow(scope, std::nullopt);
}

}  // namespace platform::desktop
