// The hide engine end to end on the simulated desktop's private framework: which items a restriction
// leaves, restrictions whose activations complete in reverse order, a release that overtakes an
// activation, and the desktop without the framework.

#include "engines/MenuBarHideEngine.h"
#include "support/QtPrinters.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

using namespace testSupport;

namespace {

// Runs MenuBarHideEngine against a simulated desktop whose JSON description differs between tests
// only in the `privateFramework` object put in for %1. Each test builds the desktop first, then
// makes the engine from the shared runtime, restricts, and moves the desktop's virtual time on so
// that activations can complete. The fixture collects the reported errors in `outcomes` and lists
// the items still on screen. The scenario has four items in all, so four visible items mean that
// no restriction is in force.
QByteArray engineScenario(const QString& framework) {
    return QStringLiteral(R"({
      "privateFramework": %1,
      "applications": [
        { "name": "Control Center", "bundleId": "com.apple.controlcenter", "policy": "accessory",
          "items": [ { "name": "WiFi", "width": 30, "systemItem": 6, "symbol": "wifi" },
                     { "name": "Battery", "width": 32, "systemItem": 0, "symbol": "battery.100" } ] },
        { "name": "Notefox", "bundleId": "com.example.notefox", "policy": "accessory", "items": [ { "text": "N" } ] },
        { "name": "Passkeep", "bundleId": "com.example.passkeep", "policy": "accessory", "items": [ { "text": "P" } ] }
      ]
    })")
        .arg(framework)
        .toUtf8();
}

class MenuBarHideEngineDesktopTest : public ::testing::Test {
protected:
    // Sorted, so that comparisons do not depend on the positions in the bar. Items are written as
    // owner/name, and the one Notefox item appears as "Item-0".
    QStringList visible(TestDesktop& desk) {
        QStringList names;
        for (const auto& item : desk.model().barItems()) {
            if (item.onScreen) names.append(item.owner + QLatin1Char('/') + item.name);
        }
        names.sort();
        return names;
    }
    void restrict(MenuBarHideEngine& engine, const QStringList& ids, const platform::ValueList& items) {
        engine.restrict(ids, items,
                        [this](const std::optional<platform::Error>& error) { outcomes.push_back(error); });
    }
    // One entry per completion, in order of arrival; an entry without a value is a success.
    std::vector<std::optional<platform::Error>> outcomes;
};

TEST_F(MenuBarHideEngineDesktopTest, ARestrictionKeepsOnlyWhatItAllows) {
    TestDesktop desk(engineScenario(R"({ "present": true })"));
    auto engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
    ASSERT_TRUE(engine->isAvailable());
    // The argument names the system items to leave out, not those to keep. Battery is system item
    // 0 and disappears, WiFi is 6 and stays, and Passkeep goes because its bundle identifier is
    // not in the list.
    restrict(*engine, {"com.example.notefox"}, MenuBarHideEngine::allowedSystemItems({0}));
    desk.time().runFor(1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].has_value());
    EXPECT_EQ(visible(desk), QStringList({"Control Center/WiFi", "Notefox/Item-0"}));
    engine->release();
    // No time passes after the release: the items are back at once.
    EXPECT_EQ(visible(desk).size(), 4);
}

// The older request allows no application and the newer one Notefox. The older activation
// completes last, and if it took effect then, Notefox would be missing from the bar.
TEST_F(MenuBarHideEngineDesktopTest, TheNewestRestrictionWinsWhenActivationsCompleteInReverse) {
    TestDesktop desk(engineScenario(R"({ "present": true, "completeOutOfOrder": true })"));
    auto engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
    restrict(*engine, {}, MenuBarHideEngine::allowedSystemItems());
    restrict(*engine, {"com.example.notefox"}, MenuBarHideEngine::allowedSystemItems());
    desk.time().runFor(1);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(visible(desk),
              QStringList({"Control Center/Battery", "Control Center/WiFi", "Notefox/Item-0"}));
}

TEST_F(MenuBarHideEngineDesktopTest, AReleaseBeforeTheActivationCompletesWins) {
    TestDesktop desk(engineScenario(R"({ "present": true, "activationDelay": 0.5 })"));
    auto engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
    restrict(*engine, {}, MenuBarHideEngine::allowedSystemItems());
    // The activation takes 0.5 seconds, so after 0.1 it is still pending when the release comes.
    // The later run of one second goes past its completion.
    desk.time().runFor(0.1);
    engine->release();
    desk.time().runFor(1);
    ASSERT_EQ(outcomes.size(), 1u);
    // Being overtaken by a release is reported as success, not as an error.
    EXPECT_FALSE(outcomes[0].has_value());
    EXPECT_EQ(visible(desk).size(), 4);
}

TEST_F(MenuBarHideEngineDesktopTest, AFailedActivationReportsTheFrameworksError) {
    TestDesktop desk(engineScenario(R"({ "present": true, "activationError": "not allowed" })"));
    auto engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
    restrict(*engine, {}, MenuBarHideEngine::allowedSystemItems());
    desk.time().runFor(1);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].has_value());
    // The framework's error is passed on under its own domain, so callers can tell it from the
    // errors the engine raises itself.
    EXPECT_NE(outcomes[0]->domain, MenuBarHideEngine::errorDomain);
    EXPECT_EQ(visible(desk).size(), 4);
}

// These errors arise before any activation is started, so they arrive during the call and virtual
// time is never moved. Code 1 stands for a framework that is absent or lacks a class, code 2 for a
// configuration that cannot be made.
TEST_F(MenuBarHideEngineDesktopTest, TheEnginesOwnErrors) {
    struct Case {
        const char* framework;
        int code;
    };
    for (const Case& c : {Case{R"({ "present": false })", 1},
                          Case{R"({ "present": true, "missingClass": "MBAssessmentModeConfiguration" })", 1},
                          Case{R"({ "present": true, "configurationFails": true })", 2}}) {
        TestDesktop desk(engineScenario(QString::fromLatin1(c.framework)));
        auto engine = MenuBarHideEngine::make(platform::DynamicRuntime::shared());
        // The fixture is shared by all rounds, so without this the count of one would fail in the
        // second.
        outcomes.clear();
        restrict(*engine, {}, MenuBarHideEngine::allowedSystemItems());
        ASSERT_EQ(outcomes.size(), 1u) << c.framework;
        ASSERT_TRUE(outcomes[0].has_value());
        EXPECT_EQ(outcomes[0]->domain, QStringLiteral("Brisel.HideEngine"));
        EXPECT_EQ(outcomes[0]->code, c.code) << c.framework;
    }
}

}  // namespace
