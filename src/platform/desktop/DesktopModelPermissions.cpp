// Permissions: screen recording, accessibility and location, their prompts and the location's observers.

#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/DesktopModelScope.h"
#include "platform/desktop/DesktopModelState.h"

namespace platform::desktop {

namespace {

// A prompt as the event log records it.
void logPrompt(ModelState& s, const QString& permission, PromptAnswer answer) {
    // Ignored prompts are logged too: whatever is neither a grant nor a denial is recorded as
    // "ignore".
    s.appendLog(QStringLiteral("prompt"),
                {{QStringLiteral("permission"), permission},
                 {QStringLiteral("answer"), answer == PromptAnswer::Grant  ? QStringLiteral("grant")
                                            : answer == PromptAnswer::Deny ? QStringLiteral("deny")
                                                                           : QStringLiteral("ignore")}});
}

// Prompts for a permission that is not granted; a granted prompt takes effect at once.
bool ask(ModelState& s, bool& granted, const QString& permission, PromptAnswer answer) {
    // An existing grant answers without a prompt, so nothing is logged.
    if (granted) return true;
    logPrompt(s, permission, answer);
    // Denying and ignoring both leave the flag false, so the next request prompts and logs again.
    if (answer == PromptAnswer::Grant) granted = true;
    return granted;
}

}  // namespace

bool DesktopModel::permissionGranted(Permission permission) const {
    std::lock_guard lock(mutex);
    switch (permission) {
        case Permission::ScreenRecording:
            return state->screenRecording;
        case Permission::Accessibility:
            return state->accessibility;
        case Permission::Location:
            // Either form of authorization counts as granted; every other status, including
            // NotDetermined, counts as not granted.
            return state->location == LocationAuthorization::AuthorizedAlways ||
                   state->location == LocationAuthorization::AuthorizedWhenInUse;
    }
    return false;
}

// Logs each call, even one that sets the value already held, and notifies nobody, unlike
// setLocationAuthorization.
void DesktopModel::setScreenRecording(bool granted) {
    ModelScope scope(*this);
    scope.state.screenRecording = granted;
    scope.state.appendLog(QStringLiteral("permission"),
                          {{QStringLiteral("permission"), QStringLiteral("screenRecording")},
                           {QStringLiteral("granted"), granted}});
}

void DesktopModel::setAccessibility(bool granted) {
    ModelScope scope(*this);
    scope.state.accessibility = granted;
    scope.state.appendLog(QStringLiteral("permission"),
                          {{QStringLiteral("permission"), QStringLiteral("accessibility")},
                           {QStringLiteral("granted"), granted}});
}

LocationAuthorization DesktopModel::locationAuthorization() const {
    std::lock_guard lock(mutex);
    return state->location;
}

// ---------------------------------------------------------------- prompts

bool DesktopModel::requestScreenRecording() {
    ModelScope scope(*this);
    // The flag is passed by reference, so a grant is written straight into the state while the
    // scope holds the lock.
    return ask(scope.state, scope.state.screenRecording, QStringLiteral("screenRecording"),
               desktopScenario.permissions.screenRecordingPrompt);
}

bool DesktopModel::requestAccessibility() {
    ModelScope scope(*this);
    return ask(scope.state, scope.state.accessibility, QStringLiteral("accessibility"),
               desktopScenario.permissions.accessibilityPrompt);
}

// ---------------------------------------------------------------- location

void DesktopModel::setLocationAuthorization(LocationAuthorization status) {
    ModelScope scope(*this);
    ModelState& s = scope.state;
    // Setting the same status again neither logs nor calls the observers.
    if (s.location == status) return;
    s.location = status;
    s.appendLog(QStringLiteral("permission"), {{QStringLiteral("permission"), QStringLiteral("location")},
                                               {QStringLiteral("status"), int(status)}});
    for (const auto& [token, observer] : s.locationObservers) {
        // Each queued block owns a copy of its observer, since the map entry may be gone by the
        // time it runs. An observer removed after this point is therefore still called for this
        // change.
        scope.queued([observer = observer, status] { observer(status); });
    }
}

void DesktopModel::requestLocationAuthorization() {
    // Carries the outcome out of the block below. That scope must end before
    // setLocationAuthorization opens its own, because the mutex is not recursive and one thread
    // must not lock it twice.
    std::optional<LocationAuthorization> granted;
    {
        ModelScope scope(*this);
        ModelState& s = scope.state;
        // Only an undecided status prompts. After a denial the status is Denied and later requests
        // stop here, while an ignored prompt leaves it undecided and the next request prompts
        // again.
        if (s.location != LocationAuthorization::NotDetermined) return;
        const PromptAnswer answer = desktopScenario.permissions.locationPrompt;
        logPrompt(s, QStringLiteral("location"), answer);
        if (answer == PromptAnswer::Grant) granted = desktopScenario.permissions.locationGrantAs;
        if (answer == PromptAnswer::Deny) granted = LocationAuthorization::Denied;
    }
    if (granted) setLocationAuthorization(*granted);
}

// The returned token is the only handle for removing the observer. The current status is not
// reported on registration; only later changes are.
std::uint64_t DesktopModel::addLocationObserver(std::function<void(LocationAuthorization)> observer) {
    ModelScope scope(*this);
    const std::uint64_t token = scope.state.nextToken++;
    scope.state.locationObservers[token] = std::move(observer);
    return token;
}

void DesktopModel::removeLocationObserver(std::uint64_t token) {
    ModelScope scope(*this);
    // The callback is destroyed after the lock is released, as what it captured may call the
    // model. An unknown token does nothing.
    scope.releaseEntry(scope.state.locationObservers, token);
}

}  // namespace platform::desktop
