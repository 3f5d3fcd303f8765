/*
 * Checks how the login item is switched, using a shared fake service that holds a status, counts
 * calls and can be told to fail. The tests of setEnabled go through pairs of starting condition
 * and wanted state: they reset the fake, prepare it, make the call, then compare call counts, log
 * lines and the resulting status. Preparation follows the reset, so each pass starts from known
 * values.
 */
#include "base/LaunchAtLogin.h"

#include "support/FakeLoginItem.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::LoginItemStatus;
using testSupport::fakeLoginItem;
using testSupport::LogCapture;

namespace {

const char* name(LoginItemStatus status) {
    switch (status) {
        case LoginItemStatus::NotRegistered:
            return "not registered";
        case LoginItemStatus::Enabled:
            return "enabled";
        case LoginItemStatus::RequiresApproval:
            return "requires approval";
        case LoginItemStatus::NotFound:
            return "not found";
    }
    return "?";
}

// The loops below cover just the statuses listed here, so a new one is untested until it is added.
const LoginItemStatus kStatuses[] = {LoginItemStatus::NotRegistered, LoginItemStatus::Enabled,
                                     LoginItemStatus::RequiresApproval, LoginItemStatus::NotFound};

class LaunchAtLoginTest : public ::testing::Test {
protected:
    void SetUp() override { fakeLoginItem().reset(); }
};

TEST_F(LaunchAtLoginTest, IsEnabledOnlyWhileTheStatusIsEnabled) {
    for (LoginItemStatus status : kStatuses) {
        fakeLoginItem().currentStatus = status;
        EXPECT_EQ(LaunchAtLogin::isEnabled(), status == LoginItemStatus::Enabled) << name(status);
    }
}

// Registering is skipped only when already enabled; unregistering happens only when enabled. An item
// that waits for approval is registered again when turned on and left alone when turned off.
TEST_F(LaunchAtLoginTest, SetEnabledCallsTheServiceOnlyWhenTheStatusAsksForIt) {
    for (LoginItemStatus status : kStatuses) {
        for (bool wanted : {true, false}) {
            SCOPED_TRACE(std::string(name(status)) + (wanted ? ", on" : ", off"));
            // SetUp runs once per test, not per pass, so the call counts of the previous pass have
            // to be cleared here.
            fakeLoginItem().reset();
            fakeLoginItem().currentStatus = status;
            LogCapture log;

            LaunchAtLogin::setEnabled(wanted);

            const bool enabled = status == LoginItemStatus::Enabled;
            // The condition groups as (wanted && !enabled). For RequiresApproval, "on" expects one
            // register call, while "off" expects neither call.
            EXPECT_EQ(fakeLoginItem().registerCalls, wanted && !enabled ? 1 : 0);
            EXPECT_EQ(fakeLoginItem().unregisterCalls, !wanted && enabled ? 1 : 0);
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
}

// The description is logged unchanged after the fixed prefix, percent signs and all.
TEST_F(LaunchAtLoginTest, AFailureIsLoggedVerbatimAndOtherwiseIgnored) {
    const QString descriptions[] = {"Permission denied", "100% full: %@ %s %n %lld", ""};
    for (const QString& description : descriptions) {
        for (bool wanted : {true, false}) {
            SCOPED_TRACE(description.toStdString() + (wanted ? ", on" : ", off"));
            fakeLoginItem().reset();
            // The start is the opposite of the wanted state; otherwise setEnabled would skip the
            // service and the failure would never arise.
            fakeLoginItem().currentStatus =
                wanted ? LoginItemStatus::NotRegistered : LoginItemStatus::Enabled;
            fakeLoginItem().failure = description;
            LogCapture log;

            LaunchAtLogin::setEnabled(wanted);

            // An empty description still gives one line, the bare prefix.
            EXPECT_EQ(log.lines(), QStringList{"Brisel: LaunchAtLogin toggle failed: " + description});
            EXPECT_EQ(LaunchAtLogin::isEnabled(), !wanted);
        }
    }
}

}  // namespace
