#pragma once
// A fixture with the services most product code reads, the window server, accessibility and the
// workspace, as fakes in their slots for the test's life.

#include "support/FakeAccessibility.h"
#include "support/FakeWindowServer.h"
#include "support/FakeWorkspace.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

namespace testSupport {

class FakeServicesTest : public ::testing::Test {
protected:
    FakeWindowServer server;
    FakeAccessibility ax;
    FakeWorkspace workspace;

private:
    ScopedService<platform::WindowServer> installedServer{&server};
    ScopedService<platform::Accessibility> installedAx{&ax};
    ScopedService<platform::Workspace> installedWorkspace{&workspace};
};

}  // namespace testSupport
