#include "platform/services/SingleInstance.h"

#include "platform/api/Process.h"
#include "platform/api/SystemLog.h"
#include "platform/api/Time.h"
#include "platform/services/ProcessStatus.h"

#include <algorithm>
#include <optional>

namespace platform::services {

namespace {

// How long a restarted instance waits for the one it replaces, and how often it looks.
constexpr double kAfterPidLimit = 5.0;
constexpr double kAfterPidStep = 0.05;

std::optional<qint32> afterPid(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--after-pid"));
    if (at < 0 || at + 1 >= arguments.size()) return std::nullopt;
    bool ok = false;
    const qint32 pid = arguments.at(at + 1).toInt(&ok);
    if (!ok || pid <= 0 || pid == process::currentId()) return std::nullopt;
    return pid;
}

void waitUntilGone(qint32 pid) {
    const auto gone = [pid] { return !isProcessRunning(pid); };
    if (gone()) return;
    // The time source's wait moves virtual time on; real time really waits. Looking again at every step
    // also serves a source whose wait only ends early when it is woken.
    const double start = clock::monotonic();
    const int maxSteps = static_cast<int>(kAfterPidLimit / kAfterPidStep) + 1;
    for (int step = 0; step < maxSteps && !gone(); ++step) {
        const double left = kAfterPidLimit - (clock::monotonic() - start);
        if (left <= 0) break;
        timeSource().blockingWait(std::min(left, kAfterPidStep), gone);
    }
    if (!gone()) {
        systemLog(QStringLiteral("Brisel: process %1 is still running; starting anyway").arg(pid));
    }
}

}  // namespace

LaunchDecision decideLaunch(const QStringList& arguments) {
    if (const std::optional<qint32> pid = afterPid(arguments)) waitUntilGone(*pid);

    if (!arguments.contains(QStringLiteral("--new-instance"))) {
        const std::vector<qint32> others = otherRunningInstances();
        bool refused = false;
        for (const qint32 other : others) {
            const Delivery delivery = deliverInstanceRequest(other, InstanceRequest::Reopen);
            if (delivery == Delivery::Taken) return {.proceed = false, .exitCode = 0};
            refused = refused || delivery == Delivery::NotTaken;
        }
        if (refused) {
            systemLog(QStringLiteral("Brisel: the running instance did not take the request to reopen"));
            return {.proceed = false, .exitCode = 1};
        }
        if (!others.empty()) {
            systemLog(QStringLiteral("Brisel: the running instance does not answer; starting anyway"));
        }
    }
    joinInstanceRegistry();
    return {};
}

}  // namespace platform::services
