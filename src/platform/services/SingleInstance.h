#pragma once
// One instance of the program per user session. Every instance registers in the session's registry
// (InstanceRegistry under paths::runtimeDir()); a later plain start hands the running instance a
// "reopen" and ends, and the workspace lists the other registered instances as running applications.
//
// The entry point calls, after installing the time source and before the program's own start-up:
//     const LaunchDecision decision = decideLaunch(arguments);
//     if (!decision.proceed) return decision.exitCode;
// The instance leaves the registry when the application terminates, or with leaveInstanceRegistry().

#include "platform/services/InstanceRequest.h"
#include "platform/services/InstanceSocket.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::services {

// The session's registry folder: "brisel" in paths::runtimeDir().
QString instanceRegistryFolder();

// Registers this process. Requests from other instances are delivered on the main thread: "activate"
// activates the application object (no delegate call), "reopen" asks it to handle a reopen. Main
// thread. A failure is logged and answered false: the program runs on, unlisted.
bool joinInstanceRegistry();
void leaveInstanceRegistry();
bool isInInstanceRegistry();

// Process identifiers of the other running instances, ascending. Thread-safe.
std::vector<qint32> otherRunningInstances();
// Hands `request` to the running instance `pid`; answers whether it was taken. Thread-safe.
bool sendInstanceRequest(qint32 pid, InstanceRequest request);
// The same, telling a request that was not taken from an instance that cannot be reached.
Delivery deliverInstanceRequest(qint32 pid, InstanceRequest request);

struct LaunchDecision {
    bool proceed = true;  // false: end the process now with `exitCode`, before finished-launching
    int exitCode = 0;
};

// The launch rules, applied once at start. `--after-pid N` first waits (at most 5 s of the time
// source's time) until process N has gone. A plain start while another instance runs sends it "reopen"
// and answers to exit 0, or to exit 1 when the running instance did not take it (it is busy or refuses
// connections: a second copy would compete with it); when no instance can be reached it goes on.
// `--new-instance` skips that. A start that goes on joins the registry.
LaunchDecision decideLaunch(const QStringList& arguments);

}  // namespace platform::services
