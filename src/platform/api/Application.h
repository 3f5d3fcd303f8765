#pragma once
// The application object: activation policy, activation, termination, the event being handled, and the
// delegate callbacks. Main thread only.

#include "platform/api/Event.h"

#include <QObject>

#include <memory>
#include <optional>

namespace platform {

enum class ActivationPolicy { Regular, Accessory, Prohibited };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() {}
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) {
        (void)hasVisibleWindows;
        return true;
    }
};

class Application : public QObject {
    Q_OBJECT
public:
    static Application& shared();

    // The application holds its delegate weakly.
    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate);
    std::shared_ptr<ApplicationDelegate> delegate() const;

    void setActivationPolicy(ActivationPolicy policy);
    ActivationPolicy activationPolicy() const;

    void activate(bool ignoringOtherApps);
    bool isActive() const;
    // Marks the application inactive (another application was activated).
    void resignActive();

    // Ends the run loop in an orderly way.
    void terminate();
    bool isTerminating() const;

    // The event being handled, if any.
    std::optional<Event> currentEvent() const;
    void setCurrentEvent(std::optional<Event> event);

    // Calls the delegate's finished-launching (as the loop's first work) and runs the main loop until
    // `terminate()`. Each run starts out not terminating.
    int run();
    // Delivers a reopen request to the delegate.
    void handleReopen();

Q_SIGNALS:
    void activationPolicyChanged(ActivationPolicy policy);
    void activated();
    void terminating();

private:
    Application();
    std::weak_ptr<ApplicationDelegate> appDelegate;
    ActivationPolicy currentPolicy = ActivationPolicy::Regular;
    bool active = false;
    bool terminationStarted = false;
    std::optional<Event> eventBeingHandled;
};

}  // namespace platform
