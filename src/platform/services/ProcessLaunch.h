#pragma once
// How this program starts a new instance of itself (platform::process::launchNewInstance): the program's
// own path, with `--new-instance --after-pid <this pid>`, the arguments the run asks to keep
// (`setRelaunchArguments`, e.g. the run's `--home DIR`) and the caller's arguments, as an argument list
// (no shell). A launcher can replace the real start, so that a scripted run starts no process.

#include "platform/api/Process.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::process {

// Arguments every new instance gets again, before the caller's. Set once by the platform integration.
void setRelaunchArguments(const QStringList& arguments);

// The whole argument list a new instance gets for `arguments`.
QStringList newInstanceArguments(const QStringList& arguments);

// Replaces the real start: the launcher receives the program's path and the whole argument list and
// answers how the start went. An empty launcher restores the real start. Answers the launcher that stood
// before (empty: the real start).
using Launcher = std::function<LaunchOutcome(const QString& program, const QStringList& arguments)>;
Launcher setLauncher(Launcher launcher);

}  // namespace platform::process
