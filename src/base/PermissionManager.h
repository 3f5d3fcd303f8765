#pragma once
// The two privacy permissions the program needs: Screen Recording (pictures of other applications'
// menu-bar items) and Accessibility (reading, naming and pressing items), and the settings pages that
// grant them. Keeps no state. The two checks are safe from any thread and never prompt.

namespace PermissionManager {

bool hasScreenRecording();
// Asks for Screen Recording; the platform prompts when it is not granted. Answers whether it is.
bool requestScreenRecording();
void openScreenRecordingSettings();

bool hasAccessibility();
// Asks for Accessibility; the platform prompts when it is not granted. Answers whether it is now.
bool requestAccessibility();
void openAccessibilitySettings();

}  // namespace PermissionManager
