// The hide engine over a fake private framework in virtual time: loading, the engine's own errors,
// the allow lists it passes, and which assertion stays active when activations complete late, out of
// order, fail, or are overtaken by a release or a newer restriction.

#include "engines/MenuBarHideEngine.h"
#include "platform/core/VirtualTime.h"
#include "support/FakeDynamicRuntime.h"

#include "support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace testSupport;

using platform::Error;
using platform::Value;
using platform::ValueList;

namespace {

// Each test works on an engine made over a fake runtime, which records every activation with its
// configuration, assertion and completion handler, so nothing completes until the test says so.
// The usual path is restrict(), then complete() with the index of an activation, then a comparison
// of active() and the invalidated flags with the recorded assertions. Indices follow the order of
// the requests since the record was last cleared, so completing 1 before 0 plays an older answer
// that arrives late. Errors land in `outcomes`, where an empty optional means success. The static
// lists are checked at the end without a runtime.
class MenuBarHideEngineTest : public ::testing::Test {
protected:
    MenuBarHideEngineTest() : time(platform::VirtualTime::install()) {}

    std::shared_ptr<MenuBarHideEngine> engine() { return MenuBarHideEngine::make(runtime); }

    // Restricts and records what reaches the completion; `calls` counts the completions.
    void restrict(MenuBarHideEngine& engine, const QStringList& ids = {}) {
        engine.restrict(ids, MenuBarHideEngine::allowedSystemItems(),
                        [this](const std::optional<Error>& error) { outcomes.push_back(error); });
    }
    // The framework answers the nth activation from a thread of its own.
    void complete(size_t activation, std::optional<Error> error = std::nullopt) {
        // The handler is copied out of the record, so the queued block does not depend on the
        // vector staying as it is. Running the clock for 0.01 s lets the worker block run and also
        // whatever the engine queues in answer, so callers can check the result right after the
        // call. An index without an activation throws from at().
        auto handler = runtime.activations.at(activation).handler;
        platform::globalQueue::async([handler, error] { handler(error); });
        time.runFor(0.01);
    }
    FakeObjectRef assertion(size_t activation) { return runtime.activations.at(activation).assertion; }

    platform::VirtualTime& time;
    FakeDynamicRuntime runtime;
    std::vector<std::optional<Error>> outcomes;
};

TEST_F(MenuBarHideEngineTest, LoadsTheFrameworkAndChecksItsClasses) {
    EXPECT_TRUE(engine()->isAvailable());
    EXPECT_EQ(
        runtime.openedPath,
        QStringLiteral("/System/Library/PrivateFrameworks/MenuBarClientCore.framework/MenuBarClientCore"));
    EXPECT_EQ(runtime.openedMode, 2);

    struct Case {
        const char* what;
        std::function<void(FakeDynamicRuntime&)> breakIt;
    };
    // Every case spoils exactly one thing in a fresh runtime that would otherwise load, so a
    // failure names the one check that is gone. The runtime is broken before make() sees it.
    const std::vector<Case> cases = {
        {"library missing", [](FakeDynamicRuntime& r) { r.loads = false; }},
        {"assertion not a base object", [](FakeDynamicRuntime& r) { r.assertionClass->kindOfBase = false; }},
        {"configuration not a base object", [](FakeDynamicRuntime& r) { r.configClass->kindOfBase = false; }},
        {"no invalidate", [](FakeDynamicRuntime& r) { r.assertionClass->selectors.remove("invalidate"); }},
        {"no activate",
         [](FakeDynamicRuntime& r) {
             r.assertionClass->selectors.remove("activateWithConfiguration:completionHandler:");
         }},
        {"no configuration init",
         [](FakeDynamicRuntime& r) { r.configClass->selectors.remove(MenuBarHideEngine::configInit); }},
    };
    for (const Case& c : cases) {
        FakeDynamicRuntime broken;
        c.breakIt(broken);
        EXPECT_FALSE(MenuBarHideEngine::make(broken)->isAvailable()) << c.what;
    }
}

TEST_F(MenuBarHideEngineTest, WithoutTheFrameworkRestrictFailsBeforeReturning) {
    // This has to be set before engine() is called, because the engine gets the runtime at that
    // point.
    runtime.loads = false;
    auto hide = engine();
    restrict(*hide);
    // No virtual time has passed since restrict(), so an outcome at this point proves that the
    // error is delivered within the call and not through a queue.
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].has_value());
    EXPECT_EQ(outcomes[0]->domain, QStringLiteral("Brisel.HideEngine"));
    EXPECT_EQ(outcomes[0]->code, 1);
    EXPECT_EQ(outcomes[0]->localizedDescription, QStringLiteral("MenuBarClientCore nicht verfügbar"));
    hide->release();
    // A release on an engine that never loaded must not create any framework object either.
    EXPECT_TRUE(runtime.allocated.empty());
}

TEST_F(MenuBarHideEngineTest, AFailingConfigurationFailsBeforeReturning) {
    runtime.configurationFails = true;
    auto hide = engine();
    restrict(*hide);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0]->domain, QStringLiteral("Brisel.HideEngine"));
    EXPECT_EQ(outcomes[0]->code, 2);
    EXPECT_EQ(outcomes[0]->localizedDescription, QStringLiteral("Konfiguration fehlgeschlagen"));
    // The configuration comes before the activation: when it fails, the engine reports code 2 and
    // never starts an activation that would need a completion.
    EXPECT_TRUE(runtime.activations.empty());
}

// The bundle identifiers allowed are a set: each once, in no particular order.
void expectTheSameSet(const ValueList& ids, const QStringList& expected) {
    QStringList allowed;
    for (const Value& id : ids) allowed.append(*id.toText());
    // Comparing sets alone would hide a repeated identifier: [a, a] and [a] give the same set, but
    // the first has a set size of 1 against a list size of 2.
    EXPECT_EQ(QSet<QString>(allowed.begin(), allowed.end()).size(), allowed.size()) << "no duplicates";
    EXPECT_EQ(QSet<QString>(allowed.begin(), allowed.end()), QSet<QString>(expected.begin(), expected.end()));
}

TEST_F(MenuBarHideEngineTest, PassesTheAllowLists) {
    auto hide = engine();
    // The input repeats one identifier and names com.apple.loginwindow, while the expected set
    // adds only com.example.a to the mandatory ones. The test therefore passes only if the login
    // window is already mandatory and the merge drops both kinds of duplicate.
    hide->restrict({"com.example.a", "com.apple.loginwindow", "com.example.a"},
                   MenuBarHideEngine::allowedSystemItems({1, 6}));
    ASSERT_EQ(runtime.activations.size(), 1u);
    const auto& arguments = runtime.activations[0].configuration->configArguments;
    ASSERT_EQ(arguments.size(), 2u);
    // The configuration takes the system items first and the bundle identifiers second. Each
    // argument is a variant, and std::get throws if it holds something other than a Value.
    const ValueList* items = std::get<Value>(arguments[0]).toArray();
    const ValueList* ids = std::get<Value>(arguments[1]).toArray();
    ASSERT_TRUE(items && ids);
    // Of the 64 items, numbered 0 to 63, the two hidden ones (1 and 6) are left out, which gives
    // 62.
    EXPECT_EQ(items->size(), 62u);
    expectTheSameSet(*ids, QStringList{"com.example.a"} + MenuBarHideEngine::mandatoryBundleIDs());
}

TEST_F(MenuBarHideEngineTest, AnEmptyListAllowsExactlyTheMandatoryAgents) {
    auto hide = engine();
    // With the other arguments left to their defaults, the engine must pass the full list of
    // system items, and no completion is needed to inspect the configuration.
    hide->restrict({});
    const ValueList* ids =
        std::get<Value>(runtime.activations[0].configuration->configArguments[1]).toArray();
    ASSERT_TRUE(ids);
    expectTheSameSet(*ids, MenuBarHideEngine::mandatoryBundleIDs());
    const ValueList* items =
        std::get<Value>(runtime.activations[0].configuration->configArguments[0]).toArray();
    EXPECT_EQ(*items, MenuBarHideEngine::allowedSystemItems());
}

TEST_F(MenuBarHideEngineTest, CompletionComesOnTheMainQueueAndActivates) {
    auto hide = engine();
    restrict(*hide);
    EXPECT_TRUE(outcomes.empty());
    // An activation under way does not count as active: active() stays null until the framework
    // has answered and the answer has been handled.
    EXPECT_EQ(hide->active(), nullptr);
    complete(0);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].has_value());
    EXPECT_EQ(hide->active(), assertion(0));
}

TEST_F(MenuBarHideEngineTest, TwoRestrictionsInARowLeaveOnlyTheSecond) {
    auto hide = engine();
    restrict(*hide);
    complete(0);
    // The second request leaves the first assertion alone. The swap happens only when activation 1
    // succeeds, so there is no gap in which nothing is restricted.
    restrict(*hide);
    EXPECT_FALSE(assertion(0)->invalidated()) << "the old restriction holds until the new one is active";
    complete(1);
    EXPECT_TRUE(assertion(0)->invalidated());
    EXPECT_FALSE(assertion(1)->invalidated());
    EXPECT_EQ(hide->active(), assertion(1));
}

TEST_F(MenuBarHideEngineTest, OnlyTheNewestRequestTakesEffectWhenCompletionsCrossOver) {
    for (bool newerFirst : {true, false}) {
        // The runtime belongs to the fixture and serves both rounds. Without clearing, indices 0
        // and 1 would still mean the activations of the first round.
        runtime.activations.clear();
        outcomes.clear();
        auto hide = engine();
        restrict(*hide, {"com.example.old"});
        restrict(*hide, {"com.example.new"});
        complete(newerFirst ? 1 : 0);
        // When the newer one finished first, this late answer belongs to the older request. It
        // must be invalidated and must not replace assertion 1, yet its completion still runs
        // without an error.
        complete(newerFirst ? 0 : 1);
        EXPECT_EQ(hide->active(), assertion(1)) << newerFirst;
        EXPECT_TRUE(assertion(0)->invalidated()) << newerFirst;
        EXPECT_FALSE(assertion(1)->invalidated()) << newerFirst;
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_FALSE(outcomes[0] || outcomes[1]) << "a superseded restriction is no failure";
    }
}

TEST_F(MenuBarHideEngineTest, PendingRestrictionsThatCompleteInOrderEachTakeEffect) {
    auto hide = engine();
    restrict(*hide, {"com.example.old"});
    restrict(*hide, {"com.example.new"});
    // A newer request that is merely pending does not overtake an older one. Only its success
    // does, so the older assertion may become active in the meantime.
    complete(0);
    EXPECT_EQ(hide->active(), assertion(0)) << "the older restriction holds until the newer one is active";
    EXPECT_FALSE(assertion(0)->invalidated());
    complete(1);
    EXPECT_EQ(hide->active(), assertion(1));
    EXPECT_TRUE(assertion(0)->invalidated());
}

TEST_F(MenuBarHideEngineTest, WhenTheNewerOfTwoPendingRestrictionsFailsTheOlderStays) {
    auto hide = engine();
    restrict(*hide, {"com.example.old"});
    restrict(*hide, {"com.example.new"});
    complete(0);
    // The failure leaves assertion 0 in force and invalidates only the assertion that failed.
    // Dropping the older one as soon as a newer request exists would leave no restriction here.
    complete(1, Error{QStringLiteral("MBErrorDomain"), 17, QStringLiteral("denied")});
    EXPECT_EQ(hide->active(), assertion(0));
    EXPECT_FALSE(assertion(0)->invalidated());
    EXPECT_TRUE(assertion(1)->invalidated());
}

TEST_F(MenuBarHideEngineTest, ARestrictionPendingBeforeAReleaseNeverTakesEffect) {
    // A newer restriction clears `released`; the older one stays overtaken all the same.
    for (bool newerFirst : {true, false}) {
        runtime.activations.clear();
        auto hide = engine();
        restrict(*hide, {"com.example.old"});
        hide->release();
        restrict(*hide, {"com.example.new"});
        // The old activation completes either after the new one or before it. In the second order
        // nothing is active yet when it arrives, which is the case where an engine that looked
        // only at the current state would wrongly accept it.
        if (newerFirst) complete(1);
        complete(0);
        EXPECT_TRUE(assertion(0)->invalidated()) << newerFirst;
        EXPECT_NE(hide->active(), assertion(0)) << newerFirst;
        if (!newerFirst) complete(1);
        EXPECT_FALSE(assertion(1)->invalidated()) << newerFirst;
        EXPECT_EQ(hide->active(), assertion(1)) << newerFirst;
    }
}

TEST_F(MenuBarHideEngineTest, AReleaseOvertakesAPendingActivation) {
    auto hide = engine();
    restrict(*hide);
    complete(0);
    restrict(*hide);
    // The release meets two assertions in different states: 0 is active and is invalidated at
    // once, while 1 is still pending and can only be invalidated when its completion arrives.
    hide->release();
    EXPECT_TRUE(assertion(0)->invalidated());
    EXPECT_EQ(hide->active(), nullptr);
    complete(1);
    EXPECT_TRUE(assertion(1)->invalidated());
    EXPECT_EQ(hide->active(), nullptr);
    ASSERT_EQ(outcomes.size(), 2u);
    // Being overtaken by a release is reported like success, without an error, so callers cannot
    // read from the completion that their restriction is in force.
    EXPECT_FALSE(outcomes[1].has_value());
}

TEST_F(MenuBarHideEngineTest, AFailedActivationKeepsThePreviousRestriction) {
    auto hide = engine();
    restrict(*hide);
    complete(0);
    restrict(*hide);
    const Error failure{QStringLiteral("MBErrorDomain"), 17, QStringLiteral("denied")};
    // The framework's own error must reach the caller with its domain and code unchanged, in
    // contrast to the errors the engine creates itself.
    complete(1, failure);
    EXPECT_EQ(hide->active(), assertion(0));
    EXPECT_FALSE(assertion(0)->invalidated());
    EXPECT_TRUE(assertion(1)->invalidated());
    ASSERT_EQ(outcomes.size(), 2u);
    ASSERT_TRUE(outcomes[1].has_value());
    EXPECT_EQ(outcomes[1]->domain, failure.domain);
    EXPECT_EQ(outcomes[1]->code, 17);
}

TEST_F(MenuBarHideEngineTest, ReleaseWithoutRestrictionSendsNothing) {
    auto hide = engine();
    hide->release();
    EXPECT_TRUE(runtime.allocated.empty());
}

TEST_F(MenuBarHideEngineTest, ACompletionAfterTheEngineIsGoneDoesNothing) {
    auto hide = engine();
    restrict(*hide);
    // This drops the test's only reference, and the handler kept in the runtime must not keep the
    // engine alive. The late answer then finds no engine, so neither the caller's completion nor
    // an invalidate follows.
    hide.reset();
    complete(0);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_FALSE(assertion(0)->invalidated());
}

TEST(MenuBarHideEngineListsTest, AllowedSystemItems) {
    auto numbers = [](const ValueList& values) {
        std::vector<qint64> result;
        for (const Value& value : values) result.push_back(*value.toInteger());
        return result;
    };
    std::vector<qint64> all(64);
    for (int i = 0; i < 64; ++i) all[i] = i;
    EXPECT_EQ(numbers(MenuBarHideEngine::allowedSystemItems({})), all);
    // 100 lies outside 0 to 63, so hiding it removes nothing and the list stays whole.
    EXPECT_EQ(numbers(MenuBarHideEngine::allowedSystemItems({100})), all);
    EXPECT_EQ(numbers(MenuBarHideEngine::allowedSystemItems()), all);
    auto without = numbers(MenuBarHideEngine::allowedSystemItems({1, 6}));
    EXPECT_EQ(without.size(), 62u);
    EXPECT_EQ(std::count(without.begin(), without.end(), 1), 0);
    EXPECT_EQ(std::count(without.begin(), without.end(), 6), 0);
    // The sizes and counts show that exactly 1 and 6 are gone; this shows that the remaining
    // numbers keep their ascending order.
    EXPECT_TRUE(std::is_sorted(without.begin(), without.end()));
}

TEST(MenuBarHideEngineListsTest, FixedLists) {
    EXPECT_EQ(MenuBarHideEngine::mandatoryBundleIDs().size(), 10);
    EXPECT_EQ(MenuBarHideEngine::spotlightBundleIDs(),
              QStringList({"com.apple.campo", "com.apple.Spotlight", "com.apple.Siri"}));
    EXPECT_EQ(MenuBarHideEngine::alwaysAllowedBundleIDs(),
              MenuBarHideEngine::mandatoryBundleIDs() + MenuBarHideEngine::spotlightBundleIDs());
    std::vector<int> ids;
    for (const auto& item : MenuBarHideEngine::knownSystemItems()) ids.push_back(item.id);
    // The order is part of the expectation, not only the set of numbers. Index 1 holds item 1,
    // whose symbol is checked next.
    EXPECT_EQ(ids, (std::vector<int>{6, 1, 0, 5, 2, 3, 4, 7, 8}));
    EXPECT_EQ(MenuBarHideEngine::knownSystemItems()[1].symbol,
              QStringLiteral("dot.radiowaves.left.and.right"));
}

}  // namespace
