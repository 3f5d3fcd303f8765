/*
 * Checks the permission queries, requests and settings links against fake services, starting with
 * both permissions denied. The fakes record what reaches them, so a test can tell a silent check
 * from a request that may prompt, and can grant the permission in the middle of a test.
 */
#include "base/PermissionManager.h"

#include "support/FakeServicesTest.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using testSupport::FakeServicesTest;

namespace {

class PermissionManagerTest : public FakeServicesTest {
protected:
    // Runs for each test before its body, so a test that wants a permission has to have it granted
    // through a request.
    PermissionManagerTest() {
        server.screenRecording = false;
        ax.trusted = false;
    }
};

TEST_F(PermissionManagerTest, ScreenRecordingCheckNeverPromptsAndTheRequestDoes) {
    EXPECT_FALSE(PermissionManager::hasScreenRecording());
    EXPECT_EQ(server.requests, 0);

    EXPECT_FALSE(PermissionManager::requestScreenRecording());
    EXPECT_EQ(server.requests, 1);

    server.grantOnRequest = true;
    EXPECT_TRUE(PermissionManager::requestScreenRecording());
    EXPECT_TRUE(PermissionManager::hasScreenRecording());
    // Only the two requests count; the checks before and after them add nothing.
    EXPECT_EQ(server.requests, 2);
}

TEST_F(PermissionManagerTest, AccessibilityCheckNeverPromptsAndTheRequestDoes) {
    EXPECT_FALSE(PermissionManager::hasAccessibility());
    EXPECT_FALSE(PermissionManager::requestAccessibility());
    ax.grantOnPrompt = true;
    EXPECT_TRUE(PermissionManager::requestAccessibility());
    EXPECT_TRUE(PermissionManager::hasAccessibility());
    // One entry per call, in call order: false for a plain check, true for a request that may
    // prompt. The last false shows that checking stays silent after the grant.
    EXPECT_EQ(ax.checks, (std::vector<bool>{false, true, true, false}));
}

TEST_F(PermissionManagerTest, TheSettingsPagesOpenTheirPrivacyPanes) {
    PermissionManager::openScreenRecordingSettings();
    PermissionManager::openAccessibilitySettings();
    ASSERT_EQ(workspace.opened.size(), 2u);
    EXPECT_EQ(workspace.opened[0].toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture");
    EXPECT_EQ(workspace.opened[1].toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    EXPECT_EQ(workspace.opened[0].scheme(), "x-apple.systempreferences");
    // Opening a page asks for nothing.
    EXPECT_EQ(server.requests, 0);
    // Accessibility checks are recorded even when they do not prompt, so an empty list means that
    // the permission was not even queried.
    EXPECT_TRUE(ax.checks.empty());
}

}  // namespace
