/*
 * Holds the application's activation and termination state and ties it to the main loop. `run()`
 * queues the delegate's launch callback and hands the thread to the time source, whose loop
 * `terminate()` stops. The delegate is held weakly, so each use locks it first and does nothing
 * once it is gone.
 */
#include "platform/api/Application.h"

#include "platform/api/Time.h"

#include <QGuiApplication>
#include <QWindow>

namespace platform {

Application& Application::shared() {
    static Application application;
    return application;
}

Application::Application() = default;

void Application::setDelegate(std::weak_ptr<ApplicationDelegate> delegate) {
    appDelegate = std::move(delegate);
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const { return appDelegate.lock(); }

void Application::setActivationPolicy(ActivationPolicy policy) {
    // Setting the policy already in force emits nothing, whereas `activate()` emits on each call.
    if (currentPolicy == policy) return;
    currentPolicy = policy;
    Q_EMIT activationPolicyChanged(policy);
}

ActivationPolicy Application::activationPolicy() const { return currentPolicy; }

void Application::activate(bool ignoringOtherApps) {
    // There is no other application to step in front of, so both ways of activating are the same here.
    (void)ignoringOtherApps;
    active = true;
    Q_EMIT activated();
}

bool Application::isActive() const { return active; }

void Application::resignActive() { active = false; }

void Application::terminate() {
    // The flag is set before the signal goes out, so a slot that calls `terminate()` again does
    // not emit a second time; the loop is told to stop on each call.
    if (!terminationStarted) {
        terminationStarted = true;
        Q_EMIT terminating();
    }
    timeSource().stop();
}

bool Application::isTerminating() const { return terminationStarted; }

std::optional<Event> Application::currentEvent() const { return eventBeingHandled; }

void Application::setCurrentEvent(std::optional<Event> event) { eventBeingHandled = std::move(event); }

int Application::run() {
    terminationStarted = false;
    // Finished-launching runs as the loop's first work, so that what it schedules runs after it.
    mainQueue::async([this] {
        // Work queued earlier may already have called `terminate()`; the launch callback is then
        // skipped.
        if (terminationStarted) return;
        if (auto d = delegate()) d->applicationDidFinishLaunching();
    });
    timeSource().run();
    return 0;
}

void Application::handleReopen() {
    auto d = delegate();
    if (!d) return;
    bool hasVisibleWindows = false;
    // Under a plain `QCoreApplication` the cast gives null, the window list is not asked for, and
    // the answer stays false.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible()) {
                hasVisibleWindows = true;
                break;
            }
        }
    }
    d->applicationShouldHandleReopen(hasVisibleWindows);
}

}  // namespace platform
