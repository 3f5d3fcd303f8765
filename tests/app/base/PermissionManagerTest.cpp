#include "app/base/PermissionManager.h"

#include "support/AppBaseTestSupport.h"

#include <gtest/gtest.h>

using testing_app_base::FakeAccessibility;
using testing_app_base::FakeWindowServer;
using testing_app_base::FakeWorkspace;

namespace {

class PermissionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ServiceSlot<platform::WindowServer>::install(&windowServer);
        platform::ServiceSlot<platform::Accessibility>::install(&accessibility);
        platform::ServiceSlot<platform::Workspace>::install(&workspace);
    }
    void TearDown() override {
        platform::ServiceSlot<platform::WindowServer>::install(nullptr);
        platform::ServiceSlot<platform::Accessibility>::install(nullptr);
        platform::ServiceSlot<platform::Workspace>::install(nullptr);
    }

    FakeWindowServer windowServer;
    FakeAccessibility accessibility;
    FakeWorkspace workspace;
};

TEST_F(PermissionManagerTest, ScreenRecordingCheckNeverPromptsAndTheRequestDoes) {
    EXPECT_FALSE(PermissionManager::hasScreenRecording());
    EXPECT_EQ(windowServer.requests, 0);

    EXPECT_FALSE(PermissionManager::requestScreenRecording());
    EXPECT_EQ(windowServer.requests, 1);

    windowServer.grantOnRequest = true;
    EXPECT_TRUE(PermissionManager::requestScreenRecording());
    EXPECT_TRUE(PermissionManager::hasScreenRecording());
    EXPECT_EQ(windowServer.requests, 2);
}

TEST_F(PermissionManagerTest, AccessibilityCheckNeverPromptsAndTheRequestDoes) {
    EXPECT_FALSE(PermissionManager::hasAccessibility());
    EXPECT_FALSE(PermissionManager::requestAccessibility());
    accessibility.grantOnPrompt = true;
    EXPECT_TRUE(PermissionManager::requestAccessibility());
    EXPECT_TRUE(PermissionManager::hasAccessibility());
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
    EXPECT_EQ(workspace.opened[0].scheme(), "x-apple.systempreferences");
    // Opening a page asks for nothing.
    EXPECT_EQ(windowServer.requests, 0);
    EXPECT_TRUE(accessibility.checks.empty());
}

}  // namespace
