// Another instance of the program for the single-instance tests: in the run's home given as the first
// argument, it applies the launch rules to the remaining arguments and prints what it found and
// decided ("others: PID ...", then "exit N" or "proceed"). It ends at once either way.

#include "platform/integration/PlatformIntegration.h"
#include "platform/services/SingleInstance.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) return 64;
    platform::RunSettings settings;
    settings.kind = platform::RunKind::Test;
    settings.home = arguments.takeAt(1);
    const platform::PlatformIntegration integration(settings);

    QStringList others;
    for (const qint32 pid : platform::services::otherRunningInstances()) others += QString::number(pid);
    std::printf("others: %s\n", qPrintable(others.join(u' ')));

    const platform::services::LaunchDecision decision = platform::services::decideLaunch(arguments);
    if (decision.proceed) {
        std::printf("proceed%s\n", platform::services::isInInstanceRegistry() ? " registered" : "");
    } else {
        std::printf("exit %d\n", decision.exitCode);
    }
    std::fflush(stdout);
    platform::services::leaveInstanceRegistry();
    return decision.proceed ? 10 : decision.exitCode;
}
