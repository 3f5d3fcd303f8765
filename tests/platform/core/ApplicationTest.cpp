/*
 * Takes the application object through launching, terminating, reopening and activation, with a
 * delegate that records what it is asked. Application::shared() is one object for all these tests,
 * so a test sets its own delegate and cuts the signal connections it made. The tests that call
 * run() install virtual time first and schedule a terminate() on the main queue or call it while
 * launching, since that is what ends the loop. The delegate is held weakly, so the test's own
 * shared pointer has to live as long as callbacks are expected.
 */
#include "platform/api/Application.h"

#include "platform/api/Time.h"
#include "platform/core/VirtualTime.h"
#include "support/QtPrinters.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::ActivationPolicy;
using platform::Application;
using platform::ApplicationDelegate;
using platform::VirtualTime;

namespace {

// Keeps the calls for later comparison. The optional onLaunch hook runs inside the launch
// callback, so a test can queue work or terminate at exactly that moment.
class RecordingDelegate : public ApplicationDelegate {
public:
    int launched = 0;
    std::vector<bool> reopens;
    std::function<void()> onLaunch;

    void applicationDidFinishLaunching() override {
        ++launched;
        if (onLaunch) onLaunch();
    }
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override {
        reopens.push_back(hasVisibleWindows);
        return true;
    }
};

}  // namespace

TEST(ApplicationTest, RunFinishesLaunchingOnTheLoopAndEndsWithTerminate) {
    VirtualTime& time = VirtualTime::install();
    Application& app = Application::shared();
    auto delegate = std::make_shared<RecordingDelegate>();
    app.setDelegate(delegate);

    QStringList order;
    int terminatingSignals = 0;
    auto connection = QObject::connect(&app, &Application::terminating, [&] { ++terminatingSignals; });
    // This block is queued before the loop starts and is expected ahead of the launch, which shows
    // that launching happens on the loop and behind work already waiting.
    platform::mainQueue::async([&] { order << "queued before run"; });
    delegate->onLaunch = [&] {
        order << "launched";
        platform::mainQueue::asyncAfter(5.0, [&] {
            order << "terminate";
            app.terminate();
            app.terminate();  // a second request changes nothing
        });
        // Due one second after the termination, so it must be missing from the recorded order.
        platform::mainQueue::asyncAfter(6.0, [&] { order << "after the end"; });
    };
    // Setting a delegate does not launch anything by itself; the callback waits for run().
    EXPECT_EQ(delegate->launched, 0);

    const double start = time.monotonicNow();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(order, QStringList({"queued before run", "launched", "terminate"}));
    EXPECT_EQ(delegate->launched, 1);
    EXPECT_TRUE(app.isTerminating());
    EXPECT_EQ(terminatingSignals, 1);
    // The virtual clock stands at exactly 5.0 past the start: the loop ended with the terminating
    // block and did not advance to the one due at 6.0.
    EXPECT_DOUBLE_EQ(time.monotonicNow() - start, 5.0);
    QObject::disconnect(connection);
}

TEST(ApplicationTest, TerminatingWhileFinishingLaunchingEndsTheRun) {
    VirtualTime::install();
    Application& app = Application::shared();
    auto delegate = std::make_shared<RecordingDelegate>();
    bool laterRan = false;
    delegate->onLaunch = [&] {
        platform::mainQueue::asyncAfter(1.0, [&] { laterRan = true; });
        // The termination is requested before the launch callback has returned. run() must still
        // notice it and return without waiting for the block due a second later.
        Application::shared().terminate();
    };
    app.setDelegate(delegate);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(delegate->launched, 1);
    EXPECT_FALSE(laterRan);
}

TEST(ApplicationTest, TheDelegateIsHeldWeakly) {
    VirtualTime::install();
    Application& app = Application::shared();
    auto delegate = std::make_shared<RecordingDelegate>();
    app.setDelegate(delegate);
    EXPECT_EQ(app.delegate(), delegate);
    // The comparison above held the returned pointer just for that statement, so this drops the
    // last strong reference and the application's weak one expires.
    delegate.reset();
    EXPECT_FALSE(app.delegate());

    app.handleReopen();  // nobody to ask: nothing happens
    // Without a delegate the loop still runs, and this block is what ends it.
    platform::mainQueue::asyncAfter(1.0, [&] { app.terminate(); });
    EXPECT_EQ(app.run(), 0);
}

TEST(ApplicationTest, ReopenAsksTheDelegateWithTheWindowsShown) {
    Application& app = Application::shared();
    auto delegate = std::make_shared<RecordingDelegate>();
    app.setDelegate(delegate);
    app.handleReopen();
    {
        // The inner scope destroys the window before the test ends, so it is not counted as
        // visible in later tests.
        QWindow window;
        window.resize(100, 100);
        window.show();
        app.handleReopen();
    }
    EXPECT_EQ(delegate->reopens, std::vector<bool>({false, true}));
}

TEST(ApplicationTest, ActivationPolicyActivationAndTheCurrentEvent) {
    Application& app = Application::shared();
    std::vector<ActivationPolicy> policies;
    int activations = 0;
    auto policyConnection = QObject::connect(&app, &Application::activationPolicyChanged,
                                             [&](ActivationPolicy policy) { policies.push_back(policy); });
    auto activationConnection = QObject::connect(&app, &Application::activated, [&] { ++activations; });

    // Setting the same policy twice is announced once: three calls give the two entries Accessory,
    // Regular.
    app.setActivationPolicy(ActivationPolicy::Accessory);
    app.setActivationPolicy(ActivationPolicy::Accessory);
    app.setActivationPolicy(ActivationPolicy::Regular);
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::Regular);
    EXPECT_EQ(policies,
              std::vector<ActivationPolicy>({ActivationPolicy::Accessory, ActivationPolicy::Regular}));

    // Resigning first gives a known inactive start, whatever the tests before this one left
    // behind.
    app.resignActive();
    EXPECT_FALSE(app.isActive());
    app.activate(true);
    EXPECT_TRUE(app.isActive());
    // Activating an application that is already active still emits the signal, hence the count of
    // 2.
    app.activate(false);
    EXPECT_EQ(activations, 2);
    app.resignActive();
    EXPECT_FALSE(app.isActive());

    EXPECT_FALSE(app.currentEvent());
    platform::Event event;
    event.type = platform::EventType::RightMouseDown;
    event.modifierFlags = platform::ModifierFlag::Option;
    app.setCurrentEvent(event);
    ASSERT_TRUE(app.currentEvent());
    EXPECT_EQ(app.currentEvent()->type, platform::EventType::RightMouseDown);
    EXPECT_EQ(app.currentEvent()->modifierFlags, platform::ModifierFlag::Option);
    app.setCurrentEvent(std::nullopt);
    EXPECT_FALSE(app.currentEvent());

    // The connected lambdas hold references to locals of this test. Left connected to the shared
    // application, they would write to dead variables at the next signal.
    QObject::disconnect(policyConnection);
    QObject::disconnect(activationConnection);
}
