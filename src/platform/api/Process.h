#pragma once
// Processes: the program's own identifier and starting a new instance of it (for a restart).

#include <QStringList>

namespace platform::process {

qint32 currentId();
// How a start of a new instance went. A run that must start no process (a scripted or a test run)
// skips it on purpose.
enum class LaunchOutcome { started, failed, skipped };

// Starts a new instance of the program with `arguments`.
LaunchOutcome launchNewInstance(const QStringList& arguments);

}  // namespace platform::process
