// The private menu-bar framework: present or not, a missing class or selector, a failing configuration,
// activations that fail, complete late or out of order, and the allow list that hides items while an
// assertion is active.

#include "platform/api/DynamicRuntime.h"
#include "platform/api/Accessibility.h"
#include "platform/api/WindowServer.h"
#include "platform/desktop/SimulatedDynamicRuntime.h"
#include "support/TestDesktop.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using testSupport::TestDesktop;
using FW = SimulatedDynamicRuntime;

// The framework argument is pasted in as raw JSON, so it has to be a complete object. Six items
// show at the start, since Latecomer is not running. Nameless has no bundle identifier, so a list
// of bundles cannot let it through.
QByteArray scenario(const char* framework) {
    return QByteArray(R"({"privateFramework":)") + framework + R"(,"applications":[
      {"name":"Control Center","bundleId":"com.apple.controlcenter","policy":"accessory","items":[
        {"name":"Clock","width":100,"fixed":true,"systemItem":2},{"name":"WiFi","width":30,"systemItem":6},
        {"name":"Battery","width":30,"systemItem":0}]},
      {"name":"Notefox","bundleId":"com.example.notefox","items":[{"width":22}]},
      {"name":"Passkeep","bundleId":"com.example.passkeep","items":[{"width":22}]},
      {"name":"Nameless","items":[{"width":22}]},
      {"name":"Latecomer","bundleId":"com.example.latecomer","pid":650,"running":false,"items":[{"width":22}]}]})";
}

struct Framework {
    ClassRef assertionClass;
    ClassRef configurationClass;
};

// Only a library that fails to open gives an empty result. A missing class leaves its member null
// inside a filled Framework, so tests that expect this check the members one by one.
std::optional<Framework> load() {
    DynamicRuntime& runtime = DynamicRuntime::shared();
    if (!runtime.openLibrary(FW::frameworkPath, DynamicRuntime::loadNow)) return std::nullopt;
    return Framework{runtime.classNamed(FW::assertionClass), runtime.classNamed(FW::configurationClass)};
}

// Allocates and then initializes, and returns the object that the initializer answers with, not
// the allocated one. If the answer holds no object, the result is null. The first list holds
// system item numbers, the second bundle identifiers.
ObjectRef configuration(const Framework& fw, ValueList items, ValueList bundles) {
    ObjectRef object = fw.configurationClass->alloc();
    const MessageValue result = object->send(FW::configInitSelector, {Value(items), Value(bundles)});
    const auto* made = std::get_if<ObjectRef>(&result);
    return made ? *made : nullptr;
}

struct Activation {
    ObjectRef assertion;
    // Two levels keep three outcomes apart: outer empty means the handler has not been called,
    // outer set with an empty inner means success, and an inner error means failure. Tests
    // therefore read one star as "completed" and two stars as "failed". It is shared because the
    // handler writes to it after activate() has returned.
    std::shared_ptr<std::optional<std::optional<Error>>> result =
        std::make_shared<std::optional<std::optional<Error>>>();
};

Activation activate(const Framework& fw, const ObjectRef& config) {
    Activation activation;
    activation.assertion = fw.assertionClass->alloc();
    // The handler captures its own share of the result, not the local Activation, which is
    // returned before the handler runs.
    auto result = activation.result;
    activation.assertion->send(
        FW::activateSelector,
        {config, ErrorHandler([result](const std::optional<Error>& e) { *result = e; })});
    return activation;
}

// The bar list also contains hidden items, so the on-screen flag has to be tested here. The names
// come out from left to right, which lets tests compare the order as well as the set.
std::vector<QString> shownOwners(TestDesktop& desk) {
    std::vector<QString> owners;
    for (const auto& item : desk.model().barItems()) {
        if (item.onScreen) owners.push_back(item.owner + "/" + item.name);
    }
    return owners;
}

TEST(FrameworkTest, AbsentMeansTheLibraryDoesNotLoad) {
    TestDesktop desk(scenario(R"({"present":false})"));
    EXPECT_FALSE(load());
    EXPECT_FALSE(DynamicRuntime::shared().classNamed(FW::assertionClass));
}

TEST(FrameworkTest, PresentItAnswersItsSelectorsOnlyAfterLoadingAndOnlyAtItsPath) {
    TestDesktop desk(scenario(R"({"present":true})"));
    // Being present is not enough: the class is found only once the library has been opened.
    // Opening some other path fails, even with the framework there.
    EXPECT_FALSE(DynamicRuntime::shared().classNamed(FW::assertionClass)) << "not loaded yet";
    EXPECT_FALSE(DynamicRuntime::shared().openLibrary("/usr/lib/libother.so", DynamicRuntime::loadNow));
    const auto fw = load();
    ASSERT_TRUE(fw && fw->assertionClass && fw->configurationClass);
    EXPECT_TRUE(fw->assertionClass->isKindOfBaseObject());
    EXPECT_TRUE(fw->assertionClass->instancesRespondToSelector(FW::activateSelector));
    EXPECT_TRUE(fw->assertionClass->instancesRespondToSelector(FW::invalidateSelector));
    EXPECT_TRUE(fw->configurationClass->instancesRespondToSelector(FW::configInitSelector));
    // Selectors belong to one class: the configuration does not answer the one that activates an
    // assertion.
    EXPECT_FALSE(fw->configurationClass->instancesRespondToSelector(FW::activateSelector));
    EXPECT_FALSE(DynamicRuntime::shared().classNamed("MBSomethingElse"));
}

TEST(FrameworkTest, AMissingClassOrSelector) {
    {
        TestDesktop desk(scenario(R"({"present":true,"missingClass":"MBAssessmentModeConfiguration"})"));
        const auto fw = load();
        ASSERT_TRUE(fw);
        EXPECT_TRUE(fw->assertionClass);
        EXPECT_FALSE(fw->configurationClass);
    }
    TestDesktop desk(scenario(R"({"present":true,"missingSelector":"invalidate"})"));
    const auto fw = load();
    ASSERT_TRUE(fw);
    // Only the selector named in the scenario is gone; the other one on the same class still
    // answers.
    EXPECT_FALSE(fw->assertionClass->instancesRespondToSelector(FW::invalidateSelector));
    EXPECT_TRUE(fw->assertionClass->instancesRespondToSelector(FW::activateSelector));
}

TEST(FrameworkTest, AFailingConfigurationGivesNothing) {
    TestDesktop desk(scenario(R"({"present":true,"configurationFails":true})"));
    const auto fw = load();
    // The lists are ordinary ones that work in other tests, so the null result comes from the
    // scenario's setting alone.
    EXPECT_FALSE(configuration(*fw, {Value(2)}, {Value("com.example.notefox")}));
}

TEST(FrameworkTest, WhileActiveTheAllowListHidesItemsAndInvalidationRestoresThem) {
    TestDesktop desk(scenario(R"({"present":true})"));
    const auto fw = load();
    const auto before = shownOwners(desk);
    ASSERT_EQ(before.size(), 6u);
    // Clock (2) allowed by number, WiFi (6) not, whatever Control Center's bundle; Notefox by bundle.
    const auto config = configuration(*fw, {Value(2), Value(0)},
                                      {Value("com.example.notefox"), Value("com.apple.controlcenter")});
    ASSERT_TRUE(config);
    Activation activation = activate(*fw, config);
    // Right after the call the outer optional is still empty and the row is unchanged; both change
    // only once time has run.
    EXPECT_FALSE(*activation.result) << "it completes later, on a background thread";
    EXPECT_EQ(shownOwners(desk), before);
    desk.time().runFor(0.05);
    ASSERT_TRUE(*activation.result);
    EXPECT_FALSE(**activation.result);
    EXPECT_EQ(shownOwners(desk),
              (std::vector<QString>{"Notefox/Item-0", "Control Center/Battery", "Control Center/Clock"}));
    // Hidden items leave the row (it closes ranks) and their windows are off screen.
    EXPECT_EQ(desk.item("Control Center", "Battery")->x, 1440 - 100 - 30);
    // Option 0 also lists windows that are off screen, so the hidden ones can be looked up here
    // and their flag read.
    const auto list = WindowServer::shared().windowList(0);
    for (const auto& entry : *list->toArray()) {
        const bool shown = *entry.find(WindowKey::isOnscreen)->toBool();
        const QString owner = *entry.find(WindowKey::ownerName)->toText();
        if (owner == "Passkeep" || owner == "Nameless") {
            EXPECT_FALSE(shown) << owner.toStdString();
        }
    }
    // Unlike activation, invalidation works within the call: the old row is back without running
    // any time.
    activation.assertion->send(FW::invalidateSelector);
    EXPECT_EQ(shownOwners(desk), before);
}

TEST(FrameworkTest, AnItemMadeWhileHiddenIsListedToAccessibilityAndHasItsWindowOffScreen) {
    TestDesktop desk(scenario(R"({"present":true})"));
    const auto fw = load();
    // No system numbers and a single bundle are allowed, so Latecomer is already excluded when it
    // launches. Its item is made all the same, only not on screen.
    Activation activation = activate(*fw, configuration(*fw, {}, {Value("com.example.notefox")}));
    desk.time().runFor(0.05);
    ASSERT_TRUE(desk.model().launch("Latecomer"));
    const auto late = desk.item("Latecomer");
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->onScreen);

    Accessibility& ax = Accessibility::shared();
    std::optional<AXValue> extras;
    // The application is addressed by the fixed number 650 from the scenario. Its extras menu bar
    // must list the one item even though its window is hidden.
    ASSERT_EQ(ax.copyAttributeValue(ax.application(650), "AXExtrasMenuBar", extras), AXError::Success);
    ASSERT_TRUE(extras && extras->element());
    std::optional<AXValue> children;
    ASSERT_EQ(ax.copyAttributeValue(*extras->element(), "AXChildren", children), AXError::Success);
    ASSERT_TRUE(children && children->list());
    EXPECT_EQ(children->list()->size(), 1u);

    // The entry is returned as a copy, because the list it was found in ends with this call. An
    // empty result means that no window with that number is in the list for those options.
    const auto windowOf = [](std::uint32_t options, quint32 window) -> std::optional<Value> {
        const auto list = WindowServer::shared().windowList(options);
        for (const auto& entry : *list->toArray()) {
            if (*entry.find(WindowKey::number)->toNumber() == window) return entry;
        }
        return std::nullopt;
    };
    const auto entry = windowOf(0, late->window);
    ASSERT_TRUE(entry);
    // Comparing with false checks that the flag is there and false. Testing the optional itself
    // would only tell whether it has a value.
    EXPECT_EQ(entry->find(WindowKey::isOnscreen)->toBool(), false);
    EXPECT_FALSE(windowOf(WindowListOption::OnScreenOnly, late->window));
    const ValueMap& bounds = *entry->find(WindowKey::bounds)->toDictionary();
    // A hidden window still reports bounds. They are kept here, before the next activation, to be
    // compared with the place the item takes once it is shown.
    const QRectF hiddenAt(*bounds.at("X").toNumber(), *bounds.at("Y").toNumber(),
                          *bounds.at("Width").toNumber(), *bounds.at("Height").toNumber());

    // The allow list computed anew takes it in: it joins the row where it stood.
    Activation again =
        activate(*fw, configuration(*fw, {}, {Value("com.example.notefox"), Value("com.example.latecomer")}));
    desk.time().runFor(0.05);
    const auto shown = desk.item("Latecomer");
    ASSERT_TRUE(shown && shown->onScreen);
    EXPECT_EQ(QRectF(shown->x, 0, shown->width, 24), hiddenAt);
    EXPECT_EQ(shownOwners(desk), (std::vector<QString>{"Latecomer/Item-0", "Notefox/Item-0"}));
}

// Active assertions do not add up: under the second one Notefox is hidden although the first
// allows it. Invalidating the second brings the first one's list back, and the full row of six
// returns only when both are gone.
TEST(FrameworkTest, TheAssertionActivatedLastGovernsAndTheOlderOneGovernsAgainWhenItGoes) {
    TestDesktop desk(scenario(R"({"present":true})"));
    const auto fw = load();
    Activation first = activate(*fw, configuration(*fw, {}, {Value("com.example.notefox")}));
    desk.time().runFor(0.05);
    Activation second = activate(*fw, configuration(*fw, {}, {Value("com.example.passkeep")}));
    desk.time().runFor(0.05);
    EXPECT_EQ(shownOwners(desk), (std::vector<QString>{"Passkeep/Item-0"}));
    second.assertion->send(FW::invalidateSelector);
    EXPECT_EQ(shownOwners(desk), (std::vector<QString>{"Notefox/Item-0"}));
    first.assertion->send(FW::invalidateSelector);
    EXPECT_EQ(shownOwners(desk).size(), 6u);
}

TEST(FrameworkTest, AnActivationThatFailsChangesNothing) {
    TestDesktop desk(scenario(R"({"present":true,"activationError":"assessment mode refused"})"));
    const auto fw = load();
    // Empty lists would hide every item if the activation succeeded, so six items afterwards show
    // that the failed one had no effect.
    Activation activation = activate(*fw, configuration(*fw, {}, {}));
    desk.time().runFor(0.05);
    ASSERT_TRUE(*activation.result && **activation.result);
    EXPECT_EQ((**activation.result)->localizedDescription, "assessment mode refused");
    EXPECT_EQ(shownOwners(desk).size(), 6u);
}

TEST(FrameworkTest, ALateActivationCompletesOnceAfterItsDelay) {
    TestDesktop desk(scenario(R"({"present":true,"activationDelay":2.5})"));
    const auto fw = load();
    int calls = 0;
    ObjectRef assertion = fw->assertionClass->alloc();
    // The handler counts its calls, since the result used by the other tests could not show a
    // second one. Nothing happens at 2.4 s, and both the call and the hiding come at 2.5 s.
    // Another 10 s must not bring a repeat.
    assertion->send(FW::activateSelector, {configuration(*fw, {}, {}),
                                           ErrorHandler([&](const std::optional<Error>&) { ++calls; })});
    desk.time().runFor(2.4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(shownOwners(desk).size(), 6u);
    desk.time().runFor(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(shownOwners(desk).empty());
    desk.time().runFor(10);
    EXPECT_EQ(calls, 1);
}

// Completion decides which assertion governs, not the order of the calls. The second completes
// first and the first after it, so the first one's list, with Notefox, is in force at the end.
TEST(FrameworkTest, OutOfOrderTheSecondActivationCompletesFirst) {
    TestDesktop desk(scenario(R"({"present":true,"completeOutOfOrder":true})"));
    const auto fw = load();
    std::vector<int> order;
    ObjectRef first = fw->assertionClass->alloc();
    ObjectRef second = fw->assertionClass->alloc();
    first->send(FW::activateSelector,
                {configuration(*fw, {}, {Value("com.example.notefox")}),
                 ErrorHandler([&](const std::optional<Error>&) { order.push_back(1); })});
    second->send(FW::activateSelector,
                 {configuration(*fw, {}, {Value("com.example.passkeep")}),
                  ErrorHandler([&](const std::optional<Error>&) { order.push_back(2); })});
    desk.time().runFor(1);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    // The first one to be activated last governs.
    EXPECT_EQ(shownOwners(desk), (std::vector<QString>{"Notefox/Item-0"}));
}

TEST(FrameworkTest, AnAssertionInvalidatedBeforeItsActivationCompletesNeverTakesEffect) {
    TestDesktop desk(scenario(R"({"present":true})"));
    const auto fw = load();
    // The lists are empty, so a late activation that still took effect would clear the row. The
    // handler must be called nonetheless, or a caller waiting for it would never go on.
    Activation activation = activate(*fw, configuration(*fw, {}, {}));
    activation.assertion->send(FW::invalidateSelector);
    desk.time().runFor(0.1);
    ASSERT_TRUE(*activation.result);
    EXPECT_EQ(shownOwners(desk).size(), 6u);
}

}  // namespace
}  // namespace platform::desktop
