#pragma once
// Whether a process of this system is still running.

#include <QtGlobal>

namespace platform::services {

// False for a process that does not exist and for one that has ended but not yet been reaped.
bool isProcessRunning(qint32 pid);

}  // namespace platform::services
