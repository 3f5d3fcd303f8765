/*
 * Builds the argument list for another instance of this program and starts it, through a
 * replaceable launcher or else as a detached process. The kept arguments and the launcher share
 * one mutex; a launch copies both under it and starts after letting go.
 */
#include "platform/services/ProcessLaunch.h"

#include "platform/api/Process.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>
#include <mutex>
#include <utility>

#include <unistd.h>

namespace platform::process {

namespace {

struct LaunchSettings {
    std::mutex mutex;
    QStringList relaunchArguments;
    std::shared_ptr<const Launcher> launcher;
};

LaunchSettings& settings() {
    static LaunchSettings instance;
    return instance;
}

}  // namespace

qint32 currentId() { return static_cast<qint32>(::getpid()); }

void setRelaunchArguments(const QStringList& arguments) {
    std::lock_guard lock(settings().mutex);
    settings().relaunchArguments = arguments;
}

// With `--home D` kept, process 42 and caller argument `x`: `--new-instance --after-pid 42 --home
// D x`.
QStringList newInstanceArguments(const QStringList& arguments) {
    QStringList all{QStringLiteral("--new-instance"), QStringLiteral("--after-pid"),
                    QString::number(currentId())};
    {
        std::lock_guard lock(settings().mutex);
        all += settings().relaunchArguments;
    }
    all += arguments;
    return all;
}

Launcher setLauncher(Launcher launcher) {
    // An empty launcher becomes a null pointer, the one sign for the real start.
    auto replacement = launcher ? std::make_shared<const Launcher>(std::move(launcher)) : nullptr;
    std::shared_ptr<const Launcher> previous;
    {
        std::lock_guard lock(settings().mutex);
        previous = std::exchange(settings().launcher, std::move(replacement));
    }
    return previous ? *previous : Launcher();
}

LaunchOutcome launchNewInstance(const QStringList& arguments) {
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty()) return LaunchOutcome::failed;
    // Must come before the lock below: it takes the same non-recursive mutex itself.
    const QStringList all = newInstanceArguments(arguments);
    std::shared_ptr<const Launcher> launcher;
    {
        std::lock_guard lock(settings().mutex);
        launcher = settings().launcher;
    }
    // Runs unlocked, so the launcher may call setLauncher; the local pointer keeps it alive if
    // replaced meanwhile.
    if (launcher) return (*launcher)(program, all);
    return QProcess::startDetached(program, all) ? LaunchOutcome::started : LaunchOutcome::failed;
}

}  // namespace platform::process
