/*
 * Holds the state of the single application object and turns its life cycle into signals and
 * delegate calls. run() queues the finished-launching call and gives the thread to the time
 * source's loop, which terminate() stops so that run() can return. The delegate is held weakly, so
 * its owner decides how long it lives, and calls are skipped once it is gone.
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
    delegate_ = std::move(delegate);
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const { return delegate_.lock(); }

void Application::setActivationPolicy(ActivationPolicy policy) {
    if (policy_ == policy) return;
    policy_ = policy;
    Q_EMIT activationPolicyChanged(policy);
}

ActivationPolicy Application::activationPolicy() const { return policy_; }

void Application::activate(bool ignoringOtherApps) {
    // There is no other application to step in front of, so both ways of activating are the same here.
    (void)ignoringOtherApps;
    active_ = true;
    Q_EMIT activated();
}

bool Application::isActive() const { return active_; }

void Application::resignActive() { active_ = false; }

void Application::terminate() {
    // The flag is set before the signal, so a slot that calls terminate() again emits nothing more
    // but still stops the loop.
    if (!terminating_) {
        terminating_ = true;
        Q_EMIT terminating();
    }
    timeSource().stop();
}

bool Application::isTerminating() const { return terminating_; }

std::optional<Event> Application::currentEvent() const { return currentEvent_; }

void Application::setCurrentEvent(std::optional<Event> event) { currentEvent_ = std::move(event); }

int Application::run() {
    terminating_ = false;
    // Finished-launching runs as the loop's first work, so that what it schedules runs after it.
    mainQueue::async([this] {
        // If terminate() came after run() cleared the flag but before this block, the delegate is
        // not told of a launch.
        if (terminating_) return;
        if (auto d = delegate()) d->applicationDidFinishLaunching();
    });
    timeSource().run();
    return 0;
}

void Application::handleReopen() {
    auto d = delegate();
    if (!d) return;
    bool hasVisibleWindows = false;
    // Without a QGuiApplication there are no windows to ask about, so the delegate gets false.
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
