/*
 * Ties the process to one InstanceRegistry, held in a function-local slot that joining fills and
 * the application's end empties. Incoming requests pass from the registry through deliver to the
 * main queue and on to the application object. Looking up and messaging other instances goes
 * through static registry functions instead, so neither needs this process to have joined.
 */
#include "platform/services/SingleInstance.h"

#include "platform/api/Application.h"
#include "platform/api/Paths.h"
#include "platform/api/Process.h"
#include "platform/api/SystemLog.h"
#include "platform/api/Time.h"
#include "platform/services/InstanceRegistry.h"

#include <QCoreApplication>

#include <memory>

namespace platform::services {

namespace {

// Main thread only, like the application object the requests go to.
std::unique_ptr<InstanceRegistry>& processRegistry() {
    static std::unique_ptr<InstanceRegistry> registry;
    return registry;
}

void deliver(InstanceRequest request) {
    // The request is captured by value because the block runs after deliver has returned.
    mainQueue::async([request] {
        switch (request) {
            case InstanceRequest::Activate:
                Application::shared().activate(true);
                break;
            case InstanceRequest::Reopen:
                Application::shared().handleReopen();
                break;
        }
    });
}

}  // namespace

QString instanceRegistryFolder() { return paths::runtimeDir() + QStringLiteral("/brisel"); }

bool joinInstanceRegistry() {
    std::unique_ptr<InstanceRegistry>& registry = processRegistry();
    if (registry && registry->isJoined()) return true;
    // Reached with an empty slot or a registry that is no longer joined; replacing the old object
    // also drops its connection to the terminating signal.
    registry = std::make_unique<InstanceRegistry>(instanceRegistryFolder(), process::currentId());
    if (const std::optional<QString> error = registry->join(deliver)) {
        systemLog(QStringLiteral("Brisel: cannot register this instance: ") + *error);
        // An empty slot lets a later call try again from the start.
        registry.reset();
        return false;
    }
    // Leave as the run loop ends; the post routine covers an application object that is simply
    // destroyed, so that the registry's Qt objects never outlive it.
    QObject::connect(&Application::shared(), &Application::terminating, registry.get(),
                     [] { leaveInstanceRegistry(); });
    // Joining again must not add the routine twice; without an application object the flag stays
    // false, so a later join can still add it.
    static bool postRoutineAdded = false;
    if (!postRoutineAdded && QCoreApplication::instance()) {
        qAddPostRoutine([] { processRegistry().reset(); });
        postRoutineAdded = true;
    }
    return true;
}

void leaveInstanceRegistry() {
    // Leaves but keeps the object, which is the context of the connection this may be running
    // from.
    if (std::unique_ptr<InstanceRegistry>& registry = processRegistry()) registry->leave();
}

bool isInInstanceRegistry() {
    const std::unique_ptr<InstanceRegistry>& registry = processRegistry();
    return registry && registry->isJoined();
}

std::vector<qint32> otherRunningInstances() {
    return InstanceRegistry::runningInstances(instanceRegistryFolder(), process::currentId());
}

bool sendInstanceRequest(qint32 pid, InstanceRequest request) {
    return deliverInstanceRequest(pid, request) == Delivery::Taken;
}

Delivery deliverInstanceRequest(qint32 pid, InstanceRequest request) {
    // This process is never its own other instance, so nothing is sent.
    if (pid == process::currentId()) return Delivery::Unreachable;
    return InstanceRegistry::send(instanceRegistryFolder(), pid, request);
}

}  // namespace platform::services
