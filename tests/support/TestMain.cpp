// The main of every test executable: an offscreen application object, the platform integration of a
// test run, then GoogleTest.

#include "platform/integration/PlatformIntegration.h"
#include "support/TestPlatform.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

platform::PlatformIntegration* integration = nullptr;

}  // namespace

platform::PlatformIntegration& testSupport::testPlatform() { return *integration; }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANG", "C.UTF-8", 0);
    QApplication app(argc, argv);
    platform::RunSettings settings;
    settings.kind = platform::RunKind::Test;
    platform::PlatformIntegration platformForTests(settings);
    integration = &platformForTests;
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
