#pragma once
// Starting the program at login: whether its login item is registered, and registering or unregistering
// it. Keeps no state; every call asks the login-item service afresh. Main thread only.

namespace LaunchAtLogin {

// True exactly when the login item's status is enabled (not while it waits for approval).
bool isEnabled();

// Registers the item unless it is already enabled (so one that waits for approval is registered again),
// or unregisters it only when it is enabled. A failure goes to the system log and nowhere else.
void setEnabled(bool enabled);

}  // namespace LaunchAtLogin
