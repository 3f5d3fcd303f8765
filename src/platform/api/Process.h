#pragma once
// Processes: the program's own identifier and starting a new instance of it (for a restart).

#include <QStringList>

namespace platform::process {

qint32 currentId();
// Starts a new instance of the program with `arguments`; answers whether it started.
bool launchNewInstance(const QStringList& arguments);

}  // namespace platform::process
