/*
 * Checks that the permission manager's plain checks never trigger a system prompt, that its
 * requests do, and that its settings calls open the matching privacy pages. The fixture puts fakes
 * in place of the window server, accessibility and workspace services; the manager's static calls
 * end there, and the tests read what the fakes recorded. Both permissions start out denied.
 */
#include "app/base/PermissionManager.h"

#include "support/FakeAccessibility.h"
#include "support/FakeWindowServer.h"
#include "support/FakeWorkspace.h"
#include "support/QtPrinters.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

using testing_support::FakeAccessibility;
using testing_support::FakeWindowServer;
using testing_support::FakeWorkspace;
using testing_support::ScopedService;

namespace {

class PermissionManagerTest : public ::testing::Test {
protected:
    PermissionManagerTest() {
        windowServer.screenRecording = false;
        accessibility.trusted = false;
    }

    FakeWindowServer windowServer;
    FakeAccessibility accessibility;
    FakeWorkspace workspace;
    // Declared after the fakes: members are destroyed in reverse order, so each installation ends
    // before the fake it points to.
    ScopedService<platform::WindowServer> windowServerInstalled{&windowServer};
    ScopedService<platform::Accessibility> accessibilityInstalled{&accessibility};
    ScopedService<platform::Workspace> workspaceInstalled{&workspace};
};

TEST_F(PermissionManagerTest, ScreenRecordingCheckNeverPromptsAndTheRequestDoes) {
    EXPECT_FALSE(PermissionManager::hasScreenRecording());
    EXPECT_EQ(windowServer.requests, 0);

    EXPECT_FALSE(PermissionManager::requestScreenRecording());
    EXPECT_EQ(windowServer.requests, 1);

    windowServer.grantOnRequest = true;
    EXPECT_TRUE(PermissionManager::requestScreenRecording());
    EXPECT_TRUE(PermissionManager::hasScreenRecording());
    // Still 2 after three questions about the grant: the check in between added no request.
    EXPECT_EQ(windowServer.requests, 2);
}

TEST_F(PermissionManagerTest, AccessibilityCheckNeverPromptsAndTheRequestDoes) {
    EXPECT_FALSE(PermissionManager::hasAccessibility());
    EXPECT_FALSE(PermissionManager::requestAccessibility());
    accessibility.grantOnPrompt = true;
    EXPECT_TRUE(PermissionManager::requestAccessibility());
    EXPECT_TRUE(PermissionManager::hasAccessibility());
    // One entry per call, holding its prompt argument: check false, request true, request true,
    // check false.
    EXPECT_EQ(accessibility.checks, (std::vector<bool>{false, true, true, false}));
}

TEST_F(PermissionManagerTest, TheSettingsPagesOpenTheirPrivacyPanes) {
    PermissionManager::openScreenRecordingSettings();
    PermissionManager::openAccessibilitySettings();
    ASSERT_EQ(workspace.opened.size(), 2u);
    EXPECT_EQ(workspace.opened[0].toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture");
    EXPECT_EQ(workspace.opened[1].toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    // Guards against a URL that prints correctly but was parsed without its scheme.
    EXPECT_EQ(workspace.opened[0].scheme(), "x-apple.systempreferences");
    // Opening a page asks for nothing.
    EXPECT_EQ(windowServer.requests, 0);
    EXPECT_TRUE(accessibility.checks.empty());
}

}  // namespace
