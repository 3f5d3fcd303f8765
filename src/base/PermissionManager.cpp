/*
 * Passes permission checks and requests straight to the platform's services and opens the matching
 * settings page by its address, so each answer reflects the state at the time of the call.
 */
#include "base/PermissionManager.h"

#include "platform/api/Accessibility.h"
#include "platform/api/WindowServer.h"
#include "platform/api/Workspace.h"

#include <QString>
#include <QUrl>

namespace PermissionManager {

namespace {

void openSettingsPage(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Strict parsing rejects a malformed address instead of repairing it; nothing is opened then.
    if (url.isValid()) platform::Workspace::shared().open(url);
}

}  // namespace

bool hasScreenRecording() { return platform::WindowServer::shared().preflightScreenCaptureAccess(); }

bool requestScreenRecording() { return platform::WindowServer::shared().requestScreenCaptureAccess(); }

void openScreenRecordingSettings() {
    openSettingsPage(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"));
}

// The argument decides whether the platform may prompt: false here, true in the request below.
bool hasAccessibility() { return platform::Accessibility::shared().isProcessTrusted(false); }

bool requestAccessibility() { return platform::Accessibility::shared().isProcessTrusted(true); }

void openAccessibilitySettings() {
    openSettingsPage(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
}

}  // namespace PermissionManager
